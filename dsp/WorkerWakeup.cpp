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

namespace Ombra {
#ifdef _WIN32
WorkerWakeup::WorkerWakeup() : semaphore(CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr)) {
  if (semaphore == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateSemaphoreW");
  }
}

WorkerWakeup::~WorkerWakeup() { CloseHandle(semaphore); }

void WorkerWakeup::post(std::int32_t count) { ReleaseSemaphore(semaphore, count, nullptr); }

void WorkerWakeup::wait(std::chrono::nanoseconds) { WaitForSingleObject(semaphore, INFINITE); }
#else
namespace {
void futex(std::atomic<std::int32_t>& word, int operation, std::int32_t value) {
  static_assert(sizeof(std::atomic<std::int32_t>) == sizeof(std::int32_t));
  syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&word), operation, value, nullptr, nullptr, 0);
}

/// A pause in a polling loop, which leaves the core's other hardware
/// thread (perhaps the audio thread) most of the core.
void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}
}  // namespace

WorkerWakeup::WorkerWakeup() = default;

WorkerWakeup::~WorkerWakeup() = default;

void WorkerWakeup::post(std::int32_t count) {
  available.fetch_add(count);
  // Pairs with the decrement of a poller that stops and the increment of
  // a worker going to sleep: either these loads see them, or that worker
  // finds the new count afterwards (its try_take, or its futex wait, which
  // then does not sleep). A poller seen here takes one wake-up itself.
  const std::int32_t unpolled = count - pollers.load();
  if (unpolled > 0 && sleepers.load() > 0) {
    futex(available, FUTEX_WAKE_PRIVATE, unpolled);
  }
}

bool WorkerWakeup::try_take() {
  std::int32_t count = available.load();
  while (count > 0) {
    if (available.compare_exchange_weak(count, count - 1)) {
      return true;
    }
  }
  return false;
}

bool WorkerWakeup::poll(std::chrono::nanoseconds poll_for) {
  std::int32_t none = 0;
  if (poll_for <= std::chrono::nanoseconds::zero() || !pollers.compare_exchange_strong(none, 1)) {
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + poll_for;
  bool taken = false;
  for (std::uint32_t round = 1; !(taken = try_take()); ++round) {
    // The clock now and then: reading it costs more than a test.
    if (round % 1024 == 0 && std::chrono::steady_clock::now() >= until) {
      break;
    }
    relax();
  }
  pollers.fetch_sub(1);
  // Posts that saw this poller woke nobody for the wake-up it took; any
  // beyond it go to the sleepers.
  const std::int32_t left = available.load();
  if (taken && left > 0 && sleepers.load() > 0) {
    futex(available, FUTEX_WAKE_PRIVATE, left);
  }
  return taken;
}

void WorkerWakeup::wait(std::chrono::nanoseconds poll_for) {
  if (poll(poll_for)) {
    return;
  }
  while (!try_take()) {
    sleepers.fetch_add(1);
    futex(available, FUTEX_WAIT_PRIVATE, 0);
    sleepers.fetch_sub(1);
  }
}
#endif
}  // namespace Ombra
