#pragma once
#include "sdk/sala/ExpVistaBase.h"

class GameContext;

// "game.view.experience.ExpView": the results view after a battle. Its
// effects are timed by counted frames, each frame one twenty-fifth of a
// second, as the game was written for 25 frames per second; the blur shake
// takes one step a frame.
class ExpView : public ExpVistaBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.experience.ExpView")
public:
    static constexpr int BASE = 25;
    explicit ExpView(GameContext* ctx, Node* parent = nullptr);

protected:
    bool quadro() override;
    std::function<double()> deslize() override;

private:
    qint64 contados_ = 0;
};
