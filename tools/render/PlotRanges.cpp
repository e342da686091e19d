/*
 * Picks the value axes of the charts by scanning a trace for its finite extremes and rounding them
 * outward to whole steps. Each scan starts from a fallback, so empty or wholly non-finite data
 * gives the default range. The limits are gathered over all channels, which lets the channels
 * share one axis.
 */
#include "tools/render/PlotRanges.h"

#include <algorithm>
#include <cmath>

namespace tamblor::render {
namespace {

constexpr double kFloorRoomDb = 5.0;
constexpr double kShallowestReductionDb = 6.0;
constexpr double kBoostStepDb = 2.0;
// Less than this above unity gain is rounding, not a boost.
constexpr double kNoticeableBoostDb = 0.05;

// The extreme of the finite values by `better`, or `fallback`.
template <class Better>
double finite_extreme(std::span<const double> values, double fallback, Better better) {
  double found = fallback;
  for (const double value : values)
    if (std::isfinite(value) && better(value, found)) found = value;
  return found;
}

double finite_max(std::span<const double> values, double fallback) {
  return finite_extreme(values, fallback, std::greater<>());
}
double finite_min(std::span<const double> values, double fallback) {
  return finite_extreme(values, fallback, std::less<>());
}

// Whole steps, a hair of rounding aside.
double steps_up(double value, double step) { return std::ceil(value / step - 1e-9) * step; }

}  // namespace

double level_ceiling(std::span<const double> values) { return std::max(0.0, steps_up(finite_max(values, 0.0), 10.0)); }

ChartRange level_range(const LevelTrace& trace) {
  double lowest = kLevelFloorDb + kFloorRoomDb, top = 0.0;
  for (const ChannelTrace& channel : trace.channels) {
    for (const Envelope* level : {&channel.input_db, &channel.output_db}) {
      lowest = finite_min(level->low, lowest);
      top = std::max(top, level_ceiling(level->high));
    }
  }
  // A lowest level of -103 dB gives 5 + 103 = 108, rounded up to 110, so the axis starts at -110
  // dB. With nothing below -95 dB it comes out at -100.
  const double bottom = -steps_up(kFloorRoomDb - lowest, 10.0);
  return {std::max(kDeepestLevelDb, std::min(kLevelFloorDb, bottom)), top};
}

ChartRange gain_range(const LevelTrace& trace) {
  double deepest = 0.0, boost = 0.0;
  for (const ChannelTrace& channel : trace.channels) {
    deepest = std::max(deepest, finite_max(channel.reduction_db.high, 0.0));
    // Negative reduction is gain, so the lowest value with its sign turned is the largest boost.
    boost = std::max(boost, -finite_min(channel.reduction_db.low, 0.0));
  }
  return {-std::max(kShallowestReductionDb, steps_up(deepest, 10.0)),
          boost > kNoticeableBoostDb ? steps_up(boost, kBoostStepDb) : 0.0};
}

}  // namespace tamblor::render
