#pragma once
#include <QList>

class DialogoPasse;
class JanelaPasse;
class ModeloPasse;
struct ItemLojaPasse;

// The window's three inner dialogs, built on DialogoPasse.
namespace DialogosPasse {

// One cell of the rewards preview: an item, its days and binding, and the
// count summed over the levels.
struct Soma {
    int id = 0;
    int qtd = 0;
    int dias = 0;
    bool vinc = true;
};
// Every reward of the VIP (premium lists) or free track, levels 1 to
// nivelMax, summed per item, days and binding, in order of first appearance.
QList<Soma> somarTrilha(const ModeloPasse& m, bool vip);
// The most the exchange lets the player take of `it` at once.
int maximoTroca(const ModeloPasse& m, const ItemLojaPasse& it);

DialogoPasse* previa(JanelaPasse& janela);
DialogoPasse* escolha(JanelaPasse& janela);
DialogoPasse* troca(JanelaPasse& janela, const ItemLojaPasse& it);

}  // namespace DialogosPasse
