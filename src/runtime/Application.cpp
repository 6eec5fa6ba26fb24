/*
 * Starts Qt with the allocator already set up and turns exceptions escaping an event handler into
 * error reports, so the event loop goes on.
 */
#include "runtime/Application.h"
#include "runtime/Allocator.h"
#include "runtime/Runtime.h"
#include <exception>

namespace {
// Before QApplication, which may start threads.
int& beforeAnyThread(int& argc)
{
    // Runs while the base constructor's arguments are evaluated, ahead of its body.
    useOneHeapArena();
    return argc;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeAnyThread(argc), argv)
{
    setApplicationName(QStringLiteral("vornak"));
    setOrganizationName(QStringLiteral("vornak"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Runtime::reportError({QString::fromUtf8(e.what()), QString()});
    } catch (...) {
        Runtime::reportError({QStringLiteral("erro desconhecido"), QString()});
    }
    // The event counts as not handled after an exception.
    return false;
}
