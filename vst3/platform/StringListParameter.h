// A discrete parameter whose steps are named entries ("off", "on").
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "vst3/platform/Parameter.h"

namespace vst3 {

class StringListParameter : public Parameter {
 public:
  // The step count and the list flag follow from the entries.
  StringListParameter(ParameterDescription description, std::vector<std::string> entries);

  ParamValue toPlain(ParamValue normalized) const noexcept override;
  ParamValue toNormalized(ParamValue plain) const noexcept override;
  void toString(ParamValue normalized, String128 text) const noexcept override;
  // Only an exact entry text is accepted.
  bool fromString(const char16* text, ParamValue& normalized) const override;

 private:
  static ParameterDescription listDescription(ParameterDescription description, std::size_t entryCount);

  std::vector<std::string> entries_;
};

}  // namespace vst3
