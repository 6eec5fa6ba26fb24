/*
 * Counts openings and keeps messages and close reasons in arrival order. ligar replaces the
 * client's three callbacks with ones that hold this object's address, so it must outlive their
 * use.
 */
#pragma once
#include "net/WebSocketCliente.h"
#include <QByteArray>
#include <QList>
#include <QStringList>

// Records what a client reports through its callbacks.
struct Observador {
    int abertos = 0;
    QList<QByteArray> mensagens;
    QStringList fechados;

    void ligar(WebSocketCliente& c)
    {
        c.onAberto = [this] { ++abertos; };
        c.onMensagem = [this](const QByteArray& m) { mensagens << m; };
        c.onFechado = [this](const QString& motivo) { fechados << motivo; };
    }
    QByteArray tudo() const
    {
        QByteArray t;
        for (const QByteArray& m : mensagens)
            t += m;
        return t;
    }
};
