// The value ranges of the render picture's charts, chosen from what they show.
#pragma once

#include <span>

#include "tools/render/ChartAxes.h"
#include "tools/render/LevelTrace.h"

namespace tamblor::render {

inline constexpr double kLevelFloorDb = -100.0;
inline constexpr double kDeepestLevelDb = -240.0;

// 0 dBFS, or higher in steps of 10 dB when a value goes there.
double level_ceiling(std::span<const double> values);
// Levels over time: from kLevelFloorDb, or lower in steps of 10 dB when a
// level of any channel goes there (with 5 dB of room, and not below
// kDeepestLevelDb), up to the ceiling of every channel's levels.
ChartRange level_range(const LevelTrace& trace);
// Gain over time (the negated reduction): down to the deepest reduction of any
// channel in steps of 10 dB (at least 6 dB), up to 0 dB, or over a boost
// above unity gain (a Color bump) in steps of 2 dB.
ChartRange gain_range(const LevelTrace& trace);

}  // namespace tamblor::render
