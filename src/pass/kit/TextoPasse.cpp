/*
 * Builds the pass's text labels and formats its short texts. rotulo() hands back a label that has
 * no parent yet, with the width set before the text goes in. linhas() can then cut that label to n
 * lines.
 */
#include "TextoPasse.h"
#include "FormatoPasse.h"
#include "runtime/Fonts.h"
#include <cmath>

QFont TextoPasse::fonte(double tam, bool negrito)
{
    // The app's own sans stands in for the pass's font where the device has none.
    const QString nome = QString::fromLatin1(FONTE);
    QString familia = nome;
    if (!Fonts::has(nome)) {
        const QString propria = negrito ? QStringLiteral("VK Inter 700") : QStringLiteral("VK Inter 500");
        if (Fonts::has(propria))
            familia = propria;
    }
    QFont f = Fonts::font(familia, tam);
    // The fallback families carry their weight in the name, so only FONTE itself is set bold.
    if (familia == nome)
        f.setBold(negrito);
    return f;
}

RotuloPasse* TextoPasse::rotulo(const QString& texto, double tam, QRgb cor, int contorno, double x, double y,
                                double largura, RotuloPasse::Alinha alinha, bool negrito, bool multilinha, bool html)
{
    auto* t = new RotuloPasse;
    t->setFonte(fonte(tam, negrito));
    t->setCor(QColor(cor));
    t->setAlinha(alinha);
    t->setMultilinha(multilinha);
    // Without a width the label is as wide as its text. With one, the height follows the size: tam
    // 12 gives ceil(15) + 5 = 20.
    if (largura > 0) {
        t->setLargura(largura);
        t->setAlturaFixa(std::ceil(tam * 1.25) + 5);
    }
    t->setTexto(texto, html);
    // A negative contorno means no outline; 0 is a black one.
    if (contorno >= 0)
        t->setFilters({Filter::glow(QColor(QRgb(contorno)), 1, 3, 3, 10)});
    t->setPos(std::floor(x + 0.5), std::floor(y + 0.5));
    return t;
}

void TextoPasse::linhas(RotuloPasse* t, int n)
{
    if (!t || n < 1 || t->linhas() <= n)
        return;
    QString guardado = t->textoVisivel().left(t->fimDaLinha(n));
    // Makes room for the ellipsis.
    guardado.chop(1);
    while (!guardado.isEmpty() && guardado.back().isSpace())
        guardado.chop(1);
    const QString reticencias = QStringLiteral("\u2026");
    // The cut text is set as plain text, so a rich label loses its markup here.
    t->setTexto(guardado + reticencias, false);
    // The ellipsis may still wrap onto another line, so characters go one by one, down to the
    // last.
    while (t->linhas() > n && guardado.size() > 1) {
        guardado.chop(1);
        t->setTexto(guardado + reticencias, false);
    }
}

QString TextoPasse::milhar(double n) { return FormatoPasse::milhar(n); }

QString TextoPasse::data(const QDateTime& d) { return FormatoPasse::data(d); }

QString TextoPasse::dois(int n) { return n < 10 ? QLatin1Char('0') + QString::number(n) : QString::number(n); }

QString TextoPasse::semana(int n) { return QString::number(n) + QStringLiteral("\u00BA sem."); }

QString TextoPasse::html(const QString& s)
{
    QString r = s;
    // The ampersand goes first; later it would also escape the ampersands added by the next two
    // replacements.
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    r.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    r.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return r;
}
