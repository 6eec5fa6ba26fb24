#pragma once
#include "runtime/ModuleServices.h"
#include "runtime/Stage.h"
#include "sdk/Disposeable.h"
#include "sdk/sala/ExpVista.h"
#include <QPointer>
#include <QStringList>
#include <memory>

// What the game's results view and the app's share, declared once in the
// SDK for both modules: the scene, its end (the card controller, the
// "expshowed" notice) and the clean-up. A version says how its timeline
// moves on each frame (`quadro`) and how a slide of `showCard` runs.
class ExpVistaBase : public Node, public Disposeable {
    Q_OBJECT
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool finished READ finished)
    Q_PROPERTY(int totalExp READ totalExp)
    Q_PROPERTY(int totalExploit READ totalExploit)
    Q_PROPERTY(int blurSteps READ blurSteps)
    Q_PROPERTY(QStringList winners READ winners)
    Q_PROPERTY(QStringList losers READ losers)
    Q_PROPERTY(QObject* continueButton READ continueButton)
public:
    ExpVistaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    ~ExpVistaBase() override;
    bool finished() const { return terminado_; }
    int totalExp() const { return cena_.totalExp(); }
    int totalExploit() const { return cena_.totalFacanha(); }
    int blurSteps() const { return cena_.passosTremor(); }
    QStringList winners() const { return cena_.vencedores(); }
    QStringList losers() const { return cena_.perdedores(); }
    // "Continuar" while it is offered.
    QObject* continueButton() const { return botao_ && botao_->isVisible() ? botao_.data() : nullptr; }

    Q_INVOKABLE void show();
    // "Continuar": every effect to its end and on to what follows the view.
    Q_INVOKABLE void continuar();
    // The right view slides 1000 to the right before a card view; for the large one the left view to the left.
    Q_INVOKABLE void showCard(bool large);
    Q_INVOKABLE void dispose() override;

signals:
    void expshowed();

protected:
    static constexpr double DESLIZE_CARTAS_S = 0.4;
    // One frame: moves the scene on; true once it is over.
    virtual bool quadro() = 0;
    // A slide's progress 0..1, asked once a frame from its start.
    virtual std::function<double()> deslize() = 0;

    void terminar();

    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    ExpCena cena_;
    qint64 inicio_ = 0;

private:
    void soltarTecla();
    Handle quadros_;
    QPointer<Node> botao_;
    QPointer<Stage> palco_;
    int tecla_ = 0;
    bool mostrado_ = false;
    bool terminado_ = false;
    bool encerrado_ = false;
};
