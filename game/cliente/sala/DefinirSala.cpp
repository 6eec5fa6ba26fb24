/*
 * Registers the room classes under their qualified names: the two managers through unica with ctx,
 * the button, balloons and results view through feita with a maker lambda each. RoomManager looks
 * for the socket manager once, in its constructor, so that class has to be in the space before the
 * manager is made.
 */
#include "DefinirSala.h"
#include "DefinirClasse.h"
#include "BossBoxManager.h"
#include "ChatBallTextArea.h"
#include "ExpView.h"
#include "GameContext.h"
#include "RoomManager.h"
#include "SmallBoxButton.h"
#include "sdk/sala/ClassesSala.h"


void definirSala(ClassSpace& space, GameContext* ctx)
{
    // The button's maker copies this pointer, so the space has to outlive its registration; the
    // other makers hold ctx and reach the space through it.
    ClassSpace* s = &space;
    DefinirClasse::unica<BossBoxManager>(space, "volo.manager.BossBoxManager", ctx);
    DefinirClasse::unica<RoomManager>(space, "volo.manager.RoomManager", ctx);
    DefinirClasse::feita<SmallBoxButton>(space, "volo.view.bossbox.SmallBoxButton", [s] { return new SmallBoxButton(s); },
                                 ClassesSala::caixa());
    DefinirClasse::feita<ChatBallTextAreaBase>(space, "volo.view.chat.chatBall.ChatBallTextAreaBase",
                                       [ctx] { return new ChatBallTextAreaBase(ctx->space(), ctx->services()); });
    DefinirClasse::feita<ChatBallTextAreaNPC>(space, "volo.view.chat.chatBall.ChatBallTextAreaNPC",
                                      [ctx] { return new ChatBallTextAreaNPC(ctx->space(), ctx->services()); });
    DefinirClasse::feita<ChatBallTextAreaBoss>(space, "volo.view.chat.chatBall.ChatBallTextAreaBoss",
                                       [ctx] { return new ChatBallTextAreaBoss(ctx); },
                                       ClassesSala::balaoChefe());
    DefinirClasse::feita<ExpView>(space, "game.view.experience.ExpView", [ctx] { return new ExpView(ctx); },
                          ClassesSala::resultado());
}
