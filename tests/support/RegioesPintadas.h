#pragma once
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Collects the regions a widget repaints: installed on the stage view's viewport.
class RegioesPintadas : public QObject {
public:
    QRegion pintada;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            pintada += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // The pixels repainted.
    qint64 area() const
    {
        qint64 a = 0;
        for (const QRect& r : pintada)
            a += qint64(r.width()) * r.height();
        return a;
    }
};
