/*
 * Registers the clock plate's and the toolbar's classes with the session's class space, reporting
 * each outcome and going on to the second whatever the first gave.
 */
#include "RegistroBarra.h"
#include "DailyButtunBar.h"
#include "PlacaRelogio.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/Names.h"

QStringList RegistroBarra::nomes()
{
    return {QString::fromLatin1(GameName::DailyButtunBar), QString::fromLatin1(PlacaRelogio::NOME)};
}

void RegistroBarra::definir(ClassSpace& space, ModuleServices& services, const std::function<void(bool, const char*)>& definido)
{
    ClassSpace* espaco = &space;
    ModuleServices* s = &services;

    ClassDef placa;
    placa.name = QString::fromLatin1(PlacaRelogio::NOME);
    placa.meta = &PlacaRelogio::staticMetaObject;
    // No factory is set here: a plate is built around an existing button, which its constructor
    // takes.
    placa.classObject = new PlacaRelogioClasse(s);
    definido(space.define(std::move(placa)), PlacaRelogio::NOME);

    ClassDef barra;
    barra.name = QString::fromLatin1(GameName::DailyButtunBar);
    barra.meta = &DailyButtunBar::staticMetaObject;
    barra.classObject = new DailyButtunBarClasse(espaco, s);
    // Keeps bare pointers, so the space and services must outlive the factory.
    barra.factory = [espaco, s] { return static_cast<QObject*>(new DailyButtunBar(espaco, s)); };
    definido(space.define(std::move(barra)), GameName::DailyButtunBar);
}
