/*
 * Shows one item through a cell object made by the class space or, when that fails, through a
 * drawn square with a question mark and the template id. The constructor first looks the template
 * up in the item manager, then builds the cell under protegido, and draws the square unless the
 * build reported success. The static lookups take the same route to the manager and need no cell.
 * dispose takes down the cell first and then the node itself.
 */
#include "CelulaItem.h"
#include "kit/ArtePasse.h"
#include "kit/Protegido.h"
#include "kit/TextoPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/Shape.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

namespace {
// The game's calls here go straight through the meta-object, not through
// GameSpace (which turns an error into a default): what the game raises
// reaches `protegido`, which logs it.
QObject* modeloDoItem(const ClassSpace* espaco, int templateId)
{
    QObject* itens = GameSpace::instance(espaco, GameName::ItemManager);
    QObject* modelo = nullptr;
    // Without an item manager modelo stays null, so callers see the template as unknown.
    if (itens)
        QMetaObject::invokeMethod(itens, "getTemplateById", Qt::DirectConnection, Q_RETURN_ARG(QObject*, modelo),
                                  Q_ARG(int, templateId));
    return modelo;
}

void descartar(QObject* celula)
{
    QMetaObject::invokeMethod(celula, "dispose", Qt::DirectConnection);
}
}  // namespace

CelulaItem::CelulaItem(ClassSpace* espaco, ArtePasse& kit, int templateId, int qtd, int dias, double tamanho,
                       bool vinculado)
    : templateId_(templateId), tamanho_(tamanho), kit_(&kit)
{
    // The cell serves as a picture here, so its own pointer handling is switched off.
    setChildrenInteractive(false);
    // Stays false when the build raises as well as when it returns false, because the assignment
    // in the lambda is then never reached. Both cases end in the placeholder.
    bool feita = false;
    if (existe(espaco, &kit, templateId)) {
        protegido(&kit, QStringLiteral("celula do item %1").arg(templateId),
                  [&] { feita = montarCelula(espaco, qtd, dias, vinculado); });
        // Covers the failures that happen before celula_ is set. A cell whose build call failed is
        // already in celula_, so this message is left out for it.
        if (!feita && !celula_)
            kit.log(QStringLiteral("passe: celula do item %1: a celula do jogo nao veio").arg(templateId));
    }
    if (!feita)
        montarReserva(qtd);
}

bool CelulaItem::existe(const ClassSpace* espaco, const ArtePasse* kit, int templateId)
{
    bool achou = false;
    protegido(kit, QStringLiteral("item %1").arg(templateId),
              [&] { achou = modeloDoItem(espaco, templateId) != nullptr; });
    return achou;
}

QString CelulaItem::nomeDoJogo(const ClassSpace* espaco, const ArtePasse* kit, int templateId)
{
    QString nome;
    protegido(kit, QStringLiteral("nome do item %1").arg(templateId), [&] {
        if (QObject* t = modeloDoItem(espaco, templateId))
            nome = t->property("Name").toString();
    });
    return nome;
}

bool CelulaItem::montarCelula(ClassSpace* espaco, int qtd, int dias, bool vinculado)
{
    QObject* registro = espaco->create(QString::fromLatin1(GameName::InventoryItemInfo));
    if (!registro)
        return false;
    // Owned by this node, so the record lives as long as the picture that shows it.
    registro->setParent(this);
    registro->setProperty("TemplateID", templateId_);
    QObject* itens = GameSpace::instance(espaco, GameName::ItemManager);
    QObject* completo = GameSpace::call<QObject*>(itens, "fill", registro, registro);
    // fill may give nothing back; the bare record, with just its TemplateID, then goes to the
    // cell.
    if (!completo)
        completo = registro;
    completo->setProperty("IsBinds", vinculado);
    // Negative days become 0, and the count below is at least 1, so a quantity of 0 is stored as
    // 1.
    completo->setProperty("ValidDate", qMax(0, dias));
    completo->setProperty("Count", qMax(1, qtd));

    // The square the bag cell sizes itself by; nothing of it shows.
    auto* quadro = new Shape;
    quadro->beginFill(Qt::black, 0);
    quadro->drawRect(0, 0, tamanho_, tamanho_);
    quadro->endFill();

    QObject* celula = espaco->create(QString::fromLatin1(GameName::BagCell));
    auto* no = qobject_cast<Node*>(celula);
    // The cast also fails for a null object, so one branch serves both a missing cell and one that
    // is not a Node.
    if (!no) {
        delete celula;
        delete quadro;
        return false;
    }
    addChild(no);
    // Kept before build runs, so that after a failed or raising build montarReserva can find the
    // cell and discard it.
    celula_ = celula;
    if (!GameSpace::invoke(celula, "build", 0, completo, true, static_cast<QObject*>(quadro), false)) {
        delete quadro;
        return false;
    }
    celula->setProperty("allowDrag", false);
    // A number is shown from two items up; a single item hides it.
    if (qtd > 1)
        GameSpace::invoke(celula, "setCount", qtd);
    else
        GameSpace::invoke(celula, "setCountNotVisible");
    return true;
}

void CelulaItem::montarReserva(int qtd)
{
    // A cell that was attached but not finished must go before the placeholder is drawn, or both
    // would show. Clearing celula_ first makes celula() return null for a placeholder.
    if (celula_) {
        QObject* c = celula_;
        celula_ = nullptr;
        protegido(kit_, QStringLiteral("descarte da celula do item %1").arg(templateId_),
                  [c] { descartar(c); });
        if (auto* n = qobject_cast<Node*>(c))
            n->destroy();
    }
    reserva_ = true;
    auto* fundo = new Shape(this);
    fundo->beginFill(QColor(0x2A1A10), 0.55);
    fundo->drawRoundRect(2, 2, tamanho_ - 4, tamanho_ - 4, 8);
    fundo->endFill();
    addChild(TextoPasse::rotulo(QStringLiteral("?"), tamanho_ * 0.45, 0xF2E3C0, 0x2A1A10, 0, tamanho_ * 0.12,
                                tamanho_, RotuloPasse::Centro));
    QString id = QString::number(templateId_);
    // Template 1234 with a quantity of 3 reads "1234 x3"; with a quantity of 1 it is the bare id.
    if (qtd > 1)
        id += QStringLiteral(" x") + QString::number(qtd);
    addChild(TextoPasse::rotulo(id, 10, 0xFFFFFF, 0x000000, 0, tamanho_ - 17, tamanho_, RotuloPasse::Centro));
}

void CelulaItem::dispose()
{
    if (encerrado_)
        return;
    // Set before the cell is disposed, so a call that comes back here during the teardown returns
    // at once.
    encerrado_ = true;
    if (celula_) {
        QObject* c = celula_;
        protegido(kit_, QStringLiteral("descarte da celula do item %1").arg(templateId_),
                  [c] { descartar(c); });
    }
    destroy();
}
