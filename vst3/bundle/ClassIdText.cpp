/*
 * Prints the 16 bytes as uppercase hexadecimal, picking them in an order that depends on the
 * platform's byte layout.
 */
#include "vst3/bundle/ClassIdText.h"

#include <cstdio>

namespace tamblor::bundle {

std::string IdentifierText(const char (&bytes)[16]) {
#if defined(_WIN32)
  // The first four bytes and the next two pairs are stored low byte first here, so 78 56 34 12
  // prints as 12345678.
  static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
#else
  static constexpr int kOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#endif
  std::string text;
  char digits[4];
  for (const int index : kOrder) {
    // Without the unsigned cast a negative char such as F0 would widen to FFFFFFF0 and be cut to
    // FFF.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bytes[index]));
    text += digits;
  }
  return text;
}

}  // namespace tamblor::bundle
