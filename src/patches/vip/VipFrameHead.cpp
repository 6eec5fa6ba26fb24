/*
 * Shows the player's VIP state: name, badge, current and next level, progress bar, due date and a
 * hover tip. The constructor creates the parts, subscribes to the player object's property changes
 * and calls upView once. From then on aoMudar calls upView again for the properties that matter,
 * and upView recomputes everything from the player and the level table instead of patching single
 * parts. A part may be absent, so most uses check its pointer first.
 */
#include "VipFrameHead.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <QDateTime>

VipFrameHead::VipFrameHead(ClassSpace* space, bool recarga, Node* parent) : Node(parent), jogo_(space), recarga_(recarga)
{
    jogo_.parte(recarga ? QStringLiteral("VIPFrame.topReChargeBG") : QStringLiteral("VIPFrame.topBG"), this);
    nome_ = qobject_cast<Text*>(jogo_.parte(QStringLiteral("VipStatusView.name"), this));
    badge_ = jogo_.objeto(QStringLiteral("VipStatusView.vipIcon"), {}, this);
    barra_ = jogo_.parte(QStringLiteral("VIPFrame.vipLevelProgress"), this);
    nivel_ = qobject_cast<Text*>(jogo_.parte(QStringLiteral("VipStatusView.selfLevel"), this));
    proximo_ = qobject_cast<Text*>(jogo_.parte(QStringLiteral("VipStatusView.nextLevel"), this));
    jogo_.objeto(QStringLiteral("vip.PortraitView"), {QStringLiteral("right")}, this);
    // The recharge header has no due date and no rules button; vence_ then stays null and upView
    // skips the date.
    if (!recarga) {
        if (auto* rotulo = qobject_cast<Text*>(jogo_.parte(QStringLiteral("VipStatusView.dueDateFontTxt"), this)))
            rotulo->setText(jogo_.texto(QStringLiteral("volo.vip.dueDateFontTxt")));
        vence_ = qobject_cast<Text*>(jogo_.parte(QStringLiteral("VipStatusView.dueDate"), this));
        if (Node* botao = jogo_.parte(QStringLiteral("vipHead.RuleDescriptionBtn"), this)) {
            botao->setProperty("text", jogo_.texto(QStringLiteral("volo.vip.vipFrameHead.VipPrivilegeTxt")));
            connect(botao, SIGNAL(click()), this, SLOT(aoRegras()));
        }
    }
    // The hover area over the progress bar and its one-line tip.
    const QPointF em = jogo_.ponto(QStringLiteral("Vip.DueTipSpritePos"));
    auto* area = new Shape(this);
    area->beginFill(QColor(0, 0, 0), 0.0);
    // The area copies the bar's size as it is now, or 420x20 when there is no bar.
    area->drawRect(0, 0, barra_ ? barra_->width() : 420, barra_ ? barra_->height() : 20);
    area->endFill();
    area->setPos(em);
    area_ = area;
    // Shown while the pointer is over the area (a finger: while it touches).
    area->on(PointerType::Over, [this](PointerEvent&) { dica(true); });
    area->on(PointerType::Out, [this](PointerEvent&) { dica(false); });
    dica_ = new Node(this);
    // The tip takes no pointer events itself, so only the area below the pointer decides when it
    // shows.
    dica_->setInteractive(false);
    dica_->setPos(em.x(), em.y() + 25);
    dica_->setVisible(false);
    if (QObject* eu = jogo_.eu())
        connect(eu, SIGNAL(propertyChanged(QString)), this, SLOT(aoMudar(QString)));
    upView();
}

QString VipFrameHead::levelText() const { return nivel_ ? nivel_->text() : QString(); }
QString VipFrameHead::nextLevelText() const { return proximo_ ? proximo_->text() : QString(); }
QString VipFrameHead::dueDateText() const { return vence_ ? vence_->text() : QString(); }
QString VipFrameHead::progressText() const { return barra_ ? barra_->property("text").toString() : QString(); }
QString VipFrameHead::tipText() const { return dicaTexto_ ? dicaTexto_->text() : QString(); }
bool VipFrameHead::tipShown() const { return dica_ && dica_->isVisible(); }

void VipFrameHead::aoMudar(const QString& nome)
{
    if (disposed_)
        return;
    // Only these names trigger a refresh. If upView comes to depend on a further player property,
    // its name has to be added here for changes to show at once.
    if (nome == QLatin1String("isVip") || nome == QLatin1String("IsVIP") || nome == QLatin1String("VipExpireDay")
        || nome == QLatin1String("VIPNextLevelDaysNeeded") || nome == QLatin1String("VIPExp")
        || nome == QLatin1String("VIPLevel"))
        upView();
}

void VipFrameHead::aoRegras()
{
    if (disposed_)
        return;
    jogo_.som();
    if (Node* janela = jogo_.parte(QStringLiteral("vip.VipPrivilegeFrame")))
        GameSpace::invoke(jogo_.instancia(GameName::LayerManager), "addToLayer", static_cast<QObject*>(janela), 2, true, 2);
}

void VipFrameHead::dica(bool mostrar)
{
    // The text does not exist before the first upView, and an empty tip stays hidden even while
    // the pointer is over the area.
    if (dica_)
        dica_->setVisible(mostrar && dicaTexto_ && !dicaTexto_->text().isEmpty());
}

void VipFrameHead::upView()
{
    QObject* eu = jogo_.eu();
    if (!eu || disposed_)
        return;
    const int nivel = eu->property("VIPLevel").toInt();
    const bool vip = eu->property("IsVIP").toBool();
    const int exp = eu->property("VIPExp").toInt();
    const QVariantList t = jogo_.tabelaVip();
    const int topo = jogo_.vipMax();
    // Entry i is the total experience at which level i + 1 begins; an index outside the table
    // counts as 0, which gives level 0 a base of 0. With a table of 100, 250, 500, level 1 and 160
    // experience, the tip reports 250 - 160 = 90 left to level 2.
    auto entrada = [&t](int i) { return i >= 0 && i < t.size() ? t[i].toInt() : 0; };

    QString dica;
    if (vip && nivel < topo)
        dica = jogo_.texto(QStringLiteral("volo.vip.dueTime.tip"), entrada(nivel) - exp, nivel + 1);
    else if (!vip)
        dica = jogo_.texto(QStringLiteral("volo.vip.vipIcon.reduceVipExp"));
    else
        dica = jogo_.texto(QStringLiteral("volo.vip.vipIcon.upGradFull"));
    // Must follow the choice above, because it overrides the reduced-experience tip for a player
    // who is not VIP and has no experience at all.
    if (!vip && exp <= 0)
        dica = jogo_.texto(QStringLiteral("volo.vip.vipFrame.youarenovip"));
    if (dica_) {
        // Only the contents are rebuilt; the tip node stays, so its visibility is kept. The
        // background is created first to lie under the text, but drawn last, once the text can be
        // measured.
        dica_->destroyChildren();
        auto* fundo = new Shape(dica_);
        dicaTexto_ = new Text(dica_);
        // Font families as heap strings: Qt's font cache outlives this module's literals.
        dicaTexto_->setFont(QString::fromLatin1("VK Inter 600"), 12);
        dicaTexto_->setColor(QColor(0xF4EEDC));
        dicaTexto_->setText(dica);
        dicaTexto_->setPos(8, 4);
        fundo->beginFill(QColor(0x0A0F1F), 0.92);
        fundo->lineStyle(1, QColor(0xE8B84A));
        fundo->drawRoundRect(0, 0, dicaTexto_->textWidth() + 16, dicaTexto_->textHeight() + 8, 6);
        fundo->endFill();
    }

    // The name: the game's VIP name for a VIP, the plain one otherwise.
    if (nomeVip_)
        nomeVip_->destroy();
    // Tracks which of the two names is visible, because the badge is placed after it.
    Text* mostrado = nome_;
    if (nome_) {
        nome_->setText(eu->property("NickName").toString());
        nome_->setVisible(!vip);
        if (vip) {
            QObject* o = GameSpace::call<QObject*>(jogo_.instancia(GameName::VipController), "getVipNameTxt", nullptr, 100,
                                                   eu->property("typeVIP").toInt());
            // The VIP name takes its position from the plain one, which is hidden but stays in
            // place. If the controller gives no Text, the result is freed and the plain name is
            // shown again.
            if (auto* n = qobject_cast<Text*>(o)) {
                addChild(n);
                n->setFont(QString::fromLatin1("VK Cinzel 700"), 18);
                n->setPos(nome_->pos());
                nomeVip_ = n;
                mostrado = n;
            } else {
                delete o;
                nome_->setVisible(true);
            }
        }
    }
    if (badge_) {
        GameSpace::invoke(badge_.data(), "setInfo", eu, true, true);
        // Five units after the name, on a whole unit: a name at 100 with width 80.4 puts the badge
        // at 185.
        if (mostrado)
            badge_->setX(std::round(mostrado->x() + mostrado->textWidth() + 5));
    }
    if (nivel_)
        nivel_->setText(QStringLiteral("Nv %1").arg(nivel));
    if (proximo_)
        proximo_->setText(nivel >= topo ? QString() : QStringLiteral("Nv %1").arg(nivel + 1));
    if (vence_) {
        // The day is taken in UTC, so it can differ from the local one: 23:30 on 4 May at UTC-3
        // shows as 05/05.
        const QDateTime d = eu->property("VipExpireDay").toDateTime().toUTC();
        vence_->setText(vip && d.isValid() ? QStringLiteral("%1/%2/%3")
                                                 .arg(d.date().day(), 2, 10, QLatin1Char('0'))
                                                 .arg(d.date().month(), 2, 10, QLatin1Char('0'))
                                                 .arg(d.date().year(), 4, 10, QLatin1Char('0'))
                                           : QString());
    }
    if (nivel >= topo) {
        // At the top level the bar shows the span of the last step on both sides: with 100, 250,
        // 500 and a top level of 3 that is 500 - 250, so "250/250".
        const int s = entrada(topo - 1) - entrada(topo - 2);
        GameSpace::invoke(barra_.data(), "setProgress", 1, 1);  // full, whatever the span
        GameSpace::invoke(barra_.data(), "setText", QStringLiteral("%1/%1").arg(s));
    } else {
        // Progress counts from the start of the current level, not from zero: with the same table,
        // level 1 and 160 experience give 60 of 150.
        const int dentro = exp - entrada(nivel - 1), vao = entrada(nivel) - entrada(nivel - 1);
        GameSpace::invoke(barra_.data(), "setProgress", dentro, vao);
        GameSpace::invoke(barra_.data(), "setText", QStringLiteral("%1/%2").arg(dentro).arg(vao));
    }
    const QString filtro = vip ? QString() : QStringLiteral("grayFilter");
    jogo_.filtros(badge_, filtro);
    jogo_.filtros(barra_, filtro);
}

void VipFrameHead::dispose()
{
    if (disposed_)
        return;
    // Set before the teardown, so that a slot or upView called during it returns at once. The
    // player object outlives this header, so its signals are disconnected here, and the badge is
    // disposed while it still exists.
    disposed_ = true;
    if (QObject* eu = jogo_.eu())
        eu->disconnect(this);
    if (badge_)
        GameSpace::invoke(badge_.data(), "dispose");
    clearListeners();
    destroy();
}
