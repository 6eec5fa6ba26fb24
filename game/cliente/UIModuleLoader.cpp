/*
 * Simulates a load with timed steps: progress runs 0, 0.125 up to 0.875, then completion comes
 * with 1 after eight waits of 60 ms.
 */
#include "UIModuleLoader.h"
#include "GameContext.h"

void UIModuleLoader::addUIModuleImp(const QString& name)
{
    if (running_.contains(name))
        return;
    step(name, 0);
}

void UIModuleLoader::step(const QString& name, int n)
{
    // Lives on the stack, so listeners must not keep it.
    UIModuleEvent ev;
    ev.set(name, double(n) / STEPS);
    if (n >= STEPS) {
        running_.remove(name);
        if (!done_.contains(name))
            done_.append(name);
        emit uiModuleComplete(&ev);
        return;
    }
    emit uiMoudleProgress(&ev);
    running_.insert(name, ctx_->services()->after(STEP_MS, [this, name, n] { step(name, n + 1); }));
}
