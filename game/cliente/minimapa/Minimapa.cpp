/*
 * Registers the small map with the class space, under the name and meta-object its own class
 * supplies.
 */
#include "Minimapa.h"
#include "GameContext.h"
#include "sdk/minimapa/SmallMapView.h"
#include "runtime/ClassSpace.h"

void definirMinimapa(ClassSpace& space, GameContext* ctx)
{
    ClassSpace* s = &space;
    // Held weakly, so the factory passes null once the services are gone.
    QPointer<ModuleServices> m = ctx->services();
    ClassDef d;
    d.name = QString::fromLatin1(SmallMapView::NOME);
    d.meta = &SmallMapView::staticMetaObject;
    d.factory = [s, m] { return static_cast<QObject*>(new SmallMapView(s, m)); };
    d.classObject = new SmallMapViewClasse(s);
    space.define(std::move(d));
}
