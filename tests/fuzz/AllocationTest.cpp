// Process allocates nothing and starts no thread, counted by the
// replacements of CallCounters.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "tests/fuzz/ModuleInstance.h"
#include "tests/support/GainTableWait.h"
#include "tests/support/CallCounters.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/MonoBlocks.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor {

namespace {

using namespace tamblor::fuzz;
using tamblor::counters::Counted;
using tamblor::counters::CountedCallsOf;
using vst3::host::MonoBlocks;

// A class of the module, its channels on each side, and the channels of the
// key the host feeds (its bus active, the input's buffers on it; 0: none).
struct ModuleClass {
  const char* name;
  const Uid& classId;
  std::int32_t channels;
  std::int32_t keyChannels;
};
const ModuleClass kClasses[] = {{"mono", built::kTamblorCid, 1, 0},
                                {"stereo", built::kTamblorStereoCid, 2, 0},
                                {"mono keyed", built::kTamblorCid, 1, 1},
                                {"stereo keyed", built::kTamblorStereoCid, 2, 2},
                                {"stereo with a mono key", built::kTamblorStereoCid, 2, 1}};

// An instance started as a host starts it, with its buffers.
struct StartedInstance {
  StartedInstance(std::int32_t sampleSize, std::int32_t maxBlock, const ModuleClass& moduleClass = kClasses[0])
      : setup{kRealtime, sampleSize, maxBlock, 48000.0},
        plugin(moduleClass.classId),
        blocks(sampleSize, moduleClass.channels, moduleClass.keyChannels) {
    plugin.StartAsHostDoes(sampleSize, maxBlock, setup.sampleRate);
    if (moduleClass.keyChannels == 1 && moduleClass.channels == 2) {
      SpeakerArrangement inputs[2] = {kArrangementStereo, kArrangementMono};
      SpeakerArrangement output = kArrangementStereo;
      plugin.component->setActive(0);
      EXPECT_EQ(plugin.processor->setBusArrangements(inputs, 2, &output, 1), kResultOk);
      plugin.component->setActive(1);
    }
    if (moduleClass.keyChannels > 0) plugin.component->activateBus(kAudio, kInput, 1, 1);
  }
  void Process(std::int32_t frames, IParameterChanges* changes, bool withInput = true,
               IParameterChanges* outputChanges = nullptr) {
    blocks.Process(*plugin.processor, frames, changes, withInput, outputChanges);
  }
  // Until the gain table serves the current curve.
  tresult WaitForGainTable() {
    return support::WaitForGainTable(*plugin.component, *plugin.processor, setup, [this] { Process(1, nullptr); });
  }

  ProcessSetup setup;
  ModuleInstance plugin;
  MonoBlocks blocks;
};

std::vector<std::pair<std::int32_t, ModuleClass>> EveryClassAndSampleSize() {
  std::vector<std::pair<std::int32_t, ModuleClass>> pairs;
  for (const ModuleClass& moduleClass : kClasses) {
    for (const std::int32_t sampleSize : {kSample64, kSample32}) pairs.emplace_back(sampleSize, moduleClass);
  }
  return pairs;
}

TEST(CountingAllocator, SeesAllocationsInsideTheModule) {
  ModuleInstance plugin;
  plugin.StartAsHostDoes(kSample64, 512);
  // getState builds its chunk on the heap; the stream has room already.
  host::MemoryStream stream{std::vector<unsigned char>(kStateSize)};
  EXPECT_GT(CountedCallsOf([&] { plugin.component->getState(&stream); }).allocations, 0);
#if TAMBLOR_COUNTS_LIBC_CALLS
  // Through a volatile pointer: the compiler drops a malloc freed unused.
  EXPECT_EQ(CountedCallsOf([] {
              void* volatile block = std::malloc(16);
              std::free(block);
            }).allocations,
            1);
#endif
}

#if TAMBLOR_COUNTS_LIBC_CALLS
TEST(CountingThreads, SeesThreadsStartedOnTheCountingThread) {
  const Counted counted = CountedCallsOf([] {
    pthread_t thread;
    pthread_create(
        &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    pthread_join(thread, nullptr);
  });
  EXPECT_EQ(counted.threadsStarted, 1);
}
#endif

// Steady state: blocks up to and beyond the setup's maximum, 64- and 32-bit,
// with automation of every parameter, the gain curve's included, bypass
// changes, preset recall through the preset selector, odd values and unknown
// identifiers, missing buffers, and the gain reduction written to the
// host's output changes.
TEST(SteadyState, ProcessAllocatesNothingAndStartsNoThread) {
  constexpr ParamID kSlope = 4, kMaxReduction = 8, kReductionId = 11;
  for (const auto& [sampleSize, moduleClass] : EveryClassAndSampleSize()) {
    SCOPED_TRACE(testing::Message() << sampleSize << " " << moduleClass.name);
    StartedInstance instance(sampleSize, 512, moduleClass);
    std::deque<host::ParameterChanges> automation(8);
    for (std::size_t b = 0; b < automation.size(); ++b) {
      for (ParamID id = 0; id < kParameterCount; ++id) automation[b].add(id, 0, static_cast<double>(b) / 8.0);
      automation[b].add(kBypassId, 0, b % 3 == 0 ? 1.0 : 0.0);
      automation[b].add(3, 5, std::nan(""));
      automation[b].add(1234, 0, 0.5);
      automation[b].addEmpty(9);
    }
    // Curve parameters alone, one a block, and the preset selector, each
    // finding the gain table idle: a change then starts a rebuild.
    std::deque<host::ParameterChanges> curveChanges;
    for (ParamID id = kSlope; id <= kMaxReduction; ++id) curveChanges.emplace_back().add(id, 0, 0.1 * id);
    curveChanges.emplace_back().add(kPresetId, 0, 1.0);
    curveChanges.emplace_back().add(kPresetId, 0, 0.0);
    // The host's output lists, each with room for the reduction's point.
    std::deque<host::ParameterChanges> outputs(64);
    for (host::ParameterChanges& output : outputs) output.addQueue(kReductionId).reserve(1);
    for (int warm = 0; warm < 4; ++warm) instance.Process(512, nullptr);
    const Counted automated = CountedCallsOf([&] {
      for (int b = 0; b < 64; ++b) {
        const std::int32_t frames[] = {512, 1, 0, 100, 513, 2048};
        instance.Process(frames[b % 6], &automation[static_cast<std::size_t>(b) % automation.size()], b % 5 != 0,
                         &outputs[static_cast<std::size_t>(b)]);
      }
    });
    EXPECT_EQ(automated.allocations, 0);
    EXPECT_EQ(automated.threadsStarted, 0);
    for (host::ParameterChanges& change : curveChanges) {
      ASSERT_EQ(instance.WaitForGainTable(), kResultOk);
      const Counted counted = CountedCallsOf([&] {
        instance.Process(512, &change);
        instance.Process(512, nullptr);
      });
      EXPECT_EQ(counted.allocations, 0) << "curve change " << &change - &curveChanges.front();
      EXPECT_EQ(counted.threadsStarted, 0) << "curve change " << &change - &curveChanges.front();
    }
    // A floor 80 dB down (the table's fine grid) with one sample beyond
    // any audio (the detector's restart), written in place.
    for (std::size_t i = 0; i < instance.blocks.input64.size(); ++i) {
      instance.blocks.input64[i] = i % 2 == 0 ? 1e-4 : -1e-4;
      instance.blocks.input32[i] = static_cast<float>(instance.blocks.input64[i]);
    }
    instance.blocks.input64[300] = 1e20;
    instance.blocks.input32[300] = 1e20f;
    const Counted quiet = CountedCallsOf([&] {
      for (int b = 0; b < 4; ++b) instance.Process(512, nullptr);
    });
    EXPECT_EQ(quiet.allocations, 0);
    EXPECT_EQ(quiet.threadsStarted, 0);
    EXPECT_EQ(outputs.front().getParameterData(0)->getPointCount(), 1);
  }
}

// The first block after a setup, with a new rate and maximum block and with
// the same setup again, runs on what the setup prepared.
TEST(FirstBlockAfterSetup, AllocatesNothingAndStartsNoThread) {
  struct Case {
    const char* name;
    std::int32_t maxBlock;
    double rate;
  };
  const Case cases[] = {{"identical setup", 512, 48000.0}, {"new rate", 512, 44100.0}, {"new block", 2048, 96000.0}};
  for (const auto& [sampleSize, moduleClass] : EveryClassAndSampleSize()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << sampleSize << " " << moduleClass.name << " " << c.name);
      StartedInstance instance(sampleSize, 512, moduleClass);
      for (int warm = 0; warm < 4; ++warm) instance.Process(512, nullptr);
      ASSERT_EQ(instance.plugin.Setup(sampleSize, c.maxBlock, c.rate), kResultOk);
      const Counted counted = CountedCallsOf([&] { instance.Process(c.maxBlock, nullptr); });
      EXPECT_EQ(counted.allocations, 0);
      EXPECT_EQ(counted.threadsStarted, 0);
    }
  }
}

}  // namespace

}  // namespace tamblor
