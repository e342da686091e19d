/*
 * Checks how an effect saves its parameters to a chunk and restores them. Saving appends one
 * 8-byte plain value per parameter in index order, without names or a count, so a value's position
 * alone decides which parameter receives it. Restoring limits what it reads to the parameter's
 * range, and it notifies all parameters even when the data ends early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecordingEffect.h"

namespace tamblor {

namespace {

std::vector<std::uint8_t> BytesOf(const StateChunk& chunk) {
  if (chunk.Size() == 0) return {};
  return {chunk.Bytes(), chunk.Bytes() + chunk.Size()};
}

// The doubles 0.5, -3.25 and 10.0 in little-endian order, 8 bytes each, which are the values set
// by the State fixture.
const std::vector<std::uint8_t> kExampleBlob = {0, 0, 0,    0,    0, 0, 0xE0, 0x3F, 0, 0, 0,    0,
                                                0, 0, 0x0A, 0xC0, 0, 0, 0,    0,    0, 0, 0x24, 0x40};

StateChunk ChunkOf(const std::vector<std::uint8_t>& bytes) {
  StateChunk chunk;
  // The chunk must have its full size before the copy, which writes through Bytes() and does not
  // make it grow.
  chunk.Resize(static_cast<std::int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), chunk.Bytes());
  return chunk;
}

class State : public ::testing::Test {
 protected:
  void SetUp() override {
    effect.Parameter(0)->SetClamped(0.5);
    effect.Parameter(1)->SetClamped(-3.25);
    effect.Parameter(2)->SetClamped(10);
  }
  RecordingEffect effect;
};

TEST_F(State, SerializesPlainValuesInIndexOrder) {
  StateChunk chunk;
  EXPECT_TRUE(effect.SerializeParams(chunk));
  EXPECT_EQ(BytesOf(chunk), kExampleBlob);
  EXPECT_TRUE(effect.WriteState(chunk));
  // WriteState also appends, so the second 24 bytes follow the first. A caller that wants a single
  // state has to start with an empty chunk.
  EXPECT_EQ(chunk.Size(), 48);
}

TEST_F(State, SerializeAppendsAfterExistingBytes) {
  StateChunk chunk;
  chunk.AppendInt32(0x7F);
  EXPECT_TRUE(effect.SerializeParams(chunk));
  std::vector<std::uint8_t> expected = {0x7F, 0, 0, 0};
  expected.insert(expected.end(), kExampleBlob.begin(), kExampleBlob.end());
  EXPECT_EQ(BytesOf(chunk), expected);
}

TEST(StateRead, FullBlockFromTheStart) {
  RecordingEffect effect;
  // The result is the position after the last value read: 3 * 8 = 24.
  EXPECT_EQ(effect.UnserializeParams(ChunkOf(kExampleBlob), 0), 24);
  EXPECT_EQ(effect.Values(), (std::vector<double>{0.5, -3.25, 10.0}));
  EXPECT_EQ(effect.log, (CallLog{"change 0", "change 1", "change 2"}));
}

// With 12 bytes, parameter 0 reads 0.5, the 4 bytes left are too few for parameter 1, which gets
// 0.0, and parameter 2 keeps its 5. A negative start behaves differently: it comes back as the
// result and no value changes, yet the three notifications are still sent.
TEST(StateRead, ShortReadsSetTheFirstMissingValueToZeroLimitedAndStop) {
  const struct {
    std::vector<std::uint8_t> bytes;
    std::int32_t start, result;
    std::vector<double> values;
  } cases[] = {
      // From 8: parameter 0 reads -3.25 (limited to 0), parameter 1 reads 10
      // (limited to 0), parameter 2 finds no data and gets 0.0.
      {kExampleBlob, 8, -1, {0.0, 0.0, 0.0}},
      {{}, 0, -1, {0.0, -1.0, 5.0}},
      {std::vector<std::uint8_t>(kExampleBlob.begin(), kExampleBlob.begin() + 12), 0, -1, {0.5, 0.0, 5.0}},
      {kExampleBlob, -8, -8, {0.25, -1.0, 5.0}},
  };
  for (const auto& c : cases) {
    RecordingEffect effect;
    EXPECT_EQ(effect.UnserializeParams(ChunkOf(c.bytes), c.start), c.result) << c.start;
    EXPECT_EQ(effect.Values(), c.values) << c.start;
    EXPECT_EQ(effect.log, (CallLog{"change 0", "change 1", "change 2"}));
  }
}

TEST(StateRead, OffsetReadShiftsValuesAcrossParameters) {
  // With wide ranges the values read from position 8 stay as stored.
  RecordingEffect effect;
  effect.Parameter(0)->ConfigureDouble("A", 0, -10, 10, 0.01);
  effect.Parameter(1)->ConfigureDouble("B", 0, -10, 10, 0.01);
  // The minimum of 1 shows that the 0.0 given for missing data is limited as well: the parameter
  // ends at 1, neither at 0 nor at its default 3.
  effect.Parameter(2)->ConfigureDouble("C", 3, 1, 10, 0.01);
  EXPECT_EQ(effect.ReadState(ChunkOf(kExampleBlob), 8), -1);
  EXPECT_EQ(effect.Values(), (std::vector<double>{-3.25, 10.0, 1.0}));
}

TEST(StateRead, OutOfRangeAndNaNValues) {
  StateChunk chunk;
  chunk.AppendDouble(7.0);
  chunk.AppendDouble(std::numeric_limits<double>::quiet_NaN());
  chunk.AppendDouble(-std::numeric_limits<double>::infinity());
  RecordingEffect effect;
  EXPECT_EQ(effect.UnserializeParams(chunk, 0), 24);
  // The 7 is limited to 1, NaN becomes the default -1, and negative infinity ends at the minimum
  // 0. None of them stops the read, so the result is still 24.
  EXPECT_EQ(effect.Values(), (std::vector<double>{1.0, -1.0, 0.0}));
}

}  // namespace

}  // namespace tamblor
