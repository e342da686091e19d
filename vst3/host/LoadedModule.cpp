/*
 * Loads a module binary, looks up its exports and runs its start function, all in the constructor.
 * The platform helpers and export names defined first let the class share one sequence across
 * systems. Teardown sits in unload, used by the destructor and by the constructor's later failure
 * paths, and entered_ tells it whether the exit function is due.
 */
#include "vst3/host/LoadedModule.h"

#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3::host {
namespace {

#if defined(_WIN32)
void* open_library(const std::filesystem::path& binary) { return LoadLibraryW(binary.c_str()); }
std::string open_failure(const std::filesystem::path& binary) {
  return "LoadLibrary cannot load " + binary.string() + " (error " + std::to_string(GetLastError()) + ")";
}
void* find_symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
constexpr bool kEntryRequired = false;
#else
// RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded later;
// RTLD_LAZY puts off binding functions until they are first called.
void* open_library(const std::filesystem::path& binary) { return dlopen(binary.c_str(), RTLD_LAZY | RTLD_LOCAL); }
std::string open_failure(const std::filesystem::path&) { return dlerror(); }
void* find_symbol(void* library, const char* name) { return dlsym(library, name); }
void close_library(void* library) { dlclose(library); }
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
constexpr bool kEntryRequired = true;
#endif

}  // namespace

LoadedModule::LoadedModule(const std::filesystem::path& binary) : library_(open_library(binary)) {
  if (library_ == nullptr) throw std::runtime_error(open_failure(binary));
  entry = reinterpret_cast<EntryProc>(symbol(kEntryName));
  exit = reinterpret_cast<ExitProc>(symbol(kExitName));
  getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
  const bool entryPointsMissing = getFactory == nullptr || (kEntryRequired && (entry == nullptr || exit == nullptr));
  if (entryPointsMissing) {
    // A constructor that throws gets no destructor call, so the library has to be closed here.
    // entered_ is still false, so the exit function is not run.
    unload();
    throw std::runtime_error(std::string("the module lacks GetPluginFactory, ") + kEntryName + " or " + kExitName);
  }
#if defined(_WIN32)
  // A module without InitDll counts as entered, so an ExitDll it does export still runs on unload.
  entered_ = entry == nullptr || entry();
#else
  entered_ = entry(library_);
#endif
  if (!entered_) {
    unload();
    throw std::runtime_error(std::string(kEntryName) + " refused to start the module");
  }
}

LoadedModule::~LoadedModule() { unload(); }

void* LoadedModule::symbol(const char* name) const { return find_symbol(library_, name); }

void LoadedModule::unload() {
  // The exit function lives in the library, so it must run before the library is closed, and only
  // after a successful start.
  if (entered_ && exit != nullptr) exit();
  entered_ = false;
  close_library(library_);
}

}  // namespace vst3::host
