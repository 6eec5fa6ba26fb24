#pragma once
#include "app/screens/Tela.h"
#include "data/Conta.h"
#include "app/screens/FichaConta.h"
#include "ui/Botao.h"
#include "ui/Campo.h"
#include "ui/Controle.h"
#include "ui/Controles.h"
#include "ui/Painel.h"
#include <QPointer>

// A forward declaration is enough because only a pointer is stored here; code that uses its
// members needs the full class.
class CadeiaCampos;

// The login screen: user and password, "remember", the remembered accounts
// as one-tap chips and, on wide screens, a column with the brand and the
// servers' status.
class TelaEntrar : public Tela {
    Q_OBJECT
public:
    TelaEntrar(Aplicativo* app, const QString& mensagem = {}, Controles::Mensagem tipo = Controles::Mensagem::Erro,
               const QString& usuario = {});
    ~TelaEntrar() override;

    void montar(int largura, int altura) override;
    void entrar() override;
    bool voltar() override { return false; }  // left to the system
    void fechar() override;

    void enviar();
    void escolherConta(const Conta& conta);

    QString usuarioDigitado() const { return usuario_; }
    QString senhaDigitada() const { return senha_; }
    bool lembrarMarcado() const { return lembrar_; }
    QString mensagem() const { return mensagem_; }
    Controles::Mensagem tipoMensagem() const { return tipo_; }
    bool ocupada() const { return ocupada_; }
    bool duasColunas() const { return duasColunas_; }
    bool compacta() const { return compacta_; }
    Campo* campoUsuario() const { return campoUsuario_; }
    Campo* campoSenha() const { return campoSenha_; }
    Botao* botaoEntrar() const { return botaoEntrar_; }
    Controle* caixaLembrar() const { return caixaLembrar_; }
    Painel* cartao() const { return cartao_; }
    const QList<QPointer<FichaConta>>& fichasCartao() const { return fichasCartao_; }
    const QList<QPointer<FichaConta>>& fichasColuna() const { return fichasColuna_; }
    // The entry standing for the accounts without a chip; none when every one has its chip.
    FichaMaisContas* maisContas() const { return maisContas_; }
    // The list of every remembered account, in a window.
    void abrirContas();

    // How many chips a row of that width, or a column of that height, shows, and whether
    // the "more accounts" entry follows them. Lengths in pixels.
    struct Fichas {
        int contas = 0;
        bool mais = false;
    };
    static Fichas fichasNaLinha(int contas, double largura);
    static Fichas fichasNaColuna(int contas, double altura, double passo, double mais);

private:
    void guardarValores();
    void validarEEntrar(const QString& usuario, const QString& senha);
    // The card's parts, top to bottom; each returns the y under what it placed.
    double montarCartao(Node* miolo, double largura);
    double montarTitulo(Node* miolo, double largura, double vao);
    double montarFichas(Node* miolo, double largura, double y);
    double montarRodape(Node* miolo, double largura, double y);
    void montarColuna(double x, double largura, double alturaMax);
    FichaConta* ficha(const Conta& c, double w, double h);
    FichaMaisContas* maisContas(int quantas, bool emLinha, double w, double h);

    QString usuario_, senha_;
    bool lembrar_ = true;
    QString mensagem_;
    Controles::Mensagem tipo_;
    QString erroUsuario_, erroSenha_;
    bool ocupada_ = false;
    bool aguardando_ = false;  // the fields are delivering their final texts
    bool duasColunas_ = false, compacta_ = false;
    QPointer<Campo> campoUsuario_, campoSenha_;
    QPointer<Botao> botaoEntrar_;
    QPointer<Controle> caixaLembrar_;
    QPointer<Painel> cartao_;
    QList<QPointer<FichaConta>> fichasCartao_, fichasColuna_;
    QPointer<FichaMaisContas> maisContas_;
    // Has no initializer, unlike the flags above, so the constructor must set it before anything
    // reads it.
    CadeiaCampos* cadeia_;
};
