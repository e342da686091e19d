#pragma once

#include <cstdint>
#include <vector>

namespace tamblor {

// One legal pair of channel counts.
struct ChannelConfig {
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
};

// Parses an I/O text such as "1-1" or "1-1 2-2": pairs "<inputs>-<outputs>"
// separated by spaces. A field that does not parse counts as 0, so every text
// (even an empty one) yields at least one pair.
std::vector<ChannelConfig> ParseChannelIO(const char* text);

}  // namespace tamblor
