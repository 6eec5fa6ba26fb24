#pragma once
#include "runtime/Node.h"
#include <QPointF>
#include <QStringList>

// What the stand-ins for the views the battle makes by name saw, kept by the test.
struct ViewRecorder {
    int mapWidth = 0;      // of the map view handed to the minimap's init
    int hardLevel = -1;
    int restores = 0, markers = 0, screenMoves = 0, moves = 0, draws = 0, disposes = 0, toPlayer = 0;
    QStringList texts;     // what the balloons were told
    int balloonDisposes = 0;
    int shows = 0;         // results views shown
    int gained = -1;       // the experience the results view read from Current
    bool win = true;
};

// Stand-in for the minimap.
class StandInMinimap : public Node {
    Q_OBJECT
    Q_PROPERTY(bool locked MEMBER locked_)
public:
    explicit StandInMinimap(ViewRecorder* r) : r_(r) {}
    Q_INVOKABLE bool init(QObject* map, QObject*)
    {
        r_->mapWidth = map ? map->property("mapWidth").toInt() : -1;
        return true;
    }
    Q_INVOKABLE void restore() { ++r_->restores; }
    Q_INVOKABLE void setHardLevel(int level, int) { r_->hardLevel = level; }
    Q_INVOKABLE void addObj(QObject*) { ++r_->markers; }
    Q_INVOKABLE void removeObj(QObject*) {}
    Q_INVOKABLE void updatePos(QObject*, QPointF) { ++r_->moves; }
    Q_INVOKABLE void setScreenPos(double, double) { ++r_->screenMoves; }
    Q_INVOKABLE void draw(bool) { ++r_->draws; }
    Q_INVOKABLE void drawDead(bool) {}
    Q_INVOKABLE void moveToPlayer() { ++r_->toPlayer; }
    Q_INVOKABLE void dispose() { ++r_->disposes; }

private:
    ViewRecorder* r_;
    bool locked_ = false;
};

// Stand-in for the boss's typing balloon: shows everything at once.
class StandInBalloon : public Node {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(double textWidth READ width)
    Q_PROPERTY(double textHeight READ height)
public:
    explicit StandInBalloon(ViewRecorder* r) : r_(r) {}
    QString text() const { return text_; }
    void setText(const QString& t)
    {
        text_ = t;
        r_->texts << t;
    }
    double width() const { return 140; }
    double height() const { return 40; }
    Q_INVOKABLE void dispose() { ++r_->balloonDisposes; }

signals:
    void complete();

private:
    ViewRecorder* r_;
    QString text_;
};

// Stand-in for the results view: reads Current on show(), announces when told.
class StandInResults : public Node {
    Q_OBJECT
public:
    StandInResults(ViewRecorder* r, std::function<QObject*()> current) : r_(r), current_(std::move(current)) {}
    Q_INVOKABLE void show()
    {
        ++r_->shows;
        QObject* c = current_();
        QObject* exp = c ? c->property("expInfo").value<QObject*>() : nullptr;
        r_->gained = exp ? exp->property("gainedExp").toInt() : -1;
        r_->win = c && c->property("isWin").toBool();
    }
    Q_INVOKABLE void finish() { emit expshowed(); }

signals:
    void expshowed();

private:
    ViewRecorder* r_;
    std::function<QObject*()> current_;
};
