#pragma once
#include <QObject>

class ClassSpace;
class ModuleServices;

// The toolbar's calls into the battle pass's hall presence. The pass is
// found by name in the session's space; without it nothing happens, and
// an error inside it is logged ("passe: " + message) and goes no further.
namespace PresencaPasse {
constexpr const char* PASSE = "vornak.pass.Passe";
void entrou(ClassSpace* space, ModuleServices* services, QObject* barra);
void saiu(ClassSpace* space, ModuleServices* services);
}  // namespace PresencaPasse
