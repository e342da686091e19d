// A VST 3 bundle loaded the way a host loads it: the binary from the bundle's
// Contents/<machine>-linux folder through dlopen, ModuleEntry, then the factory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "vst3/abi/PluginFactory.h"
#include "vst3/host/InterfacePtr.h"
#include "vst3/host/LoadedModule.h"

namespace tamblor::render {

class PluginModule {
 public:
  // Throws RenderError naming the bundle when any step fails.
  explicit PluginModule(const std::filesystem::path& bundle);

  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  vst3::IPluginFactory& factory() const { return *factory_.get(); }
  // The first class of the "Audio Module Class" category.
  const vst3::PClassInfo& effect_class() const { return effect_class_; }
  // The stereo class whose channels share one detector; fails when the
  // module has none.
  const vst3::PClassInfo& stereo_class() const;
  const std::filesystem::path& bundle() const { return bundle_; }

  // A RenderError whose message names the bundle.
  [[noreturn]] void fail(const std::string& reason) const;
  // The start of that message, for failures of the bundle's instances.
  std::string failure_prefix() const;

 private:
  // Torn down in reverse order, also when the constructor fails half-way:
  // the factory is released before the module is left and unloaded.
  std::filesystem::path bundle_;
  std::unique_ptr<vst3::host::LoadedModule> module_;
  vst3::host::InterfacePtr<vst3::IPluginFactory> factory_;
  vst3::PClassInfo effect_class_{};
  std::optional<vst3::PClassInfo> stereo_class_;
};

}  // namespace tamblor::render
