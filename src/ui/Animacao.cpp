/*
 * Moves numeric properties of objects over time and runs per-frame callbacks, both from one
 * subscription to the runtime clock. para() registers a tween in a shared static state;
 * avancarQuadro() then writes eased values, drops finished tweens and last runs the frame steps,
 * which so see this frame's values. Stopping only sets a flag and the frame pass removes the entry
 * later, so a callback may stop tweens while the walk is on. The subscription ends when both lists
 * are empty and returns with the next tween or step.
 */
#include "ui/Animacao.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include "ui/Numero.h"
#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// porAlvo indexes the tweens of ativas by target address, so parar() need not search the whole
// list. Both must gain and lose a tween together.
struct Estado {
    std::vector<TweenRef> ativas;
    std::vector<std::shared_ptr<EstadoPasso>> passos;
    QHash<QObject*, std::vector<TweenRef>> porAlvo;
    Handle quadro;
    Clock* relogio = nullptr;
    int removidas = 0;  // entries of ativas waiting to be compacted
};

Estado& estado()
{
    static Estado e;
    return e;
}

// A live subscription to the same clock is kept. If Runtime hands out another clock, the old
// subscription is cancelled first, so the engine is not stepped by both.
void ligarQuadro(const std::function<void()>& passo)
{
    Estado& e = estado();
    Clock& c = Runtime::clock();
    if (e.quadro.active() && e.relogio == &c)
        return;
    e.quadro.cancel();
    e.relogio = &c;
    e.quadro = c.onFrame(passo);
}

double coordBezier(double p1, double p2, double t)
{
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double derivBezier(double p1, double p2, double t)
{
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// Looks up by chave because a destroyed target makes alvo read null while its entry still sits
// under the old address.
void tirarDoAlvo(Estado& e, const TweenRef& t)
{
    auto it = e.porAlvo.find(t->chave);
    if (it == e.porAlvo.end())
        return;
    auto& lista = it.value();
    lista.erase(std::remove(lista.begin(), lista.end(), t), lista.end());
    if (lista.empty())
        e.porAlvo.erase(it);
}
}  // namespace

// A running tween that shares even one property with the new one is stopped whole: a new tween of
// x also halts y if one older tween moved both. No value is written here; that waits for a frame.
TweenRef Animacao::para(QObject* alvo, double segundos, const QMap<QString, double>& props,
                        const OpcoesAnimacao& opcoes)
{
    // An empty map names no property, so it stops nothing.
    if (!props.isEmpty())
        parar(alvo, props.keys());
    Estado& e = estado();
    const double agora = double(Runtime::clock().now());
    const double atraso = std::isfinite(opcoes.atraso) && opcoes.atraso > 0 ? opcoes.atraso : 0;
    auto t = std::make_shared<Tween>();
    t->alvo = alvo;
    t->chave = alvo;
    t->para = props;
    t->inicio = agora + atraso * 1000;
    const double s = std::isfinite(segundos) ? segundos : 0;
    // The floor of 1 ms keeps the division by dur in avancarQuadro() finite when the time is zero,
    // negative or not a number.
    t->dur = std::max(0.001, s) * 1000;
    t->curva = opcoes.curva.isEmpty() ? QStringLiteral("suave") : opcoes.curva;
    t->fim = opcoes.fim;
    t->cada = opcoes.cada;
    t->enfeite = opcoes.enfeite;
    if (!alvo)
        t->morta = true;  // nothing to animate: dropped at the next step
    if (Runtime::animationsOff()) {
        // Jump to the end on the first step, delay or not.
        t->inicio = agora;
        t->salto = true;
    }
    e.ativas.push_back(t);
    e.porAlvo[alvo].push_back(t);
    ligarQuadro(&Animacao::avancarQuadro);
    // An immediate tween reads its start values now. A delayed one reads them when the delay runs
    // out, so it begins from wherever the target is by then.
    if (t->inicio <= agora)
        comecar(*t);
    return t;
}

// Only marks tweens and leaves the lists alone, since avancarQuadro() may be walking them.
// Properties keep their present values and fim is not run.
void Animacao::parar(QObject* alvo, const QStringList& props)
{
    Estado& e = estado();
    auto it = e.porAlvo.find(alvo);
    if (it == e.porAlvo.end())
        return;
    for (const TweenRef& t : it.value()) {
        if (t->alvo != alvo)
            continue;  // a dead target whose address was reused
        if (props.isEmpty()) {
            t->morta = true;
            continue;
        }
        for (const QString& p : props) {
            if (t->para.contains(p)) {
                t->morta = true;
                break;
            }
        }
    }
}

void Passo::parar()
{
    if (e_)
        e_->morto = true;
}

namespace {
// A null dono means either that no owner was given or that the owner was destroyed; semDono tells
// the two apart.
bool vivo(const EstadoPasso& p) { return !p.morto && (p.semDono || p.dono); }
}  // namespace

bool Passo::ativo() const { return e_ && vivo(*e_); }

Passo Animacao::cadaQuadro(QObject* dono, std::function<void()> fn, const OpcoesPasso& opcoes)
{
    Passo p;
    p.e_ = std::make_shared<EstadoPasso>();
    p.e_->dono = dono;
    p.e_->semDono = !dono;
    p.e_->fn = std::move(fn);
    p.e_->opcoes = opcoes;
    // Counting from now makes a step with an interval wait one full interval before its first run.
    p.e_->ultimo = Runtime::clock().now();
    if (!p.e_->fn) {
        p.e_->morto = true;
        return p;
    }
    estado().passos.push_back(p.e_);
    ligarQuadro(&Animacao::avancarQuadro);
    return p;
}

// A tween just stopped still counts until the next frame drops it, because removida is tested and
// not morta.
bool Animacao::rodando()
{
    const Estado& e = estado();
    for (const TweenRef& t : e.ativas) {
        if (!t->removida && !t->enfeite)
            return true;
    }
    for (const auto& p : e.passos) {
        if (vivo(*p) && !p->opcoes.enfeite)
            return true;
    }
    return false;
}

int Animacao::passos()
{
    int n = 0;
    for (const auto& p : estado().passos)
        n += vivo(*p);
    return n;
}

void Animacao::avancarPassos(qint64 agora)
{
    Estado& e = estado();
    // Steps started by a step during this walk run from the next frame on.
    const size_t n = e.passos.size();
    for (size_t i = 0; i < n; ++i) {
        const std::shared_ptr<EstadoPasso> p = e.passos[i];
        if (!vivo(*p)) {
            p->morto = true;
            continue;
        }
        if (p->opcoes.intervaloMs > 0 && agora - p->ultimo < p->opcoes.intervaloMs)
            continue;
        // The next interval counts from this run, not from when it was due: with 100 ms and frames
        // 16 ms apart, runs come 112 ms apart.
        p->ultimo = agora;
        Runtime::guard(p->fn);
    }
    e.passos.erase(std::remove_if(e.passos.begin(), e.passos.end(), [](const auto& p) { return !vivo(*p); }),
                   e.passos.end());
}

int Animacao::ativas()
{
    const Estado& e = estado();
    return int(e.ativas.size()) - e.removidas;
}

void Animacao::comecar(Tween& t)
{
    t.comecou = true;
    QObject* alvo = t.alvo;
    if (!alvo)
        return;
    for (auto it = t.para.cbegin(); it != t.para.cend(); ++it)
        t.de[it.key()] = ler(alvo, it.key());
}

void Animacao::avancarQuadro()
{
    Estado& e = estado();
    const double agora = double(Runtime::clock().now());
    std::vector<TweenRef> acabadas;
    // An index and a size read anew on each pass survive callbacks that append tweens. The pointer
    // is copied for the same reason, as growth may move the vector.
    for (size_t i = 0; i < e.ativas.size(); ++i) {
        const TweenRef t = e.ativas[i];
        if (t->removida)
            continue;
        if (t->morta || !t->alvo) {
            // A freed target ends its tween quietly, as a stop would.
            t->morta = true;
            acabadas.push_back(t);
            continue;
        }
        if (agora < t->inicio)
            continue;
        if (!t->comecou)
            comecar(*t);
        // Half a second into a two-second tween p is 0.25, so with linear easing a value going
        // from 10 to 30 stands at 15.
        const double p = t->salto ? 1.0 : std::min(1.0, (agora - t->inicio) / t->dur);
        const double k = curva(t->curva, p);
        for (auto it = t->para.cbegin(); it != t->para.cend(); ++it) {
            const double de = t->de.value(it.key());
            escrever(t->alvo, it.key(), de + (it.value() - de) * k);
        }
        if (t->cada)
            Runtime::guard([&] { t->cada(k); });
        if (p >= 1)
            acabadas.push_back(t);
    }
    // Finishing waits until the walk is over, and the tween is unlisted before fim runs, so fim
    // can start a follow-up on the same target. morta is tested again because cada or an earlier
    // fim may have stopped the tween.
    for (const TweenRef& t : acabadas) {
        if (t->removida)
            continue;
        t->removida = true;
        ++e.removidas;
        tirarDoAlvo(e, t);
        if (!t->morta && t->fim)
            Runtime::guard(t->fim);
    }
    if (e.removidas > 0) {
        e.ativas.erase(std::remove_if(e.ativas.begin(), e.ativas.end(), [](const TweenRef& t) { return t->removida; }),
                       e.ativas.end());
        e.removidas = 0;
    }
    avancarPassos(qint64(agora));
    if (e.ativas.empty() && e.passos.empty())
        e.quadro.cancel();
}

double Animacao::curva(const QString& nome, double k)
{
    if (nome == QLatin1String("linear"))
        return k;
    if (nome == QLatin1String("entra"))
        return k * k * k;
    if (nome == QLatin1String("volta")) {
        const double s = 1.70158;
        const double q = k - 1;
        return 1 + (s + 1) * q * q * q + s * q * q;
    }
    if (nome == QLatin1String("senoide"))
        return 0.5 - std::cos(M_PI * k) / 2;
    return bezier(0.2, 0.8, 0.2, 1, k);
}

// Finds the curve parameter whose x equals k, then returns its y. Newton steps from t = k come
// first; if they leave 0 to 1 or miss by more than 0.001, bisection takes over. That search needs
// x to rise with t, as it does when x1 and x2 lie between 0 and 1.
double Animacao::bezier(double x1, double y1, double x2, double y2, double k)
{
    if (!(k > 0))
        return 0;
    if (k >= 1)
        return 1;
    double t = k;
    for (int i = 0; i < 8; ++i) {
        const double err = coordBezier(x1, x2, t) - k;
        if (std::fabs(err) < 0.0001)
            break;
        const double d = derivBezier(x1, x2, t);
        if (std::fabs(d) < 0.000001)
            break;
        t -= err / d;
    }
    if (!(t >= 0 && t <= 1) || std::fabs(coordBezier(x1, x2, t) - k) > 0.001) {
        double lo = 0, hi = 1;
        t = k;
        for (int i = 0; i < 30; ++i) {
            if (coordBezier(x1, x2, t) < k)
                lo = t;
            else
                hi = t;
            t = (lo + hi) / 2;
        }
    }
    return coordBezier(y1, y2, t);
}

// floor(v + 0.5) turns -2.5 into -2, where std::round would give -3.
qint64 Animacao::arredondar(double v) { return qint64(std::floor(v + 0.5)); }

TweenRef Animacao::contar(QObject* numero, double ate, double segundos, std::function<void(qint64)> mostrar)
{
    OpcoesAnimacao o;
    QPointer<QObject> alvo(numero);
    // The eased progress is ignored: avancarQuadro() writes v before it calls cada, so reading v
    // back gives the current count.
    o.cada = [alvo, mostrar](double) {
        if (alvo && mostrar)
            mostrar(arredondar(ler(alvo, QStringLiteral("v"))));
    };
    return para(numero, segundos, {{QStringLiteral("v"), ate}}, o);
}

// A Node name outside the list falls through to Qt's property system, where an unknown name reads
// as 0.
double Animacao::ler(QObject* alvo, const QString& nome)
{
    if (!alvo)
        return 0;
    if (auto* n = qobject_cast<Numero*>(alvo))
        return nome == QLatin1String("v") ? n->v() : 0;
    if (auto* n = qobject_cast<Node*>(alvo)) {
        if (nome == QLatin1String("x"))
            return n->x();
        if (nome == QLatin1String("y"))
            return n->y();
        if (nome == QLatin1String("alpha"))
            return n->alpha();
        if (nome == QLatin1String("scaleX"))
            return n->scaleX();
        if (nome == QLatin1String("scaleY"))
            return n->scaleY();
        if (nome == QLatin1String("rotation"))
            return n->rotation();
    }
    return alvo->property(nome.toUtf8().constData()).toDouble();
}

void Animacao::escrever(QObject* alvo, const QString& nome, double valor)
{
    if (!alvo)
        return;
    if (auto* n = qobject_cast<Numero*>(alvo)) {
        if (nome == QLatin1String("v"))
            n->setV(valor);
        return;
    }
    if (auto* n = qobject_cast<Node*>(alvo)) {
        if (nome == QLatin1String("x"))
            return n->setX(valor);
        if (nome == QLatin1String("y"))
            return n->setY(valor);
        if (nome == QLatin1String("alpha"))
            return n->setAlpha(valor);
        if (nome == QLatin1String("scaleX"))
            return n->setScaleX(valor);
        if (nome == QLatin1String("scaleY"))
            return n->setScaleY(valor);
        if (nome == QLatin1String("rotation"))
            return n->setRotation(valor);
    }
    // For a name the object does not declare, Qt creates a dynamic property instead of failing.
    alvo->setProperty(nome.toUtf8().constData(), valor);
}

void Animacao::reiniciar()
{
    Estado& e = estado();
    e.quadro.cancel();
    e.ativas.clear();
    e.porAlvo.clear();
    // Passo handles held by callers share these states, so marking them makes ativo() false there
    // too.
    for (const auto& p : e.passos)
        p->morto = true;
    e.passos.clear();
    e.relogio = nullptr;
    e.removidas = 0;
}
