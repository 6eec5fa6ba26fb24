/*
 * Fills templates_ once, at construction, from a fixed table of ids and Portuguese names; lookups
 * by id and fill() then read only that hash, so an id absent from the table gives null and its
 * record stays as it was.
 */
#include "ItemManager.h"

ItemManager::ItemManager(QObject* parent) : QObject(parent)
{
    const QPair<int, const char*> table[] = {
        {112112, "Baú VIP 1"},  {112113, "Baú VIP 2"},  {112114, "Baú VIP 3"},  {112115, "Baú VIP 4"},
        {112116, "Baú VIP 5"},  {112117, "Baú VIP 6"},  {112118, "Baú VIP 7"},  {112119, "Baú VIP 8"},
        {112120, "Baú VIP 9"},  {112204, "Baú VIP 10"}, {112205, "Baú VIP 11"}, {112206, "Baú VIP 12"},
        {7001, "Granada de treino"}, {7002, "Escudo reforçado"}, {7003, "Kit de reparo"},
        {11901, "Cartão do Passe Herói"}, {11902, "Cartão do Passe Lenda"}, {11020, "Pedra de fortalecer"},
        // The battle pass's demo season.
        {11001, "Poção de experiência"}, {12001, "Escudo de batalha"}, {12002, "Canhão dourado"},
        {12003, "Asas de águia"}, {12004, "Chapéu de capitão"}, {13001, "Tanque lendário"},
        {13101, "Baú do passe I"}, {13102, "Baú do passe II"}, {13103, "Baú do passe III"},
        {14001, "Moldura de honra"},
    };
    // Each template is a child of the manager and is freed with it. Keep ids unique: insert()
    // keeps just the last entry of an id.
    for (const auto& [id, name] : table)
        templates_.insert(id, new ItemTemplateInfo(id, QString::fromUtf8(name), this));
}
