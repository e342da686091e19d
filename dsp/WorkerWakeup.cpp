#include "dsp/WorkerWakeup.h"

#include <climits>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Ombra
{
#ifdef _WIN32
  WorkerWakeup::WorkerWakeup()
    : semaphore(CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr))
  {
    if (semaphore == nullptr)
    {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateSemaphoreW");
    }
  }

  WorkerWakeup::~WorkerWakeup()
  {
    CloseHandle(semaphore);
  }

  void WorkerWakeup::post(std::int32_t count)
  {
    ReleaseSemaphore(semaphore, count, nullptr);
  }

  void WorkerWakeup::wait()
  {
    WaitForSingleObject(semaphore, INFINITE);
  }
#else
  namespace
  {
    void futex(std::atomic<std::int32_t>& word, int operation, std::int32_t value)
    {
      static_assert(sizeof(std::atomic<std::int32_t>) == sizeof(std::int32_t));
      syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&word), operation, value, nullptr, nullptr, 0);
    }
  }

  WorkerWakeup::WorkerWakeup() = default;

  WorkerWakeup::~WorkerWakeup() = default;

  void WorkerWakeup::post(std::int32_t count)
  {
    available.fetch_add(count);
    // Pairs with the sleeper's increment before it sleeps: either this load
    // sees the sleeper, or the sleeper's futex wait sees the new count and
    // does not sleep.
    if (sleepers.load() > 0)
    {
      futex(available, FUTEX_WAKE_PRIVATE, count);
    }
  }

  void WorkerWakeup::wait()
  {
    for (;;)
    {
      std::int32_t count = available.load();
      while (count > 0)
      {
        if (available.compare_exchange_weak(count, count - 1))
        {
          return;
        }
      }
      sleepers.fetch_add(1);
      futex(available, FUTEX_WAIT_PRIVATE, 0);
      sleepers.fetch_sub(1);
    }
  }
#endif
}
