#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"

// The app's "loading.MainLoading": never shown inside the game. The game's
// loading progress and its "hall is ready" go to the app's loading screen,
// found as the class-level open screen of AppName::LoadingScreen, which the
// session's space resolves in the app's space above it.
class MainLoading : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "loading.MainLoading")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int progress READ progress WRITE setProgress)
    Q_PROPERTY(int frame READ progress WRITE setFrame)
    Q_PROPERTY(QObject* clearCacheBtn READ clearCacheBtn)
public:
    MainLoading(ClassSpace* space, ModuleServices* services, Node* parent = nullptr);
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
    // A call the loading screen refused: logged once per method.
    void recusado(const char* metodo);

    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QStringList recusados_;
    int progress_ = 0;
    bool enviado_ = false;
    Node* clearCacheBtn_;
};
