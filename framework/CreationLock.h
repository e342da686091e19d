#pragma once

#include <mutex>

namespace tamblor {

// The module-wide lock under which instances are constructed one at a time:
// construction touches process-wide caches, and hosts may create instances
// from several threads.
std::mutex& CreationLock();

// The result of make(), called under CreationLock.
template <class Make>
auto CreateAlone(Make&& make) {
  std::lock_guard lock(CreationLock());
  return make();
}

}  // namespace tamblor
