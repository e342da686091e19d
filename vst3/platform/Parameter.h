// An exported parameter: its description for the host and its normalized
// value. This plain form maps normalized and plain values one to one; the
// range and string-list forms refine the conversions.
#pragma once

#include <string_view>

#include "vst3/abi/EditController.h"

namespace vst3 {

// Discrete parameters (stepCount n > 0): normalized -> step is
// min(n, floor(normalized * (n + 1))), step -> normalized is step / n.
std::int32_t stepOfNormalized(ParamValue normalized, std::int32_t stepCount) noexcept;
ParamValue normalizedOfStep(std::int32_t step, std::int32_t stepCount) noexcept;

struct ParameterDescription {
  ParamID id = 0;
  std::string_view title;
  std::string_view units;
  std::int32_t stepCount = 0;
  ParamValue defaultNormalized = 0.0;
  std::int32_t flags = 0;
  UnitID unitId = kRootUnitId;
};

class Parameter {
 public:
  explicit Parameter(const ParameterDescription& description);
  virtual ~Parameter() = default;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  const ParameterInfo& info() const noexcept { return info_; }
  ParamID id() const noexcept { return info_.id; }

  ParamValue normalized() const noexcept { return value_; }
  // Limits to [0, 1]; returns whether the value changed.
  bool setNormalized(ParamValue normalized) noexcept;

  virtual ParamValue toPlain(ParamValue normalized) const noexcept;
  virtual ParamValue toNormalized(ParamValue plain) const noexcept;
  virtual void toString(ParamValue normalized, String128 text) const noexcept;
  // Parses text into a normalized value; false leaves `normalized` alone.
  virtual bool fromString(const char16* text, ParamValue& normalized) const;

 protected:
  ParameterInfo info_;

 private:
  ParamValue value_;
};

}  // namespace vst3
