#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Ombra {
/// Counting wake-up for worker threads. `post` is safe on a real-time
/// thread: it takes no lock and allocates nothing; at most it makes the one
/// system call that wakes a sleeping worker (a futex on Linux, a semaphore
/// release on Windows), and none while no worker sleeps or a polling
/// worker takes the wake-up (Linux).
///
/// A wake-up costs the poster tens of microseconds on some virtual
/// machines, so one waiting worker at a time polls for a while before it
/// sleeps (Linux): requests that follow each other closely (automation)
/// then need no system call, and only the first one after a quiet spell
/// wakes.
///
/// Not std::counting_semaphore: libstdc++ 12 wakes every waiter with a
/// futex call on each release, sleepers or not, and on Windows its atomic
/// wait falls back to a mutex and a condition variable.
class WorkerWakeup {
 public:
  WorkerWakeup();
  ~WorkerWakeup();

  WorkerWakeup(const WorkerWakeup&) = delete;
  WorkerWakeup& operator=(const WorkerWakeup&) = delete;

  /// Adds `count` wake-ups and wakes as many sleeping workers, less one for
  /// a polling worker, which takes its wake-up itself.
  void post(std::int32_t count = 1);
  /// Sleeps until a wake-up is available and takes it; polls for it first
  /// for up to `poll_for` when no other worker polls.
  void wait(std::chrono::nanoseconds poll_for = std::chrono::nanoseconds::zero());

 private:
#ifdef _WIN32
  void* semaphore;
#else
  /// Takes one wake-up if one is available.
  bool try_take();
  /// Polls for a wake-up for up to `poll_for`, unless another worker polls
  /// already; true when it took one.
  bool poll(std::chrono::nanoseconds poll_for);

  /// On a cache line of their own, apart from the data of the pool's
  /// mutex, which the workers write while the audio thread posts.
  alignas(64) std::atomic<std::int32_t> available{0};
  std::atomic<std::int32_t> sleepers{0};
  /// Workers polling: at most one, which takes the next wake-up without a
  /// system call from the poster.
  std::atomic<std::int32_t> pollers{0};
#endif
};
}  // namespace Ombra
