// The game's loader module: defines the game's own versions of the three
// classes a host may replace, then runs the loader.
#include "carregador/Carregador.h"
#include "carregador/JsSocket.h"
#include "carregador/LeavePageManager.h"
#include "carregador/MainLoading.h"
#include "runtime/ModuleEntry.h"
#include "sdk/Names.h"

VORNAK_MODULE_ENTRY(space, services)
{
    ModuleServices* s = &services;
    ClassDef socket;
    socket.name = QString::fromLatin1(GameName::JsSocket);
    socket.meta = &JsSocket::staticMetaObject;
    socket.factory = [s] { return new JsSocket(s); };
    space.define(std::move(socket));

    ClassDef leave;
    leave.name = QString::fromLatin1(GameName::LeavePageManager);
    leave.meta = &LeavePageManager::staticMetaObject;
    leave.classObject = new LeavePageManager(&space, &services);
    space.define(std::move(leave));

    space.define<MainLoading>(QString::fromLatin1(GameName::MainLoading));

    services.own(new Carregador(space, services));
}
