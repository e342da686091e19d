/*
 * Pins the module that contains this function, found by the function's own address, if a rebuild
 * pool is still alive.
 */
#include "dsp/ModuleKeeper.h"

#include "dsp/RebuildPool.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace Ombra {
void keep_module_loaded_while_workers_run() noexcept {
  if (!RebuildPool::running()) {
    return;
  }
  // The module that holds this function: pinned, and never released.
  void* const this_code = reinterpret_cast<void*>(&keep_module_loaded_while_workers_run);
#ifdef _WIN32
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<LPCWSTR>(this_code), &module);
#else
  Dl_info module{};
  if (dladdr(this_code, &module) != 0 && module.dli_fname != nullptr) {
    // RTLD_NOLOAD only reopens what is already loaded; RTLD_NODELETE then keeps it mapped even
    // when its reference count drops to zero.
    dlopen(module.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
#endif
}
}  // namespace Ombra
