#include "InjecaoSala.h"
#include "ChatBallTextArea.h"
#include "ExpView.h"
#include "SmallBoxButton.h"
#include "runtime/ModuleServices.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"
#include "sdk/sala/ResultadoExp.h"

namespace {
QObject* constantes(std::initializer_list<std::pair<const char*, int>> valores)
{
    auto* o = new QObject;
    for (const auto& [k, v] : valores)
        o->setProperty(k, v);
    return o;
}
}  // namespace

namespace InjecaoSala {

QStringList carregadas()
{
    return {QString::fromLatin1(GameName::ExpView), QString::fromLatin1(GameName::ChatBallTextAreaBoss),
            QString::fromLatin1(GameName::ChatBallTextAreaNPC), QString::fromLatin1(GameName::ChatBallTextAreaBase),
            QString::fromLatin1(GameName::SmallBoxButton)};
}

QStringList definir(ClassSpace& space, ModuleServices& services)
{
    namespace C = CaixaTempo;
    namespace R = ResultadoExp;
    ClassSpace* e = &space;
    ModuleServices* s = &services;
    QStringList falharam;
    auto def = [&](const char* nome, const QMetaObject* meta, std::function<QObject*()> fabrica, QObject* classe) {
        ClassDef d;
        d.name = QString::fromLatin1(nome);
        d.meta = meta;
        d.factory = std::move(fabrica);
        d.classObject = classe;
        if (!space.define(std::move(d)))
            falharam.append(QString::fromLatin1(nome));
    };
    def(GameName::SmallBoxButton, &SmallBoxButton::staticMetaObject, [e] { return new SmallBoxButton(e); },
        constantes({{"showTypeWait", C::showTypeWait},
                    {"showTypeCountDown", C::showTypeCountDown},
                    {"showTypeOpenbox", C::showTypeOpenbox},
                    {"showTypeHide", C::showTypeHide},
                    {"HALL_POINT", C::HALL_POINT},
                    {"PVR_ROOMLIST_POINT", C::PVR_ROOMLIST_POINT},
                    {"PVP_ROOM_POINT", C::PVP_ROOM_POINT},
                    {"PVE_ROOMLIST_POINT", C::PVE_ROOMLIST_POINT},
                    {"PVE_ROOM_POINT", C::PVE_ROOM_POINT},
                    {"HOTSPRING_ROOMLIST_POINT", C::HOTSPRING_ROOMLIST_POINT},
                    {"HOTSPRING_ROOM_POINT", C::HOTSPRING_ROOM_POINT}}));
    def(GameName::ChatBallTextAreaBase, &ChatBallTextAreaBase::staticMetaObject,
        [e, s] { return new ChatBallTextAreaBase(e, s); }, nullptr);
    def(GameName::ChatBallTextAreaNPC, &ChatBallTextAreaNPC::staticMetaObject,
        [e, s] { return new ChatBallTextAreaNPC(e, s); }, nullptr);
    def(GameName::ChatBallTextAreaBoss, &ChatBallTextAreaBoss::staticMetaObject,
        [e, s] { return new ChatBallTextAreaBoss(e, s); },
        constantes({{"TYPEINTERVAL", ChatBallTextAreaBoss::TYPEINTERVAL}}));
    def(GameName::ExpView, &ExpView::staticMetaObject, [e, s] { return new ExpView(e, s); },
        constantes({{"GAME_OVER_TYPE_0", R::GAME_OVER_TYPE_0},
                    {"GAME_OVER_TYPE_1", R::GAME_OVER_TYPE_1},
                    {"GAME_OVER_TYPE_2", R::GAME_OVER_TYPE_2},
                    {"GAME_OVER_TYPE_3", R::GAME_OVER_TYPE_3},
                    {"GAME_OVER_TYPE_4", R::GAME_OVER_TYPE_4},
                    {"GAME_OVER_TYPE_5", R::GAME_OVER_TYPE_5},
                    {"GAME_OVER_TYPE_6", R::GAME_OVER_TYPE_6}}));
    return falharam;
}

}  // namespace InjecaoSala
