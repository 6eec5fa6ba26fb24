#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include <QPointer>
#include <functional>

class InputField;
class Rotulo;
class Shape;

// The launcher's text input: a box with an optional icon, guide text, a
// password eye or a character counter, a focus ring and an error line.
class Campo : public Node {
    Q_OBJECT
public:
    // Width and height are in dp. A maximo of 0 means no counter, and an empty restringir sets no
    // restriction.
    Campo(double larguraDp, const QString& textoGuia, const QString& icone = QString(), bool senha = false,
          int maximo = 0, const QString& restringir = QString(), double alturaDp = 46, Node* parent = nullptr);
    ~Campo() override;

    std::function<void()> aoConfirmar;
    // Runs after edits in the field, not after setValor().
    std::function<void()> aoMudar;

    int altura() const { return h_; }
    int larguraCampo() const { return w_; }
    double alturaTotal() const;

    QString valor() const;
    void setValor(const QString& texto);
    void valorFinal(std::function<void(const QString&)> pronto);
    void erro(const QString& mensagem);
    bool temErro() const { return temErro_; }
    QString textoErro() const;
    void focar();
    bool focado() const { return focado_; }
    bool tremendo() const { return tremendo_; }
    bool revelada() const { return revelada_; }
    // The counter counts what the form keeps of the text: without the spaces at its ends.
    void contarAparado(bool sim);
    // Once filled or focused, the guide stays as a small caption at the box's top.
    void legendaFixa();
    Rotulo* legenda() const { return legenda_; }

    // Parts, for tests and layout code.
    InputField* tf() const { return tf_; }
    Rotulo* guia() const { return guia_; }
    // Null for password fields and for fields without a maximum.
    Rotulo* contador() const { return contador_; }
    Rotulo* rotuloErro() const { return erro_; }
    // Null unless this is a password field.
    Node* olho() const { return olho_; }

    // Final: afterwards focar() does nothing and the callbacks are gone.
    void encerrar();

private:
    void redesenhar();
    void desenharOlho();
    void mudou();
    void mostrarContagem();
    void mostrarGuia();
    void tremer(double x0);
    void passoTremor(double x0, int i);

    int w_ = 0, h_ = 0;
    bool senha_ = false, revelada_ = false, aparado_ = false;
    int maximo_ = 0;
    QString nomeIcone_;
    Shape* anel_ = nullptr;
    Shape* moldura_ = nullptr;
    Shape* icone_ = nullptr;
    InputField* tf_ = nullptr;
    Rotulo* guia_ = nullptr;
    Rotulo* legenda_ = nullptr;
    QString guiaInteira_;
    double yTexto_ = 0;
    Rotulo* contador_ = nullptr;
    Rotulo* erro_ = nullptr;
    Node* olho_ = nullptr;
    Shape* iconeOlho_ = nullptr;
    bool temErro_ = false;
    bool focado_ = false;
    bool tremendo_ = false;
    // True only while setValor() writes, so mudou() can tell it from typing.
    bool escrevendo_ = false;
    bool encerrado_ = false;
    // The delayed start of the shake and the delayed read of valorFinal().
    Handle tremor_, final_;
};
