// Platform conventions of the VST 3 binary interface: calling convention,
// scalar types, result codes and the byte layout of interface identifiers.
//
// In the declaration headers, a thread tag in a comment ([main thread],
// [audio thread], [any thread]) names the thread the calls after it come on,
// up to the next tag or the end of the interface.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
#define VST3_CALLCONV __stdcall
#else
#define VST3_CALLCONV
#endif

namespace vst3 {

using tresult = std::int32_t;
using TBool = std::uint8_t;
using char16 = char16_t;
using String128 = char16_t[128];
using ParamID = std::uint32_t;
using ParamValue = double;
using SampleRate = double;
using TSamples = std::int64_t;
using SpeakerArrangement = std::uint64_t;
using UnitID = std::int32_t;
using ProgramListID = std::int32_t;
using MediaType = std::int32_t;
using BusDirection = std::int32_t;

#if defined(_WIN32)
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// Sixteen identifier bytes. Written as four 32-bit numbers; Windows lays
// them out as a COM GUID, every other platform as the numbers big-endian.
struct Uid {
  char bytes[16];
};

constexpr char uidByte(std::uint32_t word, int shift) { return static_cast<char>((word >> shift) & 0xFFu); }

// COM GUID image on a little-endian machine: l1 little-endian, each half of
// l2 little-endian (high half first), then l3 and l4 big-endian.
constexpr Uid makeComUid(std::uint32_t l1, std::uint32_t l2, std::uint32_t l3, std::uint32_t l4) {
  return Uid{{uidByte(l1, 0), uidByte(l1, 8), uidByte(l1, 16), uidByte(l1, 24), uidByte(l2, 16), uidByte(l2, 24),
              uidByte(l2, 0), uidByte(l2, 8), uidByte(l3, 24), uidByte(l3, 16), uidByte(l3, 8), uidByte(l3, 0),
              uidByte(l4, 24), uidByte(l4, 16), uidByte(l4, 8), uidByte(l4, 0)}};
}

// The four numbers big-endian, in reading order.
constexpr Uid makePlainUid(std::uint32_t l1, std::uint32_t l2, std::uint32_t l3, std::uint32_t l4) {
  return Uid{{uidByte(l1, 24), uidByte(l1, 16), uidByte(l1, 8), uidByte(l1, 0), uidByte(l2, 24), uidByte(l2, 16),
              uidByte(l2, 8), uidByte(l2, 0), uidByte(l3, 24), uidByte(l3, 16), uidByte(l3, 8), uidByte(l3, 0),
              uidByte(l4, 24), uidByte(l4, 16), uidByte(l4, 8), uidByte(l4, 0)}};
}

constexpr Uid makeUid(std::uint32_t l1, std::uint32_t l2, std::uint32_t l3, std::uint32_t l4) {
#if defined(_WIN32)
  return makeComUid(l1, l2, l3, l4);
#else
  return makePlainUid(l1, l2, l3, l4);
#endif
}

// Identifiers arrive as pointers to 16 raw bytes: compare all of them.
inline bool uidEquals(const char* bytes, const Uid& uid) {
  return bytes != nullptr && std::memcmp(bytes, uid.bytes, sizeof uid.bytes) == 0;
}

}  // namespace vst3
