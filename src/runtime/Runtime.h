#pragma once
#include <QString>
#include <functional>

class Clock;
class Device;

// What the runtime hands to its uncaught-error handler.
struct UncaughtError {
    QString message;  // the error's text
    QString stack;    // trace, when one is known
};

// The runtime's process-wide state: the clock, the device and the
// uncaught-error handler. Nothing else in the app is global.
class Runtime {
public:
    static Clock& clock();
    static void setClock(Clock* clock);  // not owned; null restores the default real clock

    static Device& device();
    static void setDevice(Device* device);  // not owned; null restores the desktop device

    using ErrorHandler = std::function<void(const UncaughtError&)>;
    static void setErrorHandler(ErrorHandler handler);
    static void reportError(const UncaughtError& error);

    // Runs a callback the runtime delivers; an exception goes to the
    // uncaught-error handler and nowhere else.
    static void guard(const std::function<void()>& fn);

    // Global "no animation" switch: tweens jump to their end (tests, capture).
    static bool animationsOff();
    static void setAnimationsOff(bool off);
};
