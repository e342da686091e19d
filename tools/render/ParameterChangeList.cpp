/*
 * Keeps one queue per parameter identifier: addParameterData returns the existing queue or appends
 * a new one, and addPoint appends to it. The list owns its queues through unique_ptr, so their
 * addresses hold while the vector grows, and reference counts do not affect their lifetime.
 */
#include "tools/render/ParameterChangeList.h"

namespace tamblor::render {

std::int32_t VST3_CALLCONV ParameterValueQueue::getPointCount() { return static_cast<std::int32_t>(points_.size()); }

vst3::tresult VST3_CALLCONV ParameterValueQueue::getPoint(std::int32_t index, std::int32_t& offset,
                                                          vst3::ParamValue& value) {
  // An index out of range leaves offset and value untouched.
  if (index < 0 || index >= getPointCount()) return vst3::kResultFalse;
  offset = points_[static_cast<std::size_t>(index)].offset;
  value = points_[static_cast<std::size_t>(index)].value;
  return vst3::kResultOk;
}

vst3::tresult VST3_CALLCONV ParameterValueQueue::addPoint(std::int32_t offset, vst3::ParamValue value,
                                                          std::int32_t& index) {
  index = getPointCount();
  // Points stay in the order of the calls and are not sorted by offset.
  points_.push_back({offset, value});
  return vst3::kResultOk;
}

void ParameterChangeList::add_change(vst3::ParamID id, vst3::ParamValue normalized) {
  std::int32_t index = 0;
  // index serves twice, first for the queue and then for the point; neither is needed here. A
  // second change to the same parameter adds another point at offset 0.
  addParameterData(id, index)->addPoint(0, normalized, index);
}

std::int32_t VST3_CALLCONV ParameterChangeList::getParameterCount() {
  return static_cast<std::int32_t>(queues_.size());
}

vst3::IParamValueQueue* VST3_CALLCONV ParameterChangeList::getParameterData(std::int32_t index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return queues_[static_cast<std::size_t>(index)].get();
}

vst3::IParamValueQueue* VST3_CALLCONV ParameterChangeList::addParameterData(const vst3::ParamID& id,
                                                                            std::int32_t& index) {
  for (std::size_t i = 0; i < queues_.size(); ++i) {
    if (queues_[i]->getParameterId() == id) {
      index = static_cast<std::int32_t>(i);
      return queues_[i].get();
    }
  }
  index = getParameterCount();
  queues_.push_back(std::make_unique<ParameterValueQueue>(id));
  return queues_.back().get();
}

}  // namespace tamblor::render
