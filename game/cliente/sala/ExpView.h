#pragma once
#include "runtime/Clock.h"
#include "sdk/Disposeable.h"
#include "sdk/sala/ExpCena.h"
#include <QStringList>

class GameContext;

// "game.view.experience.ExpView": the results view after a battle. Its
// effects are timed by counted frames, each frame one twenty-fifth of a
// second, as the game was written for 25 frames per second.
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
    static constexpr int BASE = 25;
    explicit ExpView(GameContext* ctx, Node* parent = nullptr);
    ~ExpView() override;
    bool finished() const { return finished_; }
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
    void frame();
    void finish();
    GameContext* ctx_;
    ExpCena cena_;
    Handle frames_;
    qint64 counted_ = 0;
    bool shown_ = false;
    bool finished_ = false;
    bool disposed_ = false;
};
