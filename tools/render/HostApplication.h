// The host context handed to the plug-in's initialize: it names this program.
#pragma once

#include "tools/render/HostObject.h"
#include "vst3/abi/HostApplication.h"

namespace tamblor::render {

inline constexpr const char* kHostName = "Tamblor Render";

class HostApplication final : public HostObject<vst3::IHostApplication> {
 public:
  vst3::tresult VST3_CALLCONV getName(vst3::char16* name) override;
  // Messages between split components are not needed by a single-component plug-in.
  vst3::tresult VST3_CALLCONV createInstance(char* cid, char* iid, void** object) override;
};

}  // namespace tamblor::render
