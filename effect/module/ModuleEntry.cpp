// The module's exported entry points. Linux hosts call ModuleEntry after
// loading and ModuleExit before unloading; Windows hosts call InitDll and
// ExitDll. Entry and exit may nest: the first entry initializes, the exit
// that balances it de-initializes (and keeps the module loaded when
// instances outlive it). An unbalanced ModuleExit answers false;
// ExitDll answers true whatever came before, as Windows hosts expect.
#include <atomic>

#include "dsp/ModuleKeeper.h"
#include "effect/module/ModuleHandle.h"
#include "effect/module/TamblorFactory.h"
#include "vst3/abi/PluginFactory.h"

#if defined(_WIN32)
#include <windows.h>
#define TAMBLOR_EXPORT extern "C" __declspec(dllexport)
#else
#define TAMBLOR_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

std::atomic<int> entryCount{0};

bool Enter(void* handle) noexcept {
  if (entryCount.fetch_add(1) == 0) {
    if (handle != nullptr) tamblor::module::RecordLoadedHandle(handle);
    tamblor::module::PublishHandle();
  }
  return true;
}

bool Leave() noexcept {
  int count = entryCount.load();
  do {
    if (count <= 0) return false;
  } while (!entryCount.compare_exchange_weak(count, count - 1));
  // The host may unload the module next: instances it still holds keep it.
  if (count == 1) Ombra::keep_module_loaded_while_workers_run();
  return true;
}

}  // namespace

TAMBLOR_EXPORT vst3::IPluginFactory* VST3_CALLCONV GetPluginFactory() { return tamblor::module::AcquireFactory(); }

#if defined(_WIN32)

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) tamblor::module::RecordLoadedHandle(instance);
  return TRUE;
}

TAMBLOR_EXPORT bool InitDll() { return Enter(nullptr); }

TAMBLOR_EXPORT bool ExitDll() {
  Leave();
  return true;
}

#else

TAMBLOR_EXPORT bool ModuleEntry(void* sharedLibraryHandle) { return Enter(sharedLibraryHandle); }

TAMBLOR_EXPORT bool ModuleExit() { return Leave(); }

#endif
