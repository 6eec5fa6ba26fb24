/*
 * Declares a header panel for the player's VIP level, progress and due date, and a small
 * class-level object that answers with the top level. The panel keeps itself current: aoMudar
 * receives the player's property changes and calls upView, which redraws from the current values.
 * The text getters read what the parts show at that moment and return an empty string when a part
 * is absent.
 */
#pragma once
#include "AcessoJogo.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>

class Text;

// Class-level side of the header: the top VIP level from the server.
class VipFrameHeadClasse : public QObject {
    Q_OBJECT
public:
    explicit VipFrameHeadClasse(ClassSpace* space, QObject* parent = nullptr) : QObject(parent), jogo_(space) {}
    // Asked anew on each call; this object keeps no copy.
    Q_INVOKABLE int vkVipMax() const { return jogo_.vipMax(); }

private:
    AcessoJogo jogo_;
};

// The app's "vip.view.VipFrameHead": the VIP window's header (or the
// recharge window's) with the levels up to the server's top one.
class VipFrameHead : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipFrameHead")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(bool _isVipRechargeShow READ recarga)
    Q_PROPERTY(QString levelText READ levelText)
    Q_PROPERTY(QString nextLevelText READ nextLevelText)
    Q_PROPERTY(QString dueDateText READ dueDateText)
    Q_PROPERTY(QString progressText READ progressText)
    Q_PROPERTY(QString tipText READ tipText)
    Q_PROPERTY(bool tipShown READ tipShown)
    Q_PROPERTY(QObject* tipArea READ tipArea)
    Q_PROPERTY(QObject* badge READ badge)
public:
    VipFrameHead(ClassSpace* space, bool recarga = false, Node* parent = nullptr);
    bool recarga() const { return recarga_; }
    QString levelText() const;
    QString nextLevelText() const;
    QString dueDateText() const;
    QString progressText() const;
    QString tipText() const;
    bool tipShown() const;
    QObject* badge() const { return badge_; }
    QObject* tipArea() const { return area_; }
    Q_INVOKABLE void upView();
    Q_INVOKABLE void dispose() override;

private slots:
    void aoMudar(const QString& nome);
    void aoRegras();

private:
    void dica(bool mostrar);
    AcessoJogo jogo_;
    bool recarga_;
    // Once set, upView and both slots do nothing.
    bool disposed_ = false;
    // Guarded pointers, since these nodes can be destroyed apart from this class. dicaTexto_ is
    // replaced on each upView, so do not hold on to it.
    QPointer<Text> nome_, nivel_, proximo_, vence_;
    QPointer<Node> nomeVip_, badge_, barra_, area_, dica_;
    QPointer<Text> dicaTexto_;
};
