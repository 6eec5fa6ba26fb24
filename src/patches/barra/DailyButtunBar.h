#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class PlacaRelogio;
class CargaReclamacao;

// The app's "volo.view.DailyButtunBar" (spelled as the game spells it): the
// hall's small toolbar. Its shortcut button carries the clock plate, its
// complaint button shows while the game's feedback is on (glowing while
// replies wait), and showing and disposing it tells the battle pass that
// the player entered or left the hall.
class DailyButtunBar : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.DailyButtunBar")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool inited READ inited)
    Q_PROPERTY(QObject* dailyBtn READ dailyBtn)
    Q_PROPERTY(QObject* complainBtn READ complainBtn)
    Q_PROPERTY(QObject* complainShineEffect READ complainShineEffect)
    Q_PROPERTY(QObject* relogio READ relogio)
    Q_PROPERTY(QString clockText READ clockText)
public:
    static constexpr int CAMADA = 4;
    static constexpr double SUBIDA_RECLAMAR = 43;  // the complaint button stands this much above its style's place

    DailyButtunBar(ClassSpace* space, ModuleServices* services, Node* parent = nullptr);
    ~DailyButtunBar() override;

    bool inited() const { return inited_; }
    QObject* dailyBtn() const { return dailyBtn_; }
    QObject* complainBtn() const { return complainBtn_; }
    QObject* complainShineEffect() const { return glow_; }
    QObject* relogio() const;
    QString clockText() const;

    Q_INVOKABLE void initView();
    Q_INVOKABLE void show();
    Q_INVOKABLE void hide() { dispose(); }
    Q_INVOKABLE void dispose() override;
    Q_INVOKABLE void setComplainGlow(bool on);

private slots:
    void reclamar();

private:
    QObject* instancia(const char* nome, const char* campo = "Instance") const;
    QObject* classe(const char* nome) const;
    Node* botao(const char* estilo) const;
    void log(const QString& linha) const;

    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    bool inited_ = false;
    QPointer<Node> dailyBtn_;
    QPointer<Node> complainBtn_;
    QPointer<QObject> glow_;
    QPointer<PlacaRelogio> relogio_;
    QPointer<CargaReclamacao> carga_;
};

// The toolbar's class object: Insance (spelled so), the one toolbar, made
// on first use through the space.
class DailyButtunBarClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Insance READ insance)
public:
    DailyButtunBarClasse(ClassSpace* space, ModuleServices* services) : space_(space), services_(services) {}
    QObject* insance();

private:
    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
    QPointer<QObject> uma_;
};
