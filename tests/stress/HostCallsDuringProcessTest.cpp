// Hosts are not meant to change the processing setup or the buses while a
// block is processed, but some do during device changes: a second thread
// calls setupProcessing, setBusArrangements, activateBus and setActive while
// the audio thread processes blocks. Meant for the tsan preset, which reports
// any unserialised access to the block size, scratch buffers or buses; every
// preset checks that the output stays the effect's output. A host reading
// values meanwhile must not wait for the block.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include "tests/effect/ObservedTamblor.h"
#include "tests/stress/StartAsHost.h"
#include "vst3/abi/ParameterChanges.h"
#include "vst3/adapter/ParameterIds.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/HostObject.h"
#include "vst3/host/MonoBlocks.h"

namespace tamblor {

namespace {

using namespace vst3;
using namespace std::chrono_literals;

constexpr std::int32_t kHostBlock = 512;

TEST(HostCallsDuringProcess, SetupAndBusChangesDoNotRaceWithProcess) {
  ObservedTamblor plugin;
  host::HostApplication host;
  StartAsHost(plugin, host, kHostBlock);
  SpeakerArrangement mono = kArrangementMono;

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    host::MonoBlocks buffers(kSample64);
    for (std::int32_t i = 0; i < kHostBlock; ++i)
      buffers.input64[static_cast<std::size_t>(i)] = 0.5 * std::sin(0.01 * i);
    while (!stop.load()) {
      buffers.Process(plugin, kHostBlock, nullptr);
      for (std::int32_t i = 0; i < kHostBlock; ++i) {
        const double sample = buffers.output64[static_cast<std::size_t>(i)];
        if (!std::isfinite(sample) || std::abs(sample) > 1.0) finite.store(false);
      }
      blocks.fetch_add(1);
    }
  });

  // Every call a device change makes, with the block size and rate moving.
  const std::int32_t maxBlocks[] = {64, kHostBlock, 1, 4096};
  const double rates[] = {44100.0, 48000.0, 96000.0};
  const auto until = std::chrono::steady_clock::now() + 1s;
  for (int round = 0; std::chrono::steady_clock::now() < until || blocks.load() < 100; ++round) {
    ProcessSetup changed{kRealtime, kSample64, maxBlocks[round % 4], rates[round % 3]};
    EXPECT_EQ(plugin.setupProcessing(changed), kResultOk);
    plugin.activateBus(kAudio, kOutput, 0, round % 2);
    plugin.activateBus(kAudio, kInput, 0, round % 3 != 0);
    plugin.setBusArrangements(&mono, 1, &mono, 1);
    plugin.setActive(round % 2);
    std::this_thread::yield();
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(finite.load());
  plugin.setActive(0);
  EXPECT_EQ(plugin.terminate(), kResultOk);
}

// A block's parameter changes that keep process inside their first call,
// where it holds ParameterLock, until Release.
class ParkingChanges : public host::HostObject<IParameterChanges> {
 public:
  std::int32_t VST3_CALLCONV getParameterCount() override {
    parked_.count_down();
    released_.wait();
    return 0;
  }
  IParamValueQueue* VST3_CALLCONV getParameterData(std::int32_t) override { return nullptr; }
  IParamValueQueue* VST3_CALLCONV addParameterData(const ParamID&, std::int32_t&) override { return nullptr; }

  void WaitUntilParked() { parked_.wait(); }
  void Release() { released_.count_down(); }

 private:
  std::latch parked_{1};
  std::latch released_{1};
};

TEST(HostCallsDuringProcess, ValueReadsDoNotWaitForTheBlock) {
  ObservedTamblor plugin;
  host::HostApplication host;
  StartAsHost(plugin, host, kHostBlock);
  ASSERT_EQ(plugin.setParamNormalized(kRelease, 0.3), kResultOk);
  ASSERT_EQ(plugin.setParamNormalized(BypassParameterId, 1.0), kResultOk);
  ASSERT_EQ(plugin.setParamNormalized(PresetParameterId, 0.5), kResultOk);
  std::vector<ParamID> ids{BypassParameterId, PresetParameterId};
  // The effect's parameters and, after them, the gain reduction output.
  for (ParamID id = 0; id <= static_cast<ParamID>(plugin.ParameterCount()); ++id) ids.push_back(id);
  std::vector<ParamValue> before;
  for (ParamID id : ids) before.push_back(plugin.getParamNormalized(id));

  ParkingChanges parking;
  std::thread audio([&] {
    host::MonoBlocks buffers(kSample64);
    buffers.Process(plugin, kHostBlock, &parking);
  });
  parking.WaitUntilParked();
  auto reads = std::async(std::launch::async, [&] {
    std::vector<ParamValue> during;
    for (ParamID id : ids) during.push_back(plugin.getParamNormalized(id));
    return during;
  });
  // Only a guard against hanging: the reads take microseconds unless they wait.
  const bool readWhileHeld = reads.wait_for(10s) == std::future_status::ready;
  parking.Release();
  audio.join();
  EXPECT_TRUE(readWhileHeld) << "getParamNormalized waited for ParameterLock";
  EXPECT_EQ(reads.get(), before);
  EXPECT_EQ(plugin.terminate(), kResultOk);
}

}  // namespace

}  // namespace tamblor
