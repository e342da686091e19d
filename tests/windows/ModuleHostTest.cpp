// The built Windows module, loaded with LoadLibrary and driven only through
// its exports and the binary interface: what a Windows host relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "vst3/host/HostApplication.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/ParameterChanges.h"
#include "tests/windows/LoadedModule.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/adapter/ParameterIds.h"

namespace {

using namespace vst3;
using tamblor_windows::LoadedModule;

// NewInstance passes these bytes to createInstance, and the factory test compares them with the
// class ID the module reports.
constexpr unsigned char kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                        'Q',  'r',  'v',  'x',  0x6C, 0x76, 0x75, 0x32};
// Serves as the largest block announced in setupProcessing and as the length of the buffers the
// tests send, so an input longer than this would break what the instance was told.
constexpr std::int32_t kBlock = 256;
constexpr std::size_t kStateSize = 92;

// On success the caller owns the reference that queryInterface added and has to release it; a
// refused interface comes back as null.
template <class Interface>
Interface* Query(FUnknown* object) {
  void* result = nullptr;
  return object->queryInterface(Interface::iid.bytes, &result) == kResultOk ? static_cast<Interface*>(result) : nullptr;
}

// The module stays loaded for a whole suite, while factory and instances last for one test.
// ModuleProcessing inherits the suite functions, so its suite loads the module again into the same
// static pointer.
class ModuleHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module = new LoadedModule(TAMBLOR_MODULE_PATH); }
  static void TearDownTestSuite() { delete module; }

  // A failed assertion here skips the test body, but TearDown still runs, hence its null check on
  // the factory.
  void SetUp() override {
    ASSERT_TRUE(module->Loaded()) << "LoadLibrary failed with error " << GetLastError();
    ASSERT_TRUE(module->Entered());
    factory = module->Factory();
    ASSERT_NE(factory, nullptr);
  }
  void TearDown() override {
    // Instances go before the factory, and each is terminated before its last reference is given
    // up. The module is still loaded at this point, so the code behind these calls is still
    // mapped.
    for (IComponent* instance : instances) {
      instance->terminate();
      instance->release();
    }
    if (factory != nullptr) factory->release();
  }

  // An initialized instance with mono buses, set up for `sampleSize` and active.
  IComponent* NewInstance(std::int32_t sampleSize) {
    void* object = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The null check below therefore has to stop the setup itself.
    EXPECT_EQ(factory->createInstance(reinterpret_cast<const char*>(kClassId), IComponent::iid.bytes, &object),
              kResultOk);
    auto* component = static_cast<IComponent*>(object);
    if (component == nullptr) return nullptr;
    // Recorded before any setup step, so that TearDown also ends an instance whose setup failed
    // halfway.
    instances.push_back(component);
    EXPECT_EQ(component->initialize(&host), kResultOk);
    auto* processor = Query<IAudioProcessor>(component);
    // Buses and the processing setup are settled while the component is inactive; setActive and
    // then setProcessing come last, as the VST 3 call order demands.
    SpeakerArrangement mono = kArrangementMono;
    EXPECT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    EXPECT_EQ(component->activateBus(kAudio, kInput, 0, 1), kResultOk);
    EXPECT_EQ(component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
    ProcessSetup setup{kRealtime, sampleSize, kBlock, 48000.0};
    EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(component->setActive(1), kResultOk);
    processor->setProcessing(1);  // optional for a plug-in: any answer will do
    processor->release();
    return component;
  }

  static inline LoadedModule* module = nullptr;
  IPluginFactory* factory = nullptr;
  std::vector<IComponent*> instances;
  // Outlives the instances, which were given its address in initialize: TearDown terminates them
  // before the fixture's members are destroyed.
  host::HostApplication host;
};

// One block through `component` at the given sample size; the output as doubles.
std::vector<double> Process(IComponent* component, std::int32_t sampleSize, const std::vector<double>& input,
                            IParameterChanges* changes = nullptr) {
  auto* processor = Query<IAudioProcessor>(component);
  const auto frames = static_cast<std::int32_t>(input.size());
  // Outputs start at -1, so a sample the plug-in never writes shows up as a wrong value instead of
  // passing for silence.
  std::vector<double> in64 = input, out64(input.size(), -1.0);
  std::vector<float> in32(input.begin(), input.end()), out32(input.size(), -1.0f);
  double* in64Channels[] = {in64.data()};
  double* out64Channels[] = {out64.data()};
  float* in32Channels[] = {in32.data()};
  float* out32Channels[] = {out32.data()};
  AudioBusBuffers inBus{1, 0, {}};
  AudioBusBuffers outBus{1, 0, {}};
  // Just the pointers that match the sample size are handed over; the other pair of buffers stays
  // unused.
  if (sampleSize == kSample64) {
    inBus.channelBuffers64 = in64Channels;
    outBus.channelBuffers64 = out64Channels;
  } else {
    inBus.channelBuffers32 = in32Channels;
    outBus.channelBuffers32 = out32Channels;
  }
  ProcessData data{kRealtime, sampleSize, frames, 1, 1, &inBus, &outBus, changes, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(processor->process(data), kResultOk);
  processor->release();
  return sampleSize == kSample64 ? out64 : std::vector<double>(out32.begin(), out32.end());
}

// Every call starts at phase zero. A block holds 256 * 440 / 48000, about 2.35 cycles, so sending
// it repeatedly makes the signal jump at each block boundary.
std::vector<double> Sine(double amplitude) {
  std::vector<double> samples(kBlock);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 48000.0);
  return samples;
}

std::vector<unsigned char> SavedState(IComponent* component) {
  host::MemoryStream stream;
  EXPECT_EQ(component->getState(&stream), kResultOk);
  return stream.bytes();
}

// A 32-bit stdcall function is normally decorated, as in _GetPluginFactory@0, and a host asking
// GetProcAddress for the plain name would then not find it.
TEST_F(ModuleHost, ExportsThePlainEntryNamesOnly) {
  EXPECT_NE(module->Export("GetPluginFactory"), nullptr);
  EXPECT_NE(module->Export("InitDll"), nullptr);
  EXPECT_NE(module->Export("ExitDll"), nullptr);
  EXPECT_EQ(module->Export("GetPluginFactory@0"), nullptr);
  EXPECT_EQ(module->Export("_GetPluginFactory@0"), nullptr);
}

TEST_F(ModuleHost, ExitDllAnswersTrueEvenWithoutAMatchingInitDll) {
  using EntryProc = bool (*)();
  const auto init = std::bit_cast<EntryProc>(module->Export("InitDll"));
  const auto exit = std::bit_cast<EntryProc>(module->Export("ExitDll"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(exit, nullptr);
  // The factory reference from SetUp is still held across both exits; it is not used again until
  // TearDown releases it, after InitDll has run.
  EXPECT_TRUE(exit());  // balances the module's own InitDll
  EXPECT_TRUE(exit());  // one more than there were
  EXPECT_TRUE(init());  // entered again for the rest of the suite
}

TEST_F(ModuleHost, FactoryDescribesTheOneClass) {
  // Asking twice must give the same object, and each call adds a reference. This one is returned
  // at once, leaving the one from SetUp for TearDown.
  IPluginFactory* again = module->Factory();
  EXPECT_EQ(again, factory);
  again->release();

  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Corvane");
  EXPECT_EQ(info.flags, kFactoryUnicode);
  ASSERT_EQ(factory->countClasses(), 1);

  auto* factory2 = Query<IPluginFactory2>(factory);
  ASSERT_NE(factory2, nullptr);
  PClassInfo2 classInfo{};
  ASSERT_EQ(factory2->getClassInfo2(0, &classInfo), kResultOk);
  // Released before the checks on the copied class info, since a failing ASSERT would leave the
  // test early and leak it.
  factory2->release();
  EXPECT_EQ(std::memcmp(classInfo.cid, kClassId, sizeof kClassId), 0);
  EXPECT_EQ(classInfo.cardinality, kManyInstances);
  EXPECT_STREQ(classInfo.category, "Audio Module Class");
  EXPECT_STREQ(classInfo.name, "Tamblor");
  EXPECT_EQ(classInfo.classFlags, kComponentSimpleModeSupported);
  EXPECT_STREQ(classInfo.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(classInfo.vendor, "");
  EXPECT_STREQ(classInfo.version, "1.0.0");
  EXPECT_STREQ(classInfo.sdkVersion, "VST 3.6.0");
}

// The parameter is the sample size, so each TEST_P below runs once with 32-bit and once with
// 64-bit buffers.
class ModuleProcessing : public ModuleHost, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ModuleProcessing, SilenceStaysSilentAndBypassPassesTheInputThrough) {
  IComponent* instance = NewInstance(GetParam());
  ASSERT_NE(instance, nullptr);
  for (double sample : Process(instance, GetParam(), std::vector<double>(kBlock, 0.0))) ASSERT_EQ(sample, 0.0);

  const std::vector<double> input = Sine(0.5);
  host::ParameterChanges bypassOn;
  // The change sits at sample offset 0, so the loop below can demand the input from the very first
  // sample, with no fade and no delay.
  bypassOn.add(BypassParameterId, 0, 1.0);
  const std::vector<double> bypassed = Process(instance, GetParam(), input, &bypassOn);
  // Equality is exact. In the 32-bit run the input was narrowed to float before processing, so the
  // expected value is rounded the same way.
  for (std::size_t i = 0; i < input.size(); ++i)
    ASSERT_EQ(bypassed[i], GetParam() == kSample64 ? input[i] : static_cast<float>(input[i])) << i;
}

TEST_P(ModuleProcessing, ProcessesAsTheOtherSampleSizeDoes) {
  const std::int32_t other = GetParam() == kSample64 ? kSample32 : kSample64;
  IComponent* first = NewInstance(GetParam());
  IComponent* second = NewInstance(other);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  // Both gain tables rebuilt after the preset recall of initialize (a few
  // milliseconds of work), so that both instances take the table path.
  Sleep(300);
  const std::vector<double> input = Sine(0.25);
  double peak = 0.0;
  // Eight blocks run through both instances in step, so a difference that builds up in their
  // internal state has time to exceed the tolerance.
  for (int block = 0; block < 8; ++block) {
    const std::vector<double> a = Process(first, GetParam(), input);
    const std::vector<double> b = Process(second, other, input);
    for (std::size_t i = 0; i < input.size(); ++i) {
      // Checked on one side only: a NaN or infinity in the other output already fails the
      // comparison with a finite value.
      ASSERT_TRUE(std::isfinite(a[i]));
      ASSERT_NEAR(a[i], b[i], 1e-4) << "block " << block << " sample " << i;
      peak = std::max(peak, std::abs(a[i]));
    }
  }
  // Two silent outputs would agree perfectly, so the comparison counts only if some signal came
  // through.
  EXPECT_GT(peak, 0.0);
}

INSTANTIATE_TEST_SUITE_P(SampleSizes, ModuleProcessing, ::testing::Values(kSample32, kSample64),
                         [](const auto& info) { return info.param == kSample64 ? "Bits64" : "Bits32"; });

TEST_F(ModuleHost, StateMovesBetweenInstancesAndShortStatesAreRefused) {
  IComponent* source = NewInstance(kSample64);
  IComponent* target = NewInstance(kSample64);
  ASSERT_TRUE(source != nullptr && target != nullptr);
  host::ParameterChanges change;
  change.add(0, 0, 0.25);
  // A parameter change travels with a block, so one is processed just to deliver it; its output is
  // ignored.
  Process(source, kSample64, std::vector<double>(kBlock, 0.0), &change);

  const std::vector<unsigned char> state = SavedState(source);
  ASSERT_EQ(state.size(), kStateSize);
  // The target must differ beforehand, or the equality after setState would prove nothing.
  ASSERT_NE(state, SavedState(target));
  host::MemoryStream stream(state);
  EXPECT_EQ(target->setState(&stream), kResultOk);
  EXPECT_EQ(SavedState(target), state);
  // The controller is queried from the component itself, so the restored value has to be visible
  // through both interfaces of one object.
  auto* controller = Query<IEditController>(target);
  ASSERT_NE(controller, nullptr);
  EXPECT_NEAR(controller->getParamNormalized(0), 0.25, 1e-9);

  // Ten of the 92 bytes: a truncated stream is answered with kResultFalse, while a missing stream
  // counts as an invalid argument.
  host::MemoryStream shortStream(std::vector<unsigned char>(state.begin(), state.begin() + 10));
  EXPECT_EQ(target->setState(&shortStream), kResultFalse);
  EXPECT_EQ(target->setState(nullptr), kInvalidArgument);
  controller->release();
}

}  // namespace
