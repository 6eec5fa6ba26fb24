#pragma once
#include "runtime/Node.h"
#include <QImage>
#include <QString>

class Picture;

// The pass's hall icon: the art "salao" in one slot of LADO game units,
// smoothed and named under it like the column's icons, with a hand pointer;
// its children take no pointer so a click lands on it.
class PasseIcone : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vornak.pass.PasseIcone")
public:
    static constexpr int LADO = 75;  // also one slot of the game's icon column
    static constexpr int FIGURA = 58;  // the picture, as the column's icons
    static constexpr const char* NOME_INSTANCIA = "passeDeBatalha";

    // A null `arte` draws the icon's own emblem.
    explicit PasseIcone(const QImage& arte, Node* parent = nullptr);

    // Where the icon goes on `camada4` (layer 4), beside the game's left
    // column: one slot above the "Atividades e Premiacoes" icon of `camada3`
    // (or (10, 255) without it), or one slot above the column when the
    // column covers that place. `motivo` says which.
    struct Local {
        QPointF ponto;
        QString motivo;
    };
    static Local calcular(Node* camada3, Node* camada4);

    // The first node of `c` whose game class name is `classe`, looking
    // `fundo` levels down and never inside `pular`.
    static Node* acharPorClasse(Node* c, const QString& classe, int fundo, const QList<const Node*>& pular = {});
    static Node* acharAtividades(Node* camada3);

    // The emblem drawn when the art is missing.
    static QImage emblema();

private:
    Picture* figura_;
};
