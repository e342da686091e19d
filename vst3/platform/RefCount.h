// The reference count of an interface object. Hosts add and drop references
// from several threads, so the count is atomic; a new object starts at 1.
#pragma once

#include <atomic>
#include <cstdint>

namespace vst3 {

class RefCount {
 public:
  std::uint32_t increment() noexcept { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Returns the new count; the owner destroys itself when it reaches 0.
  std::uint32_t decrement() noexcept { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<std::uint32_t> count_{1};
};

}  // namespace vst3
