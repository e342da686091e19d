// The small extensions: latency, tail, render mode, gain-adjustment
// metering, and the host's thread-check and log.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

// Small tables, each found by its ID string through get_extension, let host and plug-in query or
// notify one another. Latency and tail are pulled by the host, and the render mode is pushed to
// the plug-in. The thread check and the log are services the plug-in calls on the host; since a
// host may lack an extension, a null table has to be handled before the first call.
struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";
inline constexpr char CLAP_EXT_RENDER[] = "clap.render";
inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
inline constexpr char CLAP_EXT_LOG[] = "clap.log";
inline constexpr char CLAP_EXT_GAIN_ADJUSTMENT_METERING[] = "clap.gain-adjustment-metering/0";

struct clap_plugin_latency_t {
  // [main thread]
  std::uint32_t(CLAP_CALLCONV* get)(const clap_plugin_t* plugin);
};

struct clap_host_latency_t {
  // [main thread]
  void(CLAP_CALLCONV* changed)(const clap_host_t* host);
};

struct clap_plugin_tail_t {
  // [main thread], [audio thread]
  std::uint32_t(CLAP_CALLCONV* get)(const clap_plugin_t* plugin);
};

// [audio-thread] The gain change in dB applied to the last sample of the
// latest block, before make-up gain: 0 none, negative a reduction.
struct clap_plugin_gain_adjustment_metering_t {
  double(CLAP_CALLCONV* get)(const clap_plugin_t* plugin);
};

using clap_plugin_render_mode = std::int32_t;
inline constexpr clap_plugin_render_mode CLAP_RENDER_REALTIME = 0;
inline constexpr clap_plugin_render_mode CLAP_RENDER_OFFLINE = 1;

struct clap_plugin_render_t {
  // [main thread]
  bool(CLAP_CALLCONV* has_hard_realtime_requirement)(const clap_plugin_t* plugin);
  bool(CLAP_CALLCONV* set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
};

struct clap_host_thread_check_t {
  // [any thread]
  bool(CLAP_CALLCONV* is_main_thread)(const clap_host_t* host);
  bool(CLAP_CALLCONV* is_audio_thread)(const clap_host_t* host);
};

using clap_log_severity = std::int32_t;
inline constexpr clap_log_severity CLAP_LOG_DEBUG = 0;
inline constexpr clap_log_severity CLAP_LOG_INFO = 1;
inline constexpr clap_log_severity CLAP_LOG_WARNING = 2;
inline constexpr clap_log_severity CLAP_LOG_ERROR = 3;
inline constexpr clap_log_severity CLAP_LOG_FATAL = 4;
// This value and the next say which side broke the interface's rules. They are not steps above
// fatal, so a plain "at least error" comparison also lets them through.
inline constexpr clap_log_severity CLAP_LOG_HOST_MISBEHAVING = 5;
inline constexpr clap_log_severity CLAP_LOG_PLUGIN_MISBEHAVING = 6;

struct clap_host_log_t {
  // [any thread]
  void(CLAP_CALLCONV* log)(const clap_host_t* host, clap_log_severity severity, const char* msg);
};

static_assert(sizeof(clap_plugin_latency_t) == pick(8, 4) && sizeof(clap_host_latency_t) == pick(8, 4));
static_assert(sizeof(clap_plugin_tail_t) == pick(8, 4));
static_assert(sizeof(clap_plugin_render_t) == pick(16, 8) && offsetof(clap_plugin_render_t, set) == pick(8, 4));
static_assert(sizeof(clap_host_thread_check_t) == pick(16, 8) &&
              offsetof(clap_host_thread_check_t, is_audio_thread) == pick(8, 4));
static_assert(sizeof(clap_host_log_t) == pick(8, 4));

}  // namespace clap
