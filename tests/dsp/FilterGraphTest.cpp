/*
 * Checks the base filter's graph: connecting ports, agreeing on rates, and pulling samples. A
 * process call on the last filter first computes what its inputs are connected to, then the filter
 * itself. SequenceSource supplies known samples and counts how often it is computed, while
 * ProbeFilter records the inputs, pointers and history it was given. From these records the tests
 * verify order, sharing, carried history and sample conversion, and they compare error messages
 * word for word.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/dsp/TestFilters.h"

namespace Ombra::testing {
namespace {
constexpr std::int32_t rate = 48000;

// Sets both rates explicitly, because setting the input rate fills in the output rate only while
// that is still zero. It returns the same filter, so that a call can go straight into a connect or
// process.
template <class Filter>
Filter& with_rate(Filter& filter, std::int32_t value = rate) {
  filter.set_input_rate(value);
  filter.set_output_rate(value);
  return filter;
}

// The sample at index i is i + 1, so no sample is zero and the zeros of an empty history cannot be
// mistaken for data.
std::vector<double> ramp(std::size_t length) {
  std::vector<double> samples(length);
  std::iota(samples.begin(), samples.end(), 1.0);
  return samples;
}

// Passes only for a runtime_error with exactly this text. An action that returns normally is
// reported as a failure, and an exception of an unrelated type escapes and fails the test.
void expect_runtime_error(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), message);
  }
}
}  // namespace

struct BadConnection {
  std::int32_t input_port;
  std::int32_t output_port;
  const char* message;
};

TEST(FilterGraph, ConnectingMissingPortsFailsAndLeavesThePortUnconnected) {
  const BadConnection cases[] = {
      {0, 1, "Output port does not exist for this filter"}, {0, -1, "Output port does not exist for this filter"},
      {1, 1, "Output port does not exist for this filter"}, {1, 0, "Input port doesn't exist for this filter"},
      {-1, 0, "Input port doesn't exist for this filter"},
  };
  // The case {1, 1} has both ports wrong and expects the output port's message, so that port is
  // checked first. The pull afterwards shows that the failed attempt left input 0 unconnected.
  for (const BadConnection& bad : cases) {
    SequenceSource<double> source({1.0});
    ProbeFilter sink(1, 1);
    expect_runtime_error([&] { sink.connect_input(bad.input_port, source, bad.output_port); }, bad.message);
    expect_runtime_error([&] { with_rate(sink).process(1); }, "Input port 0 is not connected");
  }
}

TEST(FilterGraph, RateMismatchFailsButKeepsTheConnection) {
  SequenceSource<double> source({3.0});
  ProbeFilter sink(1, 1);
  // This also sets the source's output rate, which is still zero, to 44100, and that is the rate
  // the sink's 48000 is compared with.
  source.set_input_rate(44100);
  sink.set_input_rate(48000);
  expect_runtime_error(
      [&] { sink.connect_input(0, source, 0); },
      "Input sample rate from this filter must be equal to the output sample rate of the connected filter");
  // There is no second connect_input: the 3.0 can only arrive through the connection whose call
  // threw. A caller that catches the error therefore still has a connected port.
  with_rate(sink, 44100).process(1);
  EXPECT_EQ(sink.get_output_buffer(0)[0], 3.0);
}

TEST(FilterGraph, ConnectingWithBothRatesZeroSucceeds) {
  SequenceSource<double> source({1.0});
  ProbeFilter sink(1, 1);
  // Two zero rates count as equal, so filters can be wired before their rates are known.
  EXPECT_NO_THROW(sink.connect_input(0, source, 0));
}

TEST(FilterGraph, ConnectionsThatCloseALoopAreRejected) {
  ProbeFilter first(1, 1);
  ProbeFilter second(1, 1);
  second.connect_input(0, first, 0);
  // Covers a filter reading itself and a loop through a second filter: second already reads first,
  // so first must not read second.
  expect_runtime_error([&] { first.connect_input(0, first, 0); }, "Connecting these filters would create a cycle");
  expect_runtime_error([&] { first.connect_input(0, second, 0); }, "Connecting these filters would create a cycle");
}

TEST(FilterGraph, InputRateSetsTheOutputRateOnlyWhileItIsZero) {
  ProbeFilter fresh(0, 1);
  fresh.set_input_rate(44100);
  EXPECT_EQ(fresh.get_output_rate(), 44100);
  // The first call found an output rate of 0 and copied 44100 into it; this one finds 44100 there
  // and leaves it alone.
  fresh.set_input_rate(48000);
  EXPECT_EQ(fresh.get_input_rate(), 48000);
  EXPECT_EQ(fresh.get_output_rate(), 44100);
}

TEST(FilterGraph, PullOfZeroSamplesComputesNothingEvenWithoutRates) {
  SequenceSource<double> source({5.0});
  ProbeFilter sink(1, 1);
  sink.connect_input(0, source, 0);
  // Neither filter has a rate yet, which would make a longer pull throw. The source stays pending,
  // so the later pull of one sample still computes it.
  EXPECT_NO_THROW(sink.process(0));
  EXPECT_EQ(source.computed, 0);
  EXPECT_TRUE(source.is_pending());
  with_rate(source);
  with_rate(sink).process(1);
  EXPECT_EQ(source.computed, 1);
  EXPECT_EQ(sink.get_output_buffer(0)[0], 5.0);
}

TEST(FilterGraph, PullWithoutOutputRateFails) {
  ProbeFilter source(0, 1);
  expect_runtime_error([&] { source.process(4); },
                       "Output sampling rate is 0, must be non 0 to compute the needed size for filters processing");
}

TEST(FilterGraph, UnconnectedPortFailsAfterEarlierPortsAreComputed) {
  SequenceSource<double> source({1.0});
  ProbeFilter sink(3, 1);
  with_rate(sink).connect_input(0, with_rate(source), 0);
  // Inputs are handled in port order and a failure undoes nothing: port 0's source has been
  // computed by the time port 1 throws, while the sink itself is still pending.
  expect_runtime_error([&] { with_rate(sink).process(2); }, "Input port 1 is not connected");
  EXPECT_EQ(source.computed, 1);
  EXPECT_FALSE(source.is_pending());
  EXPECT_TRUE(sink.is_pending());
}

TEST(FilterGraph, InputSlowerThanOutputIsRejectedInsteadOfReadPastItsEnd) {
  SequenceSource<double> source({1.0});
  ProbeFilter sink(1, 1);
  with_rate(sink, 24000).connect_input(0, with_rate(source, 24000), 0);
  // Raised only after connecting, so the check made on connection has already passed with 24000 on
  // both sides. The pull has to catch it: 8 samples at 48000 span only 4 at 24000. It does so
  // before the source is computed.
  sink.set_output_rate(48000);
  expect_runtime_error([&] { sink.process(8); }, "Input sampling rate must not be lower than the output sampling rate");
  EXPECT_EQ(source.computed, 0);
}

TEST(FilterGraph, SharedSourceIsComputedOnceAndReadInPlaceInDepthFirstOrder) {
  std::vector<std::string> log;
  ProbeFilter input(0, 1, &log, "input");
  ProbeFilter detector(1, 1, &log, "detector");
  ProbeFilter gain(2, 1, &log, "gain");
  ProbeFilter mix(2, 1, &log, "mix");
  for (ProbeFilter* filter : {&input, &detector, &gain, &mix}) {
    with_rate(*filter);
  }
  detector.connect_input(0, input, 0);
  gain.connect_input(0, detector, 0);
  gain.connect_input(1, input, 0);
  mix.connect_input(0, gain, 0);
  mix.connect_input(1, input, 0);

  for (int pull = 0; pull < 2; ++pull) {
    log.clear();
    mix.process(16);
    // From mix, port 0 leads to gain, then detector, then input; the later requests for input find
    // it already computed. The second pull must give the same log, which shows that filters become
    // pending again between pulls.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "detector", "gain", "mix"}));
    const double* shared = input.get_output_buffer(0);
    // Equal pointers mean that the readers work directly on the source's buffer instead of on
    // copies.
    EXPECT_EQ(detector.seen_input_pointers[0], shared);
    EXPECT_EQ(gain.seen_input_pointers[1], shared);
    EXPECT_EQ(mix.seen_input_pointers[1], shared);
  }
}

TEST(FilterGraph, SourceWithNoInputsIsComputedDirectly) {
  SequenceSource<double> source({1.0, 2.0});
  with_rate(source).process(2);
  EXPECT_EQ(source.get_output_buffer(0)[1], 2.0);
}

struct HistoryCase {
  bool on_input;  // own input copy, or output history
  std::int64_t history;
  std::vector<std::int64_t> blocks;
};

// The case in the test's name: input-history-3-blocks-5-1-2.
void PrintTo(const HistoryCase& c, std::ostream* out) {
  *out << (c.on_input ? "input" : "output") << "-history-" << c.history << "-blocks";
  for (std::int64_t size : c.blocks) *out << "-" << size;
}

class FilterHistory : public ::testing::TestWithParam<HistoryCase> {};

// The samples in front of each block are the true last samples of the
// block before, whatever the block lengths; zeros at the start.
TEST_P(FilterHistory, HoldsTheLastSamplesOfThePreviousBlock) {
  const HistoryCase& param = GetParam();
  const std::vector<double> samples = ramp(2000);
  SequenceSource<double> source(samples);
  ProbeFilter probe(1, 1);
  // One kind of history is tested at a time: samples kept in front of the input, or in front of
  // the filter's own output.
  probe.set_histories(param.on_input ? param.history : 0, param.on_input ? 0 : param.history);
  with_rate(probe).connect_input(0, with_rate(source), 0);
  with_rate(probe);

  std::int64_t start = 0;
  for (std::int64_t size : param.blocks) {
    probe.process(size);
    // Both recordings begin with the history slots. The probe passes its input through, so the
    // output history can be checked against the source's samples too.
    const std::vector<double>& seen = param.on_input ? probe.seen_inputs[0] : probe.seen_output_history[0];
    for (std::int64_t k = 0; k < param.history; ++k) {
      // With a history of 3 and blocks of 5, 1, 2, the third block starts at 6 and must see
      // indices 3, 4, 5, the values 4, 5, 6, drawn from both earlier blocks. Before the first
      // block the indices are negative and the slots must be zero.
      const std::int64_t index = start - param.history + k;
      EXPECT_EQ(seen[static_cast<std::size_t>(k)], index < 0 ? 0.0 : samples[static_cast<std::size_t>(index)])
          << "block at " << start << ", history slot " << k;
    }
    if (param.on_input) {
      // History has to lie directly in front of the block in one array, so such an input cannot be
      // read in place from the source's buffer.
      EXPECT_NE(probe.seen_input_pointers[0], source.get_output_buffer(0)) << "needs its own copy";
      EXPECT_EQ(probe.seen_inputs[0].back(), samples[static_cast<std::size_t>(start + size - 1)]);
    }
    start += size;
  }
}

// The patterns include blocks shorter than the history, such as 2 against 4, where old history
// must move up instead of being replaced whole.
INSTANTIATE_TEST_SUITE_P(BlockPatterns, FilterHistory,
                         ::testing::Values(HistoryCase{false, 1, {512, 256, 256}},
                                           HistoryCase{false, 4, {2, 2, 2, 2, 2}},
                                           HistoryCase{false, 3, {5, 1, 2, 7, 1, 9, 3}},
                                           HistoryCase{true, 1, {512, 256, 256}}, HistoryCase{true, 4, {2, 2, 2, 2, 2}},
                                           HistoryCase{true, 3, {5, 1, 2, 7, 1, 9, 3}}));

// Longer blocks after a reserve that takes the arrays prepare_reserve made
// beforehand: the samples in front of the first of them are still the last
// samples of the block before.
TEST(FilterGraph, APreparedReserveCarriesTheHistoryOver) {
  const std::vector<double> samples = ramp(200);
  for (const bool on_input : {false, true}) {
    SequenceSource<double> source(samples);
    ProbeFilter probe(1, 1);
    probe.set_histories(on_input ? 3 : 0, on_input ? 0 : 3);
    with_rate(probe).connect_input(0, with_rate(source), 0);
    with_rate(probe);
    probe.process(8);
    for (BaseFilter* filter : std::initializer_list<BaseFilter*>{&source, &probe}) {
      filter->prepare_reserve(64);
      filter->reserve(64);
    }
    probe.process(64);
    const std::vector<double>& seen = on_input ? probe.seen_inputs[0] : probe.seen_output_history[0];
    // The block of 8 ended with indices 5, 6, 7, the values 6, 7, 8. They must survive the change
    // of arrays and stand in front of the block of 64.
    EXPECT_EQ(std::vector<double>(seen.begin(), seen.begin() + 3),
              (std::vector<double>{samples[5], samples[6], samples[7]}))
        << (on_input ? "input" : "output");
  }
}

TEST(FilterGraph, SetupRestartsFromZeroHistoryAndSamePortCountKeepsIt) {
  SequenceSource<double> source(ramp(100));
  ProbeFilter probe(1, 1);
  probe.set_histories(0, 2);
  with_rate(probe).connect_input(0, with_rate(source), 0);
  with_rate(probe).process(4);

  // Setting a count the filter already has must not count as a change: the history still ends with
  // 3, 4 from the first block.
  probe.set_input_port_count(1);
  probe.set_output_port_count(1);
  probe.process(4);
  EXPECT_EQ(probe.seen_output_history[0], (std::vector<double>{3.0, 4.0}));

  // The block before this produced 5 to 8, so a kept history would read 7, 8; setup clears it to
  // zeros.
  probe.setup();
  probe.process(4);
  EXPECT_EQ(probe.seen_output_history[0], (std::vector<double>{0.0, 0.0}));
}

TEST(FilterGraph, ChangingThePortCountKeepsEarlierConnectionsOnly) {
  SequenceSource<double> source({7.0, 7.0});
  ProbeFilter probe(1, 1);
  with_rate(probe).connect_input(0, with_rate(source), 0);
  probe.set_input_port_count(2);
  // Growing to two ports adds an unconnected port 1, which makes the pull fail. Shrinking back
  // removes it, and port 0 works without being connected again. Both source samples are 7.0, so
  // the result does not depend on whether the failed pull used one up.
  expect_runtime_error([&] { with_rate(probe).process(1); }, "Input port 1 is not connected");
  probe.set_input_port_count(1);
  probe.process(1);
  EXPECT_EQ(probe.get_output_buffer(0)[0], 7.0);
}

// Returns what the sink received as its input, that is, the samples after conversion to double.
template <class SourceType>
std::vector<double> read_through_double_filter(std::vector<SourceType> samples) {
  SequenceSource<SourceType> source(samples);
  ProbeFilter sink(1, 1);
  with_rate(sink).connect_input(0, with_rate(source), 0);
  with_rate(sink).process(static_cast<std::int64_t>(samples.size()));
  return sink.seen_inputs[0];
}

TEST(FilterGraph, InputsOfOtherSampleTypesAreConverted) {
  // Integers are divided by two to the power of their bits less one: for 16 bits 16384 / 32768 =
  // 0.5, and the lowest value gives exactly -1.
  EXPECT_EQ(read_through_double_filter<std::int16_t>({16384, -32768, 1}),
            (std::vector<double>{0.5, -1.0, 3.0517578125e-05}));
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(read_through_double_filter<std::int32_t>({1073741824, -2147483647 - 1, 1}),
            (std::vector<double>{0.5, -1.0, 4.656612873077393e-10}));
  EXPECT_EQ(read_through_double_filter<std::int64_t>({std::int64_t{1} << 62, INT64_MIN}),
            (std::vector<double>{0.5, -1.0}));
  // Floats are widened without scaling, so -2.5 may lie outside -1 to 1, and 0.1f keeps its float
  // rounding.
  EXPECT_EQ(read_through_double_filter<float>({0.1f, -2.5f}), (std::vector<double>{static_cast<double>(0.1f), -2.5}));
}

TEST(FilterGraph, ConvertedInputCarriesItsHistory) {
  SequenceSource<std::int16_t> source({16384, 8192, -16384});
  ProbeFilter sink(1, 1);
  sink.set_histories(1, 0);
  with_rate(sink).connect_input(0, with_rate(source), 0);
  with_rate(sink);
  sink.process(2);
  sink.process(1);
  // The first pull read 16384 and 8192. The second sees 8192 as its one history sample, already
  // converted to 0.25, followed by the new -16384 as -0.5.
  EXPECT_EQ(sink.seen_inputs[0], (std::vector<double>{0.25, -0.5}));
}
}  // namespace Ombra::testing
