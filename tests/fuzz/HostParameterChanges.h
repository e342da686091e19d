// The parameter changes of one block as a careless host may build them: any
// identifier, repeated identifiers, queues without points, points in any
// order. Queue and point storage are stable while the block runs.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "tests/vst3/host/HostObject.h"
#include "vst3/abi/ParameterChanges.h"

namespace tamblor::fuzz {

class HostValueQueue final : public vst3::testhost::HostObject<vst3::IParamValueQueue> {
 public:
  explicit HostValueQueue(vst3::ParamID id) : id_(id) {}

  void Add(std::int32_t offset, vst3::ParamValue value) { points_.emplace_back(offset, value); }

  vst3::ParamID VST3_CALLCONV getParameterId() override { return id_; }
  std::int32_t VST3_CALLCONV getPointCount() override { return static_cast<std::int32_t>(points_.size()); }
  vst3::tresult VST3_CALLCONV getPoint(std::int32_t index, std::int32_t& offset, vst3::ParamValue& value) override {
    if (index < 0 || index >= getPointCount()) return vst3::kResultFalse;
    std::tie(offset, value) = points_[static_cast<std::size_t>(index)];
    return vst3::kResultTrue;
  }
  vst3::tresult VST3_CALLCONV addPoint(std::int32_t offset, vst3::ParamValue value, std::int32_t& index) override {
    Add(offset, value);
    index = getPointCount() - 1;
    return vst3::kResultTrue;
  }

 private:
  vst3::ParamID id_;
  std::vector<std::pair<std::int32_t, vst3::ParamValue>> points_;
};

class HostParameterChanges final : public vst3::testhost::HostObject<vst3::IParameterChanges> {
 public:
  // A new queue, even when one for the identifier exists.
  HostValueQueue& AddQueue(vst3::ParamID id) { return queues_.emplace_back(id); }

  std::int32_t VST3_CALLCONV getParameterCount() override { return static_cast<std::int32_t>(queues_.size()); }
  vst3::IParamValueQueue* VST3_CALLCONV getParameterData(std::int32_t index) override {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues_[static_cast<std::size_t>(index)];
  }
  vst3::IParamValueQueue* VST3_CALLCONV addParameterData(const vst3::ParamID& id, std::int32_t& index) override {
    index = getParameterCount();
    return &AddQueue(id);
  }

 private:
  std::deque<HostValueQueue> queues_;
};

}  // namespace tamblor::fuzz
