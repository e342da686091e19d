// A block allocates nothing in steady state. This binary replaces the global
// allocation functions (and, without a sanitizer, malloc and its kin) with
// counting ones; they count only on a thread that asked for it, so that the
// gain-table worker and the test's own bookkeeping stay out of the count.
// The module binds its calls to these, as every library in the process does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/fuzz/ModuleInstance.h"
#include "tests/vst3/host/MemoryStream.h"
#include "tests/vst3/host/ParameterChanges.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

void Count() {
  if (counting) ++allocations;
}

}  // namespace

#define TAMBLOR_EXPORTED __attribute__((visibility("default")))

// The replacements pair operator new with malloc and operator delete with
// free; the compiler, seeing both through inlining, takes that for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

TAMBLOR_EXPORTED void* operator new(std::size_t size) {
  Count();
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
  if (void* p = std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                         ~(static_cast<std::size_t>(align) - 1)))
    return p;
  throw std::bad_alloc();
}
TAMBLOR_EXPORTED void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
TAMBLOR_EXPORTED void operator delete(void* p) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete[](void* p) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete(void* p, std::size_t) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
TAMBLOR_EXPORTED void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// The sanitizers bring their own malloc; elsewhere glibc's is wrapped.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAMBLOR_COUNTS_MALLOC 1
extern "C" {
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
TAMBLOR_EXPORTED void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}
}
#endif

namespace {

using namespace tamblor::fuzz;

// Allocations made by the calls of body on this thread.
template <class Body>
long AllocationsOf(Body&& body) {
  allocations = 0;
  counting = true;
  body();
  counting = false;
  return allocations;
}

TEST(CountingAllocator, SeesAllocationsInsideTheModule) {
  ModuleInstance plugin;
  plugin.StartAsHostDoes(kSample64, 512);
  // getState builds its chunk on the heap; the stream has room already.
  testhost::MemoryStream stream{std::vector<unsigned char>(kStateSize)};
  EXPECT_GT(AllocationsOf([&] { plugin.component->getState(&stream); }), 0);
#ifdef TAMBLOR_COUNTS_MALLOC
  EXPECT_EQ(AllocationsOf([] { std::free(std::malloc(16)); }), 1);
#endif
}

// Steady state: blocks up to and beyond the setup's maximum, 64- and 32-bit,
// with automation of every parameter that leaves the gain curve alone, bypass
// changes, odd values and unknown identifiers, missing buffers. (A change of
// a curve parameter starts the table rebuild, which allocates its task.)
TEST(SteadyState, ProcessAllocatesNothing) {
  for (const std::int32_t sampleSize : {kSample64, kSample32}) {
    SCOPED_TRACE(sampleSize);
    ModuleInstance plugin;
    plugin.StartAsHostDoes(sampleSize, 512);
    std::vector<double> in64(2048, 0.25), out64(2048);
    std::vector<float> in32(2048, 0.25f), out32(2048);
    double* inputs64[] = {in64.data()};
    double* outputs64[] = {out64.data()};
    float* inputs32[] = {in32.data()};
    float* outputs32[] = {out32.data()};
    std::vector<testhost::ParameterChanges> automation(8);
    const ParamID steady[] = {0, 1, 2, 3, 9, 10};
    for (std::size_t b = 0; b < automation.size(); ++b) {
      for (const ParamID id : steady) automation[b].add(id, 0, static_cast<double>(b) / 8.0);
      automation[b].add(kBypassId, 0, b % 3 == 0 ? 1.0 : 0.0);
      automation[b].add(3, 5, std::nan(""));
      automation[b].add(1234, 0, 0.5);
      automation[b].addEmpty(9);
    }
    AudioBusBuffers inBus{1, 0, {}};
    AudioBusBuffers outBus{1, 0, {}};
    AudioBusBuffers nullBus{1, 0, {}};
    auto block = [&](std::int32_t frames, IParameterChanges* changes, bool withInput) {
      if (sampleSize == kSample64) {
        inBus.channelBuffers64 = inputs64;
        outBus.channelBuffers64 = outputs64;
      } else {
        inBus.channelBuffers32 = inputs32;
        outBus.channelBuffers32 = outputs32;
      }
      ProcessData data{kRealtime, sampleSize, frames, 1, 1, withInput ? &inBus : &nullBus, &outBus,
                       changes, nullptr, nullptr, nullptr, nullptr};
      plugin.processor->process(data);
    };
    for (int warm = 0; warm < 4; ++warm) block(512, nullptr, true);
    const long counted = AllocationsOf([&] {
      for (int b = 0; b < 64; ++b) {
        const std::int32_t frames[] = {512, 1, 0, 100, 513, 2048};
        block(frames[b % 6], &automation[static_cast<std::size_t>(b) % automation.size()], b % 5 != 0);
      }
    });
    EXPECT_EQ(counted, 0);
  }
}

}  // namespace
