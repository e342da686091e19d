#pragma once

#include <cstdint>

namespace tamblor {

// Packs four characters into a 32-bit code, the first one in the most
// significant byte: FourCharCode("lvu2") is 0x6C767532.
constexpr std::int32_t FourCharCode(const char (&chars)[5]) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(chars[0])) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(chars[1])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(chars[2])) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(chars[3])));
}

// Format kind of a plug-in object, given by its format's face (WithFormat).
inline constexpr std::int32_t kFormatVST3 = 1;
inline constexpr std::int32_t kFormatLV2 = 2;
inline constexpr std::int32_t kFormatCLAP = 3;

// The construction arguments of a plug-in object.
struct EffectConfig {
  std::int32_t parameterCount = 0;
  const char* channelIO = "";
  std::int32_t presetCount = 0;
  const char* effectName = "";
  const char* productName = "";
  const char* makerName = "";
  std::int32_t version = 0;
  std::int32_t uniqueCode = 0;
  std::int32_t makerCode = 0;
  std::int32_t latency = 0;
  std::int32_t formatKind = kFormatVST3;
};

// The configuration for an object of the format kind given.
constexpr EffectConfig WithFormat(EffectConfig config, std::int32_t formatKind) {
  config.formatKind = formatKind;
  return config;
}

}  // namespace tamblor
