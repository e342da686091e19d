/*
 * Ties a module's InitDll and ExitDll calls to an object's lifetime, looking exports up by name at
 * each use.
 */
#include "tests/windows/LoadedModule.h"

#include <bit>

namespace tamblor_windows {

using EntryProc = bool (*)();

LoadedModule::LoadedModule(const wchar_t* path) : library_(LoadLibraryW(path)) {
  // A failed load makes Export return null, so entered_ stays false.
  if (const auto init = std::bit_cast<EntryProc>(Export("InitDll"))) entered_ = init();
}

LoadedModule::~LoadedModule() {
  if (library_ == nullptr) return;
  if (const auto exit = std::bit_cast<EntryProc>(Export("ExitDll"))) exit();
  // Comes last because ExitDll's code lies in the library.
  FreeLibrary(library_);
}

FARPROC LoadedModule::Export(const char* name) const {
  return library_ != nullptr ? GetProcAddress(library_, name) : nullptr;
}

vst3::IPluginFactory* LoadedModule::Factory() const {
  const auto get = std::bit_cast<vst3::GetFactoryProc>(Export("GetPluginFactory"));
  return get != nullptr ? get() : nullptr;
}

}  // namespace tamblor_windows
