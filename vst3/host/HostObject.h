// Reference counting and interface lookup for the test host's own objects.
// They live on the stack or in the fixture; the count only tells the tests
// whether the plug-in kept or released what it was given.
#pragma once

#include <atomic>

#include "vst3/abi/Unknown.h"

namespace vst3::host {

template <class Interface>
class HostObject : public Interface {
 public:
  tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override {
    if (obj == nullptr) return kInvalidArgument;
    if (uidEquals(iid, FUnknown::iid) || uidEquals(iid, Interface::iid)) {
      addRef();
      *obj = static_cast<Interface*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  std::uint32_t VST3_CALLCONV addRef() override { return ++references_; }
  std::uint32_t VST3_CALLCONV release() override { return --references_; }

  // References held by others beyond the owner's own one.
  std::uint32_t extraReferences() const { return references_ - 1; }

 private:
  std::atomic<std::uint32_t> references_{1};
};

}  // namespace vst3::host
