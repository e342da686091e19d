// The built module, loaded the way a Linux host loads it: dlopen, then
// ModuleEntry with the handle; ModuleExit and dlclose on destruction.
#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "vst3/abi/PluginFactory.h"

namespace vst3::host {

class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    entry = reinterpret_cast<ModuleEntryProc>(dlsym(handle_, "ModuleEntry"));
    exit = reinterpret_cast<ModuleExitProc>(dlsym(handle_, "ModuleExit"));
    getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle_, "GetPluginFactory"));
    if (entry == nullptr || exit == nullptr || getFactory == nullptr) throw std::runtime_error("missing entry points");
    if (!entry(handle_)) throw std::runtime_error("ModuleEntry failed");
  }
  ~LoadedModule() {
    exit();
    dlclose(handle_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  void* symbol(const char* name) const { return dlsym(handle_, name); }

  ModuleEntryProc entry = nullptr;
  ModuleExitProc exit = nullptr;
  GetFactoryProc getFactory = nullptr;

 private:
  void* handle_;
};

}  // namespace vst3::host
