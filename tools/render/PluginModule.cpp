#include "tools/render/PluginModule.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstring>

#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

std::filesystem::path binary_in_bundle(const std::filesystem::path& bundle) {
  utsname machine{};
  uname(&machine);
  return bundle / "Contents" / (std::string(machine.machine) + "-linux") / (bundle.stem().string() + ".so");
}

std::string fixed_text(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

}  // namespace

PluginModule::PluginModule(const std::filesystem::path& bundle) : bundle_(bundle) {
  std::error_code error;
  if (!std::filesystem::is_directory(bundle_, error)) fail("not a .vst3 bundle folder");
  const std::filesystem::path binary = binary_in_bundle(bundle_);
  if (!std::filesystem::is_regular_file(binary, error))
    fail("it has no " + std::filesystem::relative(binary, bundle_, error).string());

  library_.reset(dlopen(binary.c_str(), RTLD_LAZY | RTLD_LOCAL));
  if (!library_) fail(dlerror());
  const auto entry = reinterpret_cast<vst3::ModuleEntryProc>(symbol("ModuleEntry"));
  const auto exit = reinterpret_cast<vst3::ModuleExitProc>(symbol("ModuleExit"));
  const auto get_factory = reinterpret_cast<vst3::GetFactoryProc>(symbol("GetPluginFactory"));
  if (entry == nullptr || exit == nullptr || get_factory == nullptr)
    fail("the module lacks ModuleEntry, ModuleExit or GetPluginFactory");
  if (!entry(library_.get())) fail("ModuleEntry refused to start");
  module_exit_.exit = exit;

  factory_ = vst3::host::InterfacePtr<vst3::IPluginFactory>::adopt(get_factory());
  if (!factory_) fail("GetPluginFactory gave no factory");
  const std::int32_t classes = factory_->countClasses();
  for (std::int32_t index = 0; index < classes; ++index) {
    vst3::PClassInfo info{};
    if (factory_->getClassInfo(index, &info) != vst3::kResultOk) continue;
    if (fixed_text(info.category, sizeof info.category) == vst3::kVstAudioEffectClass) {
      effect_class_ = info;
      return;
    }
  }
  fail("its factory offers no audio effect");
}

void PluginModule::LibraryCloser::operator()(void* library) const { dlclose(library); }

void PluginModule::fail(const std::string& reason) const { throw RenderError(failure_prefix() + reason); }

std::string PluginModule::failure_prefix() const { return "cannot load the plug-in bundle " + bundle_.string() + ": "; }

void* PluginModule::symbol(const char* name) const { return dlsym(library_.get(), name); }

}  // namespace tamblor::render
