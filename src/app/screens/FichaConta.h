#pragma once
#include "data/Conta.h"
#include "runtime/Node.h"
#include <functional>

class Rotulo;

// One remembered account as a one-tap chip: initials, name, character or
// password state, and an arrow.
class FichaConta : public Node {
    Q_OBJECT
public:
    FichaConta(const Conta& conta, bool temSenha, double larguraPx, double alturaPx, Node* parent = nullptr);

    std::function<void()> aoEscolher;

    const Conta& conta() const { return conta_; }
    QString textoIniciais() const;
    QString textoNome() const;
    QString textoDetalhe() const;

    // Up to two letters or digits of the name, upper case; "?" when it has none.
    static QString iniciais(const QString& nome);
    static QString detalhe(const Conta& conta, bool temSenha);

private:
    Conta conta_;
    Rotulo* iniciais_ = nullptr;
    Rotulo* nome_ = nullptr;
    Rotulo* detalhe_ = nullptr;
};
