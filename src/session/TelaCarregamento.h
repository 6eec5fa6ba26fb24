#pragma once
#include "runtime/AppNames.h"
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVector>
#include <functional>

class Fundo;
#include "runtime/Shape.h"
#include "ui/BarraProgresso.h"
#include "ui/Rotulo.h"

// The full-screen view over the game from the start of a session until its
// hall is on screen: logo, a gold progress bar with its percentage, a status
// line and a rotating tip. The percentage blends the app's download of the
// loader module, the game's own loader (through the app's MainLoading) and
// the game's state read from its classes. It steps aside while the game
// shows one of its windows and fades out once the hall is ready.
class TelaCarregamento : public Node {
    Q_OBJECT
public:
    // Qualified name under which the app's space holds the class-level open screen.
    static constexpr const char* NOME_CLASSE = AppName::LoadingScreen;

    static constexpr qint64 DICA_MS = 7000;
    static constexpr qint64 DICA_FADE_MS = 450;
    static constexpr qint64 ESPERA_FIM_MS = 950;
    static constexpr qint64 BRILHO_MS = 420;
    static constexpr qint64 FADE_MS = 650;
    static constexpr qint64 SEM_AVISO_MS = 10000;
    static constexpr int MAX_FAISCAS = BarraProgresso::MAX_FAISCAS;

    static const QStringList& dicas();
    // Registers the class in the app's own space, so injected code finds the open screen.
    static void registrar(ClassSpace& espacoApp);

    // `espacoApp`: the app's own space; the screen is its class-level `atual` while open.
    explicit TelaCarregamento(ClassSpace* espacoApp = nullptr);
    ~TelaCarregamento() override;

    std::function<void()> aoTerminar;
    // The game's hall is up (once).
    std::function<void()> aoSalao;

    // Where the game's classes are looked up; null: the app's own space.
    void setDominio(ClassSpace* espaco);

    void montar(double largura, double altura, QRectF seguro = QRectF());
    Q_INVOKABLE void progressoApp(double fracao);
    Q_INVOKABLE void carregadorPronto();
    Q_INVOKABLE void progressoCarregador(double pc);
    Q_INVOKABLE void salaoPronto();
    Q_INVOKABLE void acabar(const QString& motivo);
    bool ativa() const { return !fechada_; }

    QString fase() const { return fase_; }
    double alvoPorcento() const { return alvo_; }
    double porcentoMostrado() const { return mostrado_; }
    QString textoPasso() const { return textoPasso_; }
    double pcCarregador() const { return pcCarregador_; }
    int dicaAtual() const { return dica_; }
    double opacidadeDica() const;
    bool escondida() const { return escondida_; }
    int faiscas() const { return barra_ ? barra_->faiscas() : 0; }
    Rotulo* rotuloPorcento() const { return barra_ ? barra_->rotulo() : nullptr; }
    BarraProgresso* barra() const { return barra_; }
    Rotulo* rotuloPasso() const { return rotuloPasso_; }
    Rotulo* rotuloDica() const { return rotuloDica_; }
    Rotulo* rotuloTituloDica() const { return rotuloTituloDica_; }
    Node* logo() const { return logo_; }
    QRectF retanguloBarra() const;

private:
    void aoQuadro();
    void subirAlvo(double v);
    void mudarPasso(const QString& texto);
    void acompanharJogo(double dt);
    void conferirJanela();
    void trocarDica();
    void mostrarDica();
    void desenharBarra(double dt);
    void registrarAtual(QObject* valor);
    double segundos() const;

    // The game's classes, each looked up once per class space.
    ClassSpace* espaco() const;
    void conferirEspaco();
    bool logado();
    QString estadoJogo();
    double progressoSmallLoading();
    QObject* janelaNaFrente();

    QPointer<ClassSpace> espacoApp_, dominio_, espacoDasClasses_;
    QPointer<QObject> socketManager_, stateManager_, smallLoading_, layerManager_;
    const QMetaObject* frame_ = nullptr;

    QString fase_ = QStringLiteral("app");
    double alvo_ = 0, mostrado_ = 0;
    QString textoPasso_ = QStringLiteral("Carregando recursos…");
    double pcCarregador_ = -1;
    qint64 inicio_ = 0, fimEm_ = 0, brilhoEm_ = 0, salaoEm_ = 0, ultimoQuadro_ = 0;
    int dica_ = 0;
    qint64 dicaEm_ = 0;
    bool dicaVista_ = false;
    bool fechada_ = false;
    bool escondida_ = false;
    Handle quadro_;

    // Layout, rebuilt by montar.
    double largura_ = 0, altura_ = 0;
    QRectF seguro_;
    Fundo* fundo_ = nullptr;
    QPointer<Node> conteudo_, logo_;
    QPointer<BarraProgresso> barra_;
    QPointer<Shape> brilhoLogo_;
    QPointer<Rotulo> rotuloPasso_, rotuloDica_, rotuloTituloDica_;
    double larguraBarra_ = 0, alturaBarra_ = 0;
};
