/*
 * Declares a button whose state is open to callers by property name as well as by method. Click
 * delivery depends on enable and buttonMode together, while useHandCursor affects only the cursor.
 */
#pragma once
#include "runtime/Node.h"
#include <QVariant>

class Picture;

// "com.lumenfold.ui.controls.SimpleBitmapButton": a button of one picture.
// backgound (spelled so) is that picture's node; click() on release over it.
class SimpleBitmapButton : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.controls.SimpleBitmapButton")
    Q_PROPERTY(QVariant tipData READ tipData WRITE setTipData)
    Q_PROPERTY(QObject* backgound READ backgound WRITE setBackgound)
    Q_PROPERTY(bool buttonMode READ buttonMode WRITE setButtonMode)
    Q_PROPERTY(bool useHandCursor READ useHandCursor WRITE setUseHandCursor)
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(QString styleName MEMBER styleName_)
public:
    // Invokable, so the button can also be created through its meta-object.
    Q_INVOKABLE explicit SimpleBitmapButton(Node* parent = nullptr);
    Q_INVOKABLE void setPicture(const QImage& image);
    QVariant tipData() const { return tipData_; }
    void setTipData(const QVariant& v) { tipData_ = v; }
    QObject* backgound() const;
    // The button takes over the node and destroys the one it replaces.
    void setBackgound(QObject* node);
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool on);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool on);
    bool enable() const { return enable_; }
    void setEnable(bool on);
    // Must stay invokable and without arguments: ObjectUtils::disposeObject() looks for
    // "dispose()" by name.
    Q_INVOKABLE void dispose();

signals:
    void click();

private:
    // Call after changing any of the three flags below; the hand shows only while all are true.
    void updateCursor();
    QVariant tipData_;
    // Not a guarded pointer, so replace or remove the node through setBackgound() alone.
    Node* backgound_ = nullptr;
    bool buttonMode_ = true;
    bool useHandCursor_ = true;
    bool enable_ = true;
    QString styleName_;
};
