// The CLAP module's factories: the plug-in factory with Tamblor's one
// descriptor, made from the product's identity, and the preset-discovery
// factory for its two factory presets.
#pragma once

#include "clap/abi/Entry.h"
#include "clap/abi/PresetDiscovery.h"

namespace tamblor {

// Static tables, valid for the life of the module. Any thread.
const clap::clap_plugin_factory_t* TamblorPluginFactory();
const clap::clap_preset_discovery_factory_t* TamblorPresetDiscoveryFactory();

}  // namespace tamblor
