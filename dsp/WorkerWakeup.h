#pragma once

#include <atomic>
#include <cstdint>

namespace Ombra
{
  /// Counting wake-up for worker threads. `post` is safe on a real-time
  /// thread: it takes no lock and allocates nothing; at most it makes the one
  /// system call that wakes a sleeping worker (a futex on Linux, a semaphore
  /// release on Windows), and none while no worker sleeps (Linux).
  ///
  /// Not std::counting_semaphore: libstdc++ 12 wakes every waiter with a
  /// futex call on each release, sleepers or not, and on Windows its atomic
  /// wait falls back to a mutex and a condition variable.
  class WorkerWakeup
  {
  public:
    WorkerWakeup();
    ~WorkerWakeup();

    WorkerWakeup(const WorkerWakeup&) = delete;
    WorkerWakeup& operator=(const WorkerWakeup&) = delete;

    /// Adds `count` wake-ups and wakes as many sleeping workers.
    void post(std::int32_t count = 1);
    /// Sleeps until a wake-up is available and takes it.
    void wait();

  private:
#ifdef _WIN32
    void* semaphore;
#else
    std::atomic<std::int32_t> available{0};
    std::atomic<std::int32_t> sleepers{0};
#endif
  };
}
