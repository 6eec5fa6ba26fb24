#pragma once
#include <QStringList>

class ClassSpace;
class ModuleServices;

// The app's VIP classes: the five views and the sixteen pictures.
namespace DefinirVipApp {
QStringList nomes();
// Defines them in `space`; the names that could not be defined go to `falharam`.
void definir(ClassSpace& space, ModuleServices& services, QStringList& falharam);
}  // namespace DefinirVipApp
