/*
 * Gives a pass controller its one picture and sound kit, then registers two factories with it: one
 * answers pictures out of that kit, the other makes the window.
 */
#include "KitPasse.h"
#include "JanelaPasse.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "kit/ArtePasse.h"
#include <QPointer>

ArtePasse& kitDoPasse(Passe& passe)
{
    // The kit is a direct child of the controller, so later calls find the same one, with its
    // cache.
    if (auto* k = passe.findChild<ArtePasse*>(QString(), Qt::FindDirectChildrenOnly))
        return *k;
    QPointer<Passe> p(&passe);
    auto* k = new ArtePasse(ArtePasse::embutidas(), [p](const QString& linha) {
        if (p)
            p->log(linha);
    }, &passe);
    k->setSom([p] {
        if (p)
            p->som();
    });
    return *k;
}

void instalarJanelaPasse(Passe& passe)
{
    ArtePasse* kit = &kitDoPasse(passe);
    QPointer<ArtePasse> k(kit);
    passe.setFabricaArte([k](const QString& nome) { return k ? k->dados(nome) : QImage(); });
    passe.setFabricaJanela([](Passe& p, int aba) -> Node* { return new JanelaPasse(p, aba); });
}
