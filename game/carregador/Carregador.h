#pragma once
#include "carregador/GameConfig.h"
#include "runtime/Clock.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>

class ClassSpace;
class Module;
class ModuleServices;
class Node;

// The loader's one run, from the root's credentials to the hall: reads the
// configuration, fetches the main module and its art with progress, loads
// them into its own space, connects the game's socket, logs in, moves the
// state from "login" to "main", builds the hall and hides MainLoading.
// It ends once: in the hall (done), or through
// LeavePageManager.forcedToLoginPath(message) on any failure; after that
// only a drop of the connection is reported (once).
class Carregador : public QObject {
    Q_OBJECT
public:
    static constexpr const char* MAIN_MODULE = "cliente.vmod";
    static constexpr const char* ART = "cliente-arte.cbor";
    static constexpr qint64 LOGIN_DEADLINE_MS = 20000;
    // Largest files taken from the site; a bigger one is cut off as a failure.
    static constexpr qint64 MAIN_MAX = qint64(64) << 20;
    static constexpr qint64 ART_MAX = qint64(16) << 20;
    enum class Step { Waiting, Config, Download, Art, Loading, Connecting, LoggingIn, Hall, Done, Left };
    Q_ENUM(Step)

    Carregador(ClassSpace& space, ModuleServices& services);
    ~Carregador() override;
    Step step() const { return step_; }

private slots:
    void onConnected();
    void onClosed();
    void onSocketError(const QString& why);
    void onPacket(QObject* packageIn);
    void onHallBuilt();
    void onLoadingComplete();

private:
    void watchRoot();
    void start();
    void configRead(const QByteArray& xml);
    void mainFetched(const QByteArray& bytes);
    void artFetched(const QByteArray& bytes);
    void mainLoaded();
    void loggedIn(QObject* packageIn);
    void checkHallData();
    void progress(int pc);
    // Downloads `url` whole within `max` bytes, moving the progress from `from` to `to`.
    void fetch(const QString& url, qint64 max, int from, int to, void (Carregador::*then)(const QByteArray&));
    void leave(const QString& message);
    void setState(const QString& state);
    QObject* classObject(const char* name) const;
    QObject* instance(const char* name) const;

    ClassSpace& space_;
    ModuleServices& services_;
    Step step_ = Step::Waiting;
    QString user_, key_, configUrl_;
    GameConfig config_;
    QByteArray mainBytes_, art_;
    Handle watch_, deadline_, load_;
    Node* gameLayer_ = nullptr;
    QPointer<QObject> loading_;
    QPointer<Module> main_;
    QPointer<QObject> hall_;
    bool asked_ = false;
    int lastProgress_ = -1;
};
