#pragma once
#include "runtime/Node.h"

class GameContext;
class Shape;
class Text;

// "com.lumenfold.ui.UIModuleSmallLoading", also "SmallLoading": the small
// loading card over the stage while a part of the game loads.
class SmallLoadingView : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.UIModuleSmallLoading")
    Q_PROPERTY(int progress READ progress WRITE setProgress)
    Q_PROPERTY(bool shown READ shown)
public:
    SmallLoadingView(GameContext* ctx, Node* parent = nullptr);
    int progress() const { return progress_; }
    void setProgress(int p);
    bool shown() const { return onStage() && isVisible(); }
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();

signals:
    void close();

private:
    GameContext* ctx_;
    int progress_ = 0;
    Shape* fill_ = nullptr;
    Text* label_ = nullptr;
};
