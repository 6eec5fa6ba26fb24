/*
 * Holds the battle's state as plain fields that are also readable as Qt properties, so views and
 * components found by name can share it. Code that writes a field directly has to emit the
 * matching signal itself, after the last write, because the property system announces only writes
 * made through it. GameInfo owns the livings and the result; the map view is merely pointed at.
 */
#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>

// "game.model.Living": one living of the battle as the server reported it.
class Living : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.model.Living")
    Q_PROPERTY(int LivingID MEMBER id CONSTANT)
    Q_PROPERTY(QString NickName MEMBER nickName CONSTANT)
    Q_PROPERTY(bool isPlayer MEMBER isPlayer CONSTANT)
    Q_PROPERTY(bool isSelf MEMBER isSelf CONSTANT)
    Q_PROPERTY(bool isBoss READ isBoss CONSTANT)
    Q_PROPERTY(int team MEMBER team CONSTANT)
    Q_PROPERTY(QPointF pos MEMBER pos NOTIFY changed)
    Q_PROPERTY(int hp MEMBER hp NOTIFY changed)
    Q_PROPERTY(int maxHp MEMBER maxHp CONSTANT)
    Q_PROPERTY(bool isLiving READ isLiving NOTIFY changed)
    Q_PROPERTY(bool isWin MEMBER isWin NOTIFY changed)
    Q_PROPERTY(bool isViewer MEMBER isViewer CONSTANT)
    Q_PROPERTY(QVariantList route MEMBER route NOTIFY changed)
public:
    using QObject::QObject;
    // Whatever is not a player counts as a boss.
    bool isBoss() const { return !isPlayer; }
    // Follows from hp alone, so writing hp is enough to kill a living.
    bool isLiving() const { return hp > 0; }

    int id = 0;
    QString nickName;
    bool isPlayer = false;
    bool isSelf = false;
    int team = 0;
    QPointF pos;
    int hp = 0, maxHp = 0;
    bool isWin = false;
    bool isViewer = false;
    QVariantList route;  // QPointF of its last shot's flight

signals:
    void changed();
};

// "game.model.GameInfo": the running battle, GameManager.Instance.Current.
class GameInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.model.GameInfo")
    Q_PROPERTY(int battleId MEMBER battleId CONSTANT)
    Q_PROPERTY(int gameMode MEMBER gameMode CONSTANT)
    Q_PROPERTY(int roomType MEMBER roomType CONSTANT)
    Q_PROPERTY(int missionId MEMBER missionId CONSTANT)
    Q_PROPERTY(int hardLevel MEMBER hardLevel CONSTANT)
    Q_PROPERTY(bool canShowTitle MEMBER canShowTitle CONSTANT)
    Q_PROPERTY(QObject* selfGamePlayer READ selfGamePlayer CONSTANT)
    Q_PROPERTY(QVariantList livings READ livingList CONSTANT)
    Q_PROPERTY(QObject* expInfo READ expInfo NOTIFY ended)
    Q_PROPERTY(bool isWin MEMBER isWin NOTIFY ended)
    Q_PROPERTY(int wind MEMBER wind NOTIFY turnChanged)
    Q_PROPERTY(int turn MEMBER turn NOTIFY turnChanged)
    Q_PROPERTY(int turnLivingId MEMBER turnLivingId NOTIFY turnChanged)
    Q_PROPERTY(QObject* mapView READ mapViewObject CONSTANT)
public:
    using QObject::QObject;
    QObject* selfGamePlayer() const;
    QVariantList livingList() const;
    QObject* expInfo() const { return expInfo_; }
    QObject* mapViewObject() const { return mapView; }
    // Returns the first match, or null for an unknown id, which callers must check.
    Living* living(int id) const;
    // Emits ended. isWin shares that signal, so set it before this call if listeners are to read
    // both.
    void setExpInfo(QObject* info);

    int battleId = 0, gameMode = 0, roomType = 0, missionId = 0, hardLevel = 0;
    bool canShowTitle = true;
    bool isWin = false;
    int wind = 0, turn = 0, turnLivingId = 0;
    int mapWidth = 0, mapHeight = 0, terrainSeed = 0;
    QList<Living*> livings;  // children of this object
    // Reads null once the map is deleted; BattleView also clears it when disposed.
    QPointer<QObject> mapView;

signals:
    void ended();
    void turnChanged();

private:
    QPointer<QObject> expInfo_;
};
