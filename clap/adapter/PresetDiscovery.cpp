/*
 * Lets a host's indexer list the factory presets without creating the plug-in. The host asks the
 * factory for its single provider, Create allocates it, init declares one location inside the
 * plug-in, and the metadata call then reports the presets slot by slot until destroy frees the
 * provider. Providers point into the ClapPresetDiscovery object for their presets and descriptor,
 * so that object must outlive them.
 */
#include "clap/adapter/PresetDiscovery.h"

#include <cstring>
#include <new>
#include <string>

#include "framework/NoThrow.h"

namespace tamblor {

using namespace clap;

namespace {

constexpr char kLocationName[] = "Factory";

// One provider made for an indexer; freed by its destroy.
struct Provider {
  clap_preset_discovery_provider_t table;
  const ClapFactoryPresets* presets;
  const clap_preset_discovery_indexer_t* indexer;
};

// Reads the pointer that Create stored in provider_data, so it works only on tables made there.
const Provider* ProviderOf(const clap_preset_discovery_provider_t* provider) {
  return provider != nullptr ? static_cast<const Provider*>(provider->provider_data) : nullptr;
}

bool CLAP_CALLCONV ProviderInit(const clap_preset_discovery_provider_t* provider) {
  const Provider* self = ProviderOf(provider);
  if (self == nullptr || self->indexer == nullptr || self->indexer->declare_location == nullptr) return false;
  // The location pointer is null because the presets are inside the plug-in. The struct lives on
  // the stack and is valid only during the declare call.
  const clap_preset_discovery_location_t location{CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, kLocationName,
                                                  CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr};
  return self->indexer->declare_location(self->indexer, &location);
}

// Frees the whole Provider, including the table the host's pointer refers to. A null provider is
// harmless, since deleting null does nothing.
void CLAP_CALLCONV ProviderDestroy(const clap_preset_discovery_provider_t* provider) { delete ProviderOf(provider); }

bool CLAP_CALLCONV ProviderGetMetadata(const clap_preset_discovery_provider_t* provider, std::uint32_t kind,
                                       const char* location,
                                       const clap_preset_discovery_metadata_receiver_t* receiver) {
  const Provider* self = ProviderOf(provider);
  if (self == nullptr || receiver == nullptr || receiver->begin_preset == nullptr) return false;
  // Accepts only the location that ProviderInit declared: the plug-in kind with a null location.
  if (kind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location != nullptr) return false;
  // Building the key string may throw, and an exception must not cross into the host's C code.
  return NoThrow(false, [&] {
    const clap_universal_plugin_id_t plugin{"clap", self->presets->pluginId};
    for (std::uint32_t slot = 0; slot < self->presets->count; ++slot) {
      // Slot 12 gets the key "12". The string dies at the end of the pass, so the receiver can use
      // the pointer only during the call.
      const std::string key = std::to_string(slot);
      // When the receiver declines a preset the listing stops, yet the result is still true. The
      // calls below describe the preset just begun, so they must follow this one.
      if (!receiver->begin_preset(receiver, self->presets->name(static_cast<int>(slot)), key.c_str())) break;
      if (receiver->add_plugin_id != nullptr) receiver->add_plugin_id(receiver, &plugin);
      if (receiver->set_flags != nullptr) receiver->set_flags(receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
    }
    return true;
  });
}

const void* CLAP_CALLCONV ProviderGetExtension(const clap_preset_discovery_provider_t*, const char*) { return nullptr; }

}  // namespace

struct DiscoveryCalls {
  static const ClapPresetDiscovery* Of(const clap_preset_discovery_factory_t* factory) {
    // Valid because factory_ is the first member of ClapPresetDiscovery; moving it would break
    // this cast.
    return reinterpret_cast<const ClapPresetDiscovery*>(factory);
  }

  static std::uint32_t CLAP_CALLCONV Count(const clap_preset_discovery_factory_t* factory) {
    return factory != nullptr ? 1 : 0;
  }

  static const clap_preset_discovery_provider_descriptor_t* CLAP_CALLCONV
  Descriptor(const clap_preset_discovery_factory_t* factory, std::uint32_t index) {
    return factory != nullptr && index == 0 ? &Of(factory)->descriptor_ : nullptr;
  }

  static const clap_preset_discovery_provider_t* CLAP_CALLCONV Create(const clap_preset_discovery_factory_t* factory,
                                                                      const clap_preset_discovery_indexer_t* indexer,
                                                                      const char* providerId) {
    if (factory == nullptr || indexer == nullptr || providerId == nullptr) return nullptr;
    const ClapPresetDiscovery* discovery = Of(factory);
    if (std::strcmp(providerId, discovery->descriptor_.id) != 0) return nullptr;
    // The non-throwing new turns lack of memory into a null answer. The table starts empty because
    // it must hold the provider's own address, known only after allocation.
    auto* provider = new (std::nothrow) Provider{{}, &discovery->presets_, indexer};
    if (provider == nullptr) return nullptr;
    provider->table = {&discovery->descriptor_, provider, ProviderInit, ProviderDestroy, ProviderGetMetadata,
                       ProviderGetExtension};
    return &provider->table;
  }
};

// The presets struct is copied, but its strings are not: presets_ and descriptor_ keep the
// caller's pointers.
ClapPresetDiscovery::ClapPresetDiscovery(const ClapFactoryPresets& presets)
    : factory_{DiscoveryCalls::Count, DiscoveryCalls::Descriptor, DiscoveryCalls::Create},
      presets_(presets),
      descriptor_{CLAP_VERSION, presets.providerId, presets.providerName, presets.vendor} {}

}  // namespace tamblor
