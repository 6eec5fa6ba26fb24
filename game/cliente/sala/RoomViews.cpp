/*
 * Builds the two PvE screens, the mission list and the room, over a shared background, with shared
 * helpers for the buttons and the treasure box. Neither view decides anything: a tap is passed to
 * the RoomManager, which both hold weakly and test before use. The list starts with a waiting text
 * and fills when setMissions is called, while the room is complete once constructed. Both must be
 * closed through dispose(), which ends the treasure box before the view itself.
 */
#include "RoomViews.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "RoomManager.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"

using namespace GamePalette;

namespace {
// The scene behind a room screen: the hall's art under a navy veil.
void fundo(GameContext* ctx, Node* v, const QString& titulo)
{
    QObject* f = ctx->instance(GameName::ComponentFactory);
    auto* bg = new Picture(GameSpace::call<QImage>(f, "image", QImage(), QStringLiteral("salao_fundo")), v);
    bg->setSize(1000, 600);
    auto* veu = new Shape(v);
    veu->beginFill(QColor(NAVY_DEEP), 0.55);
    veu->drawRect(0, 0, 1000, 600);
    veu->endFill();
    GameDraw::panel(v, 640, 440, 18)->setPos(180, 90);
    Text* t = GameDraw::text(v, titulo, 28, GOLD_LIGHT, TITLE_FONT);
    // Centres the title on x 500, the middle of the 1000 px screen and also of the panel (180 +
    // 640 / 2).
    t->setPos(std::round(500 - t->textWidth() / 2), 104);
    GameDraw::outline(t);
}

// Returns the button still at its parent's origin, so callers chain setPos on the result. The
// action is copied into the click handler and lives as long as that handler.
Node* botao(Node* pai, const QString& texto, double w, const char* nome, std::function<void()> acao)
{
    auto* b = new Node(pai);
    b->setName(QString::fromLatin1(nome));
    GameDraw::panel(b, w, 44, 22, 1);
    auto* ouro = new Shape(b);
    ouro->beginGradientFill(Gradient::linear({0, 4}, {0, 40}, {{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD)}}));
    ouro->drawRoundRect(4, 4, w - 8, 36, 18);
    ouro->endFill();
    Text* t = GameDraw::text(b, texto, 18, INK, TITLE_FONT);
    t->setPos(std::round((w - t->textWidth()) / 2), std::round((44 - t->textHeight()) / 2));
    // The panel, the gold shape and the text must not take the pointer themselves, so that a tap
    // anywhere on the button reaches the handler on b.
    b->setChildrenInteractive(false);
    b->on(PointerType::Click, [acao](PointerEvent&) { acao(); });
    return b;
}

// Makes the treasure box by its class name, so this file needs no header for it. The box joins the
// parent first and is then built for the given point. If the class gives nothing, or something
// that is not a Node, the result is null and the screen goes on without a box; deleting a null o
// is harmless.
Node* caixa(GameContext* ctx, Node* pai, int ponto)
{
    QObject* o = ctx->create("volo.view.bossbox.SmallBoxButton");
    Node* n = qobject_cast<Node*>(o);
    if (!n) {
        delete o;
        return nullptr;
    }
    pai->addChild(n);
    GameSpace::invoke(o, "build", ponto);
    return n;
}

void som(GameContext* ctx)
{
    GameSpace::invoke(ctx->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
}
}  // namespace

// The missions are not known yet, so list_ holds only a waiting text, which the first setMissions
// call clears away.
RoomListView::RoomListView(GameContext* ctx, RoomManager* rooms) : ctx_(ctx), rooms_(rooms)
{
    setName(QStringLiteral("RoomListView"));
    fundo(ctx_, this, QStringLiteral("Salas de aventura"));
    list_ = new Node(this);
    list_->setPos(210, 156);
    Text* wait = GameDraw::text(list_, QStringLiteral("Buscando missões…"), 16, TEXT_DIM, BODY_FONT);
    wait->setPos(0, 10);
    botao(this, QStringLiteral("Voltar"), 160, "voltar", [this] {
        // The sound comes before the manager call, since going back may dispose this view.
        som(ctx_);
        if (rooms_)
            rooms_->backToHall();
    })->setPos(420, 466);
    box_ = caixa(ctx_, this, CaixaTempo::PVE_ROOMLIST_POINT);
}

// Replaces the whole list, so it can be called again with fresh missions. An empty list leaves the
// area blank, without the waiting text.
void RoomListView::setMissions(const QVariantList& missions)
{
    if (!list_)
        return;
    list_->destroyChildren();
    rows_ = 0;
    const char* niveis[] = {"Fácil", "Normal", "Difícil", "Herói"};
    for (const QVariant& v : missions) {
        const QVariantMap m = v.toMap();
        const int id = m.value(QStringLiteral("id")).toInt();
        auto* row = new Node(list_);
        row->setName(QStringLiteral("missao%1").arg(id));
        // Rows are 62 px high and 72 apart, which leaves a gap of 10: the third row (rows_ = 2)
        // sits at y 144 inside the list.
        row->setPos(0, rows_ * 72);
        GameDraw::panel(row, 580, 62, 12, 0.95);
        GameDraw::text(row, m.value(QStringLiteral("name")).toString(), 19, GOLD_LIGHT, BOLD_FONT)->setPos(20, 9);
        // Keeps the index inside the four names whatever the server sends: 7 becomes 3 (Herói),
        // and a missing or negative value becomes 0 (Fácil).
        const int d = qBound(0, m.value(QStringLiteral("difficulty")).toInt(), 3);
        GameDraw::text(row, QString::fromUtf8(niveis[d]) + QStringLiteral(" · a partir do nível ") +
                                m.value(QStringLiteral("grade")).toString(),
                       13, TEXT_DIM, BODY_FONT)
            ->setPos(20, 36);
        GameDraw::text(row, QStringLiteral("Criar sala ›"), 15, GOLD, BOLD_FONT)->setPos(460, 20);
        row->setChildrenInteractive(false);
        // The id is captured by value because the mission record is gone once the loop moves on.
        row->on(PointerType::Click, [this, id](PointerEvent&) {
            som(ctx_);
            if (rooms_)
                rooms_->createRoom(id);
        });
        // Four rows at most, the rest of the missions are not shown. The list starts at y 156, so
        // a fifth row would cover 444 to 506 and run into the back button at 466.
        if (++rows_ >= 4)
            break;
    }
}

void RoomListView::dispose()
{
    if (box_)
        GameSpace::invoke(box_.data(), "dispose");
    destroy();
}

// The room must not be null: its name and id are read here at once, and the pointer is not kept,
// so later changes to the room do not show.
DungeonRoomView::DungeonRoomView(GameContext* ctx, QObject* room, RoomManager* rooms) : ctx_(ctx), rooms_(rooms)
{
    setName(QStringLiteral("DungeonRoomView"));
    fundo(ctx_, this, room->property("name").toString());
    Text* id = GameDraw::text(this, QStringLiteral("Sala %1").arg(room->property("id").toInt()), 15, TEXT_DIM, BODY_FONT);
    id->setPos(std::round(500 - id->textWidth() / 2), 146);
    QObject* pm = ctx_->instance(GameName::PlayerManager);
    QObject* self = pm ? pm->property("Self").value<QObject*>() : nullptr;
    // Four seats 130 px wide and 146 apart run from x 220 to 788, inside the panel's 180 to 820.
    // Only the first stands for the player; the others are drawn as vacant. Without a Self the
    // first seat also reads "Vago", yet keeps its portrait and brighter look.
    for (int i = 0; i < 4; ++i) {
        auto* seat = GameDraw::panel(this, 130, 170, 12, i == 0 ? 0.95 : 0.5);
        seat->setPos(220 + i * 146, 190);
        const QString who = i == 0 && self ? self->property("NickName").toString() : QStringLiteral("Vago");
        Text* t = GameDraw::text(seat, who, 15, i == 0 ? GOLD_LIGHT : TEXT_DIM, BOLD_FONT);
        t->setPos(std::round((130 - t->textWidth()) / 2), 140);
        if (i == 0) {
            QObject* f = ctx_->instance(GameName::ComponentFactory);
            auto* p = new Picture(GameSpace::call<QImage>(f, "image", QImage(), QStringLiteral("retrato")), seat);
            p->setSize(96, 96);
            p->setPos(17, 24);
        }
    }
    botao(this, QStringLiteral("Iniciar"), 180, "iniciar", [this] {
        if (rooms_)
            rooms_->startBattle();
    })->setPos(300, 410);
    botao(this, QStringLiteral("Sair"), 180, "sairSala", [this] {
        som(ctx_);
        if (rooms_)
            rooms_->leaveRoom();
    })->setPos(520, 410);
    box_ = caixa(ctx_, this, CaixaTempo::PVE_ROOM_POINT);
}

void DungeonRoomView::dispose()
{
    // box_ is null when the box could not be made or is already gone. The call must come before
    // destroy(), while this view and its members are still valid.
    if (box_)
        GameSpace::invoke(box_.data(), "dispose");
    destroy();
}
