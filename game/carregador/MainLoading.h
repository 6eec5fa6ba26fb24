#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"

class Shape;
class Text;

// The game's own "loading.MainLoading": the loader's full-stage loading
// view with its progress bar. hide() takes it off and announces complete().
class MainLoading : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "loading.MainLoading")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int progress READ progress WRITE setProgress)
    Q_PROPERTY(int frame READ progress WRITE setFrame)
    Q_PROPERTY(QObject* clearCacheBtn READ clearCacheBtn)
public:
    explicit MainLoading(Node* parent = nullptr);
    int progress() const { return progress_; }
    void setProgress(int p);
    void setFrame(int) {}
    QObject* clearCacheBtn() const { return clearCacheBtn_; }
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();
    Q_INVOKABLE void dispose() override;

signals:
    void complete();

private:
    int progress_ = 0;
    Node* clearCacheBtn_;
    Shape* fill_;
    Text* label_;
};
