#pragma once
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "runtime/ClassSpace.h"
class Stage;

// Decides the stage's frame rate while the game is shown: the loading rate,
// the player's chosen rate, less when the player left a quiet screen idle, a
// cap in the battle mode that cannot stand a high rate and, when enabled, a
// background rate without focus. It also keeps the time of the last input
// and sets its rate back when something else changed it. One per app run.
class ControleFps : public QObject {
    Q_OBJECT
public:
    static constexpr int MINIMO = 30;
    static constexpr int MAXIMO = 60;
    static constexpr int PADRAO = 30;
    static constexpr int FUNDO = 10;
    static constexpr int ESPERA_FUNDO_MS = 1500;
    static constexpr int TETO_NATAL = 45;
    static constexpr int MODO_NATAL = 40;
    static constexpr int CARREGANDO = 60;
    static constexpr int PARADO1_MS = 20000;
    static constexpr int PARADO1 = 24;
    static constexpr int PARADO2_MS = 90000;
    static constexpr int PARADO2 = 12;
    static constexpr int MAX_LINHAS_POR_FORA = 5;

    // `espacoApp`: the app's own class space, used while no game space is set.
    explicit ControleFps(Stage& palco, ClassSpace* espacoApp = nullptr);
    ~ControleFps() override;
    // Stops listening to the stage; later input and focus do nothing.
    void encerrar();

    // -1 unless `v` as text is 1 to 4 digits with optional blanks around;
    // otherwise clamped to 30..60.
    static int lerFps(const QVariant& v);

    int alvo() const { return alvo_; }
    void setAlvo(int fps) { alvo_ = fps; }
    bool carregando() const { return carregando_; }
    void setCarregando(bool c) { carregando_ = c; }
    bool economiaParado() const { return economiaParado_; }
    void setEconomiaParado(bool e) { economiaParado_ = e; }
    bool reduzirNoFundo() const { return reduzirNoFundo_; }
    bool segundoPlano() const { return segundoPlano_; }
    bool ativo() const { return ativo_; }
    bool reduzidoParado() const { return reduzidoParado_; }
    QString motivoAlvo() const { return motivoAlvo_; }
    double ultimoAplicado() const { return ultimoAplicado_; }
    int mudancasPorFora() const { return mudancasPorFora_; }
    qint64 ultimaEntrada() const { return ultimaEntrada_; }

    // Where the game's classes are looked up; null: the app's own space.
    ClassSpace* dominio() const { return dominio_; }
    void setDominio(ClassSpace* espaco);

    qint64 msParado() const;
    bool emPartida();
    bool semFoco() const;
    QStringList configurar(const QMap<QString, QString>& opcoes);
    void vigiar();
    void soltarJogo();
    void ligarDiagFoco();

    // The current battle object of the game, or null (outside a battle or on any error).
    QObject* partidaAtual();
    // The game's state ("main", "dungeon", ...), "" when unknown.
    QString estadoJogo();

private:
    int calcularAlvo();
    void entrada();
    void mudouFoco(bool ativo);
    ClassSpace* espacoEmUso() const;
    void conferirEspaco();

    Stage* palco_;
    QPointer<ClassSpace> espacoApp_;
    QPointer<ClassSpace> dominio_;
    QList<int> ouvintes_;
    bool encerrado_ = false;
    bool diagFoco_ = false;

    int alvo_ = PADRAO;
    bool carregando_ = false;
    bool economiaParado_ = true;
    bool reduzirNoFundo_ = false;
    bool segundoPlano_ = false;
    bool ativo_ = true;
    qint64 semFocoDesde_ = 0;
    qint64 ultimaEntrada_ = 0;
    bool reduzidoParado_ = false;
    QString motivoAlvo_;
    double ultimoAplicado_ = 0;
    int mudancasPorFora_ = 0;

    // The game's classes, looked up once per class space.
    QPointer<ClassSpace> espacoDasClasses_;
    QPointer<QObject> gerenciadorJogo_;
    QPointer<QObject> gerenciadorEstado_;
};
