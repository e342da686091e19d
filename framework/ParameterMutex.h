#pragma once

#include <chrono>
#include <mutex>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace tamblor {

// The recursive mutex behind ParameterLock. The audio thread takes it for
// every block while host and editor threads take it for their short edits;
// on Linux a holder inherits the priority of a thread waiting for it, so a
// host thread preempted inside its edit cannot keep a real-time audio thread
// waiting behind every other thread of the machine.
//
// On Linux, a thread that finds it held first tries again for a few microseconds, as
// long as an edit or a block takes, before it sleeps: going to sleep and
// being woken costs some virtual machines 15-30 us, more than most waits.
#if defined(__linux__)
class ParameterMutex {
 public:
  ParameterMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }
  ~ParameterMutex() { pthread_mutex_destroy(&mutex_); }
  ParameterMutex(const ParameterMutex&) = delete;
  ParameterMutex& operator=(const ParameterMutex&) = delete;

  void lock() {
    if (pthread_mutex_trylock(&mutex_) == 0) return;
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (unsigned round = 1; pthread_mutex_trylock(&mutex_) != 0; ++round) {
      // The clock now and then: reading it costs more than a try.
      if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) {
        pthread_mutex_lock(&mutex_);
        return;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
  }
  bool try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
  void unlock() { pthread_mutex_unlock(&mutex_); }

 private:
  static constexpr std::chrono::microseconds kSpinBeforeSleep{20};

  pthread_mutex_t mutex_;
};
#else
using ParameterMutex = std::recursive_mutex;
#endif

}  // namespace tamblor
