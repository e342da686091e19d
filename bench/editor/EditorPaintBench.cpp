#include <benchmark/benchmark.h>

#include "editor/HeadlessGraphics.h"
#include "effect/Tamblor.h"
#include "effect/editor/TamblorEditor.h"

namespace tamblor {

namespace {

// One timer tick after the plug-in moved one text knob: collect the dirty
// area and repaint the background, that knob and its value text within it.
// Every iteration posts a new value, so every tick repaints the knob. The
// target is 0.5 ms per tick (at every scale factor).
void TickRepaintingOneDirtyKnob(benchmark::State& state, double scale) {
  Tamblor effect(nullptr);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  surface.SetScale(scale);
  surface.Tick();
  double value = 0.0;
  for (auto _ : state) {
    value = value > 0.9 ? 0.0 : value + 0.05;
    surface.ShowParameterValue(0, value, true);
    benchmark::DoNotOptimize(surface.Tick());
    surface.presented.clear();
  }
}

// The whole panel: background, eleven knobs and seven value texts.
void FullPanelPaint(benchmark::State& state, double scale) {
  Tamblor effect(nullptr);
  HeadlessGraphics& surface = AttachHeadlessTamblorEditor(effect);
  surface.SetScale(scale);
  const Rect panel{0, 0, surface.Width(), surface.Height()};
  for (auto _ : state) {
    surface.MarkAllDirty();
    benchmark::DoNotOptimize(surface.PaintArea(panel));
    surface.presented.clear();
  }
}

void BM_TickRepaintingOneDirtyKnob(benchmark::State& state) { TickRepaintingOneDirtyKnob(state, 1.0); }
BENCHMARK(BM_TickRepaintingOneDirtyKnob)->Unit(benchmark::kMicrosecond);

void BM_FullPanelPaint(benchmark::State& state) { FullPanelPaint(state, 1.0); }
BENCHMARK(BM_FullPanelPaint)->Unit(benchmark::kMicrosecond);

// The same at a host's scale factor, in percent (the argument).
void BM_ScaledTickRepaintingOneDirtyKnob(benchmark::State& state) {
  TickRepaintingOneDirtyKnob(state, double(state.range(0)) / 100.0);
}
BENCHMARK(BM_ScaledTickRepaintingOneDirtyKnob)->Arg(125)->Arg(150)->Arg(175)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ScaledFullPanelPaint(benchmark::State& state) { FullPanelPaint(state, double(state.range(0)) / 100.0); }
BENCHMARK(BM_ScaledFullPanelPaint)->Arg(125)->Arg(150)->Arg(175)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tamblor
