#include "DefinirSala.h"
#include "BossBoxManager.h"
#include "ChatBallTextArea.h"
#include "ExpView.h"
#include "GameContext.h"
#include "RoomManager.h"
#include "SmallBoxButton.h"
#include "sdk/sala/ClassesSala.h"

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

}  // namespace

void definirSala(ClassSpace& space, GameContext* ctx)
{
    ClassSpace* s = &space;
    definirUnico<BossBoxManager>(space, "volo.manager.BossBoxManager", ctx);
    definirUnico<RoomManager>(space, "volo.manager.RoomManager", ctx);
    definirVista<SmallBoxButton>(space, "volo.view.bossbox.SmallBoxButton", [s] { return new SmallBoxButton(s); },
                                 ClassesSala::caixa());
    definirVista<ChatBallTextAreaBase>(space, "volo.view.chat.chatBall.ChatBallTextAreaBase",
                                       [ctx] { return new ChatBallTextAreaBase(ctx->space(), ctx->services()); });
    definirVista<ChatBallTextAreaNPC>(space, "volo.view.chat.chatBall.ChatBallTextAreaNPC",
                                      [ctx] { return new ChatBallTextAreaNPC(ctx->space(), ctx->services()); });
    definirVista<ChatBallTextAreaBoss>(space, "volo.view.chat.chatBall.ChatBallTextAreaBoss",
                                       [ctx] { return new ChatBallTextAreaBoss(ctx); },
                                       ClassesSala::balaoChefe());
    definirVista<ExpView>(space, "game.view.experience.ExpView", [ctx] { return new ExpView(ctx); },
                          ClassesSala::resultado());
}
