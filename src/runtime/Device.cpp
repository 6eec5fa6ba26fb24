/*
 * Answers the runtime's questions about the desktop it runs on: system facts, private storage,
 * memory figures, links and exit. Simulated values given through the setters win over what Qt
 * reports, so a desktop window can pass for a phone. The meminfo reading alone leaves the caller's
 * thread: a pool thread reads the file and the result returns through the main event loop, which
 * needs a living application object.
 */
#include "runtime/Device.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThreadPool>
#include <QUrl>
#include "runtime/Runtime.h"
#include <unistd.h>

DesktopDevice::DesktopDevice() = default;

DeviceInfo DesktopDevice::info() const
{
    DeviceInfo d;
    d.os = QSysInfo::kernelType() == "linux" ? QStringLiteral("Linux ") + QSysInfo::kernelVersion()
                                             : QSysInfo::prettyProductName();
    d.platform = QStringLiteral("desktop");
    d.runtime = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    d.cpu = QSysInfo::currentCpuArchitecture();
    // Screens exist only under a GUI application; with a plain core application the size and
    // density keep their defaults unless simulated.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (screen) {
        d.screen = screen->size() * screen->devicePixelRatio();
        d.dpi = screen->physicalDotsPerInch();
    }
    if (screen_.isValid())
        d.screen = screen_;
    if (dpi_ > 0)
        d.dpi = dpi_;
    // Derived after the overrides, so both rectangles follow a simulated size: 1080x2400 with a
    // top inset of 80 gives a safe area 2320 high starting at y 80.
    d.screenBounds = QRect(QPoint(0, 0), d.screen);
    if (hasInsets_)
        d.safeArea = d.screenBounds.marginsRemoved(insets_);
    return d;
}

QString DesktopDevice::storageFolder() const
{
    QString folder = storage_;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.vornak");
    // Only a folder created here is narrowed to its owner; an existing one keeps its permissions.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

void Device::deliverLater(MeminfoDone done, MeminfoReading reading)
{
    // Queued even when the caller is already on the main thread, so `done` cannot run inside the
    // call that asked for the reading.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [done = std::move(done), reading = std::move(reading)] {
            if (done)
                Runtime::guard([&] { done(reading); });
        },
        Qt::QueuedConnection);
}

MeminfoReading DesktopDevice::readMeminfoFile(const QString& path)
{
    MeminfoReading r;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            r.failure = f.error() == QFileDevice::PermissionsError ? MeminfoReading::Failure::Security
                                                                   : MeminfoReading::Failure::Read;
            r.error = f.errorString();
            return r;
        }
        r.text = f.read(64 * 1024);
        // An empty result can mean an empty file or a failed read; only the error state tells them
        // apart.
        if (f.error() != QFileDevice::NoError) {
            r.failure = MeminfoReading::Failure::Read;
            r.error = f.errorString();
            r.text.clear();
        }
    } catch (const std::exception& e) {
        r.failure = MeminfoReading::Failure::Other;
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

void DesktopDevice::readMeminfo(MeminfoDone done)
{
    // Copied before the task starts, so the worker never touches this object.
    const QString path = meminfo_;
    QThreadPool::globalInstance()->start([path, done = std::move(done)]() mutable {
        deliverLater(std::move(done), readMeminfoFile(path));
    });
}

qint64 DesktopDevice::processMemory() const
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    if (parts.size() < 2)
        return -1;
    bool ok = false;
    // The second field counts resident pages: 2500 pages of 4096 bytes make 10,240,000 bytes.
    const qint64 pages = parts[1].toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}

bool DesktopDevice::setKeepAwake(bool awake)
{
    awake_ = awake;
    return true;
}

bool DesktopDevice::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

void DesktopDevice::exit(int code)
{
    QCoreApplication::exit(code);
}

void DesktopDevice::collectGarbage()
{
#if defined(__GLIBC__)
    // Hands the allocator's free pages back to the system, in every arena, so a memory reading
    // afterwards shows what is really still in use.
    malloc_trim(0);
#endif
}
