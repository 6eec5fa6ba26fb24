/*
 * Builds the item templates once, in the constructor, into the hash that getTemplateById() and
 * fill() look up by id.
 */
#include "ItemManager.h"

ItemManager::ItemManager(QObject* parent) : QObject(parent)
{
    struct Modelo {
        int id;
        const char* nome;
        const char* figura;
    };
    // Ids follow no formula: 112120 is chest 9 but chest 10 is 112204, so look them up rather than
    // compute them. Each must be unique, since insert() replaces the entry of a repeated id.
    const Modelo table[] = {
        {112112, "Baú VIP 1", "bau"},  {112113, "Baú VIP 2", "bau"},  {112114, "Baú VIP 3", "bau"},
        {112115, "Baú VIP 4", "bau"},  {112116, "Baú VIP 5", "bau"},  {112117, "Baú VIP 6", "bau"},
        {112118, "Baú VIP 7", "bau"},  {112119, "Baú VIP 8", "bau"},  {112120, "Baú VIP 9", "bau"},
        {112204, "Baú VIP 10", "bau"}, {112205, "Baú VIP 11", "bau"}, {112206, "Baú VIP 12", "bau"},
        {7001, "Granada de treino", "granada"}, {7002, "Escudo reforçado", "escudo"}, {7003, "Kit de reparo", "kit"},
        {11901, "Cartão do Passe Herói", "cartao"}, {11902, "Cartão do Passe Lenda", "cartao"},
        {11020, "Pedra de fortalecer", "pedra"},
        // The battle pass's demo season.
        {11001, "Poção de experiência", "pocao"}, {12001, "Escudo de batalha", "escudo"},
        {12002, "Canhão dourado", "canhao"}, {12003, "Asas de águia", "asas"}, {12004, "Chapéu de capitão", "chapeu"},
        {13001, "Tanque lendário", "tanque"}, {13101, "Baú do passe I", "bau"}, {13102, "Baú do passe II", "bau"},
        {13103, "Baú do passe III", "bau"}, {14001, "Moldura de honra", "moldura"},
    };
    // Names hold accents and so are read as UTF-8; the picture keys are plain ASCII. The manager
    // parents each template and frees it.
    for (const Modelo& m : table)
        templates_.insert(m.id, new ItemTemplateInfo(m.id, QString::fromUtf8(m.nome), QString::fromLatin1(m.figura), this));
}
