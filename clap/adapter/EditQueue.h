// The editor's parameter edits on their way to the host: the main thread
// pushes gesture begins, values and gesture ends; process or flush, never at
// the same time as each other, takes them out and sends them as events.
// Neither side allocates, locks or waits.
#pragma once

#include <array>
#include <atomic>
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
  // Slots only gesture begins and ends may take: a host that does not flush
  // during a long drag loses values, never the end of a gesture it was told
  // began.
  static constexpr std::size_t kGestureReserve = 64;

  enum class Kind { Value, GestureBegin, GestureEnd };

  // Main thread. False, keeping nothing, when the edit does not fit: a value
  // needs a slot outside the reserve, a gesture begin two slots (its own and
  // its end's), a gesture end one.
  bool Push(const ClapEdit& edit, Kind kind) noexcept {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    const std::size_t free = kCapacity - 1 - (tail + kCapacity - head) % kCapacity;
    const std::size_t needed = kind == Kind::Value ? kGestureReserve + 1 : kind == Kind::GestureBegin ? 2 : 1;
    if (free < needed) return false;
    edits_[tail] = edit;
    tail_.store((tail + 1) % kCapacity, std::memory_order_release);
    return true;
  }

  // The consuming side (process or flush). False when the queue is empty.
  bool Peek(ClapEdit& edit) const noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    edit = edits_[head];
    return true;
  }
  void Pop() noexcept {
    head_.store((head_.load(std::memory_order_relaxed) + 1) % kCapacity, std::memory_order_release);
  }

 private:
  std::array<ClapEdit, kCapacity> edits_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace tamblor
