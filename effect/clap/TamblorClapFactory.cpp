#include "effect/clap/TamblorClapFactory.h"

#include <cstring>

#include "clap/abi/Plugin.h"
#include "clap/adapter/PresetDiscovery.h"
#include "effect/Tamblor.h"
#include "effect/TamblorConfig.h"
#include "effect/TamblorIdentity.h"
#include "effect/TamblorParameters.h"
#include "effect/module/ModuleHandle.h"
#include "framework/CreationLock.h"
#include "framework/NoThrow.h"

namespace tamblor {
namespace {

using namespace clap;

constexpr const char* kMonoFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EXPANDER,
                                         CLAP_PLUGIN_FEATURE_MONO, nullptr};
constexpr const char* kStereoFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EXPANDER,
                                           CLAP_PLUGIN_FEATURE_STEREO, nullptr};

constexpr clap_plugin_descriptor_t DescriptorOf(const TamblorClass& tamblorClass, const char* const* features) {
  return {CLAP_VERSION, tamblorClass.clapId, tamblorClass.name,        kTamblorVendor, kTamblorUrl, "",
          "",           kTamblorVersionText, tamblorClass.description, features};
}

// In the order of the classes.
constexpr clap_plugin_descriptor_t kDescriptors[] = {DescriptorOf(ClassOf(TamblorLayout::kMono), kMonoFeatures),
                                                     DescriptorOf(ClassOf(TamblorLayout::kStereo), kStereoFeatures)};
constexpr std::uint32_t kDescriptorCount = sizeof kDescriptors / sizeof kDescriptors[0];
static_assert(kDescriptorCount == kTamblorClasses.size());

std::uint32_t CLAP_CALLCONV PluginCount(const clap_plugin_factory_t*) { return kDescriptorCount; }

const clap_plugin_descriptor_t* CLAP_CALLCONV PluginDescriptor(const clap_plugin_factory_t*, std::uint32_t index) {
  return index < kDescriptorCount ? &kDescriptors[index] : nullptr;
}

// No host call here: the host is first asked for anything in the plug-in's init.
const clap_plugin_t* CLAP_CALLCONV CreatePlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                                const char* pluginId) {
  if (host == nullptr || !clap_version_is_compatible(host->clap_version) || pluginId == nullptr) return nullptr;
  for (std::uint32_t index = 0; index < kDescriptorCount; ++index) {
    const clap_plugin_descriptor_t* descriptor = &kDescriptors[index];
    if (std::strcmp(pluginId, descriptor->id) != 0) continue;
    const TamblorLayout layout = kTamblorClasses[index].layout;
    return NoThrow(static_cast<const clap_plugin_t*>(nullptr), [&] {
      auto* effect = CreateAlone([layout] { return new Tamblor(tamblor::module::InstanceHandle(), layout); });
      return effect->Connect(host, descriptor);
    });
  }
  return nullptr;
}

constexpr clap_plugin_factory_t kPluginFactory = {PluginCount, PluginDescriptor, CreatePlugin};

// The factory presets serve both classes.
constexpr const char* kPresetPluginIds[] = {kTamblorClapId, kTamblorStereoClapId, nullptr};

const ClapPresetDiscovery presetDiscovery({kPresetPluginIds, kTamblorClapPresetProviderId, "Tamblor factory presets",
                                           kTamblorVendor, static_cast<std::uint32_t>(kTamblorPresetCount),
                                           TamblorPresetName});

}  // namespace

const clap_plugin_factory_t* TamblorPluginFactory() { return &kPluginFactory; }

const clap_preset_discovery_factory_t* TamblorPresetDiscoveryFactory() { return presetDiscovery.Factory(); }

}  // namespace tamblor
