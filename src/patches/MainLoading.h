#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

#include "runtime/ClassSpace.h"

// The app's "loading.MainLoading": never shown inside the game. The game's
// loading progress and its "hall is ready" go to the app's loading screen,
// found as the class-level `atual` of the app's TelaCarregamento, which the
// session's space resolves in the app's space above it.
class MainLoading : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "loading.MainLoading")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int progress READ progress WRITE setProgress)
    Q_PROPERTY(int frame READ progress WRITE setFrame)
    Q_PROPERTY(QObject* clearCacheBtn READ clearCacheBtn)
public:
    static const char* const TELA;  // qualified name of the app's loading screen class

    explicit MainLoading(ClassSpace* space, Node* parent = nullptr);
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
    QObject* tela() const;

    QPointer<ClassSpace> space_;
    int progress_ = 0;
    bool enviado_ = false;
    Node* clearCacheBtn_;
};
