#pragma once
#include <QStringList>

class ClassSpace;
class ModuleServices;

// The app's versions of the treasure box button, the speech balloons and
// the results view, carried by the injection module.
namespace InjecaoSala {
QStringList carregadas();
// Defines them in `space`; answers the names that could not be defined.
QStringList definir(ClassSpace& space, ModuleServices& services);
}  // namespace InjecaoSala
