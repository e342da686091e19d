// queryInterface for objects that implement several interfaces: each offer
// pairs an identifier with the interface pointer (the adjusted sub-object)
// that answers it.
#pragma once

#include <initializer_list>

#include "vst3/abi/Unknown.h"

namespace vst3 {

struct InterfaceOffer {
  const Uid* iid;
  FUnknown* object;
};

// `object` is converted to the answered interface first, so the pointer
// handed out is that interface's sub-object. Answering FUnknown through one
// fixed interface keeps the object's identity.
template <class Answered, class Object>
InterfaceOffer offer(Object* object) noexcept {
  return {&Answered::iid, static_cast<FUnknown*>(static_cast<Answered*>(object))};
}

// Success: *obj = the matching pointer with one added reference, kResultOk.
// Failure: *obj = nullptr, kNoInterface.
inline tresult answerQuery(const char* iid, void** obj, std::initializer_list<InterfaceOffer> offers) noexcept {
  if (obj == nullptr) return kInvalidArgument;
  for (const InterfaceOffer& candidate : offers) {
    if (uidEquals(iid, *candidate.iid)) {
      candidate.object->addRef();
      *obj = candidate.object;
      return kResultOk;
    }
  }
  *obj = nullptr;
  return kNoInterface;
}

}  // namespace vst3
