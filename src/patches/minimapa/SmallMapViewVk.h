#pragma once
#include "sdk/minimapa/SmallMapView.h"

// The app's "game.view.smallMap.SmallMapView": the game's minimap with a
// distance ruler along its bottom edge, so the player can read how far a
// target is in tenths of the map.
class SmallMapViewVk : public SmallMapView {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.smallMap.SmallMapView")
    Q_PROPERTY(QObject* _vkRegua READ regua)
public:
    using SmallMapView::SmallMapView;
    QObject* regua() const { return regua_.data(); }
    Q_INVOKABLE void vkDesenharRegua();

protected:
    void montarExtras() override { vkDesenharRegua(); }

private:
    QPointer<Node> regua_;
};

// Defines the app's minimap in the session's space; false when a
// definition of that name was already in force.
bool definirMinimapaApp(ClassSpace& space, ModuleServices& services);
