// The editor's X11 window as a host shows it, under the X server of DISPLAY
// (`make bench` starts Xvfb for it): the cost of the 40 ms tick, including
// the put to the server.
#include <benchmark/benchmark.h>

#include "editor/x11/IGraphicsX11.h"
#include "effect/Tamblor.h"

// Xlib names its font ids Font, as the raster layer names its fonts.
#define Font XlibFont
#include <X11/Xlib.h>
#undef Font

namespace tamblor {
namespace {

// A host's top-level window with the effect's editor in it.
class ShownEditor {
 public:
  ShownEditor() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1200, 200, 0, 0, 0);
    XMapWindow(display_, parent_);
    XSync(display_, False);
    surface_ = dynamic_cast<IGraphicsX11*>(effect_.EditorSurface());
    if (surface_ != nullptr && !surface_->Open(parent_)) surface_ = nullptr;
    if (surface_ != nullptr) surface_->Tick();
  }
  ~ShownEditor() {
    if (surface_ != nullptr) surface_->Close();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ShownEditor(const ShownEditor&) = delete;
  ShownEditor& operator=(const ShownEditor&) = delete;

  // Null without an X server.
  IGraphicsX11* Surface() const { return surface_; }

 private:
  Display* display_;
  ::Window parent_ = 0;
  Tamblor effect_{nullptr};
  IGraphicsX11* surface_ = nullptr;
};

// The plug-in moved one text knob: the tick collects the dirty area, repaints
// the background, that knob and its text within it, and puts it on the
// screen. The target is 0.5 ms per tick.
void BM_X11TickWithOneDirtyKnob(benchmark::State& state) {
  ShownEditor shown;
  IGraphicsX11* surface = shown.Surface();
  if (surface == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  double value = 0.0;
  for (auto _ : state) {
    value = value > 0.9 ? 0.0 : value + 0.05;
    surface->ShowParameterValue(0, value, true);
    surface->Tick();
  }
}
BENCHMARK(BM_X11TickWithOneDirtyKnob)->Unit(benchmark::kMicrosecond);

// The whole panel repainted and put. The target is 2 ms.
void BM_X11FullRepaint(benchmark::State& state) {
  ShownEditor shown;
  IGraphicsX11* surface = shown.Surface();
  if (surface == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) {
    surface->MarkAllDirty();
    surface->Tick();
  }
}
BENCHMARK(BM_X11FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamblor
