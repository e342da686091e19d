#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tamblor {

// Where a bypass switch stands between the processed and the unprocessed
// signal: a linear crossfade of a fixed time, counted in whole frames so that
// it ends exactly on either side and a switch back in the middle turns the
// fade around where it stands. Audio thread, under ParameterLock.
class BypassFade {
 public:
  static constexpr double kSeconds = 0.005;

  // The fade's length at a rate, at least one frame; the fade stands at the
  // side `bypassed` leads to.
  void SetRate(double rate, bool bypassed) {
    length_ = static_cast<std::int32_t>(std::clamp(std::lround(rate * kSeconds), 1L, 1L << 20));
    Settle(bypassed);
  }
  // Ends a fade where `bypassed` leads, until the first frame after it:
  // nothing has been heard yet to fade from, so the bypass as it stands then
  // takes effect at once.
  void Settle(bool bypassed) {
    position_ = bypassed ? 0 : length_;
    started_ = false;
  }
  void Start(bool bypassed) {
    if (!started_) Settle(bypassed);
    started_ = true;
  }

  // Frames until the fade towards `bypassed` has ended; 0 once it has.
  std::int32_t FramesLeft(bool bypassed) const { return bypassed ? position_ : length_ - position_; }
  // The processed signal's weight at the frame-th frame (from 0) of the
  // fade's next frames towards `bypassed`: the step happens on the frame
  // where the switch arrives.
  double ProcessedWeight(bool bypassed, std::int32_t frame) const {
    const std::int32_t step = frame + 1;
    return static_cast<double>(bypassed ? position_ - step : position_ + step) / length_;
  }
  void Advance(bool bypassed, std::int32_t frames) {
    position_ = std::clamp(bypassed ? position_ - frames : position_ + frames, 0, length_);
  }

 private:
  std::int32_t length_ = 1;
  std::int32_t position_ = 1;
  bool started_ = false;
};

}  // namespace tamblor
