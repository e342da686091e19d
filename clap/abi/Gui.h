// The gui extension and the host's timer and file-descriptor support the
// Linux editor runs on.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

// Declares the calls by which a host creates, sizes, places and shows a plug-in's editor, and
// those by which the editor asks its host for a resize, for timer ticks and for file-descriptor
// events. The last two run in pairs: the plug-in registers through the host's struct, and the host
// calls back through the plug-in's. Create comes before the calls that act on the editor, and
// destroy ends its life. The assertions at the end hold the layouts fixed.
struct clap_host_t;
struct clap_plugin_t;

inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";

// A window handle tagged with its windowing system: api tells which union member is valid, so read
// api first, by its text and not its address, since host and plug-in may hold separate copies of
// the string.
struct clap_window_t {
  const char* api;
  union {
    void* cocoa;
    void* uikit;
    // An X11 window is an integer id, not a pointer. Where unsigned long has 4 bytes and pointers
    // 8, the union still takes 8 because of its other members.
    unsigned long x11;
    void* win32;
    void* ptr;
  };
};

struct clap_gui_resize_hints_t {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  // Width and height form a ratio, not a size in pixels: 16 and 9 describe the same shape as 32
  // and 18. They matter only when preserve_aspect_ratio is set.
  std::uint32_t aspect_ratio_width;
  std::uint32_t aspect_ratio_height;
};

struct clap_plugin_gui_t {
  // [main thread]
  bool(CLAP_CALLCONV* is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  // Hands back a pointer to the name rather than a copy, so the string needs static lifetime, as
  // the CLAP_WINDOW_API constants have.
  bool(CLAP_CALLCONV* get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
  bool(CLAP_CALLCONV* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  void(CLAP_CALLCONV* destroy)(const clap_plugin_t* plugin);
  bool(CLAP_CALLCONV* set_scale)(const clap_plugin_t* plugin, double scale);
  bool(CLAP_CALLCONV* get_size)(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
  bool(CLAP_CALLCONV* can_resize)(const clap_plugin_t* plugin);
  bool(CLAP_CALLCONV* get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
  // Width and height go in as the host's proposal and come back as the nearest size the editor
  // accepts; set_size takes them by value and can only accept or refuse.
  bool(CLAP_CALLCONV* adjust_size)(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height);
  bool(CLAP_CALLCONV* set_size)(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height);
  // For an editor embedded in the host's window; set_transient is its counterpart for a floating
  // one, so the is_floating given to create decides which of the two applies.
  bool(CLAP_CALLCONV* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
  bool(CLAP_CALLCONV* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
  void(CLAP_CALLCONV* suggest_title)(const clap_plugin_t* plugin, const char* title);
  bool(CLAP_CALLCONV* show)(const clap_plugin_t* plugin);
  bool(CLAP_CALLCONV* hide)(const clap_plugin_t* plugin);
};

struct clap_host_gui_t {
  // [any thread]
  void(CLAP_CALLCONV* resize_hints_changed)(const clap_host_t* host);
  // The bool answers the request only; the new size reaches the editor through the plug-in's own
  // set_size.
  bool(CLAP_CALLCONV* request_resize)(const clap_host_t* host, std::uint32_t width, std::uint32_t height);
  bool(CLAP_CALLCONV* request_show)(const clap_host_t* host);
  bool(CLAP_CALLCONV* request_hide)(const clap_host_t* host);
  void(CLAP_CALLCONV* closed)(const clap_host_t* host, bool was_destroyed);
};

struct clap_plugin_timer_support_t {
  // [main thread]
  void(CLAP_CALLCONV* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
};

// register_timer writes the new timer's id through its last argument. The plug-in keeps that id,
// both to tell its timers apart in on_timer and to unregister them later.
struct clap_host_timer_support_t {
  // [main thread]
  bool(CLAP_CALLCONV* register_timer)(const clap_host_t* host, std::uint32_t period_ms, clap_id* timer_id);
  bool(CLAP_CALLCONV* unregister_timer)(const clap_host_t* host, clap_id timer_id);
};

using clap_posix_fd_flags_t = std::uint32_t;
// Bits of a mask: waiting for read and write together is 1 | 2 = 3, and on_fd may report several
// at once, so test each bit instead of comparing the whole value.
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_READ = 1u << 0;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_WRITE = 1u << 1;
inline constexpr clap_posix_fd_flags_t CLAP_POSIX_FD_ERROR = 1u << 2;

struct clap_plugin_posix_fd_support_t {
  // [main thread]
  void(CLAP_CALLCONV* on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
};

// The descriptor itself is the key here, with no separate id as timers have. Unregister it before
// closing it, because the system may give the same number to another file.
struct clap_host_posix_fd_support_t {
  // [main thread]
  bool(CLAP_CALLCONV* register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_CALLCONV* modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  bool(CLAP_CALLCONV* unregister_fd)(const clap_host_t* host, int fd);
};

static_assert(sizeof(clap_window_t) == pick(16, 8) && offsetof(clap_window_t, x11) == pick(8, 4) &&
              offsetof(clap_window_t, win32) == pick(8, 4));
// Three one-byte bools and a byte of padding put the first integer at 4. With no pointer inside,
// the size is 12 on both pointer widths.
static_assert(sizeof(clap_gui_resize_hints_t) == 12 && alignof(clap_gui_resize_hints_t) == 4);
static_assert(offsetof(clap_gui_resize_hints_t, can_resize_vertically) == 1 &&
              offsetof(clap_gui_resize_hints_t, preserve_aspect_ratio) == 2 &&
              offsetof(clap_gui_resize_hints_t, aspect_ratio_width) == 4 &&
              offsetof(clap_gui_resize_hints_t, aspect_ratio_height) == 8);

// Fifteen function pointers: 15 * 8 = 120 bytes or 15 * 4 = 60. The member at position n, counted
// from 0, sits at n times the pointer size, so hide, at 14, is at 112 or 56. A call inserted in
// the middle would shift those after it and make a host built with the old order call the wrong
// function.
static_assert(sizeof(clap_plugin_gui_t) == pick(120, 60));
static_assert(offsetof(clap_plugin_gui_t, get_preferred_api) == pick(8, 4));
static_assert(offsetof(clap_plugin_gui_t, create) == pick(16, 8));
static_assert(offsetof(clap_plugin_gui_t, destroy) == pick(24, 12));
static_assert(offsetof(clap_plugin_gui_t, set_scale) == pick(32, 16));
static_assert(offsetof(clap_plugin_gui_t, get_size) == pick(40, 20));
static_assert(offsetof(clap_plugin_gui_t, can_resize) == pick(48, 24));
static_assert(offsetof(clap_plugin_gui_t, get_resize_hints) == pick(56, 28));
static_assert(offsetof(clap_plugin_gui_t, adjust_size) == pick(64, 32));
static_assert(offsetof(clap_plugin_gui_t, set_size) == pick(72, 36));
static_assert(offsetof(clap_plugin_gui_t, set_parent) == pick(80, 40));
static_assert(offsetof(clap_plugin_gui_t, set_transient) == pick(88, 44));
static_assert(offsetof(clap_plugin_gui_t, suggest_title) == pick(96, 48));
static_assert(offsetof(clap_plugin_gui_t, show) == pick(104, 52));
static_assert(offsetof(clap_plugin_gui_t, hide) == pick(112, 56));

static_assert(sizeof(clap_host_gui_t) == pick(40, 20));
static_assert(offsetof(clap_host_gui_t, request_resize) == pick(8, 4) &&
              offsetof(clap_host_gui_t, request_show) == pick(16, 8) &&
              offsetof(clap_host_gui_t, request_hide) == pick(24, 12) &&
              offsetof(clap_host_gui_t, closed) == pick(32, 16));

static_assert(sizeof(clap_plugin_timer_support_t) == pick(8, 4));
static_assert(sizeof(clap_host_timer_support_t) == pick(16, 8) &&
              offsetof(clap_host_timer_support_t, unregister_timer) == pick(8, 4));
static_assert(sizeof(clap_plugin_posix_fd_support_t) == pick(8, 4));
// Three pointers, 24 or 12 bytes. Checking the second and third offsets also fixes register_fd at
// the start.
static_assert(sizeof(clap_host_posix_fd_support_t) == pick(24, 12) &&
              offsetof(clap_host_posix_fd_support_t, modify_fd) == pick(8, 4) &&
              offsetof(clap_host_posix_fd_support_t, unregister_fd) == pick(16, 8));

}  // namespace clap
