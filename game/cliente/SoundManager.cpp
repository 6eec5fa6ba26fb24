/*
 * Remembers recent sound ids and logs new ones; an id already logged stays silent even after it
 * leaves the list.
 */
#include "SoundManager.h"
#include "GameContext.h"

void SoundManager::play(const QString& id)
{
    played_.append(id);
    while (played_.size() > 20)
        played_.removeFirst();
    if (!seen_.contains(id)) {
        seen_.append(id);
        ctx_->log(QStringLiteral("som ") + id);
    }
}
