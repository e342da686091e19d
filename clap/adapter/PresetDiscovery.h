// The preset-discovery factory for a plug-in's own factory presets: one
// provider declaring one location inside the plug-in (no files), where each
// preset's load key is its slot number in decimal, as IEffectCLAP's
// preset-load reads it.
#pragma once

#include <cstdint>

#include "clap/abi/PresetDiscovery.h"

namespace tamblor {

struct ClapFactoryPresets {
  // The descriptor ids of the plug-ins the presets belong to, ended by null.
  const char* const* pluginIds;
  const char* providerId;
  const char* providerName;
  const char* vendor;
  std::uint32_t count;
  // The name of slot 0 ... count - 1.
  const char* (*name)(int slot);
};

// A discovery factory over `presets`, which must outlive it. Any thread.
class ClapPresetDiscovery {
 public:
  explicit ClapPresetDiscovery(const ClapFactoryPresets& presets);

  const clap::clap_preset_discovery_factory_t* Factory() const { return &factory_; }

 private:
  // First, so that the factory pointer the host passes back is this object's.
  clap::clap_preset_discovery_factory_t factory_;
  ClapFactoryPresets presets_;
  clap::clap_preset_discovery_provider_descriptor_t descriptor_;

  friend struct DiscoveryCalls;
};

}  // namespace tamblor
