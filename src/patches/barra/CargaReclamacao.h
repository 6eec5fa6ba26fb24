#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

// Loading the complaint window's UI module under the game's small loading
// view, then opening the window. It listens to the loader and to the view
// until the module is in or the player closes the view; deleting it only
// stops listening (the game may be going away with it), cancelar() also
// takes down the view it opened.
class CargaReclamacao : public QObject {
    Q_OBJECT
public:
    static const char* const MODULO;  // "volofeedback"

    using Log = std::function<void(const QString&)>;

    CargaReclamacao(QObject* pequena, QObject* carregador, QObject* feedback, Log log, QObject* parent);
    ~CargaReclamacao() override;
    // Shows the small loading view at 0 and asks the loader for the module;
    // false, with a log line, when the game's view or loader lacks a signal
    // the load needs (it could never end).
    bool iniciar();
    void cancelar();

private slots:
    void progresso(QObject* evento);
    void completo(QObject* evento);
    void fechou();

private:
    void parar();
    QPointer<QObject> pequena_, carregador_, feedback_;
    Log log_;
    bool ativa_ = false;
};
