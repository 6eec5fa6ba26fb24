/*
 * Drives a progress display from two sides: callers push progress in through progressoApp,
 * carregadorPronto, progressoCarregador and salaoPronto, while a frame callback polls the game's
 * classes by name. Both sides advance a phase (app, carregador, conectando, salao, fim) and raise
 * one target percentage that never falls, and the frame callback eases the shown value towards it.
 * montar builds the visible nodes and may run again, because phase, percentages, status text and
 * tip index live outside them. Reaching fim ends the polling; once the bar is full and its delays
 * have passed, the screen fades and acabar closes it.
 */
#include "session/TelaCarregamento.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "runtime/Picture.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/BarraProgresso.h"
#include "ui/Fundo.h"
#include "ui/Imagens.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QMetaMethod>
#include <cmath>

namespace {
using M = Medidas;
const double PI = 3.14159265358979323846;

const QString SOCKET_MANAGER = QStringLiteral("volo.manager.SocketManager");
const QString STATE_MANAGER = QStringLiteral("volo.manager.StateManager");
const QString SMALL_LOADING = QStringLiteral("SmallLoading");
const QString LAYER_MANAGER = QStringLiteral("com.lumenfold.ui.LayerManager");
const QString FRAME = QStringLiteral("com.lumenfold.ui.controls.Frame");

constexpr double ALTURA_BARRA = 22;  // dp

qint64 agora() { return Runtime::clock().now(); }

// Null for a null owner, a missing property or a value that is not a QObject, so callers can chain
// lookups on classes that have not been loaded yet.
QObject* objeto(const QObject* dono, const char* campo)
{
    return dono ? dono->property(campo).value<QObject*>() : nullptr;
}

QString fonte(const char* f) { return QString::fromLatin1(f); }
}  // namespace

const QStringList& TelaCarregamento::dicas()
{
    static const QStringList d{
        QStringLiteral("Gire o ângulo do canhão com as setas ao redor da mira antes de cada disparo."),
        QStringLiteral("Segure o botão de ataque para carregar a força e solte no ponto certo para atirar."),
        QStringLiteral("A barra de fúria enche a cada turno; cheia, ela libera o golpe final do seu tanque."),
        QStringLiteral("Ângulos altos sobem mais e sofrem mais com o vento: compense a força em dias de ventania."),
        QStringLiteral("Olhe a seta do vento antes de atirar. Vento contra pede mais força; a favor, menos."),
        QStringLiteral("O terreno se desfaz onde o tiro cai. Cave o chão sob o inimigo para derrubá-lo no abismo."),
        QStringLiteral("Mascotes lutam ao seu lado e ganham experiência com você. Alimente-os para ficarem fortes."),
        QStringLiteral("Fortaleça os equipamentos na forja: cada nível a mais aumenta ataque ou defesa."),
        QStringLiteral("Preencha os espaços de cartas com cartas do mesmo tipo para ganhar bônus de conjunto."),
        QStringLiteral("Um mentor experiente acelera a sua evolução, e os dois ganham prêmios ao longo do caminho."),
    };
    return d;
}

// Has to run before a screen is constructed: registrarAtual does nothing while the space lacks
// this class, and that screen would stay unregistered.
void TelaCarregamento::registrar(ClassSpace& espacoApp)
{
    auto* classe = new QObject;
    classe->setProperty(AppName::LoadingScreenCurrent, QVariant::fromValue<QObject*>(nullptr));
    espacoApp.defineStatic(QString::fromLatin1(NOME_CLASSE), classe);
}

// Frames start arriving before montar has built the labels and the bar, which is why the frame
// code checks those pointers before using them.
TelaCarregamento::TelaCarregamento(ClassSpace* espacoApp) : espacoApp_(espacoApp)
{
    setName(QStringLiteral("carregamento"));
    setInteractive(false);
    setChildrenInteractive(false);
    fundo_ = new Fundo(this);
    inicio_ = ultimoQuadro_ = agora();
    dica_ = int(Random::below(quint32(dicas().size())));
    registrarAtual(this);
    quadro_ = Runtime::clock().onFrame([this] { aoQuadro(); });
}

TelaCarregamento::~TelaCarregamento()
{
    // The frame callback captures this, so it must not outlive the object.
    quadro_.cancel();
    registrarAtual(nullptr);
}

// Setting a screen replaces whichever one was current. Clearing works only for the screen that is
// current, so an old screen destroyed late cannot unregister its successor, and the second clear,
// from the destructor after acabar, has no effect.
void TelaCarregamento::registrarAtual(QObject* valor)
{
    if (!espacoApp_ || !espacoApp_->has(QString::fromLatin1(NOME_CLASSE)))
        return;
    const QString nome = QString::fromLatin1(NOME_CLASSE);
    if (!valor && espacoApp_->field(nome, AppName::LoadingScreenCurrent).value<QObject*>() != this)
        return;  // another screen is the current one now
    espacoApp_->setField(nome, AppName::LoadingScreenCurrent, QVariant::fromValue<QObject*>(valor));
}

double TelaCarregamento::segundos() const { return (agora() - inicio_) / 1000.0; }

void TelaCarregamento::setDominio(ClassSpace* espaco) { dominio_ = espaco; }

ClassSpace* TelaCarregamento::espaco() const { return dominio_ ? dominio_.data() : espacoApp_.data(); }

// Drops the cached class objects when the lookup space changes, for example when setDominio is
// called or the child space dies and espaco falls back to the app's. Without this the polls would
// go on reading classes of the previous space. frame_ is a plain pointer that does not clear
// itself, so it is reset here too.
void TelaCarregamento::conferirEspaco()
{
    if (espaco() == espacoDasClasses_)
        return;
    espacoDasClasses_ = espaco();
    socketManager_.clear();
    stateManager_.clear();
    smallLoading_.clear();
    layerManager_.clear();
    frame_ = nullptr;
}

// The lookup is repeated on each call until the class exists, since the game's classes may appear
// well after polling starts. STATE_MANAGER is picked up on the way if present; otherwise
// estadoJogo looks for it later.
bool TelaCarregamento::logado()
{
    conferirEspaco();
    ClassSpace* s = espacoDasClasses_;
    if (!s)
        return false;
    if (!socketManager_ && s->has(SOCKET_MANAGER)) {
        socketManager_ = s->classObject(SOCKET_MANAGER);
        if (s->has(STATE_MANAGER))
            stateManager_ = s->classObject(STATE_MANAGER);
    }
    const QObject* instancia = objeto(socketManager_, "Instance");
    return instancia && instancia->property("isLogin").toBool();
}

QString TelaCarregamento::estadoJogo()
{
    conferirEspaco();
    if (!stateManager_ && espacoDasClasses_ && espacoDasClasses_->has(STATE_MANAGER))
        stateManager_ = espacoDasClasses_->classObject(STATE_MANAGER);
    return stateManager_ ? stateManager_->property("currentStateType").toString() : QString();
}

// Returns -1 for "no reading": no instance, an instance that is off the scene or hidden, or a
// progress value that is not a number. acompanharJogo then advances by time instead.
double TelaCarregamento::progressoSmallLoading()
{
    conferirEspaco();
    if (!smallLoading_ && espacoDasClasses_ && espacoDasClasses_->has(SMALL_LOADING))
        smallLoading_ = espacoDasClasses_->classObject(SMALL_LOADING);
    const QObject* v = objeto(smallLoading_, "Instance");
    const auto* no = qobject_cast<const QGraphicsObject*>(v);
    if (!v || (no && (!no->scene() || !no->isVisible())))
        return -1;
    bool ok = false;
    const double p = v->property("progress").toDouble(&ok);
    return ok ? p : -1;
}

// Returns the first Frame found directly inside layer 0, then layer 1, or null. Deeper descendants
// are not searched, and a layer that cannot be fetched is skipped.
QObject* TelaCarregamento::janelaNaFrente()
{
    conferirEspaco();
    ClassSpace* s = espacoDasClasses_;
    if (!s)
        return nullptr;
    // Both classes are required together, so a cached layer manager comes with the Frame
    // meta-object needed to test its children.
    if (!layerManager_ && s->has(LAYER_MANAGER) && s->has(FRAME)) {
        layerManager_ = s->classObject(LAYER_MANAGER);
        frame_ = s->meta(FRAME);
    }
    QObject* instancia = objeto(layerManager_, "Instance");
    if (!instancia || !frame_)
        return nullptr;
    for (int tipo : {0, 1}) {
        QObject* camada = nullptr;
        if (!QMetaObject::invokeMethod(instancia, "getLayerByType", Qt::DirectConnection,
                                       Q_RETURN_ARG(QObject*, camada), Q_ARG(int, tipo)) || !camada)
            continue;
        QList<QObject*> filhos;
        // A Node keeps its display children in its own list; for other objects the plain QObject
        // children are used.
        if (const auto* no = qobject_cast<Node*>(camada)) {
            for (Node* n : no->childNodes())
                filhos.append(n);
        } else {
            filhos = camada->children();
        }
        for (QObject* f : filhos) {
            // By name as well: a module's copy of the class has a QMetaObject of its own.
            if (f && (f->metaObject()->inherits(frame_) || f->inherits(frame_->className())))
                return f;
        }
    }
    return nullptr;
}

// Only ever raises the target, and caps it at 100, so late or out-of-order reports cannot pull the
// bar back.
void TelaCarregamento::subirAlvo(double v)
{
    if (v > alvo_)
        alvo_ = qMin(100.0, v);
}

// acompanharJogo calls this on every frame in some phases; the early return keeps that from
// logging and laying out the same text again.
void TelaCarregamento::mudarPasso(const QString& texto)
{
    if (texto == textoPasso_)
        return;
    textoPasso_ = texto;
    Log::info(QStringLiteral("carregamento: %1 (%2%)").arg(texto).arg(int(std::floor(alvo_))));
    if (rotuloPasso_) {
        rotuloPasso_->setText(texto);
        // Centred again because the new text has a different width; montar's position fitted the
        // old one.
        rotuloPasso_->setX(std::round(seguro_.center().x() - rotuloPasso_->width() / 2));
    }
}

// The app's own download fills the first 8 points: a fraction of 0.5 sets the target to 4. Reports
// after the app phase are ignored.
void TelaCarregamento::progressoApp(double fracao)
{
    if (fechada_ || fase_ != QLatin1String("app"))
        return;
    subirAlvo(8 * qBound(0.0, fracao, 1.0));
}

void TelaCarregamento::carregadorPronto()
{
    if (fechada_ || fase_ != QLatin1String("app"))
        return;
    fase_ = QStringLiteral("carregador");
    subirAlvo(8);
}

// Takes the game loader's percentage and maps 20 to 99 onto 14 to 90: 60 gives 14 + 40 / 79 * 76,
// about 52.5. Anything below 20, even 0, lifts the target straight to 14. NaN is refused because
// it could not be converted to an integer below.
void TelaCarregamento::progressoCarregador(double pc)
{
    if (fechada_ || fase_ == QLatin1String("fim") || std::isnan(pc))
        return;
    // Logs only when the tens digit changes or 99 is first reached: 38 to 41 logs, 41 to 45 does
    // not. The initial -1 counts as 0.
    const int dezenas = int(std::floor(pc / 10)), dezenasAntes = int(std::floor(qMax(0.0, pcCarregador_) / 10));
    if (dezenas != dezenasAntes || (pc >= 99 && pcCarregador_ < 99))
        Log::info(QStringLiteral("carregamento: carregador em %1 (%2 s)").arg(pc).arg(segundos(), 0, 'f', 1));
    if (fase_ == QLatin1String("app"))
        fase_ = QStringLiteral("carregador");
    if (pc >= 99) {
        // Only the carregador phase moves on here, so a repeated 99 after login cannot take the
        // salao phase back to conectando.
        if (fase_ == QLatin1String("carregador"))
            fase_ = QStringLiteral("conectando");
        subirAlvo(90);
    } else {
        subirAlvo(14 + qMax(0.0, pc - 20) / 79 * 76);
    }
    pcCarregador_ = pc;
}

// Enters the last phase once; the phase test makes repeated calls harmless, whether they come from
// outside or from the timeout in acompanharJogo.
void TelaCarregamento::salaoPronto()
{
    if (fechada_ || fase_ == QLatin1String("fim"))
        return;
    fase_ = QStringLiteral("fim");
    subirAlvo(100);
    mudarPasso(QStringLiteral("Entrando no salão…"));
    fimEm_ = agora() + ESPERA_FIM_MS;
    Log::info(QStringLiteral("carregamento: salao montado em %1 s").arg(segundos(), 0, 'f', 1));
    // Moved out and cleared before it runs, so the callback cannot fire twice even if it calls
    // back into this screen.
    auto salao = std::move(aoSalao);
    aoSalao = nullptr;
    if (salao)
        Runtime::guard(salao);
}

// Advances the phase from what the game's classes report, and creeps the target forward by time
// where no figure is available, so the bar does not look stuck. Each creep stops at the ceiling of
// its stage: 14, 94 or 98.
void TelaCarregamento::acompanharJogo(double dt)
{
    // Covers the wait between carregadorPronto and the loader's first report: from 8 to 14 at 0.8
    // points a second takes 7.5 seconds.
    if (fase_ == QLatin1String("carregador") && pcCarregador_ < 20)
        alvo_ = qMax(alvo_, qMin(14.0, alvo_ + 0.8 * dt));
    if (fase_ == QLatin1String("conectando") || (fase_ == QLatin1String("carregador") && pcCarregador_ >= 99)) {
        alvo_ = qMax(alvo_, qMin(94.0, alvo_ + 1.5 * dt));
        mudarPasso(QStringLiteral("Conectando ao servidor…"));
    }
    // Login counts only after the loader has reported 99 or more, and salaoEm_ then starts the
    // wait measured below.
    if (fase_ != QLatin1String("salao") && pcCarregador_ >= 99 && logado()) {
        fase_ = QStringLiteral("salao");
        salaoEm_ = agora();
        subirAlvo(94);
    }
    if (fase_ == QLatin1String("salao")) {
        mudarPasso(QStringLiteral("Entrando no salão…"));
        const double p = progressoSmallLoading();
        // The game's own 0 to 100 fills the points from 94 to 98, so 50 gives 96. The last two are
        // left for salaoPronto.
        if (p >= 0)
            subirAlvo(94 + qBound(0.0, p, 100.0) / 100 * 4);
        else
            alvo_ = qMax(alvo_, qMin(98.0, alvo_ + 0.8 * dt));
        // Fallback for when salaoPronto is not called: SEM_AVISO_MS after login, a known state
        // other than "login" is taken to mean the hall is up. While the state is empty or "login"
        // the wait goes on.
        if (agora() - salaoEm_ > SEM_AVISO_MS) {
            const QString estado = estadoJogo();
            if (!estado.isEmpty() && estado != QLatin1String("login")) {
                Log::info(QStringLiteral("carregamento: estado \"%1\" sem o aviso do carregador em 10 s: saindo")
                              .arg(estado));
                salaoPronto();
            }
        }
    }
}

void TelaCarregamento::conferirJanela()
{
    QObject* janela = janelaNaFrente();
    if (janela) {
        // Logged only on the change from shown to hidden, not on each frame the window stays open.
        if (!escondida_) {
            QString texto = janela->property("titleText").toString();
            if (texto.isEmpty())
                texto = QStringLiteral("%1 %2").arg(QString::fromLatin1(janela->metaObject()->className()),
                                                     janela->objectName()).trimmed();
            Log::info(QStringLiteral("carregamento: janela do jogo na frente (%1): tela escondida").arg(texto.left(60)));
        }
        escondida_ = true;
    } else {
        escondida_ = false;
    }
    setVisible(!escondida_);
}

// Ramps up over the first DICA_FADE_MS, holds at 1, and ramps down over the last: 225 ms after a
// change it is 0.5, at 3500 ms it is 1, at 6775 ms 0.5 again. Past DICA_MS it stays at 0.
double TelaCarregamento::opacidadeDica() const
{
    const double t = double(agora() - dicaEm_);
    return qBound(0.0, qMin(t / DICA_FADE_MS, (DICA_MS - t) / DICA_FADE_MS), 1.0);
}

void TelaCarregamento::trocarDica()
{
    const int n = int(dicas().size());
    int i = int(Random::below(quint32(n)));
    // A repeat of the current tip moves on to the next one, wrapping at the end, so the text
    // changes whenever there is more than one tip.
    if (i == dica_ && n > 1)
        i = (i + 1) % n;
    dica_ = i;
    dicaEm_ = agora();
    if (rotuloDica_)
        rotuloDica_->setText(dicas().at(dica_));
}

void TelaCarregamento::aoQuadro()
{
    if (fechada_)
        return;
    const qint64 t = agora();
    // Capped at a tenth of a second so that a long stall does not make the bar jump when frames
    // resume.
    const double dt = qMin(0.1, (t - ultimoQuadro_) / 1000.0);
    ultimoQuadro_ = t;

    if (fase_ != QLatin1String("fim")) {
        acompanharJogo(dt);
        conferirJanela();
    }

    const double d = alvo_ - mostrado_;
    if (d > 0) {
        const double k = fase_ == QLatin1String("fim") ? 9 : 3.5;
        // Covers a share of the remaining distance, but at least 4 points a second, and never
        // overshoots. With k 3.5 and dt 0.016, a gap of 10 moves about 0.54; a gap of 1 would move
        // 0.054, so the minimum of 0.064 applies and the bar does finish.
        mostrado_ += qMin(d, qMax(d * (1 - std::exp(-k * dt)), 4 * dt));
    }
    // Close enough counts as full. brilhoEm_ doubles as the flag that this has happened, so the
    // moment is recorded once and the fade below can start from it.
    if (fase_ == QLatin1String("fim") && alvo_ - mostrado_ < 0.05 && brilhoEm_ == 0) {
        mostrado_ = 100;
        brilhoEm_ = t;
    }

    desenharBarra(dt);
    if (brilhoLogo_) {
        // One pulse lasts 2.4 seconds, with alpha swinging between 0.55 and 1.
        const double k = 0.5 + 0.5 * std::sin(t / 1000.0 * 2 * PI / 2.4);
        brilhoLogo_->setAlpha(0.55 + 0.45 * k);
    }

    if (t - dicaEm_ >= DICA_MS)
        trocarDica();
    mostrarDica();

    if (fase_ == QLatin1String("fim") && brilhoEm_ > 0) {
        // The fade waits for the later of two moments: ESPERA_FIM_MS after the hall was ready, and
        // BRILHO_MS after the bar filled. With the hall at 0 and the bar full at 700 ms, it starts
        // at 1120 and ends at 1770.
        const qint64 desde = qMax(fimEm_, brilhoEm_ + BRILHO_MS);
        if (t >= desde) {
            const double f = qMin(1.0, double(t - desde) / FADE_MS);
            // Smoothstep, gentle at both ends: a quarter of the way through, alpha is still about
            // 0.84.
            setAlpha(1 - f * f * (3 - 2 * f));
            if (f >= 1)
                acabar(QStringLiteral("salao na tela"));
        }
    }
}

void TelaCarregamento::mostrarDica()
{
    const double k = opacidadeDica();
    dicaVista_ = dicaVista_ || k >= 1;
    if (rotuloDica_)
        rotuloDica_->setAlpha(k);
    // The heading comes in with the first tip, then stays while tips change under it.
    if (rotuloTituloDica_)
        rotuloTituloDica_->setAlpha(dicaVista_ ? 1 : k);
}

QRectF TelaCarregamento::retanguloBarra() const
{
    return barra_ ? QRectF(barra_->pos(), QSizeF(larguraBarra_, alturaBarra_)) : QRectF();
}

void TelaCarregamento::desenharBarra(double dt)
{
    if (barra_)
        barra_->desenhar(mostrado_, agora(), dt, fase_ != QLatin1String("fim"), brilhoEm_);
}

// Lays everything out from top to bottom inside the safe area, or the whole area if none is given.
// The old content node is destroyed first, and the new labels are filled from the kept status text
// and tip index, so a resize loses no progress.
void TelaCarregamento::montar(double largura, double altura, QRectF seguro)
{
    largura_ = largura;
    altura_ = altura;
    seguro_ = seguro.isValid() && !seguro.isEmpty() ? seguro : QRectF(0, 0, largura, altura);
    fundo_->montar(largura, altura, Fundo::Estilo::Abertura);
    fundo_->ligar();
    if (conteudo_)
        conteudo_->destroy();
    auto* conteudo = new Node(this);
    conteudo_ = conteudo;

    const QRectF& s = seguro_;
    larguraBarra_ = std::round(qMin<double>(M::pxf(560), 0.64 * s.width()));
    alturaBarra_ = M::px(ALTURA_BARRA);
    const double larguraDica = qMin<double>(s.width() - M::pxf(40), M::pxf(620));

    auto* passo = Texto::criar(textoPasso_, 14, M::cor(M::TEXTO), fonte(M::INTER_500));
    auto* rotulo = Texto::criar(QStringLiteral("DICA"), 11, M::cor(M::OURO), fonte(M::INTER_700),
                                Text::Left, 0, 2);
    auto* dica = Texto::criar(dicas().at(dica_), 13.5, M::cor(M::TEXTO_2), fonte(M::INTER),
                              Text::Center, 0, 0, 3);
    dica->setLarguraCaixa(qMax(1.0, larguraDica));
    // Two lines of tip are kept free, whichever tip comes next.
    const double alturaDica = qMax<double>(dica->textHeight(), 2 * dica->textHeight() / qMax(1, dica->lineCount()));

    const double vaoLogo = M::pxf(26), vaoBarra = M::pxf(14), vaoPasso = M::pxf(16), vaoRotulo = M::pxf(4);
    const double abaixo = vaoLogo + alturaBarra_ + vaoBarra + passo->textHeight() + vaoPasso + rotulo->textHeight()
                          + vaoRotulo + alturaDica;
    const double margem = M::pxf(16);
    const double F = s.height() - abaixo - 2 * margem;
    // The logo takes 90% of the height left over, held between 90 and 260 dp. At one pixel per dp,
    // 200 left gives 180, 400 gives 260 and 50 still gives 90.
    const double alturaLogo = std::round(qMax<double>(M::pxf(90), qMin<double>(0.9 * F, M::pxf(260))));
    const double bloco = alturaLogo + abaixo;
    // Centres the block, but never above the top margin; on a very short screen the excess runs
    // off the bottom instead of cutting the logo.
    double y = std::round(s.top() + qMax(margem, (s.height() - bloco) / 2));
    const double cx = s.center().x();

    // Logo with its softly pulsing glow.
    auto* logo = new Node(conteudo);
    logo_ = logo;
    Picture* figura = Imagens::altura(QStringLiteral("logo"), alturaLogo);
    // Without a picture the glow is still drawn, sized as if the logo were square.
    const double larguraLogo = figura ? figura->width() : alturaLogo;
    logo->setPos(std::round(cx), std::round(y + alturaLogo / 2));
    auto* brilho = new Shape(logo);
    const double rx = larguraLogo * 0.7, ry = alturaLogo * 0.75;
    brilho->beginGradientFill(Gradient::radial(QRectF(-rx, -ry, 2 * rx, 2 * ry),
                                               {{0, M::cor(M::OURO, 0.32)}, {0.55, M::cor(M::OURO_2, 0.1)},
                                                {1, M::cor(M::OURO_2, 0)}}));
    brilho->drawEllipse(-rx, -ry, 2 * rx, 2 * ry);
    brilho->endFill();
    brilho->setBlendAdd(true);
    brilhoLogo_ = brilho;
    if (figura) {
        logo->addChild(figura);
        figura->setPos(std::round(-larguraLogo / 2), std::round(-alturaLogo / 2));
    }
    y += alturaLogo + vaoLogo;

    // The bar: gold frame, dark track, the fill, the sparks and the stars.
    barra_ = new BarraProgresso(larguraBarra_, alturaBarra_, agora(), conteudo);
    barra_->setPos(std::round(cx - larguraBarra_ / 2), std::round(y));
    y += alturaBarra_ + vaoBarra;

    conteudo->addChild(passo);
    Texto::em(passo, std::round(cx - passo->textWidth() / 2), y);
    rotuloPasso_ = passo;
    y += passo->textHeight() + vaoPasso;
    conteudo->addChild(rotulo);
    Texto::em(rotulo, std::round(cx - rotulo->textWidth() / 2), y);
    rotuloTituloDica_ = rotulo;
    y += rotulo->textHeight() + vaoRotulo;
    conteudo->addChild(dica);
    Texto::em(dica, std::round(cx - larguraDica / 2), y);
    rotuloDica_ = dica;
    // Applies the current tip opacity and percentage at once instead of waiting for the next
    // frame; a dt of 0 means no time passes for the bar.
    mostrarDica();
    desenharBarra(0);
}

// Closes the screen from the end of the fade or from outside. fechada_ is set first, so a nested
// or later call returns at once and the progress methods stop having any effect.
void TelaCarregamento::acabar(const QString& motivo)
{
    if (fechada_)
        return;
    fechada_ = true;
    quadro_.cancel();
    if (fundo_) {
        fundo_->desligar();
        fundo_->limpar();
    }
    registrarAtual(nullptr);
    destroy();  // off the display, freed once this call returns
    Log::info(QStringLiteral("carregamento: tela fechada (%1) em %2 s").arg(motivo).arg(segundos(), 0, 'f', 1));
    // Run last, when the screen is already unregistered and off the display, and cleared
    // beforehand so that it fires at most once.
    auto fim = std::move(aoTerminar);
    aoTerminar = nullptr;
    if (fim)
        Runtime::guard(fim);
}
