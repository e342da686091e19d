// Parameter changes the host delivers with each processing block.
#pragma once

#include "vst3/abi/Unknown.h"

namespace vst3 {

// Carries parameter automation into and out of a processing block. IParameterChanges holds a queue
// per changed parameter, and a queue holds points, each a value at a sample offset within the
// block. A reader walks both by index; a writer gets a queue from addParameterData, then calls
// addPoint on it.
class IParamValueQueue : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

  // [audio thread]
  virtual ParamID VST3_CALLCONV getParameterId() = 0;
  virtual std::int32_t VST3_CALLCONV getPointCount() = 0;
  virtual tresult VST3_CALLCONV getPoint(std::int32_t index, std::int32_t& sampleOffset, ParamValue& value) = 0;
  virtual tresult VST3_CALLCONV addPoint(std::int32_t sampleOffset, ParamValue value, std::int32_t& index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

  // [audio thread]
  virtual std::int32_t VST3_CALLCONV getParameterCount() = 0;
  virtual IParamValueQueue* VST3_CALLCONV getParameterData(std::int32_t index) = 0;
  virtual IParamValueQueue* VST3_CALLCONV addParameterData(const ParamID& id, std::int32_t& index) = 0;
};

}  // namespace vst3
