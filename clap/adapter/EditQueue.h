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

  // Main thread. False, keeping nothing, when the queue is full.
  bool Push(const ClapEdit& edit) noexcept {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % kCapacity;
    if (next == head_.load(std::memory_order_acquire)) return false;
    edits_[tail] = edit;
    tail_.store(next, std::memory_order_release);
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
