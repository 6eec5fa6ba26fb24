#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QStringList>

class GameContext;
class Text;

// "com.lumenfold.ui.controls.Frame": the base of every game window, a
// parchment card with a gold rim, a title, a close cross and up to two
// buttons. Every answer is response(code) with FrameEvent's codes.
class GameFrame : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.controls.Frame")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText)
    Q_PROPERTY(bool escEnable MEMBER escEnable_)
    Q_PROPERTY(bool autoDispose MEMBER autoDispose_)
    Q_PROPERTY(QObject* content READ content)
public:
    static constexpr int CLOSE_CLICK = 0, ESC_CLICK = 1, SUBMIT_CLICK = 2, ENTER_CLICK = 3, CANCEL_CLICK = 4;

    GameFrame(GameContext* ctx, Node* parent = nullptr);
    ~GameFrame() override;

    QString titleText() const { return title_; }
    void setTitleText(const QString& t);
    QObject* content() const;
    // Lays the card out at this size with these buttons (first one gold).
    Q_INVOKABLE void build(int width, int height, const QStringList& buttons);
    // A text body, wrapped to the card.
    Q_INVOKABLE void setMessage(const QString& text);
    Q_INVOKABLE void show();
    Q_INVOKABLE void answer(int code);
    Q_INVOKABLE void close() { answer(CLOSE_CLICK); }
    Q_INVOKABLE void dispose() override;
    QString toString() const { return QStringLiteral("[Frame ") + title_ + QLatin1Char(']'); }

signals:
    void response(int responseCode);

private:
    Node* button(const QString& label, bool gold, int code);
    GameContext* ctx_;
    QString title_;
    int width_ = 420, height_ = 240;
    bool escEnable_ = true;
    bool autoDispose_ = true;
    bool disposed_ = false;
    Node* card_ = nullptr;
    Node* content_ = nullptr;
    Text* titleLabel_ = nullptr;
};
