// Four threads drive one effect through its VST 3 faces and its editor, as
// a host does: the audio thread processes blocks carrying the automation
// that the host and curve threads post; the UI thread drags knobs and
// paints; the host thread transfers the state, sets parameters and asks for
// texts. Every parameter has one source of changes:
//   UI drags:         Power, Attack, Threshold
//   host automation:  Release, Makeup Gain, Dry/Wet
//   curve changes:    Slope, Softness, Color, Quality, Max reduction
// (setState, from the host thread, overwrites all of them while it runs).
// A change is lost when, once every thread has stopped, a parameter's value
// in force differs from the last value its source sent after the host's last
// setState, "in force" meaning all three of: the parameter's value, the knob
// showing it, and the chain's output, which must equal that of a fresh
// instance restored from the final state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "effect/editor/TamblorEditor.h"
#include "tests/effect/ObservedTamblor.h"
#include "tests/stress/StartAsHost.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/ParameterChanges.h"
#include "vst3/abi/EditController.h"
#include "vst3/adapter/ParameterIds.h"

namespace tamblor {

namespace {

using namespace vst3;
using namespace std::chrono_literals;

constexpr auto kChurn = 4s;
constexpr std::int32_t kBlock = 256;
constexpr int kUiParams[] = {kPower, kAttack, kThreshold};
constexpr int kHostParams[] = {kRelease, kMakeupGain, kDryWet};
constexpr int kCurveParams[] = {kSlope, kSoftness, kColor, kQuality, kMaxReduction};
const MouseModifiers kLeft{true, false, false, false, false};

// The host's component handler: the last edit reported per parameter, and
// begins and ends, which must pair up.
class EditRecorder : public host::HostObject<IComponentHandler> {
 public:
  tresult VST3_CALLCONV beginEdit(ParamID id) override { return Count(begins_, id); }
  tresult VST3_CALLCONV performEdit(ParamID id, ParamValue value) override {
    std::lock_guard lock(mutex_);
    last_[id] = value;
    ++performs_;
    return kResultOk;
  }
  tresult VST3_CALLCONV endEdit(ParamID id) override { return Count(ends_, id); }
  tresult VST3_CALLCONV restartComponent(std::int32_t) override { return kResultOk; }

  std::map<ParamID, ParamValue> Last() {
    std::lock_guard lock(mutex_);
    return last_;
  }
  int Performs() {
    std::lock_guard lock(mutex_);
    return performs_;
  }
  bool Balanced() {
    std::lock_guard lock(mutex_);
    return begins_ == ends_;
  }

 private:
  tresult Count(std::map<ParamID, int>& counts, ParamID id) {
    std::lock_guard lock(mutex_);
    ++counts[id];
    return kResultOk;
  }
  std::mutex mutex_;
  std::map<ParamID, ParamValue> last_;
  std::map<ParamID, int> begins_, ends_;
  int performs_ = 0;
};

// What the host will send with the next block: the latest value per
// parameter, as a host's automation buffer holds it.
class Automation {
 public:
  void Post(ParamID id, ParamValue value) {
    std::lock_guard lock(mutex_);
    pending_[id] = value;
    posted_[id] = value;
  }
  std::map<ParamID, ParamValue> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
  }
  std::map<ParamID, ParamValue> Posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }

 private:
  std::mutex mutex_;
  std::map<ParamID, ParamValue> pending_, posted_;
};

std::vector<double> Process(ObservedTamblor& plugin, std::vector<double> input, IParameterChanges* changes) {
  std::vector<double> output(input.size(), 0.0);
  double* in[] = {input.data()};
  double* out[] = {output.data()};
  AudioBusBuffers inBus{1, 0, {}};
  AudioBusBuffers outBus{1, 0, {}};
  inBus.channelBuffers64 = in;
  outBus.channelBuffers64 = out;
  ProcessData data{
      kRealtime, kSample64, static_cast<std::int32_t>(input.size()), 1, 1, &inBus, &outBus, changes, nullptr, nullptr,
      nullptr,   nullptr};
  plugin.process(data);
  return output;
}

std::vector<unsigned char> StateOf(ObservedTamblor& plugin) {
  host::MemoryStream stream;
  plugin.getState(&stream);
  return stream.bytes();
}

std::vector<double> Noise(std::mt19937& random, std::size_t frames) {
  std::uniform_real_distribution<double> sample(-0.8, 0.8);
  std::vector<double> out(frames);
  for (double& x : out) x = sample(random);
  return out;
}

// Aborts with a message when the run does not finish: a deadlock.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            std::fprintf(stderr, "stress run did not finish within %lld s: deadlock\n",
                         static_cast<long long>(limit.count()));
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

class ConcurrentHost : public testing::Test {
 protected:
  void SetUp() override {
    StartAsHost(plugin, host, kBlock);
    plugin.setComponentHandler(&edits);
    // A surface without a window that follows the values, as an open editor does.
    surface = &AttachHeadlessTamblorEditor(plugin);
  }
  void TearDown() override {
    plugin.setActive(0);
    plugin.terminate();
  }

  const IControl& KnobOf(int param) const {
    for (int i = 0; i < surface->ControlCount(); ++i)
      if (surface->Control(i)->ParamIndex() == param) return *surface->Control(i);
    throw std::runtime_error("no knob");
  }

  // One drag of the knob, away from the end of its range it is nearest to.
  void Drag(int param, int pixels) {
    const Rect& r = KnobOf(param).GetRect();
    const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
    const int direction = KnobOf(param).Value() < 0.5 ? -1 : 1;  // up raises the value
    surface->HandleButtonDown(x, y, kLeft);
    for (int step = 1; step <= 4; ++step) surface->HandleDrag(x, y + direction * step * pixels / 4, kLeft);
    surface->HandleButtonUp(x, y + direction * pixels, kLeft);
  }

  host::HostApplication host;
  EditRecorder edits;
  ObservedTamblor plugin;
  HeadlessGraphics* surface = nullptr;
};

TEST_F(ConcurrentHost, NoRaceNoDeadlockNoLostChange) {
  Watchdog watchdog(120s);
  Automation automation;
  std::atomic<bool> hostStop{false}, sourcesStop{false}, audioStop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finiteOutput{true};
  std::map<ParamID, ParamValue> delivered;  // audio thread only, read after it joined

  std::thread audio([&] {
    std::mt19937 random(1);
    while (!audioStop) {
      host::ParameterChanges changes;
      for (const auto& [id, value] : automation.Take()) {
        changes.add(id, 0, value);
        delivered[id] = value;
      }
      for (const double y : Process(plugin, Noise(random, kBlock), &changes))
        finiteOutput = finiteOutput && std::isfinite(y);
      ++blocks;
    }
  });

  std::thread ui([&] {
    int round = 0;
    while (!sourcesStop) {
      surface->Tick();
      Drag(kUiParams[round % 3], 8 + round % 30);
      ++round;
    }
    // The last word of the editor: one more drag per knob, after the host's
    // last setState.
    for (const int param : kUiParams) {
      const int before = edits.Performs();
      Drag(param, 24);
      EXPECT_GT(edits.Performs(), before) << "the final drag of parameter " << param << " reported nothing";
    }
    surface->Tick();
  });

  std::thread curves([&] {
    std::mt19937 random(2);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    while (!sourcesStop) {
      automation.Post(kCurveParams[random() % 5], unit(random));
      std::this_thread::sleep_for(1ms);
    }
    for (const int param : kCurveParams) automation.Post(param, unit(random));
  });

  std::thread hostThread([&] {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto touch = [&] {
      const ParamID param = kHostParams[random() % 3];
      const double value = unit(random);
      plugin.setParamNormalized(param, value);
      automation.Post(param, value);
      String128 text{};
      const auto any = static_cast<ParamID>(random() % 13);
      plugin.getParamStringByValue(any, unit(random), text);
      ParamValue parsed = 0.0;
      plugin.getParamValueByString(any, text, parsed);
      plugin.plainParamToNormalized(any, plugin.normalizedParamToPlain(any, unit(random)));
      plugin.getParamNormalized(any);
    };
    while (!hostStop) {
      std::vector<unsigned char> state = StateOf(plugin);
      host::MemoryStream stream(state);
      plugin.setState(&stream);
      for (int i = 0; i < 8; ++i) touch();
    }
    for (const int param : kHostParams) {
      const double value = unit(random);
      plugin.setParamNormalized(static_cast<ParamID>(param), value);
      automation.Post(static_cast<ParamID>(param), value);
    }
  });

  std::this_thread::sleep_for(kChurn);
  hostStop = true;
  hostThread.join();
  sourcesStop = true;
  ui.join();
  curves.join();
  // The sources posted their last values before they ended; a block that was
  // running then may have taken the automation before them, the one after it
  // takes them.
  const int blocksBefore = blocks;
  while (blocks < blocksBefore + 2) std::this_thread::sleep_for(1ms);
  audioStop = true;
  audio.join();

  EXPECT_TRUE(finiteOutput);
  EXPECT_TRUE(edits.Balanced()) << "every begin-edit has its end-edit";

  // The value of each parameter is the last one its source sent.
  std::map<ParamID, ParamValue> sent = edits.Last();
  for (const auto& [id, value] : automation.Posted()) sent[id] = value;
  for (const auto& [id, value] : automation.Posted())
    EXPECT_EQ(delivered[id], value) << "automation of parameter " << id << " never reached a block";
  ObservedTamblor reference;
  host::HostApplication referenceHost;
  StartAsHost(reference, referenceHost, kBlock);
  for (const auto& [id, value] : sent) reference.setParamNormalized(id, value);
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(kTamblorParameterCount));
  const std::vector<unsigned char> finalState = StateOf(plugin);
  EXPECT_EQ(StateOf(reference), finalState);

  // The knobs show it.
  surface->TakePluginValues();
  for (int param = 0; param < kTamblorParameterCount; ++param)
    EXPECT_NEAR(KnobOf(param).Value(), plugin.getParamNormalized(static_cast<ParamID>(param)), 1e-12)
        << "knob of parameter " << param;

  // The chain runs on it: the same output as an instance restored from it.
  host::MemoryStream stream(finalState);
  ASSERT_EQ(reference.setState(&stream), kResultOk);
  ProcessSetup setup{kRealtime, kSample64, kBlock, 48000.0};
  for (ObservedTamblor* instance : {&plugin, &reference}) {
    instance->setupProcessing(setup);
    instance->WaitForGainTable();
  }
  std::mt19937 random(4);
  const std::vector<double> input = Noise(random, kBlock);
  EXPECT_EQ(Process(plugin, input, nullptr), Process(reference, input, nullptr));
  reference.setActive(0);
  reference.terminate();
}

// The host's controller calls on the main thread and the automation of the
// same parameter on the audio thread touch the same value: under
// ThreadSanitizer this fails unless both sides hold ParameterLock.
TEST_F(ConcurrentHost, HostEditsAndAutomationOfOneParameter) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::mt19937 random(5);
    for (int block = 0; !stop; ++block) {
      host::ParameterChanges changes;
      changes.add(kThreshold, 0, (block % 10) / 10.0);
      changes.add(BypassParameterId, 0, block % 2);
      Process(plugin, Noise(random, 32), &changes);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    plugin.setParamNormalized(kThreshold, (i % 7) / 7.0);
    EXPECT_GE(plugin.getParamNormalized(kThreshold), 0.0);
    plugin.getParamNormalized(BypassParameterId);
  }
  stop = true;
  audio.join();
}

}  // namespace

}  // namespace tamblor
