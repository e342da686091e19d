// Confines the calling thread to a few of the cores it may run on (Linux),
// for the tests and benchmarks that show what the module does on a small
// machine: threads the caller starts from then on, the module's workers
// among them, inherit the mask.
#pragma once

#include <sched.h>

#include <stdexcept>

namespace tamblor::pinning {

// The calling thread on the last `cores` cores of its affinity mask while
// the object lives; put back as it was when dropped. Throws
// std::runtime_error when the mask has fewer cores or the system refuses.
class PinnedToCores {
 public:
  explicit PinnedToCores(int cores) {
    if (sched_getaffinity(0, sizeof before_, &before_) != 0 || CPU_COUNT(&before_) < cores)
      throw std::runtime_error("too few cores to pin to");
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = CPU_SETSIZE - 1, left = cores; cpu >= 0 && left > 0; --cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &pinned);
        --left;
      }
    }
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) throw std::runtime_error("sched_setaffinity refused");
  }
  ~PinnedToCores() { sched_setaffinity(0, sizeof before_, &before_); }
  PinnedToCores(const PinnedToCores&) = delete;
  PinnedToCores& operator=(const PinnedToCores&) = delete;

  // The cores the calling thread may run on now.
  static int AllowedCores() {
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  }

 private:
  cpu_set_t before_;
};

}  // namespace tamblor::pinning
