/*
 * Stores the buses of one direction and translates them into the host's BusInfo, with at as the
 * single bounds check behind remove and info.
 */
#include "vst3/platform/BusList.h"

#include <bit>

#include "vst3/platform/Utf16.h"

namespace vst3 {

// One bit per speaker: a mask of 0b11 gives 2 channels, 0 gives none.
std::int32_t channelCountOf(SpeakerArrangement arrangement) noexcept { return std::popcount(arrangement); }

void BusList::add(std::string_view name, SpeakerArrangement arrangement, std::int32_t busType, std::uint32_t flags) {
  buses_.push_back(AudioBus{std::string(name), arrangement, busType, flags, false});
}

void BusList::remove(std::int32_t index) noexcept {
  // Later buses move down one index, and AudioBus pointers to the erased bus or those after it
  // become invalid.
  if (at(index) != nullptr) buses_.erase(buses_.begin() + index);
}

AudioBus* BusList::at(std::int32_t index) noexcept {
  return index >= 0 && index < count() ? &buses_[static_cast<std::size_t>(index)] : nullptr;
}

const AudioBus* BusList::at(std::int32_t index) const noexcept {
  return index >= 0 && index < count() ? &buses_[static_cast<std::size_t>(index)] : nullptr;
}

tresult BusList::info(std::int32_t index, BusInfo& info) const noexcept {
  const AudioBus* bus = at(index);
  // A bad index leaves info untouched.
  if (bus == nullptr) return kInvalidArgument;
  info.mediaType = kAudio;
  info.direction = direction_;
  info.channelCount = channelCountOf(bus->arrangement);
  widenInto(info.name, bus->name);
  info.busType = bus->busType;
  info.flags = bus->flags;
  return kResultOk;
}

}  // namespace vst3
