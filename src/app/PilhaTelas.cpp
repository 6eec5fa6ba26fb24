/*
 * Swaps launcher screens with a cross-fade and manages the windows above them. trocarTela makes
 * the new screen current at once, while the old one, closed and deaf to input, fades out and
 * destroys itself. Sizes come from the geometry, so it must be measured before a screen or window
 * is handed over; remontar repeats the layout after a change. Once encerrar has run, whatever is
 * handed over is destroyed.
 */
#include "app/PilhaTelas.h"
#include "app/Camadas.h"
#include "app/Geometria.h"
#include "app/screens/Janela.h"
#include "app/screens/Tela.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Fundo.h"

PilhaTelas::PilhaTelas(Stage& palco, Camadas& camadas, const Geometria& geometria)
    : palco_(palco), camadas_(camadas), geometria_(geometria)
{
}

PilhaTelas::~PilhaTelas() { encerrar(); }

Tela* PilhaTelas::telaAtual() const { return telaAtual_; }

void PilhaTelas::encerrar()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    // The pending frame callback uses this object, so it must not outlive it.
    fundoPendente_.cancel();
    if (telaAtual_)
        telaAtual_->fechar();
}

void PilhaTelas::trocarTela(Tela* nova)
{
    if (encerrada_) {
        // Handed over too late: nothing will show it, so it goes.
        if (nova)
            nova->destroy();
        return;
    }
    Tela* velha = telaAtual_;
    if (velha) {
        velha->fechar();
        velha->setChildrenInteractive(false);
        velha->setInteractive(false);
        // A guarded pointer, since the screen may be destroyed by other means before its fade
        // ends.
        QPointer<Tela> alvo(velha);
        OpcoesAnimacao op;
        op.fim = [alvo] {
            if (alvo)
                alvo->destroy();
        };
        Animacao::para(velha, 0.18, {{QStringLiteral("alpha"), 0}}, op);
    }
    telaAtual_ = nova;
    if (!nova)
        return;
    Fundo* fundo = camadas_.fundo();
    // Read before the backdrop is made visible below, or a hidden one would look as if it were
    // already showing.
    const bool fundoInvisivel = !fundo->isVisible() || fundo->alpha() <= 0;
    if (!fundo->isVisible() || fundo->alpha() < 1) {
        fundo->setVisible(true);
        Animacao::para(fundo, 0.3, {{QStringLiteral("alpha"), 1}});
    }
    // A composition still waiting belongs to the previous screen and would put its style over the
    // new one.
    fundoPendente_.cancel();
    const Fundo::Estilo estilo = nova->estiloFundo();
    auto montarFundo = [this, estilo] {
        camadas_.fundo()->montar(geometria_.larguraTela(), geometria_.alturaTela(), estilo);
        camadas_.fundo()->ligar();
    };
    // A backdrop that is not showing yet is composed once the window has painted its first frame (or on
    // the next frame tick when nothing is shown), so the player sees the screen sooner; it fades in anyway.
    if (fundoInvisivel) {
        fundoPendente_ = Runtime::clock().onFrame([this, montarFundo] {
            // Keeps waiting, tick after tick, until a shown window has painted at least once.
            if (palco_.isShown() && palco_.paintCount() == 0)
                return;
            fundoPendente_.cancel();
            montarFundo();
        });
    } else {
        montarFundo();
    }
    const QRect seguro = geometria_.seguro();
    nova->montar(seguro.width(), seguro.height());
    nova->setAlpha(0);
    camadas_.telas()->addChild(nova);
    OpcoesAnimacao entrada;
    // The old screen fades for 0.18 s and the new one starts at 0.08 s, so they overlap for 0.1 s.
    entrada.atraso = velha ? 0.08 : 0;
    Animacao::para(nova, 0.3, {{QStringLiteral("alpha"), 1}}, entrada);
    nova->entrar();
}

void PilhaTelas::abrirJanela(Janela* janela)
{
    if (!janela)
        return;
    if (encerrada_) {
        janela->destroy();
        return;
    }
    montarJanela(janela);
    camadas_.janelas()->addChild(janela);
    janela->mostrar();
}

QList<Janela*> PilhaTelas::janelas() const
{
    QList<Janela*> out;
    if (!camadas_.janelas())
        return out;
    for (Node* n : camadas_.janelas()->childNodes()) {
        if (auto* j = qobject_cast<Janela*>(n))
            out.append(j);
    }
    return out;
}

void PilhaTelas::fecharJanelas()
{
    // Works on a copy of the list, so a window leaving the layer while it closes does not disturb
    // the loop.
    const QList<Janela*> js = janelas();
    for (int i = int(js.size()) - 1; i >= 0; --i)
        js[i]->fechar();
}

bool PilhaTelas::voltarNaJanela()
{
    const QList<Janela*> js = janelas();
    for (int i = int(js.size()) - 1; i >= 0; --i) {
        if (js[i]->aberta()) {
            if (js[i]->fechavel())
                js[i]->fechar();
            // A window that may not be closed still uses up the key, so nothing beneath it reacts.
            // Windows already closing are passed over.
            return true;
        }
    }
    return false;
}

void PilhaTelas::remontar()
{
    if (encerrada_)
        return;
    const QRect seguro = geometria_.seguro();
    if (!geometria_.noJogo() && telaAtual_) {
        camadas_.fundo()->montar(geometria_.larguraTela(), geometria_.alturaTela(), telaAtual_->estiloFundo());
        telaAtual_->montar(seguro.width(), seguro.height());
    }
    for (Janela* j : janelas()) {
        if (!j->aberta())
            continue;  // closing: its own tween removes it
        montarJanela(j);
        if (j->cartao())
            j->cartao()->setAlpha(1);
    }
}

void PilhaTelas::montarJanela(Janela* janela)
{
    // With the safe area at (80, 0) on a 2000x1000 screen, the backdrop starts at -80 and is 2000
    // wide, reaching both screen edges.
    const QRect seguro = geometria_.seguro();
    // The window layer sits at the safe area's corner; the backdrop covers the whole screen.
    janela->setAreaTotal(QRectF(-seguro.x(), -seguro.y(), geometria_.larguraTela(), geometria_.alturaTela()));
    janela->montar(seguro.width(), seguro.height());
}
