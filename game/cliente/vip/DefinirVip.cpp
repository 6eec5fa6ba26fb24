/*
 * Adds the VIP texts to the language class, then registers the controller and two managers through
 * unica and five views through feita. Each maker builds a new view per call and holds ctx by
 * pointer, so the context has to outlive the registrations.
 */
#include "DefinirVip.h"
#include "DefinirClasse.h"
#include "GameContext.h"
#include "GiveYourselfOpenView.h"
#include "LanguageMgr.h"
#include "LevelPrivilegeView.h"
#include "PrivilegeViewItem.h"
#include "VipController.h"
#include "VipFrame.h"
#include "VipFrameHead.h"
#include "VipManagers.h"
#include "VipTexts.h"
#include "sdk/Names.h"
#include <functional>


void definirVip(ClassSpace& space, GameContext* ctx)
{
    namespace N = GameName;
    // The cast gives null when the language class is not in the space or has another type. The
    // classes below are still registered then, but the texts are left out, so the language class
    // has to be defined first.
    if (auto* texts = qobject_cast<LanguageMgr*>(space.classObject(QString::fromLatin1(N::LanguageMgr))))
        VipTexts::addTo(*texts);
    DefinirClasse::unica<VipController>(space, N::VipController, ctx);
    DefinirClasse::unica<BuriedManager>(space, N::BuriedManager, ctx);
    DefinirClasse::unica<BaglockedManager>(space, N::BaglockedManager, ctx);
    DefinirClasse::feita<VipFrame>(space, N::VipFrame, [ctx] { return new VipFrame(ctx); });
    DefinirClasse::feita<VipFrameHead>(space, N::VipFrameHead, [ctx] { return new VipFrameHead(ctx); });
    DefinirClasse::feita<LevelPrivilegeView>(space, N::LevelPrivilegeView, [ctx] { return new LevelPrivilegeView(ctx); });
    DefinirClasse::feita<PrivilegeViewItem>(space, N::PrivilegeViewItem, [ctx] { return new PrivilegeViewItem(ctx); });
    DefinirClasse::feita<GiveYourselfOpenView>(space, N::GiveYourselfOpenView, [ctx] { return new GiveYourselfOpenView(ctx); });
}
