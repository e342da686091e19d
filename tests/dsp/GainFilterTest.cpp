#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/dsp/FilterHarness.h"
#include "tests/support/TableGrid.h"
#include "tests/support/TestCurves.h"

namespace Ombra::testing {
namespace {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int stress_changes = 2000;
#else
constexpr int stress_changes = 10000;
#endif

/// Entries of the table that differ from the curve evaluated afresh.
int stale_entries(const GainFilter& filter) {
  int stale = 0;
  const std::vector<double>& table = filter.get_gain_table();
  for (std::uint32_t entry = 0; entry < filter.get_table_size(); ++entry) {
    const double expected =
        filter.evaluate_gain(static_cast<double>(entry) / static_cast<double>(filter.get_table_resolution()));
    if (!(table[entry] == expected || (std::isnan(table[entry]) && std::isnan(expected)))) {
      ++stale;
    }
  }
  return stale;
}

void expect_out_of_range(const std::function<void()>& action, const char* message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), message);
  }
}
}  // namespace

struct Lookup {
  double input;
  std::uint32_t entry;
};

TEST(GainFilter, TablePathReadsTheGridPointAtOrBelowTheLevel) {
  constexpr std::uint32_t last = 262143;
  const Lookup cases[] = {
      {0.0, 0},         {1.0 / 16, 64},      {0.5, 512},   {1.0, 1024}, {255.9990234375, last}, {300.0, last},
      {-0.5 / 1024, 0}, {-1.0 / 1024, last}, {-5.0, last}, {NAN, last}, {INFINITY, last},
  };
  IdentityCurve filter(262144, 1024);
  std::vector<double> input;
  for (const Lookup& lookup : cases) {
    input.push_back(lookup.input);
  }
  FilterHarness harness(filter, {input});
  const std::vector<double> output = harness.run_whole();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(output[i], cases[i].entry / 1024.0) << "input " << cases[i].input;
  }
}

// Under the 64th linear entry every level gets the gain of a level at most
// half a cell (0.0043 dB) away, and nothing gets entry 0 but 0 and the
// levels under the fine grid's 48 octaves (2^-52 and below).
TEST(GainFilter, TablePathServesLowLevelsFromAGridFineInDecibels) {
  const double bottom = std::ldexp(1.0, -52);
  std::vector<double> input{1.0 / 2048, std::nextafter(1.0 / 1024, 0.0), 1.0 / 1024, std::nextafter(1.0 / 16, 0.0),
                            bottom,     std::nextafter(bottom, 0.0),     1e-300,     4.9e-324};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> decibels(-160, -12);
  for (int i = 0; i < 2000; ++i) {
    input.push_back(std::pow(10.0, decibels(random) / 10));
  }
  IdentityCurve filter(262144, 1024);
  FilterHarness harness(filter, {input});
  const std::vector<double> output = harness.run_whole();
  const double half_cell = std::sqrt(1 + 1.0 / 512);
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(output[i], table_grid_level(input[i])) << "input " << input[i];
    if (input[i] >= bottom) {
      EXPECT_LE(std::max(output[i] / input[i], input[i] / output[i]), half_cell) << "input " << input[i];
    } else {
      EXPECT_EQ(output[i], 0.0) << "input " << input[i];
    }
  }
}

TEST(GainFilter, ThresholdScalesTheLookupWithoutARebuild) {
  IdentityCurve filter(262144, 1024);
  FilterHarness harness(filter, {{0.25, 0.25}});
  filter.set_threshold_factor(0.5);
  EXPECT_TRUE(filter.is_idle());
  EXPECT_EQ(harness.run({1}), (std::vector<double>{0.5}));
  for (double bad : {0.0, -1.0, static_cast<double>(NAN)}) {
    expect_out_of_range([&] { filter.set_threshold_factor(bad); }, "Threshold factor must be strictly positive value");
  }
  EXPECT_EQ(harness.run({1}), (std::vector<double>{0.5}));
}

TEST(GainFilter, RatioMustBePositive) {
  GatedExpander filter;
  for (double bad : {0.0, -2.0, static_cast<double>(NAN)}) {
    expect_out_of_range([&] { filter.set_ratio_factor(bad); }, "Ratio factor must be higher than 0");
  }
  EXPECT_TRUE(filter.is_idle());
  EXPECT_EQ(filter.get_ratio_factor(), 1.0);
  filter.set_ratio_factor(0.5);
  EXPECT_FALSE(filter.is_idle());
  EXPECT_EQ(filter.get_ratio_factor(), 0.5);
}

TEST(GainFilter, ChangeDuringARebuildRestartsTheRunningRebuild) {
  GatedExpander filter;
  filter.set_softness_factor(1);
  filter.set_ratio_factor(2);
  filter.set_ratio_factor(3);
  EXPECT_FALSE(filter.is_idle());

  // Meanwhile the curve is evaluated exactly, off the grid.
  const std::vector<double> input{0.3, 0.0123, 1e-7};
  FilterHarness harness(filter, {input});
  const std::vector<double> direct = harness.run({3});
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(direct[i], filter.evaluate_gain(input[i]));
    EXPECT_NE(direct[i], filter.evaluate_gain(std::floor(input[i] * 1024) / 1024));
  }

  filter.open_gate();
  filter.wait_for_rebuild();
  EXPECT_TRUE(filter.is_idle());
  EXPECT_EQ(filter.rebuilds_started(), 1);
  EXPECT_EQ(stale_entries(filter), 0);
}

// Thousands of curve changes race the worker, landing in every phase of a
// rebuild (at the start, in the middle, at its last entries, after it went
// idle), with blocks computed in between as the effect does. Once idle,
// the table is the curve of the final parameters.
TEST(GainFilter, NoRequestIsLostWhileChangesRaceTheWorker) {
  GainMaxColoredExpanderFilter filter(1, 1024, 1024);
  FilterHarness harness(filter, {test_signal(static_cast<std::size_t>(stress_changes) * 16)});
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> pick(0, 4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> pause_ns(0, 40000);
  int while_rebuilding = 0;
  int while_idle = 0;
  for (int change = 0; change < stress_changes; ++change) {
    (filter.is_idle() ? while_idle : while_rebuilding) += 1;
    switch (pick(random)) {
      case 0:
        filter.set_ratio_factor(1.5 + 10 * unit(random));
        break;
      case 1:
        filter.set_softness_factor(std::pow(10.0, -4 * unit(random)));
        break;
      case 2:
        filter.set_max_reduction_decibels(-60 * unit(random));
        break;
      case 3:
        filter.set_color_factor(unit(random) - 0.5);
        break;
      default:
        filter.set_quality_factor(0.01 + 0.19 * unit(random));
        break;
    }
    if (change % 4 == 0) {
      harness.run({16});
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(pause_ns(random));
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  filter.wait_for_rebuild();
  ASSERT_TRUE(filter.is_idle());
  EXPECT_EQ(stale_entries(filter), 0);
  EXPECT_GT(while_rebuilding, 0);
  EXPECT_GT(while_idle, 0);
}

/// Runs blocks of `frames` until the filter is idle, for up to a minute.
::testing::AssertionResult run_until_idle(GainFilter& filter, FilterHarness& harness, std::int64_t frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!filter.is_idle()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return ::testing::AssertionFailure() << "the table never came";
    }
    harness.run({frames});
    std::this_thread::yield();
  }
  return ::testing::AssertionSuccess();
}

// A curve moved at every block of 512 leaves the workers alone: every
// block takes the exact direct path, and only once the curve has held
// still for the settle time (960 frames) does one rebuild bring its table.
// A change that lands in a running rebuild ends it, rather than making it
// start over at once, and a fresh rebuild follows the settle time.
TEST(GainFilterSettling, AMovingCurveStartsNoRebuildUntilItHoldsStill) {
  constexpr std::int64_t block = 512;
  constexpr int moving_blocks = 40;
  for (const bool change_lands_in_a_rebuild : {false, true}) {
    SCOPED_TRACE(change_lands_in_a_rebuild ? "change lands in a running rebuild" : "change from idle");
    GatedExpander filter;
    filter.set_settle_frames(960);
    const std::vector<double> input = test_signal(static_cast<std::size_t>(block * (moving_blocks + 2)));
    FilterHarness harness(filter, {input});
    int rebuilds_before_moving = 0;
    std::int64_t frames_before_moving = 0;
    if (change_lands_in_a_rebuild) {
      filter.set_ratio_factor(1.5);
      // Two blocks of stillness start a rebuild, held at the gate; the
      // change then lands while it runs.
      harness.run({block, block});
      frames_before_moving = 2 * block;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (filter.rebuilds_started() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the settled rebuild never started";
        std::this_thread::yield();
      }
      rebuilds_before_moving = 1;
    }
    for (int b = 0; b < moving_blocks; ++b) {
      filter.set_ratio_factor(2.0 + 0.125 * (b % 7));
      if (b == 0) {
        filter.open_gate();
      }
      const std::vector<double> output = harness.run({block});
      EXPECT_FALSE(filter.is_idle());
      for (std::int64_t i = 0; i < block; ++i) {
        const double level = input[static_cast<std::size_t>(frames_before_moving + b * block + i)];
        ASSERT_EQ(output[static_cast<std::size_t>(i)], filter.evaluate_gain(level)) << "block " << b << ", frame " << i;
      }
    }
    EXPECT_EQ(filter.rebuilds_started(), rebuilds_before_moving);
    ASSERT_TRUE(run_until_idle(filter, harness, block));
    EXPECT_EQ(filter.rebuilds_started(), rebuilds_before_moving + 1);
    EXPECT_EQ(stale_entries(filter), 0);
  }
}

// Offline rendering waits for the table: a settling rebuild starts at the
// wait, with no block computed.
TEST(GainFilterSettling, WaitingStartsASettlingRebuildAtOnce) {
  GatedExpander filter;
  filter.open_gate();
  filter.set_settle_frames(960);
  filter.set_color_factor(0.5);
  EXPECT_FALSE(filter.is_idle());
  EXPECT_EQ(filter.rebuilds_started(), 0);
  filter.wait_for_rebuild();
  EXPECT_TRUE(filter.is_idle());
  EXPECT_EQ(filter.rebuilds_started(), 1);
  EXPECT_EQ(stale_entries(filter), 0);
  expect_out_of_range([&] { filter.set_settle_frames(-1); }, "Settle frames must not be negative");
}

/// What the rebuild of a `LingeringRebuild` saw; outlives the filter.
struct RebuildWitness {
  std::atomic<bool> entered{false};
  std::atomic<bool> filter_destroyed{false};
  std::atomic<bool> outlived_the_filter{false};
  std::atomic<bool> left{false};
};

/// Expander whose rebuild, once the filter starts retiring, stays on the
/// worker for a while and notes whether the filter's destructor returned
/// meanwhile. A destructor that waits for the rebuild cannot return while
/// it stays, so the note is only ever written when the wait is missing.
class LingeringRebuild : public GainMaxColoredExpanderFilter {
 public:
  explicit LingeringRebuild(RebuildWitness& witness) : GainMaxColoredExpanderFilter(1, 4096, 1024), witness(witness) {}

  ~LingeringRebuild() override { stop_rebuilds(); }

 protected:
  void rebuild_table() override {
    RebuildWitness& seen = witness;
    seen.entered.store(true);
    while (!restart_requested()) {
      std::this_thread::yield();
    }
    // The bound only limits how long a destructor that does not wait gets
    // to return; a waiting one never returns before it has passed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!seen.filter_destroyed.load() && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
    seen.outlived_the_filter.store(seen.filter_destroyed.load());
    seen.left.store(true);
  }

 private:
  RebuildWitness& witness;
};

TEST(GainFilter, DestroyingDuringARebuildWaitsForTheWorker) {
  // Another filter keeps the pool alive: its destructor would join the
  // workers and so wait for the rebuild whatever the filter does.
  IdentityCurve keeps_the_pool(4096, 1024);
  RebuildWitness witness;
  // The storage outlives the filter, so that a rebuild that outlives it
  // writes to memory still ours.
  std::optional<LingeringRebuild> filter(std::in_place, witness);
  filter->set_color_factor(0.25);
  while (!witness.entered.load()) {
    std::this_thread::yield();
  }
  filter.reset();
  witness.filter_destroyed.store(true);
  while (!witness.left.load()) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(witness.outlived_the_filter.load()) << "the destructor returned while a worker still rebuilt the table";
}
}  // namespace Ombra::testing
