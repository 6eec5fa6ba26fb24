/*
 * Turns the VIP style names into finished parts, already placed in their view's coordinates. The
 * tables hold the geometry and component() searches them by exact name, texts first, then buttons,
 * then plates; styles that need their own class, a picture or the game context are handled one by
 * one after that. point(), custom(), applyFilters() and bitmap() answer the other kinds of request
 * for the same skin. A null or invalid result means that the name is unknown or its picture is
 * missing, so callers have to check for it.
 */
#include "VipStyles.h"
#include "ComponentFactory.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "VipBadgeFrames.h"
#include "VipBoxFrame.h"
#include "VipParts.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"
#include <QPainter>

using namespace GamePalette;

namespace {

struct TextStyle {
    const char* style;
    double size;
    QRgb color;
    const char* font;
    double x, y;
    double box;  // a fixed width the text is centred in; 0: free
};
const TextStyle TEXTS[] = {
    {"VipStatusView.name", 20, GOLD_LIGHT, TITLE_FONT, 116, 12, 0},
    {"VipStatusView.selfLevel", 14, TEXT, BOLD_FONT, 116, 82, 0},
    {"VipStatusView.nextLevel", 14, TEXT, BOLD_FONT, 500, 82, 0},
    {"VipStatusView.dueDateFontTxt", 13, TEXT_DIM, BODY_FONT, 590, 17, 0},
    {"VipStatusView.dueDate", 15, GOLD_LIGHT, BOLD_FONT, 668, 15, 0},
    {"vip.LevelPrivilegeView.TitleTxt", 14, GOLD_LIGHT, TITLE_FONT, 12, 21, 0},
    {"vip.PrivilegeViewItemTitleTxt", 12, INK, BOLD_FONT, 10, 10, 0},
    {"vip.PrivilegeViewItemTxt", 12, INK, BOLD_FONT, 0, 0, 40},
    {"vip.PrivilegeViewBenedctionItemTxt", 10, INK, BOLD_FONT, 0, 0, 0},
    {"GiveYourselfOpenView.money", 14, INK, BOLD_FONT, 430, 68, 0},
};

// Bare positions, handed out by point() for things that the view places itself.
struct PointStyle {
    const char* style;
    double x, y;
};
const PointStyle POINTS[] = {
    {"Vip.DueTipSpritePos", 116, 56},
    {"vip.levelPrivilegeItemTxtStartPos", 160, 10},
    {"vip.levelPrivilegeItemTxtStartPos2", 160, 1},
    {"vip.levelPrivilegeBenedctionItemTxtStartPos", 160, 12},
    {"vip.rewardState.OpenRenewalBtnPos", 430, 18},
    // The same place with or without the chest button: a purchase that
    // changes the chest's state does not move the button under the pointer.
    {"vip.normalState.OpenRenewalBtnPos", 430, 18},
};

struct ButtonStyle {
    const char* style;
    VipButton::Look look;
    double w, h, x, y;
    const char* label;
};
// The three duration buttons are 110 px wide and 10 px apart. The three GiveYourselfOpenView
// buttons share one rectangle, so only one of them can be shown at a time without overlap.
const ButtonStyle BUTTONS[] = {
    {"vipHead.RuleDescriptionBtn", VipButton::Navy, 150, 34, 650, 58, ""},
    {"volovip.halfYearBtn", VipButton::Choice, 110, 32, 20, 12, "6 meses"},
    {"volovip.threeMonthBtn", VipButton::Choice, 110, 32, 140, 12, "3 meses"},
    {"volovip.oneMonthBtn", VipButton::Choice, 110, 32, 260, 12, "1 mês"},
    {"GiveYourselfOpenView.openVipBtn", VipButton::Gold, 150, 40, 590, 18, "Quero ser VIP"},
    {"GiveYourselfOpenView.renewalVipBtn", VipButton::Gold, 150, 40, 590, 18, "Renovar VIP"},
    {"GiveYourselfOpenView.rewardBtn", VipButton::Navy, 150, 40, 590, 18, "Baú VIP"},
};

// Panels: a navy plate, a parchment plate or a gold rule.
enum class Plate { Navy, Parchment, Rule, Band, Marker, Glow, Ribbon };
struct PlateStyle {
    const char* style;
    Plate kind;
    double w, h, x, y;
};
// Several plates are fitted to other entries and must move with them. The glow at 586,14 leaves 4
// px on every side of the 150 x 40 reward button at 590,18, the rule under the duration buttons
// spans them from 20 to 370, and the row separator at y 33 is the last pixel of a 34 px row.
const PlateStyle PLATES[] = {
    {"VIPFrame.topBG", Plate::Navy, 852, 110, 0, 0},
    {"VIPFrame.topReChargeBG", Plate::Band, 852, 110, 0, 0},
    {"vip.LevelPrivilegeViewBg", Plate::Parchment, 852, 270, 0, 0},
    {"vip.LevelPrivilegeTitleBg", Plate::Band, 852, 58, 0, 0},
    {"vip.PrivilegeViewTitleItemSeperators", Plate::Rule, 852, 1, 0, 57},
    {"vip.LevelPrivilegeSeperator", Plate::Rule, 852, 2, 0, 58},
    {"vip.LevelPrivilegeView.currentVip", Plate::Marker, 44, 266, 158, 2},
    {"vip.PrivilegeViewItemBg", Plate::Parchment, 852, 34, 0, 0},
    {"vip.PrivilegeViewItemSeperators", Plate::Rule, 852, 1, 0, 33},
    {"GiveYourselfOpenView.BGI", Plate::Parchment, 852, 94, 0, 0},
    {"vip.VipPrivilegeTxtBg", Plate::Navy, 380, 26, 20, 54},
    {"vip.LevelPrivilegeView.selectedBtnImage", Plate::Rule, 350, 2, 20, 47},
    {"rewardBtn.shin", Plate::Glow, 158, 48, 586, 14},
    {"vip.discountIcon", Plate::Ribbon, 44, 18, 96, 2},
};

Node* plate(const PlateStyle& p)
{
    // The shape is the first child, so whatever a case adds later is drawn over it. For Navy and
    // Band it stays empty, as the panel does the drawing.
    auto* n = new Node;
    auto* s = new Shape(n);
    switch (p.kind) {
    case Plate::Navy:
    case Plate::Band:
        // Band is the same panel as Navy with more of the background showing through. Plates over
        // 40 px high get the larger corners.
        n->addChild(GameDraw::panel(nullptr, p.w, p.h, p.h > 40 ? 12 : 8, p.kind == Plate::Band ? 0.75 : 0.95));
        break;
    case Plate::Parchment:
        s->beginFill(QColor(PARCHMENT), 0.7);
        s->lineStyle(1, QColor(PARCHMENT_DARK));
        // Low plates get square corners, so stacked rows meet without notches between them.
        s->drawRoundRect(0, 0, p.w, p.h, p.h > 40 ? 10 : 0);
        s->endFill();
        break;
    case Plate::Rule:
        s->beginFill(QColor(GOLD_DARK), 0.8);
        s->drawRect(0, 0, p.w, p.h);
        s->endFill();
        break;
    case Plate::Marker:
        s->beginFill(QColor(GOLD), 0.18);
        s->lineStyle(2, QColor(GOLD));
        s->drawRoundRect(0, 0, p.w, p.h, 8);
        s->endFill();
        break;
    case Plate::Glow:
        s->lineStyle(4, QColor(GOLD_LIGHT), 0.9);
        s->drawRoundRect(0, 0, p.w, p.h, p.h / 2);
        s->setFilters({Filter::glow(QColor(GOLD_LIGHT), 0.9, 8, 8, 2)});
        break;
    case Plate::Ribbon: {
        s->beginFill(QColor(RED));
        s->drawRoundRect(0, 0, p.w, p.h, 4);
        s->endFill();
        Text* t = GameDraw::text(n, QStringLiteral("-15%"), 11, GOLD_LIGHT, BOLD_FONT);
        t->setPos(std::round((p.w - t->textWidth()) / 2), std::round((p.h - t->textHeight()) / 2));
        break;
    }
    }
    // Plates are decoration: with both switches off, pointer events are not caught by them.
    n->setInteractive(false);
    n->setChildrenInteractive(false);
    n->setPos(p.x, p.y);
    return n;
}

// Null when the factory has no such picture. The size is applied as given, so a picture of other
// proportions is stretched.
Picture* art(ComponentFactory& factory, const char* name, double w, double h)
{
    const QImage img = factory.image(QString::fromLatin1(name));
    if (img.isNull())
        return nullptr;
    auto* p = new Picture(img);
    p->setSmoothing(true);
    p->setSize(w, h);
    p->setInteractive(false);
    return p;
}

// The chest of a level, with its number on a gold disc.
Node* chest(ComponentFactory& factory, int level)
{
    QImage img = factory.image(QStringLiteral("vip_bau"));
    if (img.isNull())
        return nullptr;
    // QPainter cannot paint on every image format, an indexed one for example, so the picture is
    // converted first. QImage shares its data until written to, so the disc is painted on this
    // copy and the factory's picture stays as it was.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc sits in the lower right corner, and the extra pixel leaves room for the outer half
    // of the 2 px rim. A 100 x 100 picture gives a radius of 17 and a centre at 82,82.
    const double r = img.width() * 0.17;
    const QPointF c(img.width() - r - 1, img.height() - r - 1);
    p.setBrush(QColor(GOLD));
    p.setPen(QPen(QColor(GOLD_DARK), 2));
    p.drawEllipse(c, r, r);
    QFont f(QString::fromLatin1(BOLD_FONT));
    f.setPixelSize(int(r * 1.2));
    p.setFont(f);
    p.setPen(QColor(INK));
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(level));
    // Painting has to be finished before the image is handed to the Picture.
    p.end();
    auto* pic = new Picture(img);
    pic->setSmoothing(true);
    // Shown at half its pixel size, so a 120 px picture takes up 60 px.
    pic->setSize(img.width() / 2.0, img.height() / 2.0);
    return pic;
}

}  // namespace

namespace VipStyles {

// A test of prefixes, wider than the tables: a style can be owned here and still get null from
// component(). The comparison is case-sensitive, which is why three spellings of the first prefix
// are listed.
bool owns(const QString& s)
{
    return s.startsWith(QLatin1String("vip")) || s.startsWith(QLatin1String("volovip.")) || s.startsWith(QLatin1String("VIP")) || s.startsWith(QLatin1String("Vip"))
           || s.startsWith(QLatin1String("GiveYourselfOpenView.")) || s == QLatin1String("rewardBtn.shin");
}

QObject* component(GameContext* ctx, ComponentFactory& factory, const QString& style)
{
    const QByteArray s = style.toLatin1();
    for (const TextStyle& t : TEXTS) {
        if (s != t.style)
            continue;
        // A text with a box is centred and wraps at the box width; one without starts at its x and
        // runs freely.
        Text* n = GameDraw::text(nullptr, QString(), t.size, t.color, t.font, t.box > 0 ? Text::Center : Text::Left,
                                 t.box);
        n->setPos(t.x, t.y);
        if (t.box > 0)
            n->setProperty("boxWidth", t.box);
        return n;
    }
    for (const ButtonStyle& b : BUTTONS) {
        if (s != b.style)
            continue;
        auto* n = new VipButton(b.look, b.w, b.h);
        // The labels are UTF-8 because of accents such as the one in "1 mês".
        n->setText(QString::fromUtf8(b.label));
        n->setPos(b.x, b.y);
        n->setName(style);
        return n;
    }
    for (const PlateStyle& p : PLATES)
        if (s == p.style)
            return plate(p);
    if (style == QLatin1String("VIPFrame.vipLevelProgress")) {
        auto* bar = new VipProgressBar(420, 20);
        bar->setPos(116, 56);
        return bar;
    }
    if (style == QLatin1String("vip.LevelPrivilegeView.ItemScrollPanel")) {
        auto* panel = new VipScrollPanel(852, 206);
        panel->setPos(0, 62);
        return panel;
    }
    if (style == QLatin1String("vip.PrivilegeViewItemContainer"))
        return new VipVBox(0);
    if (style == QLatin1String("vip.PrivilegeViewItem.Tick"))
        return art(factory, "vip_visto", 18, 18);
    if (style == QLatin1String("vip.PrivilegeViewItem.cross"))
        return art(factory, "vip_cruz", 16, 16);
    if (style.startsWith(QLatin1String("vip.LevelPrivilegeView.VipIcon"))) {
        bool ok = false;
        // The prefix is 30 characters long and the rest is the level, so
        // "vip.LevelPrivilegeView.VipIcon7" gives 7. A missing, non-numeric or zero level gives no
        // icon.
        const int level = style.mid(30).toInt(&ok);
        if (!ok || level < 1)
            return nullptr;
        Node* head = nullptr;
        if (level <= 12) {
            auto* frames = new VipBadgeFrames(factory.image(QStringLiteral("vip_selo_p")), factory.image(QStringLiteral("vip_selo_g")));
            // Levels 1 to 12 use frames 15 to 26 of the badge strip.
            frames->gotoAndStop(level + 14);
            head = frames;
        } else {
            // Above the game's own badges the skin names the small icon classes.
            head = qobject_cast<Node*>(ctx->space()->create(QStringLiteral("asset.SmallVipIcon%1").arg(level)));
            // Both axes take the factor of the width, which keeps the proportions: a 48 px wide
            // icon is scaled by 0.75 to 36 px. Widths below 1 count as 1, so an empty icon does
            // not divide by zero.
            if (head)
                head->setScaleXY(36.0 / std::max(1.0, head->width()), 36.0 / std::max(1.0, head->width()));
        }
        if (head)
            head->setPos(162, 11);
        return head;
    }
    if (style == QLatin1String("vip.VipPrivilegeFrame") || style == QLatin1String("vip.VipInfoTipFrame")
        || style == QLatin1String("vip.awardFrame")) {
        // Award can be the plain remainder because the condition above lets only these three names
        // in.
        const VipBoxFrame::Kind kind = style == QLatin1String("vip.VipPrivilegeFrame") ? VipBoxFrame::Rules
                                       : style == QLatin1String("vip.VipInfoTipFrame") ? VipBoxFrame::Info
                                                                                        : VipBoxFrame::Award;
        return new VipBoxFrame(ctx, kind);
    }
    return nullptr;
}

QVariant point(const QString& style)
{
    const QByteArray s = style.toLatin1();
    for (const PointStyle& p : POINTS)
        if (s == p.style)
            return QPointF(p.x, p.y);
    // An invalid QVariant tells an unknown style apart from a real point at 0,0.
    return {};
}

QObject* custom(GameContext* ctx, ComponentFactory& factory, const QString& style, const QVariantList& args)
{
    if (style == QLatin1String("VipStatusView.vipIcon")) {
        QObject* icon = ctx->create(GameName::VipLevelIcon);
        // Only a Node can be placed; anything else the context creates is returned as it is.
        if (Node* n = qobject_cast<Node*>(icon))
            n->setPos(0, 12);
        return icon;
    }
    if (style == QLatin1String("vip.PortraitView")) {
        Picture* p = art(factory, "retrato", 90, 90);
        // value(0) yields an invalid QVariant for an empty list, so a call without arguments
        // simply leaves the portrait at the origin.
        if (p && args.value(0).toString() == QLatin1String("right"))
            p->setPos(10, 10);
        return p;
    }
    if (style == QLatin1String("vip.vipPrivilegeTxt")) {
        auto* t = new VipPrivilegeText;
        // Set 10 px in and 5 px down from the corner of the vip.VipPrivilegeTxtBg plate at 20,54,
        // which lies behind this line.
        t->setPos(30, 59);
        return t;
    }
    return nullptr;
}

// Returns whether the name was understood. An unknown name returns false but still removes the
// filters that the node had.
bool applyFilters(QObject* node, const QString& name)
{
    Node* n = qobject_cast<Node*>(node);
    if (!n)
        return false;
    if (name == QLatin1String("grayFilter")) {
        // Each colour row uses the same brightness weights, so red, green and blue come out equal:
        // pure red at 255 becomes about 76 in all three. The last row passes alpha through
        // unchanged.
        n->setFilters({Filter::colorMatrix({0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0,
                                            0, 0, 0, 1, 0})});
        return true;
    }
    n->setFilters({});
    return name.isEmpty();
}

Node* bitmap(ComponentFactory& factory, const QString& name)
{
    if (name == QLatin1String("asset.vip.star"))
        return art(factory, "vip_estrela", 16, 16);
    if (name.startsWith(QLatin1String("vip.reward.lv"))) {
        bool ok = false;
        // The number starts after the 13 characters of the prefix: "vip.reward.lv7" gives the
        // chest of level 7, while lv0, lv13 or a suffix that is not a number gives null.
        const int level = name.mid(13).toInt(&ok);
        if (ok && level >= 1 && level <= 12)
            return chest(factory, level);
    }
    return nullptr;
}

}  // namespace VipStyles
