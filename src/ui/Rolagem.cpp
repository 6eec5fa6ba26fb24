#include "ui/Rolagem.h"
#include "base/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include <QGraphicsScene>
#include <cmath>

namespace {
struct Compartilhado {
    bool arrastou = false;
};
Compartilhado& compartilhado()
{
    static Compartilhado c;
    return c;
}
}  // namespace

bool Rolagem::arrastou() { return compartilhado().arrastou; }
void Rolagem::setArrastou(bool v) { compartilhado().arrastou = v; }

Rolagem::Rolagem(Node* conteudo, double w, double h, Node* parent) : Node(parent), conteudo_(conteudo), w_(w), h_(h)
{
    setName(QStringLiteral("rolagem"));
    QPainterPath janela;
    janela.addRect(0, 0, w_, h_);
    setMask(janela);
    if (conteudo_)
        addChild(conteudo_);
    barra_ = new Shape(this);
    barra_->setInteractive(false);
    barra_->setAlpha(0);
    on(PointerType::Down, [this](PointerEvent& e) { apertar(e); });
}

Rolagem::~Rolagem() { encerrar(); }

void Rolagem::encerrar()
{
    encerrada_ = true;
    pararSeguir();
    inercia_.cancel();
    if (conteudo_)
        Animacao::parar(conteudo_);
    if (barra_)
        Animacao::parar(barra_);
}

double Rolagem::alturaConteudo() const
{
    if (!conteudo_)
        return 0;
    return std::max(0.0, conteudo_->boundsInParent().bottom() - conteudo_->y());
}

double Rolagem::excesso() const { return std::max(0.0, alturaConteudo() - h_); }

double Rolagem::limitar(double y, bool elastico) const
{
    const double ex = excesso();
    if (y > 0)
        return elastico ? y * 0.35 : 0;
    if (y < -ex)
        return elastico ? -ex + (y + ex) * 0.35 : -ex;
    return y;
}

void Rolagem::apertar(const PointerEvent& e)
{
    setArrastou(false);
    if (encerrada_ || !conteudo_ || excesso() <= 0 || !onStage())
        return;
    arrastando_ = true;
    yToque_ = e.stagePos.y();
    yConteudoToque_ = conteudo_->y();
    yUltimo_ = yToque_;
    tUltimo_ = Runtime::clock().now();
    velocidade_ = 0;
    inercia_.cancel();
    Animacao::parar(conteudo_, {QStringLiteral("y")});
    pararSeguir();
    raiz_ = stage()->root();
    // Moves and the release are followed anywhere on the display.
    dedo_ = e.pointerId;
    idMover_ = raiz_->on(PointerType::Move, [this](PointerEvent& ev) {
        if (ev.pointerId == dedo_)
            mover(ev);
    });
    idSoltar_ = raiz_->on(PointerType::Up, [this](PointerEvent& ev) {
        if (ev.pointerId == dedo_)
            soltar();
    });
}

void Rolagem::mover(const PointerEvent& e)
{
    if (!arrastando_ || !conteudo_)
        return;
    const double y = e.stagePos.y();
    const double d = y - yToque_;
    if (!arrastou() && std::fabs(d) > Medidas::pxf(10))
        setArrastou(true);
    if (!arrastou())
        return;
    conteudo_->setY(limitar(yConteudoToque_ + d, true));
    const qint64 agora = Runtime::clock().now();
    velocidade_ = (y - yUltimo_) / double(std::max<qint64>(1, agora - tUltimo_)) * 16;
    yUltimo_ = y;
    tUltimo_ = agora;
    desenharBarra();
}

void Rolagem::soltar()
{
    arrastando_ = false;
    pararSeguir();
    if (encerrada_)
        return;
    inercia_.cancel();
    inercia_ = Runtime::clock().onFrame([this] { passoInercia(); });
}

void Rolagem::pararSeguir()
{
    if (raiz_) {
        raiz_->off(idMover_);
        raiz_->off(idSoltar_);
    }
    raiz_ = nullptr;
    idMover_ = idSoltar_ = 0;
}

void Rolagem::passoInercia()
{
    if (!conteudo_ || !onStage()) {
        inercia_.cancel();
        return;
    }
    double y = conteudo_->y() + velocidade_;
    velocidade_ *= 0.92;
    const double lim = limitar(y, false);
    if (lim != y) {
        y += (lim - y) * 0.3;
        velocidade_ *= 0.5;
    }
    conteudo_->setY(y);
    desenharBarra();
    if (std::fabs(velocidade_) < 0.2 && std::fabs(lim - conteudo_->y()) < 0.5) {
        conteudo_->setY(lim);
        inercia_.cancel();
        OpcoesAnimacao o;
        o.atraso = 0.5;
        Animacao::para(barra_, 0.4, {{QStringLiteral("alpha"), 0}}, o);
    }
}

void Rolagem::desenharBarra()
{
    const double ex = excesso();
    if (ex <= 0 || !conteudo_)
        return;
    const double alt = alturaConteudo();
    const double comp = std::max(Medidas::pxf(24), h_ * h_ / alt);
    const double fracao = qBound(0.0, -conteudo_->y() / ex, 1.0);
    const double topo = (h_ - comp) * fracao;
    const double larg = Medidas::pxf(3);
    barra_->clear();
    Desenho::caixa(*barra_, w_ - Medidas::pxf(5) - larg, topo, larg, comp, Medidas::pxf(1.5),
                   Medidas::cor(Medidas::APAGADO), 0.4);
    Animacao::parar(barra_);
    barra_->setAlpha(1);
}

void Rolagem::mostrar(double y0, double y1)
{
    if (!conteudo_)
        return;
    const double topo = -conteudo_->y();
    if (y0 < topo)
        Animacao::para(conteudo_, 0.25, {{QStringLiteral("y"), -std::max(0.0, y0 - Medidas::pxf(8))}});
    else if (y1 > topo + h_)
        Animacao::para(conteudo_, 0.25, {{QStringLiteral("y"), -std::min(excesso(), y1 - h_ + Medidas::pxf(8))}});
}

QVariant Rolagem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged && !value.value<QGraphicsScene*>()) {
        // Off the display: no glide, no following the pointer.
        inercia_.cancel();
        arrastando_ = false;
        pararSeguir();
    }
    return Node::itemChange(change, value);
}
