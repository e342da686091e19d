#pragma once

#include <atomic>

// Hands a value from the plug-in side (any thread, the audio thread among
// them) to the user-interface thread without a lock: Post stores the latest
// value and raises a flag, Take on the UI thread lowers the flag and reads the
// value. Values posted between two takes collapse into the last one.
class PluginValueMailbox {
 public:
  void Post(double value) {
    value_.store(value, std::memory_order_relaxed);
    pending_.store(true, std::memory_order_release);
  }

  // True and the latest value when one was posted since the last take.
  bool Take(double& value) {
    if (!pending_.exchange(false, std::memory_order_acquire)) return false;
    value = value_.load(std::memory_order_relaxed);
    return true;
  }

 private:
  std::atomic<double> value_{0.0};
  std::atomic<bool> pending_{false};
  static_assert(std::atomic<double>::is_always_lock_free);
};
