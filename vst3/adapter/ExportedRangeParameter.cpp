/*
 * Converts between normalized and plain values by reading the effect parameter's range and shape
 * at each call.
 */
#include "vst3/adapter/ExportedRangeParameter.h"

namespace tamblor {

ExportedRangeParameter::ExportedRangeParameter(const vst3::ParameterDescription& description, const IParam& param)
    : RangeParameter({description, param.Minimum(), param.Maximum(), param.Value(), param.DisplayPrecision()}),
      param_(param) {
  // Runs after param_ is bound: a virtual conversion reached from here dispatches to this class's
  // overrides, which read param_.
  setDefaultPlain(param.Value());
}

vst3::ParamValue ExportedRangeParameter::toPlain(vst3::ParamValue normalized) const noexcept {
  return ShapedPlain(normalized, param_.Minimum(), param_.Maximum(), param_.Shape());
}

vst3::ParamValue ExportedRangeParameter::toNormalized(vst3::ParamValue plain) const noexcept {
  return param_.NormalizeValue(plain);
}

}  // namespace tamblor
