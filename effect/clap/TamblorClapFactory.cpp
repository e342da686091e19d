/*
 * Answers the host's CLAP factory calls: the host reads the count and the descriptor, then passes
 * the descriptor's id to CreatePlugin, which builds an effect and returns what its Connect gives.
 * The same id goes to the preset-discovery factory, which ties the presets to this plug-in.
 */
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

// The closing null marks the end; the list carries no count.
constexpr const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EXPANDER,
                                     CLAP_PLUGIN_FEATURE_MONO, nullptr};

constexpr clap_plugin_descriptor_t kDescriptor = {
    CLAP_VERSION, kTamblorClapId,      kTamblorName,        kTamblorVendor, kTamblorUrl, "",
    "",           kTamblorVersionText, kTamblorDescription, kFeatures};

std::uint32_t CLAP_CALLCONV PluginCount(const clap_plugin_factory_t*) { return 1; }

const clap_plugin_descriptor_t* CLAP_CALLCONV PluginDescriptor(const clap_plugin_factory_t*, std::uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}

// No host call here: the host is first asked for anything in the plug-in's init.
const clap_plugin_t* CLAP_CALLCONV CreatePlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                                const char* pluginId) {
  // The host pointer is tested before its version is read; null tells the host that nothing was
  // created.
  if (host == nullptr || !clap_version_is_compatible(host->clap_version) || pluginId == nullptr ||
      std::strcmp(pluginId, kDescriptor.id) != 0)
    return nullptr;
  // A C++ exception must not cross this C interface into the host, so construction and Connect
  // both run inside NoThrow, with null as the fallback.
  return NoThrow(static_cast<const clap_plugin_t*>(nullptr), [&] {
    // With no layout argument the constructor takes mono, in line with the descriptor's features.
    auto* effect = CreateAlone([] { return new Tamblor(tamblor::module::InstanceHandle()); });
    return effect->Connect(host, &kDescriptor);
  });
}

constexpr clap_plugin_factory_t kPluginFactory = {PluginCount, PluginDescriptor, CreatePlugin};

// TamblorPresetName has names for slots 0 to 5, matching the count of 6 passed with it.
const ClapPresetDiscovery presetDiscovery({kDescriptor.id, kTamblorClapPresetProviderId, "Tamblor factory presets",
                                           kTamblorVendor, static_cast<std::uint32_t>(kTamblorPresetCount),
                                           TamblorPresetName});

}  // namespace

const clap_plugin_factory_t* TamblorPluginFactory() { return &kPluginFactory; }

const clap_preset_discovery_factory_t* TamblorPresetDiscoveryFactory() { return presetDiscovery.Factory(); }

}  // namespace tamblor
