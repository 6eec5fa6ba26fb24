/*
 * Builds one row of a level table: background and separators at construction, then a title, then a
 * line of cells made from strings or from item templates. Both content setters store their input,
 * clear the earlier cells and build new ones from left to right. The cells are kept in a shared
 * list, and each carries a "cell" property that cellTexts reads back. The cross value, interceptor
 * and analysis function are read only while cells are built, so they must be set before the
 * content.
 */
#include "PrivilegeViewItem.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"

PrivilegeViewItem::PrivilegeViewItem(ClassSpace* space, int kind, const QString& extra, Node* parent)
    : Node(parent), jogo_(space), tipo_(kind), extra_(extra)
{
    jogo_.parte(QStringLiteral("vip.PrivilegeViewItemBg"), this);
    jogo_.parte(QStringLiteral("vip.PrivilegeViewItemSeperators"), this);
}

void PrivilegeViewItem::setItemTitleText(const QString& t)
{
    titulo_ = t;
    if (auto* rotulo = qobject_cast<Text*>(jogo_.parte(QStringLiteral("vip.PrivilegeViewItemTitleTxt"), this))) {
        rotulo->setWrapWidth(140);
        rotulo->setText(t);
        // Lines can be counted only once width and text are set. A title that wraps at 140 moves 7
        // units up from where its part was placed.
        if (rotulo->lineCount() > 1)
            rotulo->setY(rotulo->y() - 7);
    }
}

void PrivilegeViewItem::setItemContent(const QStringList& valores)
{
    valores_ = valores;
    limpar();
    // An analysis function replaces the default cells entirely. It gets the row itself, so it can
    // still call celulas, and must hand its own nodes to guardarCelula or limpar will not remove
    // them.
    if (analisar_)
        analisar_(*this, valores);
    else
        celulas(valores);
}

void PrivilegeViewItem::limpar()
{
    // The pointers turn null when a node is destroyed elsewhere, hence the check before each
    // destroy.
    for (const QPointer<Node>& c : celulas_)
        if (c)
            c->destroy();
    celulas_.clear();
}

void PrivilegeViewItem::celulas(const QStringList& valores)
{
    QPointF em = jogo_.ponto(QStringLiteral("vip.levelPrivilegeItemTxtStartPos"));
    for (const QString& valor : valores) {
        auto* texto = qobject_cast<Text*>(jogo_.parte(QStringLiteral("vip.PrivilegeViewItemTxt"), this));
        if (!texto)
            return;
        // The part's own boxWidth sets the column width, with 40 as fallback. At 40 the columns
        // start at 0, 45, 90 and so on from the start point.
        const double caixa = texto->property("boxWidth").isValid() ? texto->property("boxWidth").toDouble() : 40;
        texto->setPos(em);
        texto->setProperty("cell", valor);
        // A cross or a tick stands right-aligned in the text's box instead of the text.
        const bool sim = tipo_ == TRUE_FLASE_TYPE && valor == QLatin1String("1");
        // The raw value is tested, before the interceptor changes it. In a TRUE_FLASE_TYPE row "1"
        // gives a tick and anything else a cross; in the other kinds only the crossFilter value,
        // "0" by default, gives a cross.
        if (valor == cruz_ || tipo_ == TRUE_FLASE_TYPE) {
            if (Node* marca = jogo_.parte(sim ? QStringLiteral("vip.PrivilegeViewItem.Tick") : QStringLiteral("vip.PrivilegeViewItem.cross"), this)) {
                marca->setPos(em.x() + caixa - marca->width(), em.y() - 2);
                marca->setProperty("cell", sim ? QStringLiteral("tick") : QStringLiteral("cross"));
                celulas_.append(marca);
            }
            // The text was needed only for its box width; the mark takes its place.
            texto->destroy();
        } else {
            // The interceptor runs before the unit is added, so it never sees the unit: "10" with
            // the extra "%" shows "10%".
            QString mostrado = interceptor_ ? interceptor_(valor) : valor;
            if (tipo_ == UNIT_TYPE)
                mostrado += extra_;
            texto->setText(mostrado);
            texto->setProperty("cell", mostrado);
            celulas_.append(texto);
            if (tipo_ == GRAPHICS_TYPE) {
                if (Node* figura = jogo_.figura(extra_, this)) {
                    // The figure takes the right end of the box and the text wraps in the rest:
                    // box 40 and figure 12 leave 28. The minimum of 1 keeps the wrap width
                    // positive when the figure fills the box.
                    const double w = caixa - figura->width();
                    texto->setWrapWidth(std::max(1.0, w));
                    figura->setPos(em.x() + w, em.y() - 1);
                }
            }
        }
        em.rx() += caixa + 5;
    }
}

void PrivilegeViewItem::setItemContentForIcontype(const QVariantList& modelos)
{
    modelos_ = modelos;
    limpar();
    const QPointF em = jogo_.ponto(QStringLiteral("vip.levelPrivilegeItemTxtStartPos2"));
    ClassSpace* espaco = jogo_.espaco();
    for (int i = 0; i < modelos.size(); ++i) {
        QObject* modelo = modelos[i].value<QObject*>();
        // An entry may be a template object or a bare id.
        const QVariant id = modelo ? modelo->property("TemplateID") : modelos[i];
        // The game's item cell with the chest as its item, so it has the item's tooltip;
        // its own picture gives way to the level's reward picture.
        Node* celula = nullptr;
        if (QObject* info = espaco ? espaco->create(QString::fromLatin1(GameName::InventoryItemInfo)) : nullptr) {
            info->setProperty("TemplateID", id.toInt());
            GameSpace::call<QObject*>(jogo_.instancia(GameName::ItemManager), "fill", nullptr, info);
            QObject* o = espaco->create(QString::fromLatin1(GameName::BagCell));
            celula = qobject_cast<Node*>(o);
            if (celula) {
                auto* fundo = new Shape;
                fundo->beginFill(QColor(0, 0, 0), 0);
                fundo->drawRect(0, 0, 40, 32);  // within the 34-unit row
                fundo->endFill();
                // The item info becomes a child of its cell, so it is deleted together with it.
                info->setParent(celula);
                addChild(celula);
                GameSpace::invoke(celula, "build", 0, info, true, static_cast<QObject*>(fundo), false);
                celula->setProperty("allowDrag", false);
                GameSpace::invoke(celula, "setCountNotVisible");
                GameSpace::invoke(celula, "setPictureVisible", false);
            } else {
                // An object that is not a Node cannot be shown, so both are freed and the plain
                // node below is used; the column keeps its place either way.
                delete o;
                delete info;
            }
        }
        if (!celula)
            celula = new Node(this);
        celula->setPos(em.x() + i * 45, em.y());
        celula->setProperty("item", id);
        celula->setProperty("cell", QStringLiteral("item:") + id.toString());
        if (Node* figura = jogo_.figura(QStringLiteral("vip.reward.lv%1").arg(i + 1), celula)) {
            // Scales the longer side to 32, so 64x48 becomes 32x24. The inner minimum of 1 avoids
            // dividing by zero for an empty picture. The picture is chosen by position in the
            // list, not by template.
            const double s = 32.0 / std::max(1.0, std::max(figura->width(), figura->height()));
            figura->setScaleXY(s, s);
            figura->setPos(4, 0);
        }
        celulas_.append(celula);
    }
}

QStringList PrivilegeViewItem::cellTexts() const
{
    QStringList l;
    for (const QPointer<Node>& c : celulas_)
        if (c)
            l.append(c->property("cell").toString());
    return l;
}

void PrivilegeViewItem::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    limpar();
    clearListeners();
    destroy();
}
