#pragma once
#include "runtime/AppNames.h"
#include <QObject>

class ClassSpace;

// Tempo as the app's class space shows it to the injected game classes,
// which do not link the app: class-level atual, quadros(n) and segundos(s).
class TempoClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(double atual READ atual)
    Q_PROPERTY(int BASE READ base CONSTANT)
public:
    static constexpr const char* NOME = AppName::Time;
    // Defines the class in the app's space (first definition stays).
    static void registrar(ClassSpace& espacoApp);

    double atual() const;
    int base() const;
    Q_INVOKABLE int quadros(double n) const;
    Q_INVOKABLE double segundos(double s) const;
};
