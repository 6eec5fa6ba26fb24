#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class Campo;

// The keyboard order of a form: Enter in a field moves to the next one and
// submits from the last; Tab and Shift+Tab move between the fields.
class CadeiaCampos : public QObject {
    Q_OBJECT
public:
    explicit CadeiaCampos(QObject* dono = nullptr);
    ~CadeiaCampos() override;

    // Replaces the chain (a rebuild makes new fields, and reads focoAtual before it).
    void definir(const QList<Campo*>& campos, std::function<void()> enviar);
    void limpar();
    // The field with the keyboard focus, -1 when none.
    int focado() const;
    void focar(int i);
    // A submit reads the fields through valorFinal, which takes the focus away:
    // note who had it first, so that an error answer can hand it back.
    void guardarFoco();
    // The focused field, else the one noted by guardarFoco; -1 when neither.
    int focoAtual() const;
    // After an error answer: the noted field takes the keys again.
    void devolverFoco();
    // On the desktop build, where a keyboard is at hand, puts the focus in the
    // first empty field unless one has it already. Not on phones: it would pop
    // the soft keyboard over a screen the player has not looked at yet.
    void focarPrimeiroVazio();

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QList<QPointer<Campo>> campos_;
    bool ouvindo_ = false;
    int guardado_ = -1;
};
