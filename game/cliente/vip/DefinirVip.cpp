#include "DefinirVip.h"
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

namespace {

template<class T>
void made(ClassSpace& space, const char* name, std::function<QObject*()> factory)
{
    ClassDef d;
    d.name = QString::fromLatin1(name);
    d.meta = &T::staticMetaObject;
    d.factory = std::move(factory);
    space.define(std::move(d));
}

template<class T>
void single(ClassSpace& space, const char* name, GameContext* ctx)
{
    auto* cls = new QObject;
    ClassDef d;
    d.name = QString::fromLatin1(name);
    d.meta = &T::staticMetaObject;
    d.classObject = cls;
    if (space.define(std::move(d)))
        cls->setProperty("Instance", QVariant::fromValue<QObject*>(new T(ctx, cls)));
}

}  // namespace

void definirVip(ClassSpace& space, GameContext* ctx)
{
    namespace N = GameName;
    if (auto* texts = qobject_cast<LanguageMgr*>(space.classObject(QString::fromLatin1(N::LanguageMgr))))
        VipTexts::addTo(*texts);
    single<VipController>(space, N::VipController, ctx);
    single<BuriedManager>(space, N::BuriedManager, ctx);
    single<BaglockedManager>(space, N::BaglockedManager, ctx);
    made<VipFrame>(space, N::VipFrame, [ctx] { return new VipFrame(ctx); });
    made<VipFrameHead>(space, N::VipFrameHead, [ctx] { return new VipFrameHead(ctx); });
    made<LevelPrivilegeView>(space, N::LevelPrivilegeView, [ctx] { return new LevelPrivilegeView(ctx); });
    made<PrivilegeViewItem>(space, N::PrivilegeViewItem, [ctx] { return new PrivilegeViewItem(ctx); });
    made<GiveYourselfOpenView>(space, N::GiveYourselfOpenView, [ctx] { return new GiveYourselfOpenView(ctx); });
}
