// The built module as a DAW on a small machine runs it: the process pinned
// to one core or to two, an audio thread at normal priority handing it one
// block and then sleeping to the block's deadline. Per block length and
// automation (none, Threshold or Slope moved every block, Threshold every
// other block): the cost per sample (median, p99, and what a block with the
// change costs beside one without), the CPU the module's own threads take
// meanwhile (as a share of one core) and the blocks that ended after their
// deadline. Beside every block, at the same pace and on the same core, the
// bare loop of the chain's arithmetic runs the same block: the ratio to it
// holds when the machine's load moves both. And, first, what a new instance
// costs on one core, from creation to its first block.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "bench/MusicSignal.h"
#include "bench/vst3/HostClock.h"
#include "tests/support/BareExpander.h"
#include "tests/support/BuiltModule.h"
#include "tests/support/PinnedToCores.h"
#include "tests/support/ProcessThreads.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor {

namespace {

using namespace bench;  // the clocks and tallies of HostClock.h
using ModuleInstance = tamblor::built::TamblorInstance;
using pinning::PinnedToCores;
using vst3::host::MonoBlocks;

constexpr vst3::ParamID kThreshold = 3;
constexpr vst3::ParamID kSlope = 4;

double CpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process but the calling one, in
// seconds: in these benches, the module's workers.
double OtherThreadsCpuSeconds() {
  const double own = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - own;
}

// The time from createInstance to the end of the first block of 512, as a
// host opening a project meets it, pinned to one core: the first instance
// of the process (registered first, so it runs first) (with the module loaded already), then the median of 20
// more beside it, with the resident memory and the threads that each adds.
void BM_InstanceOnOneCore(benchmark::State& state) {
  constexpr int kFurther = 20;
  constexpr std::int32_t kBlock = 512;
  tamblor::built::TamblorModule();
  PinnedToCores pinned(1);
  for (auto _ : state) {
    std::vector<std::unique_ptr<ModuleInstance>> instances;
    instances.reserve(kFurther + 1);
    MonoBlocks blocks(vst3::kSample64);
    std::vector<double> millis;
    const std::size_t threadsBefore = threads::ThreadIds().size();
    std::size_t residentAfterFirst = 0;
    for (int k = 0; k <= kFurther; ++k) {
      const auto start = Clock::now();
      instances.push_back(std::make_unique<ModuleInstance>());
      instances.back()->StartAsHostDoes(vst3::kSample64, kBlock, kRate);
      blocks.Process(*instances.back()->processor, kBlock, nullptr);
      millis.push_back(Microseconds(Clock::now() - start) / 1000.0);
      if (k == 0) {
        residentAfterFirst = ResidentBytes();
        state.counters["threads_first"] = static_cast<double>(threads::ThreadIds().size() - threadsBefore);
      }
    }
    state.counters["first_ms"] = millis.front();
    millis.erase(millis.begin());
    state.counters["further_median_ms"] = Quantile(millis, 0.5);
    state.counters["further_MiB_each"] =
        static_cast<double>(ResidentBytes() - residentAfterFirst) / kFurther / (1 << 20);
  }
}
BENCHMARK(BM_InstanceOnOneCore)->Iterations(1)->Unit(benchmark::kMillisecond);

// An instance started as a host starts it, 64-bit at 48 kHz for blocks of
// `block`, with the music signal on its input and its first gain table
// built: one offline block, which waits for the table, before the realtime
// setup.
struct PacedInstance {
  explicit PacedInstance(std::int32_t block) : blocks(vst3::kSample64) {
    plugin.StartAsHostDoes(vst3::kSample64, block, kRate);
    plugin.component->setActive(0);
    vst3::ProcessSetup offline{vst3::kOffline, vst3::kSample64, block, kRate};
    plugin.processor->setupProcessing(offline);
    plugin.component->setActive(1);
    blocks.Process(*plugin.processor, block, nullptr);
    plugin.Setup(vst3::kSample64, block, kRate);
    const std::vector<double> music = Ombra::bench::music_signal(MonoBlocks::kLongestBlock);
    std::copy(music.begin(), music.end(), blocks.input64.begin());
    // A worker that has just rebuilt polls for a while for the next request;
    // the measured run starts once it sleeps, as in a steady session.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  ModuleInstance plugin;
  MonoBlocks blocks;
};

// The bare loop (BareExpander, the first factory preset the module runs
// too) over the module's input block, into an output of its own.
struct PacedBareLoop {
  explicit PacedBareLoop(const std::vector<double>& input) : input(input) {}

  // Nanoseconds per sample of one block of `block`.
  double Process(std::int32_t block) {
    const auto start = Clock::now();
    bare.process(input.data(), output.data(), block);
    const auto end = Clock::now();
    benchmark::DoNotOptimize(output.data());
    return Microseconds(end - start) * 1000.0 / block;
  }

  Ombra::testing::BareExpander bare{Ombra::testing::ExpanderSettings{}};
  const std::vector<double>& input;
  std::vector<double> output = std::vector<double>(input.size());
};

// What moves during a run. Threshold moved every other block sets the blocks
// with a change beside those without in the same stretch of time, so that
// their ratio does not depend on how busy the machine was in each run.
enum Motion { kStill, kThresholdMoved, kSlopeMoved, kThresholdEveryOtherBlock };

bool ChangesIn(Motion motion, int block) {
  return motion == kThresholdMoved || motion == kSlopeMoved || (motion == kThresholdEveryOtherBlock && block % 2 == 1);
}

// One change of the moved parameter per block, each a different value from
// the last, built before the run: building them in it would allocate.
std::deque<vst3::host::ParameterChanges> ChangesPerBlock(Motion motion, int blocks) {
  std::deque<vst3::host::ParameterChanges> changes(motion == kStill ? 0 : static_cast<std::size_t>(blocks));
  const vst3::ParamID moved = motion == kSlopeMoved ? kSlope : kThreshold;
  for (std::size_t k = 0; k < changes.size(); ++k)
    changes[k].add(moved, 0, 0.2 + 0.6 * static_cast<double>(k % 7) / 6.0);
  return changes;
}

// About four seconds of blocks at real-time pace, on the benchmark's
// thread at normal priority, pinned with the module's threads to
// `cores` cores.
void BM_PacedOnCores(benchmark::State& state) {
  const auto cores = static_cast<int>(state.range(0));
  const auto block = static_cast<std::int32_t>(state.range(1));
  const auto motion = static_cast<Motion>(state.range(2));
  const int blockCount = static_cast<int>(4.0 * kRate / block);
  PinnedToCores pinned(cores);
  // Woken at its deadline, as audio threads are, not up to 50 us after.
  prctl(PR_SET_TIMERSLACK, 1UL);
  PacedInstance instance(block);
  PacedBareLoop bareLoop(instance.blocks.input64);
  auto changes = ChangesPerBlock(motion, blockCount);
  std::vector<double> nanosPerSample(static_cast<std::size_t>(blockCount));
  std::vector<double> bareNanosPerSample(static_cast<std::size_t>(blockCount));
  for (auto _ : state) {
    int late = 0;
    const double backgroundBefore = OtherThreadsCpuSeconds();
    const auto begun = Clock::now();
    auto deadline = begun;
    for (int b = 0; b < blockCount; ++b) {
      auto* change = ChangesIn(motion, b) ? &changes[static_cast<std::size_t>(b)] : nullptr;
      // The two take turns at running first after the sleep, two blocks
      // each, so that neither order lines up with the blocks that change.
      const bool bareFirst = b % 4 >= 2;
      if (bareFirst) bareNanosPerSample[static_cast<std::size_t>(b)] = bareLoop.Process(block);
      const auto start = Clock::now();
      instance.blocks.Process(*instance.plugin.processor, block, change);
      const auto moduleEnd = Clock::now();
      nanosPerSample[static_cast<std::size_t>(b)] = Microseconds(moduleEnd - start) * 1000.0 / block;
      if (!bareFirst) bareNanosPerSample[static_cast<std::size_t>(b)] = bareLoop.Process(block);
      const auto end = Clock::now();
      deadline += BlockPeriod(block);
      if (end > deadline) {
        // A device that missed its deadline starts its clock afresh.
        ++late;
        deadline = end;
      }
      std::this_thread::sleep_until(deadline);
    }
    const double wallSeconds = Microseconds(Clock::now() - begun) * 1e-6;
    state.counters["median_ns"] = Quantile(nanosPerSample, 0.5);
    state.counters["p99_ns"] = Quantile(nanosPerSample, 0.99);
    state.counters["bare_median_ns"] = Quantile(bareNanosPerSample, 0.5);
    state.counters["bare_ratio"] = Quantile(nanosPerSample, 0.5) / Quantile(bareNanosPerSample, 0.5);
    // Block by block, each beside the bare loop's run in the same period.
    std::vector<double> pairedRatios(nanosPerSample.size());
    std::transform(nanosPerSample.begin(), nanosPerSample.end(), bareNanosPerSample.begin(), pairedRatios.begin(),
                   std::divides<>());
    state.counters["paired_ratio"] = Quantile(pairedRatios, 0.5);
    state.counters["background_pct"] = 100.0 * (OtherThreadsCpuSeconds() - backgroundBefore) / wallSeconds;
    state.counters["late_blocks"] = late;
    if (motion == kThresholdEveryOtherBlock) {
      std::vector<double> changed, still;
      for (int b = 0; b < blockCount; ++b)
        (ChangesIn(motion, b) ? changed : still).push_back(nanosPerSample[static_cast<std::size_t>(b)]);
      state.counters["change_ratio"] = Quantile(changed, 0.5) / Quantile(still, 0.5);
    }
  }
}
BENCHMARK(BM_PacedOnCores)
    ->ArgsProduct({{1, 2}, {512, 64}, {kStill, kThresholdMoved, kSlopeMoved, kThresholdEveryOtherBlock}})
    ->ArgNames({"cores", "block", "motion"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tamblor
