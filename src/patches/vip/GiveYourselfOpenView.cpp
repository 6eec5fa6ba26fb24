/*
 * Shows the page where players open or renew their own VIP and take the VIP reward, built from the
 * game's styled parts, each of which may be missing. choose() sets escolha_, which picks the
 * duration, the days and, through calcularPreco(), the price; openOrRenew() asks for confirmation
 * and aoConfirmar() sends the order. reward() opens the chest list, aoInfo() the award window, and
 * aoPremio() claims the award. Changes in the player arrive through aoMudar(), which refreshes
 * money and buttons. confirma_, info_ and premio_ hold the open windows, and dispose() closes
 * those that remain.
 */
#include "GiveYourselfOpenView.h"
#include "runtime/ModuleServices.h"
#include "runtime/Text.h"
#include <cmath>

namespace {
// These four tables are read with the same index, escolha_, longest term first, so they must keep
// one order and one length.
const int DIAS[] = {180, 90, 30};
const int CONTEUDO[] = {6, 4, 1};
const char* const DURACOES[] = {"6 meses", "3 meses", "1 mês"};
const char* const ESTILOS[] = {"volovip.halfYearBtn", "volovip.threeMonthBtn", "volovip.oneMonthBtn"};
}  // namespace

GiveYourselfOpenViewClasse::GiveYourselfOpenViewClasse(ClassSpace* space, QObject* parent) : QObject(parent), jogo_(space)
{
    // List indexes start at 0 and levels at 1: the first chest becomes VIP_LEVEL1 and the last
    // VIP_LEVEL15.
    const QStringList c = caixas();
    for (int i = 0; i < c.size(); ++i)
        setProperty(QStringLiteral("VIP_LEVEL%1").arg(i + 1).toLatin1().constData(), c[i]);
}

QStringList GiveYourselfOpenViewClasse::caixas()
{
    // Levels 13 to 15 have the level-12 chest.
    return {QStringLiteral("112112"), QStringLiteral("112113"), QStringLiteral("112114"), QStringLiteral("112115"),
            QStringLiteral("112116"), QStringLiteral("112117"), QStringLiteral("112118"), QStringLiteral("112119"),
            QStringLiteral("112120"), QStringLiteral("112204"), QStringLiteral("112205"), QStringLiteral("112206"),
            QStringLiteral("112206"), QStringLiteral("112206"), QStringLiteral("112206")};
}

QVariantList GiveYourselfOpenViewClasse::getVipinfo()
{
    QVariantList l;
    QObject* itens = jogo_.instancia(GameName::ItemManager);
    // A template that is not found still adds a null entry, so the chest of a level stays at index
    // level - 1.
    for (const QString& id : caixas())
        l.append(QVariant::fromValue(GameSpace::call<QObject*>(itens, "getTemplateById", nullptr, id.toInt())));
    premios_ = l;
    return l;
}

GiveYourselfOpenView::GiveYourselfOpenView(ClassSpace* space, ModuleServices* services, Node* parent)
    : Node(parent), jogo_(space), services_(services)
{
    jogo_.parte(QStringLiteral("GiveYourselfOpenView.BGI"), this);
    for (int i = 0; i < 3; ++i) {
        botoes_[i] = jogo_.parte(QString::fromLatin1(ESTILOS[i]), this);
        if (botoes_[i]) {
            // Each button carries its own index, so one slot serves them all and a missing part
            // does not shift the others.
            botoes_[i]->setProperty("escolha", i);
            connect(botoes_[i].data(), SIGNAL(click()), this, SLOT(aoBotao()));
        }
    }
    jogo_.parte(QStringLiteral("vip.discountIcon"), this);
    jogo_.parte(QStringLiteral("vip.VipPrivilegeTxtBg"), this);
    textoPrivilegio_ = jogo_.objeto(QStringLiteral("vip.vipPrivilegeTxt"), {}, this);
    jogo_.parte(QStringLiteral("vip.LevelPrivilegeView.selectedBtnImage"), this);
    dinheiro_ = qobject_cast<Text*>(jogo_.parte(QStringLiteral("GiveYourselfOpenView.money"), this));
    abrir_ = jogo_.parte(QStringLiteral("GiveYourselfOpenView.openVipBtn"), this);
    renovar_ = jogo_.parte(QStringLiteral("GiveYourselfOpenView.renewalVipBtn"), this);
    premiar_ = jogo_.parte(QStringLiteral("GiveYourselfOpenView.rewardBtn"), this);
    brilho_ = jogo_.parte(QStringLiteral("rewardBtn.shin"), this);
    // The glow must not catch clicks meant for the reward button.
    if (brilho_)
        brilho_->setInteractive(false);
    for (Node* b : {abrir_.data(), renovar_.data()})
        if (b)
            connect(b, SIGNAL(click()), this, SLOT(aoBotao()));
    if (premiar_)
        connect(premiar_.data(), SIGNAL(click()), this, SLOT(aoBotao()));
    QObject* config = jogo_.config();
    // Prices come as one text separated by "|"; without the configuration the list holds a single
    // empty text, which later reads as 0.
    precos_ = (config ? config->property("getVIPopenPrice").toString() : QString()).split(QLatin1Char('|'));
    if (QObject* eu = jogo_.eu())
        connect(eu, SIGNAL(propertyChanged(QString)), this, SLOT(aoMudar(QString)));
    // Must come after the prices are split, since choose() reads them through calcularPreco().
    choose(0);
    dinheiro();
    abrirOuRenovar();
    estadoPremio();
}

void GiveYourselfOpenView::aoBotao()
{
    QObject* b = sender();
    if (disposed_ || !b)
        return;
    // b is not null here, so a button that is missing, and therefore null, cannot match.
    if (b == abrir_ || b == renovar_)
        openOrRenew();
    else if (b == premiar_)
        reward();
    else if (b->property("escolha").isValid()) {
        // Only the choice plays its sound here; openOrRenew() and reward() play their own.
        jogo_.som();
        choose(b->property("escolha").toInt());
    }
}

QString GiveYourselfOpenView::duracao() const { return QString::fromUtf8(DURACOES[escolha_]); }
QString GiveYourselfOpenView::moneyText() const { return dinheiro_ ? dinheiro_->text() : QString(); }
bool GiveYourselfOpenView::openShown() const { return abrir_ && abrir_->isVisible(); }
bool GiveYourselfOpenView::renewShown() const { return renovar_ && renovar_->isVisible(); }
bool GiveYourselfOpenView::rewardShown() const { return premiar_ && premiar_->isVisible(); }

void GiveYourselfOpenView::choose(int index)
{
    // The tables are read with escolha_ unchecked, so it is held between 0 and 2: an index of 7
    // becomes 2.
    escolha_ = qBound(0, index, 2);
    for (int i = 0; i < 3; ++i)
        if (botoes_[i])
            botoes_[i]->setProperty("selected", i == escolha_);
    calcularPreco();
}

void GiveYourselfOpenView::calcularPreco()
{
    // The price list runs the other way from the tables, shortest term first: with "10|25|45",
    // choice 0 (6 months) takes index 2, which is 45. A missing or unreadable price becomes 0.
    preco_ = precos_.value(2 - escolha_).trimmed().toInt();
    if (textoPrivilegio_)
        textoPrivilegio_->setProperty("content", CONTEUDO[escolha_]);
}

void GiveYourselfOpenView::dinheiro()
{
    QObject* eu = jogo_.eu();
    if (dinheiro_ && eu)
        dinheiro_->setText(QString::number(eu->property("Money").toInt()) + QLatin1Char(' ') + jogo_.texto(QStringLiteral("money")));
}

void GiveYourselfOpenView::abrirOuRenovar()
{
    QObject* eu = jogo_.eu();
    // A player whose VIP has lapsed still has experience and so sees the renew button; the open
    // button is for one with neither, or when there is no player.
    const bool nunca = !eu || (!eu->property("IsVIP").toBool() && eu->property("VIPExp").toInt() <= 0);
    if (abrir_)
        abrir_->setVisible(nunca);
    if (renovar_)
        renovar_->setVisible(!nunca);
}

void GiveYourselfOpenView::estadoPremio()
{
    QObject* eu = jogo_.eu();
    // The reward shows only for an active VIP who has not yet taken it.
    const bool pode = eu && eu->property("IsVIP").toBool() && eu->property("canTakeVipReward").toBool();
    if (premiar_)
        premiar_->setVisible(pode);
    if (brilho_)
        brilho_->setVisible(pode);
    const QPointF em = jogo_.ponto(pode ? QStringLiteral("vip.rewardState.OpenRenewalBtnPos")
                                        : QStringLiteral("vip.normalState.OpenRenewalBtnPos"));
    // Both buttons share one position, as abrirOuRenovar() shows one of them at a time.
    for (Node* b : {abrir_.data(), renovar_.data()})
        if (b)
            b->setPos(em);
    // The check for a running blink keeps repeated calls from restarting its phase.
    if (pode && !piscar_.active() && services_ && brilho_) {
        // Opacity 1 -> 0 -> 1, half a second each way, until it stops.
        piscarDesde_ = services_->now();
        piscar_ = services_->onFrame([this] {
            if (!brilho_ || !services_)
                return;
            // fase runs from 0 to 2 each second: at 250 ms it is 0.5 and the opacity 0.5, at 500
            // ms the opacity is 0, and at 750 ms fase is 1.5 and the opacity 0.5 again.
            const double fase = std::fmod(double(services_->now() - piscarDesde_), 1000.0) / 500.0;
            brilho_->setAlpha(fase < 1 ? 1 - fase : fase - 1);
        });
    } else if (!pode) {
        // The blink may stop halfway through a fade, so full opacity is put back.
        piscar_.cancel();
        if (brilho_)
            brilho_->setAlpha(1);
    }
}

QString GiveYourselfOpenView::nomeCaixa(int nivel) const
{
    const QString chave = QStringLiteral("volo.vip.vipChestName");
    const QString nome = jogo_.texto(chave, nivel);
    // Getting the key itself back means there is no translation; the name then comes from the
    // chest's template.
    if (nome != chave)
        return nome;
    QObject* t = GameSpace::call<QObject*>(jogo_.instancia(GameName::ItemManager), "getTemplateById", nullptr,
                                           GiveYourselfOpenViewClasse::caixas().value(nivel - 1).toInt());
    return t ? t->property("Name").toString() : QString();
}

int GiveYourselfOpenView::nivel() const
{
    QObject* eu = jogo_.eu();
    return eu ? eu->property("VIPLevel").toInt() : 0;
}

void GiveYourselfOpenView::aoMudar(const QString& nome)
{
    if (disposed_)
        return;
    if (nome == QLatin1String("Money"))
        dinheiro();
    // Both spellings of the VIP property are accepted, since either one must refresh the buttons.
    if (nome == QLatin1String("isVip") || nome == QLatin1String("IsVIP") || nome == QLatin1String("canTakeVipReward")) {
        abrirOuRenovar();
        estadoPremio();
    }
}

void GiveYourselfOpenView::openOrRenew()
{
    jogo_.som();
    QObject* eu = jogo_.eu();
    // With the bag locked, the lock's own window is shown and no order is started.
    if (eu && eu->property("bagLocked").toBool()) {
        GameSpace::invoke(jogo_.instancia(GameName::BaglockedManager), "show");
        return;
    }
    // One confirmation at a time: a second click while it is open does nothing more.
    if (confirma_)
        return;
    // The text shows the duration and price of the current choice. If the alert manager is
    // missing, the result is null and nothing is ordered.
    confirma_ = GameSpace::call<QObject*>(jogo_.instancia(GameName::AlertManager), "simpleAlert", nullptr,
                                          jogo_.texto(QStringLiteral("volo.vip.vipFrame.ConfirmTitle")),
                                          jogo_.texto(QStringLiteral("volo.vip.vipView.confirmforSelf"), duracao(), preco_),
                                          jogo_.texto(QStringLiteral("ok")), jogo_.texto(QStringLiteral("cancel")), false, true,
                                          true, 2);
    if (confirma_)
        connect(confirma_.data(), SIGNAL(response(int)), this, SLOT(aoConfirmar(int)));
}

void GiveYourselfOpenView::aoConfirmar(int codigo)
{
    if (disposed_ || !confirma_)
        return;
    QObject* janela = confirma_;
    // Other answers, such as cancel, skip the order and just close the window.
    if (jogo_.eFrameOk(codigo)) {
        jogo_.som();
        // The default is true, so when the check cannot be made the money counts as short and no
        // order is sent.
        const bool curto = GameSpace::call<bool>(jogo_.instancia(GameName::BuriedManager), "checkMoney", true, false, preco_);
        if (curto)
            return;  // the confirmation stays open
        QObject* eu = jogo_.eu();
        GameSpace::invoke(jogo_.instancia(GameName::VipController), "sendOpenVip",
                          eu ? eu->property("NickName").toString() : QString(), DIAS[escolha_], false);
        calcularPreco();
    }
    // Disconnected and forgotten before dispose, so a response given while closing does not come
    // back here and a new confirmation can be opened.
    janela->disconnect(this);
    confirma_ = nullptr;
    GameSpace::invoke(janela, "dispose");
}

void GiveYourselfOpenView::reward()
{
    jogo_.som();
    // The chest list is already open.
    if (info_)
        return;
    const QStringList c = GiveYourselfOpenViewClasse::caixas();
    // Level 0, or no player, counts as level 1, and levels above 15 count as 15.
    const int n = qBound(1, nivel(), 15);
    // The chests of this level and the next (at the top: the previous and this one).
    const int a = n >= 15 ? n - 1 : n;
    info_ = jogo_.parte(QStringLiteral("vip.VipInfoTipFrame"));
    if (!info_)
        return;
    info_->setProperty("escEnable", true);
    // Levels 13 to 15 share the level-12 chest: each is named by its level, not by the template.
    QVariantList caixas;
    // The pair stays within the 15 chests: level 1 lists 1 and 2, level 14 lists 14 and 15, and so
    // does level 15.
    for (int nivel : {a, a + 1})
        caixas.append(QVariantMap{{QStringLiteral("TemplateID"), c[nivel - 1]}, {QStringLiteral("Name"), nomeCaixa(nivel)}});
    GameSpace::invoke(info_.data(), "setItems", caixas);
    connect(info_.data(), SIGNAL(response(int)), this, SLOT(aoInfo(int)));
    jogo_.camada(info_, 3, 1);
}

void GiveYourselfOpenView::aoInfo(int codigo)
{
    QObject* caixa = info_;
    if (disposed_ || !caixa)
        return;
    caixa->disconnect(this);
    // Cleared before the next window opens, so reward() can open the list again; the local pointer
    // keeps the old window for the dispose below.
    info_ = nullptr;
    // Answer 2 goes on to the award window; other answers only close the list.
    if (codigo == 2) {
        premio_ = jogo_.parte(QStringLiteral("vip.awardFrame"));
        if (premio_) {
            premio_->setProperty("boxType", 2);
            premio_->setProperty("escEnable", true);
            // The award window shows the chest of the player's own level, not the next one from
            // the list.
            const int modelo = GiveYourselfOpenViewClasse::caixas().value(qBound(1, nivel(), 15) - 1).toInt();
            GameSpace::invoke(premio_.data(), "setItems",
                              GameSpace::call<QVariantList>(jogo_.instancia(GameName::VipController), "boxContents", QVariantList(), modelo));
            connect(premio_.data(), SIGNAL(response(int)), this, SLOT(aoPremio(int)));
            jogo_.camada(premio_, 3, 1);
        }
    }
    GameSpace::invoke(caixa, "dispose");
}

void GiveYourselfOpenView::aoPremio(int codigo)
{
    QObject* janela = premio_;
    if (disposed_ || !janela)
        return;
    janela->disconnect(this);
    premio_ = nullptr;
    if (jogo_.eFrameOk(codigo)) {
        jogo_.som();
        QObject* sm = jogo_.instancia(GameName::SocketManager);
        GameSpace::invoke(sm ? sm->property("out").value<QObject*>() : nullptr, "sendDailyAward", 3);
        // Marked as taken at once, without waiting for the server, so that estadoPremio() hides
        // the button and stops the blink.
        if (QObject* eu = jogo_.eu())
            eu->setProperty("canTakeVipReward", false);
        estadoPremio();
    }
    GameSpace::invoke(janela, "dispose");
}

void GiveYourselfOpenView::dispose()
{
    if (disposed_)
        return;
    // Set first, so slots that still fire while the page is closing return at once.
    disposed_ = true;
    piscar_.cancel();
    if (QObject* eu = jogo_.eu())
        eu->disconnect(this);
    // These windows are not children of the page, so destroying it would leave them open. They are
    // disconnected before they close, so their answers no longer reach it.
    for (QObject* j : {confirma_.data(), info_.data(), premio_.data()})
        if (j) {
            j->disconnect(this);
            GameSpace::invoke(j, "dispose");
        }
    clearListeners();
    destroy();
}
