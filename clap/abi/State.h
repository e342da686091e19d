// The state extension and the host's streams it reads and writes.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_EXT_STATE[] = "clap.state";

struct clap_istream_t {
  void* ctx;
  // [main thread] (for the state)
  // Bytes read (possibly fewer than asked), 0 at the end, -1 on error.
  std::int64_t(CLAP_CALLCONV* read)(const clap_istream_t* stream, void* buffer, std::uint64_t size);
};

struct clap_ostream_t {
  void* ctx;
  // [main thread] (for the state)
  // Bytes written (possibly fewer than asked), -1 on error.
  std::int64_t(CLAP_CALLCONV* write)(const clap_ostream_t* stream, const void* buffer, std::uint64_t size);
};

struct clap_plugin_state_t {
  // [main thread]
  bool(CLAP_CALLCONV* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
  bool(CLAP_CALLCONV* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
};

struct clap_host_state_t {
  // [main thread]
  void(CLAP_CALLCONV* mark_dirty)(const clap_host_t* host);
};

static_assert(sizeof(clap_istream_t) == pick(16, 8) && offsetof(clap_istream_t, read) == pick(8, 4));
static_assert(sizeof(clap_ostream_t) == pick(16, 8) && offsetof(clap_ostream_t, write) == pick(8, 4));
static_assert(sizeof(clap_plugin_state_t) == pick(16, 8) && offsetof(clap_plugin_state_t, load) == pick(8, 4));
static_assert(sizeof(clap_host_state_t) == pick(8, 4));

}  // namespace clap
