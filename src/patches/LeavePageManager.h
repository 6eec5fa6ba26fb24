#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"

// The app's "volo.manager.LeavePageManager" (all class-level, so this is
// the class object): the web game's departures. While the session's hook is
// on (aoSairLigado), a departure to the login page is handed to the session
// as aoSair(kind, message), "login" or "queda"; without it the web game's
// own way applies, as far as it means anything inside the app. A game class
// it needs that is missing, or a call into one that fails, raises to the
// game that called it (std::runtime_error), as the game's own class would.
class LeavePageManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.LeavePageManager")
    Q_PROPERTY(bool aoSairLigado READ aoSairLigado WRITE setAoSairLigado)
public:
    LeavePageManager(ClassSpace* space, ModuleServices* services);

    bool aoSairLigado() const { return ligado_; }
    void setAoSairLigado(bool v) { ligado_ = v; }

    Q_INVOKABLE void leaveToLoginPath();
    Q_INVOKABLE void forcedToLoginPath(const QString& message);
    Q_INVOKABLE void leaveToLoginPurely() {}
    Q_INVOKABLE QObject* showFillFrame(const QString& message);
    Q_INVOKABLE void leaveToFillPath();
    Q_INVOKABLE void setFavorite(bool) {}

private slots:
    void respostaRecarga(int codigo);

signals:
    void aoSair(const QString& tipo, const QString& mensagem);

private:
    QObject* classe(const char* nome) const;
    QObject* instancia(const char* nome, const char* campo = "Instance") const;
    template<class... A>
    void chamar(QObject* o, const char* metodo, const A&... a) const;
    QString traduzir(const char* chave) const;
    QString caminho(const char* metodo) const;
    bool desktop() const;
    void somar() const;

    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QPointer<QObject> alerta_;
    bool ligado_ = false;
};
