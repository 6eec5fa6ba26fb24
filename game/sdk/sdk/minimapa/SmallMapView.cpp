/*
 * Builds and runs a scaled-down view of a battle map, reading the game's objects by property and
 * method name. init() computes the scale first and then stacks the layers, and the other methods
 * work on those layers through weak pointers, so most calls before init() or after dispose() do
 * nothing. Map positions are multiplied by the scale to reach the minimap and divided by it to go
 * back. Dragging or clicking moves the real map by asking it to centre on a point, while
 * setScreenPos() brings the frame to where the map is. Flashes, drag and markers depend on
 * callbacks that dispose() must end.
 */
#include "SmallMapView.h"
#include "sdk/GamePalette.h"
#include "RotaMinimapa.h"
#include "SmallMapDriver.h"
#include "SmallMapSpliter.h"
#include "SmallMapTitleBar.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "runtime/Picture.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QPainter>
#include <cmath>

const char* const SmallMapView::NOME = "game.view.smallMap.SmallMapView";

namespace {
constexpr const char* LINHA = "asset.game.lineAsset";
constexpr const char* LINHA_ARTE = "minimapa_linha";  // the same tile in the art bundle
constexpr qint64 INTERVALO_BRILHO = 1500;
constexpr int CAMADA_VEU = 3;

// The line tile when the art has none: navy with a faint gold grid.
QImage ladrilhoDesenhado()
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(GamePalette::NAVY_DEEP));
    QPainter p(&img);
    QColor c(GamePalette::GOLD_DARK);
    c.setAlphaF(0.35);
    p.setPen(c);
    p.drawLine(0, 15, 15, 15);
    p.drawLine(15, 0, 15, 15);
    return img;
}

QImage ladrilhar(const QImage& tile, int w, int h)
{
    // At least one pixel each way, because QPainter cannot paint on a null image.
    QImage img(qMax(1, w), qMax(1, h), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(img.rect(), QBrush(tile));
    return img;
}

QImage reduzir(const QImage& src, int w, int h)
{
    // A missing source or an empty target gives a null image. Otherwise the picture is stretched
    // to the exact size, without keeping its proportions.
    if (src.isNull() || w <= 0 || h <= 0)
        return {};
    return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPointF comoPonto(const QVariant& v, bool* ok)
{
    *ok = v.canConvert<QPointF>();
    return *ok ? v.toPointF() : QPointF();
}
}  // namespace

QStringList SmallMapViewClasse::numbers()
{
    QStringList l;
    for (int i = 1; i <= 9; ++i)
        l << QStringLiteral("tank.game.smallmap.ShineNumber%1").arg(i);
    return l;
}

SmallMapView::SmallMapView(ClassSpace* space, ModuleServices* services, Node* parent)
    : Node(parent), space_(space), services_(services), driver_(new SmallMapDriver(services, this))
{
}

SmallMapView::~SmallMapView()
{
    // Deleted without dispose() (a module unloading): the stage must not keep our listener.
    terminarArraste();
    for (Handle& h : brilhos_)
        h.cancel();
}

void SmallMapView::log(const QString& linha) const
{
    if (services_)
        services_->log(QStringLiteral("minimapa: ") + linha);
}

QString SmallMapView::traduzir(const QString& chave) const
{
    QObject* lm = space_ ? space_->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
    return GameSpace::call<QString>(lm, "GetTranslation", chave, chave);
}

// The position in the list is the difficulty level, so the order of the keys matters. Kind 0 has
// five levels and any other kind has four. Each key is also passed as the fallback text, so a
// missing language table shows keys instead of blanks.
QStringList SmallMapView::textosDificuldade(const ClassSpace* space, int kind)
{
    constexpr const char* NIVEIS[] = {"tank.game.smallmap.simple", "tank.game.smallmap.normal",
                                             "tank.game.smallmap.difficulty", "tank.game.smallmap.hero",
                                             "volo.dungeonRoom.level4"};
    constexpr const char* NIVEIS1[] = {"tank.game.smallmap.simple1", "tank.game.smallmap.normal1",
                                              "tank.game.smallmap.difficulty1", "tank.game.smallmap.difficulty2"};
    QObject* lm = space ? space->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
    QStringList out;
    auto add = [&](const char* k) {
        const QString key = QString::fromLatin1(k);
        out << GameSpace::call<QString>(lm, "GetTranslation", key, key);
    };
    if (kind == 0)
        for (const char* k : NIVEIS)
            add(k);
    else
        for (const char* k : NIVEIS1)
            add(k);
    return out;
}

QObject* SmallMapView::atual() const
{
    QObject* gm = GameSpace::instance(space_, GameName::GameManager);
    return gm ? gm->property("Current").value<QObject*>() : nullptr;
}

// The stage size is read anew at each call. A missing or non-positive width falls back to 1000 and
// such a height to 600, each on its own.
QSizeF SmallMapView::palco() const
{
    const QString ref = QString::fromLatin1(GameName::StageReferance);
    const QVariant w = space_ ? space_->field(ref, "stageWidth") : QVariant();
    const QVariant h = space_ ? space_->field(ref, "stageHeight") : QVariant();
    return QSizeF(w.isValid() && w.toInt() > 0 ? w.toInt() : 1000, h.isValid() && h.toInt() > 0 ? h.toInt() : 600);
}

bool SmallMapView::init(QObject* mapView, QObject* missionInfo)
{
    // A view takes one map for life: a second init() is refused, as is one after dispose(). A map
    // without a usable size leaves mapa_ null, so init() may be tried again later.
    if (encerrado_ || mapa_ || !mapView) {
        log(QStringLiteral("init recusado"));
        return false;
    }
    const double mw = mapView->property("mapWidth").toDouble();
    const double mh = mapView->property("mapHeight").toDouble();
    QObject* caminhos = space_ ? space_->classObject(QString::fromLatin1(GameName::PathManager)) : nullptr;
    e_ = GameSpace::call<bool>(caminhos, "dottelineEnable", false)
             ? EscalaMinimapa::pontilhada(mw, mh, int(Random::below(5)), int(Random::below(5)))
             : EscalaMinimapa::calcular(mw, mh);
    if (!e_.valida()) {
        log(QStringLiteral("mapa sem tamanho: %1 x %2").arg(mw).arg(mh));
        return false;
    }
    mapa_ = mapView;
    missao_ = missionInfo;
    // The signal is optional, so it is looked up before the string-based connect, which would warn
    // and fail if it were absent. Without it, only forced draws pick up changes.
    if (mapView->metaObject()->indexOfSignal("mapChanged()") >= 0)
        connect(mapView, SIGNAL(mapChanged()), this, SLOT(aoMudarMapa()));
    const QSizeF p = palco();
    moldura_ = e_.moldura(p.width(), p.height(), GameSpace::call<bool>(caminhos, "smallMapAlpha", false));

    // Creation order is stacking order: ground, screen frame, markers, border, title, extras and
    // route. abaixoDaMoldura() relies on the frame already being a child.
    montarFundo();
    montarMoldura();
    coisas_ = new Node(this);
    coisas_->setInteractive(false);
    coisas_->setChildrenInteractive(false);
    // Markers may be placed outside the map, so their layer is clipped to the minimap's rectangle.
    QPainterPath clip;
    clip.addRect(0, 0, e_.w, e_.h);
    coisas_->setMask(clip);
    borda_ = new Shape(this);
    borda_->setInteractive(false);
    if (GameSpace::call<bool>(caminhos, "smallMapBorderEnable", false)) {
        borda_->lineStyle(1, QColor(0x666666));
        borda_->drawRect(0.5, 0.5, e_.w - 1, e_.h - 1);
    }
    titulo_ = new SmallMapTitleBar(e_.w, this);
    titulo_->setY(-SmallMapTitleBar::ALTURA);
    tituloDaSala();
    montarExtras();
    rota_ = new Shape(this);
    rota_->setInteractive(false);
    // Forced, so that the first pictures do not depend on the change flags.
    draw(true);
    drawDead(true);
    restore();
    return true;
}

void SmallMapView::montarFundo()
{
    chao_ = new Node(this);
    QObject* fabrica = GameSpace::instance(space_, GameName::ComponentFactory);
    // The tile is looked for under two names, and drawn in code only when both give a null image.
    QImage tile = GameSpace::call<QImage>(fabrica, "image", QImage(), QString::fromLatin1(LINHA));
    if (tile.isNull())
        tile = GameSpace::call<QImage>(fabrica, "image", QImage(), QString::fromLatin1(LINHA_ARTE));
    if (tile.isNull())
        tile = ladrilhoDesenhado();
    linha_ = new Picture(ladrilhar(tile, e_.w, e_.h), chao_);
    terreno_ = new Picture(chao_);
    pedra_ = new Picture(chao_);
    chao_->on(PointerType::Down, [this](PointerEvent& e) {
        if (locked_ || !allowDrag_ || arrastando_ || encerrado_)
            return;
        // The click is turned into this view's coordinates and then divided by the scale: with a
        // scale of 0.1, a click at (50, 20) asks the map to centre at (500, 200).
        const QPointF local = fromStage(e.stagePos);
        pedirCentro(QPointF(local.x() / e_.sx, local.y() / e_.sy));
    });
}

void SmallMapView::montarMoldura()
{
    tela_ = new Shape(this);
    tela_->beginFill(QColor(GamePalette::GOLD_LIGHT), 0.12);
    tela_->lineStyle(1, QColor(GamePalette::GOLD_LIGHT), 0.95);
    tela_->drawRect(0.5, 0.5, qMax(1.0, moldura_.width() - 1), qMax(1.0, moldura_.height() - 1));
    tela_->endFill();
    tela_->on(PointerType::Down, [this](PointerEvent& e) {
        if (!allowDrag_ || encerrado_)
            return;
        // Stopped here so that the press which starts a drag is not handled further as another
        // click.
        e.stop();
        iniciarArraste(e.stagePos);
    });
}

void SmallMapView::abaixoDaMoldura(Node* n)
{
    if (!n || !tela_)
        return;
    // Inserting at the frame's own index pushes the frame up by one, which leaves the node
    // directly under it.
    addChildAt(n, childIndex(tela_));
}

void SmallMapView::tituloDaSala()
{
    // Mission info is optional. Without it, or when it does not allow a title, the bar stays
    // empty. Two room types have a title of their own and the rest show the difficulty from the
    // kind 0 table.
    if (!missao_ || !titulo_ || !missao_->property("canShowTitle").toBool())
        return;
    const int tipo = missao_->property("roomType").toInt();
    if (tipo == 19)
        titulo_->setTitle(traduzir(QStringLiteral("volo.game.consortiaBattle.txt")));
    else if (tipo == 24)
        titulo_->setTitle(traduzir(QStringLiteral("volo.ringstation.titleInfo")));
    else
        setHardLevel(missao_->property("hardLevel").toInt(), 0);
}

void SmallMapView::setHardLevel(int level, int kind)
{
    if (!titulo_)
        return;
    const QStringList textos = textosDificuldade(space_, kind);
    // Level 4 is valid for kind 0 but out of range for the other table, which has four entries. A
    // level out of range is logged and the current title stays.
    if (level < 0 || level >= textos.size()) {
        log(QStringLiteral("dificuldade fora da tabela: %1 (tipo %2)").arg(level).arg(kind));
        return;
    }
    titulo_->setTitle(textos.at(level));
}

void SmallMapView::setBarrier(int a, int b)
{
    if (titulo_)
        titulo_->setBarrier(a, b);
}

bool SmallMapView::enableExit() const { return titulo_ && titulo_->enableExit(); }

void SmallMapView::setEnableExit(bool on)
{
    if (titulo_)
        titulo_->setEnableExit(on);
}

QObject* SmallMapView::titleBar() const { return titulo_.data(); }
QObject* SmallMapView::screen() const { return tela_.data(); }
double SmallMapView::screenX() const { return tela_ ? tela_->x() : 0; }
double SmallMapView::screenY() const { return tela_ ? tela_->y() : 0; }

void SmallMapView::setAllowDrag(bool on)
{
    allowDrag_ = on;
    // A drag under way is ended at once, otherwise it would keep scrolling the map until the
    // button was released.
    if (!on)
        terminarArraste();
    if (tela_)
        tela_->setInteractive(on);
}

// Only marks both layers as stale. The pictures are scaled again at the next draw() and
// drawDead(), so several changes between two draws cost one rescale.
void SmallMapView::aoMudarMapa()
{
    terrenoMudou_ = true;
    pedraMudou_ = true;
}

void SmallMapView::draw(bool force)
{
    if (!terreno_ || !mapa_ || (!terrenoMudou_ && !force))
        return;
    terrenoMudou_ = false;
    // No ground: the layer goes transparent.
    terreno_->setImage(reduzir(mapa_->property("ground").value<QImage>(), e_.w, e_.h));
    terreno_->setSize(e_.w, e_.h);
}

void SmallMapView::drawDead(bool force)
{
    if (!pedra_ || !mapa_ || (!pedraMudou_ && !force))
        return;
    pedraMudou_ = false;
    const QImage pedra = mapa_->property("stone").value<QImage>();
    if (pedra.isNull())
        return;  // no stone: the layer stays as it was
    pedra_->setImage(reduzir(pedra, e_.w, e_.h));
    pedra_->setSize(e_.w, e_.h);
}

void SmallMapView::update()
{
    if (encerrado_ || !mapa_)
        return;
    draw(true);
    drawDead(true);
    // The divisions are rebuilt rather than resized. The pointer is cleared because showSpliter()
    // creates a new set only when it is null, and the old visibility is put back because
    // showSpliter() turns it on.
    if (divisoes_) {
        const bool visivel = divisoes_->isVisible();
        divisoes_->dispose();
        divisoes_ = nullptr;
        showSpliter();
        divisoes_->setVisible(visivel);
    }
    moverDivisoes();
}

void SmallMapView::setScreenPos(double x, double y)
{
    // Positions coming from outside are ignored during a drag, because the map moves in answer to
    // the drag and would otherwise pull the frame away from the pointer. Non-finite values would
    // corrupt the frame's position.
    if (locked_ || arrastando_ || !tela_ || !std::isfinite(x) || !std::isfinite(y))
        return;
    tela_->setPos(e_.posicaoMoldura(x, y, moldura_));
    moverDivisoes();
}

void SmallMapView::moverDivisoes()
{
    if (divisoes_ && tela_)
        divisoes_->setPos(tela_->pos());
}

void SmallMapView::pedirCentro(const QPointF& p)
{
    if (mapa_)
        GameSpace::invoke(mapa_.data(), "centerAt", p.x(), p.y());
}

void SmallMapView::iniciarArraste(const QPointF& stagePos)
{
    Stage* s = stage();
    if (!s || arrastando_)
        return;
    arrastando_ = true;
    inicioMoldura_ = tela_->pos();
    inicioPonteiro_ = fromStage(stagePos);
    palcoArraste_ = s;
    // The listener sits on the stage, so the drag goes on when the pointer leaves the small frame,
    // and a release anywhere on the stage ends it.
    ouvinteArraste_ = s->onPointerAny([this](const PointerEvent& e) {
        if (e.type == PointerType::Move)
            moverArraste(e.stagePos);
        else if (e.type == PointerType::Up)
            terminarArraste();
    });
    // The map is asked to scroll once per frame from the frame's current position, however many
    // move events arrive in between.
    if (services_)
        quadroArraste_ = services_->onFrame([this] {
            if (arrastando_ && tela_)
                pedirCentro(e_.centroNoMapa(tela_->pos(), moldura_));
        });
}

void SmallMapView::moverArraste(const QPointF& stagePos)
{
    if (!arrastando_ || !tela_)
        return;
    // Each move is measured from the start of the drag, not from the last move, so clamping at an
    // edge adds up no error. With the frame starting at x = 10 and the pointer at 20, a move to 35
    // gives 25 before clamping.
    const QPointF p = inicioMoldura_ + (fromStage(stagePos) - inicioPonteiro_);
    tela_->setPos(e_.limitar(p, moldura_));
    moverDivisoes();
}

// May be called when no drag is running: a listener id of -1 means there is none to remove.
// Release, setAllowDrag(false), dispose() and the destructor all end here.
void SmallMapView::terminarArraste()
{
    arrastando_ = false;
    quadroArraste_.cancel();
    if (palcoArraste_ && ouvinteArraste_ >= 0)
        palcoArraste_->removeListener(ouvinteArraste_);
    ouvinteArraste_ = -1;
    palcoArraste_ = nullptr;
}

void SmallMapView::addObj(QObject* thing)
{
    auto* n = qobject_cast<Node*>(thing);
    if (encerrado_ || !coisas_ || !n)
        return;
    coisas_->addChild(n);
    driver_->add(n);
}

void SmallMapView::removeObj(QObject* thing)
{
    auto* n = qobject_cast<Node*>(thing);
    if (!n)
        return;
    // The driver forgets the marker even if it has since moved to another parent, but it is
    // detached only when it is still in this view's marker layer.
    driver_->remove(n);
    if (coisas_ && n->parentNode() == coisas_)
        n->removeFromParent();
}

void SmallMapView::updatePos(QObject* thing, const QPointF& point)
{
    auto* n = qobject_cast<Node*>(thing);
    if (n && std::isfinite(point.x()) && std::isfinite(point.y()))
        n->setPos(point.x() * e_.sx, point.y() * e_.sy);
}

void SmallMapView::moveToPlayer()
{
    QObject* eu = atual() ? atual()->property("selfGamePlayer").value<QObject*>() : nullptr;
    bool ok = false;
    const QPointF pos = eu ? comoPonto(eu->property("pos"), &ok) : QPointF();
    if (!ok || !tela_ || e_.sy <= 0)
        return;
    // Only x follows the player. The y passed on is the map height the frame is already centred
    // on, so the view scrolls sideways.
    pedirCentro(QPointF(pos.x(), e_.centroNoMapa(tela_->pos(), moldura_).y()));
}

// Every living is told the selected id, even a negative one, which clears the old line and draws
// none. The line itself needs a living with that LivingID, a valid position and a route that is
// not empty.
void SmallMapView::drawRouteLine(int id)
{
    if (!rota_)
        return;
    rota_->clear();
    QObject* batalha = atual();
    const QVariantList vivos = batalha ? batalha->property("livings").toList() : QVariantList();
    QObject* jogador = nullptr;
    for (const QVariant& v : vivos) {
        QObject* o = v.value<QObject*>();
        if (!o)
            continue;
        o->setProperty("selectedRouteId", id);
        if (o->property("LivingID").toInt() == id)
            jogador = o;
    }
    if (id < 0 || !jogador)
        return;
    const QVariantList rota = jogador->property("route").toList();
    bool ok = false;
    const QPointF pos = comoPonto(jogador->property("pos"), &ok);
    if (rota.isEmpty() || !ok)
        return;
    QVector<QPointF> pontos;
    for (const QVariant& v : rota) {
        bool bom = false;
        const QPointF p = comoPonto(v, &bom);
        if (bom && std::isfinite(p.x()) && std::isfinite(p.y()))
            pontos.append(QPointF(p.x() * e_.sx, p.y() * e_.sy));
    }
    // The box is set around the player in map units and then scaled: for a player at (400, 300) it
    // spans x 350 to 450 and y 250 to 330, so it reaches further up than down.
    const QRectF caixa((pos.x() - 50) * e_.sx, (pos.y() - 50) * e_.sy, 100 * e_.sx, 80 * e_.sy);
    rota_->lineStyle(1, QColor(0xFF0000));
    for (const QLineF& t : RotaMinimapa::tracos(pontos, caixa)) {
        rota_->moveTo(t.x1(), t.y1());
        rota_->lineTo(t.x2(), t.y2());
    }
}

void SmallMapView::showSpliter()
{
    if (encerrado_ || !tela_)
        return;
    // Created on first use and kept afterwards; hideSpliter() only hides it.
    if (!divisoes_)
        divisoes_ = new SmallMapSpliter(moldura_.width(), moldura_.height(), SmallMapViewClasse::numbers(), services_, this);
    divisoes_->setVisible(true);
    moverDivisoes();
}

void SmallMapView::hideSpliter()
{
    if (divisoes_)
        divisoes_->setVisible(false);
}

void SmallMapView::restoreText()
{
    if (divisoes_)
        divisoes_->reiniciar();
}

// Enlarges the minimap three times in the middle of the stage, dims the rest and flashes the
// digits in turn. Flashes still pending from an earlier call are cancelled first, so two sequences
// cannot overlap. The enlarged state stays until restore().
void SmallMapView::ShineText(int n)
{
    if (encerrado_ || !e_.valida())
        return;
    for (Handle& h : brilhos_)
        h.cancel();
    brilhos_.clear();
    const QSizeF p = palco();
    setScaleXY(3, 3);
    // On a 1000 x 600 stage, a 160 x 100 minimap becomes 480 x 300 and is placed at (260, 150).
    setPos(std::round((p.width() - e_.w * 3) / 2), std::round((p.height() - e_.h * 3) / 2));
    tirarVeu();
    auto* camada = qobject_cast<Node*>(
        GameSpace::call<QObject*>(GameSpace::instance(space_, GameName::LayerManager), "getLayerByType", nullptr, CAMADA_VEU));
    if (camada) {
        veu_ = new Shape(camada);
        QPainterPath furo;
        // Two nested rectangles in one path: under the odd-even rule, QPainterPath's default, the
        // inner one is a hole, so the minimap is not dimmed.
        furo.addRect(0, 0, p.width(), p.height());
        furo.addRect(x(), y(), e_.w * 3, e_.h * 3);
        veu_->beginFill(Qt::black, 0.8);
        veu_->drawPath(furo);
        veu_->endFill();
    }
    showSpliter();
    // The first flash is immediate and the others follow 1500 ms apart. From the fifth on, the
    // index stays at 4, so with n = 6 the digits are 1, 2, 3, 4, 5, 5. The count is held between 0
    // and 64.
    for (int i = 0; i < qBound(0, n, 64); ++i) {
        QPointer<SmallMapView> eu(this);
        auto piscar = [eu, i] {
            if (!eu || eu->encerrado_)
                return;
            eu->restoreText();
            eu->showSpliter();
            if (ShineNumber* d = eu->divisoes_ ? eu->divisoes_->digito(qMin(i, 4)) : nullptr)
                d->play();
        };
        if (i == 0)
            piscar();
        else if (services_)
            brilhos_.append(services_->after(i * INTERVALO_BRILHO, piscar));
    }
}

void SmallMapView::tirarVeu()
{
    if (veu_)
        veu_->destroy();
    veu_ = nullptr;
}

void SmallMapView::restore()
{
    for (Handle& h : brilhos_)
        h.cancel();
    brilhos_.clear();
    setScaleXY(1, 1);
    // Top right corner, 1 px from the edge and lowered by the title bar's height, since the bar
    // sits above the origin. On a 1000 px stage, a 165 px minimap goes to x = 834, y = 18.
    setPos(palco().width() - e_.w - 1, SmallMapTitleBar::ALTURA);
    tirarVeu();
}

void SmallMapView::dispose()
{
    if (encerrado_)
        return;
    // Set before anything is torn down, so that callbacks and calls arriving meanwhile turn back.
    // It also makes a second dispose() harmless.
    encerrado_ = true;
    terminarArraste();
    for (Handle& h : brilhos_)
        h.cancel();
    brilhos_.clear();
    tirarVeu();
    // The markers stop receiving frames before they are detached, and they must be detached before
    // destroyChildren(), which would otherwise take them along with the layers.
    driver_->dispose();
    if (mapa_)
        disconnect(mapa_.data(), nullptr, this, nullptr);
    mapa_ = nullptr;
    missao_ = nullptr;
    if (coisas_)
        for (Node* n : coisas_->childNodes())
            n->removeFromParent();  // the battle owns its markers
    if (divisoes_)
        divisoes_->dispose();
    if (titulo_)
        titulo_->dispose();
    destroyChildren();
    removeFromParent();
}
