// Reference counting and interface lookup for the host's own objects. They
// live on the host's stack or in its members, owned by it; the count only
// tells whether the plug-in kept or released what it was given.
#pragma once

#include <atomic>

#include "vst3/abi/Unknown.h"

namespace vst3::host {

template <class Interface>
class HostObject : public Interface {
 public:
  // Any thread; lock-free, never allocates.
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

  // Any thread: references held by others beyond the owner's own one.
  std::uint32_t extraReferences() const { return references_ - 1; }

 private:
  std::atomic<std::uint32_t> references_{1};
};

}  // namespace vst3::host
