#pragma once
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// Launch arguments of the desktop test build. Each is "chave=valor"; one
// that does not parse is ignored and reported in `avisos`.
struct ArgumentosPc {
    bool regioes = false;                  // "regioes=1"
    QString recorteLado;                   // "recorte=esquerda:40" -> "esquerda"
    int recortePx = 0;
    std::optional<QSize> tamanho;          // "tamanho=2340x1080" window size in pixels
    std::optional<double> densidade;       // "densidade=2.75" (dpi / 160)
    std::optional<QMargins> seguro;        // "seguro=90,0,0,0" safe-area insets L,T,R,B
    QString dados;                         // "dados=/pasta" private storage
    QString site;                          // "site=http://127.0.0.1:8787"
    bool sairNoPrimeiroQuadro = false;     // "--quit-after-first-frame"
    QStringList avisos;                    // log lines for ignored arguments

    static ArgumentosPc ler(const QStringList& args);
    // The cut-out argument alone: exactly "recorte=" + side + ":" + 1 to 4 digits.
    static bool lerRecorte(const QString& arg, QString& lado, int& px);
};
