#pragma once
#include <QObject>
#include <QStringList>

class ClassSpace;
class ModuleServices;

// The injection module's main class: it names every class the module
// carries and defines them in the session's space before the game's
// modules are loaded, so that each carried class whose name the game also
// defines takes the game's place for the whole session.
class ConjuntoInjecao : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vornak.ConjuntoInjecao")
    Q_PROPERTY(QStringList classes READ classes)
public:
    static const char* const NOME;  // its qualified name in the space

    // The carried classes, by qualified name.
    static QStringList carregadas();

    QStringList classes() const { return carregadas(); }

    // Defines every carried class in `space`; answers the names that could
    // not be defined (an earlier definition of the same name in force).
    static QStringList definir(ClassSpace& space, ModuleServices& services);
};
