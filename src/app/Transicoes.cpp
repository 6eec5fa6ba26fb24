/*
 * Runs opacity fades as a list of entries advanced by one shared frame callback. Starting a fade
 * replaces the node's earlier one and hooks the callback if it is idle; the callback sets each
 * alpha, drops finished entries and unhooks itself once the list is empty.
 */
#include "app/Transicoes.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include <cmath>

Transicoes::~Transicoes() { encerrar(); }

void Transicoes::desvanecer(Node* node, double para, double segundos, double atraso, std::function<void()> fim)
{
    if (!node)
        return;
    parar(node);
    const qint64 agora = Runtime::clock().now();
    Fade f{node, node->alpha(), para, agora + qint64(std::lround(atraso * 1000)), qint64(std::lround(segundos * 1000)),
           std::move(fim)};
    // With animations off even a delayed fade ends at once, and fim runs before this call returns.
    if (Runtime::animationsOff() || (f.duracao <= 0 && atraso <= 0)) {
        node->setAlpha(para);
        if (f.fim)
            Runtime::guard(f.fim);
        return;
    }
    fades_.push_back(std::move(f));
    if (!quadro_.active())
        quadro_ = Runtime::clock().onFrame([this] { quadro(); });
}

void Transicoes::parar(Node* node)
{
    for (auto it = fades_.begin(); it != fades_.end();) {
        if (it->node == node)
            it = fades_.erase(it);
        else
            ++it;
    }
}

bool Transicoes::rodando() const { return !fades_.empty(); }

void Transicoes::encerrar()
{
    fades_.clear();
    quadro_.cancel();
}

void Transicoes::quadro()
{
    const qint64 agora = Runtime::clock().now();
    std::vector<std::function<void()>> prontos;
    for (auto it = fades_.begin(); it != fades_.end();) {
        if (!it->node) {
            it = fades_.erase(it);
            continue;
        }
        if (agora < it->inicio) {
            ++it;
            continue;
        }
        // 100 ms into a 400 ms fade from 0 to 1, k is 0.25.
        const double k = it->duracao > 0 ? qMin(1.0, double(agora - it->inicio) / double(it->duracao)) : 1.0;
        it->node->setAlpha(it->de + (it->para - it->de) * k);
        if (k >= 1) {
            if (it->fim)
                prontos.push_back(std::move(it->fim));
            it = fades_.erase(it);
        } else {
            ++it;
        }
    }
    if (fades_.empty())
        quadro_.cancel();
    // Callbacks run after the loop because they may start or stop fades, which would invalidate
    // the iterator.
    for (auto& fn : prontos)
        Runtime::guard(fn);
}
