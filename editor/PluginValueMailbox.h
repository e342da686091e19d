#pragma once

#include <atomic>

namespace tamblor {

// A parameter value as the plug-in posts it: normalized, and the plain value
// the parameter holds (NaN when the poster gave only the normalized one).
struct PostedValue {
  double normalized = 0.0;
  double plain = 0.0;
};

// Hands a value from the plug-in side (any thread, the audio thread among
// them) to the user-interface thread without a lock: Post stores the latest
// value and raises a flag, Take on the UI thread lowers the flag and reads the
// value. Values posted between two takes collapse into the last one; a take
// that overlaps a post may pair the two halves of different posts, but the
// flag is raised again and the next take reads the later post whole.
class PluginValueMailbox {
 public:
  void Post(PostedValue value) {
    normalized_.store(value.normalized, std::memory_order_relaxed);
    plain_.store(value.plain, std::memory_order_relaxed);
    pending_.store(true, std::memory_order_release);
  }

  // True and the latest value when one was posted since the last take.
  bool Take(PostedValue& value) {
    if (!pending_.exchange(false, std::memory_order_acquire)) return false;
    value = {normalized_.load(std::memory_order_relaxed), plain_.load(std::memory_order_relaxed)};
    return true;
  }

 private:
  std::atomic<double> normalized_{0.0};
  std::atomic<double> plain_{0.0};
  std::atomic<bool> pending_{false};
  static_assert(std::atomic<double>::is_always_lock_free);
};

}  // namespace tamblor
