#pragma once
#include "runtime/ModuleServices.h"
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
public:
    ExpVistaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr)
        : Node(parent), espaco_(espaco), servicos_(servicos)
    {
        setName(QStringLiteral("ExpView"));
    }
    ~ExpVistaBase() override { quadros_.cancel(); }
    bool finished() const { return terminado_; }
    int totalExp() const { return cena_.totalExp(); }
    int totalExploit() const { return cena_.totalFacanha(); }
    int blurSteps() const { return cena_.passosTremor(); }
    QStringList winners() const { return cena_.vencedores(); }
    QStringList losers() const { return cena_.perdedores(); }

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
    Handle quadros_;
    bool mostrado_ = false;
    bool terminado_ = false;
    bool encerrado_ = false;
};
