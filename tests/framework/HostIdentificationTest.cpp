/*
 * Looks up host codes by searching the reported name for known host names, and checks the result
 * for unknown, empty and null names.
 */
#include "framework/HostIdentification.h"

#include <gtest/gtest.h>

namespace tamblor {

namespace {

// Letter case does not matter but spaces do: "ProTools" gives 2, "Pro Tools" 0. The last literal
// is split because its hex escape would otherwise swallow the C of CUBASE.
TEST(IdentifyHost, FirstKnownNameFoundWins) {
  const struct {
    const char* name;
    std::int32_t code;
  } cases[] = {
      {"Cubase 7", 3},
      {"REAPER", 1},
      {"Nuendo Cubase", 3},
      {"reaper live", 1},
      {"Olive Tree", 9},
      {"VST3PluginTestHost", 27},
      {"Pro Tools", 0},
      {"ProTools", 2},
      {"Ardour 8", 28},
      {"Standalone", 24},
      {"GarageBand", 22},
      {"", 0},
      {"Bitwig Studio", 0},
      {"\xC3\x89"
       "CUBASE",
       3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IdentifyHost(c.name), c.code) << c.name;
  }
  EXPECT_EQ(IdentifyHost(nullptr), kHostNotRecognised);
}

}  // namespace

}  // namespace tamblor
