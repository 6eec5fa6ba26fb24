#pragma once
#include "runtime/Clock.h"
#include <QObject>
#include <QPointer>
#include <QVector>

#include "runtime/ModuleServices.h"

// Drives the minimap's animated markers: while any marker runs it listens
// to every frame and calls each marker's onFrame(int ms) with the time
// since the previous frame; with none left it stops listening.
class SmallMapDriver : public QObject {
    Q_OBJECT
public:
    explicit SmallMapDriver(ModuleServices* services, QObject* parent = nullptr);
    ~SmallMapDriver() override;
    static bool animado(const QObject* marker);  // has onFrame(int)
    void add(QObject* marker);
    void remove(QObject* marker);
    bool listening() const { return quadro_.active(); }
    int count() const { return int(marcadores_.size()); }
    void dispose();  // every marker's flag cleared, no more frames

private:
    void tick();
    void podar();
    QPointer<ModuleServices> services_;
    QVector<QPointer<QObject>> marcadores_;
    Handle quadro_;
    qint64 anterior_ = 0;
    bool encerrado_ = false;
};
