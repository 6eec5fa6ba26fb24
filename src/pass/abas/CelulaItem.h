#pragma once
#include "runtime/Node.h"
#include <QPointer>

class ArtePasse;
class ClassSpace;

// One item picture, drawn by the game's own bag cell; a placeholder with the
// template id when the game does not know the item or the cell fails.
class CelulaItem : public Node {
    Q_OBJECT
public:
    CelulaItem(ClassSpace* espaco, ArtePasse& kit, int templateId, int qtd, int dias, double tamanho = 68,
               bool vinculado = true);
    // The game knows this item template. `kit` logs a failing look (may be null).
    static bool existe(const ClassSpace* espaco, const ArtePasse* kit, int templateId);
    // The template's name, or empty.
    static QString nomeDoJogo(const ClassSpace* espaco, const ArtePasse* kit, int templateId);

    int templateId() const { return templateId_; }
    QObject* celula() const { return celula_; }
    bool reserva() const { return reserva_; }
    Q_INVOKABLE void dispose();

private:
    bool montarCelula(ClassSpace* espaco, int qtd, int dias, bool vinculado);
    void montarReserva(int qtd);
    int templateId_;
    double tamanho_;
    QPointer<QObject> celula_;
    QPointer<ArtePasse> kit_;
    bool reserva_ = false;
    bool encerrado_ = false;
};
