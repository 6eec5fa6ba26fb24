#include "net/ApiPaginas.h"
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

int ApiPaginas::inteiro(const QString& texto)
{
    bool ok = false;
    const double d = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    const double limite = std::numeric_limits<int>::max();
    // The clamp must come before the cast, since converting a double outside int's range is
    // undefined: "1e12" gives 2147483647 and "-3.7" gives -3.
    return int(std::trunc(qBound(-limite, d, limite)));
}

QXmlStreamReader::TokenType ApiPaginas::proximo(QXmlStreamReader& r, int& profundidade)
{
    const QXmlStreamReader::TokenType t = r.readNext();
    // The increment sits in the test, so each start element raises the depth: the 64th level
    // passes, the 65th raises the error, after which atEnd() is true and the callers' loops end.
    if (t == QXmlStreamReader::StartElement && ++profundidade > MAX_PROFUNDIDADE)
        r.raiseError(QStringLiteral("elementos aninhados fundo demais"));
    else if (t == QXmlStreamReader::EndElement)
        --profundidade;
    return r.hasError() ? QXmlStreamReader::Invalid : t;
}

ApiPaginas::Personagens ApiPaginas::lerPersonagens(const QString& xml)
{
    Personagens out;
    QXmlStreamReader r(xml);
    int profundidade = 0;
    while (!r.atEnd()) {
        if (proximo(r, profundidade) != QXmlStreamReader::StartElement || r.name() != QLatin1String("Item"))
            continue;
        const QXmlStreamAttributes a = r.attributes();
        Personagem p;
        p.apelido = a.value(QLatin1String("NickName")).toString();
        p.nivel = inteiro(a.value(QLatin1String("Grade")).toString());
        // A page without the look shows the boy, the game's first choice.
        p.menino = !a.hasAttribute(QLatin1String("Sex"))
                   || a.value(QLatin1String("Sex")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        out.lista.append(p);
    }
    out.valido = !r.hasError();
    if (!out.valido) {
        out.lista.clear();
        out.erro = r.errorString();
    }
    return out;
}

ApiPaginas::Estado ApiPaginas::lerEstado(const QString& xml)
{
    Estado out;
    // Summed in 64 bits because two counts near int's maximum would already overflow an int; the
    // total is clamped when it is stored.
    qint64 soma = 0;
    QXmlStreamReader r(xml);
    int profundidade = 0;
    while (!r.atEnd()) {
        if (proximo(r, profundidade) != QXmlStreamReader::StartElement || r.name() != QLatin1String("Item"))
            continue;
        const QXmlStreamAttributes a = r.attributes();
        const int estado = inteiro(a.value(QLatin1String("State")).toString());
        if (estado == 2 || estado == 4 || estado == 5)
            out.noAr = true;
        // A player count below zero is a server fault, not a number to subtract.
        soma += qMax(0, inteiro(a.value(QLatin1String("Online")).toString()));
    }
    out.valido = !r.hasError();
    if (!out.valido)
        out.erro = r.errorString();
    out.jogadores = int(qMin<qint64>(soma, std::numeric_limits<int>::max()));
    return out;
}
