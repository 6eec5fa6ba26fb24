#include "DefinirSala.h"
#include "BossBoxManager.h"
#include "ChatBallTextArea.h"
#include "ExpView.h"
#include "GameContext.h"
#include "RoomManager.h"
#include "SmallBoxButton.h"
#include "sdk/sala/CaixaTempo.h"
#include "sdk/sala/ResultadoExp.h"

namespace {
template<class T, class Make>
void definirVista(ClassSpace& space, const char* nome, Make make, QObject* classe = nullptr)
{
    ClassDef d;
    d.name = QString::fromLatin1(nome);
    d.meta = &T::staticMetaObject;
    d.factory = make;
    d.classObject = classe;
    space.define(std::move(d));
}

template<class T>
void definirUnico(ClassSpace& space, const char* nome, GameContext* ctx)
{
    auto* classe = new QObject;
    ClassDef d;
    d.name = QString::fromLatin1(nome);
    d.meta = &T::staticMetaObject;
    d.classObject = classe;
    if (!space.define(std::move(d)))
        return;  // an earlier definition is in force; the space deleted `classe`
    classe->setProperty("Instance", QVariant::fromValue<QObject*>(new T(ctx, classe)));
}

QObject* constantes(std::initializer_list<std::pair<const char*, int>> valores)
{
    auto* o = new QObject;
    for (const auto& [k, v] : valores)
        o->setProperty(k, v);
    return o;
}
}  // namespace

void definirSala(ClassSpace& space, GameContext* ctx)
{
    namespace C = CaixaTempo;
    namespace R = ResultadoExp;
    ClassSpace* s = &space;
    definirUnico<BossBoxManager>(space, "volo.manager.BossBoxManager", ctx);
    definirUnico<RoomManager>(space, "volo.manager.RoomManager", ctx);
    definirVista<SmallBoxButton>(space, "volo.view.bossbox.SmallBoxButton", [s] { return new SmallBoxButton(s); },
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
    definirVista<ChatBallTextAreaBase>(space, "volo.view.chat.chatBall.ChatBallTextAreaBase",
                                       [ctx] { return new ChatBallTextAreaBase(ctx); });
    definirVista<ChatBallTextAreaNPC>(space, "volo.view.chat.chatBall.ChatBallTextAreaNPC",
                                      [ctx] { return new ChatBallTextAreaNPC(ctx); });
    definirVista<ChatBallTextAreaBoss>(space, "volo.view.chat.chatBall.ChatBallTextAreaBoss",
                                       [ctx] { return new ChatBallTextAreaBoss(ctx); },
                                       constantes({{"TYPEINTERVAL", ChatBallTextAreaBoss::TYPEINTERVAL}}));
    definirVista<ExpView>(space, "game.view.experience.ExpView", [ctx] { return new ExpView(ctx); },
                          constantes({{"GAME_OVER_TYPE_0", R::GAME_OVER_TYPE_0},
                                      {"GAME_OVER_TYPE_1", R::GAME_OVER_TYPE_1},
                                      {"GAME_OVER_TYPE_2", R::GAME_OVER_TYPE_2},
                                      {"GAME_OVER_TYPE_3", R::GAME_OVER_TYPE_3},
                                      {"GAME_OVER_TYPE_4", R::GAME_OVER_TYPE_4},
                                      {"GAME_OVER_TYPE_5", R::GAME_OVER_TYPE_5},
                                      {"GAME_OVER_TYPE_6", R::GAME_OVER_TYPE_6}}));
}
