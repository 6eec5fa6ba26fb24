#pragma once
#include "VipViewBase.h"

class Text;

// "vip.view.VipFrameHead", the game's own: the player's name and badge,
// the level and the next one, the VIP experience of the level and the
// expiry date. The game's VIP ends at level 12.
class VipFrameHead : public VipViewBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipFrameHead")
    Q_PROPERTY(QString levelText READ levelText)
    Q_PROPERTY(QString nextLevelText READ nextLevelText)
    Q_PROPERTY(QString dueDateText READ dueDateText)
    Q_PROPERTY(QObject* badge READ badge)
public:
    static constexpr int TOP = 12;
    explicit VipFrameHead(GameContext* ctx, Node* parent = nullptr);
    QString levelText() const;
    QString nextLevelText() const;
    QString dueDateText() const;
    QObject* badge() const { return badge_; }

private slots:
    void onChange(const QString& name);

private:
    void refresh();
    Text* name_ = nullptr;
    Text* level_ = nullptr;
    Text* next_ = nullptr;
    Text* due_ = nullptr;
    Node* bar_ = nullptr;
    QPointer<Node> badge_;
};
