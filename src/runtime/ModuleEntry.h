#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"

// The one entry a module library exports. The loader calls it once, on the
// main thread, right after dlopen: the module defines its classes in
// `space` and starts whatever it runs through `services`. Definitions made
// during the entry are tagged as the module's; later ones must pass
// services.owner(). An exception thrown here fails the load: everything the
// module started is undone and the library is closed again.
//
//   VORNAK_MODULE_ENTRY(space, services)
//   {
//       space.define<MyView>("game.view.MyView");
//   }
//
// Build it with vornak_module() (cmake/VornakModule.cmake), which signs it
// and wraps it in the module container.

#define VORNAK_MODULE_ENTRY_SYMBOL "vornak_module_start"

using ModuleEntryFn = void (*)(ClassSpace& space, ModuleServices& services);

#define VORNAK_MODULE_ENTRY(space, services) \
    extern "C" __attribute__((visibility("default"))) void vornak_module_start(ClassSpace& space, ModuleServices& services)
