// Our own host for the built module, on every platform: the module is loaded
// as the platform's hosts load it and driven through the binary interface
// only, in the order real hosts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/MemoryStream.h"
#include "tests/support/GainTableWait.h"
#include "tests/support/ReductionSignal.h"
#include "tests/vst3/ModuleUnderTest.h"
#include "vst3/host/BusBlock.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/host/ParameterChanges.h"
#include "tests/support/SwitchProbe.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/abi/PlugView.h"
#include "vst3/abi/UnitInfo.h"

namespace vst3 {
namespace {

using host::MemoryStream;
using host::ParameterChanges;
using host::ProcessMono;
using testhost::FactoryUnderTest;
using testhost::Query;

// The ids are not the parameter indices. The controller lists the preset selector at index 0 and
// the bypass at index 1, then ids 0 to 10 at index id + 2, and the reduction, id 11, at index 13.
// So kThreshold is asked for by id 3 but described at index 5.
constexpr ParamID kPresetId = 0x70727374;
constexpr ParamID kBypassId = 0x62706173;
constexpr ParamID kThreshold = 3;
constexpr ParamID kDryWet = 10;
constexpr ParamID kReductionId = 11;
// The block size named in setup and the length of the usual test signal. It has to stay longer
// than kFadeFrames, because the bypass checks compare the frames after the fade: a switch at frame
// 0 leaves 512 - 240 = 272 frames to compare.
constexpr std::int32_t kMaxBlock = 512;
// A bypass switch's crossfade at the instances' 48 kHz.
constexpr std::ptrdiff_t kFadeFrames = 240;

// The class id F2AEE70D-00DE4F4E-51727678-6C767532, as the module writes it:
// in COM byte order on Windows.
#ifdef _WIN32
constexpr unsigned char kTamblorCidBytes[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                                'Q',  'r',  'v',  'x',  'l',  'v',  'u',  '2'};
#else
// Here the bytes stand in the order the id is written. The Windows table holds the first four
// reversed (F2 AE E7 0D becomes 0D E7 AE F2) and swaps the next two pairs (00 DE becomes DE 00, 4F
// 4E becomes 4E 4F); the last eight are equal in both.
constexpr unsigned char kTamblorCidBytes[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                                'Q',  'r',  'v',  'x',  'l',  'v',  'u',  '2'};
#endif
// The stereo class 5A3C91E4-7B1D4C22-51727678-6C767332 ("lvs2").
#ifdef _WIN32
constexpr unsigned char kStereoCidBytes[16] = {0xE4, 0x91, 0x3C, 0x5A, 0x1D, 0x7B, 0x22, 0x4C,
                                               'Q',  'r',  'v',  'x',  'l',  'v',  's',  '2'};
#else
constexpr unsigned char kStereoCidBytes[16] = {0x5A, 0x3C, 0x91, 0xE4, 0x7B, 0x1D, 0x4C, 0x22,
                                               'Q',  'r',  'v',  'x',  'l',  'v',  's',  '2'};
#endif

// A sine at -20 dBFS, well below the default 0 dB threshold.
template <class Sample>
std::vector<Sample> sine(std::size_t frames) {
  // The phase advances 0.05 radians a frame, so a period is about 126 frames and 512 frames hold
  // some four periods. Each call starts again at phase 0, so a block sent repeatedly jumps at the
  // seam, from about 0.04 back to 0; a test that needs a continuous signal must build it another
  // way.
  std::vector<Sample> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = static_cast<Sample>(0.1 * std::sin(0.05 * static_cast<double>(i)));
  return samples;
}

// One initialized, set-up and active instance of a class with its three faces.
class Instance {
 public:
  // Brings an instance up in the order a host does: create, initialize, query the other two faces,
  // set the handler, arrange and activate the main buses, then setup, which leaves it active. A
  // failed creation or initialize throws, because gtest's ASSERT macros cannot be used in a
  // constructor.
  explicit Instance(const unsigned char (&classId)[16] = kTamblorCidBytes,
                    SpeakerArrangement arrangement = kArrangementMono) {
    IPluginFactory* factory = FactoryUnderTest();
    if (factory == nullptr) throw std::runtime_error("the module was not entered");
    void* created = nullptr;
    if (factory->createInstance(reinterpret_cast<const char*>(classId), IComponent::iid.bytes, &created) != kResultOk)
      throw std::runtime_error("no instance");
    // The instance keeps no claim on this factory reference. A reference kept here would upset
    // SharesOneFactoryThatListsBothClasses, which expects an exact count.
    factory->release();
    component = static_cast<IComponent*>(created);
    if (component->initialize(&host) != kResultOk) throw std::runtime_error("initialize failed");
    // Both faces are queried from the component itself, so there is no separate controller to
    // create or connect. Each query gives a reference that the destructor releases.
    processor = Query<IAudioProcessor>(component);
    controller = Query<IEditController>(component);
    controller->setComponentHandler(&handler);
    // One input is named although the class has two: the key, input bus 1, keeps its declared
    // arrangement and is not activated below. Tests that want a key activate it themselves.
    processor->setBusArrangements(&arrangement, 1, &arrangement, 1);
    channels_ = arrangement == kArrangementStereo ? 2 : 1;
    component->activateBus(kAudio, kInput, 0, 1);
    component->activateBus(kAudio, kOutput, 0, 1);
    setup(kSample64);
  }
  // Deactivates before terminating and gives back the two queried faces first. The component's own
  // reference goes last, because setActive and terminate are still called through it.
  ~Instance() {
    component->setActive(0);
    controller->release();
    processor->release();
    component->terminate();
    component->release();
  }
  // Can be called again at any time to change the sample size or block length: VST 3 expects
  // setupProcessing on an inactive component, so it is switched off first and on again afterwards.
  // It is switched on even when the setup was refused, so a caller that cares must check the
  // result. The fixed 48 kHz is what makes the 5 ms fade 240 frames.
  tresult setup(std::int32_t sampleSize, std::int32_t maxBlock = kMaxBlock) {
    component->setActive(0);
    ProcessSetup processSetup{kRealtime, sampleSize, maxBlock, 48000.0};
    const tresult result = processor->setupProcessing(processSetup);
    component->setActive(1);
    return result;
  }
  // Until the gain table serves the current curve, for an instance set up
  // by setup() with Sample's size.
  template <class Sample>
  tresult waitForGainTable() {
    // The setup passed on names kMaxBlock, so it matches an instance whose own setup kept the
    // default block length. The callback runs one block of a single zero frame in each main
    // channel, with the key bus left out.
    const ProcessSetup realtime{kRealtime, std::is_same_v<Sample, float> ? kSample32 : kSample64, kMaxBlock, 48000.0};
    return tamblor::support::WaitForGainTable(*component, *processor, realtime, [this] {
      host::ProcessBuses<Sample>(*processor, {host::BusSamples<Sample>(channels_, std::vector<Sample>(1))}, channels_);
    });
  }
  // Processes `input` as one block; the output has the input's sample type.
  template <class Sample>
  std::vector<Sample> process(std::vector<Sample> input, IParameterChanges* changes = nullptr,
                              IParameterChanges* outputChanges = nullptr) {
    // The -7 is a marker for output frames that were not written: it lies far outside the signals
    // used here, and LongBlocksAndFlushBlocksAreSafe searches for it. The result of the call lands
    // in lastResult, not in the return value.
    return ProcessMono(*processor, std::move(input), changes, &lastResult, Sample(-7), outputChanges);
  }
  // Sends one point at offset 0 in a block without frames, so the parameter moves while no audio
  // passes. It goes through process and not through the controller because only process recalls a
  // preset. It overwrites lastResult like any other block.
  void change(ParamID id, ParamValue value) {
    ParameterChanges changes;
    changes.add(id, 0, value);
    process(std::vector<double>(), &changes);
  }
  std::vector<unsigned char> state() {
    MemoryStream stream;
    component->getState(&stream);
    return stream.bytes();
  }

  // The component receives the addresses of host and handler during construction. As members they
  // are still alive while the destructor's body terminates and releases it.
  host::HostApplication host;
  host::ComponentHandler handler;
  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
  tresult lastResult = kResultOk;

 private:
  std::int32_t channels_ = 1;  // of the main buses
};

std::u16string parameterText(IEditController* controller, ParamID id, ParamValue normalized) {
  String128 text{};
  return controller->getParamStringByValue(id, normalized, text) == kResultOk ? std::u16string(text) : u"<none>";
}

TEST(TamblorModule, SharesOneFactoryThatListsBothClasses) {
  IPluginFactory* first = FactoryUnderTest();
  IPluginFactory* second = FactoryUnderTest();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // first and second hold one reference each, so this third one makes the count 3. That is exact
  // only if earlier tests gave back what they took. The three releases below match it.
  EXPECT_EQ(first->addRef(), 3u);
  first->release();
  second->release();
  PFactoryInfo info{};
  ASSERT_EQ(first->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Corvane");
  EXPECT_EQ(info.flags, kFactoryUnicode);
  EXPECT_EQ(first->countClasses(), 2);
  first->release();
}

TEST(TamblorModule, DescribesTheOneClass) {
  IPluginFactory* factory = FactoryUnderTest();
  ASSERT_NE(factory, nullptr);
  // The newer interface is queried from the factory and counted separately, so both pointers are
  // released at the end.
  auto* factory3 = Query<IPluginFactory3>(factory);
  ASSERT_NE(factory3, nullptr);
  PClassInfo2 info{};
  ASSERT_EQ(factory3->getClassInfo2(0, &info), kResultOk);
  EXPECT_EQ(std::memcmp(info.cid, kTamblorCidBytes, 16), 0);
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.name, "Tamblor");
  EXPECT_EQ(info.classFlags, 2u);
  EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
  EXPECT_STREQ(info.vendor, "");
  EXPECT_STREQ(info.version, "1.0.0");
  EXPECT_STREQ(info.sdkVersion, "VST 3.6.0");
  PClassInfoW wide{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(std::u16string(wide.name), u"Tamblor");
  factory3->release();
  factory->release();
}

TEST(TamblorModule, DescribesTheStereoClassAsTheMonoOneButItsIdAndName) {
  IPluginFactory* factory = FactoryUnderTest();
  ASSERT_NE(factory, nullptr);
  auto* factory3 = Query<IPluginFactory3>(factory);
  ASSERT_NE(factory3, nullptr);
  PClassInfo2 mono{};
  PClassInfo2 stereo{};
  ASSERT_EQ(factory3->getClassInfo2(0, &mono), kResultOk);
  ASSERT_EQ(factory3->getClassInfo2(1, &stereo), kResultOk);
  EXPECT_EQ(std::memcmp(stereo.cid, kStereoCidBytes, 16), 0);
  EXPECT_STREQ(stereo.name, "Tamblor Stereo");
  for (const PClassInfo2* info : {&mono, &stereo}) {
    EXPECT_STREQ(info->category, "Audio Module Class");
    EXPECT_STREQ(info->subCategories, "Fx|Dynamics");
    EXPECT_STREQ(info->version, "1.0.0");
    EXPECT_EQ(info->classFlags, 2u);
  }
  PClassInfoW wide{};
  ASSERT_EQ(factory3->getClassInfoUnicode(1, &wide), kResultOk);
  EXPECT_EQ(std::u16string(wide.name), u"Tamblor Stereo");
  // Index 2 is the first one past the two classes and has to be refused, so a host that walks the
  // list finds its end.
  EXPECT_NE(factory3->getClassInfo2(2, &stereo), kResultOk);
  factory3->release();
  factory->release();
}

// The stereo class beside a mono instance of the same settings.
class TamblorStereoHost : public ::testing::Test {
 protected:
  Instance stereo{kStereoCidBytes, kArrangementStereo};
  Instance mono;

  // The braces make a list of one bus, so the two vectors are the left and right channel of the
  // main input and no key is given. Elsewhere {{main}, {key}} lists two buses of one channel each.
  template <class Sample>
  host::BusSamples<Sample> process(host::BusSamples<Sample> channels) {
    return host::ProcessBuses(*stereo.processor, {std::move(channels)}, 2, nullptr, &stereo.lastResult, Sample(-7));
  }
};

// Both classes: the key is an auxiliary input of the main input's channels,
// inactive until the host activates it.
TEST(TamblorKey, EachClassDeclaresAnInactiveAuxiliaryKeyBus) {
  struct KeyCase {
    // A reference to the whole array and not a pointer, because Instance accepts a class id only
    // as exactly 16 bytes.
    const unsigned char (&classId)[16];
    SpeakerArrangement arrangement;
    std::int32_t channels;
  };
  const KeyCase cases[] = {{kTamblorCidBytes, kArrangementMono, 1}, {kStereoCidBytes, kArrangementStereo, 2}};
  for (const KeyCase& c : cases) {
    Instance instance(c.classId, c.arrangement);
    SCOPED_TRACE(c.channels);
    ASSERT_EQ(instance.component->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(instance.component->getBusCount(kAudio, kOutput), 1);
    BusInfo info{};
    ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 1, info), kResultOk);
    EXPECT_EQ(std::u16string(info.name), u"Key");
    EXPECT_EQ(info.busType, kAux);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.channelCount, c.channels);
    // Starts at a value that is neither class's arrangement, so the comparison shows that the call
    // filled it in.
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(instance.processor->getBusArrangement(kInput, 1, arrangement), kResultOk);
    EXPECT_EQ(arrangement, c.arrangement);
    SpeakerArrangement both[2] = {c.arrangement, c.arrangement};
    SpeakerArrangement output = c.arrangement;
    EXPECT_EQ(instance.processor->setBusArrangements(both, 2, &output, 1), kResultOk);
    // Neither class lets a host remove the key by giving it an empty arrangement. A host without a
    // key names only the main input, as Instance does, or leaves the bus inactive.
    SpeakerArrangement wrongKey[2] = {c.arrangement, kArrangementEmpty};
    EXPECT_EQ(instance.processor->setBusArrangements(wrongKey, 2, &output, 1), kResultFalse);
  }
}

// A quiet main input under a -20 dB threshold, with the key given beside it.
class TamblorKeyHost : public ::testing::Test {
 protected:
  static constexpr ParamValue kThresholdMinus20 = 0.5;  // -40 ... 0 dB
  TamblorKeyHost() {
    for (Instance* instance : {&plugin, &reference}) {
      // Every block from the gain table, in both, not from the curve
      // evaluated directly until each one's first table is there.
      instance->waitForGainTable<double>();
      // Both instances get the same calls in the same order. The exact comparisons between them
      // rely on that equal history.
      instance->change(kThreshold, kThresholdMinus20);
    }
  }
  // Blocks of the main input with the key bus given `key`; the last block's output.
  std::vector<double> Run(const std::vector<double>& key, int blocks = 8) {
    // The same main block is sent each time while the plugin's state runs on from block to block
    // and from one Run to the next. Only the last output is returned, so that the gain has had
    // time to settle: 8 blocks are 4096 frames, about 85 ms.
    std::vector<double> output;
    for (int block = 0; block < blocks; ++block)
      output = host::ProcessBuses<double>(*plugin.processor, {{main}, {key}}, 1, nullptr, &plugin.lastResult)[0];
    return output;
  }
  // Expects at least one sample; an empty vector would divide zero by zero and give NaN.
  static double Rms(const std::vector<double>& samples) {
    double sum = 0.0;
    for (double sample : samples) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
  }
  static std::vector<double> Scaled(std::vector<double> samples, double factor) {
    for (double& sample : samples) sample *= factor;
    return samples;
  }
  std::vector<double> main = Scaled(sine<double>(kMaxBlock), 0.1);     // -40 dBFS peak
  std::vector<double> loudKey = Scaled(sine<double>(kMaxBlock), 5.0);  // -6 dBFS peak
  Instance plugin;
  Instance reference;
};

TEST_F(TamblorKeyHost, AnInactiveKeyBusChangesNothing) {
  // The key is present in the block data but its bus was not activated. At -6 dBFS it lies far
  // above the -20 dB threshold, so if it were heard the gain would open and the outputs would
  // differ. The reference gets no key at all.
  for (int block = 0; block < 4; ++block) {
    const std::vector<double> expected = reference.process(main);
    const std::vector<double> output =
        host::ProcessBuses<double>(*plugin.processor, {{main}, {loudKey}}, 1, nullptr, &plugin.lastResult)[0];
    ASSERT_EQ(plugin.lastResult, kResultOk);
    EXPECT_EQ(output, expected) << block;
  }
}

TEST_F(TamblorKeyHost, AnActiveKeyDrivesTheDetectorAndTheGainStaysOnTheInput) {
  ASSERT_EQ(plugin.component->activateBus(kAudio, kInput, 1, 1), kResultOk);
  // The main input alone is expanded: it lies 20 dB under the threshold.
  const double expanded = Rms(reference.process(main));
  // With the block above, eight blocks pass before the measured ninth, so alone is the settled
  // level. The value of the first block is only printed if the check below fails.
  for (int block = 0; block < 7; ++block) reference.process(main);
  const double alone = Rms(reference.process(main));
  // Half the level is a wide margin: it asks for 6 dB of reduction where Slope 2 at 20 dB under
  // the threshold gives about 20 dB.
  EXPECT_LT(alone, 0.5 * Rms(main)) << expanded;
  // A key above the threshold opens the expander: the main input comes out
  // as it went in, within the knee's lift.
  const double opened = Rms(Run(loudKey));
  EXPECT_NEAR(opened / Rms(main), 1.0, 0.05);
  // A silent key closes it: after the release from the loud key the gain
  // reaches its floor, Max reduction (-60 dB).
  const double closed = Rms(Run(std::vector<double>(kMaxBlock, 0.0), 48));
  // The floor of -60 dB is a factor of 10^(-60 / 20) = 0.001, checked within a tenth of itself.
  // The 48 blocks last about half a second, far longer than the default release of 10 ms.
  EXPECT_NEAR(closed / Rms(main), 1e-3, 1e-4);
  // The main input as its own key sounds as without a key, sample for sample.
  Instance keyed;
  // Two fresh instances are needed, because plugin and reference have heard different signals by
  // now and a sample-for-sample comparison needs equal histories.
  keyed.change(kThreshold, kThresholdMinus20);
  keyed.component->activateBus(kAudio, kInput, 1, 1);
  Instance plain;
  plain.change(kThreshold, kThresholdMinus20);
  for (int block = 0; block < 3; ++block) {
    EXPECT_EQ(host::ProcessBuses<double>(*keyed.processor, {{main}, {main}}, 1)[0], plain.process(main)) << block;
  }
  // Deactivated again, the key is not heard.
  ASSERT_EQ(plugin.component->activateBus(kAudio, kInput, 1, 0), kResultOk);
  // This run starts from the gain closed by the silent key, so it also shows that eight blocks
  // bring the level back up from the floor to within 0.1 % of what it was without a key.
  EXPECT_NEAR(Rms(Run(loudKey)), alone, 1e-3 * alone);
}

// The stereo class's key takes a mono arrangement as well as its own; the
// key bus then reports it. Main buses as declared, in turn on one instance
// of each class.
TEST(TamblorKey, TheStereoClassKeyTakesAMonoArrangement) {
  struct ArrangementCase {
    const unsigned char (&classId)[16];
    SpeakerArrangement main;
    SpeakerArrangement key;
    tresult answer;
    SpeakerArrangement keyAfter;
  };
  // The order of the rows matters, since the instances keep their arrangement between them. Row
  // two is refused and must leave the mono key set by row one; row three sets stereo again. Row
  // four is refused on the mono class, whose key stays mono as declared.
  const ArrangementCase cases[] = {
      {kStereoCidBytes, kArrangementStereo, kArrangementMono, kResultOk, kArrangementMono},
      {kStereoCidBytes, kArrangementStereo, kArrangementEmpty, kResultFalse, kArrangementMono},
      {kStereoCidBytes, kArrangementStereo, kArrangementStereo, kResultOk, kArrangementStereo},
      {kTamblorCidBytes, kArrangementMono, kArrangementStereo, kResultFalse, kArrangementMono},
      {kTamblorCidBytes, kArrangementMono, kArrangementMono, kResultOk, kArrangementMono}};
  Instance stereo(kStereoCidBytes, kArrangementStereo);
  Instance mono;
  for (const ArrangementCase& c : cases) {
    // The main arrangement alone picks the instance, so all stereo rows act on one instance and
    // both mono rows on the other.
    Instance& instance = c.main == kArrangementStereo ? stereo : mono;
    SCOPED_TRACE(testing::Message() << c.main << " " << c.key);
    SpeakerArrangement inputs[2] = {c.main, c.key};
    SpeakerArrangement output = c.main;
    EXPECT_EQ(instance.processor->setBusArrangements(inputs, 2, &output, 1), c.answer);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(instance.processor->getBusArrangement(kInput, 1, arrangement), kResultOk);
    EXPECT_EQ(arrangement, c.keyAfter);
    BusInfo info{};
    ASSERT_EQ(instance.component->getBusInfo(kAudio, kInput, 1, info), kResultOk);
    // The channel count of the key bus must follow its arrangement: a host sizes the buffers it
    // passes by this number.
    EXPECT_EQ(info.channelCount, c.keyAfter == kArrangementStereo ? 2 : 1);
    // The main input is read back as well, so a changed or refused key is shown to leave it alone.
    ASSERT_EQ(instance.processor->getBusArrangement(kInput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, c.main);
  }
}

// A mono key of the stereo class feeds both channels of its detector: it
// sounds as the same key in both channels, opening the expander on a quiet
// main input (-40 dBFS, under a -20 dB threshold) and closing it.
TEST(TamblorKey, AMonoKeyOfTheStereoClassKeysBothChannels) {
  constexpr ParamValue kThresholdMinus20 = 0.5;
  Instance monoKeyed(kStereoCidBytes, kArrangementStereo);
  Instance stereoKeyed(kStereoCidBytes, kArrangementStereo);
  SpeakerArrangement inputs[2] = {kArrangementStereo, kArrangementMono};
  SpeakerArrangement output = kArrangementStereo;
  // Only this instance gets the narrower key; the other keeps the stereo key its class declares.
  ASSERT_EQ(monoKeyed.processor->setBusArrangements(inputs, 2, &output, 1), kResultOk);
  for (Instance* instance : {&monoKeyed, &stereoKeyed}) {
    // Every block from the gain table in both, not from the curve evaluated
    // directly until each one's first table is there.
    ASSERT_EQ(instance->waitForGainTable<double>(), kResultOk);
    instance->change(kThreshold, kThresholdMinus20);
    ASSERT_EQ(instance->component->activateBus(kAudio, kInput, 1, 1), kResultOk);
  }
  // loud is copied before main is scaled, so both scalings start from the same 0.1 peak: main ends
  // at 0.1 * 0.1 = 0.01 (-40 dBFS) and loud at 0.1 * 5 = 0.5 (-6 dBFS).
  std::vector<double> main = sine<double>(kMaxBlock), loud = main;
  for (double& sample : main) sample *= 0.1;
  for (double& sample : loud) sample *= 5.0;
  const std::vector<double> silent(kMaxBlock, 0.0);
  // Level of samples relative to main. Both sums run over the same number of frames, so the count
  // cancels and the root of their quotient is the ratio of the RMS values. samples must not be
  // longer than main.
  const auto rmsRatio = [&](const std::vector<double>& samples) {
    double sum = 0.0, mainSum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      sum += samples[i] * samples[i];
      mainSum += main[i] * main[i];
    }
    return std::sqrt(sum / mainSum);
  };
  // Blocks with the key `key`; the last block's left channel.
  const auto run = [&](const std::vector<double>& key, int blocks) {
    std::vector<double> left;
    for (int block = 0; block < blocks; ++block) {
      // The main input is the same in both calls; only the key bus differs, with one channel here
      // and the same signal in two channels below. The comparison covers both output channels of
      // every block, so returning the left one is enough.
      const auto keyedOnce = host::ProcessBuses<double>(*monoKeyed.processor, {{main, main}, {key}}, 2);
      const auto keyedTwice = host::ProcessBuses<double>(*stereoKeyed.processor, {{main, main}, {key, key}}, 2);
      EXPECT_EQ(keyedOnce, keyedTwice) << block;
      left = keyedOnce[0];
    }
    return left;
  };
  EXPECT_NEAR(rmsRatio(run(loud, 8)), 1.0, 0.05);
  // The silent key follows the loud one on the same instances, so the gain has to travel from open
  // down to the floor. The ratio 0.001 is again the -60 dB of Max reduction.
  EXPECT_NEAR(rmsRatio(run(silent, 48)), 1e-3, 1e-4);
}

TEST_F(TamblorStereoHost, DeclaresStereoBusesOnly) {
  BusInfo info{};
  ASSERT_EQ(stereo.component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(std::u16string(info.name), u"Main Input");
  EXPECT_EQ(info.channelCount, 2);
  ASSERT_EQ(stereo.component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 2);
  SpeakerArrangement arrangement = 0;
  ASSERT_EQ(stereo.processor->getBusArrangement(kOutput, 0, arrangement), kResultOk);
  EXPECT_EQ(arrangement, kArrangementStereo);
  SpeakerArrangement stereoArrangement = kArrangementStereo;
  SpeakerArrangement monoArrangement = kArrangementMono;
  // The main buses of the stereo class are fixed: mono is refused on them, although the key bus
  // accepts it.
  EXPECT_EQ(stereo.processor->setBusArrangements(&monoArrangement, 1, &monoArrangement, 1), kResultFalse);
  EXPECT_EQ(stereo.processor->setBusArrangements(&stereoArrangement, 1, &stereoArrangement, 1), kResultOk);
}

// Equal channels through the stereo module give the mono module's output in
// both, at both sample sizes and with the threshold moved by the host.
TEST_F(TamblorStereoHost, EqualChannelsSoundAsTheMonoClass) {
  for (Instance* instance : {&stereo, &mono}) {
    ASSERT_EQ(instance->waitForGainTable<double>(), kResultOk);
    // On the range of -40 to 0 dB, 0.6 is -40 + 0.6 * 40 = -16 dB. The sine peaks at -20 dBFS and
    // so stays under it, and the comparison covers a signal whose gain is being reduced.
    instance->change(kThreshold, 0.6);
  }
  const std::vector<double> input = sine<double>(kMaxBlock);
  for (int block = 0; block < 4; ++block) {
    const std::vector<double> expected = mono.process(input);
    const host::BusSamples<double> output = process<double>({input, input});
    ASSERT_EQ(stereo.lastResult, kResultOk);
    EXPECT_EQ(output[0], expected) << block;
    EXPECT_EQ(output[1], expected) << block;
  }
  // Both instances go through the same switch of sample size, so their histories stay equal and
  // exact comparison still holds.
  for (Instance* instance : {&stereo, &mono}) instance->setup(kSample32);
  const std::vector<float> floats = sine<float>(kMaxBlock);
  const host::BusSamples<float> output = process<float>({floats, floats});
  EXPECT_EQ(output[1], mono.process(floats));
}

TEST_F(TamblorStereoHost, SharesTheParametersAndTheStateOfTheMonoClass) {
  // The loop below runs over the mono count, so the counts have to agree first for it to cover
  // every stereo parameter as well.
  ASSERT_EQ(stereo.controller->getParameterCount(), mono.controller->getParameterCount());
  for (std::int32_t i = 0; i < mono.controller->getParameterCount(); ++i) {
    ParameterInfo first{};
    ParameterInfo second{};
    ASSERT_EQ(mono.controller->getParameterInfo(i, first), kResultOk);
    ASSERT_EQ(stereo.controller->getParameterInfo(i, second), kResultOk);
    EXPECT_EQ(first.id, second.id) << i;
    EXPECT_EQ(std::u16string(first.title), std::u16string(second.title)) << i;
    EXPECT_EQ(first.defaultNormalizedValue, second.defaultNormalizedValue) << i;
    EXPECT_EQ(parameterText(mono.controller, first.id, 0.3), parameterText(stereo.controller, second.id, 0.3)) << i;
  }
  mono.change(kThreshold, 0.25);
  // 0.4 is program 2 of the six, at 2 / 5, so the saved state differs from that of a fresh
  // instance and the transfer below has something to carry.
  mono.change(kPresetId, 0.4);
  const std::vector<unsigned char> saved = mono.state();
  // Eleven values of 8 bytes make 88, and the bypass flag adds 4. The selector and the reduction
  // have no place of their own in it.
  ASSERT_EQ(saved.size(), 92u);
  MemoryStream stream(saved);
  ASSERT_EQ(stereo.component->setState(&stream), kResultOk);
  EXPECT_EQ(stereo.state(), saved);
  EXPECT_EQ(stereo.controller->getParamNormalized(kThreshold), mono.controller->getParamNormalized(kThreshold));
}

// gtest builds the fixture anew for each test, so every test starts from a freshly initialized
// mono instance and may change its parameters freely.
class TamblorHost : public ::testing::Test {
 protected:
  Instance plugin;
};

TEST_F(TamblorHost, DeclaresMonoBusesAndBothSampleSizes) {
  EXPECT_EQ(plugin.component->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(plugin.component->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(plugin.component->getBusCount(kEvent, kInput), 0);
  BusInfo info{};
  ASSERT_EQ(plugin.component->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(std::u16string(info.name), u"Main Input");
  EXPECT_EQ(info.channelCount, 1);
  ASSERT_EQ(plugin.component->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(std::u16string(info.name), u"Output");
  SpeakerArrangement stereo = kArrangementStereo;
  SpeakerArrangement mono = kArrangementMono;
  EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(plugin.processor->canProcessSampleSize(2), kResultFalse);
  EXPECT_EQ(plugin.processor->getLatencySamples(), 0u);
  EXPECT_EQ(plugin.processor->getTailSamples(), 0u);
  char cid[16] = {};
  // Component and controller are one object, reached by queryInterface as Instance does it, so
  // there is no second class to name. For the same reason the connection point below, which joins
  // separate halves, is not offered.
  EXPECT_EQ(plugin.component->getControllerClassId(cid), kNotImplemented);
  // Set to something other than null beforehand, so that the null found afterwards proves that the
  // refused query wrote it.
  void* connection = this;
  const Uid connectionPoint = makeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  EXPECT_EQ(plugin.component->queryInterface(connectionPoint.bytes, &connection), kNoInterface);
  EXPECT_EQ(connection, nullptr);
}

TEST_F(TamblorHost, AppliesOnlyTheLastPointOfAQueue) {
  ParameterChanges changes;
  // Both points lie inside the 256 frames. The last one, 0.75, must win for the block: -40 + 0.75
  // * 40 = -10 dB.
  changes.add(kThreshold, 0, 0.25).add(kThreshold, 100, 0.75);
  plugin.process(sine<double>(256), &changes);
  EXPECT_EQ(plugin.lastResult, kResultOk);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kThreshold), 0.75);
  EXPECT_EQ(parameterText(plugin.controller, kThreshold, plugin.controller->getParamNormalized(kThreshold)), u"-10.0");
}

// Program i is sent as i / 6 (the step count) or as i / 5 (the program count
// less one, as hosts that read the program list send it); only program 1,
// "Parallel Expansion", has a Dry/Wet of 0.5, the last one has 1.
TEST_F(TamblorHost, PresetSelectorRecallsByItsRange) {
  struct Case {
    ParamValue selector;
    ParamValue dryWetAfter;
  };
  // The expected values fit six equal ranges: 0.16 * 6 = 0.96 is still program 0, while 0.2 * 6 =
  // 1.2 and 0.33 * 6 = 1.98 are both program 1. 1.0 would give 6 and counts as the last program,
  // 5. Values outside 0 to 1 and NaN recall nothing, which shows as the 0.3 left in place.
  for (const Case& c : {Case{0.0, 1.0}, Case{0.16, 1.0}, Case{1.0 / 6, 0.5}, Case{0.2, 0.5}, Case{0.33, 0.5},
                        Case{1.0, 1.0}, Case{1.01, 0.3}, Case{-0.6, 0.3}, Case{NAN, 0.3}}) {
    // 0.3 is the Dry/Wet of neither expected program, so any recall replaces it visibly.
    plugin.change(kDryWet, 0.3);
    plugin.change(kPresetId, c.selector);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kDryWet), c.dryWetAfter) << c.selector;
  }
}

template <class Sample>
void checkSilenceAndBypass(Instance& plugin) {
  // The instance must already be set up for Sample's size. Zero input has to come out as exact
  // zeros, so nothing may be added to a silent signal.
  const std::vector<Sample> silence(kMaxBlock, Sample(0));
  EXPECT_EQ(plugin.process(silence), silence);
  const std::vector<Sample> input = sine<Sample>(kMaxBlock);
  ParameterChanges on;
  // The bypass is a switch with two states: 0.7 turns it on and 0.3 turns it off, and the
  // controller then reports 1 or 0 and not the value that was sent.
  on.add(kBypassId, 0, 0.7);
  // Past the switch's fade of 5 ms (240 frames at 48 kHz), the input exactly.
  const std::vector<Sample> switched = plugin.process(input, &on);
  EXPECT_TRUE(std::equal(switched.begin() + kFadeFrames, switched.end(), input.begin() + kFadeFrames));
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 1.0);
  ParameterChanges off;
  off.add(kBypassId, 0, 0.3);
  const std::vector<Sample> processed = plugin.process(input, &off);
  EXPECT_NE(processed, input);
  // An expander without makeup gain only lowers the signal, and a crossfade between input and
  // output cannot exceed the larger of them. The 1e-6 leaves room for rounding in 32 bit.
  for (std::size_t i = 0; i < processed.size(); ++i) ASSERT_LE(std::abs(processed[i]), std::abs(input[i]) + 1e-6) << i;
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 0.0);
}

TEST_F(TamblorHost, SilenceStaysSilentAndBypassPassesTheInputThroughIn64Bit) { checkSilenceAndBypass<double>(plugin); }

TEST_F(TamblorHost, SilenceStaysSilentAndBypassPassesTheInputThroughIn32Bit) {
  ASSERT_EQ(plugin.setup(kSample32), kResultOk);
  checkSilenceAndBypass<float>(plugin);
}

// Switching the bypass either way crossfades: little energy above 4 kHz
// around the switch on a quiet sine, in both sample sizes.
template <class Sample>
double bypassSwitchShare(bool toBypass) {
  Instance plugin;
  plugin.setup(sizeof(Sample) == sizeof(float) ? kSample32 : kSample64);
  const std::vector<Sample> input = tamblor::test::ProbeSine<Sample>(48000);
  // A multiple of the block length, so the switch falls on the first frame of a block: 47 * 512 =
  // 24064, close to the middle of the 48000 frames and far from the setting made at frame 0.
  constexpr std::size_t kSwitch = 47 * kMaxBlock;
  std::vector<Sample> output;
  for (std::size_t start = 0; start < input.size(); start += kMaxBlock) {
    ParameterChanges changes;
    // The first block sets the opposite state and the block at kSwitch the wanted one. For
    // toBypass the comparison gives false at frame 0, sending 0, and true at kSwitch, sending 1;
    // for the other direction it sends 1 and then 0.
    if (start == 0 || start == kSwitch) changes.add(kBypassId, 0, (start == kSwitch) == toBypass ? 1.0 : 0.0);
    // The last block is shorter: 93 whole blocks cover 47616 frames, and 384 remain.
    const auto end = static_cast<std::ptrdiff_t>(std::min(input.size(), start + kMaxBlock));
    const std::vector<Sample> block = plugin.process(
        std::vector<Sample>(input.begin() + static_cast<std::ptrdiff_t>(start), input.begin() + end), &changes);
    output.insert(output.end(), block.begin(), block.end());
  }
  return tamblor::test::HighBandShareDb(output, kSwitch);
}

TEST_F(TamblorHost, BypassSwitchKeepsTheHighBandUnder70Decibels) {
  for (const bool toBypass : {true, false}) {
    SCOPED_TRACE(toBypass);
    EXPECT_LE(bypassSwitchShare<double>(toBypass), -70.0);
    EXPECT_LE(bypassSwitchShare<float>(toBypass), -70.0);
  }
}

// The bypass queue's point acts at its offset: the frames before it are what
// an instance that never switches gives. A block without audio takes it too.
TEST_F(TamblorHost, BypassActsAtItsPointsOffset) {
  Instance steady;
  const std::vector<double> input = sine<double>(kMaxBlock);
  // One block through both first, so that the switch meets a running signal and both instances
  // have the same history.
  plugin.process(input);
  steady.process(input);
  ParameterChanges on;
  on.add(kBypassId, 200, 1.0);
  const std::vector<double> expected = steady.process(input);
  const std::vector<double> output = plugin.process(input, &on);
  // mismatch finds the first differing frame. It must be exactly 200: earlier would mean the point
  // acted too soon, later that it acted late.
  EXPECT_EQ(std::mismatch(output.begin(), output.end(), expected.begin()).first - output.begin(), 200);
  // The fade runs from frame 200 to 440, so the last frame of the block, 511, is already the plain
  // input.
  EXPECT_EQ(output.back(), input.back());
  plugin.change(kBypassId, 0.0);
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 0.0);
}

TEST_F(TamblorHost, ProcessesIn32BitAsIn64Bit) {
  Instance other;
  ASSERT_EQ(other.setup(kSample32), kResultOk);
  // Both gain tables rebuilt after the preset recall of initialize, so that
  // both instances take the table path.
  ASSERT_EQ(plugin.waitForGainTable<double>(), kResultOk);
  ASSERT_EQ(other.waitForGainTable<float>(), kResultOk);
  const std::vector<double> input = sine<double>(kMaxBlock);
  const std::vector<float> input32(input.begin(), input.end());
  double peak = 0.0;
  for (int block = 0; block < 8; ++block) {
    const std::vector<double> wide = plugin.process(input);
    const std::vector<float> narrow = other.process(input32);
    for (std::size_t i = 0; i < input.size(); ++i) {
      ASSERT_TRUE(std::isfinite(wide[i]));
      ASSERT_NEAR(wide[i], narrow[i], 1e-4) << "block " << block << " sample " << i;
      peak = std::max(peak, std::abs(wide[i]));
    }
  }
  // Two silent outputs would also agree within the tolerance, so something must have come through.
  EXPECT_GT(peak, 0.0);
}

TEST_F(TamblorHost, LongBlocksAndFlushBlocksAreSafe) {
  // Announces 64 frames at most and then sends 1000 in one block. The plugin must still process
  // and write all of them.
  ASSERT_EQ(plugin.setup(kSample32, 64), kResultOk);
  const std::vector<float> input = sine<float>(1000);
  const std::vector<float> output = plugin.process(input);
  EXPECT_EQ(plugin.lastResult, kResultOk);
  for (float sample : output) ASSERT_NE(sample, -7.0f);  // every frame was written
  ParameterChanges changes;
  changes.add(kThreshold, 0, 0.5);
  // A host's flush: no frames, no buses and null buffers, with only the parameter changes set.
  // process must take the change without touching audio.
  ProcessData flush{kRealtime, kSample32, 0, 0, 0, nullptr, nullptr, &changes, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(plugin.processor->process(flush), kResultOk);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kThreshold), 0.5);
  // A maximum block of 0 frames is not a usable setup and must be refused.
  ProcessSetup broken{kRealtime, kSample32, 0, 48000.0};
  EXPECT_EQ(plugin.processor->setupProcessing(broken), kResultFalse);
}

// Hosts set bypass and the preset selector through the controller as well as
// through process; the controller then reports what they set.
TEST_F(TamblorHost, BypassAndPresetSelectorSetThroughTheController) {
  const std::vector<double> input = sine<double>(64);
  EXPECT_EQ(plugin.controller->setParamNormalized(kBypassId, 0.7), kResultOk);
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 1.0);
  // Equal from the first frame on, although 64 frames are fewer than a fade lasts: set before any
  // audio has run, the bypass is in force at once.
  EXPECT_EQ(plugin.process(input), input);
  // Exactly 0.5 still counts as off.
  EXPECT_EQ(plugin.controller->setParamNormalized(kBypassId, 0.5), kResultOk);
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 0.0);
  EXPECT_NE(plugin.process(input), input);

  plugin.change(kDryWet, 0.3);
  EXPECT_EQ(plugin.controller->setParamNormalized(kPresetId, 0.2), kResultOk);
  EXPECT_EQ(plugin.controller->getParamNormalized(kPresetId), 0.2);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kDryWet), 0.3);  // recalled only through process
  // The selector already reads 0.2 from the controller call above. Sending the same value through
  // process must still recall program 1, so the recall cannot depend on the value having changed.
  plugin.change(kPresetId, 0.2);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kDryWet), 0.5);
  EXPECT_EQ(plugin.controller->setParamNormalized(0x7fff, 0.5), kResultFalse);
}

TEST_F(TamblorHost, StateIsTheParameterBlockAndTheBypassFlag) {
  plugin.change(kBypassId, 1.0);
  plugin.change(kThreshold, 0.5);
  const std::vector<unsigned char> saved = plugin.state();
  ASSERT_EQ(saved.size(), 92u);
  double threshold = 0.0;
  // The values lie in id order as 8-byte doubles, so the threshold starts at byte 24. They are
  // plain values, not normalized ones: 0.5 is stored as -20 dB.
  std::memcpy(&threshold, saved.data() + 8 * kThreshold, 8);
  EXPECT_EQ(threshold, -20.0);
  // The flag fills the last four bytes, with the lowest byte first.
  EXPECT_EQ(std::vector<unsigned char>(saved.end() - 4, saved.end()), (std::vector<unsigned char>{1, 0, 0, 0}));

  // The controller's pair carries the same bytes; restoring twice is harmless.
  MemoryStream controllerState;
  ASSERT_EQ(plugin.controller->getState(&controllerState), kResultOk);
  EXPECT_EQ(controllerState.bytes(), saved);

  plugin.change(kThreshold, 1.0);
  plugin.change(kBypassId, 0.0);
  // Each restore gets its own stream, because reading moves a stream's position.
  MemoryStream componentCopy(saved);
  MemoryStream controllerCopy(saved);
  EXPECT_EQ(plugin.component->setState(&componentCopy), kResultOk);
  EXPECT_EQ(plugin.controller->setState(&controllerCopy), kResultOk);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kThreshold), 0.5);
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 1.0);

  // 88 bytes: the values without the bypass flag.
  plugin.change(kThreshold, 1.0);
  plugin.change(kBypassId, 0.0);
  MemoryStream shortState(std::vector<unsigned char>(saved.begin(), saved.begin() + 88));
  // A state cut off before the flag is reported as a failure, yet the eleven values it does hold
  // are applied. The bypass keeps the 0 set just above, and does not take the 1 of the full state.
  EXPECT_EQ(plugin.component->setState(&shortState), kResultFalse);
  EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(kThreshold), 0.5);
  EXPECT_EQ(plugin.controller->getParamNormalized(kBypassId), 0.0);
  MemoryStream ignored(saved);
  // Component and controller share their values, so the component's setState has already updated
  // what the controller reports and there is nothing to pass on here.
  EXPECT_EQ(plugin.controller->setComponentState(&ignored), kNotImplemented);
}

TEST_F(TamblorHost, StateMovesToAnotherInstance) {
  Instance target;
  plugin.change(0, 0.25);
  const std::vector<unsigned char> state = plugin.state();
  // The states must differ beforehand, or their equality after the transfer would prove nothing.
  ASSERT_NE(state, target.state());
  MemoryStream stream(state);
  EXPECT_EQ(target.component->setState(&stream), kResultOk);
  EXPECT_EQ(target.state(), state);
  // Compared with a tolerance because the state holds the plain value, and the conversion there
  // and back may round.
  EXPECT_NEAR(target.controller->getParamNormalized(0), 0.25, 1e-9);
  EXPECT_EQ(target.component->setState(nullptr), kInvalidArgument);
}

TEST_F(TamblorHost, ControllerDescribesFourteenParameters) {
  IEditController* controller = plugin.controller;
  // The preset selector, the bypass, the eleven effect values and the read-only gain reduction.
  ASSERT_EQ(controller->getParameterCount(), 14);
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, kPresetId);
  EXPECT_EQ(std::u16string(info.title), u"Preset");
  EXPECT_EQ(info.stepCount, 5);  // one step between each two of the six programs
  EXPECT_EQ(info.flags, kParameterIsProgramChange | kParameterIsList);
  ASSERT_EQ(controller->getParameterInfo(1, info), kResultOk);
  EXPECT_EQ(info.id, kBypassId);
  // In VST 3's parameter flags this is bypass, list and automatable together.
  EXPECT_EQ(info.flags, 0x10009);
  EXPECT_EQ(info.stepCount, 1);
  EXPECT_EQ(info.defaultNormalizedValue, 0.0);

  struct Expected {
    const char16_t* title;
    const char16_t* units;
    double defaultPlain;
  };
  // The values of the first preset, which initialize recalls (its Softness
  // of 0.1 limited to 0).
  const Expected expected[11] = {{u"Power", u"ms", 10},      {u"Attack", u"ms", 10},   {u"Release", u"ms", 10},
                                 {u"Threshold", u"dB", 0},   {u"Slope", u"-", 2},      {u"Softness", u"-", 0},
                                 {u"Color", u"-", 0},        {u"Quality", u"-", 0.01}, {u"Max reduction", u"dB", -60},
                                 {u"Makeup Gain", u"dB", 0}, {u"Dry/Wet", u"-", 1}};
  for (ParamID id = 0; id < 11; ++id) {
    ASSERT_EQ(controller->getParameterInfo(static_cast<std::int32_t>(id) + 2, info), kResultOk);
    EXPECT_EQ(info.id, id);
    EXPECT_EQ(std::u16string(info.title), expected[id].title);
    EXPECT_EQ(std::u16string(info.units), expected[id].units);
    EXPECT_EQ(info.flags, kParameterCanAutomate);
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.unitId, kRootUnitId);
    // A host's reset to default lands on the value a fresh instance runs with.
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, controller->getParamNormalized(id)) << id;
    EXPECT_NEAR(controller->normalizedParamToPlain(id, info.defaultNormalizedValue), expected[id].defaultPlain, 1e-12)
        << id;
    EXPECT_NEAR(controller->plainParamToNormalized(id, expected[id].defaultPlain), info.defaultNormalizedValue, 1e-12);
  }
  EXPECT_EQ(parameterText(controller, kThreshold, 0.5), u"-20.0");
  // The text is rounded to one decimal: the plain value at 0.5 is 25.75. Typed input below keeps
  // its full precision, so "25.75" comes back as exactly 0.5.
  EXPECT_EQ(parameterText(controller, 1, 0.5), u"25.8");
  EXPECT_EQ(parameterText(controller, kBypassId, 1.0), u"On");
  // The preset selector reads as the preset each value recalls.
  EXPECT_EQ(parameterText(controller, kPresetId, 0.0), u"Serial Expansion");
  EXPECT_EQ(parameterText(controller, kPresetId, 0.2), u"Parallel Expansion");
  EXPECT_EQ(parameterText(controller, kPresetId, 1.0), u"Tight Gate");
  EXPECT_EQ(parameterText(controller, kPresetId, 1.5), u"");
  char16 typed[128] = u"25.75";
  ParamValue normalized = 0.0;
  ASSERT_EQ(controller->getParamValueByString(1, typed, normalized), kResultOk);
  EXPECT_DOUBLE_EQ(normalized, 0.5);
  EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(1, 0.5), 25.75);
  EXPECT_EQ(controller->setParamNormalized(kThreshold, 1.0), kResultOk);
  EXPECT_EQ(controller->getParamNormalized(kThreshold), 1.0);
}

// After the effect's parameters, the gain reduction: read-only, neither
// automatable nor in the state, 0 ... -80 dB. Each block with audio writes
// its largest reduction as one point of the output changes; a steady sine
// 20 dB under the threshold at Slope 2 reads -20 dB, a bypassed block 0 dB.
TEST_F(TamblorHost, ReportsTheGainReductionOfEachBlockAsAReadOnlyOutput) {
  IEditController* controller = plugin.controller;
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(13, info), kResultOk);
  EXPECT_EQ(info.id, kReductionId);
  EXPECT_EQ(std::u16string(info.title), u"Gain Reduction");
  EXPECT_EQ(std::u16string(info.units), u"dB");
  EXPECT_EQ(info.flags, kParameterIsReadOnly);
  EXPECT_EQ(info.stepCount, 0);
  EXPECT_EQ(info.defaultNormalizedValue, 1.0);
  EXPECT_EQ(controller->normalizedParamToPlain(kReductionId, 0.0), -80.0);
  // The scale runs from -80 dB at 0 to 0 dB at 1, so -20 dB is 60 / 80 = 0.75 and the default of 1
  // means no reduction.
  EXPECT_EQ(controller->plainParamToNormalized(kReductionId, -20.0), 0.75);
  EXPECT_EQ(parameterText(controller, kReductionId, 0.75), u"-20.0");
  EXPECT_EQ(controller->setParamNormalized(kReductionId, 0.5), kResultFalse);
  const std::size_t stateSize = plugin.state().size();

  ParameterChanges threshold;
  threshold.add(kThreshold, 0, tamblor::signals::kReductionThresholdNormalized);
  // Processes one block and returns the reduction it reported. It checks with EXPECT, since
  // gtest's ASSERT cannot be used in a function that returns a value, and so tests the queue for
  // null before using it. The -1 start values are no valid result and would show up in the checks.
  auto reported = [&](std::vector<double> block, IParameterChanges* changes = nullptr) {
    ParameterChanges output;
    plugin.process(std::move(block), changes, &output);
    EXPECT_EQ(output.getParameterCount(), 1);
    IParamValueQueue* queue = output.getParameterData(0);
    std::int32_t offset = -1;
    ParamValue value = -1.0;
    EXPECT_TRUE(queue != nullptr && queue->getParameterId() == kReductionId && queue->getPointCount() == 1 &&
                queue->getPoint(0, offset, value) == kResultTrue && offset == 0);
    return value;
  };
  ParamValue last = 0.0;
  // start is handed to the signal so that the sine runs on across blocks without a jump. The
  // threshold is sent once, with the first block; only the reading of the last block, after about
  // a second, is compared.
  for (std::size_t start = 0; start < 48000; start += kMaxBlock)
    last = reported(tamblor::signals::SineUnderThreshold(start, kMaxBlock, 48000.0), start == 0 ? &threshold : nullptr);
  EXPECT_NEAR(controller->normalizedParamToPlain(kReductionId, last), tamblor::signals::kExpectedReductionDecibels,
              0.5);
  EXPECT_EQ(controller->getParamNormalized(kReductionId), last);

  ParameterChanges bypass;
  bypass.add(kBypassId, 0, 1.0);
  // 1.0 is 0 dB: the block that switches the bypass on already reports no reduction, although the
  // crossfade still runs in it.
  EXPECT_EQ(reported(tamblor::signals::SineUnderThreshold(0, kMaxBlock, 48000.0), &bypass), 1.0);
  // A block without audio (a flush of parameter changes) reports nothing.
  ParameterChanges flushed;
  plugin.process(std::vector<double>(), nullptr, &flushed);
  EXPECT_EQ(flushed.getParameterCount(), 0);
  EXPECT_EQ(plugin.state().size(), stateSize);
}

TEST_F(TamblorHost, UnitInfoNamesTheFactoryPresets) {
  auto* units = Query<IUnitInfo>(plugin.component);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->getUnitCount(), 1);
  UnitInfo unit{};
  ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(std::u16string(unit.name), u"Root Unit");
  // The program list carries the id of the preset parameter. This is how a host connects the
  // selector with the names below.
  EXPECT_EQ(unit.programListId, static_cast<ProgramListID>(kPresetId));
  EXPECT_EQ(units->getUnitInfo(1, unit), kResultFalse);
  EXPECT_EQ(units->getProgramListCount(), 1);
  ProgramListInfo list{};
  ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
  EXPECT_EQ(std::u16string(list.name), u"Factory Presets");
  EXPECT_EQ(list.programCount, 6);
  String128 name{};
  const char16_t* names[] = {u"Serial Expansion", u"Parallel Expansion", u"Dialogue Noise Floor",
                             u"Drum Bleed",       u"Gentle Expansion",   u"Tight Gate"};
  for (std::int32_t program = 0; program < 6; ++program) {
    ASSERT_EQ(units->getProgramName(list.id, program, name), kResultOk);
    EXPECT_EQ(std::u16string(name), names[program]);
  }
  // One past the last program succeeds with an empty name, unlike getUnitInfo, which refuses an
  // index past its end.
  ASSERT_EQ(units->getProgramName(list.id, 6, name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"");
  units->release();
}

// Bypass and the preset selector read as texts and parse back; the selector
// is the program list: program i at i / (count - 1), its plain value i, its
// text the program's name, however many programs the list has.
TEST_F(TamblorHost, BypassAndPresetSelectorTextsAndValuesFollowTheProgramList) {
  IEditController* controller = plugin.controller;
  // Copies the text into a zeroed String128. At most 127 characters are copied, so the last
  // element stays zero and the text is terminated.
  auto valueOf = [&](ParamID id, std::u16string text, ParamValue& normalized) {
    String128 typed{};
    text.copy(typed, 127);
    return controller->getParamValueByString(id, typed, normalized);
  };
  struct BypassCase {
    ParamValue normalized;
    const char16_t* text;
  };
  for (const BypassCase& c :
       {BypassCase{0.0, u"Off"}, BypassCase{0.3, u"Off"}, BypassCase{0.7, u"On"}, BypassCase{1.0, u"On"}}) {
    EXPECT_EQ(parameterText(controller, kBypassId, c.normalized), c.text) << c.normalized;
    ParamValue parsed = -1.0;
    ASSERT_EQ(valueOf(kBypassId, c.text, parsed), kResultOk) << c.normalized;
    EXPECT_EQ(parsed, std::round(c.normalized));
  }

  auto* units = Query<IUnitInfo>(plugin.component);
  ASSERT_NE(units, nullptr);
  ProgramListInfo list{};
  ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
  // At least two programs are needed, because the loop below divides by the count less one.
  ASSERT_GE(list.programCount, 2);
  ParameterInfo info{};
  ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
  ASSERT_EQ(info.id, kPresetId);
  EXPECT_EQ(info.stepCount, list.programCount - 1);
  for (std::int32_t program = 0; program < list.programCount; ++program) {
    SCOPED_TRACE(program);
    String128 name{};
    ASSERT_EQ(units->getProgramName(list.id, program, name), kResultOk);
    const ParamValue normalized = ParamValue(program) / (list.programCount - 1);
    EXPECT_EQ(parameterText(controller, kPresetId, normalized), std::u16string(name));
    ParamValue parsed = -1.0;
    ASSERT_EQ(valueOf(kPresetId, name, parsed), kResultOk);
    EXPECT_DOUBLE_EQ(parsed, normalized);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(kPresetId, normalized), program);
    EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(kPresetId, program), normalized);
    // The value recalls the program it names: the selector then reads as it.
    plugin.change(kPresetId, normalized);
    EXPECT_EQ(parameterText(controller, kPresetId, controller->getParamNormalized(kPresetId)), std::u16string(name));
  }
  // A text that names no program or state must be refused and leave the caller's value as it was.
  ParamValue untouched = 0.25;
  EXPECT_EQ(valueOf(kPresetId, u"No Such Preset", untouched), kResultFalse);
  EXPECT_EQ(valueOf(kBypassId, u"maybe", untouched), kResultFalse);
  EXPECT_EQ(untouched, 0.25);
  units->release();
}

TEST_F(TamblorHost, CreatesViewsOnlyForTheEditor) {
  IPlugView* first = plugin.controller->createView("editor");
  IPlugView* second = plugin.controller->createView("editor");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each call makes a view of its own. The view type is compared with its case, so "Editor" gets
  // none, and each view's single reference is the caller's to release.
  EXPECT_NE(first, second);
  EXPECT_EQ(plugin.controller->createView("Editor"), nullptr);
  EXPECT_EQ(plugin.controller->createView(nullptr), nullptr);
  EXPECT_EQ(first->release(), 0u);
  EXPECT_EQ(second->release(), 0u);
}

TEST(TamblorLifecycle, InitializeAndTerminateRepeatedly) {
  IPluginFactory* factory = FactoryUnderTest();
  ASSERT_NE(factory, nullptr);
  void* created = nullptr;
  ASSERT_EQ(factory->createInstance(reinterpret_cast<const char*>(kTamblorCidBytes), FUnknown::iid.bytes, &created),
            kResultOk);
  factory->release();
  auto* component = Query<IComponent>(static_cast<FUnknown*>(created));
  // Query has given the component its own reference, so the one from createInstance can go; the
  // count must reach 0 at the very end.
  static_cast<FUnknown*>(created)->release();
  auto* controller = Query<IEditController>(component);
  host::HostApplication host(u"VST3PluginTestHost");
  // The component and the controller queried before the first initialize stay in use through all
  // rounds. A second initialize without a terminate is refused. terminate must give back every
  // reference to the host and leave the controller without parameters, so that the next round
  // starts anew.
  for (int round = 0; round < 4; ++round) {
    ASSERT_EQ(component->initialize(&host), kResultOk);
    EXPECT_EQ(component->initialize(&host), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), 14);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 2);  // the main input and the key
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(host.extraReferences(), 0u);
    EXPECT_EQ(controller->getParameterCount(), 0);
  }
  controller->release();
  EXPECT_EQ(component->release(), 0u);
}

TEST(TamblorThreads, InstancesProcessOnSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> ok(kThreads, 0);  // not vector<bool>: each thread writes its own element
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. ok may be captured
    // by reference, since it outlives the joins below.
    threads.emplace_back([t, &ok] {
      Instance plugin;
      const std::vector<double> input = sine<double>(kMaxBlock);
      bool finite = true;
      for (int block = 0; block < 40; ++block) {
        ParameterChanges changes;
        // The two values repeat after 10 and after 7 blocks, so together after 70: the 40 blocks
        // give 40 different pairs, and the curve is changed with each block while the other
        // threads do the same.
        changes.add(kThreshold, 0, (block % 10) / 10.0).add(4, 0, (block % 7) / 7.0);
        for (double sample : plugin.process(input, &changes)) finite = finite && std::isfinite(sample);
      }
      ParameterChanges bypass;
      bypass.add(kBypassId, 0, 1.0);
      const std::vector<double> switched = plugin.process(input, &bypass);
      const bool through = std::equal(switched.begin() + kFadeFrames, switched.end(), input.begin() + kFadeFrames);
      // The threads only store their verdict. The checks run on the test's own thread after all
      // have been joined, when nothing writes to ok any more.
      ok[static_cast<std::size_t>(t)] = finite && through ? 1 : 0;
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(ok[static_cast<std::size_t>(t)]) << t;
}

}  // namespace
}  // namespace vst3
