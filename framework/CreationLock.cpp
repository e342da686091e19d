/*
 * Keeps the mutex in a function-local static, constructed thread-safely on first use.
 */
#include "framework/CreationLock.h"

namespace tamblor {

std::mutex& CreationLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace tamblor
