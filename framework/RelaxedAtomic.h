#pragma once

#include <atomic>

namespace tamblor {

// A single value that one thread may read while another writes it, with no
// ordering against anything else: enough for a value that stands alone.
// Unlike std::atomic it copies (the copy takes the value as it reads now), so
// a class holding one keeps its implicit copy and assignment.
template <class T>
class RelaxedAtomic {
 public:
  RelaxedAtomic() = default;
  RelaxedAtomic(T value) : value_(value) {}
  RelaxedAtomic(const RelaxedAtomic& other) : value_(other.Load()) {}
  RelaxedAtomic& operator=(const RelaxedAtomic& other) {
    Store(other.Load());
    return *this;
  }

  T Load() const { return value_.load(std::memory_order_relaxed); }
  void Store(T value) { value_.store(value, std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<T>::is_always_lock_free);

  std::atomic<T> value_{};
};

}  // namespace tamblor
