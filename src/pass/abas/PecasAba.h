#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class ArtePasse;
class BotaoArte;
class ModeloPasse;
class Node;
class RotuloPasse;

// Pieces the tabs and dialogs share.
namespace PecasAba {

// An image button with a centred, outlined label (none when `texto` is empty).
BotaoArte* botao(ArtePasse& kit, const QString& arte, const QString& texto, std::function<void()> acao, double x,
                 double y, double tam = 13);
// The fill of the level bar: the whole bar at the top level, else the
// points inside the level over the points per level, within 0..1.
double preenchimento(const ModeloPasse& m);
// "pontos/por nível" (full at the top level).
QString textoPontos(const ModeloPasse& m);
// The level bar: frame art with its fill art masked to the filled part.
Node* barraNivel(ArtePasse& kit, const ModeloPasse& m, const QString& moldura, const QString& cheio, double largura);
// The label naming the pass held, in its colours.
RotuloPasse* linhaPasse(const ModeloPasse& m, const QString& texto, double tam, double x, double y, double largura);

// The ones of `l` still alive.
template<class T>
QList<T*> vivos(const QList<QPointer<T>>& l)
{
    QList<T*> r;
    for (const QPointer<T>& p : l)
        if (p)
            r.append(p.data());
    return r;
}

}  // namespace PecasAba
