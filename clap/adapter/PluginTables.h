// The C function tables through which a host reaches an IEffectCLAP: the
// plug-in object and the extensions. Every entry catches what the object
// throws and answers failure instead.
#pragma once

#include "clap/abi/Plugin.h"

namespace tamblor {

class IEffectCLAP;

// The plug-in object of `effect`, made from `descriptor`.
clap::clap_plugin_t PluginTableFor(IEffectCLAP* effect, const clap::clap_plugin_descriptor_t* descriptor);

// The plug-in side table of an extension id, or null for one not offered.
const void* ExtensionTable(const char* id);

}  // namespace tamblor
