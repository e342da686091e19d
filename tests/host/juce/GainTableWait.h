#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace tamblor {

// After a curve parameter changes, the expander rebuilds its gain table on a
// worker thread; blocks computed meanwhile evaluate the curve per sample and
// differ from table-served blocks in the last digits. Two runs of the effect
// are comparable only once both are served by the table.
//
// restartAndProbe must restart the detector, process kProbeBlocks blocks of a
// constant input (see kProbeLevel) at the recalled factory preset and return
// the last block. By then the detector creeps towards a level 6 dB under the
// threshold, within one cell of the table's linear grid: a table-served block
// holds a handful of distinct gains, a curve-evaluated one changes gain on
// nearly every sample. (While the detector still rises from zero it crosses
// a cell of the table's fine grid at nearly every sample.) Probes are
// repeated until one is table-served; false on timeout.
inline constexpr double kProbeLevel = 0.5;
inline constexpr int kProbeBlocks = 8;
bool WaitForGainTable(const std::function<std::vector<double>()>& restartAndProbe, std::chrono::milliseconds timeout);

// True when the output of a constant-input probe shows the table's steps.
bool ServedByTable(const std::vector<double>& probeOutput);

}  // namespace tamblor
