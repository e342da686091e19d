#pragma once

#include <cstdint>

namespace tamblor {

// What a host's stream delivered of a stored state: the first valueBytes
// bytes of the value block (a double per parameter) and, when its four bytes
// came whole, the bypass flag.
struct DeliveredState {
  const std::uint8_t* values = nullptr;
  std::int32_t valueBytes = 0;
  bool hasFlag = false;
  std::int32_t bypassFlag = 0;
};

// How a format treats a state its host could not deliver whole.
enum class StateLoadPolicy {
  // The values that came whole apply, the others keep their current values,
  // and the load reports failure when the flag is missing.
  KeepUndelivered,
  // A state that is not whole changes nothing and reports failure.
  WholeOrNothing,
};

}  // namespace tamblor
