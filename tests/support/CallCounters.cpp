/*
 * Replaces the process's allocation, deallocation and thread-start functions with versions that do
 * the real work and also tally it. The tallies and the flag that enables them are thread-local, so
 * one thread's measurement needs no locks and leaves other threads uncounted. StartCounting clears
 * the tallies and raises the flag, the replaced functions add to them, and StopCounting lowers the
 * flag and returns them on the same thread.
 */
#include "tests/support/CallCounters.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;
thread_local long frees = 0;
thread_local long threadsStarted = 0;

// Runs before the allocation is tried, so a failed one counts too. With the libc wrappers compiled
// in, one plain new adds 2: once here and once in the malloc it calls.
void Count() {
  if (counting) ++allocations;
}

void Release(void* p) {
  if (counting && p) ++frees;
  std::free(p);
}

}  // namespace

// Overrides a hidden default visibility, under which a loaded module could not bind to these
// definitions.
#define TAMBLOR_EXPORTED __attribute__((visibility("default")))

// The replacements pair operator new with malloc and operator delete with
// free; the compiler, seeing both through inlining, takes that for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

TAMBLOR_EXPORTED void* operator new(std::size_t size) {
  Count();
  // malloc(0) may return null, which would read as out of memory, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
TAMBLOR_EXPORTED void* operator new[](std::size_t size) { return operator new(size); }
TAMBLOR_EXPORTED void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size == 0 ? 1 : size);
}
TAMBLOR_EXPORTED void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
TAMBLOR_EXPORTED void* operator new(std::size_t size, std::align_val_t align) {
  Count();
  // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become (40 + 31) & ~31 = 64.
  if (void* p = std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                        ~(static_cast<std::size_t>(align) - 1)))
    return p;
  throw std::bad_alloc();
}
TAMBLOR_EXPORTED void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
TAMBLOR_EXPORTED void operator delete(void* p) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete[](void* p) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete(void* p, std::size_t) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::size_t) noexcept { Release(p); }
// Memory from aligned_alloc goes back through plain free, so size and alignment can be dropped.
TAMBLOR_EXPORTED void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

// The sanitizers bring their own malloc and pthread_create; elsewhere
// glibc's are wrapped.
#if TAMBLOR_COUNTS_LIBC_CALLS
extern "C" {
// glibc's own entry points; calling malloc by name inside its wrapper would recurse.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
TAMBLOR_EXPORTED void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
TAMBLOR_EXPORTED void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
// Counts as one allocation, even when the block shrinks or stays in place, and never as a free.
TAMBLOR_EXPORTED void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void __libc_free(void*);
TAMBLOR_EXPORTED void free(void* p) {
  if (counting && p) ++frees;
  __libc_free(p);
}
TAMBLOR_EXPORTED int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                    void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  // Looks up the next definition after this one, once, on the first call.
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (counting) ++threadsStarted;
  return next(thread, attributes, start, argument);
}
}
#endif

namespace tamblor::counters {

void StartCounting() {
  allocations = 0;
  frees = 0;
  threadsStarted = 0;
  // Raised last, over cleared tallies; a nested start would discard the outer counts.
  counting = true;
}

Counted StopCounting() {
  counting = false;
  return {allocations, frees, threadsStarted};
}

}  // namespace tamblor::counters
