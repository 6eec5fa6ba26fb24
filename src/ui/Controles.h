#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Node;
class Controle;

// Checkbox, switch, segmented choice and message box. Sizes in dp unless
// the name says px.
class Controles {
public:
    enum class Mensagem { Erro, Aviso, Ok };

    static Controle* caixinha(const QString& texto, bool marcada, std::function<void(bool)> aoMudar = nullptr);
    static bool marcada(const Node* caixinha);
    static Controle* chave(bool ligada, std::function<void(bool)> aoMudar = nullptr);
    static Controle* segmentos(const QStringList& opcoes, int i, double larguraDp,
                               std::function<void(int)> aoMudar = nullptr);
    static QVariant valor(const Node* controle);
    // `margemDp`: the inner margin; short screens pass a smaller one.
    static Node* caixaMensagem(const QString& texto, double larguraPx, Mensagem tipo = Mensagem::Erro,
                               double margemDp = 11);
};
