#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/GainMaxColoredExpanderFilter.h"
#include "tests/dsp/FilterHarness.h"
#include "tests/support/TestSignal.h"

namespace Ombra::testing {
namespace {
using Settings = GainMaxColoredExpanderFilter::Settings;

constexpr Settings preset{2.0, 1.0, -20.0, 0.25, 0.01};

/// True when the table holds the filter's curve at a spread of entries of both grids.
bool table_holds_the_curve(const GainMaxColoredExpanderFilter& filter) {
  const GainTable& table = filter.get_gain_table();
  const GainTableLayout& layout = filter.get_table_layout();
  for (std::uint32_t entry = 1; entry < layout.size(); entry += 97) {
    if (table[entry] != filter.evaluate_gain(layout.level_of(entry))) {
      return false;
    }
  }
  return table[0] == filter.evaluate_gain(0);
}
}  // namespace

struct SharingCase {
  const char* name;
  Settings other;
  std::uint32_t other_size;
  bool shared;
};

TEST(SharedGainTable, FiltersShareATableExactlyWhenTheirGridAndCurveAreEqual) {
  const SharingCase cases[] = {
      {"equal curve", preset, 4096, true},
      {"other ratio", {3.0, 1.0, -20.0, 0.25, 0.01}, 4096, false},
      {"other floor", {2.0, 1.0, -30.0, 0.25, 0.01}, 4096, false},
      {"other softness", {2.0, 0.5, -20.0, 0.25, 0.01}, 4096, false},
      {"other color", {2.0, 1.0, -20.0, -0.25, 0.01}, 4096, false},
      {"other quality", {2.0, 1.0, -20.0, 0.25, 0.02}, 4096, false},
      {"other grid", preset, 8192, false},
  };
  for (const SharingCase& sharing : cases) {
    GainMaxColoredExpanderFilter first(1, 4096, 1024, preset);
    GainMaxColoredExpanderFilter second(1, sharing.other_size, 1024, sharing.other);
    EXPECT_EQ(&first.get_gain_table() == &second.get_gain_table(), sharing.shared) << sharing.name;
    EXPECT_TRUE(table_holds_the_curve(first)) << sharing.name;
    EXPECT_TRUE(table_holds_the_curve(second)) << sharing.name;
  }
}

// A first table left to the workers is the curve's once they are done, and
// a filter whose curve has a live table takes that one before its
// constructor returns, idle at once.
TEST(SharedGainTable, AFirstTableLeftToTheWorkersIsTheLiveOneOrBuiltByThem) {
  using FirstTable = GainMaxColoredExpanderFilter::FirstTable;
  constexpr Settings curve{2.5, 1.0, -24.0, 0.125, 0.01};
  GainMaxColoredExpanderFilter first(1, 4096, 1024, curve, FirstTable::built_by_workers);
  first.wait_for_rebuild();
  ASSERT_TRUE(first.is_idle());
  EXPECT_TRUE(table_holds_the_curve(first));
  GainMaxColoredExpanderFilter second(1, 4096, 1024, curve, FirstTable::built_by_workers);
  ASSERT_TRUE(second.is_idle());
  EXPECT_EQ(&second.get_gain_table(), &first.get_gain_table());
}

// A change gives the changed filter another table and leaves the other's
// as it was; changing back takes the table the other still has; the table
// goes with its last user.
TEST(SharedGainTable, AChangeReplacesTheTableAndTheLastUserFreesIt) {
  auto first = std::make_unique<GainMaxColoredExpanderFilter>(1, 4096, 1024, preset);
  auto second = std::make_unique<GainMaxColoredExpanderFilter>(1, 4096, 1024, preset);
  const std::weak_ptr<const GainTable> shared = first->watch_gain_table();
  const GainTable before = first->get_gain_table();

  first->set_ratio_factor(4.0);
  first->wait_for_rebuild();
  ASSERT_TRUE(first->is_idle());
  EXPECT_NE(&first->get_gain_table(), &second->get_gain_table());
  EXPECT_TRUE(table_holds_the_curve(*first));
  EXPECT_EQ(&second->get_gain_table(), shared.lock().get());
  EXPECT_EQ(second->get_gain_table(), before);

  const std::weak_ptr<const GainTable> replacement = first->watch_gain_table();
  first->set_ratio_factor(preset.ratio);
  first->wait_for_rebuild();
  EXPECT_EQ(&first->get_gain_table(), &second->get_gain_table());
  EXPECT_TRUE(replacement.expired()) << "the table of ratio 4 outlived its last user";

  first.reset();
  EXPECT_FALSE(shared.expired());
  second.reset();
  EXPECT_TRUE(shared.expired());
}

// Filters made, changed, processed and destroyed on several threads at
// once, over a few curves, so that tables are shared, replaced and freed
// while others read them: for the thread sanitizer. Every filter left
// idle holds its own curve.
TEST(SharedGainTable, TablesOfFiltersOnSeveralThreadsStayWholeWhileSharedAndReplaced) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  constexpr int rounds = 30;
#else
  constexpr int rounds = 150;
#endif
  constexpr int threads = 4;
  const std::vector<double> input = test_signal(1024);
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<std::unique_ptr<GainMaxColoredExpanderFilter>> kept;
      for (int round = 0; round < rounds; ++round) {
        Settings settings = preset;
        settings.ratio = 2.0 + (round + t) % 3;
        auto filter = std::make_unique<GainMaxColoredExpanderFilter>(1, 2048, 1024, settings);
        FilterHarness harness(*filter, {input});
        filter->set_settle_frames(round % 2 == 0 ? 0 : 256);
        harness.run({256});
        filter->set_color_factor(0.125 * (round % 4));
        harness.run({256, 256, 256});
        filter->wait_for_rebuild();
        if (!filter->is_idle() || !table_holds_the_curve(*filter)) {
          wrong.fetch_add(1);
        }
        kept.push_back(std::move(filter));
        if (kept.size() > 3) {
          kept.erase(kept.begin());
        }
      }
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  EXPECT_EQ(wrong.load(), 0);
}
}  // namespace Ombra::testing
