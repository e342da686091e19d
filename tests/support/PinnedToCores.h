// Confines the process to a few of the cores it may run on, for the tests
// and benchmarks that show what the module does on a small machine. On
// Linux the calling thread is confined, and the threads it starts from
// then on (the module's workers among them) inherit its mask; on Windows
// the whole process.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#endif

#include <stdexcept>

namespace tamblor::pinning {

// Confined to the last `cores` cores of the mask while the object lives;
// put back as it was when dropped. Throws std::runtime_error when the mask
// has fewer cores or the system refuses.
class PinnedToCores {
 public:
  explicit PinnedToCores(int cores) {
    if (AllowedCores() < cores) throw std::runtime_error("too few cores to pin to");
#if defined(_WIN32)
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &before_, &system);
    DWORD_PTR pinned = 0;
    for (int bit = 8 * sizeof(DWORD_PTR) - 1, left = cores; bit >= 0 && left > 0; --bit) {
      const DWORD_PTR core = DWORD_PTR{1} << bit;
      if ((before_ & core) != 0) {
        pinned |= core;
        --left;
      }
    }
    if (!SetProcessAffinityMask(GetCurrentProcess(), pinned))
      throw std::runtime_error("SetProcessAffinityMask refused");
#else
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = CPU_SETSIZE - 1, left = cores; cpu >= 0 && left > 0; --cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &pinned);
        --left;
      }
    }
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) throw std::runtime_error("sched_setaffinity refused");
#endif
  }
  ~PinnedToCores() {
#if defined(_WIN32)
    SetProcessAffinityMask(GetCurrentProcess(), before_);
#else
    sched_setaffinity(0, sizeof before_, &before_);
#endif
  }
  PinnedToCores(const PinnedToCores&) = delete;
  PinnedToCores& operator=(const PinnedToCores&) = delete;

  // The cores the caller may run on now.
  static int AllowedCores() {
#if defined(_WIN32)
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    int count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
#else
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
#endif
  }

 private:
#if defined(_WIN32)
  DWORD_PTR before_ = 0;
#else
  cpu_set_t before_;
#endif
};

}  // namespace tamblor::pinning
