/*
 * Drives animated markers from one frame subscription, passing each the milliseconds since the
 * last tick. add() starts it, an empty list cancels it, and dispose() ends it for good.
 */
#include "SmallMapDriver.h"
#include "runtime/ModuleServices.h"

SmallMapDriver::SmallMapDriver(ModuleServices* services, QObject* parent) : QObject(parent), services_(services) {}

// The frame callback captures this, so it must not outlive the driver.
SmallMapDriver::~SmallMapDriver() { quadro_.cancel(); }

bool SmallMapDriver::animado(const QObject* marker)
{
    return marker && marker->metaObject()->indexOfMethod("onFrame(int)") >= 0;
}

void SmallMapDriver::add(QObject* marker)
{
    if (encerrado_ || !animado(marker) || marcadores_.contains(marker))
        return;
    marcadores_.append(marker);
    marker->setProperty("running", true);
    // Restarting the clock here keeps idle time out of the first tick.
    if (!quadro_.active() && services_) {
        anterior_ = services_->now();
        quadro_ = services_->onFrame([this] { tick(); });
    }
}

void SmallMapDriver::remove(QObject* marker)
{
    if (!marker || !marcadores_.contains(marker))
        return;
    marcadores_.removeAll(marker);
    marker->setProperty("running", false);
    podar();
}

void SmallMapDriver::podar()
{
    // Null entries go first, or they would keep the subscription alive.
    marcadores_.removeAll(nullptr);
    if (marcadores_.isEmpty())
        quadro_.cancel();
}

void SmallMapDriver::tick()
{
    if (!services_)
        return;
    const qint64 agora = services_->now();
    // A clock that steps back gives 0, and a 90000 ms pause counts as 60000.
    const int ms = int(qBound(qint64(0), agora - anterior_, qint64(60000)));
    anterior_ = agora;
    // A copy: a marker may leave the minimap from its own onFrame.
    const auto lista = marcadores_;
    for (const auto& m : lista)
        if (m)
            QMetaObject::invokeMethod(m, "onFrame", Qt::DirectConnection, Q_ARG(int, ms));
    podar();
}

void SmallMapDriver::dispose()
{
    // From here on add() ignores markers, so none can restart the frames.
    encerrado_ = true;
    quadro_.cancel();
    for (const auto& m : marcadores_)
        if (m)
            m->setProperty("running", false);
    marcadores_.clear();
}
