// The host context: answers IHostApplication with a configurable name.
#pragma once

#include <string>

#include "vst3/abi/HostApplication.h"
#include "vst3/host/HostObject.h"

namespace vst3::host {

class HostApplication : public HostObject<IHostApplication> {
 public:
  // Host thread, before the object is handed to the plug-in.
  explicit HostApplication(std::u16string name = u"Tamblor Test Host") : name_(std::move(name)) {}

  // Any thread; never allocates. `name` holds 128 units.
  tresult VST3_CALLCONV getName(char16* name) override {
    if (name == nullptr) return kInvalidArgument;
    const std::size_t length = std::min<std::size_t>(name_.size(), 127);
    name_.copy(name, length);
    name[length] = u'\0';
    return kResultOk;
  }
  // Any thread: this host makes no objects for the plug-in.
  tresult VST3_CALLCONV createInstance(char*, char*, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
  }

 private:
  std::u16string name_;
};

}  // namespace vst3::host
