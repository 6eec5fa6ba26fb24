/*
 * Links the fields of a form through their confirm callbacks and watches Tab with an event filter
 * on the whole application. definir sets both up and limpar takes both down. guardarFoco and
 * devolverFoco carry the focus across a submit by index, so it survives only until the next
 * definir.
 */
#include "app/screens/CadeiaCampos.h"
#include "runtime/Device.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "ui/Campo.h"
#include <QCoreApplication>
#include <QKeyEvent>

CadeiaCampos::CadeiaCampos(QObject* dono) : QObject(dono) {}

CadeiaCampos::~CadeiaCampos() { limpar(); }

void CadeiaCampos::limpar()
{
    // Fields can outlive the chain, so their callbacks are cleared; the last one holds the
    // caller's enviar.
    for (const QPointer<Campo>& c : campos_) {
        if (c)
            c->aoConfirmar = nullptr;
    }
    campos_.clear();
    if (ouvindo_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    ouvindo_ = false;
}

void CadeiaCampos::definir(const QList<Campo*>& campos, std::function<void()> enviar)
{
    // The old chain is unhooked first, so fields left out of the new one stop moving the focus.
    limpar();
    guardado_ = -1;
    for (int i = 0; i < campos.size(); ++i) {
        Campo* c = campos[i];
        campos_.append(c);
        if (i + 1 < campos.size()) {
            QPointer<Campo> proximo(campos[i + 1]);
            c->aoConfirmar = [proximo] {
                if (proximo)
                    proximo->focar();
            };
        } else {
            c->aoConfirmar = enviar;
        }
    }
    // The view hands Tab to the scene, not to the focused field, and the
    // screen may not be on the stage yet: watch the key wherever it goes.
    if (!campos_.isEmpty() && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        ouvindo_ = true;
    }
}

int CadeiaCampos::focado() const
{
    for (int i = 0; i < campos_.size(); ++i) {
        if (campos_[i] && campos_[i]->tf()->hasFocus())
            return i;
    }
    return -1;
}

void CadeiaCampos::focar(int i)
{
    if (i >= 0 && i < campos_.size() && campos_[i])
        campos_[i]->focar();
}

void CadeiaCampos::guardarFoco()
{
    const int i = focado();
    if (i >= 0)
        guardado_ = i;
}

int CadeiaCampos::focoAtual() const
{
    const int i = focado();
    return i >= 0 ? i : guardado_;
}

void CadeiaCampos::devolverFoco()
{
    // The index is read before the note is cleared, and the note serves only once.
    const int i = focoAtual();
    guardado_ = -1;
    if (focado() < 0)
        focar(i);
}

void CadeiaCampos::focarPrimeiroVazio()
{
    if (!Runtime::device().isDesktopTestBuild() || focado() >= 0)
        return;
    for (const QPointer<Campo>& c : campos_) {
        if (c && c->valor().isEmpty()) {
            c->focar();
            return;
        }
    }
}

bool CadeiaCampos::eventFilter(QObject*, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || campos_.isEmpty() || !campos_.first())
        return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    const bool tab = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
    const bool volta = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
    if (!tab && !volta)
        return false;
    const int n = int(campos_.size());
    const int atual = focado();
    // A form that is hidden or off the stage leaves Tab to others.
    if (!campos_.first()->onStage() || !campos_.first()->isVisible())
        return false;
    // Wraps at both ends. With three fields, Tab from 2 gives 0 and Shift+Tab from 0 gives (0 + 2)
    // % 3 = 2; with no focus they start at 0 and 2.
    const int proximo = atual < 0 ? (tab ? 0 : n - 1) : (atual + (tab ? 1 : n - 1)) % n;
    Runtime::guard([&] { focar(proximo); });
    evento->accept();
    // Returning true stops Qt from handling the key a second time.
    return true;
}
