#pragma once
#include "AcessoJogo.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class ModuleServices;
class Text;

// Class-level side of the purchase view: the VIP chest of each level (as
// `_vipChestsArr` and VIP_LEVEL1..VIP_LEVEL15) and their item templates.
class GiveYourselfOpenViewClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList _vipChestsArr READ caixas CONSTANT)
    Q_PROPERTY(QVariantList vip_reward_arr MEMBER premios_)
public:
    explicit GiveYourselfOpenViewClasse(ClassSpace* space, QObject* parent = nullptr);
    static QStringList caixas();
    // The item templates of the 15 chests, in level order (kept in vip_reward_arr).
    Q_INVOKABLE QVariantList getVipinfo();

private:
    AcessoJogo jogo_;
    QVariantList premios_;
};

// The app's "vip.view.GiveYourselfOpenView": buy or renew VIP time for
// oneself, and take the VIP chest of the level.
class GiveYourselfOpenView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.GiveYourselfOpenView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int chosen READ escolhido)
    Q_PROPERTY(int price READ preco)
    Q_PROPERTY(QString durationText READ duracao)
    Q_PROPERTY(QString moneyText READ moneyText)
    Q_PROPERTY(bool openShown READ openShown)
    Q_PROPERTY(bool renewShown READ renewShown)
    Q_PROPERTY(bool rewardShown READ rewardShown)
    Q_PROPERTY(bool blinking READ blinking)
    Q_PROPERTY(QObject* confirmation READ confirmation)
    Q_PROPERTY(QObject* infoBox READ infoBox)
    Q_PROPERTY(QObject* awardBox READ awardBox)
public:
    GiveYourselfOpenView(ClassSpace* space, ModuleServices* services, Node* parent = nullptr);
    int escolhido() const { return escolha_; }
    int preco() const { return preco_; }
    QString duracao() const;
    QString moneyText() const;
    bool openShown() const;
    bool renewShown() const;
    bool rewardShown() const;
    bool blinking() const { return piscar_.active(); }
    QObject* confirmation() const { return confirma_; }
    QObject* infoBox() const { return info_; }
    QObject* awardBox() const { return premio_; }
    // Chooses a duration: 0 half a year, 1 three months, 2 one month.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void openOrRenew();
    Q_INVOKABLE void reward();
    Q_INVOKABLE void dispose() override;

private slots:
    void aoMudar(const QString& nome);
    void aoConfirmar(int codigo);
    void aoInfo(int codigo);
    void aoPremio(int codigo);
    void aoBotao();

private:
    void calcularPreco();
    void abrirOuRenovar();
    void estadoPremio();
    void dinheiro();
    QString nomeCaixa(int nivel) const;
    int nivel() const;
    AcessoJogo jogo_;
    QPointer<ModuleServices> services_;
    QPointer<Node> botoes_[3], abrir_, renovar_, premiar_, brilho_, textoPrivilegio_;
    QPointer<Text> dinheiro_;
    QPointer<QObject> confirma_, info_, premio_;
    QStringList precos_;
    int escolha_ = 0;
    int preco_ = 0;
    Handle piscar_;
    qint64 piscarDesde_ = 0;
    bool disposed_ = false;
};
