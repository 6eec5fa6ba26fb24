/*
 * Turns the callback of Dados::senhaDe into a return value, running the event loop until the
 * answer or the time limit.
 */
#pragma once
#include "data/Dados.h"
#include <QtTest>
#include <memory>
#include <optional>

// The remembered password of an account, once the store has answered.
inline std::optional<QString> senhaLembrada(const std::optional<Conta>& conta, int limiteMs = 15000)
{
    struct Resposta {
        bool veio = false;
        int vezes = 0;
        std::optional<QString> senha;
    };
    // Shared with the callback, so an answer after the limit still writes to live memory.
    auto r = std::make_shared<Resposta>();
    Dados::senhaDe(conta, [r](const std::optional<QString>& s) {
        r->veio = true;
        ++r->vezes;
        r->senha = s;
    });
    if (!r->veio)
        QTest::qWaitFor([r] { return r->veio; }, limiteMs);
    if (!r->veio)
        QTest::qFail("the secure store never answered", __FILE__, __LINE__);
    return r->senha;
}
