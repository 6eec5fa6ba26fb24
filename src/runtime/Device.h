#pragma once
#include <QByteArray>
#include <QMargins>
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// Facts about the device the app runs on.
struct DeviceInfo {
    QString os;          // operating system name, e.g. "Linux 6.1"
    QString platform;    // "desktop", "android", "ios"
    QString runtime;     // short name and version of the runtime
    QString cpu;         // processor architecture
    QSize screen;        // screen resolution in pixels
    double dpi = 0;      // screen density
    QRect screenBounds;  // main screen bounds in pixels
    QRect safeArea;      // area free of notches and system bars; empty when unknown
};

// One reading of /proc/meminfo.
struct MeminfoReading {
    enum class Failure { None, Read, Security, Other };
    Failure failure = Failure::None;
    QByteArray text;
    QString error;  // the read's error text (Read), the failure's message (Other)
};

// Platform services. Each platform gets one implementation; tests use a double.
class Device {
public:
    virtual ~Device() = default;

    virtual DeviceInfo info() const = 0;
    // The desktop test build stands in for the phone with test keys and arguments.
    virtual bool isDesktopTestBuild() const = 0;
    bool isPhone() const { const QString p = info().platform; return p == "android" || p == "ios"; }

    virtual QString storageFolder() const = 0;  // private storage, created on demand
    // Reads /proc/meminfo without waiting for it: `done` runs later on the
    // main thread, never from inside the call.
    using MeminfoDone = std::function<void(const MeminfoReading&)>;
    virtual void readMeminfo(MeminfoDone done) = 0;
    virtual qint64 processMemory() const = 0;    // resident bytes of this process, -1 if unknown
    virtual void collectGarbage() {}

    virtual bool setKeepAwake(bool awake) = 0;   // false when the device refused
    virtual void setVolume(double volume) = 0;   // global sound volume 0..1
    virtual double volume() const = 0;
    virtual bool openUrl(const QString& url) = 0;
    virtual void exit(int code) = 0;
    // Where Random::below and unit draw from: the system's source unless a
    // stand-in pins it. Random::bytes (keys) always takes the system's.
    virtual QRandomGenerator& chance() { return *QRandomGenerator::system(); }

protected:
    // Hands a reading to `done` on a later turn of the main loop.
    static void deliverLater(MeminfoDone done, MeminfoReading reading);
};

// Linux desktop: the test build.
class DesktopDevice : public Device {
public:
    DesktopDevice();

    DeviceInfo info() const override;
    bool isDesktopTestBuild() const override { return true; }
    QString storageFolder() const override;
    void readMeminfo(MeminfoDone done) override;
    // The reading itself, blocking: what readMeminfo() does off the main thread.
    static MeminfoReading readMeminfoFile(const QString& path);
    qint64 processMemory() const override;
    void collectGarbage() override;
    bool setKeepAwake(bool awake) override;
    void setVolume(double volume) override { volume_ = volume; }
    double volume() const override { return volume_; }
    bool openUrl(const QString& url) override;
    void exit(int code) override;

    // Launch arguments simulate a phone on the desktop.
    void setStorageFolder(const QString& folder) { storage_ = folder; }
    void setSimulatedScreen(const QSize& size) { screen_ = size; }
    void setSimulatedDpi(double dpi) { dpi_ = dpi; }
    void setSimulatedSafeInsets(const QMargins& insets) { insets_ = insets; hasInsets_ = true; }
    void setMeminfoPath(const QString& path) { meminfo_ = path; }
    // A fixed sequence for Random::below and unit, so a run can be repeated.
    void setChanceSeed(quint32 seed) { seeded_ = QRandomGenerator(seed); hasSeed_ = true; }
    QRandomGenerator& chance() override { return hasSeed_ ? seeded_ : Device::chance(); }

private:
    QString storage_;
    QString meminfo_ = QStringLiteral("/proc/meminfo");
    QSize screen_;
    double dpi_ = 0;
    QMargins insets_;
    bool hasInsets_ = false;
    double volume_ = 1;
    bool awake_ = false;
    QRandomGenerator seeded_;
    bool hasSeed_ = false;
};
