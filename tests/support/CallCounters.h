// Counters of the calls a real-time thread must not make: allocations,
// frees and thread starts. CallCounters.cpp replaces the global allocation functions
// (and, outside the sanitizer builds, malloc and its kin and pthread_create)
// in the executable it is linked into; a module loaded there binds its calls
// to these, as every library in the process does. They count only on a
// thread inside CountedCallsOf, so that the other threads (the gain-table
// worker, a host's bookkeeping) stay out of the count.
#pragma once

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAMBLOR_COUNTS_LIBC_CALLS 1
#else
#define TAMBLOR_COUNTS_LIBC_CALLS 0
#endif

namespace tamblor::counters {

// What the calls of a body did on the calling thread.
struct Counted {
  long allocations = 0;
  long frees = 0;
  long threadsStarted = 0;
};

void StartCounting();
Counted StopCounting();

template <class Body>
Counted CountedCallsOf(Body&& body) {
  StartCounting();
  body();
  return StopCounting();
}

}  // namespace tamblor::counters
