/*
 * Masks the server address during compilation and unmasks it on each SERVIDOR() call. Applying the
 * same mask twice restores a byte; at index 2 it is 0x5A ^ 74 = 0x10.
 */
#include "data/Cofre.h"
#include <QByteArray>
#include <array>
#include <cstddef>

#ifndef VORNAK_SITE_DEFAULT
#define VORNAK_SITE_DEFAULT "http://127.0.0.1:8787"
#endif

namespace {
constexpr char mascara(std::size_t i) { return char(0x5A ^ (i * 37 % 251)); }

template <std::size_t N>
struct Mascarado {
    std::array<char, N> bytes{};
    constexpr explicit Mascarado(const char (&texto)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = char(texto[i] ^ mascara(i));
    }
    QString abrir() const
    {
        // N counts the literal's closing zero, which is left out.
        QByteArray claro(int(N - 1), Qt::Uninitialized);
        for (std::size_t i = 0; i + 1 < N; ++i)
            claro[int(i)] = char(bytes[i] ^ mascara(i));
        return QString::fromUtf8(claro);
    }
};

constexpr Mascarado GUARDADO(VORNAK_SITE_DEFAULT);
}  // namespace

QString Cofre::SERVIDOR() { return GUARDADO.abrir(); }
