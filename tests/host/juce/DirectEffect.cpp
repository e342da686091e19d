/*
 * Runs the effect on plain sample vectors, cut into blocks by a plan, with detector state carried
 * from one call to the next until Reset.
 */
#include "DirectEffect.h"

#include "effect/Tamblor.h"

namespace tamblor {

DirectEffect::DirectEffect(double sampleRate) : effect_(std::make_unique<Tamblor>(nullptr)) {
  effect_->RecallPreset(0);
  effect_->SetSampleRate(sampleRate);
  effect_->OnReset();
}

// Defined here because the header only declares Tamblor, and unique_ptr needs the complete type to
// delete it.
DirectEffect::~DirectEffect() = default;

void DirectEffect::Reset() { effect_->OnReset(); }

std::vector<double> DirectEffect::Process(const std::vector<double>& input, const BlockPlan& plan) {
  std::vector<double> output(input.size());
  plan.ForEachBlock(input.size(), [&](std::size_t offset, int frames) {
    const double* inputs[] = {input.data() + offset};
    double* outputs[] = {output.data() + offset};
    effect_->ProcessSamples(inputs, outputs, frames);
  });
  return output;
}

}  // namespace tamblor
