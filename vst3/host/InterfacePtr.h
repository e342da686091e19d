// Owning pointer to a VST 3 interface: releases its one reference when dropped.
// Used on one thread at a time, like the reference it holds.
#pragma once

#include <utility>

#include "vst3/abi/Unknown.h"

namespace vst3::host {

template <class Interface>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  // Takes over a reference the caller already holds.
  static InterfacePtr adopt(Interface* pointer) {
    InterfacePtr owned;
    owned.pointer_ = pointer;
    return owned;
  }
  ~InterfacePtr() { reset(); }

  InterfacePtr(InterfacePtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  InterfacePtr& operator=(InterfacePtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  InterfacePtr(const InterfacePtr&) = delete;
  InterfacePtr& operator=(const InterfacePtr&) = delete;

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  void reset() {
    if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->release();
  }

 private:
  Interface* pointer_ = nullptr;
};

// Asks an object for another of its interfaces; empty when it has none.
template <class Interface, class Object>
InterfacePtr<Interface> queryInterface(Object* object) {
  if (object == nullptr) return {};
  void* result = nullptr;
  if (object->queryInterface(Interface::iid.bytes, &result) != kResultOk || result == nullptr) return {};
  return InterfacePtr<Interface>::adopt(static_cast<Interface*>(result));
}

}  // namespace vst3::host
