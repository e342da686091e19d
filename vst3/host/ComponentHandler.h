// Records the edits the plug-in reports to the host.
#pragma once

#include <string>
#include <vector>

#include "vst3/abi/EditController.h"
#include "vst3/host/HostObject.h"

namespace vst3::host {

struct RecordedEdit {
  std::string call;  // "begin", "perform", "end", "restart"
  ParamID id;
  ParamValue value;
};

class ComponentHandler : public HostObject<IComponentHandler> {
 public:
  // The plug-in's thread of the edit (editor or host thread, never the audio
  // thread: recording allocates); not from two threads at once.
  tresult VST3_CALLCONV beginEdit(ParamID id) override { return record("begin", id, 0.0); }
  tresult VST3_CALLCONV performEdit(ParamID id, ParamValue value) override { return record("perform", id, value); }
  tresult VST3_CALLCONV endEdit(ParamID id) override { return record("end", id, 0.0); }
  tresult VST3_CALLCONV restartComponent(std::int32_t flags) override {
    return record("restart", 0, static_cast<ParamValue>(flags));
  }

  // Read by the host once the plug-in has stopped editing.
  std::vector<RecordedEdit> edits;

 private:
  tresult record(const char* call, ParamID id, ParamValue value) {
    edits.push_back({call, id, value});
    return kResultOk;
  }
};

}  // namespace vst3::host
