// IEffectVST3 over a small probe effect: what the adapter itself decides
// (state transfer, block pieces, setup checks, parameter queues, exported
// conversions, the exception boundary), observed through its interfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/HostRates.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/ParameterChanges.h"
#include "vst3/abi/PlugView.h"
#include "vst3/adapter/IEffectVST3.h"
#include "vst3/adapter/IEffectVST3View.h"

namespace tamblor {

namespace {

using namespace vst3;

// Whether the calling thread holds the lock: another thread cannot take it.
bool HeldByCaller(ParameterMutex& lock) {
  // The try must come from another thread: on the owner's own thread it would be undefined for a
  // plain mutex and would succeed for a recursive one. A lock held by some third thread also gives
  // true, so the answer means the caller just while nothing else uses the effect.
  bool taken = false;
  std::thread([&] {
    taken = lock.try_lock();
    // A mutex has to be released by the thread that took it, so this happens here and not after
    // the join.
    if (taken) lock.unlock();
  }).join();
  return !taken;
}

// Three parameters (one with shape 2), two presets; the output is the input
// doubled; records the longest block it was given and whether a preset was
// recalled without ParameterLock.
class ProbeEffect : public IEffectVST3 {
 public:
  ProbeEffect() : IEffectVST3(EffectConfig{3, "1-1", 2, "Probe", "", "Corvane"}, nullptr) {
    // The shape of 2 squares the normalized value: 0.5 gives 1 + 99 * 0.25 = 25.75 ms, where a
    // linear mapping would give 50.5.
    Parameter(0)->ConfigureDouble("Attack", 10.0, 1.0, 100.0, 0.1, "ms", "", 2.0);
    Parameter(1)->ConfigureDouble("Threshold", 0.0, -40.0, 0.0, 0.1, "dB");
    Parameter(2)->ConfigureDouble("Mix", 1.0, 0.0, 1.0, 0.01, "-");
    // Values are in parameter order. This preset equals the defaults above, and the second differs
    // from it just in Mix.
    DefinePreset("First", {10.0, 0.0, 1.0});
    DefinePreset("Second", {10.0, 0.0, 0.5});
  }
  void OnParameterChange(int index) override {
    // Counted before the throw, so a rejected change counts too. Setting up the effect may already
    // have raised the count, so tests compare it with an earlier reading.
    ++changes;
    if (throwOnChange) throw std::out_of_range("rejected");
    IEffectVST3::OnParameterChange(index);
  }
  void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) override {
    // Never reset, so it is the maximum over the whole test, across several process calls.
    longestBlock = std::max(longestBlock, frames);
    for (std::int32_t i = 0; i < frames; ++i) outputs[0][i] = 2.0 * inputs[0][i];
  }
  // Sticky: one recall without the lock stays recorded whatever later recalls do.
  void OnPresetRecalled() override { recalledWithoutLock |= !HeldByCaller(ParameterLock()); }
  int changes = 0;
  bool throwOnChange = false;
  bool recalledWithoutLock = false;
  std::int32_t longestBlock = 0;
};

// An editor surface that keeps the last value shown per parameter.
class ShownValues : public IEditorSurface {
 public:
  // The map belongs to the test because the surface itself is handed over to the effect, and the
  // test still has to read the values.
  explicit ShownValues(std::map<int, double>& shown) : shown_(shown) {}
  void ShowParameterValue(int index, double value, bool isNormalized) override {
    // NaN equals nothing, itself included, so a normalized value arriving here fails every
    // equality check on the shown values.
    shown_[index] = isNormalized ? std::nan("") : value;
  }
  void PrepareBuffers() override {}

 private:
  std::map<int, double>& shown_;
};

// Each test gets a fresh effect that is initialized, has its two audio buses active and is set up
// for 64-frame blocks of doubles at 48 kHz. The effect is reference counted, so it is released
// rather than deleted; the host is a member and still exists while the destructor body terminates
// the effect.
class AdapterTest : public ::testing::Test {
 protected:
  AdapterTest() {
    effect->initialize(&host);
    effect->activateBus(kAudio, kInput, 0, 1);
    effect->activateBus(kAudio, kOutput, 0, 1);
    setup(64);
  }
  ~AdapterTest() override {
    effect->terminate();
    effect->release();
  }
  // Returns the result instead of asserting it, so tests can check refusals. The default sample
  // size matches run(), which sends 64-bit blocks; a test that sets up 32-bit samples builds its
  // own ProcessData.
  tresult setup(std::int32_t maxBlock, double rate = 48000.0, std::int32_t size = kSample64) {
    ProcessSetup processSetup{kRealtime, size, maxBlock, rate};
    return effect->setupProcessing(processSetup);
  }
  // Processes `input` (64-bit) and returns the output; the output bus comes
  // with every silence flag set.
  std::vector<double> run(std::vector<double> input, IParameterChanges* changes = nullptr) {
    // The -1 marks samples the adapter never wrote.
    std::vector<double> output(input.size(), -1.0);
    double* in[] = {input.data()};
    double* out[] = {output.data()};
    AudioBusBuffers inBus{1, 0, {}};
    inBus.channelBuffers64 = in;
    // Starting from all ones, a flag that is clear afterwards must have been cleared by the
    // adapter.
    AudioBusBuffers outBus{1, ~std::uint64_t{0}, {}};
    outBus.channelBuffers64 = out;
    ProcessData data{
        kRealtime, kSample64, static_cast<std::int32_t>(input.size()), 1, 1, &inBus, &outBus, changes, nullptr, nullptr,
        nullptr,   nullptr};
    lastResult = effect->process(data);
    lastSilenceFlags = outBus.silenceFlags;
    return output;
  }
  std::vector<unsigned char> savedState() {
    host::MemoryStream stream;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void function.
    EXPECT_EQ(effect->getState(&stream), kResultOk);
    return stream.bytes();
  }

  ProbeEffect* effect = new ProbeEffect;
  host::HostApplication host;
  tresult lastResult = kResultOk;
  std::uint64_t lastSilenceFlags = 0;
};

TEST_F(AdapterTest, BlocksLongerThanTheSetupMaximumAreProcessedInPieces) {
  // With a maximum of 64, these 200 frames run as 64 + 64 + 64 + 8. The ramp makes each sample
  // different, so a piece read from or written to the wrong offset shows up.
  std::vector<double> input(200);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<double>(i);
  const std::vector<double> output = run(input);
  EXPECT_EQ(lastResult, kResultOk);
  EXPECT_EQ(effect->longestBlock, 64);
  for (std::size_t i = 0; i < input.size(); ++i) ASSERT_EQ(output[i], 2.0 * input[i]) << i;
}

TEST_F(AdapterTest, FlushBlocksApplyChangesWithoutAudio) {
  host::ParameterChanges changes;
  // Threshold runs linearly from -40 to 0 dB, so 0.25 is -40 + 0.25 * 40 = -30.
  changes.add(1, 0, 0.25);
  ProcessData empty{kRealtime, kSample64, 0, 0, 0, nullptr, nullptr, &changes, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(effect->process(empty), kResultOk);
  EXPECT_DOUBLE_EQ(effect->Parameter(1)->Value(), -30.0);
  // Two ways to have frames but no audio memory: here the bus arrays themselves are null, below
  // the buses exist but their channel pointers are null.
  ProcessData noBuffers{kRealtime, kSample32, 32, 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(effect->process(noBuffers), kResultOk);
  AudioBusBuffers nullChannels{1, 0, {}};
  ProcessData nullArrays{kRealtime,     kSample32, 32,      1,       1,       &nullChannels,
                         &nullChannels, nullptr,   nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(effect->process(nullArrays), kResultOk);
  EXPECT_EQ(effect->longestBlock, 32);  // the effect ran on scratch buffers only
}

TEST_F(AdapterTest, BlocksWithoutInputChannelsProcessSilence) {
  ASSERT_EQ(setup(64, 48000.0, kSample32), kResultOk);
  std::vector<float> input(64, 0.5f);
  std::vector<float> output(64, -1.0f);
  float* in[] = {input.data()};
  float* out[] = {output.data()};
  AudioBusBuffers inBus{1, 0, {}};
  inBus.channelBuffers32 = in;
  AudioBusBuffers outBus{1, 0, {}};
  outBus.channelBuffers32 = out;
  ProcessData data{kRealtime, kSample32, 64, 1, 1, &inBus, &outBus, nullptr, nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(effect->process(data), kResultOk);
  EXPECT_EQ(output, std::vector<float>(64, 1.0f));
  // The channel pointer still leads to the 0.5 input, so an adapter that ignored the count would
  // output 1.0 again.
  inBus.numChannels = 0;
  ASSERT_EQ(effect->process(data), kResultOk);
  EXPECT_EQ(output, std::vector<float>(64, 0.0f));
  data.numInputs = 0;
  data.inputs = nullptr;
  // The previous call left zeros, so without this refill a call that wrote nothing would pass.
  std::fill(output.begin(), output.end(), -1.0f);
  ASSERT_EQ(effect->process(data), kResultOk);
  EXPECT_EQ(output, std::vector<float>(64, 0.0f));
}

TEST_F(AdapterTest, AHugeAnnouncedBlockKeepsTheScratchBounded) {
  ASSERT_EQ(setup(std::numeric_limits<std::int32_t>::max()), kResultOk);
  // The adapter caps its block size at 65536 frames instead of refusing the setup, and splits
  // longer blocks as usual.
  EXPECT_EQ(effect->BlockSize(), 1 << 16);
  std::vector<double> input((1 << 16) + 100);
  // 65536 % 7 is 2, so the second piece starts with 2. Reading it from the start of the input
  // again would give 0 and fail.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<double>(i % 7);
  const std::vector<double> output = run(input);
  EXPECT_EQ(effect->longestBlock, 1 << 16);
  for (std::size_t i = 0; i < input.size(); ++i) ASSERT_EQ(output[i], 2.0 * input[i]) << i;
}

TEST_F(AdapterTest, UnusableSetupsAreRefusedAndChangeNothing) {
  // Differs from the 48000 used in the cases below, so a refused setup that still stored its rate
  // is noticed.
  ASSERT_EQ(setup(64, 44100.0), kResultOk);
  struct Case {
    std::int32_t maxBlock;
    double rate;
    std::int32_t size;
  };
  // The last case has a valid rate and block size but a sample size of 2; VST3 defines 0 for
  // 32-bit and 1 for 64-bit.
  for (const Case& c : {Case{64, 0.0, kSample64}, Case{64, -48000.0, kSample32}, Case{64, NAN, kSample64},
                        Case{64, INFINITY, kSample64}, Case{0, 48000.0, kSample64}, Case{-5, 48000.0, kSample64},
                        Case{64, 48000.0, 2}}) {
    EXPECT_EQ(setup(c.maxBlock, c.rate, c.size), kResultFalse) << c.maxBlock << " " << c.rate << " " << c.size;
    EXPECT_EQ(effect->SampleRate(), 44100.0);
    EXPECT_EQ(effect->BlockSize(), 64);
  }
}

TEST_F(AdapterTest, SetupRefusesRatesTheFiltersCannotRunAt) {
  for (const testing::HostRate& c : testing::kHostRates) {
    SCOPED_TRACE(c.rate);
    // Back to a known setup for each rate. The attempt below changes the block size as well, so a
    // refusal has to leave both values alone.
    ASSERT_EQ(setup(64, 44100.0), kResultOk);
    EXPECT_EQ(setup(128, c.rate), c.runnable ? kResultOk : kResultFalse);
    EXPECT_EQ(effect->SampleRate(), c.runnable ? c.rate : 44100.0);
    EXPECT_EQ(effect->BlockSize(), c.runnable ? 128 : 64);
  }
}

TEST_F(AdapterTest, AnOutputThatIsExactlyZeroIsFlaggedSilent) {
  struct Case {
    const char* what;
    std::vector<double> input;
    std::uint64_t flags;
  };
  // Bit 0 stands for the one channel. Negative zeros compare equal to zero and count as silent; a
  // block without frames gets no flag, although nothing in it was audible.
  const Case cases[] = {{"zeros", std::vector<double>(100, 0.0), 1},
                        {"negative zeros", std::vector<double>(100, -0.0), 1},
                        {"one sample in the second piece",
                         [] {
                           std::vector<double> input(100, 0.0);
                           // Index 99 lies in the second piece, frames 64 to 99, after a silent
                           // first piece: the flag must cover the whole block. The value would
                           // become zero if narrowed to float.
                           input[99] = 1e-300;
                           return input;
                         }(),
                         0},
                        {"a flush block", {}, 0}};
  for (const Case& c : cases) {
    run(c.input);
    EXPECT_EQ(lastSilenceFlags, c.flags) << c.what;
  }
  host::ParameterChanges bypass;
  bypass.add(BypassParameterId, 0, 1.0);
  run(std::vector<double>(16, 0.0), &bypass);
  EXPECT_EQ(lastSilenceFlags, 1u) << "bypassed";
}

TEST_F(AdapterTest, BypassSurvivesANewSetup) {
  host::ParameterChanges bypass;
  // Bypass has two states: 0.7 turns it on and reads back as exactly 1, and 0.3 below turns it off
  // and reads back as 0.
  bypass.add(BypassParameterId, 0, 0.7);
  const std::vector<double> input{0.5, -0.25, 0.125, 1.0};
  // The effect would double the samples, so an unchanged output shows that bypass acts from the
  // first sample of the block that carries it.
  EXPECT_EQ(run(input, &bypass), input);
  ASSERT_EQ(setup(64, 44100.0), kResultOk);
  EXPECT_EQ(effect->getParamNormalized(BypassParameterId), 1.0);
  EXPECT_EQ(run(input), input);
  host::ParameterChanges unbypass;
  unbypass.add(BypassParameterId, 0, 0.3);
  run(input, &unbypass);
  EXPECT_EQ(effect->getParamNormalized(BypassParameterId), 0.0);
}

TEST_F(AdapterTest, NormalizedValuesOutsideTheUnitRangeTakeTheNearestEnd) {
  host::ParameterChanges changes;
  changes.add(1, 0, -5.82901e+303).add(2, 0, 1.5);
  run(std::vector<double>(4, 0.0), &changes);
  EXPECT_EQ(effect->Parameter(1)->Value(), -40.0);
  EXPECT_EQ(effect->Parameter(2)->Value(), 1.0);
  // The limit has to apply before the shaped mapping: squaring -2 gives 4, which would land beyond
  // the top of the range instead of at 1 ms.
  EXPECT_EQ(effect->setParamNormalized(0, -2.0), kResultOk);
  EXPECT_EQ(effect->Parameter(0)->Value(), 1.0);
  EXPECT_EQ(effect->setParamNormalized(0, 7.0), kResultOk);
  EXPECT_EQ(effect->Parameter(0)->Value(), 100.0);
}

TEST_F(AdapterTest, OnlyTheLastPointOfAQueueApplies) {
  host::ParameterChanges changes;
  // Threshold has two points, and the later 0.5 gives -20 dB. The empty queue and the NaN are
  // ignored, which leaves Attack at 10 and makes one change call in all.
  changes.add(1, 0, 0.0).add(1, 40, 0.5).addEmpty(2).add(0, 10, NAN);
  const int before = effect->changes;
  run(std::vector<double>(64, 0.0), &changes);
  EXPECT_DOUBLE_EQ(effect->Parameter(1)->Value(), -20.0);
  EXPECT_EQ(effect->Parameter(0)->Value(), 10.0);
  EXPECT_EQ(effect->changes, before + 1);
}

TEST_F(AdapterTest, ExportedRangesUseTheParametersShapedMapping) {
  ParameterInfo info{};
  ASSERT_EQ(effect->getParameterInfo(2, info), kResultOk);
  // The list index is not the parameter id: the entry at index 2 is the effect's parameter 0.
  ASSERT_EQ(info.id, 0u);
  // (10 - 1) / (100 - 1) is 1/11, and its square root, for the shape of 2, is 0.3015. A linear
  // mapping would export 0.0909.
  EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.30151134457776363);
  EXPECT_DOUBLE_EQ(effect->normalizedParamToPlain(0, info.defaultNormalizedValue), 10.0);
  EXPECT_DOUBLE_EQ(effect->plainParamToNormalized(0, 10.0), info.defaultNormalizedValue);
  char16 text[128] = u"25.8";
  ParamValue normalized = 0.0;
  ASSERT_EQ(effect->getParamValueByString(0, text, normalized), kResultOk);
  String128 shown{};
  ASSERT_EQ(effect->getParamStringByValue(0, normalized, shown), kResultOk);
  EXPECT_EQ(std::u16string(shown), u"25.8");
}

TEST_F(AdapterTest, BothStatePairsCarryTheSameComponentState) {
  effect->Parameter(2)->SetClamped(0.25);
  host::ParameterChanges bypass;
  bypass.add(BypassParameterId, 0, 1.0);
  run(std::vector<double>(4, 0.0), &bypass);
  const std::vector<unsigned char> component = savedState();
  // Three parameters as 8-byte values, then a 4-byte bypass flag.
  ASSERT_EQ(component.size(), 3u * 8 + 4);
  host::MemoryStream controllerStream;
  // The component and the controller are one object; the cast makes the call through the
  // controller's interface.
  ASSERT_EQ(static_cast<IEditController*>(effect)->getState(&controllerStream), kResultOk);
  EXPECT_EQ(controllerStream.bytes(), component);

  // Moves Mix and bypass away from the saved state, so that loading has something to restore.
  effect->Parameter(2)->SetClamped(1.0);
  host::ParameterChanges unbypass;
  unbypass.add(BypassParameterId, 0, 0.0);
  run(std::vector<double>(4, 0.0), &unbypass);
  ASSERT_EQ(effect->getParamNormalized(BypassParameterId), 0.0);
  // One stream per call, since reading moves a stream's position.
  host::MemoryStream first(component);
  host::MemoryStream second(component);
  EXPECT_EQ(static_cast<IComponent*>(effect)->setState(&first), kResultOk);
  EXPECT_EQ(static_cast<IEditController*>(effect)->setState(&second), kResultOk);
  EXPECT_EQ(effect->Parameter(2)->Value(), 0.25);
  EXPECT_EQ(effect->getParamNormalized(BypassParameterId), 1.0);
  EXPECT_EQ(savedState(), component);
  host::MemoryStream controllerCopy(component);
  EXPECT_EQ(effect->setComponentState(&controllerCopy), kNotImplemented);
}

TEST_F(AdapterTest, ShortStatesKeepTheValuesTheyCannotDeliverWhole) {
  std::map<int, double> shown;
  effect->AttachEditor(std::make_unique<ShownValues>(shown));
  // Taken before the changes below, so it holds the defaults 10, 0 and 1.
  const std::vector<unsigned char> state = savedState();
  effect->Parameter(0)->SetClamped(50.0);
  effect->Parameter(1)->SetClamped(-10.0);
  // The first value whole, the second cut after three bytes.
  host::MemoryStream cut(std::vector<unsigned char>(state.begin(), state.begin() + 11));
  EXPECT_EQ(effect->setState(&cut), kResultFalse);
  EXPECT_EQ(effect->Parameter(0)->Value(), 10.0);
  EXPECT_EQ(effect->Parameter(1)->Value(), -10.0);
  EXPECT_EQ(shown[0], 10.0);
  // Reading a missing map entry would give 0, so -10 proves the editor was also told the value
  // that was kept.
  EXPECT_EQ(shown[1], -10.0);
  // Without the bypass flag the values still apply, and the knobs show them.
  host::MemoryStream noFlag(std::vector<unsigned char>(state.begin(), state.end() - 4));
  EXPECT_EQ(effect->setState(&noFlag), kResultFalse);
  EXPECT_EQ(effect->Parameter(1)->Value(), 0.0);
  EXPECT_EQ(shown[1], 0.0);
  EXPECT_EQ(effect->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(effect->getState(nullptr), kInvalidArgument);
}

TEST_F(AdapterTest, ExceptionsBecomeErrorCodesAtTheBoundary) {
  effect->throwOnChange = true;
  host::ParameterChanges changes;
  changes.add(2, 0, 0.5);
  run(std::vector<double>(16, 1.0), &changes);
  EXPECT_EQ(lastResult, kInternalError);
  // Saving still succeeds here, as it changes no parameter; loading the same bytes does and hits
  // the throw.
  host::MemoryStream stream(savedState());
  EXPECT_EQ(effect->setState(&stream), kInternalError);
  EXPECT_EQ(effect->initialize(&host), kInternalError);  // the preset recall throws
  effect->throwOnChange = false;
  // The lock was released: the next block runs.
  run(std::vector<double>(16, 1.0));
  EXPECT_EQ(lastResult, kResultOk);
}

TEST_F(AdapterTest, InitializeIdentifiesTheHostEvenWhenRepeated) {
  EXPECT_EQ(effect->HostKind(), 0);
  host::HostApplication cubase(u"Cubase 12");
  // A repeated initialize is refused, yet the host is identified anew.
  EXPECT_EQ(effect->initialize(&cubase), kResultFalse);
  EXPECT_EQ(effect->HostKind(), 3);
  EXPECT_EQ(effect->getParameterCount(), 6);  // its three, the preset, the bypass and the gain reduction
  // This host is local and ends before the fixture terminates the effect, so the effect must hold
  // no reference to it.
  EXPECT_EQ(cubase.extraReferences(), 0u);
}

TEST_F(AdapterTest, InitializeRecallsTheFirstPresetUnderTheLock) {
  // The recall happened inside initialize in the fixture's constructor, and OnPresetRecalled noted
  // the lock then.
  EXPECT_EQ(effect->CurrentPreset(), 0);
  EXPECT_FALSE(effect->recalledWithoutLock);
}

TEST_F(AdapterTest, ViewsAreListedWhileTheyLive) {
  IPlugView* first = effect->createView("editor");
  IPlugView* second = effect->createView("editor");
  ASSERT_EQ(effect->Views().size(), 2u);
  // The test owns the sole reference to each view, so this destroys the view and takes it off the
  // list; the list itself keeps no view alive.
  first->release();
  ASSERT_EQ(effect->Views().size(), 1u);
  EXPECT_EQ(static_cast<IPlugView*>(effect->Views().front()), second);
  second->release();
  EXPECT_TRUE(effect->Views().empty());
}

TEST_F(AdapterTest, ProgramAndUnitQueriesDescribeThePresets) {
  EXPECT_EQ(effect->getUnitCount(), 1);
  UnitInfo unit{};
  ASSERT_EQ(effect->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(std::u16string(unit.name), u"Root Unit");
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(unit.programListId, static_cast<ProgramListID>(PresetParameterId));
  EXPECT_EQ(effect->getUnitInfo(1, unit), kResultFalse);
  EXPECT_EQ(effect->getProgramListCount(), 1);
  ProgramListInfo list{};
  ASSERT_EQ(effect->getProgramListInfo(0, list), kResultOk);
  EXPECT_EQ(list.id, static_cast<ProgramListID>(PresetParameterId));
  EXPECT_EQ(std::u16string(list.name), u"Factory Presets");
  EXPECT_EQ(list.programCount, 2);
  String128 name{};
  ASSERT_EQ(effect->getProgramName(list.id, 1, name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"Second");
  // An index past the end succeeds with an empty name, overwriting the earlier "Second", while an
  // unknown list id fails.
  ASSERT_EQ(effect->getProgramName(list.id, 5, name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(effect->getProgramName(7, 0, name), kResultFalse);
  void* unitInfo = nullptr;
  ASSERT_EQ(effect->queryInterface(IUnitInfo::iid.bytes, &unitInfo), kResultOk);
  void* identity = nullptr;
  // By the COM identity rule, asking any interface for FUnknown gives the same pointer, here the
  // IComponent base. Both queries added a reference, hence the two releases.
  static_cast<IUnitInfo*>(unitInfo)->queryInterface(FUnknown::iid.bytes, &identity);
  EXPECT_EQ(identity, static_cast<IComponent*>(effect));
  static_cast<IUnitInfo*>(unitInfo)->release();
  static_cast<FUnknown*>(identity)->release();
}

}  // namespace

}  // namespace tamblor
