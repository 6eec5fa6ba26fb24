#pragma once
#include <QStringList>
#include <functional>

class ClassSpace;
class ModuleServices;

// The hall toolbar and its clock plate in the injection set.
namespace RegistroBarra {
QStringList nomes();
// Defines both classes in `space`; `definido(ok, name)` hears each outcome.
void definir(ClassSpace& space, ModuleServices& services, const std::function<void(bool, const char*)>& definido);
}  // namespace RegistroBarra
