#include "runtime/InputField.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QRegularExpressionValidator>

InputField::InputField(Node* parent) : Node(parent)
{
    edit_ = new QLineEdit;
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: white; }"));
    edit_->installEventFilter(this);
    proxy_ = new QGraphicsProxyWidget(this);
    proxy_->setWidget(edit_);
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (onChange)
            Runtime::guard([&] { onChange(t); });
    });
    QObject::connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (onEnter)
            Runtime::guard(onEnter);
    });
    setSize(w_, h_);
}

InputField::~InputField()
{
    onChange = nullptr;
    onEnter = nullptr;
    onFocus = nullptr;
}

bool InputField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && onFocus) {
        const bool in = event->type() == QEvent::FocusIn;
        Runtime::guard([&] { onFocus(in); });
    }
    return false;
}

void InputField::setSize(double w, double h)
{
    contentChanged();
    w_ = qMax(1.0, w);
    h_ = qMax(1.0, h);
    edit_->setFixedSize(int(w_), int(h_));
    proxy_->resize(w_, h_);
}

void InputField::setText(const QString& text) { edit_->setText(text); }
QString InputField::text() const { return edit_ ? edit_->text() : QString(); }
void InputField::setPlaceholder(const QString& text) { edit_->setPlaceholderText(text); }

void InputField::setFont(const QString& family, double pixelSize) { edit_->setFont(Fonts::font(family, pixelSize)); }

void InputField::setColor(QColor color)
{
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                             .arg(color.name(QColor::HexArgb)));
}

void InputField::setPassword(bool hidden) { edit_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal); }
bool InputField::password() const { return edit_->echoMode() == QLineEdit::Password; }

void InputField::setMaxLength(int n) { edit_->setMaxLength(n > 0 ? n : 32767); }

void InputField::setRestrict(const QString& allowed)
{
    if (allowed.isEmpty()) {
        edit_->setValidator(nullptr);
        return;
    }
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[") + allowed + QStringLiteral("]*")), edit_));
}

void InputField::setFocus()
{
    proxy_->setFocus(Qt::OtherFocusReason);
    edit_->setFocus(Qt::OtherFocusReason);
}

void InputField::clearFocus()
{
    edit_->clearFocus();
    proxy_->clearFocus();
}

bool InputField::hasFocus() const { return edit_ && edit_->hasFocus(); }
