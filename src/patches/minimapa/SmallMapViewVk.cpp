/*
 * Puts the ruler on the game's minimap and registers that minimap under the game's own class name,
 * so that lookups by that name build it.
 */
#include "SmallMapViewVk.h"
#include "ReguaMinimapa.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include <exception>

void SmallMapViewVk::vkDesenharRegua()
{
    if (regua_)
        regua_->destroy();
    regua_ = nullptr;
    // The ruler is an extra: whatever goes wrong leaves the minimap without it.
    try {
        Node* r = ReguaMinimapa::desenhar(escala().w, escala().h);
        if (!r)
            return;
        abaixoDaMoldura(r);
        // Without a parent nobody else owns the node, so it is deleted here and regua_ stays null.
        if (!r->parentNode()) {
            delete r;
            return;
        }
        regua_ = r;
    } catch (const std::exception& e) {
        log(QStringLiteral("regua: %1").arg(QString::fromUtf8(e.what())));
    }
}

bool definirMinimapaApp(ClassSpace& space, ModuleServices& services)
{
    ClassSpace* s = &space;
    // Guarded, so a factory run after the services are gone passes null.
    QPointer<ModuleServices> m = &services;
    ClassDef d;
    d.name = QString::fromLatin1(SmallMapView::NOME);
    d.meta = &SmallMapViewVk::staticMetaObject;
    d.factory = [s, m] { return static_cast<QObject*>(new SmallMapViewVk(s, m)); };
    d.classObject = new SmallMapViewClasse(s);
    return space.define(std::move(d));
}
