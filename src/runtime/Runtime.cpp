/*
 * Holds the process's clock, device and error handler in one static State. A clock or device that
 * was set wins; otherwise a default is made at first use and kept, so setting null returns to the
 * same default instance. guard() runs callbacks and turns their exceptions into reportError()
 * calls, so its caller carries on after a throw.
 */
#include "runtime/Runtime.h"
#include "runtime/Device.h"
#include "runtime/RealClock.h"
#include <QDebug>
#include <exception>
#include <memory>

namespace {
struct State {
    Clock* clock = nullptr;
    std::unique_ptr<RealClock> realClock;
    Device* device = nullptr;
    std::unique_ptr<DesktopDevice> desktop;
    Runtime::ErrorHandler errors;
    bool animationsOff = false;
    int reporting = 0;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

Clock& Runtime::clock()
{
    State& s = state();
    if (s.clock)
        return *s.clock;
    if (!s.realClock)
        s.realClock = std::make_unique<RealClock>();
    return *s.realClock;
}

void Runtime::setClock(Clock* clock) { state().clock = clock; }

Device& Runtime::device()
{
    State& s = state();
    if (s.device)
        return *s.device;
    if (!s.desktop)
        s.desktop = std::make_unique<DesktopDevice>();
    return *s.desktop;
}

void Runtime::setDevice(Device* device) { state().device = device; }

void Runtime::setErrorHandler(ErrorHandler handler) { state().errors = std::move(handler); }

void Runtime::reportError(const UncaughtError& error)
{
    State& s = state();
    // A handler that throws must not recurse without end.
    if (!s.errors || s.reporting > 0) {
        qWarning().noquote() << "uncaught:" << error.message;
        return;
    }
    // Marks the handler's own run: an error reported from inside it finds 1 here and goes to the
    // log.
    ++s.reporting;
    try {
        s.errors(error);
    } catch (...) {
        // Caught here so that the decrement below still runs; a count left at 1 would keep the
        // handler off for good.
        qWarning().noquote() << "uncaught in error handler:" << error.message;
    }
    --s.reporting;
}

void Runtime::guard(const std::function<void()>& fn)
{
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        reportError({QString::fromUtf8(e.what()), QString()});
    } catch (...) {
        reportError({QStringLiteral("erro desconhecido"), QString()});
    }
}

bool Runtime::animationsOff() { return state().animationsOff; }
void Runtime::setAnimationsOff(bool off) { state().animationsOff = off; }
