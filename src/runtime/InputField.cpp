/*
 * Carries a QLineEdit into the scene through a graphics proxy and passes its signals and focus
 * events to the owner's callbacks under Runtime::guard. User edits first go through TypingLimit,
 * which weighs the new text against the one before it. That earlier text is shared state:
 * textChanged refreshes it after an edit, while setText() has to set it before the editor sees the
 * new value.
 */
#include "runtime/InputField.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

// QLineEdit's own maximum also cuts text set by code; this one refuses only
// an edit that makes the text longer than the maximum (so a longer value set
// by code can still be shortened), and characters outside the allowed class.
class TypingLimit : public QValidator {
public:
    explicit TypingLimit(QObject* parent) : QValidator(parent) {}
    int max = 0;
    QRegularExpression allowed;  // one allowed character; empty: any
    QString last;                // the text before the edit being checked

    State validate(QString& input, int& pos) const override
    {
        if (max > 0 && input.size() > max && input.size() > last.size()) {
            // A paste keeps what fits; a keystroke past the maximum is refused.
            const qsizetype cabe = qMax<qsizetype>(0, max - last.size());
            // With max 10 and 8 characters held, pasting 5 gives 13: 2 fit, so 3 go. They are cut
            // from just before the cursor, where the pasted part ends, and the cursor moves back
            // with them.
            const qsizetype sobra = input.size() - last.size() - cabe;
            if (cabe == 0 || pos < sobra)
                return Invalid;
            input.remove(pos - sobra, sobra);
            pos -= int(sobra);
        }
        // Refused characters already there (set by code) stay; no new one comes in.
        if (!allowed.pattern().isEmpty() && foreign(input) > foreign(last))
            return Invalid;
        // Never Intermediate: QLineEdit sends returnPressed, and so onEnter, only for acceptable
        // text.
        return Acceptable;
    }

private:
    // With digits allowed, "a1b" counts 2: deleting a letter gives 1 and passes, typing another
    // gives 3 and is refused.
    int foreign(const QString& t) const
    {
        int n = 0;
        for (const QChar c : t)
            n += allowed.match(QString(c)).hasMatch() ? 0 : 1;
        return n;
    }

public:
};

InputField::InputField(Node* parent) : Node(parent)
{
    edit_ = new QLineEdit;
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_TranslucentBackground);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: white; }"));
    edit_->installEventFilter(this);
    proxy_ = new QGraphicsProxyWidget(this);
    // The proxy takes ownership of the editor, which in turn owns the validator.
    proxy_->setWidget(edit_);
    limit_ = new TypingLimit(edit_);
    edit_->setValidator(limit_);
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
        limit_->last = t;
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
    // Cleared first, so focus or text signals raised while the editor is torn down reach no
    // callback.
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
    // contentRect() is built from w_ and h_, so this call comes while they still hold the old
    // size.
    contentChanged();
    w_ = qMax(1.0, w);
    h_ = qMax(1.0, h);
    edit_->setFixedSize(int(w_), int(h_));
    proxy_->resize(w_, h_);
}

void InputField::setText(const QString& text)
{
    // QLineEdit runs the validator on this text too. Compared with itself it is neither longer nor
    // more foreign, so it passes whole; against the old text it could be cut to the maximum.
    limit_->last = text;
    edit_->setText(text);
}
QString InputField::text() const { return edit_ ? edit_->text() : QString(); }
void InputField::setPlaceholder(const QString& text) { edit_->setPlaceholderText(text); }

void InputField::setFont(const QString& family, double pixelSize) { edit_->setFont(Fonts::font(family, pixelSize)); }

void InputField::setColor(QColor color)
{
    // A new style sheet replaces the old one whole, so background and border are repeated; HexArgb
    // keeps the alpha.
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                             .arg(color.name(QColor::HexArgb)));
}

void InputField::setPassword(bool hidden) { edit_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal); }
bool InputField::password() const { return edit_->echoMode() == QLineEdit::Password; }

void InputField::setMaxLength(int n) { limit_->max = qMax(0, n); }

void InputField::setRestrict(const QString& allowed)
{
    limit_->allowed = allowed.isEmpty()
                          ? QRegularExpression()
                          : QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[") + allowed +
                                                                                   QStringLiteral("]")));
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
