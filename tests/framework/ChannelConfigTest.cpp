/*
 * Feeds channel texts such as "1-1 2-2" to the parser and compares the resulting input/output
 * pairs, flattened to one string so that a failed case is easy to read.
 */
#include "framework/ChannelConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamblor {

namespace {

std::string Describe(const std::vector<ChannelConfig>& configs) {
  std::string text;
  for (const ChannelConfig& c : configs) {
    text += std::to_string(c.inputs) + "/" + std::to_string(c.outputs) + ";";
  }
  return text;
}

// An unreadable input count gives 0/0 and drops the output count too, as "x-3" shows. Empty text
// still yields one pair, and so does a trailing space.
TEST(ParseChannelIO, ReadsPairsSeparatedBySpaces) {
  const struct {
    const char* io;
    const char* parsed;
  } cases[] = {
      {"1-1", "1/1;"}, {"1-1 2-2", "1/1;2/2;"}, {"0-2 1-2 2-2", "0/2;1/2;2/2;"},
      {"", "0/0;"},    {"x-3", "0/0;"},         {"2-x", "2/0;"},
      {"2", "2/0;"},   {"1-1 ", "1/1;0/0;"},    {"99999999999-1", "0/0;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(ParseChannelIO(c.io)), c.parsed) << '"' << c.io << '"';
  }
  EXPECT_EQ(Describe(ParseChannelIO(nullptr)), "0/0;");
}

}  // namespace

}  // namespace tamblor
