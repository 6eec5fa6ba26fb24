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
    ExpVistaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr)
        : Node(parent), espaco_(espaco), servicos_(servicos)
    {
        setName(QStringLiteral("ExpView"));
    }
    ~ExpVistaBase() override
    {
        quadros_.cancel();
        soltarTecla();
    }
    bool finished() const { return terminado_; }
    int totalExp() const { return cena_.totalExp(); }
    int totalExploit() const { return cena_.totalFacanha(); }
    int blurSteps() const { return cena_.passosTremor(); }
    QStringList winners() const { return cena_.vencedores(); }
    QStringList losers() const { return cena_.perdedores(); }
    // "Continuar" while it is offered.
    QObject* continueButton() const { return botao_ && botao_->isVisible() ? botao_.data() : nullptr; }

    Q_INVOKABLE void show()
    {
        if (mostrado_ || encerrado_ || !servicos_)
            return;
        mostrado_ = true;
        if (!ExpVista::montar(this, espaco_, cena_)) {
            terminar();
            return;
        }
        inicio_ = servicos_->now();
        quadros_ = servicos_->onFrame([this] {
            if (!terminado_ && servicos_ && quadro())
                terminar();
        });
        // The timeline still ends the view by itself; the button and Return end it sooner.
        botao_ = ExpCena::botaoContinuar(this);
        botao_->on(PointerType::Click, [this](PointerEvent&) { continuar(); });
        if ((palco_ = stage()))
            tecla_ = palco_->onKey(60, [this](KeyEvent& e) {
                if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter)
                    return;
                e.consume();
                continuar();
            });
    }
    // "Continuar": every effect to its end and on to what follows the view.
    Q_INVOKABLE void continuar()
    {
        if (mostrado_ && !terminado_ && !encerrado_)
            terminar();
    }
    // The right view slides 1000 to the right before a card view; for the large one the left view to the left.
    Q_INVOKABLE void showCard(bool large)
    {
        if (!servicos_)
            return;
        ExpVista::mostrarCartas(cena_, large, [this](Node* n, double dx) {
            const double x0 = n->x();
            QPointer<Node> alvo(n);
            auto fracao = deslize();
            auto h = std::make_shared<Handle>();
            *h = servicos_->onFrame([alvo, x0, dx, fracao, h] {
                const double f = fracao();
                if (alvo)
                    alvo->setX(x0 + dx * f);
                if (!alvo || f >= 1)
                    h->cancel();
            });
        });
    }
    Q_INVOKABLE void dispose() override
    {
        if (encerrado_)
            return;
        encerrado_ = true;
        quadros_.cancel();
        soltarTecla();
        destroy();
    }

signals:
    void expshowed();

protected:
    static constexpr double DESLIZE_CARTAS_S = 0.4;
    // One frame: moves the scene on; true once it is over.
    virtual bool quadro() = 0;
    // A slide's progress 0..1, asked once a frame from its start.
    virtual std::function<double()> deslize() = 0;

    void terminar()
    {
        if (terminado_)
            return;
        terminado_ = true;
        quadros_.cancel();
        soltarTecla();
        // Hidden, not destroyed: its own tap may be what is running now.
        if (botao_)
            botao_->setVisible(false);
        cena_.terminar();
        ExpVista::entregar(this, espaco_);
        emit expshowed();
        if (!ExpVista::temCartas(espaco_))
            dispose();
    }

    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    ExpCena cena_;
    qint64 inicio_ = 0;

private:
    void soltarTecla()
    {
        if (palco_ && tecla_)
            palco_->removeListener(tecla_);
        tecla_ = 0;
    }
    Handle quadros_;
    QPointer<Node> botao_;
    QPointer<Stage> palco_;
    int tecla_ = 0;
    bool mostrado_ = false;
    bool terminado_ = false;
    bool encerrado_ = false;
};
