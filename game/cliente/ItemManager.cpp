#include "ItemManager.h"

ItemManager::ItemManager(QObject* parent) : QObject(parent)
{
    const QPair<int, const char*> table[] = {
        {112112, "Baú VIP 1"},  {112113, "Baú VIP 2"},  {112114, "Baú VIP 3"},  {112115, "Baú VIP 4"},
        {112116, "Baú VIP 5"},  {112117, "Baú VIP 6"},  {112118, "Baú VIP 7"},  {112119, "Baú VIP 8"},
        {112120, "Baú VIP 9"},  {112204, "Baú VIP 10"}, {112205, "Baú VIP 11"}, {112206, "Baú VIP 12"},
        {7001, "Granada de treino"}, {7002, "Escudo reforçado"}, {7003, "Kit de reparo"},
        {11901, "Cartão do Passe Herói"}, {11902, "Cartão do Passe Lenda"}, {11020, "Pedra de fortalecer"},
    };
    for (const auto& [id, name] : table)
        templates_.insert(id, new ItemTemplateInfo(id, QString::fromUtf8(name), this));
}
