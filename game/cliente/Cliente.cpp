// The game's main module: its UI library, managers and the hall, defined
// into the space the loader loads it into. Nothing here is static: every
// object hangs off a class object or the module's services.
#include "AlertManager.h"
#include "CheckMoneyUtils.h"
#include "ComponentFactory.h"
#include "DailyButtunBar.h"
#include "DesktopManager.h"
#include "EffectManager.h"
#include "FeedbackManager.h"
#include "GameContext.h"
#include "GameFrame.h"
#include "HallIconModel.h"
#include "HallLeftIconView.h"
#include "HallView.h"
#include "ItemManager.h"
#include "bolsa/BagCell.h"
#include "LanguageMgr.h"
#include "LayerManager.h"
#include "MessageTipManager.h"
#include "ObjectUtils.h"
#include "sdk/PackageIn.h"
#include "sdk/PackageOut.h"
#include "PathManager.h"
#include "PlayerManager.h"
#include "ServerConfigManager.h"
#include "ShowTipManager.h"
#include "SimpleBitmapButton.h"
#include "SmallLoadingView.h"
#include "SocketManager.h"
#include "SoundManager.h"
#include "TimeManager.h"
#include "UIModuleLoader.h"
#include "VipLevelIcon.h"
#include "minimapa/Minimapa.h"
#include "batalha/Batalha.h"
#include "runtime/ModuleEntry.h"
#include "sala/DefinirSala.h"
#include "vip/DefinirVip.h"
#include "sdk/Names.h"
#include <functional>

namespace {

// Defines `name` with a class object whose `field` will hold the singleton
// `make` builds. The singleton is made only when this definition is the one
// in force, so a host's earlier class keeps its own.
QObject* defineSingleton(ClassSpace& space, const char* name, const QMetaObject* meta,
                         const std::function<QObject*(QObject* classObject)>& make, const char* field = "Instance")
{
    // Made without a parent because it goes into the definition, and define takes it over whether
    // it accepts or refuses. It must not be touched again after a refusal.
    auto* cls = new QObject;
    ClassDef d;
    d.name = QString::fromLatin1(name);
    d.meta = meta;
    d.classObject = cls;
    if (!space.define(std::move(d)))
        return nullptr;  // the space deleted `cls`
    // The class is already registered while `make` runs, but its `field` is still unset, so a
    // constructor that looks up its own singleton by that field finds nothing yet. `cls` is passed
    // along to serve as the parent, which ties the singleton's life to its class object.
    QObject* one = make(cls);
    // A plain QObject declares no such property, so this creates a dynamic one. Its name is
    // case-sensitive: a singleton stored under "instance" is not found by asking for "Instance".
    cls->setProperty(field, QVariant::fromValue(one));
    return one;
}

// A class whose class object is its one object (class-level operations).
void defineClassLevel(ClassSpace& space, const char* name, QObject* object)
{
    // The object points to itself, so callers that go through "Instance" reach it just as they
    // reach a real singleton. This and the meta object are set before define, since a refused
    // definition deletes the object.
    object->setProperty("Instance", QVariant::fromValue(object));
    ClassDef d;
    d.name = QString::fromLatin1(name);
    d.meta = object->metaObject();
    d.classObject = object;
    space.define(std::move(d));
}

// Defines a class that has a factory but no class object. T only supplies the meta object and the
// compiler does not tie it to what `factory` returns, so each caller has to keep the two matching.
template<class T>
void defineMade(ClassSpace& space, const char* name, std::function<QObject*()> factory)
{
    ClassDef d;
    d.name = QString::fromLatin1(name);
    d.meta = &T::staticMetaObject;
    d.factory = std::move(factory);
    space.define(std::move(d));
}

// Builds a class object out of name and value pairs, as dynamic properties on a plain QObject. It
// has no parent, so whoever receives it must take ownership. A name given twice keeps the later
// value.
QObject* fields(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    auto* o = new QObject;
    for (const auto& [k, v] : values)
        o->setProperty(k, v);
    return o;
}

}  // namespace

VORNAK_MODULE_ENTRY(space, services)
{
    // The factories below keep this raw pointer and run long after this function has returned, so
    // the context belongs to the module's services and not to this scope.
    auto* ctx = services.own(new GameContext(space, services));
    namespace N = GameName;

    // Classes with instances, made through the space.
    defineMade<PackageIn>(space, N::PackageIn, [] { return new ::PackageIn; });
    defineMade<PackageOut>(space, N::PackageOut, [] { return new ::PackageOut; });
    defineMade<GameFrame>(space, N::Frame, [ctx] { return new GameFrame(ctx); });
    // ComponentFactory makes its buttons through this name and accepts only a SimpleBitmapButton
    // or a subclass; it deletes anything else and answers null.
    defineMade<SimpleBitmapButton>(space, N::SimpleBitmapButton, [] { return new ::SimpleBitmapButton; });
    defineMade<VipLevelIcon>(space, N::VipLevelIcon, [ctx] { return new ::VipLevelIcon(ctx); });
    defineMade<HallView>(space, N::HallView, [ctx] { return new ::HallView(ctx); });
    defineMade<HallLeftIconView>(space, N::HallLeftIconView, [ctx] { return new ::HallLeftIconView(ctx); });
    {
        // Filled in by hand because this class needs both a factory and a class object of its own,
        // and defineMade sets only the factory.
        ClassDef d;
        d.name = QString::fromLatin1(N::DailyButtunBar);
        d.meta = &::DailyButtunBar::staticMetaObject;
        d.factory = [ctx] { return new ::DailyButtunBar(ctx); };
        d.classObject = new DailyButtunBarClass(ctx);
        space.define(std::move(d));
    }

    // Class-level state.
    space.defineStatic(QString::fromLatin1(N::StateManager), fields({{"currentStateType", QString()}}));
    space.defineStatic(QString::fromLatin1(N::StageReferance), fields({{"stageWidth", 1000}, {"stageHeight", 600}}));
    space.defineStatic(QString::fromLatin1(N::VOLO), fields({{"_fbapp", false}, {"siteUrl", QString()}}));
    space.defineStatic(QString::fromLatin1(N::FrameEvent),
                       fields({{"RESPONSE", QStringLiteral("response")}, {"CLOSE_CLICK", GameFrame::CLOSE_CLICK},
                               {"ESC_CLICK", GameFrame::ESC_CLICK}, {"SUBMIT_CLICK", GameFrame::SUBMIT_CLICK},
                               {"ENTER_CLICK", GameFrame::ENTER_CLICK}, {"CANCEL_CLICK", GameFrame::CANCEL_CLICK}}));
    // Current holds a typed null pointer, so the property exists and reads as null. An empty
    // QVariant would create no dynamic property at all.
    space.defineStatic(QString::fromLatin1(N::GameManager),
                       fields({{"Instance", QVariant::fromValue(fields({{"Current", QVariant::fromValue<QObject*>(nullptr)}}))}}));
    space.defineStatic(QString::fromLatin1(N::VipViewFrame),
                       fields({{"_vipChestsArr", QStringList{"112112", "112113", "112114", "112115", "112116", "112117",
                                                             "112118", "112119", "112120", "112204", "112205", "112206"}}}));
    // The inner object came from fields() without a parent. Hanging it on the class object makes
    // both go away together.
    if (QObject* gm = space.classObject(QString::fromLatin1(N::GameManager)))
        if (QObject* inst = gm->property("Instance").value<QObject*>())
            inst->setParent(gm);

    defineClassLevel(space, N::LanguageMgr, new ::LanguageMgr);
    defineClassLevel(space, N::ObjectUtils, new ::ObjectUtils);
    // The parent is null here because the object is itself the class object, and defineClassLevel
    // hands it to the space.
    defineClassLevel(space, N::PathManager, new ::PathManager(ctx, nullptr));
    defineClassLevel(space, N::MessageTipManager, new ::MessageTipManager(ctx, nullptr));
    defineClassLevel(space, N::ItemManager, new ::ItemManager(nullptr));
    defineBagClasses(space, ctx);

    // Singletons: the socket first, since the managers listen to it.
    defineSingleton(space, N::SocketManager, &::SocketManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::SocketManager(ctx, c); });
    defineSingleton(space, N::PlayerManager, &::PlayerManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::PlayerManager(ctx, c); });
    defineSingleton(space, N::ServerConfigManager, &::ServerConfigManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::ServerConfigManager(ctx, c); });
    defineSingleton(space, N::TimeManager, &::TimeManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::TimeManager(ctx, c); });
    // Stored under the lower-case "instance", as are a few others below; code that reads the
    // singleton has to use the same spelling.
    defineSingleton(space, N::SoundManager, &::SoundManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::SoundManager(ctx, c); }, "instance");
    defineSingleton(space, N::AlertManager, &::AlertManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::AlertManager(ctx, c); });
    // Starts out with no art bundle added, so components that need bundle pictures have to wait
    // for addArt.
    defineSingleton(space, N::ComponentFactory, &::ComponentFactory::staticMetaObject,
                    [ctx](QObject* c) { return new ::ComponentFactory(ctx, c); });
    defineSingleton(space, N::EffectManager, &::EffectManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::EffectManager(ctx, c); });
    defineSingleton(space, N::ShowTipManager, &::ShowTipManager::staticMetaObject,
                    [](QObject* c) { return new ::ShowTipManager(c); });
    defineSingleton(space, N::DesktopManager, &::DesktopManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::DesktopManager(ctx, c); });
    defineSingleton(space, N::FeedbackManager, &::FeedbackManager::staticMetaObject,
                    [ctx](QObject* c) { return new ::FeedbackManager(ctx, c); }, "instance");
    // Looks up PlayerManager on each checkMoney call and not when it is built, so its place in
    // this list does not matter to that lookup.
    defineSingleton(space, N::CheckMoneyUtils, &::CheckMoneyUtils::staticMetaObject,
                    [ctx](QObject* c) { return new ::CheckMoneyUtils(ctx, c); }, "instance");
    defineSingleton(space, N::HallIconManager, &::HallIconManager::staticMetaObject,
                    [](QObject* c) { return new ::HallIconManager(c); }, "instance");
    defineSingleton(space, N::UIModuleLoader, &::UIModuleLoader::staticMetaObject,
                    [ctx](QObject* c) { return new ::UIModuleLoader(ctx, c); });
    // Capturing `services` by reference is enough because defineSingleton runs the lambda before
    // it returns. The factories stored in definitions outlive this call, which is why they capture
    // the context pointer by value.
    defineSingleton(space, N::LayerManager, &::LayerManager::staticMetaObject,
                    [ctx, &services](QObject* c) { return new ::LayerManager(ctx, services.display(), c); });

    // The small loading view, under both of its names.
    auto* small = services.own(new SmallLoadingView(ctx));
    // Both names lead to one view, but each gets its own class object, since the space deletes the
    // class object of a definition it refuses. The view belongs to the services, so a refusal of
    // either name leaves it alive for the other.
    for (const char* n : {N::UIModuleSmallLoading, N::SmallLoading}) {
        ClassDef d;
        d.name = QString::fromLatin1(n);
        d.meta = &SmallLoadingView::staticMetaObject;
        d.classObject = fields({{"Instance", QVariant::fromValue<QObject*>(small)}});
        space.define(std::move(d));
    }
    // These come last, when the names of the shared managers are already defined in the space.
    definirMinimapa(space, ctx);
    definirSala(space, ctx);
    definirVip(space, ctx);
    definirBatalha(space, ctx);
    // Reached only after every definition has been offered. It does not mean each was accepted, as
    // a host's earlier classes stay in force.
    ctx->log(QStringLiteral("cliente pronto"));
}
