/*
 * Answers style names for the rooms, the treasure box and the results view from fixed tables. The
 * three lookups are independent and keep no state. A name they don't know is reported in each
 * one's own way, as the same name, an invalid value or null, so a caller can look elsewhere.
 */
#include "SalaEstilos.h"
#include "sdk/GameDraw.h"
#include "sdk/sala/CaixaTempo.h"
#include <QPointF>

namespace SalaEstilos {

QString figura(const QString& nome)
{
    // Guards the table in posicao: with a larger POINTS its missing entries would silently become
    // (0, 0), so the build stops here instead.
    static_assert(CaixaTempo::POINTS == 7);
    const QPair<const char*, const char*> mapa[] = {
        {"bossbox.closeBox", "caixa_fechada"},
        {"bossbox.openBox", "caixa_aberta"},
        {"asset.timeBox.timeBGAsset", "caixa_tempo_fundo"},
        {"asset.experience.rightViewTitleBg", "exp_titulo"},
        {"fightFootballTime.expView.shuoming", "exp_futebol"},
    };
    for (const auto& [estilo, arte] : mapa)
        if (nome == QLatin1String(estilo))
            return QString::fromLatin1(arte);
    return nome;
}

QVariant posicao(const QString& estilo)
{
    // Hall, PvP room list, PvP room, PvE room list, PvE room, spring list, spring room.
    const QPointF pontos[CaixaTempo::POINTS] = {{846, 66}, {880, 96}, {880, 96}, {880, 96}, {880, 120}, {880, 96}, {880, 96}};
    const QString prefixo = QStringLiteral("smallBoxbutton.point");
    if (estilo.startsWith(prefixo)) {
        bool ok = false;
        const int i = estilo.mid(prefixo.size()).toInt(&ok);
        // toInt gives 0 for text that is no number, so ok must be tested or a bad suffix would
        // pass as point 0. "smallBoxbutton.point4" gives (880, 120), while "point7" is out of
        // range and gives an invalid value.
        if (ok && i >= 0 && i < CaixaTempo::POINTS)
            return pontos[i];
        return {};
    }
    if (estilo == QLatin1String("experience.RightViewPos"))
        return QPointF(400, 96);
    return {};
}

// Each match makes a new part without a parent, so the caller must add it to a node or delete it.
QObject* componente(const QString& estilo)
{
    if (estilo == QLatin1String("bossbox.TimeBoxStyle")) {
        Text* t = GameDraw::text(nullptr, QString(), 13, GamePalette::GOLD_LIGHT, GamePalette::BOLD_FONT);
        t->setPos(8, 3);
        GameDraw::outline(t);
        return t;
    }
    if (estilo == QLatin1String("TimeBox.TimeTip")) {
        auto* n = new Node;
        n->setProperty("tipStyle", QStringLiteral("core.ToolTip"));
        n->setProperty("tipDirctions", QStringLiteral("7,6,5"));
        n->setProperty("tipGapH", 0);
        n->setProperty("tipGapV", 4);
        n->setProperty("buttonMode", true);
        return n;
    }
    return nullptr;
}

}  // namespace SalaEstilos
