// The processing component: buses, activation and its state.
#pragma once

#include <cstddef>

#include "vst3/abi/PluginBase.h"
#include "vst3/abi/Stream.h"

namespace vst3 {

// Gives the values and structs by which a host learns a component's buses, and the interface
// through which it switches them on, activates the component and saves or restores its state. The
// host counts buses by media type and direction, reads a BusInfo by index, and passes the same
// three keys to activateBus. Activation follows bus and processing setup, and is undone before
// that setup changes.
inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr std::int32_t kMain = 0;
inline constexpr std::int32_t kAux = 1;
inline constexpr std::uint32_t kDefaultActive = 0x1;
inline constexpr std::int32_t kIoSimple = 0;
inline constexpr std::int32_t kIoAdvanced = 1;
inline constexpr std::int32_t kIoOfflineProcessing = 2;

inline constexpr SpeakerArrangement kSpeakerL = 0x1;
inline constexpr SpeakerArrangement kSpeakerR = 0x2;
inline constexpr SpeakerArrangement kSpeakerM = 0x80000;
inline constexpr SpeakerArrangement kArrangementEmpty = 0;
// Mono is a speaker bit of its own, not the left one, so comparing with kSpeakerL does not
// recognise it. Stereo is 0x1 | 0x2 = 0x3; the number of set bits gives the channel count.
inline constexpr SpeakerArrangement kArrangementMono = kSpeakerM;
inline constexpr SpeakerArrangement kArrangementStereo = kSpeakerL | kSpeakerR;

struct BusInfo {
  MediaType mediaType;
  BusDirection direction;
  std::int32_t channelCount;
  String128 name;
  std::int32_t busType;
  std::uint32_t flags;
};

struct RoutingInfo {
  MediaType mediaType;
  std::int32_t busIndex;
  std::int32_t channel;
};

// Three 4-byte fields and a name of 128 two-byte units put busType at 12 + 256 = 268.
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, busType) == 268);
static_assert(sizeof(RoutingInfo) == 12);

class IComponent : public IPluginBase {
 public:
  static constexpr Uid iid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

  // [main thread]
  virtual tresult VST3_CALLCONV getControllerClassId(char* classId) = 0;
  virtual tresult VST3_CALLCONV setIoMode(std::int32_t mode) = 0;
  virtual std::int32_t VST3_CALLCONV getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3_CALLCONV getBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) = 0;
  virtual tresult VST3_CALLCONV getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult VST3_CALLCONV activateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) = 0;
  virtual tresult VST3_CALLCONV setActive(TBool state) = 0;
  virtual tresult VST3_CALLCONV setState(IBStream* state) = 0;
  virtual tresult VST3_CALLCONV getState(IBStream* state) = 0;
};

}  // namespace vst3
