/*
 * Forwards each call to the static functions of Tempo and puts one instance into the class space
 * under NOME, unless that name is already defined there.
 */
#include "base/TempoClasse.h"
#include "base/Tempo.h"
#include "runtime/ClassSpace.h"

void TempoClasse::registrar(ClassSpace& espacoApp)
{
    if (!espacoApp.has(QString::fromLatin1(NOME)))
        espacoApp.defineStatic(QString::fromLatin1(NOME), new TempoClasse);
}

double TempoClasse::atual() const { return Tempo::atual(); }
int TempoClasse::base() const { return Tempo::BASE; }
int TempoClasse::quadros(double n) const { return Tempo::quadros(n); }
double TempoClasse::segundos(double s) const { return Tempo::segundos(s); }
