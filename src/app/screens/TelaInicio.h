#pragma once
#include "app/screens/LinhaServidor.h"
#include "base/Medidas.h"
#include "app/screens/Tela.h"
#include "runtime/Clock.h"
#include "runtime/Shape.h"
#include "ui/Painel.h"
#include "ui/Rotulo.h"
#include <QPointer>

class Numero;

// The home screen: greeting, the server list with live status and "Jogar",
// the account chip and, on wide screens, the headline and the figures.
class TelaInicio : public Tela {
    Q_OBJECT
public:
    static constexpr int INTERVALO_MS = 30000;
    explicit TelaInicio(Aplicativo* app);
    ~TelaInicio() override;

    void montar(int largura, int altura) override;
    void entrar() override;  // queries the servers at once
    bool voltar() override { return false; }  // left to the controller
    void fechar() override;

    void atualizarNumeros(bool animar = true);
    void travarJogar(bool travar);
    void renovar();

    bool larga() const { return larga_; }
    int geracao() const { return geracao_; }
    qint64 mostrado() const { return mostrado_; }
    bool temporizadorAtivo() const { return temporizador_.active(); }
    const QList<QPointer<LinhaServidor>>& linhas() const { return linhas_; }
    QList<Botao*> botoesJogar() const;
    Rotulo* textoOnline() const { return textoOnline_; }
    Painel* cartao() const { return cartao_; }
    Node* chipConta() const { return chip_; }
    Node* outrosMundos() const { return outros_; }
    QString tituloLista() const { return tituloLista_; }
    Node* faixaTitulo() const { return faixa_; }

private:
    bool baixa() const { return alturaPx() / Medidas::u() < 400; }  // phones held sideways
    double montarCartao(Node* miolo, double largura, double alturaMax);
    // The card's header (avatar, greeting, name, tag); returns its height.
    double montarCabecalho(Node* miolo, double largura);
    // "OUTROS MUNDOS" and its box from y; returns the y under them.
    double montarOutrosMundos(Node* miolo, double largura, double y);
    void montarTopo(double w);
    void montarColuna(double x, double y, double largura, double altura);
    Node* linhaNumeros(bool compacta);
    void deslizarTitulo(int geracao, bool ida, double atraso);
    void jogar(LinhaServidor* linha);
    void vigiarJogar(QPointer<Botao> botao);

    bool larga_ = false;
    int geracao_ = 0;
    qint64 mostrado_ = -1;
    Handle temporizador_, vigia_;
    QList<QPointer<LinhaServidor>> linhas_;
    QPointer<Rotulo> textoOnline_;
    QPointer<Shape> pontoOnline_;
    bool pulsouOnline_ = false;
    QPointer<Painel> cartao_;
    QPointer<Node> chip_, outros_;
    QPointer<Node> faixa_;      // the light band gliding over the headline's last line
    QPointer<Node> brilho_;
    QString tituloLista_;
    double banda_ = 0, larguraTitulo_ = 0;
    Numero* numero_;    // the online figure being counted
    Numero* deslize_;   // the headline band's progress
};
