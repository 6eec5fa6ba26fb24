#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class GameContext;
class Text;

// "volo.view.hall.HallView": the hall on layer 0 of the 1000 x 600 stage:
// the player's plate (name, grade, VIP badge, coupons), the server clock,
// the left icon column, the battle button, "Sair", the toolbar and the
// welcome notice. build() first prepares the hall's part under the small
// loading view; built() follows once everything is on the stage.
class HallView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.hall.HallView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool ready READ ready)
    Q_PROPERTY(QObject* badge READ badge)
    Q_PROPERTY(QObject* column READ column)
    Q_PROPERTY(QObject* notice READ notice)
    Q_PROPERTY(QString clockText READ clockText)
    Q_PROPERTY(QString couponsText READ couponsText)
public:
    explicit HallView(GameContext* ctx, Node* parent = nullptr);
    ~HallView() override;

    bool ready() const { return ready_; }
    QObject* badge() const { return badge_; }
    QObject* column() const { return column_; }
    QObject* notice() const { return notice_; }
    QString clockText() const;
    QString couponsText() const;

    Q_INVOKABLE void build();
    Q_INVOKABLE void dispose() override;
    // Shows the notice window now (build() asks the server for it).
    Q_INVOKABLE void showNotice(const QString& title, const QString& text);

signals:
    void built();

private slots:
    void onProgress(QObject* event);
    void onComplete(QObject* event);
    void onPacket(QObject* packageIn);
    void onExitAnswer(int code);
    void onIcon(const QString& id);
    void onSelfChanged(const QString& name);

private:
    void assemble();
    void plate(QObject* self);
    void exitAsked();
    void tick();
    QString text(const char* key, const QVariant& a0 = {}) const;
    GameContext* ctx_;
    bool building_ = false;
    bool ready_ = false;
    bool disposed_ = false;
    QPointer<Node> badge_;
    QPointer<Node> column_;
    QPointer<QObject> notice_;
    QPointer<Text> clock_;
    QPointer<Text> coupons_;
    QPointer<Text> vip_;
    QPointer<QObject> self_;
    Handle timer_;
};
