// The exported parameters, in the order the host indexes them.
#pragma once

#include <memory>
#include <vector>

#include "vst3/platform/Parameter.h"

namespace vst3 {

class ParameterContainer {
 public:
  // Takes ownership; returns the stored parameter.
  Parameter* add(std::unique_ptr<Parameter> parameter);
  void removeAll() noexcept { parameters_.clear(); }

  std::int32_t count() const noexcept { return static_cast<std::int32_t>(parameters_.size()); }
  // Null for an index or identifier that is not exported.
  Parameter* atIndex(std::int32_t index) const noexcept;
  Parameter* byId(ParamID id) const noexcept;

 private:
  std::vector<std::unique_ptr<Parameter>> parameters_;
};

}  // namespace vst3
