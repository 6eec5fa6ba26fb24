#pragma once
#include "sdk/Disposeable.h"
#include "sdk/sala/BotaoCaixa.h"

// The app's "volo.view.bossbox.SmallBoxButton": the game's button with its
// countdown centred under the box after building and after every time
// update (vkCentralizar), whatever the width of the time text.
class SmallBoxButton : public BotaoCaixa, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.bossbox.SmallBoxButton")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int currentType READ tipo)
    Q_PROPERTY(int point READ ponto)
    Q_PROPERTY(QString timeText READ textoTempo)
    Q_PROPERTY(QObject* background READ fundo)
    Q_PROPERTY(QObject* timeField READ texto)
    Q_PROPERTY(QObject* closeBox READ fechada)
    Q_PROPERTY(QObject* countdown READ contador)
public:
    explicit SmallBoxButton(ClassSpace* space, Node* parent = nullptr);
    Q_INVOKABLE void build(int point);
    Q_INVOKABLE void showType(int type) { BotaoCaixa::showType(type); }
    Q_INVOKABLE void updateTime(int seconds) { BotaoCaixa::updateTime(seconds); }
    Q_INVOKABLE void vkCentralizar();
    Q_INVOKABLE void dispose() override;

protected:
    void aposAtualizar() override { vkCentralizar(); }

private slots:
    void onState(QObject* event) { aoEstado(event); }
    void onTime(QObject* event) { aoTempo(event); }
};
