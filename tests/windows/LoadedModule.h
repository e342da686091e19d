// The plug-in module as a Windows host sees it: loaded with LoadLibrary,
// entered through its exported names, left and unloaded at the end.
#pragma once

#include <windows.h>

#include "vst3/abi/PluginFactory.h"

namespace tamblor_windows {

class LoadedModule {
 public:
  explicit LoadedModule(const wchar_t* path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // The export of that plain name, or null.
  FARPROC Export(const char* name) const;
  bool Loaded() const { return library_ != nullptr; }
  HMODULE Handle() const { return library_; }
  bool Entered() const { return entered_; }
  // A new reference to the module's factory (the caller releases it).
  vst3::IPluginFactory* Factory() const;

 private:
  HMODULE library_;
  bool entered_ = false;
};

}  // namespace tamblor_windows
