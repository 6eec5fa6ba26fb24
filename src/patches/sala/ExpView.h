#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "sdk/Disposeable.h"
#include "sdk/sala/ExpCena.h"
#include <QPointer>
#include <QStringList>

class ModuleServices;

// The app's "game.view.experience.ExpView": the game's results view timed
// by real time (Tempo.segundos) instead of counted frames, so its effects
// last as long at 30, 45 or 60 frames per second; the blur shake waits
// Tempo.quadros(1) frames between its steps (_blurQuadros).
class ExpView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.experience.ExpView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool finished READ finished)
    Q_PROPERTY(int totalExp READ totalExp)
    Q_PROPERTY(int totalExploit READ totalExploit)
    Q_PROPERTY(int blurSteps READ blurSteps)
    Q_PROPERTY(QStringList winners READ winners)
    Q_PROPERTY(QStringList losers READ losers)
public:
    ExpView(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    ~ExpView() override;
    bool finished() const { return terminado_; }
    int totalExp() const { return cena_.totalExp(); }
    int totalExploit() const { return cena_.totalFacanha(); }
    int blurSteps() const { return cena_.passosTremor(); }
    QStringList winners() const { return cena_.vencedores(); }
    QStringList losers() const { return cena_.perdedores(); }
    Q_INVOKABLE void show();
    Q_INVOKABLE void showCard(bool large);
    Q_INVOKABLE void dispose() override;

signals:
    void expshowed();

private:
    void quadro();
    void terminar();
    double segundos(double s) const;
    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    ExpCena cena_;
    Handle quadros_;
    qint64 inicio_ = 0;
    int _blurQuadros = 0;  // frames since the shake's last step
    bool mostrado_ = false;
    bool terminado_ = false;
    bool encerrado_ = false;
};
