#pragma once
#include <QString>

// A "ws://" or "wss://" address taken apart for connecting.
class EnderecoWebSocket {
public:
    // Fills `saida` and answers true, or answers false with `erro` set to the
    // message the caller reports.
    static bool analisar(const QString& url, EnderecoWebSocket& saida, QString& erro);

    // The Host header value: the port is left out when it is the scheme's own.
    QString valorHost() const;
    QString origem() const;

    bool seguro = false;
    QString host;
    quint16 porta = 0;
    QString caminho;  // never empty; query included
};
