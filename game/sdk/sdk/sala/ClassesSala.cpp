/*
 * Exposes compile-time constants as properties of plain objects, and applies markup and formats to
 * the balloons' text fields. Each constants function hands its name and value pairs to
 * constantes(). On the text side, textoNpc() builds on definirTexto(), which splits markup into
 * plain text and colour runs; the two formato functions return maps in the shape formatar() reads.
 */
#include "sdk/sala/ClassesSala.h"

namespace ClassesSala {

QObject* constantes(std::initializer_list<std::pair<const char*, int>> valores)
{
    // Made without a parent, and each call makes a new one, so the caller takes ownership.
    auto* o = new QObject;
    for (const auto& [k, v] : valores)
        o->setProperty(k, v);
    return o;
}

QObject* caixa()
{
    namespace C = CaixaTempo;
    return constantes({{"showTypeWait", C::showTypeWait},
                       {"showTypeCountDown", C::showTypeCountDown},
                       {"showTypeOpenbox", C::showTypeOpenbox},
                       {"showTypeHide", C::showTypeHide},
                       {"HALL_POINT", C::HALL_POINT},
                       {"PVR_ROOMLIST_POINT", C::PVR_ROOMLIST_POINT},
                       {"PVP_ROOM_POINT", C::PVP_ROOM_POINT},
                       {"PVE_ROOMLIST_POINT", C::PVE_ROOMLIST_POINT},
                       {"PVE_ROOM_POINT", C::PVE_ROOM_POINT},
                       {"HOTSPRING_ROOMLIST_POINT", C::HOTSPRING_ROOMLIST_POINT},
                       {"HOTSPRING_ROOM_POINT", C::HOTSPRING_ROOM_POINT}});
}

QObject* balaoChefe()
{
    return constantes({{"TYPEINTERVAL", Balao::TYPEINTERVAL}});
}

QObject* resultado()
{
    namespace R = ResultadoExp;
    return constantes({{"GAME_OVER_TYPE_0", R::GAME_OVER_TYPE_0},
                       {"GAME_OVER_TYPE_1", R::GAME_OVER_TYPE_1},
                       {"GAME_OVER_TYPE_2", R::GAME_OVER_TYPE_2},
                       {"GAME_OVER_TYPE_3", R::GAME_OVER_TYPE_3},
                       {"GAME_OVER_TYPE_4", R::GAME_OVER_TYPE_4},
                       {"GAME_OVER_TYPE_5", R::GAME_OVER_TYPE_5},
                       {"GAME_OVER_TYPE_6", R::GAME_OVER_TYPE_6}});
}

void definirTexto(Text* campo, const QString& t)
{
    // Text and colours come from the same reading, so the runs match the plain text they are set
    // on.
    const Balao::Marcado m = Balao::ler(t);
    campo->setText(QString());
    campo->setText(m.plano);
    campo->setColorRuns(m.cores);
}

void formatar(Text* campo, const QVariantMap& f)
{
    // Missing keys fall back: an empty map gives weight 600, 12 px, left-aligned, no extra
    // leading. An align other than "center" also means left.
    campo->setFont(QString::fromLatin1(f.value(QStringLiteral("bold")).toBool() ? "VK Inter 700" : "VK Inter 600"),
                   f.value(QStringLiteral("size"), 12).toDouble());
    campo->setAlign(f.value(QStringLiteral("align")).toString() == QLatin1String("center") ? Text::Center : Text::Left);
    campo->setLineSpacing(f.value(QStringLiteral("leading"), 0).toDouble());
}

QString textoNpc(Text* campo, const QString& t)
{
    const QString plano = Balao::limpar(t);
    // The field may still be narrow from the previous text, so it goes back to the full width
    // before the new text is set, and is narrowed last from the plain form.
    campo->setWrapWidth(Balao::MAX_LARGURA);
    definirTexto(campo, QStringLiteral("<p>") + t + QStringLiteral("</p>"));
    campo->setWrapWidth(Balao::larguraNpc(plano));
    return plano;
}

QVariantMap formatoNpc()
{
    return {{QStringLiteral("size"), 12}, {QStringLiteral("align"), QStringLiteral("center")}};
}

QVariantMap formatoChefe()
{
    return {{QStringLiteral("size"), 12}, {QStringLiteral("bold"), true}, {QStringLiteral("leading"), 3}};
}
}  // namespace ClassesSala
