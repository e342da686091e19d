// tamblor-vst3-moduleinfo: loads a built VST 3 module, asks its factory what
// it offers and writes the bundle's moduleinfo.json from the answers, so the
// file always describes the binary beside it.
//
//   tamblor-vst3-moduleinfo <module.so> <module version> <output.json>
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/vst3-moduleinfo/ModuleInfoJson.h"
#include "vst3/abi/PluginFactory.h"

namespace {

// The module stays loaded (and entered) for the lifetime of this object.
class LoadedModule {
 public:
  explicit LoadedModule(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    auto entry = reinterpret_cast<vst3::ModuleEntryProc>(dlsym(handle_, "ModuleEntry"));
    exit_ = reinterpret_cast<vst3::ModuleExitProc>(dlsym(handle_, "ModuleExit"));
    getFactory_ = reinterpret_cast<vst3::GetFactoryProc>(dlsym(handle_, "GetPluginFactory"));
    if (entry == nullptr || exit_ == nullptr || getFactory_ == nullptr)
      throw std::runtime_error("the module lacks GetPluginFactory, ModuleEntry or ModuleExit");
    if (!entry(handle_)) throw std::runtime_error("ModuleEntry refused to initialize the module");
    entered_ = true;
  }
  ~LoadedModule() {
    if (entered_) exit_();
    dlclose(handle_);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  vst3::IPluginFactory* factory() const { return getFactory_(); }

 private:
  void* handle_;
  vst3::ModuleExitProc exit_ = nullptr;
  vst3::GetFactoryProc getFactory_ = nullptr;
  bool entered_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " <module.so> <module version> <output.json>\n";
    return 2;
  }
  try {
    const std::filesystem::path modulePath = argv[1];
    LoadedModule module(modulePath.string());
    vst3::IPluginFactory* factory = module.factory();
    if (factory == nullptr) throw std::runtime_error("GetPluginFactory returned no factory");
    std::string json;
    try {
      const std::filesystem::path output = argv[3];
      json = tamblor_moduleinfo::DescribeModule(*factory, modulePath.stem().string(), argv[2], output.parent_path());
    } catch (...) {
      factory->release();
      throw;
    }
    factory->release();
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << json;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << argv[0] << ": " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
}
