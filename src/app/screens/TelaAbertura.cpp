#include "app/screens/TelaAbertura.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "runtime/Picture.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Botao.h"
#include "ui/Desenho.h"
#include "ui/Imagens.h"
#include "runtime/ClipBands.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QPainter>
#include <cmath>

namespace {
using M = Medidas;
const double PI = 3.14159265358979323846;

constexpr double ALTURA_BARRA = 104;  // dp
constexpr double MARGEM_BARRA = 28;
constexpr double PASSO_BRILHO_MS = 80;
constexpr double ICONE = 18;
constexpr double ATRASO_BARRA = 0.3;  // s before the bar rises
// The spinner turns through a fixed set of angles, each drawn once and kept:
// about one step per frame at rest.
constexpr double PASSOS_GIRO = 32;

constexpr double ESCALA_BRILHO_MAX = 1.04;  // 0.92 + 0.12 at the top of a breath
constexpr double PIXELS_BRILHO = 2;         // screen pixels per pixel of the glow's image, each way

QString fonte(const char* f) { return QString::fromLatin1(f); }

// The brand's glow: an ellipse of radii rx, ry filled with a soft gold radial
// gradient, rendered at the largest scale it is shown at, at half its
// resolution: the gradient changes by less than one level between neighbouring
// pixels, so a quarter of the pixels (the first frame's costliest drawing)
// shows the same. The gradient is clear at the ellipse's edge and beyond, so
// filling its box draws the ellipse (a few edge pixels differ by 1/255) with
// one span per line, in bands.
QImage imagemBrilho(double rx, double ry)
{
    const double k = ESCALA_BRILHO_MAX / PIXELS_BRILHO;
    QImage img(qMax(1, int(std::ceil(2 * rx * k))), qMax(1, int(std::ceil(2 * ry * k))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(img.width() / (2 * rx), img.height() / (2 * ry));
    p.translate(rx, ry);
    const QRectF caixa(-rx, -ry, 2 * rx, 2 * ry);
    const QBrush degrade = Gradient::radial(caixa, {{0, M::cor(M::OURO, 0.34)}, {0.55, M::cor(M::OURO_2, 0.1)},
                                                    {1, M::cor(M::OURO_2, 0)}})
                               .brush();
    ClipBands::bands(p, img.rect(), ClipBands::IMAGE_LINES, [&] { p.fillRect(caixa, degrade); });
    return img;
}
}  // namespace

TelaAbertura::TelaAbertura(Aplicativo* app) : Tela(app)
{
    setEstiloFundo(Fundo::Estilo::Abertura);
}

TelaAbertura::~TelaAbertura()
{
    quadro_.parar();
    barraPendente_.cancel();
}

void TelaAbertura::passo(const QString& texto, double porcento)
{
    textoPasso_ = texto;
    if (!std::isnan(porcento))
        alvo_ = qMax(alvo_, qMin(100.0, porcento));
    situacao_ = Situacao::Trabalhando;
    atualizarEstado();
}

void TelaAbertura::pronto(const QString& texto)
{
    // Until the bar has run to its end the screen keeps saying what it was doing.
    if (situacao_ != Situacao::Pronta)
        textoAntes_ = textoPasso_;
    passo(texto, 100);
    situacao_ = Situacao::Pronta;
    atualizarEstado();
}

void TelaAbertura::erro(const QString& texto)
{
    textoPasso_ = texto;
    situacao_ = Situacao::Erro;
    atualizarEstado();
}

void TelaAbertura::montar(int w, int h)
{
    Tela::montar(w, h);
    iconeMostrado_.reset();
    const double barraH = p(ALTURA_BARRA);
    const double superior = qMax(0.0, h - barraH);

    // Upper part: the brand with its breathing glow, the tagline under it.
    const double marcaH = std::round(qMin<double>(p(150), 0.52 * superior));
    Picture* figura = Imagens::altura(QStringLiteral("marca"), marcaH);
    const double marcaW = figura ? figura->width() : 0;
    Rotulo* slogan = Texto::criar(QStringLiteral("Batalhas de tanque por turnos"), 15, M::cor(M::TEXTO_2),
                                  fonte(M::INTER_500), Text::Left, 0, 0.6);
    const double vao = p(14);
    const double bloco = marcaH + vao + slogan->textHeight();
    const double topo = std::round((superior - bloco) / 2);

    auto* marca = new Node(this);
    marca->setPos(std::round(w / 2.0), std::round(topo + marcaH / 2));
    // The glow breathes in scale: it is drawn once, at its largest, and shown
    // scaled, which is a cheap image fill rather than a gradient per step.
    auto* brilho = new Node(marca);
    brilho->setInteractive(false);
    brilho->setChildrenInteractive(false);
    const double rx = qMax(marcaW, marcaH) * 0.75, ry = marcaH * 0.8;
    auto* halo = new Picture(imagemBrilho(rx, ry), brilho);
    halo->setSize(2 * rx, 2 * ry);
    halo->setPos(-rx, -ry);
    // Shown at 1.8-2 times its own pixels, a soft gradient looks the same
    // sampled plainly, and a plain scaled fill costs a fraction of a filtered one.
    halo->setSmoothing(false);
    brilho->setBlendAdd(true);
    if (figura) {
        marca->addChild(figura);
        figura->setPos(std::round(-marcaW / 2), std::round(-marcaH / 2));
    }
    marca_ = marca;
    brilhoMarca_ = brilho;
    addChild(slogan);
    Texto::em(slogan, (w - slogan->textWidth()) / 2, topo + marcaH + vao);
    slogan_ = slogan;

    // The bottom bar rises into place from transparent, so on the very first
    // build it waits for the frame after the window's first paint: the brand
    // and the tagline reach the screen without waiting for the bar's fonts.
    // Every later build (rotation, safe area) makes it at once.
    barraPendente_.cancel();
    if (jaMontada_) {
        montarBarra();
    } else {
        barraPendente_ = Runtime::clock().onFrame([this] {
            const Stage* palco = Stage::of(scene());
            if (palco && palco->isShown() && palco->paintCount() == 0)
                return;
            barraPendente_.cancel();
            montarBarra();
        });
    }
    jaMontada_ = true;
    if (!fechada() && !quadro_.ativo())
        quadro_ = Animacao::cadaQuadro(this, [this] { aoQuadro(); }, OpcoesPasso{true, 0});  // endless ornaments
}

void TelaAbertura::montarBarra()
{
    const int w = larguraPx();
    const double barraH = p(ALTURA_BARRA);
    const double superior = qMax(0.0, alturaPx() - barraH);
    // Bottom bar across the full width.
    auto* barra = new Node(this);
    barra->setPos(0, std::round(superior));
    barra_ = barra;
    auto* chao = new Shape(barra);
    chao->beginGradientFill(Gradient::linear({0, 0}, {0, barraH}, {{0, M::cor(M::FUNDO, 0)}, {0.45, M::cor(M::FUNDO, 0.72)},
                                                                   {1, M::cor(M::FUNDO, 0.9)}}));
    chao->drawRect(0, 0, w, barraH);
    chao->endFill();
    const double mx = p(MARGEM_BARRA);
    const double cw = qMax(0.0, w - 2 * mx);

    // Status line: state icon, step text, percentage at the right.
    const double yStatus = p(14);
    auto* icone = new Node(barra);
    icone->setPos(mx + p(ICONE) / 2.0, yStatus + p(ICONE) / 2.0);
    icone_ = icone;
    porcento_ = Texto::criar(QStringLiteral("0%"), 13, M::cor(M::OURO), fonte(M::INTER_600));
    barra->addChild(porcento_);
    status_ = Texto::criar(QString(), 14, M::cor(M::TEXTO), fonte(M::INTER_500));
    barra->addChild(status_);
    const double xStatus = mx + p(ICONE) + p(10);
    Texto::em(status_, xStatus, yStatus + (p(ICONE) - status_->textHeight()) / 2);
    // Room for "100%" at the right keeps the step text clear of the percentage.
    Rotulo* cheio = Texto::criar(QStringLiteral("100%"), 13, Qt::white, fonte(M::INTER_600));
    larguraStatus_ = qMax(0.0, w - mx - cheio->textWidth() - p(12) - xStatus);
    delete cheio;

    // Progress track, fill and the shine clipped to the fill.
    trilhoW_ = cw;
    const double yTrilho = p(44), trilhoH = p(6);
    auto* trilho = new Shape(barra);
    Desenho::caixa(*trilho, 0, 0, trilhoW_, trilhoH, trilhoH / 2.0, M::cor(M::LINHA), 1);
    Desenho::borda(*trilho, 0, 0, trilhoW_, trilhoH, trilhoH / 2.0, M::linha(), M::cor(M::LINHA_BORDA), 0.2);
    trilho->setPos(mx, yTrilho);
    preenchimento_ = new Shape(trilho);
    auto* faixa = new Node(trilho);
    faixa->setInteractive(false);
    faixaBrilho_ = faixa;
    auto* banda = new Shape(faixa);
    const double bw = qMax<double>(p(40), 0.18 * trilhoW_);
    QColor b0 = Qt::white, b1 = Qt::white;
    b0.setAlphaF(0);
    b1.setAlphaF(0.6f);
    banda->beginGradientFill(Gradient::linear({0, 0}, {bw, 0}, {{0, b0}, {0.5, b1}, {1, b0}}));
    banda->drawRect(0, 0, bw, trilhoH);
    banda->endFill();
    banda->setBlendAdd(true);
    banda->setX(-bw);
    banda_ = banda;

    // Info row, or the error row in its place.
    const double yInfo = p(70);
    auto* info = new Node(barra);
    Rotulo* versao = Texto::criar(QStringLiteral("Vornak 5.5 · app ") + Aplicativo::versao(), 11.5,
                                  M::cor(M::APAGADO_2), fonte(M::INTER_500));
    info->addChild(versao);
    Texto::em(versao, mx, yInfo);
    Rotulo* direitos = linhaDireitos();
    info->addChild(direitos);
    Texto::em(direitos, w - mx - direitos->textWidth(), yInfo + (versao->textHeight() - direitos->textHeight()) / 2);
    // Too narrow for both: the rights notice gives way.
    if (direitos->x() < versao->x() + versao->larguraCaixa() + p(12))
        direitos->setVisible(false);
    linhaInfo_ = info;

    auto* linhaErro = new Node(barra);
    auto* tentar = new Botao(Botao::Tipo::Ouro, QStringLiteral("Tentar de novo"), 0, 36, QString(),
                             Botao::Lado::Direita, 14, linhaErro);
    auto* sair = new Botao(Botao::Tipo::Normal, QStringLiteral("Sair"), 0, 36, QString(), Botao::Lado::Direita,
                           14, linhaErro);
    const double yBotoes = p(60);
    tentar->setPos(w - mx - tentar->larguraPx(), yBotoes);
    sair->setPos(tentar->x() - p(10) - sair->larguraPx(), yBotoes);
    QPointer<TelaAbertura> eu(this);
    tentar->aoTocar = [eu] {
        if (eu && !eu->fechada() && eu->aoTentar)
            Runtime::guard(eu->aoTentar);
    };
    sair->aoTocar = [eu] {
        if (eu && !eu->fechada() && eu->aoSairApp)
            Runtime::guard(eu->aoSairApp);
    };
    tentar_ = tentar;
    sair_ = sair;
    linhaErro_ = linhaErro;

    atualizarEstado();
    // Made after the entrance began: it rises on the entrance's schedule.
    if (subidaPendente_) {
        subidaPendente_ = false;
        subir(barra_, qMax(0.0, ATRASO_BARRA - (Runtime::clock().now() - entrouEm_) / 1000.0));
    }
}

void TelaAbertura::entrar()
{
    // The first thing the player sees is on screen with the first frame:
    // no fade for the screen, the brand or the tagline; the bar still rises.
    Animacao::parar(this);
    setAlpha(1);
    if (barra_) {
        subir(barra_, ATRASO_BARRA);
    } else {
        subidaPendente_ = true;
        entrouEm_ = Runtime::clock().now();
    }
}

void TelaAbertura::fechar()
{
    quadro_.parar();
    barraPendente_.cancel();
    aoTentar = nullptr;
    aoSairApp = nullptr;
    Tela::fechar();
}

void TelaAbertura::mostrarStatus()
{
    if (!status_)
        return;
    // A long message is cut with an ellipsis rather than running under the percentage.
    QString t = emEspera() ? textoAntes_ : textoPasso_;
    Texto::mudar(status_, t);
    while (status_->textWidth() > larguraStatus_ && t.size() > 1) {
        t.chop(2);
        t = t.trimmed();
        status_->setText(t + QStringLiteral("…"));
    }
    status_->texto()->setColor(M::cor(situacao_ == Situacao::Erro ? M::ERRO_TEXTO : M::TEXTO));
}

void TelaAbertura::atualizarEstado()
{
    if (!barra_)
        return;
    const Situacao situacao = situacaoMostrada();
    const bool erro = situacao == Situacao::Erro;
    const bool ok = situacao == Situacao::Pronta;
    if (icone_ && situacao != iconeMostrado_) {
        iconeMostrado_ = situacao;
        Animacao::parar(icone_);
        icone_->destroyChildren();
        icone_->setRotation(0);
        icone_->setScaleXY(1, 1);
        const double tam = p(ICONE);
        if (ok || erro) {
            Shape* s = Desenho::icone(ok ? QStringLiteral("check") : QStringLiteral("alerta"), tam,
                                      M::cor(ok ? M::OK : M::ERRO), 2.2);
            icone_->addChild(s);
            s->setPos(-tam / 2, -tam / 2);
            if (ok) {
                icone_->setScaleXY(0.2, 0.2);
                OpcoesAnimacao o;
                o.curva = QStringLiteral("volta");
                Animacao::para(icone_, 0.4, {{QStringLiteral("scaleX"), 1}, {QStringLiteral("scaleY"), 1}}, o);
            }
        } else {
            icone_->addChild(Desenho::girador(tam / 2 - M::pxf(1), M::cor(M::OURO), M::cor(M::TEXTO), M::pxf(2.2)));
        }
    }
    mostrarStatus();
    if (linhaErro_)
        linhaErro_->setVisible(erro);
    if (linhaInfo_)
        linhaInfo_->setVisible(!erro);
    if (faixaBrilho_)
        faixaBrilho_->setVisible(situacao == Situacao::Trabalhando);
    desenharProgresso();
}

void TelaAbertura::desenharProgresso()
{
    if (!preenchimento_)
        return;
    const double trilhoH = p(6);
    const double fw = std::round(trilhoW_ * mostrado_ / 100.0);
    const Situacao situacao = situacaoMostrada();
    preenchimento_->clear();
    if (fw > 0) {
        if (situacao == Situacao::Pronta)
            Desenho::caixa(*preenchimento_, 0, 0, fw, trilhoH, trilhoH / 2.0, M::cor(M::OK));
        else if (situacao == Situacao::Erro)
            Desenho::caixa(*preenchimento_, 0, 0, fw, trilhoH, trilhoH / 2.0, M::cor(M::ERRO));
        else
            Desenho::caixaDegrade(*preenchimento_, 0, 0, fw, trilhoH, trilhoH / 2.0,
                                  {M::cor(M::OURO_2), M::cor(M::OURO), M::cor(M::OURO_CLARO)}, {1, 1, 1}, {0, 150, 255}, 0);
    }
    if (faixaBrilho_) {
        QPainterPath clip;
        clip.addRoundedRect(0, 0, qMax(0.0, fw), trilhoH, trilhoH / 2.0, trilhoH / 2.0);
        faixaBrilho_->setMask(fw > 0 ? clip : QPainterPath());
        if (fw <= 0)
            faixaBrilho_->setVisible(false);
        else
            faixaBrilho_->setVisible(situacao == Situacao::Trabalhando);
    }
    if (porcento_) {
        Texto::mudar(porcento_, textoPorcento());
        Texto::em(porcento_, larguraPx() - p(MARGEM_BARRA) - porcento_->textWidth(),
                  p(14) + (p(ICONE) - porcento_->textHeight()) / 2);
        porcento_->texto()->setColor(M::cor(situacao_ == Situacao::Erro ? M::ERRO_TEXTO : M::OURO));
    }
}

void TelaAbertura::aoQuadro()
{
    if (fechada())
        return;
    const double t = double(Runtime::clock().now());
    if (icone_ && iconeMostrado_ == Situacao::Trabalhando)
        icone_->setRotation(std::floor(std::fmod(t, 800.0) / 800.0 * PASSOS_GIRO) * (360.0 / PASSOS_GIRO));
    if (brilhoMarca_) {
        // The breathing is slow and soft: stepping it in 80 ms steps looks the
        // same and leaves the large glow unpainted on most frames.
        const double tb = std::floor(t / PASSO_BRILHO_MS) * PASSO_BRILHO_MS;
        const double k = 0.5 - std::cos(2 * PI * tb / 3200.0) / 2;
        brilhoMarca_->setAlpha(0.55 + 0.45 * k);
        brilhoMarca_->setScaleXY(0.92 + 0.12 * k, 0.92 + 0.12 * k);
    }
    if (mostrado_ < alvo_) {
        const bool esperava = emEspera();
        mostrado_ = qMin(alvo_, mostrado_ + qMax(0.4, (alvo_ - mostrado_) * 0.16));
        if (esperava && !emEspera())
            atualizarEstado();
        else
            desenharProgresso();
    }
    if (banda_ && faixaBrilho_ && faixaBrilho_->isVisible()) {
        const double fw = trilhoW_ * mostrado_ / 100.0;
        const double bw = banda_->width();
        const double k = Animacao::curva(QStringLiteral("senoide"), std::fmod(t, 1300.0) / 1300.0);
        banda_->setX(-bw + (fw + bw) * k);
    }
}

bool TelaAbertura::emEspera() const { return situacao_ == Situacao::Pronta && !chegou(); }

TelaAbertura::Situacao TelaAbertura::situacaoMostrada() const
{
    return emEspera() ? Situacao::Trabalhando : situacao_;
}

QString TelaAbertura::textoPorcento() const
{
    return QString::number(qint64(std::floor(mostrado_ + 0.5))) + QLatin1Char('%');
}

double TelaAbertura::larguraPreenchimento() const
{
    return preenchimento_ ? preenchimento_->boundsInParent().width() : 0;
}

bool TelaAbertura::linhaErroVisivel() const { return linhaErro_ && linhaErro_->isVisible(); }

bool TelaAbertura::marcaNaTela() const
{
    for (const QPointer<Node>& n : {marca_, slogan_}) {
        if (!n || !n->onStage() || !n->isVisible() || n->effectiveOpacity() < 0.99)
            return false;
    }
    return true;
}

bool TelaAbertura::brilhoVisivel() const { return faixaBrilho_ && faixaBrilho_->isVisible(); }
