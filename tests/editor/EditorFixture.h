#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/HeadlessGraphics.h"
#include "editor/IKnobMultiControl.h"
#include "editor/IKnobMultiControlText.h"
#include "effect/editor/EmbeddedData.h"
#include "framework/IEffectBase.h"

namespace tamblor {

// A plug-in base that records what the editor asks of the host, in order.
class RecordingEffect : public IEffectBase {
 public:
  RecordingEffect() : IEffectBase(Config(), nullptr) {
    Parameter(0)->ConfigureDouble("Power", 10, 0, 100, 0.1, "ms", "", 2);
    Parameter(1)->ConfigureDouble("Slope", 2, 1.5, 100, 0.1, "-", "", 2);
    Parameter(2)->SetKind(KindChoice);
    Parameter(2)->ConfigureDouble("Mode", 1, 0, 2, 1, "", "", 1);
    Parameter(2)->AddNamedValue(0, "Soft");
    Parameter(2)->AddNamedValue(1, "Hard");
    Parameter(2)->AddNamedValue(2, "Wild");
  }

  void BeginHostEdit(int index) override { log.push_back("begin " + std::to_string(index)); }
  void ReportHostEdit(int index, double normalized) override {
    log.push_back("edit " + std::to_string(index) + " " + std::to_string(normalized));
  }
  void EndHostEdit(int index) override { log.push_back("end " + std::to_string(index)); }
  void ShowHostParameterMenu(int index, int x, int y) override {
    log.push_back("menu " + std::to_string(index) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void OnParameterChange(int index) override { log.push_back("change " + std::to_string(index)); }

  std::vector<std::string> log;

 private:
  static EffectConfig Config() {
    EffectConfig config;
    config.parameterCount = 3;
    config.channelIO = "1-1";
    config.presetCount = 1;
    config.effectName = "Recorder";
    return config;
  }
};

// A small editor over the real images: background, a text knob for
// parameter 0 at (27, 40, 105, 139), a plain knob for parameter 1 at
// (130, 40), and a text knob for the choice parameter 2 at (233, 40, 311, 139).
// The surface is attached to the effect, which owns it.
struct EditorFixture {
  RecordingEffect effect;
  HeadlessGraphics* surface = nullptr;
  IKnobMultiControlText* power = nullptr;
  IKnobMultiControl* slope = nullptr;
  IKnobMultiControlText* mode = nullptr;

  EditorFixture() {
    auto graphics = std::make_unique<HeadlessGraphics>(&effect, 1158, 155, 25);
    surface = graphics.get();
    surface->pngSource = EmbeddedPng;
    surface->SetBackground(kMetalPngId, "metal.png");
    const BitmapRef strip = surface->LoadStrip(kUniSmallPngId, "uni-small.png", 20);
    const TextStyle style(10, Color{255, 255, 255, 255}, EmphasisBold);
    power = static_cast<IKnobMultiControlText*>(surface->AddControl(
        std::make_unique<IKnobMultiControlText>(&effect, Rect{27, 40, 105, 139}, 0, strip, style, "ms")));
    slope = static_cast<IKnobMultiControl*>(
        surface->AddControl(std::make_unique<IKnobMultiControl>(&effect, 130, 40, 1, strip, Vertical, 4.0)));
    mode = static_cast<IKnobMultiControlText*>(surface->AddControl(
        std::make_unique<IKnobMultiControlText>(&effect, Rect{233, 40, 311, 139}, 2, strip, style, "")));
    effect.AttachEditor(std::move(graphics));
    surface->Tick();  // the first paint: everything drawn once
    effect.log.clear();
  }
};

}  // namespace tamblor
