// The parameter changes of one block: one queue per parameter, points in
// offset order, as a host builds them; `addQueue` also builds what a careless
// host may send (repeated identifiers, points in any order).
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "vst3/abi/ParameterChanges.h"
#include "vst3/host/HostObject.h"

namespace vst3::host {

class ParamValueQueue final : public HostObject<IParamValueQueue> {
 public:
  explicit ParamValueQueue(ParamID id) : id_(id) {}

  // Reads on the audio thread inside process (no allocation); addPoint on
  // the host thread that builds the block, which allocates.
  ParamID VST3_CALLCONV getParameterId() override { return id_; }
  std::int32_t VST3_CALLCONV getPointCount() override { return static_cast<std::int32_t>(points_.size()); }
  tresult VST3_CALLCONV getPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) override {
    if (index < 0 || index >= getPointCount()) return kResultFalse;
    sampleOffset = points_[static_cast<std::size_t>(index)].first;
    value = points_[static_cast<std::size_t>(index)].second;
    return kResultTrue;
  }
  // Host thread, before the block: room for that many points, so that a
  // plug-in adding them to an output queue on the audio thread allocates nothing.
  void reserve(std::size_t points) { points_.reserve(points); }
  tresult VST3_CALLCONV addPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) override {
    points_.emplace_back(sampleOffset, value);
    index = getPointCount() - 1;
    return kResultTrue;
  }

 private:
  ParamID id_;
  std::vector<std::pair<std::int32_t, ParamValue>> points_;
};

class ParameterChanges final : public HostObject<IParameterChanges> {
 public:
  // Host thread, before the block: adds one point to the parameter's queue,
  // creating the queue first.
  ParameterChanges& add(ParamID id, std::int32_t offset, ParamValue value) {
    std::int32_t index = 0;
    addParameterData(id, index)->addPoint(offset, value, index);
    return *this;
  }
  // A new queue, even when the identifier has one already.
  ParamValueQueue& addQueue(ParamID id) { return queues_.emplace_back(id); }
  // A queue without points, which a plug-in must skip.
  ParameterChanges& addEmpty(ParamID id) {
    std::int32_t index = 0;
    addParameterData(id, index);
    return *this;
  }

  // The plug-in's reads, on the audio thread inside process; never allocate.
  // addParameterData allocates a new queue: host thread only.
  std::int32_t VST3_CALLCONV getParameterCount() override { return static_cast<std::int32_t>(queues_.size()); }
  IParamValueQueue* VST3_CALLCONV getParameterData(std::int32_t index) override {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues_[static_cast<std::size_t>(index)];
  }
  IParamValueQueue* VST3_CALLCONV addParameterData(const ParamID& id, std::int32_t& index) override {
    for (std::size_t i = 0; i < queues_.size(); ++i) {
      if (queues_[i].getParameterId() == id) {
        index = static_cast<std::int32_t>(i);
        return &queues_[i];
      }
    }
    queues_.emplace_back(id);
    index = getParameterCount() - 1;
    return &queues_.back();
  }

 private:
  std::deque<ParamValueQueue> queues_;  // stable addresses while growing
};

}  // namespace vst3::host
