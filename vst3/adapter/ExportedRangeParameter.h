// The exported form of a continuous or integer effect parameter. Every
// conversion the host asks for goes through the effect parameter's own
// shaped mapping, so the host's default, its "reset to default" and its
// display agree with what the plug-in shows. Its default is the value the
// parameter holds when it is exported.
#pragma once

#include "framework/IParam.h"
#include "vst3/platform/RangeParameter.h"

namespace tamblor {

class ExportedRangeParameter : public vst3::RangeParameter {
 public:
  ExportedRangeParameter(const vst3::ParameterDescription& description, const IParam& param);

  vst3::ParamValue toPlain(vst3::ParamValue normalized) const noexcept override;
  vst3::ParamValue toNormalized(vst3::ParamValue plain) const noexcept override;

 private:
  const IParam& param_;
};

}  // namespace tamblor
