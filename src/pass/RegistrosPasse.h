#pragma once
#include <QList>
#include <QString>
#include <optional>

// The records the pass model keeps, as the server's replies carry them.

// One reward of a level. `vinc` is absent when the server sent no binding
// flag for it: such a reward counts as bound wherever it is shown.
struct PremioPasse {
    int id = 0;    // item template id
    int qtd = 0;
    int dias = 0;  // 0: permanent
    std::optional<bool> vinc;

    bool vinculado() const { return vinc.value_or(true); }
};

struct NivelPasse {
    int nivel = 0;
    QList<PremioPasse> gratis;
    QList<PremioPasse> premium;  // the VIP track
};

struct MissaoPasse {
    int id = 0;
    int semana = 0;  // 0: daily, else the week from 1
    int tipo = 0;    // the server's kind, carried only
    int alvo = 0;
    int pontos = 0;
    QString texto;
};

struct ProgressoMissao {
    int progresso = 0;
    bool concluida = false;
    bool resgatada = false;
};

struct ItemLojaPasse {
    int lojaId = 0;
    int templateId = 0;
    int qtd = 0;
    int dias = 0;
    int preco = 0;
    int limite = 0;  // 0: no limit
    int comprados = 0;
};

// The answer to an action (reply 21); the model is not touched by it.
struct ResultadoPasse {
    int acao = 0;
    int codigo = 0;
    QString mensagem;
};
