// The params extension: the plug-in's parameter table in plain units and the
// host's side of it.
#pragma once

#include "clap/abi/Process.h"

namespace clap {

// Lays out the two function tables through which a host lists, reads and formats a plug-in's
// parameters and the plug-in reports changes back, plus the record describing one parameter. The
// host walks the indices below count, lets get_info fill a record, and from then on names the
// parameter by the id found there. Value changes travel as events, through flush when no process
// call carries them. The compile-time checks pin the layout because host and plug-in are built
// separately.
struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

// Bits of clap_param_info_t::flags, combined with |: stepped and automatable is 1 + 32 = 33. The
// numbering jumps from bit 5 to 10, 15 and 16. The other side tests these exact bits, so the gaps
// must stay.
inline constexpr std::uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
inline constexpr std::uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
inline constexpr std::uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
inline constexpr std::uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
inline constexpr std::uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
inline constexpr std::uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
inline constexpr std::uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
inline constexpr std::uint32_t CLAP_PARAM_IS_ENUM = 1u << 16;

// Bits for rescan, a separate set from those for clear below: 1u << 1 means text here but
// automations there, and the compiler can't catch a mix-up because both are plain uint32_t.
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

inline constexpr std::uint32_t CLAP_PARAM_CLEAR_ALL = 1u << 0;
inline constexpr std::uint32_t CLAP_PARAM_CLEAR_AUTOMATIONS = 1u << 1;
inline constexpr std::uint32_t CLAP_PARAM_CLEAR_MODULATIONS = 1u << 2;

struct clap_param_info_t {
  clap_id id;
  std::uint32_t flags;
  // Chosen by the plug-in and handed back in value events to save a lookup by id. It may be null,
  // so the id has to suffice.
  void* cookie;
  char name[CLAP_NAME_SIZE];
  char module[CLAP_PATH_SIZE];
  double min_value;
  double max_value;
  double default_value;
};

struct clap_plugin_params_t {
  // [main thread]
  std::uint32_t(CLAP_CALLCONV* count)(const clap_plugin_t* plugin);
  // Takes a position below count, whereas the calls after it take the id from the record; the two
  // need not be equal.
  bool(CLAP_CALLCONV* get_info)(const clap_plugin_t* plugin, std::uint32_t param_index, clap_param_info_t* param_info);
  bool(CLAP_CALLCONV* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
  bool(CLAP_CALLCONV* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                                     std::uint32_t out_buffer_capacity);
  bool(CLAP_CALLCONV* text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                                     double* out_value);
  // [audio thread] while active, else [main thread]
  void(CLAP_CALLCONV* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                             const clap_output_events_t* out);
};

struct clap_host_params_t {
  // [main thread]
  void(CLAP_CALLCONV* rescan)(const clap_host_t* host, std::uint32_t flags);
  void(CLAP_CALLCONV* clear)(const clap_host_t* host, clap_id param_id, std::uint32_t flags);
  // [any thread] but the audio thread
  void(CLAP_CALLCONV* request_flush)(const clap_host_t* host);
};

static_assert(sizeof(clap_param_info_t) == 1320 && alignof(clap_param_info_t) == 8);
static_assert(offsetof(clap_param_info_t, flags) == 4 && offsetof(clap_param_info_t, cookie) == 8);
// A 4-byte pointer puts the texts 4 bytes earlier on 32-bit Windows: they end at 268 + 1024 =
// 1292, and 4 bytes of padding bring min_value to 1296 on both targets.
static_assert(offsetof(clap_param_info_t, name) == pick(16, 12));
static_assert(offsetof(clap_param_info_t, module) == pick(272, 268));
static_assert(offsetof(clap_param_info_t, min_value) == 1296 && offsetof(clap_param_info_t, max_value) == 1304 &&
              offsetof(clap_param_info_t, default_value) == 1312);

static_assert(sizeof(clap_plugin_params_t) == pick(48, 24));
static_assert(offsetof(clap_plugin_params_t, get_info) == pick(8, 4));
static_assert(offsetof(clap_plugin_params_t, get_value) == pick(16, 8));
static_assert(offsetof(clap_plugin_params_t, value_to_text) == pick(24, 12));
static_assert(offsetof(clap_plugin_params_t, text_to_value) == pick(32, 16));
static_assert(offsetof(clap_plugin_params_t, flush) == pick(40, 20));

static_assert(sizeof(clap_host_params_t) == pick(24, 12));
static_assert(offsetof(clap_host_params_t, clear) == pick(8, 4) &&
              offsetof(clap_host_params_t, request_flush) == pick(16, 8));

}  // namespace clap
