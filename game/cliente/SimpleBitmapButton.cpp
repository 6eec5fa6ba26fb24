/*
 * Turns pointer events on the node into press feedback and the click() signal. The three flags
 * behind the cursor each have a setter that ends in updateCursor(), and the picture is a child
 * node owned through setBackgound().
 */
#include "SimpleBitmapButton.h"
#include "runtime/Picture.h"

SimpleBitmapButton::SimpleBitmapButton(Node* parent) : Node(parent)
{
    // Pointer events go to the button itself, not to the picture laid over it.
    setChildrenInteractive(false);
    on(PointerType::Down, [this](PointerEvent&) {
        if (enable_ && buttonMode_)
            setScaleXY(0.96, 0.96);
    });
    // Restores the size without checking the flags, so a button disabled while pressed doesn't
    // stay shrunk.
    on(PointerType::Up, [this](PointerEvent&) { setScaleXY(1, 1); });
    on(PointerType::Click, [this](PointerEvent&) {
        if (enable_ && buttonMode_)
            emit click();
    });
    updateCursor();
}

void SimpleBitmapButton::setButtonMode(bool on)
{
    buttonMode_ = on;
    updateCursor();
}

void SimpleBitmapButton::setUseHandCursor(bool on)
{
    useHandCursor_ = on;
    updateCursor();
}

void SimpleBitmapButton::updateCursor()
{
    if (buttonMode_ && useHandCursor_ && enable_)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SimpleBitmapButton::setPicture(const QImage& image)
{
    auto* p = new Picture(image);
    p->setSmoothing(true);
    // The game's art is drawn at twice the stage's units.
    p->setSize(image.width() / 2.0, image.height() / 2.0);
    // A 200 x 80 image shows at 100 x 40 and replaces the earlier picture.
    setBackgound(p);
}

QObject* SimpleBitmapButton::backgound() const
{
    return backgound_;
}

void SimpleBitmapButton::setBackgound(QObject* o)
{
    Node* n = qobject_cast<Node*>(o);
    // Without this return, setting the same node again would destroy it and then add it back.
    if (n == backgound_)
        return;
    if (backgound_)
        backgound_->destroy();
    backgound_ = n;
    // Index 0 keeps the picture beneath the button's other children. A null or non-Node argument
    // just leaves the button without one.
    if (n)
        addChildAt(n, 0);
}

void SimpleBitmapButton::setEnable(bool on)
{
    enable_ = on;
    setAlpha(on ? 1 : 0.5);
    updateCursor();
}

void SimpleBitmapButton::dispose()
{
    clearListeners();
    destroy();
}
