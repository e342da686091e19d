// The module's process as an audio callback sees it, through the binary
// interface: the worst block under curve automation and host calls, the cost
// per sample at real-time pace against a hot loop, and what an instance costs
// to create. Allocations and thread starts on the audio thread are counted
// by the replacements of CallCounters.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "bench/MusicSignal.h"
#include "bench/vst3/HostClock.h"
#include "tests/support/BuiltModule.h"
#include "tests/support/CallCounters.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor {

namespace {

using namespace std::chrono_literals;
using tamblor::counters::Counted;
using tamblor::counters::CountedCallsOf;
using ModuleInstance = tamblor::built::TamblorInstance;
using namespace bench;  // the clocks and tallies of HostClock.h
using vst3::host::MonoBlocks;

constexpr vst3::ParamID kSlope = 4;

// An instance started as a host starts it, 64-bit at 48 kHz, that has
// processed a few blocks of music and finished its first gain table.
struct RunningInstance {
  explicit RunningInstance(std::int32_t maxBlock) : blocks(vst3::kSample64) {
    plugin.StartAsHostDoes(vst3::kSample64, maxBlock, kRate);
    const std::vector<double> music = Ombra::bench::music_signal(MonoBlocks::kLongestBlock);
    std::copy(music.begin(), music.end(), blocks.input64.begin());
    for (int warm = 0; warm < 16; ++warm) blocks.Process(*plugin.processor, maxBlock, nullptr);
    std::this_thread::sleep_for(300ms);
  }

  ModuleInstance plugin;
  MonoBlocks blocks;
};

// Puts the calling thread in SCHED_FIFO at priority 80, as audio threads
// run; false when the system does not allow it (the thread stays as it was).
bool RaiseToAudioPriority() {
  sched_param priority{};
  priority.sched_priority = 80;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
}

// Slope changes, one value per block, ready before the run: building them
// during it would allocate on the audio thread.
std::deque<vst3::host::ParameterChanges> SlopeChanges(std::size_t count) {
  std::deque<vst3::host::ParameterChanges> changes(count);
  for (std::size_t k = 0; k < count; ++k) changes[k].add(kSlope, 0, 0.2 + 0.6 * static_cast<double>(k % 7) / 6.0);
  return changes;
}

// 10,000 blocks of 64 at real-time pace on an audio-priority thread, a Slope
// change every 20 blocks, while a host thread restores the state at 20 Hz and
// reads a value at 60 Hz (load 1); beside it the same blocks without either
// (load 0).
void BM_WorstCaseBlock(benchmark::State& state) {
  constexpr std::int32_t kBlock = 64;
  constexpr int kBlocks = 10000;
  constexpr int kChangeEvery = 20;
  RunningInstance instance(kBlock);
  const std::vector<unsigned char> saved = instance.plugin.State();
  auto changes = SlopeChanges(kBlocks / kChangeEvery);
  std::vector<double> micros(kBlocks);
  const bool loaded = state.range(0) != 0;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread host([&] {
      auto next = Clock::now();
      for (int tick = 0; !done.load(); ++tick) {
        if (!loaded) break;
        if (tick % 3 == 0) {
          vst3::host::MemoryStream stream(saved);
          instance.plugin.component->setState(&stream);
        }
        benchmark::DoNotOptimize(instance.plugin.controller->getParamNormalized(kSlope));
        next += 1s / 60;
        std::this_thread::sleep_until(next);
      }
    });
    Counted counted;
    bool realTime = false;
    std::thread audio([&] {
      realTime = RaiseToAudioPriority();
      counted = CountedCallsOf([&] {
        auto deadline = Clock::now();
        for (int b = 0; b < kBlocks; ++b) {
          auto* change =
              loaded && b % kChangeEvery == 0 ? &changes[static_cast<std::size_t>(b / kChangeEvery)] : nullptr;
          const auto start = Clock::now();
          instance.blocks.Process(*instance.plugin.processor, kBlock, change);
          micros[static_cast<std::size_t>(b)] = Microseconds(Clock::now() - start);
          deadline += BlockPeriod(kBlock);
          std::this_thread::sleep_until(deadline);
        }
      });
    });
    audio.join();
    done.store(true);
    host.join();
    state.counters["sched_fifo"] = realTime ? 1.0 : 0.0;
    state.counters["median_us"] = Quantile(micros, 0.5);
    state.counters["p99_us"] = Quantile(micros, 0.99);
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
    // Where the p99 comes from: the change blocks against all the others.
    if (loaded) {
      std::vector<double> changed, other;
      for (int b = 0; b < kBlocks; ++b)
        (b % kChangeEvery == 0 ? changed : other).push_back(micros[static_cast<std::size_t>(b)]);
      state.counters["change_median_us"] = Quantile(changed, 0.5);
      state.counters["other_p99_us"] = Quantile(other, 0.99);
    }
    state.counters["audio_allocations"] = static_cast<double>(counted.allocations);
    state.counters["audio_threads"] = static_cast<double>(counted.threadsStarted);
  }
}
BENCHMARK(BM_WorstCaseBlock)->ArgName("load")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// What comes between two blocks. The eviction paces tell the cost of a
// block that finds the caches cold (64 MiB swept, twice the L3 here) and how
// much of it a 1-frame block just before takes away: that block touches the
// code, the filter objects and one gain table entry, not the table at large.
enum Pace {
  kHotLoop,             // nothing: block after block
  kSleep,               // asleep until the next deadline, as an audio callback
  kSpin,                // awake, polling the clock until the next deadline
  kEvicted,             // no wait, the caches swept
  kEvictedThenOneFrame  // no wait, the caches swept, then a block of 1 frame
};

// Blocks of `block` frames of the instance's input at `pace`, each with
// its change from `changes` when given; the ns/sample of every block.
std::vector<double> PacedBlocks(RunningInstance& instance, Pace pace, std::int32_t block, int blocks,
                                std::deque<vst3::host::ParameterChanges>* changes) {
  const bool evicts = pace == kEvicted || pace == kEvictedThenOneFrame;
  std::vector<unsigned char> sweep(evicts ? 64u << 20 : 0u, 1);
  std::vector<double> nanosPerSample(static_cast<std::size_t>(blocks));
  auto deadline = Clock::now();
  for (int b = 0; b < blocks; ++b) {
    for (std::size_t at = 0; at < sweep.size(); at += 64) sweep[at] = static_cast<unsigned char>(b);
    if (pace == kEvictedThenOneFrame) instance.blocks.Process(*instance.plugin.processor, 1, nullptr);
    auto* change = changes != nullptr ? &(*changes)[static_cast<std::size_t>(b)] : nullptr;
    const auto start = Clock::now();
    instance.blocks.Process(*instance.plugin.processor, block, change);
    nanosPerSample[static_cast<std::size_t>(b)] = Microseconds(Clock::now() - start) * 1000.0 / block;
    deadline += BlockPeriod(block);
    if (pace == kSleep) std::this_thread::sleep_until(deadline);
    if (pace == kSpin)
      while (Clock::now() < deadline) {
      }
  }
  benchmark::DoNotOptimize(sweep.data());
  return nanosPerSample;
}

// The median and mean of `nanosPerSample` as the benchmark's counters.
void ReportPerSample(benchmark::State& state, const std::vector<double>& nanosPerSample) {
  double sum = 0.0;
  for (const double value : nanosPerSample) sum += value;
  state.counters["median_ns_per_sample"] = Quantile(nanosPerSample, 0.5);
  state.counters["mean_ns_per_sample"] = sum / static_cast<double>(nanosPerSample.size());
}

// One block of 512 per pace: ns/sample, median and mean over the blocks, with
// Slope still (slope_automated 0) or changed every block (1).
void BM_PacedBlock(benchmark::State& state) {
  constexpr std::int32_t kBlock = 512;
  constexpr int kBlocks = 300;
  const auto pace = static_cast<Pace>(state.range(0));
  const bool automated = state.range(1) != 0;
  RunningInstance instance(kBlock);
  auto changes = SlopeChanges(kBlocks);
  std::vector<double> nanosPerSample;
  for (auto _ : state) nanosPerSample = PacedBlocks(instance, pace, kBlock, kBlocks, automated ? &changes : nullptr);
  ReportPerSample(state, nanosPerSample);
}
BENCHMARK(BM_PacedBlock)
    ->ArgsProduct({{kHotLoop, kSleep, kSpin, kEvicted, kEvictedThenOneFrame}, {0, 1}})
    ->ArgNames({"pace", "slope_automated"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Threshold -20 dB and uniform noise at -70 dBFS RMS, 50 dB under it
// (level_db -70), or at -6 dBFS, above it (level_db -6): blocks of 512 at
// real-time pace, asleep until each deadline.
void BM_PacedNoiseFloor(benchmark::State& state) {
  constexpr std::int32_t kBlock = 512;
  constexpr int kBlocks = 300;
  constexpr vst3::ParamID kThreshold = 3;
  RunningInstance instance(kBlock);
  const double amplitude = std::pow(10.0, static_cast<double>(state.range(0)) / 20) * std::sqrt(3.0);
  std::uint32_t seed = 777u;
  for (double& sample : instance.blocks.input64) {
    seed = seed * 1664525u + 1013904223u;
    sample = amplitude * (static_cast<double>(seed) / 2147483648.0 - 1.0);
  }
  vst3::host::ParameterChanges threshold;
  threshold.add(kThreshold, 0, 0.5);
  instance.blocks.Process(*instance.plugin.processor, kBlock, &threshold);
  std::vector<double> nanosPerSample;
  for (auto _ : state) nanosPerSample = PacedBlocks(instance, kSleep, kBlock, kBlocks, nullptr);
  ReportPerSample(state, nanosPerSample);
}
BENCHMARK(BM_PacedNoiseFloor)->ArgName("level_db")->Arg(-70)->Arg(-6)->Iterations(1)->Unit(benchmark::kMillisecond);

// 20 instances, each created as a host creates one: construction,
// initialize with the first preset, buses, setup, activation and the first
// block; all stay alive, so the resident memory grows by each one's share.
void BM_InstanceCreation(benchmark::State& state) {
  constexpr int kInstances = 20;
  tamblor::built::TamblorModule();
  for (auto _ : state) {
    std::vector<std::unique_ptr<ModuleInstance>> instances;
    MonoBlocks blocks(vst3::kSample64);
    instances.reserve(kInstances);
    const std::size_t residentBefore = ResidentBytes();
    const auto start = Clock::now();
    for (int k = 0; k < kInstances; ++k) {
      instances.push_back(std::make_unique<ModuleInstance>());
      instances.back()->StartAsHostDoes(vst3::kSample64, 512, kRate);
      blocks.Process(*instances.back()->processor, 512, nullptr);
    }
    const double millis = Microseconds(Clock::now() - start) / 1000.0;
    state.counters["ms_per_instance"] = millis / kInstances;
    state.counters["MiB_per_instance"] = static_cast<double>(ResidentBytes() - residentBefore) / kInstances / (1 << 20);
    // The background rebuilds end before their instances go.
    std::this_thread::sleep_for(300ms);
  }
}
BENCHMARK(BM_InstanceCreation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tamblor
