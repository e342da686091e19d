// The exported entry, the plug-in factory and the plug-in descriptor.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

// Declares what a host meets first in a plug-in library: an entry that is initialised, asked for a
// factory by id, and deinitialised last. The factory lists its plug-ins by index through
// descriptors, and a descriptor's id string is what create_plugin takes to build an instance for a
// given host. The assertions pin each layout for 8-byte and 4-byte pointers.
struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

struct clap_plugin_entry_t {
  clap_version_t clap_version;
  // [any thread], never beside another call into the library
  bool(CLAP_CALLCONV* init)(const char* plugin_path);
  // Neither this nor init takes an object, so whatever they set up belongs to the library as a
  // whole, not to one plug-in instance.
  void(CLAP_CALLCONV* deinit)(void);
  // The result is untyped: the caller casts it to the struct that goes with the id, and the
  // compiler can't catch a mismatch.
  const void*(CLAP_CALLCONV* get_factory)(const char* factory_id);
};

struct clap_plugin_descriptor_t {
  clap_version_t clap_version;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  // An array of strings with no count beside it; a null pointer marks its end, so leaving that out
  // sends the reader past the array.
  const char* const* features;
};

struct clap_plugin_factory_t {
  // [any thread]
  std::uint32_t(CLAP_CALLCONV* get_plugin_count)(const clap_plugin_factory_t* factory);
  const clap_plugin_descriptor_t*(CLAP_CALLCONV* get_plugin_descriptor)(const clap_plugin_factory_t* factory,
                                                                        std::uint32_t index);
  const clap_plugin_t*(CLAP_CALLCONV* create_plugin)(const clap_plugin_factory_t* factory, const clap_host_t* host,
                                                     const char* plugin_id);
};

// Standard feature strings.
inline constexpr char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";
inline constexpr char CLAP_PLUGIN_FEATURE_EXPANDER[] = "expander";
inline constexpr char CLAP_PLUGIN_FEATURE_GATE[] = "gate";
inline constexpr char CLAP_PLUGIN_FEATURE_COMPRESSOR[] = "compressor";
inline constexpr char CLAP_PLUGIN_FEATURE_MONO[] = "mono";

static_assert(sizeof(clap_plugin_entry_t) == pick(40, 24) && alignof(clap_plugin_entry_t) == pick(8, 4));
// The version takes 12 bytes, so init follows at 12 with 4-byte pointers and is padded to 16 with
// 8-byte ones.
static_assert(offsetof(clap_plugin_entry_t, init) == pick(16, 12));
static_assert(offsetof(clap_plugin_entry_t, deinit) == pick(24, 16));
static_assert(offsetof(clap_plugin_entry_t, get_factory) == pick(32, 20));

static_assert(sizeof(clap_plugin_descriptor_t) == pick(88, 48));
static_assert(offsetof(clap_plugin_descriptor_t, id) == pick(16, 12));
static_assert(offsetof(clap_plugin_descriptor_t, name) == pick(24, 16));
// Size alone would miss two swapped pointers: exchanging vendor and url keeps 88 bytes but moves
// vendor from 32 to 40, which fails here.
static_assert(offsetof(clap_plugin_descriptor_t, vendor) == pick(32, 20));
static_assert(offsetof(clap_plugin_descriptor_t, url) == pick(40, 24));
static_assert(offsetof(clap_plugin_descriptor_t, manual_url) == pick(48, 28));
static_assert(offsetof(clap_plugin_descriptor_t, support_url) == pick(56, 32));
static_assert(offsetof(clap_plugin_descriptor_t, version) == pick(64, 36));
static_assert(offsetof(clap_plugin_descriptor_t, description) == pick(72, 40));
static_assert(offsetof(clap_plugin_descriptor_t, features) == pick(80, 44));

static_assert(sizeof(clap_plugin_factory_t) == pick(24, 12));
static_assert(offsetof(clap_plugin_factory_t, get_plugin_descriptor) == pick(8, 4));
static_assert(offsetof(clap_plugin_factory_t, create_plugin) == pick(16, 8));

}  // namespace clap
