/*
 * Sets up one of three small VIP windows, chosen by kind when constructed, and lists items in it.
 * The kind fixes the size, buttons and title, and later also the row layout. The rules window has
 * its text from the start; the other two stay empty until setItems is called.
 */
#include "VipBoxFrame.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "sdk/Names.h"

using namespace GamePalette;

VipBoxFrame::VipBoxFrame(GameContext* ctx, Kind kind, Node* parent) : GameFrame(ctx, parent), ctx_(ctx), kind_(kind)
{
    setProperty("escEnable", true);
    switch (kind) {
    case Rules:
        build(520, 330, {QStringLiteral("OK")});
        setTitleText(QStringLiteral("Privilégios VIP"));
        setMessage(QStringLiteral("Compre VIP com cupons para ganhar experiência VIP: cada dia vale 10 pontos. "
                                  "Cada nível tem um baú VIP, aberto uma vez, e privilégios que crescem com o nível. "
                                  "Sem VIP ativo você guarda o nível, mas perde os privilégios."));
        break;
    case Info:
        build(460, 300, {QStringLiteral("Abrir baú"), QStringLiteral("Fechar")});
        setTitleText(QStringLiteral("Baús VIP"));
        break;
    case Award:
        build(460, 320, {QStringLiteral("Pegar"), QStringLiteral("Fechar")});
        setTitleText(QStringLiteral("Conteúdo do baú"));
        break;
    }
}

// An id with no template still gets a readable label, such as "Item 7001".
QString VipBoxFrame::templateName(int id) const
{
    QObject* t = GameSpace::call<QObject*>(ctx_->instance(GameName::ItemManager), "getTemplateById", nullptr, id);
    return t ? t->property("Name").toString() : QStringLiteral("Item %1").arg(id);
}

void VipBoxFrame::setItems(const QVariantList& items)
{
    items_ = items;
    labels_.clear();
    Node* body = qobject_cast<Node*>(content());
    // The items are already stored at this point, so without a body items() is up to date while
    // labels() is empty.
    if (!body)
        return;
    body->destroyChildren();
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    double y = 8;
    for (const QVariant& v : items) {
        const QVariantMap m = v.toMap();
        // A plain id, as int or text, converts to an empty map, which tells it apart from a
        // record. So "112112" is looked up by number, while a record brings its own name and skips
        // the lookup.
        const int id = m.isEmpty() ? v.toInt() : m.value(QStringLiteral("TemplateID")).toInt();
        QString line = m.isEmpty() ? templateName(id) : m.value(QStringLiteral("Name")).toString();
        if (m.contains(QStringLiteral("Count")))
            line += QStringLiteral("  ×%1").arg(m.value(QStringLiteral("Count")).toInt());
        labels_.append(line);
        if (kind_ == Info) {
            // A chest: its picture beside its name.
            if (Node* pic = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatBitmap", nullptr,
                                                                         QStringLiteral("vip_bau")))) {
                body->addChild(pic);
                pic->setScaleXY(0.7, 0.7);
                pic->setPos(8, y);
            }
        }
        Text* t = GameDraw::text(body, line, 15, INK, BOLD_FONT);
        t->setPos(kind_ == Info ? 80 : 12, y + (kind_ == Info ? 18 : 0));
        y += kind_ == Info ? 74 : 28;
    }
}
