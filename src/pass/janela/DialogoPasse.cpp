#include "DialogoPasse.h"
#include "kit/ArtePasse.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include <QCursor>
#include <QMetaObject>

void descartarPasse(QObject* o)
{
    if (!o)
        return;
    try {
        if (o->metaObject()->indexOfMethod("dispose()") >= 0)
            QMetaObject::invokeMethod(o, "dispose", Qt::DirectConnection);
        else if (auto* n = qobject_cast<Node*>(o))
            n->destroy();
        else
            o->deleteLater();
    } catch (...) {
    }
}

DialogoPasse::DialogoPasse(ArtePasse& kit, const QString& titulo, const QString& arteTitulo) : kit_(&kit)
{
    auto* escuro = new Shape(this);
    escuro->beginFill(Qt::black, 0.45);
    escuro->drawRect(-2000, -2000, 5000, 5000);
    escuro->endFill();

    // Centred on the 1000 x 600 stage, then a little lower.
    moldura_ = new Node(this);
    moldura_->setPos(220, 150);
    moldura_->addChild(kit.imagem(QStringLiteral("bit40")));
    if (!arteTitulo.isEmpty())
        moldura_->addChild(kit.imagem(arteTitulo, 206, 22));
    else
        moldura_->addChild(TextoPasse::rotulo(titulo, 18, 0xFFE9A0, 0x5A3212, 185, 23, 200, RotuloPasse::Centro));
    conteudo_ = new Node(moldura_);

    fechar_ = new Shape(moldura_);
    fechar_->beginFill(Qt::black, 0);
    fechar_->drawCircle(533, 45, 19);
    fechar_->endFill();
    fechar_->setCursor(Qt::PointingHandCursor);
    fechar_->on(PointerType::Down, [this](PointerEvent& e) {
        e.stop();
        if (kit_)
            kit_->som();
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
    const auto guardados = guardados_;
    guardados_.clear();
    for (const QPointer<QObject>& o : guardados)
        descartarPasse(o);
    destroy();
}
