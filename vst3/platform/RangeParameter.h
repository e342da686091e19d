// A parameter over a plain range [minimum, maximum]. The conversions are
// linear here; a subclass with another mapping overrides toPlain and
// toNormalized and calls setDefaultPlain again from its own constructor.
#pragma once

#include "vst3/platform/Parameter.h"

namespace vst3 {

struct RangeDescription {
  ParameterDescription parameter;
  ParamValue minimum = 0.0;
  ParamValue maximum = 1.0;
  ParamValue defaultPlain = 0.0;
  std::int32_t precision = 1;  // decimals shown
};

class RangeParameter : public Parameter {
 public:
  explicit RangeParameter(const RangeDescription& description);

  ParamValue minimum() const noexcept { return minimum_; }
  ParamValue maximum() const noexcept { return maximum_; }

  // Sets the default normalized value, and the current value, from a plain
  // default through this object's toNormalized.
  void setDefaultPlain(ParamValue plain) noexcept;

  ParamValue toPlain(ParamValue normalized) const noexcept override;
  ParamValue toNormalized(ParamValue plain) const noexcept override;
  void toString(ParamValue normalized, String128 text) const noexcept override;
  // A number, limited to the range, then made normalized.
  bool fromString(const char16* text, ParamValue& normalized) const override;

 private:
  ParamValue minimum_;
  ParamValue maximum_;
  std::int32_t precision_;
};

}  // namespace vst3
