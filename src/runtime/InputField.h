#pragma once
#include "runtime/Node.h"
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QGraphicsProxyWidget;
class QLineEdit;
class TypingLimit;

// A single-line text input: a native line edit carried in the scene, so
// selection, clipboard and input methods come from the platform.
class InputField : public Node {
    Q_OBJECT
public:
    explicit InputField(Node* parent = nullptr);
    ~InputField() override;

    void setSize(double w, double h);
    void setText(const QString& text);
    QString text() const;
    void setPlaceholder(const QString& text);
    void setFont(const QString& family, double pixelSize);
    void setColor(QColor color);
    void setPassword(bool hidden);
    bool password() const;
    // Both limit what the user types or pastes, never text set by code.
    void setMaxLength(int n);      // 0: no limit
    void setRestrict(const QString& allowedRegexClass);  // e.g. "A-Za-z0-9_"; empty: any
    void setFocus();
    void clearFocus();
    bool hasFocus() const;
    QLineEdit* lineEdit() const { return edit_; }

    std::function<void(const QString&)> onChange;
    std::function<void()> onEnter;
    std::function<void(bool)> onFocus;

protected:
    QRectF contentRect() const override { return QRectF(0, 0, w_, h_); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGraphicsProxyWidget* proxy_ = nullptr;
    QPointer<QLineEdit> edit_;
    TypingLimit* limit_ = nullptr;  // owned by the line edit
    double w_ = 100, h_ = 24;
};
