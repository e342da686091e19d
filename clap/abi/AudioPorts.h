// The audio-ports extension: the plug-in's audio inputs and outputs.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

// Declares the binary layout through which a host reads a plug-in's audio ports and a plug-in asks
// its host to read them again. The host takes the count for one direction, then has get fill one
// info record per index of that direction. These are plain structs of C function pointers, and the
// assertions at the end stop the build if a member moves.
struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";

// Each flag has its own bit, so one port can carry several: main with 64-bit support is 1 | 2 = 3.
inline constexpr std::uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

struct clap_audio_port_info_t {
  clap_id id;
  char name[CLAP_NAME_SIZE];
  std::uint32_t flags;
  std::uint32_t channel_count;
  // Only a pointer crosses over, so the text must outlive the call that filled the record.
  const char* port_type;
  clap_id in_place_pair;
};

struct clap_plugin_audio_ports_t {
  // [main thread]
  std::uint32_t(CLAP_CALLCONV* count)(const clap_plugin_t* plugin, bool is_input);
  bool(CLAP_CALLCONV* get)(const clap_plugin_t* plugin, std::uint32_t index, bool is_input,
                           clap_audio_port_info_t* info);
};

struct clap_host_audio_ports_t {
  // [main thread]
  bool(CLAP_CALLCONV* is_rescan_flag_supported)(const clap_host_t* host, std::uint32_t flag);
  void(CLAP_CALLCONV* rescan)(const clap_host_t* host, std::uint32_t flags);
};

static_assert(sizeof(clap_audio_port_info_t) == pick(288, 276) && alignof(clap_audio_port_info_t) == pick(8, 4));
static_assert(offsetof(clap_audio_port_info_t, name) == 4 && offsetof(clap_audio_port_info_t, flags) == 260 &&
              offsetof(clap_audio_port_info_t, channel_count) == 264);
// channel_count ends at byte 268; 8-byte pointers need four bytes of padding to reach 272, 4-byte
// pointers need none.
static_assert(offsetof(clap_audio_port_info_t, port_type) == pick(272, 268));
static_assert(offsetof(clap_audio_port_info_t, in_place_pair) == pick(280, 272));

static_assert(sizeof(clap_plugin_audio_ports_t) == pick(16, 8) &&
              offsetof(clap_plugin_audio_ports_t, get) == pick(8, 4));
static_assert(sizeof(clap_host_audio_ports_t) == pick(16, 8) &&
              offsetof(clap_host_audio_ports_t, rescan) == pick(8, 4));

}  // namespace clap
