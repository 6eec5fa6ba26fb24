#pragma once
#include "app/screens/CartaoVisual.h"
#include "app/screens/Tela.h"
#include "net/Servidor.h"
#include "ui/Botao.h"
#include "ui/Campo.h"
#include "ui/Painel.h"
#include <QPointer>
#include <optional>

class CadeiaCampos;

// Character creation on one server: the boy or girl look and a nickname,
// then "Criar e jogar".
class TelaPersonagem : public Tela {
    Q_OBJECT
public:
    // Limits the field and is checked again in validar. The hint and the error message spell out
    // 14, so change them together.
    static constexpr int MAXIMO = 14;
    TelaPersonagem(Aplicativo* app, std::optional<Servidor> servidor);
    ~TelaPersonagem() override;

    void montar(int largura, int altura) override;
    bool voltar() override;  // always taken: back home
    void entrar() override;
    void fechar() override;

    void enviar();
    void voltarInicio();
    void escolher(bool menino);
    // The server refused the nickname: its message stays on the field across rebuilds.
    void recusado(const QString& mensagem);

    const std::optional<Servidor>& servidor() const { return servidor_; }
    bool menino() const { return menino_; }
    bool enviando() const { return enviando_; }
    bool larga() const { return larga_; }
    // Beside the form, one look over the other (where side by side they would be strips).
    bool looksEmpilhados() const { return empilhados_; }
    QString apelidoDigitado() const { return apelidoDigitado_; }
    QString erroApelido() const { return erroApelido_; }
    Campo* apelido() const { return apelido_; }
    Botao* botaoCriar() const { return botaoCriar_; }
    CartaoVisual* cartaoMenino() const { return cartaoMenino_; }
    CartaoVisual* cartaoMenina() const { return cartaoMenina_; }
    Painel* cartao() const { return cartao_; }
    QString linhaServidor() const;

private:
    void marcarEscolha(bool pular);
    void validar(const QString& texto);
    // The title row and the server line; returns the y under them.
    double montarTitulo(Node* conteudo, double largura, double tamanho);
    // Label, field, hint and button from the form's top; returns the form's height.
    double montarForm(Node* form, double largura, double vao);
    // Rebuilds to show an error: a device check's (gone after the next rebuild), or with an
    // empty text the server's refusal kept in erroApelido_.
    void mostrarErro(const QString& local);

    std::optional<Servidor> servidor_;
    bool menino_ = true;
    bool enviando_ = false;
    bool aguardando_ = false;  // the field is delivering its final text
    bool larga_ = false;
    bool empilhados_ = false;
    QString apelidoDigitado_, erroApelido_, erroLocal_;
    bool semEntrada_ = false;
    // Null until the first montar, and again once the widget is deleted.
    QPointer<Campo> apelido_;
    QPointer<Botao> botaoCriar_;
    QPointer<CartaoVisual> cartaoMenino_, cartaoMenina_;
    QPointer<Painel> cartao_;
    // Created in the constructor and used without null checks.
    CadeiaCampos* cadeia_;
};
