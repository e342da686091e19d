// Base of the objects the host hands to the plug-in. They live as long as the
// host's render and are owned by it; the plug-in's references are only counted.
#pragma once

#include <atomic>

#include "vst3/abi/Unknown.h"

namespace tamblor::render {

template <class Interface>
class HostObject : public Interface {
 public:
  vst3::tresult VST3_CALLCONV queryInterface(const char* iid, void** object) override {
    if (object == nullptr) return vst3::kInvalidArgument;
    if (vst3::uidEquals(iid, vst3::FUnknown::iid) || vst3::uidEquals(iid, Interface::iid)) {
      addRef();
      *object = static_cast<Interface*>(this);
      return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
  }
  std::uint32_t VST3_CALLCONV addRef() override { return ++references_; }
  std::uint32_t VST3_CALLCONV release() override { return --references_; }

 protected:
  HostObject() = default;
  ~HostObject() = default;

 private:
  std::atomic<std::uint32_t> references_{1};
};

}  // namespace tamblor::render
