/*
 * Finds a bundle's shared library for the running machine, loads it and records the audio effect
 * classes its factory offers. The constructor does all of this and throws at the first step that
 * fails, so a finished object has both a factory and an effect class. The stereo class is optional
 * and its absence matters only when it is asked for.
 */
#include "tools/render/PluginModule.h"

#include <sys/utsname.h>

#include <cstring>
#include <stdexcept>

#include "effect/TamblorIdentity.h"
#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

// On an x86_64 machine, Foo.vst3 leads to Foo.vst3/Contents/x86_64-linux/Foo.so.
std::filesystem::path binary_in_bundle(const std::filesystem::path& bundle) {
  utsname machine{};
  uname(&machine);
  return bundle / "Contents" / (std::string(machine.machine) + "-linux") / (bundle.stem().string() + ".so");
}

// The capacity bounds the read for a field filled to its end without a terminating zero.
std::string fixed_text(const char* text, std::size_t capacity) { return std::string(text, strnlen(text, capacity)); }

}  // namespace

PluginModule::PluginModule(const std::filesystem::path& bundle) : bundle_(bundle) {
  // With an error code the file checks answer false instead of throwing, so trouble reading the
  // folder also ends in fail().
  std::error_code error;
  if (!std::filesystem::is_directory(bundle_, error)) fail("not a .vst3 bundle folder");
  const std::filesystem::path binary = binary_in_bundle(bundle_);
  if (!std::filesystem::is_regular_file(binary, error))
    fail("it has no " + std::filesystem::relative(binary, bundle_, error).string());

  try {
    module_ = std::make_unique<vst3::host::LoadedModule>(binary);
  } catch (const std::runtime_error& failure) {
    fail(failure.what());
  }

  factory_ = vst3::host::InterfacePtr<vst3::IPluginFactory>::adopt(module_->getFactory());
  if (!factory_) fail("GetPluginFactory gave no factory");
  const std::int32_t classes = factory_->countClasses();
  bool found_effect = false;
  for (std::int32_t index = 0; index < classes; ++index) {
    vst3::PClassInfo info{};
    if (factory_->getClassInfo(index, &info) != vst3::kResultOk) continue;
    if (fixed_text(info.category, sizeof info.category) != vst3::kVstAudioEffectClass) continue;
    // The stereo class is known by its id, wherever the factory lists it, and so does not become
    // the plain effect class.
    if (vst3::uidEquals(info.cid, kTamblorStereoClassId)) {
      stereo_class_ = info;
    } else if (!found_effect) {
      effect_class_ = info;
      found_effect = true;
    }
  }
  if (!found_effect) fail("its factory offers no audio effect");
}

const vst3::PClassInfo& PluginModule::stereo_class() const {
  if (!stereo_class_) fail("its factory offers no " + std::string(kTamblorStereoName) + " class");
  return *stereo_class_;
}

void PluginModule::fail(const std::string& reason) const { throw RenderError(failure_prefix() + reason); }

std::string PluginModule::failure_prefix() const { return "cannot load the plug-in bundle " + bundle_.string() + ": "; }

}  // namespace tamblor::render
