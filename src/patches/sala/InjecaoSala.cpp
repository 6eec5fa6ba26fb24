/*
 * Registers five of the hall's classes in a class space, each with a factory and, for three of
 * them, a class object. definir goes through them one by one, and a refused definition does not
 * stop the rest.
 */
#include "InjecaoSala.h"
#include "ChatBallTextArea.h"
#include "ExpView.h"
#include "SmallBoxButton.h"
#include "runtime/ModuleServices.h"
#include "sdk/Names.h"
#include "sdk/sala/ClassesSala.h"

namespace InjecaoSala {

// The same five names that definir registers, in another order; the two lists are written
// separately, so a class added to one has to be added to the other.
QStringList carregadas()
{
    return {QString::fromLatin1(GameName::ExpView), QString::fromLatin1(GameName::ChatBallTextAreaBoss),
            QString::fromLatin1(GameName::ChatBallTextAreaNPC), QString::fromLatin1(GameName::ChatBallTextAreaBase),
            QString::fromLatin1(GameName::SmallBoxButton)};
}

QStringList definir(ClassSpace& space, ModuleServices& services)
{
    // The factories outlive this call, so they capture these pointers by value; both objects must
    // still exist when one runs.
    ClassSpace* e = &space;
    ModuleServices* s = &services;
    QStringList falharam;
    auto def = [&](const char* nome, const QMetaObject* meta, std::function<QObject*()> fabrica, QObject* classe) {
        ClassDef d;
        d.name = QString::fromLatin1(nome);
        d.meta = meta;
        d.factory = std::move(fabrica);
        d.classObject = classe;
        if (!space.define(std::move(d)))
            falharam.append(QString::fromLatin1(nome));
    };
    def(GameName::SmallBoxButton, &SmallBoxButton::staticMetaObject, [e] { return new SmallBoxButton(e); },
        ClassesSala::caixa());
    def(GameName::ChatBallTextAreaBase, &ChatBallTextAreaBase::staticMetaObject,
        [e, s] { return new ChatBallTextAreaBase(e, s); }, nullptr);
    def(GameName::ChatBallTextAreaNPC, &ChatBallTextAreaNPC::staticMetaObject,
        [e, s] { return new ChatBallTextAreaNPC(e, s); }, nullptr);
    def(GameName::ChatBallTextAreaBoss, &ChatBallTextAreaBoss::staticMetaObject,
        [e, s] { return new ChatBallTextAreaBoss(e, s); },
        ClassesSala::balaoChefe());
    def(GameName::ExpView, &ExpView::staticMetaObject, [e, s] { return new ExpView(e, s); },
        ClassesSala::resultado());
    return falharam;
}

}  // namespace InjecaoSala
