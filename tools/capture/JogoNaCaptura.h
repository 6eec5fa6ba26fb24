#pragma once
#include <QList>
#include <QObject>
#include <QPair>
#include <vector>
#include <QString>
#include <functional>
#include <memory>

class ClassSpace;
class Module;
class Node;
class Site;
class ManualClock;
class QTemporaryDir;
struct CapturaContexto;

// One run of the reference game for a capture: a demo site on a free
// loopback port, the loader fetched from it and loaded into a fresh space
// under `parent`, the demo account's session key as its credentials.
class JogoNaCaptura : public QObject {
    Q_OBJECT
public:
    JogoNaCaptura(CapturaContexto& ctx, Node* parent);
    ~JogoNaCaptura() override;

    // Loads this injection module into the game's space before the game, as
    // a session does, so the app's versions of the game's classes are in force.
    void usarInjecao(const QByteArray& modulo) { injecaoBytes_ = modulo; }
    // False (with the reason on standard error) when the hall did not come up.
    bool entrarNoSalao();
    ClassSpace* espaco() const { return space_.get(); }
    // Lets the network, the module threads and (unless `avancar` is false)
    // the game's clock run until `pronto` (false when `ms` of real time went
    // first); the clock then goes on to a whole PASSO_MS.
    bool esperar(const std::function<bool()>& pronto, int ms = 30000, bool avancar = true);
    static constexpr qint64 PASSO_MS = 1000;
    static constexpr qint64 SALAO_MS = 30000;  // the hall comes up at a multiple of this

private:
    QByteArray baixar(const QString& caminho, int* status = nullptr);
    QByteArray postar(const QString& rota, const QByteArray& json);
    ManualClock& clock_;
    quint32 semente_;
    Node* parent_;
    std::unique_ptr<QTemporaryDir> dados_;
    std::unique_ptr<Site> site_;
    // A module loaded into the game's space; null (reason on standard error) when it failed.
    std::unique_ptr<Module> carregar(const QString& nome, const QByteArray& bytes);
    QByteArray injecaoBytes_;
    std::unique_ptr<ClassSpace> app_;
    std::unique_ptr<ClassSpace> space_;
    std::unique_ptr<Module> injecao_;
    std::unique_ptr<Module> carregador_;
};
