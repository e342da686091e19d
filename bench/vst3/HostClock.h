// Clocks and tallies of the benchmarks that drive the built module at the
// pace of an audio callback.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tamblor::bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kRate = 48000.0;

// The time between two callbacks of `frames` at the bench's rate.
inline Clock::duration BlockPeriod(std::int32_t frames) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frames / kRate));
}

inline double Microseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

// The value at fraction `at` (0 ... 1) of the sorted `values`.
inline double Quantile(std::vector<double> values, double at) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(at * static_cast<double>(values.size() - 1))];
}

// The process's resident memory, from /proc; 0 when unreadable.
inline std::size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace tamblor::bench
