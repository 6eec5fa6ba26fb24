#include "DailyButtunBar.h"
#include "CargaReclamacao.h"
#include "PlacaRelogio.h"
#include "PresencaPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QRectF>

namespace {
// Where the hall leaves room for the toolbar on the 1000 x 600 stage.
constexpr double POS_X = 870, POS_Y = 520;
}  // namespace

DailyButtunBar::DailyButtunBar(ClassSpace* space, ModuleServices* services, Node* parent)
    : Node(parent), space_(space), services_(services)
{
    setName(QStringLiteral("DailyButtunBar"));
}

DailyButtunBar::~DailyButtunBar()
{
    delete carga_.data();
}

QObject* DailyButtunBar::instancia(const char* nome, const char* campo) const
{
    return GameSpace::instance(space_, nome, campo);
}

QObject* DailyButtunBar::classe(const char* nome) const
{
    const QString n = QString::fromLatin1(nome);
    return space_ && space_->has(n) ? space_->classObject(n) : nullptr;
}

void DailyButtunBar::log(const QString& linha) const
{
    if (services_)
        services_->log(linha);
}

QObject* DailyButtunBar::relogio() const
{
    return relogio_.data();
}

QString DailyButtunBar::clockText() const
{
    return relogio_ ? relogio_->texto() : QString();
}

Node* DailyButtunBar::botao(const char* estilo) const
{
    QObject* o = GameSpace::call<QObject*>(instancia(GameName::ComponentFactory), "creatComponentByStylename", nullptr,
                                           QString::fromLatin1(estilo));
    Node* n = qobject_cast<Node*>(o);
    if (!n) {
        delete o;
        log(QStringLiteral("barra: sem o botao %1").arg(QString::fromLatin1(estilo)));
    }
    return n;
}

void DailyButtunBar::initView()
{
    if (inited_)
        return;
    if (Node* b = botao("toolbar.ShortCutBtn")) {
        dailyBtn_ = b;
        b->setProperty("tipData", QStringLiteral("Horário de Brasília"));
        relogio_ = new PlacaRelogio(space_, services_, b, this);
        addChild(b);
    }
    if (GameSpace::call<bool>(classe(GameName::PathManager), "solveFeedbackEnable", false)) {
        if (Node* c = botao("toolbar.complainbtn")) {
            complainBtn_ = c;
            addChild(c);
            c->setY(c->y() - SUBIDA_RECLAMAR);
            const QRectF area = GameSpace::call<QVariant>(instancia(GameName::ComponentFactory), "creatCustomObject",
                                                          QVariant(), QStringLiteral("feedback.btnGlowRec"))
                                    .toRectF();
            glow_ = GameSpace::call<QObject*>(instancia(GameName::EffectManager), "creatEffect", nullptr, 1,
                                              static_cast<QObject*>(c), QStringLiteral("asset.feedback.btnGlow"), area);
            if (!connect(c, SIGNAL(click()), this, SLOT(reclamar())))
                log(QStringLiteral("barra: o botao de reclamacao nao tem o sinal click"));
        }
    }
    inited_ = true;
}

void DailyButtunBar::show()
{
    initView();
    GameSpace::invoke(instancia(GameName::LayerManager), "addToLayer", static_cast<QObject*>(this), CAMADA, false, 0, false);
    setPos(POS_X, POS_Y);
    // With no reply list at all the glow stays as it was.
    const QObject* fb = instancia(GameName::FeedbackManager, "instance");
    const QVariant respostas = fb ? fb->property("feedbackReplyData") : QVariant();
    if (respostas.isValid() && !respostas.isNull() && respostas.canConvert<QVariantList>())
        setComplainGlow(!respostas.toList().isEmpty());
    PresencaPasse::entrou(space_, services_, this);
}

void DailyButtunBar::setComplainGlow(bool on)
{
    if (glow_)
        GameSpace::invoke(glow_.data(), on ? "play" : "stop");
}

void DailyButtunBar::reclamar()
{
    GameSpace::invoke(instancia(GameName::SoundManager, "instance"), "play", QStringLiteral("015"));
    QObject* fb = instancia(GameName::FeedbackManager, "instance");
    if (GameSpace::call<bool>(fb, "show", false))
        return;
    // The complaint window's module is not in yet: load it first (one load at a time).
    if (carga_)
        return;
    QObject* pequena = instancia(GameName::UIModuleSmallLoading);
    QObject* carregador = instancia(GameName::UIModuleLoader);
    if (!pequena || !carregador) {
        log(QStringLiteral("barra: sem como carregar a janela de reclamacao"));
        return;
    }
    carga_ = new CargaReclamacao(pequena, carregador, fb, [this](const QString& l) { log(l); }, this);
    if (!carga_->iniciar())
        delete carga_.data();
}

void DailyButtunBar::dispose()
{
    PresencaPasse::saiu(space_, services_);
    if (complainBtn_)
        disconnect(complainBtn_.data(), SIGNAL(click()), this, SLOT(reclamar()));
    if (carga_)
        carga_->cancelar();
    delete carga_.data();
    if (relogio_) {
        relogio_->dispose();
        delete relogio_.data();
    }
    if (glow_)
        GameSpace::invoke(instancia(GameName::EffectManager), "removeEffect", glow_.data());
    glow_.clear();
    QObject* utils = classe(GameName::ObjectUtils);
    for (QPointer<Node>* b : {&dailyBtn_, &complainBtn_}) {
        if (*b && !GameSpace::invoke(utils, "disposeObject", static_cast<QObject*>(b->data())))
            (*b)->destroy();
        b->clear();
    }
    inited_ = false;
    removeFromParent();
}

QObject* DailyButtunBarClasse::insance()
{
    if (!uma_ && space_) {
        uma_ = space_->create(QString::fromLatin1(GameName::DailyButtunBar));
        if (uma_ && services_)
            services_->own(uma_.data());
    }
    return uma_;
}
