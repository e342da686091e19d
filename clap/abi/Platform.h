// Platform conventions of the CLAP binary interface: calling convention,
// scalar types, the version our declarations follow, and the layout check
// every declaration header uses.
//
// In the declaration headers, a thread tag in a comment ([main thread],
// [audio thread], [any thread]) names the thread the calls after it come on,
// up to the next tag or the end of the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define CLAP_CALLCONV __cdecl
#else
#define CLAP_CALLCONV
#endif

#if defined(_WIN32)
#define CLAP_EXPORTED __declspec(dllexport)
#else
#define CLAP_EXPORTED __attribute__((visibility("default")))
#endif

namespace clap {

#if !defined(_WIN32)
static_assert(sizeof(void*) == 8, "32-bit CLAP layouts are declared for Windows only");
#endif

using clap_id = std::uint32_t;
inline constexpr clap_id CLAP_INVALID_ID = 0xFFFFFFFFu;
inline constexpr std::size_t CLAP_NAME_SIZE = 256;
inline constexpr std::size_t CLAP_PATH_SIZE = 1024;

struct clap_version_t {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t revision;
};

// The version of the interface these declarations were written from.
inline constexpr clap_version_t CLAP_VERSION = {1, 2, 10};

// A version a plug-in or host of 1.x can talk to.
constexpr bool clap_version_is_compatible(const clap_version_t& version) { return version.major >= 1; }

// The expected size or offset on this target: x86_64 (Linux and Windows) or
// 32-bit Windows.
constexpr std::size_t pick(std::size_t x64, std::size_t i686) {
#if defined(_WIN32) && !defined(_WIN64)
  return (void)x64, i686;
#else
  return (void)i686, x64;
#endif
}

static_assert(sizeof(clap_version_t) == 12 && alignof(clap_version_t) == 4);
static_assert(offsetof(clap_version_t, minor) == 4 && offsetof(clap_version_t, revision) == 8);

}  // namespace clap
