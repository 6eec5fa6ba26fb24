/*
 * Finds livings by walking the short list and ties the result object to the battle's lifetime.
 */
#include "BattleModel.h"

QObject* GameInfo::selfGamePlayer() const
{
    for (Living* l : livings)
        if (l->isSelf)
            return l;
    return nullptr;
}

QVariantList GameInfo::livingList() const
{
    QVariantList out;
    for (Living* l : livings)
        out.append(QVariant::fromValue<QObject*>(l));
    return out;
}

Living* GameInfo::living(int id) const
{
    for (Living* l : livings)
        if (l->id == id)
            return l;
    return nullptr;
}

void GameInfo::setExpInfo(QObject* info)
{
    // Becoming the parent means the result is deleted together with the battle.
    if (info)
        info->setParent(this);
    expInfo_ = info;
    emit ended();
}
