#pragma once
#include "RotuloPasse.h"
#include <QDateTime>
#include <QString>

// Labels and the number, date and week texts of the pass (no state).
class TextoPasse {
public:
    static constexpr const char* FONTE = "Arial";

    // A label; contorno -1: no outline; largura 0: as wide as the text.
    static RotuloPasse* rotulo(const QString& texto, double tam, QRgb cor, int contorno = -1, double x = 0,
                               double y = 0, double largura = 0, RotuloPasse::Alinha alinha = RotuloPasse::Esquerda,
                               bool negrito = true, bool multilinha = false, bool html = false);
    // The font of every pass label at `tam` units.
    static QFont fonte(double tam, bool negrito = true);
    // Cuts `t` to at most `n` lines, ending in "…".
    static void linhas(RotuloPasse* t, int n);
    static QString milhar(double n);
    static QString data(const QDateTime& d);
    static QString dois(int n);
    static QString semana(int n);
    static QString html(const QString& s);
};
