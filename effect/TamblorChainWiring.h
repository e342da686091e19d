#pragma once

#include "dsp/ApplyGainFilter.h"
#include "dsp/AttackReleaseFilter.h"
#include "dsp/DryWetFilter.h"
#include "dsp/GainMaxColoredExpanderFilter.h"
#include "dsp/PointerFilters.h"
#include "dsp/PowerFilter.h"
#include "dsp/VolumeFilter.h"

namespace tamblor {

// The filters of the effect's chain, in processing order.
struct TamblorChainFilters {
  Ombra::InPointerFilter& input;
  Ombra::PowerFilter& power;
  Ombra::AttackReleaseFilter& attack_release;
  Ombra::GainMaxColoredExpanderFilter& gain;
  Ombra::ApplyGainFilter& apply_gain;
  Ombra::VolumeFilter& volume;
  Ombra::DryWetFilter& dry_wet;
  Ombra::OutPointerFilter& output;
};

// Wires the chain: the input's power, smoothed by attack and release, gives
// the curve's gain, which is applied to the input; the makeup volume follows,
// then the mix of that with the input, which the output takes.
void ConnectTamblorChain(const TamblorChainFilters& filters);

}  // namespace tamblor
