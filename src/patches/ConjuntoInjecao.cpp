#include "ConjuntoInjecao.h"
#include "JsSocket.h"
#include "LeavePageManager.h"
#include "MainLoading.h"
#include "minimapa/SmallMapViewVk.h"
#include "Passe.h"
#include "barra/RegistroBarra.h"
#include "janela/KitPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/Disposeable.h"
#include "sdk/ITipedDisplay.h"
#include "sdk/Names.h"
#include "sala/InjecaoSala.h"
#include "vip/DefinirVipApp.h"

const char* const ConjuntoInjecao::NOME = "vornak.ConjuntoInjecao";

namespace {
const char* const INTERFACES[] = {"com.lumenfold.ui.core.Disposeable", "com.lumenfold.ui.core.ITipedDisplay",
                                  "com.lumenfold.ui.core.IDisplayObject"};
}  // namespace

QStringList ConjuntoInjecao::carregadas()
{
    QStringList l{QString::fromLatin1(GameName::JsSocket), QString::fromLatin1(GameName::LeavePageManager),
                  QString::fromLatin1(GameName::MainLoading)};
    l.append(QString::fromLatin1(GameName::SmallMapView));
    for (const char* i : INTERFACES)
        l.append(QString::fromLatin1(i));
    l.append(RegistroBarra::nomes());
    l.append(Passe::classes());
    l.append(InjecaoSala::carregadas());
    l += DefinirVipApp::nomes();
    return l;
}

QStringList ConjuntoInjecao::definir(ClassSpace& space, ModuleServices& services)
{
    QStringList falharam;
    auto definido = [&](bool ok, const char* nome) {
        if (!ok)
            falharam.append(QString::fromLatin1(nome));
    };
    ModuleServices* s = &services;
    ClassSpace* espaco = &space;

    auto* classeSocket = new JsSocketClasse(s);
    ClassDef socket;
    socket.name = QString::fromLatin1(GameName::JsSocket);
    socket.meta = &JsSocket::staticMetaObject;
    socket.classObject = classeSocket;
    QPointer<JsSocketClasse> classe(classeSocket);
    socket.factory = [s, classe] { return static_cast<QObject*>(new JsSocket(s, classe)); };
    definido(space.define(std::move(socket)), GameName::JsSocket);

    ClassDef saida;
    saida.name = QString::fromLatin1(GameName::LeavePageManager);
    saida.meta = &LeavePageManager::staticMetaObject;
    saida.classObject = new LeavePageManager(espaco, s);
    definido(space.define(std::move(saida)), GameName::LeavePageManager);

    ClassDef carga;
    carga.name = QString::fromLatin1(GameName::MainLoading);
    carga.meta = &MainLoading::staticMetaObject;
    carga.factory = [espaco, s] { return static_cast<QObject*>(new MainLoading(espaco, s)); };
    definido(space.define(std::move(carga)), GameName::MainLoading);

    definido(definirMinimapaApp(space, services), GameName::SmallMapView);
    RegistroBarra::definir(space, services, definido);

    // The interfaces the carried classes implement, declared as the game declares them.
    for (const char* i : INTERFACES) {
        auto* o = new QObject;
        o->setProperty("interface", true);
        definido(space.defineStatic(QString::fromLatin1(i), o), i);
    }
    falharam.append(Passe::definir(space, services));
    falharam.append(InjecaoSala::definir(space, services));
    if (Passe* passe = Passe::de(&space))
        instalarJanelaPasse(*passe);
    DefinirVipApp::definir(space, services, falharam);
    definido(space.defineStatic(QString::fromLatin1(NOME), new ConjuntoInjecao), NOME);
    return falharam;
}
