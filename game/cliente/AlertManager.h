#pragma once
#include <QObject>

class GameContext;

// "com.lumenfold.ui.AlertManager" Instance: the game's yes/no alert.
class AlertManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.AlertManager")
public:
    AlertManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    // A Frame (made by the space) with the text and the buttons, shown on
    // layer `layer` (1 when out of range) with a dim veil when
    // blockBackground; cancel "" gives one button. Answers the alert.
    Q_INVOKABLE QObject* simpleAlert(const QString& title, const QString& text, const QString& ok,
                                     const QString& cancel = QString(), bool autoDispose = true,
                                     bool blockBackground = false, bool escEnable = true, int layer = 1);

private:
    GameContext* ctx_;
};
