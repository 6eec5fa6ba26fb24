#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ClassSpace;
class Module;
class Node;
class Site;
class ManualClock;
class QTemporaryDir;

// One run of the reference game for a capture: a demo site on a free
// loopback port, the loader fetched from it and loaded into a fresh space
// under `parent`, the demo account's session key as its credentials.
class JogoNaCaptura : public QObject {
    Q_OBJECT
public:
    JogoNaCaptura(ManualClock& clock, Node* parent);
    ~JogoNaCaptura() override;

    // False (with the reason on standard error) when the hall did not come up.
    bool entrarNoSalao();
    ClassSpace* espaco() const { return space_.get(); }
    // Loads this module (the app's injection module) into the space before the game, as a session does.
    void injetar(const QByteArray& modulo) { injecao_ = modulo; }
    // Lets the network, the module threads and the game's clock run until `pronto`.
    bool esperar(const std::function<bool()>& pronto, int ms = 30000);

private:
    QByteArray baixar(const QString& caminho, int* status = nullptr);
    QByteArray postar(const QString& rota, const QByteArray& json);
    ManualClock& clock_;
    Node* parent_;
    std::unique_ptr<QTemporaryDir> dados_;
    std::unique_ptr<Site> site_;
    std::unique_ptr<ClassSpace> space_;
    QByteArray injecao_;
    std::unique_ptr<Module> injetado_;  // outlives the game it was loaded under
    std::unique_ptr<Module> carregador_;
};
