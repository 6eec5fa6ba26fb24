#pragma once
#include <QPointF>
#include <QString>
#include <Qt>

class Node;

// Over and Out reach only the node the pointer came onto or left (and its
// ancestors it entered or left), without bubbling.
enum class PointerType { Down, Move, Up, Click, Wheel, Over, Out };

struct PointerEvent {
    PointerType type = PointerType::Down;
    QPointF stagePos;     // stage pixels
    QPointF localPos;     // in the listening node's coordinates
    Node* target = nullptr;   // deepest node hit
    Node* current = nullptr;  // node whose listener runs
    double wheelDelta = 0;    // wheel steps, positive away from the user
    int pointerId = 0;        // 0 for the mouse, touch point id otherwise
    bool touch = false;
    bool stopped = false;
    void stop() { stopped = true; }
};

struct KeyEvent {
    int key = 0;              // Qt::Key
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool back = false;        // the device's back key (Escape on the desktop)
    bool consumed = false;    // stops further listeners and the system's default
    void consume() { consumed = true; }
};
