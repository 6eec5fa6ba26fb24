#pragma once
#include "sdk/IDisplayObject.h"
#include <QString>
#include <QVariant>

// "com.lumenfold.ui.core.ITipedDisplay": a display object with a tooltip
// that the tip manager (ShowTipManager) shows on hover. The same members are
// Q_PROPERTYs of every implementing class (tipData, tipDirctions, tipGapH,
// tipGapV, tipStyle), so code in another module reads them by name.
class ITipedDisplay : public IDisplayObject {
public:
    virtual QVariant tipData() const = 0;
    virtual void setTipData(const QVariant& v) = 0;
    virtual QString tipDirctions() const = 0;  // spelled so: "7,4,6,5"
    virtual void setTipDirctions(const QString& v) = 0;
    virtual int tipGapH() const = 0;
    virtual void setTipGapH(int v) = 0;
    virtual int tipGapV() const = 0;
    virtual void setTipGapV(int v) = 0;
    virtual QString tipStyle() const = 0;
    virtual void setTipStyle(const QString& v) = 0;
};
#define ITipedDisplay_iid "com.lumenfold.ui.core.ITipedDisplay"
Q_DECLARE_INTERFACE(ITipedDisplay, ITipedDisplay_iid)
