/*
 * Turns a toolbar button into a clock plate: it swaps the background picture and keeps a line of
 * date and time centred on it. The constructor dresses the button, shows the time once and follows
 * stageChanged, so that the timer runs while the button is on the stage. Each tick goes through
 * mostrarHora(), which formats agora() and touches the label only when the text changed. The
 * decoded picture stays in the class object found through the space, where the plates share it.
 */
#include "PlacaRelogio.h"
#include "arte/ArteInjecao.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "runtime/Picture.h"
#include "runtime/Text.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <cmath>
#include <exception>

const char* const PlacaRelogio::NOME = "vornak.patches.PlacaRelogio";
const char* const PlacaRelogio::IMAGEM = "placa_relogio";

namespace {
const char* const DIAS[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
// The box the plate's art leaves for the text, from the background's corner.
constexpr double CAIXA_X = 4, CAIXA_Y = 17, CAIXA_L = 108, CAIXA_A = 28;
const char* const FONTE = "Arial";
constexpr double TAMANHO = 11;
constexpr QRgb COR = 0xFFEFC2;
}  // namespace

QImage PlacaRelogioClasse::imagem()
{
    if (!tentou_) {
        // Set before decoding, so a picture that fails is neither decoded nor logged again.
        tentou_ = true;
        imagem_ = QImage::fromData(ArteInjecao::bytes(QString::fromLatin1(PlacaRelogio::IMAGEM)), "PNG");
        if (imagem_.isNull() && services_)
            services_->log(QStringLiteral("placa do relogio: a figura %1 nao abriu").arg(QString::fromLatin1(PlacaRelogio::IMAGEM)));
    }
    return imagem_;
}

PlacaRelogio::PlacaRelogio(ClassSpace* space, ModuleServices* services, Node* botao, QObject* parent)
    : QObject(parent), space_(space), services_(services), botao_(botao)
{
    if (!botao)
        return;
    vestirBotao();
    // The plate is no button: no press, no hand pointer.
    botao->setProperty("buttonMode", false);
    botao->setProperty("useHandCursor", false);

    auto* t = new Text(botao);
    t->setFont(QString::fromLatin1(FONTE), TAMANHO);
    t->setBold(true);
    t->setColor(QColor(COR));
    t->setLetterSpacing(0.2);
    t->setInteractive(false);
    t->setFilters({Filter::glow(QColor(0x2E1300), 1, 2.5, 2.5, 8),
                   Filter::dropShadow(1, 90, QColor(0x1A0A00), 0.7, 2, 2, 1)});
    texto_ = t;
    mostrarHora();
    connect(botao, &Node::stageChanged, this, &PlacaRelogio::palcoMudou);
    // Off the stage, the timer waits for palcoMudou() to start it.
    if (botao->onStage())
        iniciarRelogio();
}

PlacaRelogio::~PlacaRelogio()
{
    // The timer's callback holds a bare `this`, so it must not outlive the plate.
    timer_.cancel();
}

QObject* PlacaRelogio::rotulo() const
{
    return texto_.data();
}

void PlacaRelogio::log(const QString& linha) const
{
    if (services_)
        services_->log(linha);
}

void PlacaRelogio::vestirBotao()
{
    // An error here is only logged: the constructor goes on and the time is still shown.
    try {
        QObject* fundo = botao_->property("backgound").value<QObject*>();
        if (auto* figura = qobject_cast<Picture*>(fundo)) {
            auto* classe = space_ ? qobject_cast<PlacaRelogioClasse*>(space_->classObject(QString::fromLatin1(NOME))) : nullptr;
            const QImage placa = classe ? classe->imagem() : QImage();
            // Without the plate picture the button keeps its own background.
            if (placa.isNull())
                return;
            // The plate takes the place of the style's picture, in the same box.
            const double w = figura->boundsInParent().width(), h = figura->boundsInParent().height();
            // copy() gives the figure its own pixels instead of sharing the cached image.
            figura->setImage(placa.copy());
            // The box was measured in the parent's units, so the scale is divided out: 120 wide at
            // scale 2 sets 60.
            if (w > 0 && h > 0)
                figura->setSize(w / figura->scaleX(), h / figura->scaleY());
            figura->setSmoothing(true);
        } else {
            const QString valor = fundo ? GameSpace::qualifiedName(fundo) : QStringLiteral("null");
            log(QStringLiteral("placa do relogio: o botao nao tem Bitmap de fundo (") + valor + QStringLiteral(")"));
        }
    } catch (const std::exception& e) {
        log(QStringLiteral("placa do relogio: ") + QString::fromUtf8(e.what()));
    }
}

void PlacaRelogio::palcoMudou()
{
    if (encerrada_ || !botao_)
        return;
    if (botao_->onStage()) {
        if (!timer_.active()) {
            // The text may be old after a time off the stage, so it is renewed before the timer
            // starts.
            mostrarHora();
            iniciarRelogio();
        }
    } else {
        timer_.cancel();
    }
}

void PlacaRelogio::iniciarRelogio()
{
    if (!services_ || timer_.active())
        return;
    timer_ = services_->every(INTERVALO_MS, [this] { mostrarHora(); });
}

QDateTime PlacaRelogio::agora()
{
    try {
        const QString nome = QString::fromLatin1(GameName::TimeManager);
        // Looked up until found, then kept in a weak pointer, so a destroyed class is looked up
        // again.
        if (!tempo_ && space_ && space_->has(nome))
            tempo_ = space_->classObject(nome);
        QObject* gerente = tempo_ ? tempo_->property("Instance").value<QObject*>() : nullptr;
        if (gerente) {
            const QDateTime servidor = gerente->property("serverDate").toDateTime();
            const QDateTime agora = GameSpace::call<QDateTime>(gerente, "Now", QDateTime());
            if (servidor.isValid() && agora.isValid()) {
                // serverDate's local calendar fields are the server's wall clock at the sync.
                const QDateTime local = servidor.toLocalTime();
                // The local fields are relabelled as UTC and the time since the sync is added: a
                // sync at 16:35:00 with Now 90 s later gives 16:36:30.
                return QDateTime(local.date(), local.time(), Qt::UTC).addMSecs(servidor.msecsTo(agora));
            }
        }
    } catch (...) {
    }
    // Reached when the manager or a valid date is missing, or when a call throws. agora() runs on
    // every tick, so the warning is given once.
    if (!avisado_) {
        avisado_ = true;
        log(QStringLiteral("placa do relogio: sem o TimeManager do jogo; usando o relogio do PC em UTC-3"));
    }
    const qint64 parede = services_ ? services_->wallTime() : QDateTime::currentMSecsSinceEpoch();
    // The shift puts UTC-3 into the UTC fields: 15:00 UTC reads 12:00.
    return QDateTime::fromMSecsSinceEpoch(parede + FUSO_RESERVA_MS, Qt::UTC);
}

QString PlacaRelogio::formatar(const QDateTime& t)
{
    const QDateTime u = t.toUTC();
    const auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, the place of
    // "Dom", and leaves Saturday at 6.
    return QString::fromUtf8(DIAS[u.date().dayOfWeek() % 7]) + QLatin1Char(' ') + dois(u.date().day()) + QLatin1Char('/')
           + dois(u.date().month()) + QStringLiteral(" \u2022 ") + dois(u.time().hour()) + QLatin1Char(':')
           + dois(u.time().minute());
}

void PlacaRelogio::mostrarHora()
{
    if (encerrada_ || !texto_ || !botao_)
        return;
    const QString s = formatar(agora());
    // The text goes down to minutes, so ticks within the same minute end here and skip the layout.
    if (s == ultimo_)
        return;
    ultimo_ = s;
    texto_->setText(s);
    double x0 = 0, y0 = 0;
    if (auto* fundo = qobject_cast<Node*>(botao_->property("backgound").value<QObject*>())) {
        x0 = fundo->x();
        y0 = fundo->y();
    }
    // Centres the text in the box, one pixel up. With the background at 0,0, a text of 90 x 14
    // lands at x = 4 + 9 = 13 and y = 17 + 7 - 1 = 23.
    texto_->setPos(std::round(x0 + CAIXA_X + (CAIXA_L - texto_->textWidth()) / 2),
                   std::round(y0 + CAIXA_Y + (CAIXA_A - texto_->textHeight()) / 2) - 1);
}

void PlacaRelogio::dispose()
{
    if (encerrada_)
        return;
    // From here on palcoMudou() and mostrarHora() do nothing.
    encerrada_ = true;
    timer_.cancel();
    if (botao_)
        disconnect(botao_.data(), nullptr, this, nullptr);
    // The label is the button's child and the button may outlive the plate, so it is removed here.
    if (texto_)
        texto_->destroy();
    texto_.clear();
}
