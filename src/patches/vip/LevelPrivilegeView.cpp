/*
 * Builds a table with one row per privilege and one column per VIP level. The constructor places
 * the column heads and the marker, then makes each row through linha() and fills it with
 * configured data, with the ticks of marcas() or with the cells of bencao(). Heads, marker and
 * cells line up because they share a step of 45 px, so that number must change everywhere
 * together. A row's interceptor, cross filter or analyze function has to be set before its
 * content, because setItemContent() builds the cells immediately.
 */
#include "LevelPrivilegeView.h"
#include "PrivilegeViewItem.h"
#include "runtime/Text.h"

// The constructor picks rows by their index here, so the order matters. The spelling matters too:
// a name is the end of the title's text key, the row's objectName and, for several rows, the key
// of its data.
const char* const LevelPrivilegeView::CAMPOS[17] = {
    "VIPRwardInfo", "VIPRateForGP", "VIPStrengthenEx", "VIPQuestStar", "VIPBruiedStar", "VIPLotteryCountMaxPerDay",
    "VIPExtraBindMoneyUpper", "VIPTakeCardDisCount", "VIPLotteryNoTime", "VIPBossBattle", "CanBuyFert",
    "FarmAssistant", "PetFifthSkill", "LoginSysNotice", "VIPMetalRelieve", "VIPWeekly", "VIPBenediction"};

LevelPrivilegeView::LevelPrivilegeView(ClassSpace* space, Node* parent) : Node(parent), jogo_(space)
{
    for (const char* estilo : {"vip.LevelPrivilegeViewBg", "vip.LevelPrivilegeTitleBg", "vip.PrivilegeViewTitleItemSeperators"})
        jogo_.parte(QString::fromLatin1(estilo), this);
    if (auto* titulo = qobject_cast<Text*>(jogo_.parte(QStringLiteral("vip.LevelPrivilegeView.TitleTxt"), this)))
        titulo->setText(jogo_.texto(QStringLiteral("volo.vip.LevelPrivilegeView.TitleTxt")));
    jogo_.parte(QStringLiteral("vip.LevelPrivilegeSeperator"), this);

    // Column heads: the first where its style puts it, each next 45 px right of the previous.
    Node* anterior = nullptr;
    for (int nivel = 1; nivel <= MAX_LEVEL; ++nivel) {
        Node* cabeca = jogo_.parte(QStringLiteral("vip.LevelPrivilegeView.VipIcon%1").arg(nivel), this);
        if (!cabeca)
            continue;
        // The distance is counted from the last head that exists, so a missing one leaves a gap
        // instead of shifting the rest: without head 3, head 4 stands 2 * 45 = 90 px right of head
        // 2.
        if (anterior)
            cabeca->setPos(anterior->x() + 45 * (nivel - anterior->property("nivel").toInt()), anterior->y());
        cabeca->setProperty("nivel", nivel);
        anterior = cabeca;
        cabecas_.append(cabeca);
    }
    QObject* eu = jogo_.eu();
    marcador_ = jogo_.parte(QStringLiteral("vip.LevelPrivilegeView.currentVip"), this);
    if (marcador_) {
        // Level 4 moves the marker 3 * 45 = 135 px from its styled place. Levels below 1 stay on
        // the first column and levels above 15 on the last.
        marcador_->setX(marcador_->x() + (qBound(1, eu ? eu->property("VIPLevel").toInt() : 1, MAX_LEVEL) - 1) * 45);
        marcador_->setVisible(eu && eu->property("IsVIP").toBool());
    }

    painel_ = jogo_.parte(QStringLiteral("vip.LevelPrivilegeView.ItemScrollPanel"), this);
    // Created without a parent; the scroll panel receives it at the end, once the rows are in it.
    caixa_ = jogo_.parte(QStringLiteral("vip.PrivilegeViewItemContainer"));

    PrivilegeViewItem* premios = linha(QString::fromLatin1(CAMPOS[0]), PrivilegeViewItem::ICON_TYPE);
    QVariantList modelos;
    QObject* compra = jogo_.espaco() ? jogo_.espaco()->classObject(QString::fromLatin1(GameName::GiveYourselfOpenView)) : nullptr;
    for (const QVariant& m : GameSpace::call<QVariantList>(compra, "getVipinfo", QVariantList()))
        modelos.append(m);
    premios->setItemContentForIcontype(modelos);

    PrivilegeViewItem* gp = linha(QString::fromLatin1(CAMPOS[1]), PrivilegeViewItem::NORMAL_TYPE);
    // Gives every value one decimal, so "2" is shown as "2.0".
    gp->setContentInterceptor([](const QString& v) { return QString::number(v.toDouble(), 'f', 1); });
    gp->setItemContent(jogo_.dados(QString::fromLatin1(CAMPOS[1])));
    linha(QString::fromLatin1(CAMPOS[2]), PrivilegeViewItem::UNIT_TYPE, QStringLiteral("%"))
        ->setItemContent(jogo_.dados(QString::fromLatin1(CAMPOS[2])));
    const QStringList estrelas = jogo_.dados(QString::fromLatin1(CAMPOS[3]));
    linha(QString::fromLatin1(CAMPOS[3]), PrivilegeViewItem::GRAPHICS_TYPE, QStringLiteral("asset.vip.star"))->setItemContent(estrelas);
    // The treasure stars follow the quest stars.
    linha(QString::fromLatin1(CAMPOS[4]), PrivilegeViewItem::GRAPHICS_TYPE, QStringLiteral("asset.vip.star"))->setItemContent(estrelas);
    linha(QString::fromLatin1(CAMPOS[6]), PrivilegeViewItem::UNIT_TYPE, jogo_.texto(QStringLiteral("volo.vip.PrivilegeViewItem.TimesUnit")))
        ->setItemContent(jogo_.dados(QString::fromLatin1(CAMPOS[6])));
    PrivilegeViewItem* cartas = linha(QString::fromLatin1(CAMPOS[7]), PrivilegeViewItem::UNIT_TYPE,
                                      jogo_.texto(QStringLiteral("volo.vip.PrivilegeViewItem.DiscountUnit")));
    // The filter is compared with the raw value, before the interceptor runs: "100", no discount,
    // becomes a cross, while "85" is shown as 8.5 followed by the unit.
    cartas->setCrossFilter(QStringLiteral("100"));
    cartas->setContentInterceptor([](const QString& v) { return QString::number(v.toDouble() / 10); });
    cartas->setItemContent(jogo_.dados(QString::fromLatin1(CAMPOS[7])));
    // Privilege numbers in the order of CAMPOS[8] to CAMPOS[13]: 13 belongs to "VIPLotteryNoTime",
    // 11 to "VIPBossBattle". The two lists must keep the same order.
    const int privilegios[] = {13, 11, 8, 10, 9, 12};
    for (int i = 0; i < 6; ++i)
        linha(QString::fromLatin1(CAMPOS[8 + i]), PrivilegeViewItem::TRUE_FLASE_TYPE)->setItemContent(marcas(privilegios[i]));
    // The next two privileges hold at every level, so their rows are ticked in all columns without
    // asking the config.
    QStringList todas;
    for (int i = 0; i < MAX_LEVEL; ++i)
        todas.append(QStringLiteral("1"));
    linha(QString::fromLatin1(CAMPOS[14]), PrivilegeViewItem::TRUE_FLASE_TYPE)->setItemContent(todas);
    linha(QString::fromLatin1(CAMPOS[15]), PrivilegeViewItem::TRUE_FLASE_TYPE)->setItemContent(todas);
    PrivilegeViewItem* bencaos = linha(QString::fromLatin1(CAMPOS[16]), PrivilegeViewItem::NORMAL_TYPE);
    bencaos->setAnalyzeFunction([this](PrivilegeViewItem& l, const QStringList&) { bencao(l); });
    // The empty list only triggers the build; bencao() ignores it and works out its own values.
    bencaos->setItemContent({});
    linha(QStringLiteral("VIPRingStation"), PrivilegeViewItem::TRUE_FLASE_TYPE)->setItemContent(marcas(20));

    GameSpace::invoke(painel_.data(), "setView", static_cast<QObject*>(caixa_.data()));
    // Comes after the rows and the view are in place, so the panel measures the full content.
    GameSpace::invoke(painel_.data(), "invalidateViewport");
}

// Makes a row, titles it and puts it in the box, and returns it so the caller can configure and
// fill it. The result is never null, which lets the constructor chain setItemContent() onto it.
PrivilegeViewItem* LevelPrivilegeView::linha(const QString& campo, int tipo, const QString& extra)
{
    auto* l = new PrivilegeViewItem(jogo_.espaco(), tipo, extra);
    l->setObjectName(campo);
    l->setItemTitleText(jogo_.texto(QStringLiteral("volo.vip.PrivilegeViewItem.") + campo));
    // Without the game's box the row still hangs off this view, to be disposed with it.
    if (!caixa_ || !GameSpace::invoke(caixa_.data(), "addItem", static_cast<QObject*>(l)))
        addChild(l);
    linhas_.append(l);
    return l;
}

QStringList LevelPrivilegeView::marcas(int privilegio) const
{
    // A minimum level of 10 gives nine "0" and then six "1". The fallback 99 lies beyond the last
    // column, so it yields crosses only.
    const int de = GameSpace::call<int>(jogo_.config(), "getPrivilegeMinLevel", 99, privilegio);
    QStringList l;
    for (int nivel = 1; nivel <= MAX_LEVEL; ++nivel)
        l.append(nivel >= de ? QStringLiteral("1") : QStringLiteral("0"));
    return l;
}

// Fills the blessing row: each of privileges 1 to 7 puts its number in the column of its minimum
// level, and the columns after that of privilege 7 say "All". With minimum levels 1 to 7 in order,
// columns 1 to 7 show 1 to 7 and columns 8 to 15 show "All"; columns left at "0" get a cross.
void LevelPrivilegeView::bencao(PrivilegeViewItem& linha)
{
    QStringList v;
    for (int i = 0; i < MAX_LEVEL; ++i)
        v.append(QStringLiteral("0"));
    int ultimo = MAX_LEVEL;
    for (int k = 1; k <= 7; ++k) {
        const int nivel = GameSpace::call<int>(jogo_.config(), "getPrivilegeMinLevel", 99, k);
        // Levels outside the table are skipped, which also keeps the index valid. If two
        // privileges share a level, the higher number replaces the lower.
        if (nivel >= 1 && nivel <= MAX_LEVEL)
            v[nivel - 1] = QString::number(k);
        if (k == 7)
            ultimo = nivel;
    }
    // When privilege 7 gives 99 this loop does not run and no column says "All".
    for (int nivel = ultimo + 1; nivel <= MAX_LEVEL; ++nivel)
        v[nivel - 1] = QStringLiteral("All");
    const QPointF em = jogo_.ponto(QStringLiteral("vip.levelPrivilegeBenedctionItemTxtStartPos"));
    for (int i = 0; i < v.size(); ++i) {
        const double x = em.x() + i * 45;
        if (v[i] == QLatin1String("0")) {
            if (Node* cruz = jogo_.parte(QStringLiteral("vip.PrivilegeViewItem.cross"), &linha)) {
                // Right-aligns the cross in a 40 px box, as the ordinary rows do: a cross 16 px
                // wide starts 24 px into its column.
                cruz->setPos(x + 40 - cruz->width(), em.y() - 2);
                cruz->setProperty("cell", QStringLiteral("cross"));
                // This cell is made outside the row's own methods, so the row is given it to keep
                // with its others.
                linha.guardarCelula(cruz);
            }
        } else if (auto* t = qobject_cast<Text*>(jogo_.parte(QStringLiteral("vip.PrivilegeViewBenedctionItemTxt"), &linha))) {
            t->setText(jogo_.texto(QStringLiteral("volo.vip.PrivilegeViewItem.MayneRand")) + v[i]);
            t->setPos(x + 6, em.y() - 5);
            t->setProperty("cell", t->text());
            linha.guardarCelula(t);
        }
    }
}

QList<QObject*> LevelPrivilegeView::rows() const
{
    QList<QObject*> l;
    // Rows are held weakly; one already destroyed is left out rather than returned as null.
    for (const auto& r : linhas_)
        if (r)
            l.append(r.data());
    return l;
}

QList<QObject*> LevelPrivilegeView::heads() const
{
    QList<QObject*> l;
    for (const auto& c : cabecas_)
        if (c)
            l.append(c.data());
    return l;
}

void LevelPrivilegeView::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    // Rows are disposed explicitly before this view is destroyed, because they may hang in the box
    // and not directly below the view.
    for (const auto& r : linhas_)
        if (r)
            r->dispose();
    clearListeners();
    destroy();
}
