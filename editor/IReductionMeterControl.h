#pragma once

#include <string>

#include "editor/IControl.h"
#include "editor/PeakHold.h"

namespace tamblor {

class GainReductionMeter;

// A horizontal gain-reduction meter: 0 dB at the left end of its track, the
// value of a scale parameter (a floor in decibels) at the right end. A row
// of small lamps lights up to the latest block's reduction, a bright mark
// stands at the peak-hold value, and the reduction is written as text right
// of the track. At every tick of the surface (OnIdle) it reads the meter and
// the scale parameter, and it becomes dirty only when what it shows changes.
// It has no parameter of its own and takes no mouse input.
class IReductionMeterControl : public IControl {
 public:
  // The text is drawn right-aligned in the style (its alignment is set here).
  IReductionMeterControl(IEffectBase* plugin, Rect rect, const GainReductionMeter& meter, int scaleParam,
                         const TextStyle& style);

  void OnIdle() override;
  bool Render(IGraphics& surface) override;
  bool HitTest(int /*x*/, int /*y*/) const override { return false; }

  // What the meter shows since the last tick.
  double Reduction() const { return reduction_; }
  double PeakMark() const { return peak_.Mark(); }
  const std::string& DisplayText() const { return text_; }
  const Rect& TrackRect() const { return track_; }
  const Rect& TextRect() const { return textRect_; }

 private:
  // Lit length of the lamp row and the mark's column, in pixels from the
  // lamps' left edge; the mark is −1 when it stands at 0 dB.
  struct Shown {
    int litLength = 0;
    int markColumn = -1;
    bool operator==(const Shown&) const = default;
  };

  int ColumnOf(double reduction) const;
  void DrawLamps(IGraphics& surface) const;

  const GainReductionMeter& meter_;
  int scaleParam_;
  Rect track_;     // the recessed well
  Rect lamps_;     // the lamp row inside it
  Rect textRect_;  // the reduction's text
  double reduction_ = 0.0;
  PeakHold peak_;
  Shown shown_;
  std::string text_;
};

}  // namespace tamblor
