/*
 * Picks the frame rate for the current situation and keeps the stage at it. calcularAlvo() decides
 * in a fixed order: loading screen, lost focus, idleness, then a cap for one game mode; vigiar()
 * compares the result with the stage's rate and corrects it. Listeners on the stage record input
 * and focus. Time passing raises no event here, so vigiar() has to be called repeatedly for
 * idleness or a lasting focus loss to take effect. After encerrar(), vigiar() and the listeners do
 * nothing.
 */
#include "session/ControleFps.h"
#include "base/Log.h"
#include "base/Tempo.h"
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <cmath>

namespace {
const QString GERENCIADOR_JOGO = QStringLiteral("game.GameManager");
const QString GERENCIADOR_ESTADO = QStringLiteral("volo.manager.StateManager");

// Game states in which leaving the game idle lowers the rate.
const QSet<QString>& estadosParados()
{
    static const QSet<QString> estados{
        "main", "shop", "auction", "consortia", "consortia_store", "tofflist", "task",
        "civil", "farm", "volochurchroomlist", "hotSpringRoomList", "roomlist", "dungeon"};
    return estados;
}

// Null for a null owner or a property that is missing or holds no object, so lookups can be
// chained without checks in between.
QObject* objeto(const QObject* dono, const char* campo)
{
    return dono ? dono->property(campo).value<QObject*>() : nullptr;
}

qint64 agora() { return Runtime::clock().now(); }
}  // namespace

ControleFps::ControleFps(Stage& palco, ClassSpace* espacoApp) : palco_(&palco), espacoApp_(espacoApp)
{
    Tempo::usarPalco(palco_);
    ultimaEntrada_ = agora();
    ouvintes_.append(palco_->onFocus([this](bool a) { mudouFoco(a); }));
    ouvintes_.append(palco_->onPointerAny([this](const PointerEvent& e) {
        if (e.type != PointerType::Click)
            entrada();
    }));
    // Highest priority, so input counts before any listener consumes it; never consumes.
    ouvintes_.append(palco_->onKey(INT_MAX, [this](KeyEvent&) { entrada(); }));
}

ControleFps::~ControleFps() { encerrar(); }

// Can be called more than once; the destructor calls it too. The listeners capture this, so they
// must be removed while the stage still exists.
void ControleFps::encerrar()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    for (int id : ouvintes_)
        palco_->removeListener(id);
    ouvintes_.clear();
    soltarJogo();
}

int ControleFps::lerFps(const QVariant& v)
{
    // At most four digits, so toInt() cannot overflow. "9999" is bounded to the range, while "-5",
    // "59.9" and an empty text give -1.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = forma.match(v.toString());
    if (!m.hasMatch())
        return -1;
    return qBound(MINIMO, m.captured(1).toInt(), MAXIMO);
}

void ControleFps::setDominio(ClassSpace* espaco) { dominio_ = espaco; }

qint64 ControleFps::msParado() const { return agora() - ultimaEntrada_; }

bool ControleFps::semFoco() const
{
    // A focus loss counts only after ESPERA_FUNDO_MS, so a brief switch away does not lower the
    // rate; segundoPlano_ counts at once.
    return segundoPlano_ || (!ativo_ && agora() - semFocoDesde_ >= ESPERA_FUNDO_MS);
}

bool ControleFps::emPartida() { return partidaAtual() != nullptr; }

ClassSpace* ControleFps::espacoEmUso() const { return dominio_ ? dominio_.data() : espacoApp_.data(); }

void ControleFps::conferirEspaco()
{
    ClassSpace* espaco = espacoEmUso();
    // Class objects found in one space must not serve another, so a change of space drops both and
    // they are looked up again.
    if (espaco != espacoDasClasses_) {
        gerenciadorJogo_.clear();
        gerenciadorEstado_.clear();
        espacoDasClasses_ = espaco;
    }
}

QObject* ControleFps::partidaAtual()
{
    conferirEspaco();
    ClassSpace* espaco = espacoDasClasses_;
    if (!espaco)
        return nullptr;
    // A class that is not there yet is not remembered as missing; the next call asks again.
    if (!gerenciadorJogo_ && espaco->has(GERENCIADOR_JOGO))
        gerenciadorJogo_ = espaco->classObject(GERENCIADOR_JOGO);
    return objeto(objeto(gerenciadorJogo_, "Instance"), "Current");
}

QString ControleFps::estadoJogo()
{
    conferirEspaco();
    ClassSpace* espaco = espacoDasClasses_;
    if (!espaco)
        return QString();
    if (!gerenciadorEstado_ && espaco->has(GERENCIADOR_ESTADO))
        gerenciadorEstado_ = espaco->classObject(GERENCIADOR_ESTADO);
    if (!gerenciadorEstado_)
        return QString();
    return gerenciadorEstado_->property("currentStateType").toString();
}

void ControleFps::soltarJogo()
{
    gerenciadorJogo_.clear();
    gerenciadorEstado_.clear();
    espacoDasClasses_.clear();
}

int ControleFps::calcularAlvo()
{
    if (carregando_) {
        motivoAlvo_ = QStringLiteral("tela de carregamento");
        reduzidoParado_ = false;
        ultimaEntrada_ = agora();  // idleness counts from the end of loading
        return CARREGANDO;
    }
    QObject* partida = partidaAtual();
    int alvo = alvo_;
    motivoAlvo_ = QStringLiteral("alvo");
    reduzidoParado_ = false;

    // During a match a lost focus changes only the reason text, and the rate stays.
    if (reduzirNoFundo_ && semFoco()) {
        if (!partida) {
            alvo = FUNDO;
            motivoAlvo_ = segundoPlano_ ? QStringLiteral("segundo plano (launcher)") : QStringLiteral("sem foco");
        } else {
            motivoAlvo_ = QStringLiteral("segundo plano, mas na batalha");
        }
    }

    if (!partida && economiaParado_ && alvo > PARADO2) {
        const qint64 parado = agora() - ultimaEntrada_;
        if (parado >= PARADO1_MS) {
            const QString estado = estadoJogo();
            if (estadosParados().contains(estado)) {
                const int taxa = parado >= PARADO2_MS ? PARADO2 : PARADO1;
                // Idleness only lowers: a target already below taxa stays, and reduzidoParado_
                // stays false, so input has nothing to restore.
                if (taxa < alvo) {
                    alvo = taxa;
                    reduzidoParado_ = true;
                    motivoAlvo_ = QStringLiteral("parado ha %1 s (%2)").arg(parado / 1000).arg(estado);
                }
            }
        }
    }

    if (partida && alvo > TETO_NATAL) {
        bool ok = false;
        const int modo = partida->property("gameMode").toInt(&ok);
        // Without ok, a missing gameMode would read as 0 and could be taken for a mode.
        if (ok && modo == MODO_NATAL) {
            alvo = TETO_NATAL;
            motivoAlvo_ = QStringLiteral("modo Natal (acima de 45 o jogo desconecta)");
        }
    }
    return alvo;
}

void ControleFps::vigiar()
{
    if (encerrado_)
        return;
    const int alvo = calcularAlvo();
    const double atual = palco_->frameRate();
    // Rates within 0.5 count as equal, so 59.8 is left alone for a target of 60.
    if (std::abs(atual - alvo) < 0.5)
        return;
    // If the stage is not at the rate last set here, something else changed it: 60 applied and 25
    // found is an outside change, while 60 applied, 60 found and a target of 30 is this class's
    // own.
    if (ultimoAplicado_ > 0 && std::abs(atual - ultimoAplicado_) >= 0.5) {
        ++mudancasPorFora_;
        if (mudancasPorFora_ <= MAX_LINHAS_POR_FORA)
            Log::info(QStringLiteral("o FPS do palco mudou por fora (%1): voltando para %2")
                          .arg(atual, 0, 'f', 1)
                          .arg(alvo));
    } else {
        Log::info(QStringLiteral("FPS %1 -> %2 (%3)").arg(qRound(atual)).arg(alvo).arg(motivoAlvo_));
    }
    palco_->setFrameRate(alvo);
    // Read back rather than copied from alvo, so a rate the stage adjusts is not taken for an
    // outside change next time.
    ultimoAplicado_ = palco_->frameRate();
}

QStringList ControleFps::configurar(const QMap<QString, QString>& opcoes)
{
    QStringList aplicado;
    if (opcoes.contains(QStringLiteral("fps"))) {
        const QString texto = opcoes.value(QStringLiteral("fps"));
        const int v = lerFps(texto);
        if (v > 0) {
            // Blanks are dropped first so that " 60 " is not reported as out of range.
            QString semBrancos = texto;
            semBrancos.remove(QRegularExpression(QStringLiteral("\\s")));
            if (semBrancos != QString::number(v))
                Log::info(QStringLiteral("fps=%1 fora da faixa 30-60: usando %2").arg(texto.left(6)).arg(v));
            alvo_ = v;
            aplicado.append(QStringLiteral("fps %1").arg(v));
        } else {
            Log::info(QStringLiteral("fps=%1 invalido: continua %2").arg(texto.left(6)).arg(alvo_));
        }
    }
    for (const char* nome : {"fundo_fps", "segundo_plano"}) {
        const QString chave = QString::fromLatin1(nome);
        const QString v = opcoes.value(chave);
        // Anything but 1 or 0 leaves the switch as it was and is not listed as applied.
        if (!opcoes.contains(chave) || (v != QLatin1String("1") && v != QLatin1String("0")))
            continue;
        (chave == QLatin1String("fundo_fps") ? reduzirNoFundo_ : segundoPlano_) = v == QLatin1String("1");
        aplicado.append(chave + QLatin1Char(' ') + v);
    }
    if (opcoes.contains(QStringLiteral("mostrar_fps")))
        Log::info(QStringLiteral("mostrar_fps= ignorado (sem contador na tela; o FPS medido fica no log do diag=1)"));
    if (!aplicado.isEmpty())
        vigiar();
    return aplicado;
}

void ControleFps::entrada()
{
    if (encerrado_)
        return;
    ultimaEntrada_ = agora();
    if (reduzidoParado_)
        vigiar();  // the full rate comes back on the first touch
}

void ControleFps::mudouFoco(bool ativo)
{
    if (encerrado_)
        return;
    if (diagFoco_)
        Log::info(QStringLiteral("diag foco: palco %1").arg(ativo ? "activate" : "deactivate"));
    // Inactive and Suspended both arrive as false; taking the second one would restart
    // semFocoDesde_ and delay the background rate.
    if (ativo == ativo_)
        return;
    ativo_ = ativo;
    semFocoDesde_ = ativo ? 0 : agora();
    Log::info(QStringLiteral("foco do app: %1%2")
                  .arg(ativo ? QStringLiteral("ativo") : QStringLiteral("sem foco"))
                  .arg(reduzirNoFundo_ ? QString() : QStringLiteral(" (fundo_fps=0: FPS nao muda)")));
    // On regained focus this restores the rate at once instead of at the next check.
    vigiar();
}

void ControleFps::ligarDiagFoco()
{
    // A second connection would log each state change twice.
    if (diagFoco_)
        return;
    diagFoco_ = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
            Log::info(QStringLiteral("diag foco: janela %1")
                          .arg(s == Qt::ApplicationActive ? "activate" : "deactivate"));
        });
    }
}
