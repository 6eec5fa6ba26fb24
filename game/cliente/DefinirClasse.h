#pragma once
// How the game's areas put their classes into the module's class space.
#include "GameContext.h"
#include "runtime/ClassSpace.h"
#include <functional>

namespace DefinirClasse {

// A class whose instances `fazer` makes; `classe` is its class object (the
// space makes an empty one when it is null). A name already in force keeps
// its first definition.
template<class T>
void feita(ClassSpace& space, const char* nome, std::function<QObject*()> fazer, QObject* classe = nullptr)
{
    ClassDef d;
    d.name = QString::fromLatin1(nome);
    d.meta = &T::staticMetaObject;
    d.factory = std::move(fazer);
    d.classObject = classe;
    space.define(std::move(d));
}

// A class with one instance for the module's life, made at once and held by
// its class object as "Instance". When an earlier definition is in force,
// nothing is made (the space deletes the class object).
template<class T>
bool unica(ClassSpace& space, const char* nome, GameContext* ctx)
{
    auto* classe = new QObject;
    ClassDef d;
    d.name = QString::fromLatin1(nome);
    d.meta = &T::staticMetaObject;
    d.classObject = classe;
    if (!space.define(std::move(d)))
        return false;
    classe->setProperty("Instance", QVariant::fromValue<QObject*>(new T(ctx, classe)));
    return true;
}

}  // namespace DefinirClasse
