/*
 * Builds an alert from a Frame made by the space, sizes it by a rough line count, and hands it to
 * the LayerManager; the frame is returned only once it has been placed.
 */
#include "AlertManager.h"
#include "GameContext.h"
#include "sdk/Names.h"
#include <QStringList>

QObject* AlertManager::simpleAlert(const QString& title, const QString& text, const QString& ok, const QString& cancel,
                                   bool autoDispose, bool blockBackground, bool escEnable, int layer)
{
    QObject* frame = ctx_->create(GameName::Frame);
    if (!frame)
        return nullptr;
    QStringList buttons{ok.isEmpty() ? QStringLiteral("OK") : ok};
    if (!cancel.isEmpty())
        buttons.append(cancel);
    // Counts line breaks plus one line per 46 characters: 100 characters without a break give 3
    // lines and a height of 216. Heights stay within 200 and 420.
    const int lines = int(text.count(QLatin1Char('\n'))) + int(text.size() / 46) + 1;
    GameSpace::invoke(frame, "build", 440, qBound(200, 150 + lines * 22, 420), buttons);
    frame->setProperty("titleText", title);
    frame->setProperty("autoDispose", autoDispose);
    frame->setProperty("escEnable", escEnable);
    GameSpace::invoke(frame, "setMessage", text);
    if (layer < 1 || layer > 3)
        layer = 1;
    if (!GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", frame, layer, true,
                           blockBackground ? 1 : 0, true)) {
        // The frame was not placed, so it is deleted here and the caller gets null.
        delete frame;
        return nullptr;
    }
    return frame;
}
