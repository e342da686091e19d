#pragma once

#include <memory>
#include <vector>

#include "BlockPlan.h"

namespace tamblor {

class Tamblor;

// The effect run by itself, without any host or plug-in interface: the
// reference the hosted plug-in's audio must match. It is set up as a host
// sets up the plug-in: first factory preset, sample rate, reset.
class DirectEffect {
 public:
  explicit DirectEffect(double sampleRate);
  ~DirectEffect();
  DirectEffect(const DirectEffect&) = delete;
  DirectEffect& operator=(const DirectEffect&) = delete;

  // Restarts the detector, as the host's processing setup does.
  void Reset();
  std::vector<double> Process(const std::vector<double>& input, const BlockPlan& plan);

 private:
  std::unique_ptr<Tamblor> effect_;
};

}  // namespace tamblor
