/*
 * Shows a player's VIP badge and prepares its tooltip text. setInfo copies the player's
 * properties, chooses the tip by whether that player is the current one, and ends in updateIcon,
 * which shows either a picture of the level or a frame of the shared badge. setSize ends there
 * too, so size and player can be set in either order. After dispose a flag makes later updates
 * return early.
 */
#include "VipLevelIcon.h"

void VipLevelIconClasse::vkAjustarCaixas()
{
    if (caixas_)
        return;
    caixas_ = true;
    ClassSpace* s = jogo_.espaco();
    if (!s)
        return;
    const QString nome = QString::fromLatin1(GameName::VipViewFrame);
    QStringList caixas = s->field(nome, "_vipChestsArr").toStringList();
    // An empty list can be a real value, so isValid tells it apart from a missing field, which is
    // left alone.
    if (caixas.isEmpty() && !s->field(nome, "_vipChestsArr").isValid())
        return;
    // A list of 12 gets four more entries; one of 16 or more is written back as it was.
    while (caixas.size() < 16)
        caixas.append(QStringLiteral("112206"));
    s->setField(nome, "_vipChestsArr", caixas);
}

VipLevelIcon::VipLevelIcon(ClassSpace* space, VipLevelIconClasse* classe, Node* parent) : Node(parent), jogo_(space)
{
    setChildrenInteractive(false);
    seniorIcon_ = jogo_.parte(QStringLiteral("core.SeniorVipLevelIcon"), this);
    if (classe)
        classe->vkAjustarCaixas();
    GameSpace::invoke(jogo_.instancia(GameName::ShowTipManager), "addTip", static_cast<QObject*>(this));
    on(PointerType::Click, [this](PointerEvent&) {
        // toque_ stays false until setInfo gets the current player without noTap, so taps on
        // another player's badge do nothing.
        if (!toque_ || disposed_)
            return;
        jogo_.som();
        GameSpace::invoke(jogo_.instancia(GameName::VipController), "show");
    });
    updateIcon();
}

void VipLevelIcon::setInfo(QObject* player, bool withTip, bool noTap)
{
    if (!player || disposed_)
        return;
    level_ = player->property("VIPLevel").toInt();
    isVip_ = player->property("IsVIP").toBool();
    vipExp_ = player->property("VIPExp").toInt();
    QObject* eu = jogo_.eu();
    const bool meu = eu && eu->property("ID") == player->property("ID");
    toque_ = meu && !noTap;
    // Without a tip the badge takes no touches; the own badge's tap shows a hand.
    setInteractive(withTip);
    if (withTip && toque_)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (meu) {
        const QVariantList tabela = jogo_.tabelaVip();
        const int topo = jogo_.vipMax();
        // The entry at level_ is the total for the next level: at level 5, with an entry of 5000
        // and vipExp_ at 4200, the text gets 800 and 6. The range tests keep the index inside the
        // table.
        if (isVip_ && level_ < topo && level_ >= 0 && level_ < tabela.size())
            tipData_ = jogo_.texto(QStringLiteral("volo.vip.vipIcon.upGradDays"), tabela[level_].toInt() - vipExp_, level_ + 1);
        else if (isVip_)
            tipData_ = jogo_.texto(QStringLiteral("volo.vip.vipIcon.upGradFull"));
        else if (vipExp_ > 0)
            tipData_ = jogo_.texto(QStringLiteral("volo.vip.vipView.expiredTrue"));
        else
            tipData_ = jogo_.texto(QStringLiteral("volo.vip.vipFrame.youarenovip"));
        // A lapsed VIP with points left keeps the level, because updateIcon still draws it.
        if (!isVip_ && vipExp_ <= 0)
            level_ = 0;
    } else {
        tipData_ = jogo_.texto(QStringLiteral("volo.vip.vipIcon.otherVipTip"), level_);
    }
    if (!withTip)
        tipData_ = QVariant();
    type_ = player->property("typeVIP").toInt();
    updateIcon();
}

void VipLevelIcon::setSize(int size)
{
    // A value other than SIZE_BIG counts as small.
    size_ = size == SIZE_BIG ? SIZE_BIG : SIZE_SMALL;
    updateIcon();
}

void VipLevelIcon::updateIcon()
{
    if (disposed_)
        return;
    if (vkIcone_)
        vkIcone_->destroy();
    vkIcone_ = nullptr;
    nomeIcone_.clear();
    if (seniorIcon_)
        seniorIcon_->setVisible(false);
    const bool foiVip = isVip_ || vipExp_ > 0;
    if (foiVip && level_ > 12) {
        const QString nome = (size_ == SIZE_SMALL ? QStringLiteral("asset.seniorVipIcon.small_")
                                                  : QStringLiteral("asset.seniorVipIcon.big_"))
                             + QString::number(level_);
        if (Node* n = jogo_.figura(nome, this)) {
            vkIcone_ = n;
            nomeIcone_ = nome;
            return;
        }
    }
    // A level without a picture of its own falls back to the many-framed badge.
    if (size_ == SIZE_SMALL)
        frame_ = foiVip ? level_ + 14 : 14;
    else
        frame_ = foiVip ? level_ + 1 : 1;
    // frame_ counts from 1 for the big size and from 14 for the small one: level 12 gives 13 or
    // 26, and a player with neither VIP nor points gets 1 or 14.
    if (seniorIcon_) {
        seniorIcon_->setVisible(true);
        GameSpace::invoke(seniorIcon_.data(), "gotoAndStop", frame_);
    }
}

void VipLevelIcon::dispose()
{
    if (disposed_)
        return;
    // Set before the calls below, so a dispose reached again through them returns at once.
    disposed_ = true;
    GameSpace::invoke(jogo_.instancia(GameName::ShowTipManager), "removeTip", static_cast<QObject*>(this));
    clearListeners();
    if (seniorIcon_)
        GameSpace::invoke(seniorIcon_.data(), "dispose");
    if (vkIcone_)
        vkIcone_->destroy();
    destroy();
}
