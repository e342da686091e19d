// The host side of edits: an offline render has no user editing, so edits
// from the plug-in are accepted and have nothing to update.
#pragma once

#include "tools/render/HostObject.h"
#include "vst3/abi/EditController.h"

namespace tamblor::render {

class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
 public:
  vst3::tresult VST3_CALLCONV beginEdit(vst3::ParamID) override { return vst3::kResultOk; }
  vst3::tresult VST3_CALLCONV performEdit(vst3::ParamID, vst3::ParamValue) override { return vst3::kResultOk; }
  vst3::tresult VST3_CALLCONV endEdit(vst3::ParamID) override { return vst3::kResultOk; }
  vst3::tresult VST3_CALLCONV restartComponent(std::int32_t) override { return vst3::kResultOk; }
};

}  // namespace tamblor::render
