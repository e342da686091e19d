#include <gtest/gtest.h>

#include <vector>

#include "dsp/PointerFilters.h"
#include "dsp/VolumeFilter.h"

namespace Ombra::testing {
namespace {
constexpr std::int32_t rate = 48000;

/// Two channels of ten frames: channel c, frame t holds 100 c + t + 1.
double sample(std::int32_t channel, std::int64_t frame) { return 100.0 * channel + static_cast<double>(frame) + 1; }

std::vector<double> two_channels(bool interleaved) {
  std::vector<double> array(20);
  for (std::int32_t channel = 0; channel < 2; ++channel) {
    for (std::int64_t frame = 0; frame < 10; ++frame) {
      // Channel 1, frame 3 holds 104: at index 3 * 2 + 1 = 7 when interleaved, at 1 * 10 + 3 = 13
      // when planar.
      array[static_cast<std::size_t>(interleaved ? frame * 2 + channel : channel * 10 + frame)] =
          sample(channel, frame);
    }
  }
  return array;
}

// Copies the block out of the filter's own buffer, so the result can be compared as a vector.
std::vector<double> block_of(const InPointerFilter& filter, std::int32_t port, std::int64_t size) {
  const double* buffer = filter.get_output_buffer(port);
  return std::vector<double>(buffer, buffer + size);
}
}  // namespace

class InPointerLayouts : public ::testing::TestWithParam<bool> {};

TEST_P(InPointerLayouts, ReadsBlocksInTurnThenZeros) {
  const bool interleaved = GetParam();
  const std::vector<double> array = two_channels(interleaved);
  // The two sizes are rows and columns of the array, so they swap with the layout: 10 frames by 2
  // channels, or 2 channels by 10 frames.
  InPointerFilter input(array.data(), interleaved ? 10 : 2, interleaved ? 2 : 10, interleaved);
  ASSERT_EQ(input.get_output_port_count(), 2);
  input.set_input_rate(rate);
  // Four blocks of 4 ask for 16 frames from an array of 10: the third block holds frames 8 and 9
  // and then two zeros, the fourth is all zeros.
  for (std::int64_t block = 0; block < 4; ++block) {
    input.process(4);
    for (std::int32_t channel = 0; channel < 2; ++channel) {
      std::vector<double> expected;
      for (std::int64_t frame = block * 4; frame < block * 4 + 4; ++frame) {
        expected.push_back(frame < 10 ? sample(channel, frame) : 0.0);
      }
      EXPECT_EQ(block_of(input, channel, 4), expected) << "block " << block << ", channel " << channel;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PlanarAndInterleaved, InPointerLayouts, ::testing::Bool());

TEST(InPointerFilter, FreshFilterProducesZerosAndSetArrayRewinds) {
  // A null array of length 0 is a valid start: one output port exists and yields silence.
  InPointerFilter input(nullptr, 1, 0, false);
  input.set_input_rate(rate);
  input.process(3);
  EXPECT_EQ(block_of(input, 0, 3), (std::vector<double>{0.0, 0.0, 0.0}));

  const std::vector<double> array{1, 2, 3, 4, 5, 6};
  input.set_array(array.data(), 6);
  input.process(2);
  // The first block has moved the read position to 2. Had it been kept, the new array would give 6
  // and then 0 instead of 4 and 5.
  input.set_array(array.data() + 3, 3);
  input.process(2);
  EXPECT_EQ(block_of(input, 0, 2), (std::vector<double>{4.0, 5.0}));
}

// A block that a planar array holds whole is read in place, with no copy; a
// block past its end is staged in the filter's own buffer, even after a
// restart, and the array is never written.
TEST(InPointerFilter, ReadsWholeBlocksInPlaceAndNeverWritesTheArray) {
  const std::vector<double> original = two_channels(false);
  std::vector<double> array = original;
  InPointerFilter input(array.data(), 2, 10, false);
  input.set_input_rate(rate);
  input.process(4);
  EXPECT_EQ(input.get_output_buffer(1), array.data() + 10);
  input.setup();
  input.process(4);
  EXPECT_EQ(input.get_output_buffer(0), array.data() + 4);
  input.process(4);
  EXPECT_EQ(block_of(input, 0, 4), (std::vector<double>{9.0, 10.0, 0.0, 0.0}));
  EXPECT_EQ(block_of(input, 1, 4), (std::vector<double>{109.0, 110.0, 0.0, 0.0}));
  EXPECT_EQ(array, original);
}

class OutPointerLayouts : public ::testing::TestWithParam<bool> {};

TEST_P(OutPointerLayouts, WritesOnlyInsideItsArray) {
  const bool interleaved = GetParam();
  const std::vector<double> source_array = two_channels(interleaved);
  InPointerFilter input(source_array.data(), interleaved ? 10 : 2, interleaved ? 2 : 10, interleaved);
  // Guard samples on both sides of the six frames the sink may write.
  std::vector<double> storage(2 + 12 + 2, -1.0);
  double* array = storage.data() + 2;
  // The sink has room for 6 frames while its source has 10, so the end of the sink's array is what
  // stops the writing.
  OutPointerFilter output(array, interleaved ? 6 : 2, interleaved ? 2 : 6, interleaved);
  input.set_input_rate(rate);
  output.set_input_rate(rate);
  output.connect_input(0, input, 0);
  output.connect_input(1, input, 1);

  output.process(4);
  // In planar layout an overrun of channel 0 would land in channel 1 rather than on a guard
  // sample, which is why the samples are compared as well as the guards.
  output.process(4);  // only two frames remain: the rest is dropped
  output.process(4);  // nothing remains
  for (std::int32_t channel = 0; channel < 2; ++channel) {
    for (std::int64_t frame = 0; frame < 6; ++frame) {
      EXPECT_EQ(array[interleaved ? frame * 2 + channel : channel * 6 + frame], sample(channel, frame));
    }
  }
  EXPECT_EQ((std::vector<double>(storage.begin(), storage.begin() + 2)), (std::vector<double>{-1.0, -1.0}));
  EXPECT_EQ((std::vector<double>(storage.end() - 2, storage.end())), (std::vector<double>{-1.0, -1.0}));
}

INSTANTIATE_TEST_SUITE_P(PlanarAndInterleaved, OutPointerLayouts, ::testing::Bool());

TEST(OutPointerFilter, ReadsItsSourceInPlaceAndCopiesExactlyOneBlock) {
  const std::vector<double> samples{0.5, -0.25, 0.125};
  std::vector<double> result(3, 9.0);
  InPointerFilter input(samples.data(), 1, 3, false);
  OutPointerFilter output(nullptr, 1, 0, false);
  input.set_input_rate(rate);
  output.set_input_rate(rate);
  output.connect_input(0, input, 0);
  output.process(3);  // no array yet: nothing is written anywhere
  input.set_array(samples.data(), 3);
  output.set_array(result.data(), 3);
  output.process(3);
  EXPECT_EQ(result, samples);
}

/// An input, a volume and a sink, at the rate.
struct VolumeChain {
  VolumeChain(const double* input_array, std::int64_t input_frames, double* output_array, std::int64_t output_frames)
      : input(input_array, 1, input_frames, false), output(output_array, 1, output_frames, false) {
    volume.set_volume_decibels(6);
    for (BaseFilter* filter :
         {static_cast<BaseFilter*>(&input), static_cast<BaseFilter*>(&volume), static_cast<BaseFilter*>(&output)}) {
      filter->set_input_rate(rate);
    }
    volume.connect_input(0, input, 0);
    output.connect_input(0, volume, 0);
  }
  InPointerFilter input;
  VolumeFilter volume{1};
  OutPointerFilter output;
};

// The sink's array is the source's output for a block it holds whole, and
// only for that pull: a block past its end, and the source pulled on its
// own afterwards, leave it to the source's own buffer.
TEST(OutPointerFilter, LendsItsArrayToItsSourceForWholeBlocksOnly) {
  const std::vector<double> samples{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<double> result(6, 0.0);
  VolumeChain chain(samples.data(), 12, result.data(), 6);
  chain.output.process(4);
  EXPECT_EQ(chain.volume.get_output_buffer(0), result.data());
  chain.output.process(4);
  EXPECT_NE(chain.volume.get_output_buffer(0), result.data() + 4);
  for (std::size_t frame = 0; frame < 6; ++frame) {
    EXPECT_EQ(result[frame], samples[frame] * chain.volume.get_volume()) << frame;
  }
  chain.output.set_array(result.data(), 6);
  chain.output.process(4);
  const std::vector<double> written = result;
  chain.volume.process(4);
  EXPECT_EQ(result, written);
}

// In place (the sink writes the array the source reads), nothing is lent:
// the source writes its own buffer and the sink copies it.
TEST(OutPointerFilter, LendsNothingToASourceThatReadsTheSameArray) {
  const std::vector<double> samples{0.5, -0.25, 0.125, 1.0};
  std::vector<double> array = samples;
  VolumeChain chain(array.data(), 4, array.data(), 4);
  chain.output.process(4);
  EXPECT_NE(chain.volume.get_output_buffer(0), array.data());
  for (std::size_t frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(array[frame], samples[frame] * chain.volume.get_volume()) << frame;
  }
}
}  // namespace Ombra::testing
