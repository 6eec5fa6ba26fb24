/*
 * Declares a badge that is a display node, a tooltip source and a disposable object at once.
 * Callers give it a player through setInfo() and choose one of two sizes; level and frame can then
 * be read back, while the tip properties are plain stored values for whoever shows the tooltip.
 */
#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include "sdk/ITipedDisplay.h"
#include <QPointer>

class GameContext;

// "volo.view.common.VipLevelIcon": the game's VIP badge, levels 1 to 12
// (a higher level shows as 12), drawn by the many-framed badge
// "core.SeniorVipLevelIcon". The tooltip goes to the tip manager.
class VipLevelIcon : public Node, public ITipedDisplay, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.common.VipLevelIcon")
    Q_INTERFACES(IDisplayObject ITipedDisplay Disposeable)
    Q_PROPERTY(QVariant tipData READ tipData WRITE setTipData)
    Q_PROPERTY(QString tipDirctions READ tipDirctions WRITE setTipDirctions)
    Q_PROPERTY(int tipGapH READ tipGapH WRITE setTipGapH)
    Q_PROPERTY(int tipGapV READ tipGapV WRITE setTipGapV)
    Q_PROPERTY(QString tipStyle READ tipStyle WRITE setTipStyle)
    Q_PROPERTY(int level READ level)
    Q_PROPERTY(int frame READ frame)
public:
    static constexpr int SIZE_BIG = 0, SIZE_SMALL = 1, MAX_LEVEL = 12;
    VipLevelIcon(GameContext* ctx, Node* parent = nullptr);

    // withTip false leaves tipData empty. noTap stops the tap even on one's own badge; other
    // players' badges do not react to taps in either case. A null player leaves the icon
    // unchanged.
    Q_INVOKABLE void setInfo(QObject* player, bool withTip = true, bool noTap = false);
    // A value other than SIZE_BIG selects the small badge.
    Q_INVOKABLE void setSize(int size);
    Q_INVOKABLE void dispose() override;
    // May be above MAX_LEVEL, since the limit is applied in frame() alone.
    int level() const { return level_; }
    // 1 to 13 for the big badge, 14 to 26 for the small one.
    int frame() const;

    Node* asDisplayObject() override { return this; }
    QVariant tipData() const override { return tipData_; }
    void setTipData(const QVariant& v) override { tipData_ = v; }
    QString tipDirctions() const override { return tipDirctions_; }
    void setTipDirctions(const QString& v) override { tipDirctions_ = v; }
    int tipGapH() const override { return tipGapH_; }
    void setTipGapH(int v) override { tipGapH_ = v; }
    int tipGapV() const override { return tipGapV_; }
    void setTipGapV(int v) override { tipGapV_ = v; }
    QString tipStyle() const override { return tipStyle_; }
    void setTipStyle(const QString& v) override { tipStyle_ = v; }

private:
    void redraw();
    QString text(const QString& key, const QVariant& a0 = {}, const QVariant& a1 = {}) const;
    GameContext* ctx_;
    // Clears itself if the badge is destroyed elsewhere, which redraw() tests for.
    QPointer<QObject> senior_;
    int level_ = 1;
    bool isVip_ = false;
    int vipExp_ = 0;
    int size_ = SIZE_SMALL;
    // Set by setInfo(), so a fresh icon ignores taps.
    bool tap_ = false;
    bool disposed_ = false;
    QVariant tipData_;
    QString tipDirctions_ = QStringLiteral("7,4,6,5");
    int tipGapH_ = 0, tipGapV_ = 0;
    QString tipStyle_ = QStringLiteral("volo.view.tips.OneLineTip");
};
