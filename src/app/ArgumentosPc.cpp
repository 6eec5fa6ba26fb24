/*
 * Turns the raw launch arguments into one filled ArgumentosPc value. ler walks the list once,
 * splits an argument at its first '=' and lets the matching branch check the value before storing
 * it. The branches report through a shared ok flag, so bad values and unknown keys end in the same
 * warning. A key given twice takes its last accepted value, except regioes, where a bad value also
 * switches it off.
 */
#include "app/ArgumentosPc.h"
#include <QRegularExpression>
#include <QUrl>

namespace {
// The out list is filled as parts pass, so after a false return it may hold only some of the
// numbers and must not be read.
bool inteiros(const QString& valor, QChar sep, int n, QList<int>& out)
{
    const QStringList p = valor.split(sep);
    if (p.size() != n)
        return false;
    out.clear();
    for (const QString& s : p) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 100000)
            return false;
        out.append(v);
    }
    return true;
}
}  // namespace

bool ArgumentosPc::lerRecorte(const QString& arg, QString& lado, int& px)
{
    static const QRegularExpression re(QStringLiteral("^recorte=(esquerda|direita):([0-9]{1,4})$"));
    const QRegularExpressionMatch m = re.match(arg);
    if (!m.hasMatch())
        return false;
    lado = m.captured(1);
    px = m.captured(2).toInt();
    return true;
}

ArgumentosPc ArgumentosPc::ler(const QStringList& args)
{
    ArgumentosPc a;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--quit-after-first-frame")) {
            a.sairNoPrimeiroQuadro = true;
            continue;
        }
        const int eq = arg.indexOf(QLatin1Char('='));
        // Covers both a missing '=' (-1) and an empty key (0).
        if (eq <= 0) {
            a.avisos << QStringLiteral("argumento ignorado: ") + arg.left(80);
            continue;
        }
        const QString chave = arg.left(eq);
        const QString valor = arg.mid(eq + 1);
        bool ok = false;
        QList<int> n;
        if (chave == QLatin1String("regioes")) {
            ok = valor == QLatin1String("1");
            a.regioes = ok;
        } else if (chave == QLatin1String("recorte")) {
            ok = lerRecorte(arg, a.recorteLado, a.recortePx);
        } else if (chave == QLatin1String("tamanho")) {
            // inteiros runs first, so n[0] and n[1] are read only once two numbers are known to be
            // there.
            ok = inteiros(valor, QLatin1Char('x'), 2, n) && n[0] >= 100 && n[1] >= 100 && n[0] <= 8192 && n[1] <= 8192;
            if (ok)
                a.tamanho = QSize(n[0], n[1]);
        } else if (chave == QLatin1String("densidade")) {
            const double d = valor.toDouble(&ok);
            // A NaN fails these comparisons, so it is refused too.
            ok = ok && d >= 0.5 && d <= 8;
            if (ok)
                a.densidade = d;
        } else if (chave == QLatin1String("seguro")) {
            ok = inteiros(valor, QLatin1Char(','), 4, n);
            if (ok)
                a.seguro = QMargins(n[0], n[1], n[2], n[3]);
        } else if (chave == QLatin1String("dados")) {
            ok = !valor.trimmed().isEmpty();
            if (ok)
                a.dados = valor;
        } else if (chave == QLatin1String("site")) {
            const QUrl url(valor, QUrl::StrictMode);
            ok = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                 && !url.host().isEmpty();
            if (ok)
                a.site = valor;
        }
        if (!ok)
            a.avisos << QStringLiteral("argumento ignorado: ") + arg.left(80);
    }
    return a;
}
