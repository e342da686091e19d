/*
 * Tests the byte buffer that carries saved state: the layout of appended numbers, reads at a given
 * position, and resizing. Appends return the new size and reads return the position after the
 * value, or -1 if it does not fit.
 */
#include "framework/StateChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace tamblor {

namespace {

std::vector<std::uint8_t> BytesOf(const StateChunk& chunk) {
  // A fresh chunk has null bytes, so the empty case returns before the pointer is used.
  if (chunk.Size() == 0) return {};
  return {chunk.Bytes(), chunk.Bytes() + chunk.Size()};
}

TEST(StateChunk, DoublesAreLittleEndianIeee) {
  StateChunk chunk;
  EXPECT_EQ(chunk.Bytes(), nullptr);
  EXPECT_EQ(chunk.AppendDouble(0.5), 8);
  EXPECT_EQ(chunk.AppendDouble(-3.25), 16);
  EXPECT_EQ(chunk.AppendDouble(10.0), 24);
  const std::vector<std::uint8_t> expected = {0, 0, 0,    0,    0, 0, 0xE0, 0x3F, 0, 0, 0,    0,
                                              0, 0, 0x0A, 0xC0, 0, 0, 0,    0,    0, 0, 0x24, 0x40};
  EXPECT_EQ(BytesOf(chunk), expected);
}

TEST(StateChunk, IntegersAreLittleEndianTwosComplement) {
  StateChunk chunk;
  chunk.AppendInt32(1);
  chunk.AppendInt32(-2);
  chunk.AppendInt32(0x01020304);
  const std::vector<std::uint8_t> expected = {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
  EXPECT_EQ(BytesOf(chunk), expected);
  std::int32_t value = 0;
  // The second integer occupies bytes 4 to 7, so the read returns 8, where the next one starts.
  EXPECT_EQ(chunk.ReadInt32(4, value), 8);
  EXPECT_EQ(value, -2);
}

TEST(StateChunk, ReadsStopAtTheEndAndLeaveTheDestination) {
  StateChunk chunk;
  chunk.AppendDouble(0.5);
  chunk.AppendInt32(7);
  // The chunk holds 12 bytes. A double at 4 ends exactly at 12 and fits, at 5 it would need 13.
  // Positions need not match where a value was appended, so 5 is valid for an integer. Negative
  // positions fail like those past the end.
  const struct {
    std::int32_t position, doubleResult, intResult;
  } cases[] = {{0, 8, 4}, {4, 12, 8}, {5, -1, 9}, {8, -1, 12}, {9, -1, -1}, {12, -1, -1}, {-4, -1, -1}};
  for (const auto& c : cases) {
    double d = 99.0;
    std::int32_t i = 99;
    EXPECT_EQ(chunk.ReadDouble(c.position, d), c.doubleResult) << c.position;
    EXPECT_EQ(chunk.ReadInt32(c.position, i), c.intResult) << c.position;
    if (c.doubleResult < 0) {
      EXPECT_EQ(d, 99.0);
    }
    if (c.intResult < 0) {
      EXPECT_EQ(i, 99);
    }
  }
  double first = 0.0;
  chunk.ReadDouble(0, first);
  EXPECT_EQ(first, 0.5);
}

TEST(StateChunk, ResizeKeepsBytesAndZeroesNewOnes) {
  StateChunk chunk;
  chunk.AppendInt32(-1);
  EXPECT_TRUE(chunk.Resize(6));
  EXPECT_EQ(BytesOf(chunk), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
  // Shrinking keeps the leading bytes. A negative size is refused and leaves the size at 2.
  EXPECT_TRUE(chunk.Resize(2));
  EXPECT_EQ(chunk.Size(), 2);
  EXPECT_FALSE(chunk.Resize(-1));
  EXPECT_EQ(chunk.Size(), 2);
}

}  // namespace

}  // namespace tamblor
