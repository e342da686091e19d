// The host object handed to create_plugin and the plug-in object it returns.
#pragma once

#include "clap/abi/Entry.h"
#include "clap/abi/Process.h"

namespace clap {

// Defines the two objects that host and plug-in hold of each other, each a block of data followed
// by function pointers that take the object itself as first argument. The plug-in's calls nest:
// init comes first and destroy last, activate and deactivate enclose the processing, and
// start_processing and stop_processing enclose the process calls. In the other direction the
// plug-in can only request a restart, processing or a main-thread callback; the host acts on it
// later, answering request_callback with on_main_thread.
struct clap_host_t {
  clap_version_t clap_version;
  // Belongs to the host, which finds its own instance through it when a call comes back; the
  // plug-in leaves it alone.
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // [any thread]
  const void*(CLAP_CALLCONV* get_extension)(const clap_host_t* host, const char* extension_id);
  void(CLAP_CALLCONV* request_restart)(const clap_host_t* host);
  void(CLAP_CALLCONV* request_process)(const clap_host_t* host);
  void(CLAP_CALLCONV* request_callback)(const clap_host_t* host);
};

struct clap_plugin_t {
  const clap_plugin_descriptor_t* desc;
  // The plug-in's counterpart of host_data: the functions below receive just this struct and reach
  // the instance's state through this pointer.
  void* plugin_data;
  // [main thread]
  bool(CLAP_CALLCONV* init)(const clap_plugin_t* plugin);
  void(CLAP_CALLCONV* destroy)(const clap_plugin_t* plugin);
  // The place to allocate for max_frames_count, since process runs on the audio thread and gets
  // blocks within these two bounds until deactivate. False means the plug-in stays inactive.
  bool(CLAP_CALLCONV* activate)(const clap_plugin_t* plugin, double sample_rate, std::uint32_t min_frames_count,
                                std::uint32_t max_frames_count);
  void(CLAP_CALLCONV* deactivate)(const clap_plugin_t* plugin);
  // [audio thread]
  bool(CLAP_CALLCONV* start_processing)(const clap_plugin_t* plugin);
  void(CLAP_CALLCONV* stop_processing)(const clap_plugin_t* plugin);
  void(CLAP_CALLCONV* reset)(const clap_plugin_t* plugin);
  clap_process_status(CLAP_CALLCONV* process)(const clap_plugin_t* plugin, const clap_process_t* process);
  // [any thread]
  const void*(CLAP_CALLCONV* get_extension)(const clap_plugin_t* plugin, const char* id);
  // [main thread]
  void(CLAP_CALLCONV* on_main_thread)(const clap_plugin_t* plugin);
};

static_assert(sizeof(clap_host_t) == pick(88, 48) && alignof(clap_host_t) == pick(8, 4));
// The version takes 12 bytes, so 64-bit targets need 4 bytes of padding before the pointer and
// 32-bit Windows none.
static_assert(offsetof(clap_host_t, host_data) == pick(16, 12));
static_assert(offsetof(clap_host_t, name) == pick(24, 16));
static_assert(offsetof(clap_host_t, vendor) == pick(32, 20));
static_assert(offsetof(clap_host_t, url) == pick(40, 24));
static_assert(offsetof(clap_host_t, version) == pick(48, 28));
static_assert(offsetof(clap_host_t, get_extension) == pick(56, 32));
static_assert(offsetof(clap_host_t, request_restart) == pick(64, 36));
static_assert(offsetof(clap_host_t, request_process) == pick(72, 40));
static_assert(offsetof(clap_host_t, request_callback) == pick(80, 44));

static_assert(sizeof(clap_plugin_t) == pick(96, 48));
static_assert(offsetof(clap_plugin_t, plugin_data) == pick(8, 4));
static_assert(offsetof(clap_plugin_t, init) == pick(16, 8));
static_assert(offsetof(clap_plugin_t, destroy) == pick(24, 12));
static_assert(offsetof(clap_plugin_t, activate) == pick(32, 16));
static_assert(offsetof(clap_plugin_t, deactivate) == pick(40, 20));
static_assert(offsetof(clap_plugin_t, start_processing) == pick(48, 24));
static_assert(offsetof(clap_plugin_t, stop_processing) == pick(56, 28));
static_assert(offsetof(clap_plugin_t, reset) == pick(64, 32));
static_assert(offsetof(clap_plugin_t, process) == pick(72, 36));
static_assert(offsetof(clap_plugin_t, get_extension) == pick(80, 40));
static_assert(offsetof(clap_plugin_t, on_main_thread) == pick(88, 44));

}  // namespace clap
