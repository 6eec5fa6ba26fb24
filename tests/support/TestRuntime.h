#pragma once
#include "MemorySecureStore.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "base/Tempo.h"
#include "data/Dados.h"
#include "net/Api.h"
#include "ui/Animacao.h"
#include "ui/Imagens.h"
#include "runtime/Device.h"
#include "runtime/ManualClock.h"
#include "runtime/Runtime.h"
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The desktop device, but opening an address or exiting is only recorded.
class TestDevice : public DesktopDevice {
public:
    bool openUrl(const QString& url) override
    {
        abertos << url;
        return true;
    }
    void exit(int code) override { saida = code; }
    QStringList abertos;
    int saida = -1;
};

// Per-test runtime: a manual clock, private storage in a fresh temporary
// folder and an empty log. Create one in init(), drop it in cleanup(). It
// also puts back, on both ends, the app-wide state that must stay global:
// display units, Tempo's stage, tweens and the picture loader. The fonts
// registered stay for the process, as the platform keeps them.
class TestRuntime {
public:
    TestRuntime()
    {
        device.setStorageFolder(dir.path());
        Runtime::setClock(&clock);
        Runtime::setDevice(&device);
        Runtime::setAnimationsOff(false);
        Log::reiniciar();
        Dados::reiniciar();
        Dados::usarCofre(&cofre);
        Api::reiniciar();
        Animacao::reiniciar();
        Imagens::usarCarregador(nullptr);
        Imagens::limpar();
        Medidas::reiniciar();
        Tempo::usarPalco(nullptr);
    }
    ~TestRuntime()
    {
        Runtime::setErrorHandler(nullptr);
        Runtime::setClock(nullptr);
        Runtime::setDevice(nullptr);
        Animacao::reiniciar();
        Imagens::usarCarregador(nullptr);
        Medidas::reiniciar();
        Tempo::usarPalco(nullptr);
        Dados::reiniciar();
        Api::reiniciar();
        Log::reiniciar();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ManualClock clock;
    TestDevice device;
    MemorySecureStore cofre;  // the device keychain's stand-in
};
