#pragma once

#include <atomic>
#include <thread>

#include "dsp/GainMaxColoredExpanderFilter.h"

namespace Ombra::testing {
/// Gain curve that returns the normalised level itself, so a table read
/// shows which entry was taken.
class IdentityCurve : public GainFilter {
 public:
  IdentityCurve(std::uint32_t table_size, std::uint32_t table_resolution)
      : GainFilter(1, table_size, table_resolution) {
    build_table_now();
  }

  ~IdentityCurve() override { stop_rebuilds(); }

  double evaluate_gain(double normalised_level) const override { return normalised_level; }
};

/// Expander whose rebuilds wait at a gate before filling the table,
/// so a test can act while a rebuild is known to be under way.
class GatedExpander : public GainMaxColoredExpanderFilter {
 public:
  GatedExpander() : GainMaxColoredExpanderFilter(1, 4096, 1024) {}

  ~GatedExpander() override {
    open_gate();
    stop_rebuilds();
  }

  void open_gate() { gate_open.store(true); }

  int rebuilds_started() const { return started.load(); }

 protected:
  void rebuild_table() override {
    started.fetch_add(1);
    while (!gate_open.load()) {
      std::this_thread::yield();
    }
    GainMaxColoredExpanderFilter::rebuild_table();
  }

 private:
  std::atomic<bool> gate_open{false};
  std::atomic<int> started{0};
};
}  // namespace Ombra::testing
