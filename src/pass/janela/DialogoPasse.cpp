/*
 * Provides the common frame of the inner dialogs and their teardown. The constructor stacks the
 * dimming layer, the frame, the title, the content holder and the close spot; callers fill the
 * content holder and register with guardar what must be disposed together with the dialog. Closing
 * through fechar disposes first and then tells the aoFechar callback, while a direct dispose drops
 * that callback without calling it.
 */
#include "DialogoPasse.h"
#include "kit/ArtePasse.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include "runtime/Fonts.h"
#include "runtime/Shape.h"
#include <cmath>
#include <QCursor>
#include <QMetaObject>

void descartarPasse(QObject* o)
{
    if (!o)
        return;
    try {
        // The lookup sees just methods known to the meta-object, so a dispose() has to be
        // invokable or a slot; a plain one is passed over and the object is destroyed as a node or
        // deleted.
        if (o->metaObject()->indexOfMethod("dispose()") >= 0)
            QMetaObject::invokeMethod(o, "dispose", Qt::DirectConnection);
        else if (auto* n = qobject_cast<Node*>(o))
            n->destroy();
        else
            o->deleteLater();
    } catch (...) {
    }
}

namespace {
// The red ribbon of the titled art ("bit7"), drawn to the title's width, so
// every dialog's header reads alike.
QPainterPath fita(double x0, double x1, double y0, double y1, double bico)
{
    // Both ends are notched at mid-height by bico. With x0 = 6, y0 = 4, y1 = 28 and bico = 8, the
    // left notch lies at (14, 16).
    const double meio = (y0 + y1) / 2;
    QPainterPath p;
    p.moveTo(x0, y0);
    p.lineTo(x1, y0);
    p.lineTo(x1 - bico, meio);
    p.lineTo(x1, y1);
    p.lineTo(x0, y1);
    p.lineTo(x0 + bico, meio);
    p.closeSubpath();
    return p;
}
}  // namespace

Node* DialogoPasse::faixaTitulo(const QString& titulo)
{
    auto* faixa = new Node;
    auto* texto = TextoPasse::rotulo(titulo, 14, 0xFFE9A0, -1);
    texto->setFonte(Fonts::font(QStringLiteral("VK Cinzel 700"), 14));
    // Measured after the font is set, since the width depends on it. The 44 leaves 22 on either
    // side, so a text 100 wide gets a ribbon of 144.
    const double w = std::ceil(texto->larguraTexto()) + 44, h = 32;
    auto* fundo = new Shape(faixa);
    fundo->beginFill(QColor(0x8A6420));
    fundo->drawPath(fita(6, w - 6, 4, h - 4, 8));
    fundo->endFill();
    fundo->beginGradientFill(Gradient::linear({0, 6}, {0, h - 6}, {{0, QColor(0xB8321E)}, {1, QColor(0x6E160C)}}));
    fundo->drawPath(fita(9, w - 11, 6, h - 6, 7));
    fundo->endFill();
    faixa->addChild(texto);
    texto->setPos(std::round((w - texto->larguraTexto()) / 2), std::round((h - texto->alturaTexto()) / 2));
    // Centred where the titled art stands (206 + 150 / 2).
    faixa->setPos(std::round(281 - w / 2), 22);
    faixa->setInteractive(false);
    faixa->setChildrenInteractive(false);
    return faixa;
}

DialogoPasse::DialogoPasse(ArtePasse& kit, const QString& titulo, const QString& arteTitulo) : kit_(&kit)
{
    auto* escuro = new Shape(this);
    escuro->beginFill(Qt::black, 0.45);
    // Spans -2000 to 3000 on both axes, well past the edges of the 1000 x 600 stage.
    escuro->drawRect(-2000, -2000, 5000, 5000);
    escuro->endFill();

    // Centred on the 1000 x 600 stage, then a little lower.
    moldura_ = new Node(this);
    // Exact centring of the 561 x 321 frame would be 219.5 and 139.5.
    moldura_->setPos(220, 150);
    moldura_->addChild(kit.imagem(QStringLiteral("bit40")));
    if (!arteTitulo.isEmpty())
        moldura_->addChild(kit.imagem(arteTitulo, 206, 22));
    else
        moldura_->addChild(faixaTitulo(titulo));
    conteudo_ = new Node(moldura_);

    fechar_ = new Shape(moldura_);
    // Filled with zero opacity: the disc draws nothing visible and serves as the area to click.
    fechar_->beginFill(Qt::black, 0);
    fechar_->drawCircle(533, 45, 19);
    fechar_->endFill();
    fechar_->setCursor(Qt::PointingHandCursor);
    fechar_->on(PointerType::Down, [this](PointerEvent& e) {
        e.stop();
        if (kit_)
            kit_->som();
        // Comes last because it takes the dialog down; the sound needs kit_ before that.
        fechar();
    });
}

DialogoPasse::~DialogoPasse() = default;

QObject* DialogoPasse::guardar(QObject* o)
{
    if (o)
        guardados_.append(o);
    return o;
}

void DialogoPasse::fechar()
{
    // Moved out beforehand, because dispose clears aoFechar. The callback runs after the teardown,
    // so it should use its argument to identify the dialog and not to work with its contents.
    auto depois = std::move(aoFechar);
    aoFechar = nullptr;
    dispose();
    if (depois)
        depois(this);
}

void DialogoPasse::dispose()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    aoFechar = nullptr;
    fechar_->clearListeners();
    // The loop runs over a copy with the member already emptied, so disposing one object cannot
    // disturb the iteration. Objects that died earlier appear as null, which descartarPasse
    // accepts.
    const auto guardados = guardados_;
    guardados_.clear();
    for (const QPointer<QObject>& o : guardados)
        descartarPasse(o);
    destroy();
}
