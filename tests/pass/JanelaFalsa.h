#pragma once
#include "Passe.h"
#include "runtime/Node.h"
#include <QList>

// Stands in for the pass window: records what the controller asked of it.
class JanelaFalsa : public Node {
    Q_OBJECT
public:
    JanelaFalsa(Passe& p, int aba) : passe_(&p) { abas.append(aba); }
    QList<int> abas;
    int dialogosFechados = 0;
    bool fechada = false;
    Q_INVOKABLE void mostrarAba(int n) { abas.append(n); }
    Q_INVOKABLE void fecharDialogo() { ++dialogosFechados; }
    Q_INVOKABLE void dispose()
    {
        if (fechada)
            return;
        fechada = true;
        if (passe_)
            passe_->janelaFechou(this);
        removeFromParent();
    }

private:
    QPointer<Passe> passe_;
};
