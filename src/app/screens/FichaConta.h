#pragma once
#include "data/Conta.h"
#include "runtime/Node.h"
#include <functional>

class Rotulo;

// One remembered account as a one-tap chip: initials, name, character or
// password state, and an arrow. A narrow chip drops the arrow, takes a
// smaller square and shows the first name alone before it cuts one.
class FichaConta : public Node {
    Q_OBJECT
public:
    FichaConta(const Conta& conta, bool temSenha, double larguraPx, double alturaPx, Node* parent = nullptr);
    // Below this width (dp) a chip takes its narrow form.
    static constexpr double ESTREITA = 160;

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

// The entry that stands for the remembered accounts a screen has no room
// for: "+N" over "contas" in a row of chips, or "Mais N contas salvas" as a
// row under stacked chips. A tap opens the list of every account.
class FichaMaisContas : public Node {
    Q_OBJECT
public:
    FichaMaisContas(int quantas, bool emLinha, double larguraPx, double alturaPx, Node* parent = nullptr);

    std::function<void()> aoTocar;
    QString texto() const;

private:
    QList<Rotulo*> rotulos_;
};
