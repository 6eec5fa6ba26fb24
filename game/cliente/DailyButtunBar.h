#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class GameContext;
class Text;

// "volo.view.DailyButtunBar" (spelled so): the hall's small toolbar on layer
// 4: the shortcut button, which shows the server's clock, and the complaint
// button when the game's feedback is on (glowing while replies wait).
class DailyButtunBar : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.DailyButtunBar")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool inited READ inited)
    Q_PROPERTY(QObject* dailyBtn READ dailyBtn)
    Q_PROPERTY(QObject* complainBtn READ complainBtn)
    Q_PROPERTY(QString clockText READ clockText)
public:
    explicit DailyButtunBar(GameContext* ctx, Node* parent = nullptr);
    ~DailyButtunBar() override;

    bool inited() const { return inited_; }
    QObject* dailyBtn() const { return dailyBtn_; }
    QObject* complainBtn() const { return complainBtn_; }
    QString clockText() const;

    Q_INVOKABLE void initView();
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide() { dispose(); }
    Q_INVOKABLE void dispose() override;
    Q_INVOKABLE void setComplainGlow(bool on);

private:
    void complain();
    void tick();
    GameContext* ctx_;
    bool inited_ = false;
    QPointer<Node> dailyBtn_;
    QPointer<Node> complainBtn_;
    QPointer<QObject> glow_;
    QPointer<Text> clock_;
    Handle timer_;
};

// One load of the complaint window's part, relaying its progress to the
// small loading view; ends itself on completion or when the view closes.
class ComplaintLoad : public QObject {
    Q_OBJECT
public:
    ComplaintLoad(QObject* small, QObject* feedback, QObject* parent)
        : QObject(parent), small_(small), feedback_(feedback) {}
public slots:
    void onProgress(QObject* event);
    void onComplete(QObject* event);
    void onClose();

private:
    QPointer<QObject> small_;
    QPointer<QObject> feedback_;
};

// The toolbar's class object: Insance, the one toolbar, made on first use.
class DailyButtunBarClass : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Insance READ insance)
public:
    explicit DailyButtunBarClass(GameContext* ctx) : ctx_(ctx) {}
    QObject* insance();

private:
    GameContext* ctx_;
    QPointer<QObject> one_;
};
