// The threads the built module starts beside its host's (Linux): how many
// for the cores the host lets the process use, at what priority, and that
// none of them runs code of the module once its host has unloaded it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sched.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/PinnedToCores.h"
#include "tests/support/ProcessThreads.h"
#include "tests/vst3/ModuleUnderTest.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace vst3 {
namespace {

using tamblor::pinning::PinnedToCores;
using tamblor::threads::SchedulingOf;
using tamblor::threads::ThreadIds;
using tamblor::threads::ThreadsAdded;

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);
constexpr ParamID kSlope = 4;
constexpr std::int32_t kBlock = 256;

// True once `holds()` does, false if it still does not after ten seconds.
bool Eventually(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    sched_yield();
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
    const std::vector<pid_t> before = ThreadIds();
    {
      IPluginFactory* factory = testhost::FactoryUnderTest();
      ASSERT_NE(factory, nullptr);
      host::ModuleInstance instance(*factory, kTamblorCid);
      factory->release();
      instance.StartAsHostDoes(kSample64, kBlock);
      const std::vector<pid_t> workers = ThreadsAdded(before, ThreadIds());
      EXPECT_EQ(workers.size(), row.workers);
      // Each worker lowers its own priority as it starts.
      EXPECT_TRUE(Eventually([&] {
        for (const pid_t worker : workers) {
          const auto scheduling = SchedulingOf(worker);
          if (scheduling.policy != SCHED_BATCH || scheduling.nice != 19) return false;
        }
        return true;
      }));
    }
    // The last instance takes its workers with it.
    EXPECT_TRUE(ThreadsAdded(before, ThreadIds()).empty());
  }
}

}  // namespace
}  // namespace vst3
