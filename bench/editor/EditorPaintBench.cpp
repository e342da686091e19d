#include <benchmark/benchmark.h>

#include "editor/HeadlessGraphics.h"
#include "effect/Tamblor.h"
#include "effect/editor/TamblorEditor.h"

namespace tamblor {

namespace {

// One timer tick after the plug-in moved one text knob: collect the dirty
// area and repaint the background, that knob and its value text within it.
// Every iteration posts a new value, so every tick repaints the knob. The
// target is 0.5 ms per tick.
void BM_TickRepaintingOneDirtyKnob(benchmark::State& state) {
  Tamblor effect(nullptr);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  surface.Tick();
  double value = 0.0;
  for (auto _ : state) {
    value = value > 0.9 ? 0.0 : value + 0.05;
    surface.ShowParameterValue(0, value, true);
    benchmark::DoNotOptimize(surface.Tick());
    surface.presented.clear();
  }
}
BENCHMARK(BM_TickRepaintingOneDirtyKnob)->Unit(benchmark::kMicrosecond);

// The whole panel: background, eleven knobs and seven value texts.
void BM_FullPanelPaint(benchmark::State& state) {
  Tamblor effect(nullptr);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  const Rect panel{0, 0, surface.Width(), surface.Height()};
  for (auto _ : state) {
    surface.MarkAllDirty();
    benchmark::DoNotOptimize(surface.PaintArea(panel));
    surface.presented.clear();
  }
}
BENCHMARK(BM_FullPanelPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tamblor
