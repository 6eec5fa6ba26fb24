#pragma once
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

// Options of one tween; every field may stay at its default.
struct OpcoesAnimacao {
    double atraso = 0;            // seconds; not a number or <= 0: none
    QString curva;                // empty: "suave"
    std::function<void()> fim;    // run once when the tween completes normally
    std::function<void(double)> cada;  // run on every step with the eased progress
    bool enfeite = false;         // decorative: does not count for rodando()
};

// One tween; para() hands it back as the caller's handle.
struct Tween {
    QPointer<QObject> alvo;
    QMap<QString, double> de;
    QMap<QString, double> para;
    double inicio = 0;
    double dur = 1;
    QString curva;
    std::function<void()> fim;
    std::function<void(double)> cada;
    bool enfeite = false;
    bool comecou = false;
    bool morta = false;
    // Engine bookkeeping.
    QObject* chave = nullptr;  // the target's address, the porAlvo key
    bool removida = false;
    bool salto = false;  // animations are off: complete on the first step
};
using TweenRef = std::shared_ptr<Tween>;

// Options of a frame step.
struct OpcoesPasso {
    bool enfeite = false;   // decorative: does not count for rodando()
    qint64 intervaloMs = 0;  // run at most this often; 0: every frame
};

// Engine bookkeeping of one frame step.
struct EstadoPasso {
    QPointer<QObject> dono;
    bool semDono = false;  // lives until stopped
    std::function<void()> fn;
    OpcoesPasso opcoes;
    qint64 ultimo = 0;
    bool morto = false;
};

// A frame step's handle: the step runs on every frame of the engine's driver
// (no more often than its interval) until stopped or until its owner goes.
// Copies share the step; parar() is safe any number of times.
class Passo {
public:
    void parar();
    bool ativo() const;

private:
    friend class Animacao;
    std::shared_ptr<EstadoPasso> e_;
};

// The launcher's one tween engine, stepped by the runtime clock's frames.
// Targets are display nodes (properties "alpha", "x", "y", "scaleX",
// "scaleY", "rotation") or any QObject with numeric Qt properties.
class Animacao {
public:
    static TweenRef para(QObject* alvo, double segundos, const QMap<QString, double>& props,
                         const OpcoesAnimacao& opcoes = {});
    // Stops the target's tweens; with names, only those animating one of them.
    static void parar(QObject* alvo, const QStringList& props = {});
    // Per-frame work of a widget (a spinner, a drift, an inertia) driven by
    // the same frame driver as the tweens, so rodando() sees it too.
    // With no owner the step lives until stopped.
    static Passo cadaQuadro(QObject* dono, std::function<void()> fn, const OpcoesPasso& opcoes = {});
    static bool rodando();

    static double curva(const QString& nome, double k);
    static double bezier(double x1, double y1, double x2, double y2, double k);

    // Counts a one-number holder's "v" to `ate`, showing it rounded on every step.
    static TweenRef contar(QObject* numero, double ate, double segundos, std::function<void(qint64)> mostrar);
    static qint64 arredondar(double v);  // nearest integer, halves up

    static double ler(QObject* alvo, const QString& nome);
    static void escrever(QObject* alvo, const QString& nome, double valor);

    static int ativas();  // registered tweens, stopped ones included
    static int passos();  // frame steps still running
    static void reiniciar();  // tests: drop every tween, step and the frame driver

private:
    static void avancarQuadro();
    static void avancarPassos(qint64 agora);
    static void comecar(Tween& t);
};
