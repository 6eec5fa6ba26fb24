#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/ModuleServices.h"
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class Node;
class Text;

// The clock plate's class object: the plate picture, decoded once and
// shared by every plate of the session.
class PlacaRelogioClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool imagemPronta READ imagemPronta)
public:
    explicit PlacaRelogioClasse(ModuleServices* services) : services_(services) {}
    // Null when the picture could not be decoded (logged once).
    QImage imagem();
    bool imagemPronta() const { return !imagem_.isNull(); }

private:
    QPointer<ModuleServices> services_;
    QImage imagem_;
    bool tentou_ = false;
};

// The clock plate on the toolbar's shortcut button: the plate picture as
// the button's background and, on top, the game server's weekday, date and
// time, refreshed every second while the button is on the display.
class PlacaRelogio : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vornak.patches.PlacaRelogio")
    Q_PROPERTY(QString texto READ texto)
    Q_PROPERTY(bool relogioAtivo READ relogioAtivo)
    Q_PROPERTY(QObject* rotulo READ rotulo)
public:
    static const char* const NOME;     // qualified name of its class
    static const char* const IMAGEM;   // the plate picture's name
    static constexpr qint64 FUSO_RESERVA_MS = -10800000;  // UTC-3, without the game's clock
    static constexpr qint64 INTERVALO_MS = 1000;

    PlacaRelogio(ClassSpace* space, ModuleServices* services, Node* botao, QObject* parent = nullptr);
    ~PlacaRelogio() override;

    QString texto() const { return ultimo_; }
    bool relogioAtivo() const { return timer_.active(); }
    QObject* rotulo() const;

    Q_INVOKABLE void dispose();

    // The game server's wall clock now, in the UTC fields of the answer.
    QDateTime agora();
    // "Sáb 20/12 • 16:35" from the UTC fields of `t`.
    static QString formatar(const QDateTime& t);

private slots:
    void palcoMudou();

private:
    void vestirBotao();
    void mostrarHora();
    void iniciarRelogio();
    void log(const QString& linha) const;

    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QPointer<Node> botao_;
    QPointer<Text> texto_;
    QPointer<QObject> tempo_;  // the game's time manager class, once found
    Handle timer_;
    QString ultimo_;
    bool avisado_ = false;
    bool encerrada_ = false;
};
