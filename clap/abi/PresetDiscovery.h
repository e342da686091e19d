// Factory presets: the preset-discovery factory a host indexes them with and
// the preset-load extension it loads one through.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

// Declares the tables by which a host indexes a plug-in's presets without creating the plug-in,
// and those by which it later loads one into a running instance. The host picks a provider from
// the factory and passes its own indexer to create; the provider's init then declares file types,
// locations and soundpacks to that indexer. For a location, get_metadata streams the presets it
// finds into a receiver. What ties the halves together is the triple of location kind, location
// and load key: indexing yields it, and from_location takes it back.
struct clap_host_t;
struct clap_plugin_t;

// Each interface has a second, draft id. Hosts ask by string, so one that knows just the draft
// name finds the interface only if the plug-in compares against both.
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT[] = "clap.preset-discovery-factory/draft-2";
inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
inline constexpr char CLAP_EXT_PRESET_LOAD_COMPAT[] = "clap.preset-load.draft/2";

// The kind decides how the location string is read: for FILE it is a path, for PLUGIN the presets
// live inside the plug-in and the string is null.
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0;
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1;

// Bits that combine with |, used by locations, soundpacks and single presets alike: factory
// content that is also a favorite is 1 + 8 = 9.
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1u << 0;
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_IS_USER_CONTENT = 1u << 1;
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_IS_DEMO_CONTENT = 1u << 2;
inline constexpr std::uint32_t CLAP_PRESET_DISCOVERY_IS_FAVORITE = 1u << 3;

using clap_timestamp = std::uint64_t;
// Marks a missing date, so 0 must not be shown as a real time; known times count seconds since the
// Unix epoch.
inline constexpr clap_timestamp CLAP_TIMESTAMP_UNKNOWN = 0;

// Names a plug-in across plug-in formats: id is unique only within its abi, so compare both
// strings.
struct clap_universal_plugin_id_t {
  const char* abi;
  const char* id;
};

// A place to look for presets, declared through the indexer. Its flags serve as the default for
// presets found there whose metadata sets none.
struct clap_preset_discovery_location_t {
  std::uint32_t flags;
  const char* name;
  std::uint32_t kind;
  const char* location;
};

struct clap_preset_discovery_filetype_t {
  const char* name;
  const char* description;
  // Written without the leading dot. An empty or null extension matches every file.
  const char* file_extension;
};

struct clap_preset_discovery_soundpack_t {
  std::uint32_t flags;
  // The key that set_soundpack_id refers to, so a preset joins its pack only if both strings
  // agree.
  const char* id;
  const char* name;
  const char* description;
  const char* homepage_url;
  const char* vendor;
  const char* image_path;
  clap_timestamp release_timestamp;
};

// Implemented by the host and called by the provider during get_metadata. The order of calls
// carries the meaning: begin_preset opens a preset, and the set and add calls after it describe
// that preset until the next begin_preset. A file with two presets thus gives begin, details,
// begin, details.
struct clap_preset_discovery_metadata_receiver_t {
  void* receiver_data;
  // [any thread], one call at a time
  void(CLAP_CALLCONV* on_error)(const clap_preset_discovery_metadata_receiver_t* receiver, std::int32_t os_error,
                                const char* error_message);
  // False tells the provider to stop sending presets. load_key tells apart the presets of one
  // container file and is null where the file holds a single preset.
  bool(CLAP_CALLCONV* begin_preset)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* name,
                                    const char* load_key);
  // Called once for each plug-in that can load the preset, as the add calls accumulate while the
  // set calls give one value.
  void(CLAP_CALLCONV* add_plugin_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                                     const clap_universal_plugin_id_t* plugin_id);
  void(CLAP_CALLCONV* set_soundpack_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                                        const char* soundpack_id);
  void(CLAP_CALLCONV* set_flags)(const clap_preset_discovery_metadata_receiver_t* receiver, std::uint32_t flags);
  void(CLAP_CALLCONV* add_creator)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* creator);
  void(CLAP_CALLCONV* set_description)(const clap_preset_discovery_metadata_receiver_t* receiver,
                                       const char* description);
  void(CLAP_CALLCONV* set_timestamps)(const clap_preset_discovery_metadata_receiver_t* receiver,
                                      clap_timestamp creation_time, clap_timestamp modification_time);
  void(CLAP_CALLCONV* add_feature)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* feature);
  void(CLAP_CALLCONV* add_extra_info)(const clap_preset_discovery_metadata_receiver_t* receiver, const char* key,
                                      const char* value);
};

// Implemented by the host and passed to create. The provider keeps the pointer for its init, which
// is where the declarations belong; create itself is too early for them.
struct clap_preset_discovery_indexer_t {
  clap_version_t clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexer_data;
  // from the provider's init
  bool(CLAP_CALLCONV* declare_filetype)(const clap_preset_discovery_indexer_t* indexer,
                                        const clap_preset_discovery_filetype_t* filetype);
  bool(CLAP_CALLCONV* declare_location)(const clap_preset_discovery_indexer_t* indexer,
                                        const clap_preset_discovery_location_t* location);
  bool(CLAP_CALLCONV* declare_soundpack)(const clap_preset_discovery_indexer_t* indexer,
                                         const clap_preset_discovery_soundpack_t* soundpack);
  const void*(CLAP_CALLCONV* get_extension)(const clap_preset_discovery_indexer_t* indexer, const char* extension_id);
};

// Describes a provider without creating it; id is the string that create expects as provider_id.
struct clap_preset_discovery_provider_descriptor_t {
  clap_version_t clap_version;
  const char* id;
  const char* name;
  const char* vendor;
};

struct clap_preset_discovery_provider_t {
  const clap_preset_discovery_provider_descriptor_t* desc;
  void* provider_data;
  // [any thread], one call at a time
  bool(CLAP_CALLCONV* init)(const clap_preset_discovery_provider_t* provider);
  // Ends the life of a provider returned by create, including one whose init returned false, and
  // frees it, so the pointer is dead afterwards.
  void(CLAP_CALLCONV* destroy)(const clap_preset_discovery_provider_t* provider);
  // Works on one location at a time and reports through the receiver before it returns; the result
  // tells only whether reading succeeded.
  bool(CLAP_CALLCONV* get_metadata)(const clap_preset_discovery_provider_t* provider, std::uint32_t location_kind,
                                    const char* location,
                                    const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
  const void*(CLAP_CALLCONV* get_extension)(const clap_preset_discovery_provider_t* provider, const char* extension_id);
};

struct clap_preset_discovery_factory_t {
  // [any thread]
  std::uint32_t(CLAP_CALLCONV* count)(const clap_preset_discovery_factory_t* factory);
  // index runs from 0 to count - 1.
  const clap_preset_discovery_provider_descriptor_t*(CLAP_CALLCONV* get_descriptor)(
      const clap_preset_discovery_factory_t* factory, std::uint32_t index);
  // The host owns the returned provider and releases it through its destroy. An unknown
  // provider_id gives null.
  const clap_preset_discovery_provider_t*(CLAP_CALLCONV* create)(const clap_preset_discovery_factory_t* factory,
                                                                 const clap_preset_discovery_indexer_t* indexer,
                                                                 const char* provider_id);
};

// Takes the triple that indexing produced. load_key must be the one from begin_preset, or a
// container file can't tell which preset is meant.
struct clap_plugin_preset_load_t {
  // [main thread]
  bool(CLAP_CALLCONV* from_location)(const clap_plugin_t* plugin, std::uint32_t location_kind, const char* location,
                                     const char* load_key);
};

// How the plug-in reports the outcome. Passing the same triple to loaded lets the host mark that
// preset as current in its browser.
struct clap_host_preset_load_t {
  // [main thread]
  void(CLAP_CALLCONV* on_error)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                                const char* load_key, std::int32_t os_error, const char* msg);
  void(CLAP_CALLCONV* loaded)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                              const char* load_key);
};

static_assert(sizeof(clap_universal_plugin_id_t) == pick(16, 8) &&
              offsetof(clap_universal_plugin_id_t, id) == pick(8, 4));
static_assert(sizeof(clap_preset_discovery_location_t) == pick(32, 16));
// The 32-bit kind sits between two pointers, so on 64-bit targets it occupies 16 to 20 and 4 bytes
// of padding put location at 24.
static_assert(offsetof(clap_preset_discovery_location_t, name) == pick(8, 4) &&
              offsetof(clap_preset_discovery_location_t, kind) == pick(16, 8) &&
              offsetof(clap_preset_discovery_location_t, location) == pick(24, 12));
static_assert(sizeof(clap_preset_discovery_filetype_t) == pick(24, 12) &&
              offsetof(clap_preset_discovery_filetype_t, file_extension) == pick(16, 8));
// The 64-bit timestamp sets the alignment to 8 on both targets. On 32-bit Windows the pointers end
// at 28, so the timestamp starts at 32 and the size is 40.
static_assert(sizeof(clap_preset_discovery_soundpack_t) == pick(64, 40) &&
              alignof(clap_preset_discovery_soundpack_t) == 8);
static_assert(offsetof(clap_preset_discovery_soundpack_t, id) == pick(8, 4) &&
              offsetof(clap_preset_discovery_soundpack_t, image_path) == pick(48, 24) &&
              offsetof(clap_preset_discovery_soundpack_t, release_timestamp) == pick(56, 32));

// One data pointer and ten functions make 11 pointers: 88 or 44 bytes. A reordered member keeps
// this size, so the offsets are checked one by one.
static_assert(sizeof(clap_preset_discovery_metadata_receiver_t) == pick(88, 44));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, on_error) == pick(8, 4));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, begin_preset) == pick(16, 8));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, add_plugin_id) == pick(24, 12));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, set_soundpack_id) == pick(32, 16));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, set_flags) == pick(40, 20));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, add_creator) == pick(48, 24));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, set_description) == pick(56, 28));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, set_timestamps) == pick(64, 32));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, add_feature) == pick(72, 36));
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, add_extra_info) == pick(80, 40));

static_assert(sizeof(clap_preset_discovery_indexer_t) == pick(88, 48));
// As in clap_host_t, the 12-byte version is followed by 4 bytes of padding on 64-bit targets only.
static_assert(offsetof(clap_preset_discovery_indexer_t, name) == pick(16, 12));
static_assert(offsetof(clap_preset_discovery_indexer_t, vendor) == pick(24, 16));
static_assert(offsetof(clap_preset_discovery_indexer_t, url) == pick(32, 20));
static_assert(offsetof(clap_preset_discovery_indexer_t, version) == pick(40, 24));
static_assert(offsetof(clap_preset_discovery_indexer_t, indexer_data) == pick(48, 28));
static_assert(offsetof(clap_preset_discovery_indexer_t, declare_filetype) == pick(56, 32));
static_assert(offsetof(clap_preset_discovery_indexer_t, declare_location) == pick(64, 36));
static_assert(offsetof(clap_preset_discovery_indexer_t, declare_soundpack) == pick(72, 40));
static_assert(offsetof(clap_preset_discovery_indexer_t, get_extension) == pick(80, 44));

static_assert(sizeof(clap_preset_discovery_provider_descriptor_t) == pick(40, 24));
static_assert(offsetof(clap_preset_discovery_provider_descriptor_t, id) == pick(16, 12) &&
              offsetof(clap_preset_discovery_provider_descriptor_t, name) == pick(24, 16) &&
              offsetof(clap_preset_discovery_provider_descriptor_t, vendor) == pick(32, 20));

static_assert(sizeof(clap_preset_discovery_provider_t) == pick(48, 24));
static_assert(offsetof(clap_preset_discovery_provider_t, provider_data) == pick(8, 4) &&
              offsetof(clap_preset_discovery_provider_t, init) == pick(16, 8) &&
              offsetof(clap_preset_discovery_provider_t, destroy) == pick(24, 12) &&
              offsetof(clap_preset_discovery_provider_t, get_metadata) == pick(32, 16) &&
              offsetof(clap_preset_discovery_provider_t, get_extension) == pick(40, 20));

static_assert(sizeof(clap_preset_discovery_factory_t) == pick(24, 12) &&
              offsetof(clap_preset_discovery_factory_t, get_descriptor) == pick(8, 4) &&
              offsetof(clap_preset_discovery_factory_t, create) == pick(16, 8));

static_assert(sizeof(clap_plugin_preset_load_t) == pick(8, 4));
static_assert(sizeof(clap_host_preset_load_t) == pick(16, 8) &&
              offsetof(clap_host_preset_load_t, loaded) == pick(8, 4));

}  // namespace clap
