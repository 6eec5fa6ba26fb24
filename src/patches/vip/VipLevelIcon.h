#pragma once
#include "AcessoJogo.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include "sdk/ITipedDisplay.h"
#include <QPointer>

// Class-level side of the app's badge: the sizes, the top VIP level and
// the once-per-run lengthening of the game's chest list.
class VipLevelIconClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(int SIZE_BIG READ big CONSTANT)
    Q_PROPERTY(int SIZE_SMALL READ small CONSTANT)
    Q_PROPERTY(bool _vkCaixas MEMBER caixas_)
public:
    explicit VipLevelIconClasse(ClassSpace* space, QObject* parent = nullptr) : QObject(parent), jogo_(space) {}
    int big() const { return 0; }
    int small() const { return 1; }
    Q_INVOKABLE int vkVipMax() const { return jogo_.vipMax(); }
    // Pads the game's own chest list (VipViewFrame._vipChestsArr) to 16 with
    // the level-12 chest; once per run, any failure ignored.
    Q_INVOKABLE void vkAjustarCaixas();

private:
    AcessoJogo jogo_;
    bool caixas_ = false;
};

// The app's "volo.view.common.VipLevelIcon": the game's many-framed badge
// up to level 12, the app's own pictures for 13 to 15, the tooltip against
// the server's VIP table.
class VipLevelIcon : public Node, public ITipedDisplay, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.common.VipLevelIcon")
    Q_INTERFACES(IDisplayObject ITipedDisplay Disposeable)
    Q_PROPERTY(QVariant tipData READ tipData WRITE setTipData)
    Q_PROPERTY(QString tipDirctions READ tipDirctions WRITE setTipDirctions)
    Q_PROPERTY(int tipGapH READ tipGapH WRITE setTipGapH)
    Q_PROPERTY(int tipGapV READ tipGapV WRITE setTipGapV)
    Q_PROPERTY(int tipWidth READ tipWidth WRITE setTipWidth)
    Q_PROPERTY(QString tipStyle READ tipStyle WRITE setTipStyle)
    Q_PROPERTY(int level READ level)
    Q_PROPERTY(int frame READ frame)
    Q_PROPERTY(QString picture READ picture)
public:
    static constexpr int SIZE_BIG = 0, SIZE_SMALL = 1;
    VipLevelIcon(ClassSpace* space, VipLevelIconClasse* classe, Node* parent = nullptr);

    Q_INVOKABLE void setInfo(QObject* player, bool withTip = true, bool noTap = false);
    Q_INVOKABLE void setSize(int size);
    Q_INVOKABLE void updateIcon();
    Q_INVOKABLE void dispose() override;
    int level() const { return level_; }
    // The many-framed badge's frame in use (0 while a picture shows).
    int frame() const { return vkIcone_ ? 0 : frame_; }
    // The name of the picture shown above level 12 ("" when none).
    QString picture() const { return vkIcone_ ? nomeIcone_ : QString(); }

    Node* asDisplayObject() override { return nullptr; }
    QVariant tipData() const override { return tipData_.toString(); }
    void setTipData(const QVariant& v) override { tipData_ = v; }
    QString tipDirctions() const override { return tipDirctions_; }
    void setTipDirctions(const QString&) override {}
    int tipGapH() const override { return 0; }
    void setTipGapH(int) override {}
    int tipGapV() const override { return 0; }
    void setTipGapV(int) override {}
    int tipWidth() const { return 0; }
    void setTipWidth(int) {}
    QString tipStyle() const override { return tipStyle_; }
    void setTipStyle(const QString& v) override { tipStyle_ = v; }

private:
    AcessoJogo jogo_;
    QPointer<Node> seniorIcon_;
    QPointer<Node> vkIcone_;
    QString nomeIcone_;
    int level_ = 1;
    bool isVip_ = false;
    int vipExp_ = 0;
    int type_ = 0;
    int size_ = SIZE_SMALL;
    int frame_ = 14;
    bool toque_ = false;
    bool disposed_ = false;
    QVariant tipData_;
    QString tipDirctions_ = QStringLiteral("7,4,6,5");
    QString tipStyle_ = QStringLiteral("volo.view.tips.OneLineTip");
};
