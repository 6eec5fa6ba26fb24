#pragma once
#include "ui/Animacao.h"
#include "app/screens/Tela.h"
#include "runtime/Clock.h"
#include <QPointer>
#include <functional>
#include <optional>

#include "ui/Aureola.h"

#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include "runtime/Shape.h"

// The first screen: the brand, a status line and a progress bar that the
// launch flow drives step by step, turning into an error bar with "Sair"
// and "Tentar de novo" when a step fails.
class TelaAbertura : public Tela {
    Q_OBJECT
public:
    enum class Situacao { Trabalhando, Pronta, Erro };
    Q_ENUM(Situacao)

    explicit TelaAbertura(Aplicativo* app);
    ~TelaAbertura() override;

    std::function<void()> aoTentar;
    std::function<void()> aoSairApp;

    void passo(const QString& texto, double porcento);
    void erro(const QString& texto);
    void pronto(const QString& texto = QStringLiteral("Pronto"));
    QString textoPasso() const { return textoPasso_; }
    double alvoPorcento() const { return alvo_; }
    double porcentoMostrado() const { return mostrado_; }
    Situacao situacao() const { return situacao_; }
    bool chegou() const { return mostrado_ >= alvo_ - 0.5; }

    void montar(int largura, int altura) override;
    void entrar() override;
    void fechar() override;

    // What the bar shows, for layout code and tests.
    QString textoPorcento() const;
    // What the status line shows: the step before Pronta until the bar reaches its end.
    QString textoMostrado() const { return emEspera() ? textoAntes_ : textoPasso_; }
    // Pronta shows (check mark, green bar) once the bar has arrived; Trabalhando until then.
    Situacao situacaoMostrada() const;
    double larguraTrilho() const { return trilhoW_; }
    double larguraPreenchimento() const;
    bool linhaErroVisivel() const;
    bool brilhoVisivel() const;
    // The brand and the tagline are fully shown (start-up timing ends here).
    bool marcaNaTela() const;
    Botao* botaoSair() const { return sair_; }
    Botao* botaoTentar() const { return tentar_; }
    Node* barra() const { return barra_; }
    Aureola* brilhoMarca() const { return brilhoMarca_; }

private:
    bool emEspera() const;
    void montarBarra();
    void atualizarEstado();
    void desenharProgresso();
    void aoQuadro();
    void mostrarStatus();
    static void respirar(Aureola* brilho, double t);

    QString textoPasso_ = QStringLiteral("Iniciando…");
    QString textoAntes_;
    double alvo_ = 0;
    double mostrado_ = 0;
    Situacao situacao_ = Situacao::Trabalhando;
    std::optional<Situacao> iconeMostrado_;
    double trilhoW_ = 0;
    double larguraStatus_ = 0;
    Passo quadro_;
    Handle barraPendente_;
    bool jaMontada_ = false;
    bool subidaPendente_ = false;
    qint64 entrouEm_ = 0;
    QPointer<Aureola> brilhoMarca_;
    QPointer<Node> marca_, slogan_, barra_, icone_, linhaInfo_, linhaErro_, faixaBrilho_, banda_;
    QPointer<Rotulo> status_, porcento_;
    QPointer<Shape> preenchimento_;
    QPointer<Botao> sair_, tentar_;
};
