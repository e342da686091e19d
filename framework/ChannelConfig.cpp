#include "framework/ChannelConfig.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace tamblor {

namespace {

// Reads one decimal integer after optional white space, as "%d" would; on
// failure value stays 0 and the result is null.
const char* ReadCount(const char* text, std::int32_t& value) {
  value = 0;
  while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+') ++text;
  const char* end = text + std::strlen(text);
  const auto [next, error] = std::from_chars(text, end, value);
  if (error != std::errc()) {
    value = 0;
    return nullptr;
  }
  return next;
}

ChannelConfig ReadPair(const char* text) {
  ChannelConfig config;
  const char* next = ReadCount(text, config.inputs);
  if (next && *next == '-') ReadCount(next + 1, config.outputs);
  return config;
}

}  // namespace

std::vector<ChannelConfig> ParseChannelIO(const char* text) {
  std::vector<ChannelConfig> configs;
  const char* pair = text ? text : "";
  while (true) {
    configs.push_back(ReadPair(pair));
    pair = std::strchr(pair, ' ');
    if (!pair) break;
    ++pair;
  }
  return configs;
}

}  // namespace tamblor
