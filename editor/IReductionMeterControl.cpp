#include "editor/IReductionMeterControl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "editor/IGraphics.h"
#include "framework/GainReductionMeter.h"
#include "framework/IEffectBase.h"

namespace tamblor {

namespace {

constexpr int kTextWidth = 64;  // "-80.0 dB" in the value texts' style, with room
constexpr int kTextGap = 8;
constexpr int kTrackInset = 2;  // the well's margin above and below
constexpr int kLampInset = 2;   // the well's rim around the lamps
constexpr int kLampPitch = 4;   // three lit columns and a dark gap
constexpr int kMarkWidth = 2;

// The panel's colours: black wells with a warm hairline along the lower rim,
// the knobs' orange lamps with a brighter core, and their dark lenses.
constexpr Color kWell{150, 0, 0, 0};
constexpr Color kWellTopEdge{200, 0, 0, 0};
constexpr Color kWellLowerRim{40, 255, 242, 217};
constexpr Color kLampLit{255, 255, 143, 26};
constexpr Color kLampLitCore{255, 255, 199, 102};
constexpr Color kLampDark{255, 41, 26, 15};
constexpr Color kLampDarkCore{255, 52, 34, 20};
constexpr Color kMark{255, 255, 232, 190};

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string ReductionText(double reduction) {
  char text[32];
  // Rounded as shown, so that a trace of reduction does not read "-0.0".
  const double shown = std::round(reduction * 10.0) / 10.0;
  std::snprintf(text, sizeof text, "%.1f dB", shown == 0.0 ? 0.0 : shown);
  return text;
}

}  // namespace

IReductionMeterControl::IReductionMeterControl(IEffectBase* plugin, Rect rect, const GainReductionMeter& meter,
                                               int scaleParam, const TextStyle& style)
    : IControl(plugin, rect, -1, BlendMode{BlendAlpha, 1.0f}),
      meter_(meter),
      scaleParam_(scaleParam),
      track_{rect.L, rect.T + kTrackInset, rect.R - kTextWidth - kTextGap, rect.B - kTrackInset},
      lamps_{track_.L + kLampInset, track_.T + kLampInset, track_.R - kLampInset, track_.B - kLampInset},
      // The text's top such that its line is centred on the track.
      textRect_{rect.R - kTextWidth, (rect.T + rect.B - style.size) / 2 - 1, rect.R, rect.B},
      text_(ReductionText(0.0)) {
  textStyle_ = style;
  textStyle_.alignment = AlignRight;
}

int IReductionMeterControl::ColumnOf(double reduction) const {
  const IParam* scale = plugin_ ? plugin_->Parameter(scaleParam_) : nullptr;
  const double floor = scale ? scale->Value() : GainReductionMeter::kDeepestDecibels;
  double fraction = 0.0;
  if (reduction < 0.0) fraction = floor < 0.0 ? reduction / floor : 1.0;  // a floor of 0 dB: any reduction is full
  if (!(fraction < 1.0)) fraction = 1.0;
  return int(std::lround(fraction * lamps_.W()));
}

void IReductionMeterControl::OnIdle() {
  reduction_ = meter_.LargestReductionDecibels();
  peak_.Update(reduction_, SteadySeconds());
  const int markColumn = ColumnOf(peak_.Mark());
  const Shown now{ColumnOf(reduction_), markColumn > 0 ? std::max(markColumn - kMarkWidth, 0) : -1};
  std::string text = ReductionText(reduction_);
  if (now == shown_ && text == text_) return;
  shown_ = now;
  text_ = std::move(text);
  MarkDirty(false);
}

void IReductionMeterControl::DrawLamps(IGraphics& surface) const {
  const int coreTop = lamps_.T + lamps_.H() / 4, coreBottom = lamps_.B - lamps_.H() / 4;
  for (int x = lamps_.L; x < lamps_.R; x += kLampPitch) {
    const int right = std::min(x + kLampPitch - 1, int(lamps_.R));
    const bool lit = (x - lamps_.L) * 2 + (right - x) < shown_.litLength * 2;  // its centre is under the bar
    surface.FillRect(Rect{x, lamps_.T, right, lamps_.B}, lit ? kLampLit : kLampDark);
    surface.FillRect(Rect{x, coreTop, right, coreBottom}, lit ? kLampLitCore : kLampDarkCore);
  }
}

bool IReductionMeterControl::Render(IGraphics& surface) {
  surface.FillRect(track_, kWell);
  surface.FillRect(Rect{track_.L, track_.T, track_.R, track_.T + 1}, kWellTopEdge);
  surface.FillRect(Rect{track_.L, track_.B - 1, track_.R, track_.B}, kWellLowerRim);
  DrawLamps(surface);
  if (shown_.markColumn >= 0) {
    const int x = lamps_.L + shown_.markColumn;
    surface.FillRect(Rect{x, track_.T + 1, x + kMarkWidth, track_.B - 1}, kMark);
  }
  Rect text = textRect_;
  return surface.RenderText(textStyle_, text_.c_str(), text, false);
}

}  // namespace tamblor
