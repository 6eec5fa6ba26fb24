#pragma once
#include "EscalaMinimapa.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>
#include <QStringList>
#include <QVector>

class ClassSpace;
#include "runtime/ModuleServices.h"
class Picture;
class Shape;
class SmallMapDriver;
class SmallMapSpliter;
class SmallMapTitleBar;
class Stage;

// "game.view.smallMap.SmallMapView": the battle's minimap. A small copy of
// the map view's ground and stone, the markers of livings and objects, the
// frame of what the screen shows (dragged to scroll the map), the title bar
// with the difficulty and the numbered screen divisions. Its origin is the
// map area's top-left; the title bar sits above it.
// Everything it reaches of the game goes through the space by name.
class SmallMapView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.smallMap.SmallMapView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool locked READ locked WRITE setLocked)
    Q_PROPERTY(bool allowDrag READ allowDrag WRITE setAllowDrag)
    Q_PROPERTY(bool enableExit READ enableExit WRITE setEnableExit)
    Q_PROPERTY(QObject* titleBar READ titleBar)
    Q_PROPERTY(QObject* screen READ screen)
    Q_PROPERTY(double screenX READ screenX)
    Q_PROPERTY(double screenY READ screenY)
    Q_PROPERTY(bool __StartDrag READ dragging)
    Q_PROPERTY(QObject* foreMap READ foreMap)
    Q_PROPERTY(int viewWidth READ viewWidth)
    Q_PROPERTY(int viewHeight READ viewHeight)
    Q_PROPERTY(double mapScaleX READ mapScaleX)
    Q_PROPERTY(double mapScaleY READ mapScaleY)
    Q_PROPERTY(bool disposed READ disposed)
public:
    static const char* const NOME;

    SmallMapView(ClassSpace* space, ModuleServices* services, Node* parent = nullptr);
    ~SmallMapView() override;

    // Builds the minimap for the battle's map view and mission info; false
    // (and an empty minimap) when the map view has no size.
    Q_INVOKABLE bool init(QObject* mapView, QObject* missionInfo);

    bool locked() const { return locked_; }
    void setLocked(bool on) { locked_ = on; }
    bool allowDrag() const { return allowDrag_; }
    void setAllowDrag(bool on);
    bool enableExit() const;
    void setEnableExit(bool on);
    QObject* titleBar() const;
    QObject* screen() const;
    double screenX() const;
    double screenY() const;
    bool dragging() const { return arrastando_; }
    QObject* foreMap() const { return const_cast<SmallMapView*>(this); }
    int viewWidth() const { return e_.w; }
    int viewHeight() const { return e_.h; }
    double mapScaleX() const { return e_.sx; }
    double mapScaleY() const { return e_.sy; }
    bool disposed() const { return encerrado_; }
    const EscalaMinimapa& escala() const { return e_; }
    QSizeF moldura() const { return moldura_; }

    Q_INVOKABLE void setHardLevel(int level, int kind);
    Q_INVOKABLE void setBarrier(int a, int b);
    Q_INVOKABLE void ShineText(int n);
    Q_INVOKABLE void restore();
    Q_INVOKABLE void restoreText();
    Q_INVOKABLE void showSpliter();
    Q_INVOKABLE void hideSpliter();
    Q_INVOKABLE void update();
    Q_INVOKABLE void draw(bool force = false);
    Q_INVOKABLE void drawDead(bool force = false);
    Q_INVOKABLE void setScreenPos(double x, double y);
    Q_INVOKABLE void addObj(QObject* thing);
    Q_INVOKABLE void removeObj(QObject* thing);
    Q_INVOKABLE void updatePos(QObject* thing, const QPointF& point);
    Q_INVOKABLE void moveToPlayer();
    Q_INVOKABLE void drawRouteLine(int id);
    Q_INVOKABLE void dispose() override;

    // The game's difficulty texts (kind 0: HARD_LEVEL, else HARD_LEVEL1).
    static QStringList textosDificuldade(const ClassSpace* space, int kind);

protected:
    // What a variant adds once the layers are built, before the route layer.
    virtual void montarExtras() {}
    // Puts `n` just beneath the frame.
    void abaixoDaMoldura(Node* n);
    ClassSpace* espaco() const { return space_; }
    ModuleServices* servicos() const { return services_; }
    void log(const QString& linha) const;

private slots:
    void aoMudarMapa();

private:
    QString traduzir(const QString& chave) const;
    QObject* atual() const;
    QSizeF palco() const;
    void montarFundo();
    void montarMoldura();
    void tituloDaSala();
    void pedirCentro(const QPointF& pontoNoMapa);
    void iniciarArraste(const QPointF& stagePos);
    void moverArraste(const QPointF& stagePos);
    void terminarArraste();
    void moverDivisoes();
    void tirarVeu();

    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QPointer<QObject> mapa_, missao_;
    EscalaMinimapa e_;
    QSizeF moldura_;
    QPointer<Node> chao_;          // the ground group: line tile, ground, stone
    QPointer<Picture> linha_, terreno_, pedra_;
    QPointer<Shape> tela_;         // the screen frame
    QPointer<Node> coisas_;        // markers
    QPointer<Shape> borda_;
    QPointer<SmallMapTitleBar> titulo_;
    QPointer<Shape> rota_;
    QPointer<SmallMapSpliter> divisoes_;
    QPointer<Shape> veu_;
    SmallMapDriver* driver_;
    bool locked_ = false, allowDrag_ = true, arrastando_ = false;
    bool terrenoMudou_ = true, pedraMudou_ = true, encerrado_ = false;
    QPointF inicioMoldura_, inicioPonteiro_;
    QPointer<Stage> palcoArraste_;
    int ouvinteArraste_ = -1;
    Handle quadroArraste_;
    QVector<Handle> brilhos_;
};

// The class object: the class-level constants, the texts read from the
// game's language table when asked (the game may load after this class).
class SmallMapViewClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MAX_WIDTH READ maxWidth CONSTANT)
    Q_PROPERTY(int MIN_WIDTH READ minWidth CONSTANT)
    Q_PROPERTY(QStringList NUMBERS_ARR READ numbers CONSTANT)
    Q_PROPERTY(QStringList HARD_LEVEL READ hardLevel)
    Q_PROPERTY(QStringList HARD_LEVEL1 READ hardLevel1)
public:
    explicit SmallMapViewClasse(ClassSpace* space) : space_(space) {}
    int maxWidth() const { return 165; }
    int minWidth() const { return 120; }
    static QStringList numbers();
    QStringList hardLevel() const { return SmallMapView::textosDificuldade(space_, 0); }
    QStringList hardLevel1() const { return SmallMapView::textosDificuldade(space_, 1); }

private:
    QPointer<ClassSpace> space_;
};
