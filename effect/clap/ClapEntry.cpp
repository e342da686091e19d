// The CLAP module's one export, the data object clap_entry. init may be
// called again before deinit: the first call publishes the module handle for
// the instances, later ones only count; the deinit that balances the first
// keeps the module loaded when instances outlive it.
#include <cstring>
#include <mutex>

#include "clap/abi/Entry.h"
#include "dsp/ModuleKeeper.h"
#include "effect/clap/TamblorClapFactory.h"
#include "effect/module/ModuleHandle.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tamblor {
namespace {

using namespace clap;

std::mutex entryLock;
int entryCount = 0;  // guarded by entryLock

bool CLAP_CALLCONV EntryInit(const char*) {
  std::lock_guard lock(entryLock);
  if (entryCount++ == 0) tamblor::module::PublishHandle();
  return true;
}

void CLAP_CALLCONV EntryDeinit() {
  std::lock_guard lock(entryLock);
  // The host may unload the module next: instances it still holds keep it.
  if (entryCount > 0 && --entryCount == 0) Ombra::keep_module_loaded_while_workers_run();
}

const void* CLAP_CALLCONV EntryGetFactory(const char* factoryId) {
  if (factoryId == nullptr) return nullptr;
  if (std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0) return TamblorPluginFactory();
  if (std::strcmp(factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return TamblorPresetDiscoveryFactory();
  return nullptr;
}

}  // namespace
}  // namespace tamblor

extern "C" CLAP_EXPORTED const clap::clap_plugin_entry_t clap_entry = {clap::CLAP_VERSION, tamblor::EntryInit,
                                                                       tamblor::EntryDeinit, tamblor::EntryGetFactory};

#if defined(_WIN32)
// The module instance handle, for the editor's image resources.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) tamblor::module::RecordLoadedHandle(instance);
  return TRUE;
}
#endif
