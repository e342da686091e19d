// The editor's parameter edits on their way to the host: the main thread
// pushes gesture begins, values and gesture ends; process or flush takes them
// out and sends them as events. Both sides hold ParameterLock, so the queue
// itself does not synchronise; neither side allocates.
//
// Between two drains a parameter keeps only its latest value after its
// latest gesture begin or end: a drag of any length waits in one slot, and
// the host hears begin, the last value, end, in that order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tamblor {

struct ClapEdit {
  std::uint16_t type = 0;  // CLAP_EVENT_PARAM_GESTURE_BEGIN, _VALUE or _GESTURE_END
  std::uint32_t paramId = 0;
  double value = 0.0;  // plain, for a value
};

class ClapEditQueue {
 public:
  static constexpr std::size_t kCapacity = 1024;
  // Slots only gesture begins and ends may take: a host that does not drain
  // the queue while many parameters change loses values, never the end of a
  // gesture it was told began.
  static constexpr std::size_t kGestureReserve = 64;

  enum class Kind { Value, GestureBegin, GestureEnd };

  // False, keeping nothing, when the edit does not fit: a value that replaces
  // none needs a slot outside the reserve, a gesture begin two slots (its own
  // and its end's), a gesture end one.
  bool Push(const ClapEdit& edit, Kind kind) noexcept {
    if (kind == Kind::Value) {
      if (ClapEdit* waiting = WaitingValueOf(edit.paramId)) {
        waiting->value = edit.value;
        return true;
      }
    }
    const std::size_t needed = kind == Kind::Value ? kGestureReserve + 1 : kind == Kind::GestureBegin ? 2 : 1;
    if (kCapacity - 1 - size_ < needed) return false;
    slots_[(head_ + size_) % kCapacity] = Slot{edit, kind};
    ++size_;
    return true;
  }

  // False when the queue is empty.
  bool Peek(ClapEdit& edit) const noexcept {
    if (size_ == 0) return false;
    edit = slots_[head_].edit;
    return true;
  }
  void Pop() noexcept {
    if (size_ == 0) return;
    head_ = (head_ + 1) % kCapacity;
    --size_;
  }

 private:
  struct Slot {
    ClapEdit edit;
    Kind kind = Kind::Value;
  };

  // The parameter's newest edit when that is a value, else null.
  ClapEdit* WaitingValueOf(std::uint32_t paramId) noexcept {
    for (std::size_t back = size_; back > 0; --back) {
      Slot& slot = slots_[(head_ + back - 1) % kCapacity];
      if (slot.edit.paramId == paramId) return slot.kind == Kind::Value ? &slot.edit : nullptr;
    }
    return nullptr;
  }

  std::array<Slot, kCapacity> slots_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tamblor
