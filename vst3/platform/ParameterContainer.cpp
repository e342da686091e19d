/*
 * Owns the parameters and finds them by position or by identifier.
 */
#include "vst3/platform/ParameterContainer.h"

namespace vst3 {

Parameter* ParameterContainer::add(std::unique_ptr<Parameter> parameter) {
  // Growing the vector moves only the unique_ptrs, so returned pointers stay valid until
  // removeAll.
  parameters_.push_back(std::move(parameter));
  return parameters_.back().get();
}

Parameter* ParameterContainer::atIndex(std::int32_t index) const noexcept {
  if (index < 0 || index >= count()) return nullptr;
  return parameters_[static_cast<std::size_t>(index)].get();
}

Parameter* ParameterContainer::byId(ParamID id) const noexcept {
  // A linear search; with duplicate identifiers the first one added wins.
  for (const auto& parameter : parameters_)
    if (parameter->id() == id) return parameter.get();
  return nullptr;
}

}  // namespace vst3
