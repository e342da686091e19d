// A VST 3 module binary loaded the way a host loads it. On Linux: dlopen,
// then ModuleEntry with the handle; ModuleExit and dlclose when dropped. On
// Windows: LoadLibrary, then InitDll when the module exports it; ExitDll and
// FreeLibrary when dropped.
#pragma once

#include <filesystem>

#include "vst3/abi/PluginFactory.h"

namespace vst3::host {

class LoadedModule {
 public:
#if defined(_WIN32)
  using EntryProc = bool (*)();  // InitDll
#else
  using EntryProc = ModuleEntryProc;
#endif
  using ExitProc = ModuleExitProc;  // ModuleExit, ExitDll

  // Host thread; throws std::runtime_error naming the step that failed, with
  // nothing left loaded.
  explicit LoadedModule(const std::filesystem::path& binary);
  // Host thread, after every object of the module has been released.
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // Any thread: the export of that plain name, or null.
  void* symbol(const char* name) const;

  // The module's own entry points, for hosts that call them again. `entry`
  // and `exit` are null on Windows when the module does not export them.
  EntryProc entry = nullptr;
  ExitProc exit = nullptr;
  // Returns a new reference to the factory (the caller releases it), or null.
  GetFactoryProc getFactory = nullptr;

 private:
  void unload();

  void* library_ = nullptr;
  bool entered_ = false;
};

}  // namespace vst3::host
