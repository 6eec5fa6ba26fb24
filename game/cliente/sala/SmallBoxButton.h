#pragma once
#include "sdk/Disposeable.h"
#include "sdk/sala/BotaoCaixa.h"

// "volo.view.bossbox.SmallBoxButton": the timed treasure box of the hall,
// the room lists and the rooms. Made by name, then build(point); it follows
// the box manager's notices.
class SmallBoxButton : public BotaoCaixa, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.bossbox.SmallBoxButton")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int currentType READ tipo)
    Q_PROPERTY(int point READ ponto)
    Q_PROPERTY(QString timeText READ textoTempo)
public:
    explicit SmallBoxButton(ClassSpace* space, Node* parent = nullptr);
    Q_INVOKABLE void build(int point);
    Q_INVOKABLE void showType(int type) { BotaoCaixa::showType(type); }
    Q_INVOKABLE void updateTime(int seconds) { BotaoCaixa::updateTime(seconds); }
    Q_INVOKABLE void dispose() override;

private slots:
    void onState(QObject* event) { aoEstado(event); }
    void onTime(QObject* event) { aoTempo(event); }
};
