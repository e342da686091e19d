// The threads the built module starts beside its host's: how many for the
// cores the host lets the process use, at what priority, and that none of
// them runs code of the module once its host has unloaded it.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#include <tlhelp32.h>
#else
#include <dlfcn.h>
#include <sched.h>
#endif

#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/PinnedToCores.h"
#if !defined(_WIN32)
#include "tests/support/ProcessThreads.h"
#endif
#include "tests/vst3/ModuleUnderTest.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace vst3 {
namespace {

using tamblor::pinning::PinnedToCores;

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);
constexpr ParamID kSlope = 4;
constexpr std::int32_t kBlock = 256;

// The module's rebuild workers that run at the lowest normal priority: on
// Linux the threads it names "rebuild-worker" at SCHED_BATCH and nice 19, on
// Windows the threads of the process at THREAD_PRIORITY_LOWEST.
std::size_t LowestPriorityWorkers() {
  std::size_t workers = 0;
#if defined(_WIN32)
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
    if (HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)) {
      if (GetThreadPriority(thread) == THREAD_PRIORITY_LOWEST) ++workers;
      CloseHandle(thread);
    }
  }
  CloseHandle(snapshot);
#else
  for (const pid_t worker : tamblor::threads::ThreadsNamed("rebuild-worker")) {
    const auto scheduling = tamblor::threads::SchedulingOf(worker);
    if (scheduling.policy == SCHED_BATCH && scheduling.nice == 19) ++workers;
  }
#endif
  return workers;
}

// True once `holds()` does, false if it still does not after ten seconds.
bool Eventually(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(ModuleThreads, OneWorkerForEveryTwoCoresThatTheProcessMayUseAtTheLowestPriority) {
  struct Case {
    int cores;
    std::size_t workers;
  };
  for (const Case& row : {Case{1, 1}, Case{2, 1}, Case{4, 2}}) {
    SCOPED_TRACE(row.cores);
    if (PinnedToCores::AllowedCores() < row.cores) continue;
    PinnedToCores pinned(row.cores);
    {
      IPluginFactory* factory = testhost::FactoryUnderTest();
      ASSERT_NE(factory, nullptr);
      host::ModuleInstance instance(*factory, kTamblorCid);
      factory->release();
      instance.StartAsHostDoes(kSample64, kBlock);
      // Each worker lowers its priority as it starts.
      std::size_t workers = 0;
      EXPECT_TRUE(Eventually([&] { return (workers = LowestPriorityWorkers()) == row.workers; }))
          << workers << " workers";
    }
    // The last instance takes its workers with it.
    EXPECT_EQ(LowestPriorityWorkers(), 0u);
  }
}

// True when this process has the module loaded already (the whole program
// run in one process): unloading it then unmaps nothing, and the tests of
// unloading have nothing to show.
bool LoadedAlready() {
#if defined(_WIN32)
  return GetModuleHandleW(TAMBLOR_MODULE_PATH) != nullptr;
#else
  void* handle = dlopen(TAMBLOR_MODULE_PATH, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
#endif
}

// An instance that has processed blocks with a Slope change each, so that
// the workers have just rebuilt and still poll for the next request.
struct InstanceWithMovingCurve {
  explicit InstanceWithMovingCurve(host::LoadedModule& module) {
    IPluginFactory* factory = module.getFactory();
    if (factory == nullptr) throw std::runtime_error("no factory");
    instance = std::make_unique<host::ModuleInstance>(*factory, kTamblorCid);
    factory->release();
    instance->StartAsHostDoes(kSample64, kBlock);
    for (int k = 0; k < 8; ++k) {
      changes.emplace_back().add(kSlope, 0, 0.1 * (k + 1));
      blocks.Process(*instance->processor, kBlock, &changes.back());
    }
  }

  std::unique_ptr<host::ModuleInstance> instance;
  std::deque<host::ParameterChanges> changes;
  host::MonoBlocks blocks{kSample64};
};

// What a host leaked past the unload: reachable from here (so that the leak
// checker does not report it) and never released.
InstanceWithMovingCurve* leaked = nullptr;

TEST(ModuleThreads, AnInstanceLeakedPastTheUnloadKeepsTheModuleAndItsWorkersWorking) {
  if (LoadedAlready()) GTEST_SKIP() << "the module is loaded for the whole process";
  auto module = std::make_unique<host::LoadedModule>(TAMBLOR_MODULE_PATH);
  leaked = new InstanceWithMovingCurve(*module);
  module.reset();  // the module's exit, then unloaded, with the workers polling

  // An offline block waits until a worker has rebuilt the table for the
  // new Slope: the workers run, and so does the code the host still holds.
  host::ModuleInstance& instance = *leaked->instance;
  instance.component->setActive(0);
  ProcessSetup offline{kOffline, kSample64, kBlock, 48000.0};
  EXPECT_EQ(instance.processor->setupProcessing(offline), kResultOk);
  instance.component->setActive(1);
  host::ParameterChanges change;
  change.add(kSlope, 0, 0.95);
  EXPECT_EQ(leaked->blocks.Process(*instance.processor, kBlock, &change), kResultOk);
  EXPECT_TRUE(std::isfinite(leaked->blocks.output64[kBlock - 1]));
}

TEST(ModuleThreads, TheModuleUnloadsWithItsWorkersOnceItsInstancesAreReleased) {
  if (LoadedAlready()) GTEST_SKIP() << "the module is loaded for the whole process";
  auto module = std::make_unique<host::LoadedModule>(TAMBLOR_MODULE_PATH);
  std::make_unique<InstanceWithMovingCurve>(*module).reset();
  EXPECT_EQ(LowestPriorityWorkers(), 0u);
  module.reset();
  EXPECT_FALSE(LoadedAlready());
}

}  // namespace
}  // namespace vst3
