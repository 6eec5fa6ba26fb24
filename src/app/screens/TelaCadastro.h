#pragma once
#include "app/screens/Tela.h"
#include "ui/Botao.h"
#include "ui/Campo.h"
#include "ui/Painel.h"
#include <QMap>
#include <QPointer>

class CadeiaCampos;

// The registration screen: user name, e-mail and the password twice,
// checked on the device; the server's refusals land beside their field.
class TelaCadastro : public Tela {
    Q_OBJECT
public:
    explicit TelaCadastro(Aplicativo* app);
    ~TelaCadastro() override;

    void montar(int largura, int altura) override;
    void entrar() override;
    bool voltar() override;  // always taken: back to the login screen
    void fechar() override;

    void enviar();
    void irParaEntrar();
    // Puts the server's wording of a taken name or address in the screen's own words.
    static QString traduzirErro(const QString& mensagem);
    static bool emailValido(const QString& email);

    // Keys: "nome", "email", "senha", "confirma".
    Campo* campo(const QString& chave) const { return campos_.value(chave); }
    QString valor(const QString& chave) const { return valores_.value(chave); }
    QString erro(const QString& chave) const { return erros_.value(chave); }
    QString mensagemGeral() const { return mensagemGeral_; }
    bool enviando() const { return enviando_; }
    bool larga() const { return larga_; }
    Botao* botaoCriar() const { return botaoCriar_; }
    Painel* cartao() const { return cartao_; }
    Node* caixaGeral() const { return caixaGeral_; }

private:
    void guardarValores();
    void validar();
    void responder(bool ok, const QString& mensagem);
    double montarConteudo(Node* miolo, double largura);

    QMap<QString, QString> valores_, erros_;
    QString mensagemGeral_;
    bool enviando_ = false;
    bool aguardando_ = false;  // the confirmation field is delivering its final text
    bool larga_ = false;
    QMap<QString, QPointer<Campo>> campos_;
    QPointer<Botao> botaoCriar_;
    QPointer<Painel> cartao_;
    QPointer<Node> caixaGeral_;
    CadeiaCampos* cadeia_;
};
