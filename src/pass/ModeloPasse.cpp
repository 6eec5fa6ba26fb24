/*
 * Answers questions about the pass from the stored fields and announces changes to them. No result
 * is cached, so an answer follows the fields as soon as they are written, even before avisar
 * emits. Mission queries join missoes with progresso by id, and a mission with no progress entry
 * counts as not ready.
 */
#include "ModeloPasse.h"
#include "FormatoPasse.h"
#include <algorithm>

void ModeloPasse::avisar(const QString& tipo)
{
    if (tipo == QLatin1String(ESTADO))
        emit passeEstado();
    else if (tipo == QLatin1String(CONFIG))
        emit passeConfig();
    else if (tipo == QLatin1String(MISSOES))
        emit passeMissoes();
    else if (tipo == QLatin1String(LOJA))
        emit passeLoja();
    // Listeners of the specific signal run before those of mudou; an unknown tipo reaches only
    // mudou.
    emit mudou(tipo);
}

QString ModeloPasse::nomePremium() const
{
    if (premium == 2)
        return QStringLiteral("Passe Lenda");
    if (premium == 1)
        return QStringLiteral("Passe Herói");
    return QStringLiteral("Passe grátis");
}

int ModeloPasse::bonusAtivo() const
{
    return premium == 2 ? bonusLenda : premium == 1 ? bonusHeroi : 0;
}

int ModeloPasse::pendentesGratis() const
{
    // Both fields are level numbers, so the difference is a count: nivel 12 with resgatadoGratis 9
    // leaves 3 to claim.
    return std::max(0, nivel - resgatadoGratis);
}

int ModeloPasse::pendentesPremium() const
{
    return temPremium() ? std::max(0, nivel - resgatadoPremium) : 0;
}

bool ModeloPasse::temDiarias() const
{
    // Week 0 holds the daily missions; numbered weeks start at 1.
    return std::any_of(missoes.begin(), missoes.end(), [](const MissaoPasse& m) { return m.semana == 0; });
}

QList<int> ModeloPasse::missoesProntas() const
{
    QList<int> ids;
    for (const MissaoPasse& m : missoes) {
        const auto p = progresso.constFind(m.id);
        if (p != progresso.constEnd() && p->concluida && !p->resgatada && semanaAberta(m.semana))
            ids.append(m.id);
    }
    return ids;
}

QString ModeloPasse::textoTemporada() const
{
    if (!temEstado)
        return QString();
    const QString t = QStringLiteral("Temporada ") + QString::number(temporada);
    if (soResgate())
        return t + QStringLiteral(" encerrada \u00B7 resgate até ") + FormatoPasse::data(fimResgate);
    return t + QStringLiteral(" \u00B7 ") + FormatoPasse::data(inicio) + QStringLiteral(" - ") + FormatoPasse::data(fim);
}

const NivelPasse* ModeloPasse::nivelInfo(int n) const
{
    const auto i = niveis.constFind(n);
    // The pointer aims into niveis and dangles once that map is replaced, so use it at once and do
    // not keep it.
    return i == niveis.constEnd() ? nullptr : &*i;
}

QList<MissaoPasse> ModeloPasse::missoesDaSemana(int s) const
{
    QList<MissaoPasse> l;
    for (const MissaoPasse& m : missoes)
        if (m.semana == s)
            l.append(m);
    return l;
}

QDateTime ModeloPasse::aberturaDaSemana(int s) const
{
    if (!inicio.isValid())
        return QDateTime();
    // Weeks start seven days apart, counted from 1: a season starting on the 3rd opens week 3 on
    // the 17th. Adding calendar days rather than hours keeps the result at midnight across clock
    // changes.
    const QDate dia = inicio.toLocalTime().date().addDays(qint64(s - 1) * 7);
    return QDateTime(dia, QTime(0, 0), Qt::LocalTime);
}

int ModeloPasse::prontasDaSemana(int s) const
{
    int n = 0;
    for (const MissaoPasse& m : missoes) {
        if (m.semana != s)
            continue;
        // Unlike missoesProntas, this does not ask semanaAberta, so a week that is not open yet
        // can still give a count.
        const auto p = progresso.constFind(m.id);
        if (p != progresso.constEnd() && p->concluida && !p->resgatada)
            ++n;
    }
    return n;
}
