// The audio buses of one direction, as the component declares them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vst3/abi/Component.h"

namespace vst3 {

struct AudioBus {
  std::string name;
  SpeakerArrangement arrangement = kArrangementEmpty;
  std::int32_t busType = kMain;
  std::uint32_t flags = kDefaultActive;
  bool active = false;  // buses start inactive until the host activates them
};

// Number of speakers (set bits) of an arrangement.
std::int32_t channelCountOf(SpeakerArrangement arrangement) noexcept;

class BusList {
 public:
  explicit BusList(BusDirection direction) noexcept : direction_(direction) {}

  void add(std::string_view name, SpeakerArrangement arrangement, std::int32_t busType, std::uint32_t flags);
  void remove(std::int32_t index) noexcept;
  void clear() noexcept { buses_.clear(); }

  std::int32_t count() const noexcept { return static_cast<std::int32_t>(buses_.size()); }
  // Null for an index outside the list.
  AudioBus* at(std::int32_t index) noexcept;
  const AudioBus* at(std::int32_t index) const noexcept;

  tresult info(std::int32_t index, BusInfo& info) const noexcept;

 private:
  BusDirection direction_;
  std::vector<AudioBus> buses_;
};

}  // namespace vst3
