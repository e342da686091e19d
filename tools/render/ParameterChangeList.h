// The parameter changes the host hands to one process call: one queue per
// parameter, each with its points (sample offset and normalized value).
#pragma once

#include <memory>
#include <vector>

#include "tools/render/HostObject.h"
#include "vst3/abi/ParameterChanges.h"

namespace tamblor::render {

class ParameterValueQueue final : public HostObject<vst3::IParamValueQueue> {
 public:
  explicit ParameterValueQueue(vst3::ParamID id) : id_(id) {}

  vst3::ParamID VST3_CALLCONV getParameterId() override { return id_; }
  std::int32_t VST3_CALLCONV getPointCount() override;
  vst3::tresult VST3_CALLCONV getPoint(std::int32_t index, std::int32_t& offset, vst3::ParamValue& value) override;
  vst3::tresult VST3_CALLCONV addPoint(std::int32_t offset, vst3::ParamValue value, std::int32_t& index) override;

 private:
  struct Point {
    std::int32_t offset;
    vst3::ParamValue value;
  };
  vst3::ParamID id_;
  std::vector<Point> points_;
};

class ParameterChangeList final : public HostObject<vst3::IParameterChanges> {
 public:
  // A change for the whole block: one point at offset 0.
  void add_change(vst3::ParamID id, vst3::ParamValue normalized);
  bool empty() const { return queues_.empty(); }

  std::int32_t VST3_CALLCONV getParameterCount() override;
  vst3::IParamValueQueue* VST3_CALLCONV getParameterData(std::int32_t index) override;
  vst3::IParamValueQueue* VST3_CALLCONV addParameterData(const vst3::ParamID& id, std::int32_t& index) override;

 private:
  std::vector<std::unique_ptr<ParameterValueQueue>> queues_;
};

}  // namespace tamblor::render
