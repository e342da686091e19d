// The built Tamblor.clap through our own CLAP host, on every platform, with
// the VST 3 module of the same build as the reference for its output and
// its state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/support/HostRates.h"
#include "tests/support/ReductionSignal.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/ModuleInstance.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor::claptest {
namespace {

using namespace clap;

// These ids address parameters in events, value queries and text calls alike. For the first eleven
// parameters the id is also the index in the parameter list, which ParameterListInPlainUnits
// checks.
constexpr clap_id kThreshold = 3;
constexpr clap_id kSlope = 4;
constexpr clap_id kColor = 6;
constexpr clap_id kMakeupGain = 9;
constexpr clap_id kDryWet = 10;
constexpr clap_id kBypass = 0x62706173;
// Id 11 sits at list index 12, because the bypass takes index 11 with an id of its own. An index
// and an id must not be swapped from there on.
constexpr clap_id kReduction = 11;
constexpr std::size_t kStateSize = 92;

// The class that Vst3Reference instantiates from the VST 3 module's factory.
const vst3::Uid kTamblorCid = vst3::makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

// Tone bursts over a quiet floor, so that the expander both works and rests.
template <class Sample>
std::vector<Sample> Bursts(std::size_t frames, std::size_t offset = 0) {
  // `offset` is the number of frames already played, so consecutive blocks continue one signal:
  // Bursts(512, 512) equals the second half of Bursts(1024).
  std::vector<Sample> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i + offset);
    // The pattern repeats every 700 frames: 350 at a peak of 0.5 (about -6 dB), then 350 at 0.004
    // (about -48 dB). The -20 dB threshold of the comparisons lies between the two.
    const double level = (i + offset) % 700 < 350 ? 0.5 : 0.004;
    // The sine is computed in double and narrowed last, so the float signal is the rounded double
    // signal.
    samples[i] = static_cast<Sample>(level * std::sin(0.031 * t));
  }
  return samples;
}

// `first` is taken by value, so the caller's vector stays as it was while the copy grows.
template <class Sample>
std::vector<Sample> Joined(std::vector<Sample> first, const std::vector<Sample>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

vst3::host::LoadedModule& Vst3Module() {
  // The static local loads the module on the first call and keeps it until the process ends, so
  // all references share one loaded module.
  static vst3::host::LoadedModule loaded(TAMBLOR_VST3_PATH);
  return loaded;
}

// The reference: the VST 3 module, initialised and processing at 48 kHz
// with blocks of up to 512, in realtime or offline mode.
struct Vst3Reference {
  explicit Vst3Reference(std::int32_t sampleSize, std::int32_t mode = vst3::kRealtime)
      : factory(Vst3Module().getFactory()), instance(*factory, kTamblorCid) {
    instance.StartAsHostDoes(sampleSize, 512);
    if (mode != vst3::kRealtime) {
      // VST 3 allows setupProcessing only while the component is inactive, hence the switch off
      // and on around the new setup. Apart from the mode, it keeps the block size and sample size
      // of the start.
      instance.component->setActive(0);
      vst3::ProcessSetup setup{mode, sampleSize, 512, 48000.0};
      instance.processor->setupProcessing(setup);
      instance.component->setActive(1);
    }
  }
  // The factory is reference-counted; this gives back the reference obtained from getFactory in
  // the constructor.
  ~Vst3Reference() { factory->release(); }
  // Must stay declared before `instance`: members are initialised in declaration order, and
  // `instance` is built from `*factory`.
  vst3::IPluginFactory* factory;
  vst3::host::ModuleInstance instance;
};

// The plain values of the comparisons, each with an exact normalized value
// for the VST 3 module: Threshold -20 dB, Makeup 10 dB, Dry/Wet 0.75.
struct Setting {
  clap_id id;
  double plain;
  double normalized;
};
// Threshold runs from -40 to 0, so -20 is 20/40 = 0.5; Makeup runs from 0 to 40, so 10 is 0.25.
// These fractions are exact in binary, so no rounding of the settings enters the comparison of the
// two modules.
constexpr Setting kSettings[] = {{kThreshold, -20.0, 0.5}, {kMakeupGain, 10.0, 0.25}, {kDryWet, 0.75, 0.75}};

// CLAP events carry plain values, so this sends `plain`, while AddSettings sends `normalized`
// under the same ids. A new entry in kSettings reaches both modules.
InputEvents SettingEvents() {
  InputEvents events;
  for (const Setting& s : kSettings) events.Add(s.id, 0, s.plain);
  return events;
}

void AddSettings(vst3::host::ParameterChanges& changes) {
  for (const Setting& s : kSettings) changes.add(s.id, 0, s.normalized);
}

// Four blocks of 512 through each module, the settings in the first.
template <class Sample>
void CompareWithVst3(double tolerance) {
  // The VST 3 side must be told the sample size when it is set up; the CLAP side gets float or
  // double buffers by the type passed to Process.
  const std::int32_t size = std::is_same_v<Sample, float> ? vst3::kSample32 : vst3::kSample64;
  TestHost host;
  ClapInstance clap(host);
  clap.Start();
  Vst3Reference vst3(size);
  const InputEvents events = SettingEvents();
  vst3::host::ParameterChanges changes;
  AddSettings(changes);
  for (std::size_t block = 0; block < 4; ++block) {
    // The offset continues the bursts over the block borders, so envelopes carried from one block
    // to the next are compared as well.
    const std::vector<Sample> input = Bursts<Sample>(512, block * 512);
    // Blocks 1 to 3 carry no events, so they also show that the settings of block 0 persist.
    const std::vector<Sample> ours = clap.Process(input, block == 0 ? &events : nullptr);
    const std::vector<Sample> theirs =
        vst3::host::ProcessMono(*vst3.instance.processor, input, block == 0 ? &changes : nullptr);
    // The tolerance is relative to the reference sample. Where that sample is 0, as at frame 0 of
    // block 0, the allowed difference is 0 too. ASSERT stops at the first mismatch instead of
    // printing one per frame.
    for (std::size_t i = 0; i < ours.size(); ++i)
      ASSERT_NEAR(ours[i], theirs[i], tolerance * std::abs(theirs[i])) << "block " << block << " frame " << i;
  }
}

TEST(ClapModule, EntryAndDescriptor) {
  const clap_plugin_entry_t& entry = ClapUnderTest().Entry();
  EXPECT_EQ(entry.clap_version.major, 1u);
  // Hosts may initialise again before deinit.
  EXPECT_TRUE(entry.init(TAMBLOR_CLAP_PATH));
  // Balances the second init alone; the entry must remain usable, as the factory calls below need
  // it.
  entry.deinit();
  EXPECT_EQ(entry.get_factory("clap.no-such-factory"), nullptr);

  const auto* factory = ClapUnderTest().GetFactory<clap_plugin_factory_t>(CLAP_PLUGIN_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->get_plugin_count(factory), 2u);
  // The count is 2, so index 2 is the first one past the end.
  EXPECT_EQ(factory->get_plugin_descriptor(factory, 2), nullptr);
  const clap_plugin_descriptor_t& d = *factory->get_plugin_descriptor(factory, 0);
  EXPECT_EQ(d.clap_version.major, 1u);
  EXPECT_STREQ(d.id, "example.corvane.tamblor");
  EXPECT_STREQ(d.name, "Tamblor");
  EXPECT_STREQ(d.vendor, "Corvane");
  EXPECT_STREQ(d.url, "https://corvane.example");
  EXPECT_STREQ(d.version, "1.0.0");
  EXPECT_STREQ(d.description, "Mono colored expander");
  std::vector<std::string> features;
  // The feature list has no length of its own; a null pointer ends it.
  for (const char* const* f = d.features; *f != nullptr; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "expander", "mono"}));

  TestHost host;
  EXPECT_EQ(factory->create_plugin(factory, host.Host(), "example.corvane.other"), nullptr);
  // A copy of the working host that differs only in its version, so a refusal can come from
  // nothing else. CLAP treats versions with a major number below 1 as incompatible.
  clap_host_t old = *host.Host();
  old.clap_version = {0, 9, 0};
  EXPECT_EQ(factory->create_plugin(factory, &old, d.id), nullptr);
}

// The second descriptor: the stereo class, described as the mono one but
// for its id, name, description and channels.
TEST(ClapModule, StereoDescriptorAndPorts) {
  const auto* factory = ClapUnderTest().GetFactory<clap_plugin_factory_t>(CLAP_PLUGIN_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  const clap_plugin_descriptor_t& d = *factory->get_plugin_descriptor(factory, 1);
  EXPECT_STREQ(d.id, "example.corvane.tamblor-stereo");
  EXPECT_STREQ(d.name, "Tamblor Stereo");
  EXPECT_STREQ(d.vendor, "Corvane");
  EXPECT_STREQ(d.version, "1.0.0");
  EXPECT_STREQ(d.description, "Stereo-linked colored expander");
  std::vector<std::string> features;
  for (const char* const* f = d.features; *f != nullptr; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "expander", "stereo"}));

  TestHost host;
  // The third argument is the descriptor's index in the factory: 1 is the stereo class, and
  // leaving it out gives the mono one.
  ClapInstance instance(host, ClapUnderTest(), 1);
  const auto& ports = instance.Get<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  for (const bool isInput : {true, false}) {
    ASSERT_EQ(ports.count(instance.plugin, isInput), isInput ? 2u : 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(ports.get(instance.plugin, 0, isInput, &info));
    // The flags are compared whole, so an additional flag would fail here too.
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    EXPECT_EQ(info.channel_count, 2u);
    EXPECT_STREQ(info.port_type, "stereo");
  }
  const auto& params = instance.Get<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  ClapInstance mono(host);
  const auto& monoParams = mono.Get<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  // Asserted before the loop, which runs to the stereo count and uses the same index for the mono
  // class.
  ASSERT_EQ(params.count(instance.plugin), monoParams.count(mono.plugin));
  for (std::uint32_t i = 0; i < params.count(instance.plugin); ++i) {
    clap_param_info_t ours{};
    clap_param_info_t theirs{};
    ASSERT_TRUE(params.get_info(instance.plugin, i, &ours));
    ASSERT_TRUE(monoParams.get_info(mono.plugin, i, &theirs));
    EXPECT_EQ(ours.id, theirs.id);
    EXPECT_STREQ(ours.name, theirs.name);
    EXPECT_EQ(ours.default_value, theirs.default_value);
  }
  // The mono class's state loads, and is saved back the same.
  mono.Flush(SettingEvents());
  const std::vector<std::uint8_t> saved = mono.Save();
  ASSERT_EQ(saved.size(), 92u);
  ASSERT_TRUE(instance.Load(saved));
  EXPECT_EQ(instance.Save(), saved);
}

// Equal channels through the stereo class give the mono class's output in
// both, with the same parameter events.
TEST(ClapModule, StereoClassWithEqualChannelsSoundsAsTheMonoClass) {
  TestHost host;
  ClapInstance stereo(host, ClapUnderTest(), 1);
  ClapInstance mono(host);
  stereo.Start();
  mono.Start();
  const InputEvents events = SettingEvents();
  for (std::size_t block = 0; block < 4; ++block) {
    const std::vector<double> input = Bursts<double>(512, block * 512);
    const InputEvents* setting = block == 0 ? &events : nullptr;
    const std::vector<double> expected = mono.Process(input, setting);
    // The nested lists are ports, then channels, then samples: one input port holding the same
    // block twice. The 2 is the number of output channels, and the result is indexed by channel.
    const auto output = stereo.ProcessPorts<double>({{input, input}}, 2, input.size(), setting);
    // The comparison is exact. A linked detector that added the two channels would see equal ones
    // 6 dB too high, and the expander would open at other levels than in the mono class.
    EXPECT_EQ(output[0], expected) << block;
    EXPECT_EQ(output[1], expected) << block;
  }
}

// The key: a second input port, no main port, of the main input's channels.
TEST(ClapKey, EachClassHasAKeyPortBesideTheMainInput) {
  // The descriptor index also gives the expected channel count below: index 0 has 0 + 1 = 1
  // channel, index 1 has 2.
  for (std::uint32_t index : {0u, 1u}) {
    TestHost host;
    ClapInstance instance(host, ClapUnderTest(), index);
    const auto& ports = instance.Get<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(ports.get(instance.plugin, 1, true, &info)) << index;
    EXPECT_EQ(info.id, 1u);
    EXPECT_STREQ(info.name, "Key");
    // The main flag must be absent, so that a host does not take the key for the signal to be
    // processed.
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    EXPECT_EQ(info.channel_count, index + 1);
    EXPECT_STREQ(info.port_type, index == 0 ? "mono" : "stereo");
  }
}

// Instances started with a -20 dB threshold, and a quiet main input (-40
// dBFS) under it with a loud key for it.
struct KeyedSetup {
  explicit KeyedSetup(std::initializer_list<ClapInstance*> instances) {
    InputEvents threshold;
    threshold.Add(3, 0, -20.0);
    // The instances are started first, so the threshold reaches them by a flush while they are
    // active but between blocks.
    for (ClapInstance* instance : instances) {
      instance->Start();
      instance->Flush(threshold);
    }
    for (std::size_t i = 0; i < main.size(); ++i) {
      // A peak of 0.01 is -40 dB, 20 dB under the threshold. Fifty times that is 0.5, about -6 dB
      // and so 14 dB above it. Both signals keep the same phase.
      main[i] = 0.01 * std::sin(0.05 * static_cast<double>(i));
      loud[i] = 50.0 * main[i];
    }
  }
  // These initialisers run before the constructor's body, which can therefore index 512 elements
  // at once. With braces instead of parentheses the vector would hold the single value 512.
  std::vector<double> main = std::vector<double>(512);
  std::vector<double> loud = std::vector<double>(512);
};

TEST(ClapKey, TheKeyDrivesTheDetectorWhileItsPortHasBuffers) {
  TestHost host;
  ClapInstance keyed(host);
  ClapInstance plain(host);
  const KeyedSetup setup{&keyed, &plain};
  const std::vector<double>& main = setup.main;
  const std::vector<double>& loud = setup.loud;
  // The root mean square of a block; dividing two of them gives the gain the expander applied,
  // whatever the waveform.
  const auto rms = [](const std::vector<double>& samples) {
    double sum = 0.0;
    for (double sample : samples) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
  };
  const auto run = [&](std::vector<std::vector<double>> key, int blocks) {
    std::vector<double> output;
    // Each pass overwrites `output`, so the caller gets the last block alone, after the detector
    // has had the earlier ones to settle. The instance keeps its state between calls of `run`, so
    // the order of the three checks below matters.
    for (int block = 0; block < blocks; ++block) output = keyed.ProcessPorts<double>({{main}, key}, 1, main.size())[0];
    return output;
  };
  // A key port without buffers changes nothing, sample for sample.
  for (int block = 0; block < 4; ++block) EXPECT_EQ(run({}, 1), plain.Process(main)) << block;
  // A key above the threshold opens the expander; the gain goes on the main input.
  EXPECT_NEAR(rms(run({loud}, 8)) / rms(main), 1.0, 0.05);
  // A silent key closes it down to Max reduction (-60 dB).
  EXPECT_NEAR(rms(run({std::vector<double>(512, 0.0)}, 48)) / rms(main), 1e-3, 1e-4);
}

// The stereo class given a key port of one channel: that channel feeds both
// channels of the detector, as the same key in both channels does.
TEST(ClapKey, AOneChannelKeyOfTheStereoClassKeysBothChannels) {
  TestHost host;
  ClapInstance keyedOnce(host, ClapUnderTest(), 1);
  ClapInstance keyedTwice(host, ClapUnderTest(), 1);
  const KeyedSetup setup{&keyedOnce, &keyedTwice};
  const std::vector<double>& main = setup.main;
  const std::vector<double>& loud = setup.loud;
  const std::vector<double> silent(512, 0.0);
  double opened = 0.0;
  for (int block = 0; block < 56; ++block) {
    // Blocks 0 to 7 open the expander and blocks 8 to 55 close it, the same 8 and 48 blocks as in
    // the mono test above.
    const std::vector<double>& key = block < 8 ? loud : silent;
    const auto once = keyedOnce.ProcessPorts<double>({{main, main}, {key}}, 2, main.size());
    // The whole output, both channels, must match exactly between one key channel and the same key
    // given twice.
    EXPECT_EQ(once, keyedTwice.ProcessPorts<double>({{main, main}, {key, key}}, 2, main.size())) << block;
    // The main input is the same block every time, so frame 256 has the same input value in block
    // 7 and block 55, and the ratio of the two outputs is the ratio of the gains.
    if (block == 7) opened = once[0][256];
    if (block == 55) {
      // A full 60 dB reduction would leave 0.001 of the opened sample; the limit is twice that, as
      // a single sample is compared instead of a block's mean.
      EXPECT_LT(std::abs(once[0][256]), 2e-3 * std::abs(opened));
    }
  }
  // Shows that the key had really opened the expander, without which the closing test above would
  // mean little.
  EXPECT_NEAR(opened, main[256], 0.05 * std::abs(main[256]));
}

TEST(ClapModule, PortsAndExtensions) {
  TestHost host;
  ClapInstance instance(host);
  const auto& ports = instance.Get<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  for (const bool isInput : {true, false}) {
    // The input side also has the key (ClapKey below).
    ASSERT_EQ(ports.count(instance.plugin, isInput), isInput ? 2u : 1u);
    clap_audio_port_info_t info{};
    ASSERT_TRUE(ports.get(instance.plugin, 0, isInput, &info));
    EXPECT_EQ(info.id, 0u);
    EXPECT_STREQ(info.name, isInput ? "Main Input" : "Output");
    EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS);
    EXPECT_EQ(info.channel_count, 1u);
    EXPECT_STREQ(info.port_type, "mono");
    // The first index past the end: 2 on the input side with its key port, 1 on the output side.
    EXPECT_FALSE(ports.get(instance.plugin, isInput ? 2 : 1, isInput, &info));
  }
  EXPECT_EQ(instance.Get<clap_plugin_latency_t>(CLAP_EXT_LATENCY).get(instance.plugin), 0u);
  EXPECT_EQ(instance.plugin->get_extension(instance.plugin, "clap.note-ports"), nullptr);
  // The preset-load extension has an older compatibility id; hosts that ask by either must get the
  // same table.
  EXPECT_EQ(instance.plugin->get_extension(instance.plugin, CLAP_EXT_PRESET_LOAD_COMPAT),
            instance.plugin->get_extension(instance.plugin, CLAP_EXT_PRESET_LOAD));
}

TEST(ClapModule, ParameterListInPlainUnits) {
  struct Expected {
    const char* name;
    double min, max, defaultValue;
  };
  // Defaults are the values after the first factory preset (Softness limited to 0).
  const Expected expected[] = {
      {"Power", 0, 100, 10},          {"Attack", 1, 100, 10},    {"Release", 1, 100, 10}, {"Threshold", -40, 0, 0},
      {"Slope", 1.5, 100, 2},         {"Softness", -4, 0, 0},    {"Color", -0.5, 0.5, 0}, {"Quality", 0.01, 0.2, 0.01},
      {"Max reduction", -60, 0, -60}, {"Makeup Gain", 0, 40, 0}, {"Dry/Wet", 0, 1, 1},
  };
  TestHost host;
  ClapInstance instance(host);
  const auto& params = instance.Get<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  // Eleven effect parameters, then the bypass, then the gain reduction.
  ASSERT_EQ(params.count(instance.plugin), 13u);
  for (std::uint32_t i = 0; i < 11; ++i) {
    clap_param_info_t info{};
    ASSERT_TRUE(params.get_info(instance.plugin, i, &info));
    EXPECT_EQ(info.id, i);
    EXPECT_STREQ(info.name, expected[i].name);
    EXPECT_EQ(info.flags, CLAP_PARAM_IS_AUTOMATABLE) << info.name;
    // Exact comparison of doubles: a limit such as 0.01 that had passed through a float would come
    // out slightly different and fail.
    EXPECT_EQ(info.min_value, expected[i].min) << info.name;
    EXPECT_EQ(info.max_value, expected[i].max) << info.name;
    EXPECT_EQ(info.default_value, expected[i].defaultValue) << info.name;
    EXPECT_EQ(instance.Value(i), expected[i].defaultValue) << info.name;
  }
  clap_param_info_t bypass{};
  ASSERT_TRUE(params.get_info(instance.plugin, 11, &bypass));
  EXPECT_EQ(bypass.id, kBypass);
  // The mask leaves the bypass's other flags unchecked, unlike the whole comparison made for the
  // eleven parameters above.
  EXPECT_EQ(bypass.flags & (CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED),
            CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED);
  EXPECT_EQ(bypass.max_value, 1.0);
  clap_param_info_t reduction{};
  ASSERT_TRUE(params.get_info(instance.plugin, 12, &reduction));
  EXPECT_EQ(reduction.id, kReduction);
  EXPECT_STREQ(reduction.name, "Gain Reduction");
  EXPECT_EQ(reduction.flags, CLAP_PARAM_IS_READONLY);
  EXPECT_EQ(reduction.min_value, -80.0);
  EXPECT_EQ(reduction.max_value, 0.0);
  EXPECT_EQ(reduction.default_value, 0.0);
  EXPECT_FALSE(params.get_info(instance.plugin, 13, &reduction));
  double value = 0;
  // get_value takes an id, not an index: 12 is the list index of the gain reduction, whose id is
  // 11, and no parameter has the id 12.
  EXPECT_FALSE(params.get_value(instance.plugin, 12, &value));
}

TEST(ClapModule, ValueTextsAndParsing) {
  TestHost host;
  ClapInstance instance(host);
  const auto& params = instance.Get<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  struct Case {
    clap_id id;
    double value;
    const char* text;
  };
  // The values give each kind of text: with a unit, as a bare number with one or two decimals, and
  // as a word.
  const Case cases[] = {{kThreshold, -20.0, "-20.0 dB"}, {0, 12.34, "12.3 ms"},  {kSlope, 3.0, "3.0"},
                        {kColor, 0.25, "0.25"},          {kDryWet, 0.5, "0.50"}, {kBypass, 1.0, "on"}};
  for (const Case& c : cases) {
    char text[64];
    ASSERT_TRUE(params.value_to_text(instance.plugin, c.id, c.value, text, sizeof text));
    EXPECT_STREQ(text, c.text);
    double parsed = 0;
    ASSERT_TRUE(params.text_to_value(instance.plugin, c.id, text, &parsed)) << text;
    // One decimal can lose up to 0.05, as 12.34 becomes "12.3" and returns 0.04 lower; the extra
    // 0.001 leaves room for binary rounding.
    EXPECT_NEAR(parsed, c.value, 0.051) << text;
  }
  char small[4];
  // Four bytes hold three characters and the terminating zero, so "-20.0 dB" is cut to "-20". The
  // call still succeeds and the text stays terminated.
  ASSERT_TRUE(params.value_to_text(instance.plugin, kThreshold, -20.0, small, sizeof small));
  EXPECT_STREQ(small, "-20");
  double parsed = 0;
  // The unit may be left out when parsing.
  EXPECT_TRUE(params.text_to_value(instance.plugin, kThreshold, "-12.5", &parsed));
  EXPECT_EQ(parsed, -12.5);
  // A number outside the range is accepted and limited to it, here to the threshold's minimum of
  // -40, not refused.
  EXPECT_TRUE(params.text_to_value(instance.plugin, kThreshold, "-100 dB", &parsed));
  EXPECT_EQ(parsed, -40.0);
  // Three refusals: text without a number, a number with another parameter's unit, and an id that
  // no parameter has.
  EXPECT_FALSE(params.text_to_value(instance.plugin, kThreshold, "loud", &parsed));
  EXPECT_FALSE(params.text_to_value(instance.plugin, kThreshold, "-3 ms", &parsed));
  EXPECT_FALSE(params.text_to_value(instance.plugin, 77, "1", &parsed));
}

// A tolerance of 0 makes the comparison exact, sample for sample.
TEST(ClapModule, OutputEqualsVst3ModuleIn64Bit) { CompareWithVst3<double>(0.0); }

// One unit in the last place of a float is at most about 1.2e-7 of its value, so 2e-7 leaves room
// for a difference of a single rounding.
TEST(ClapModule, OutputEqualsVst3ModuleWithinFloatRoundingIn32Bit) { CompareWithVst3<float>(2e-7); }

// Offline, a curve change waits for its gain table as the VST 3 module's
// kOffline processing does, so both give the same samples.
TEST(ClapModule, OfflineRenderMatchesVst3Offline) {
  TestHost host;
  ClapInstance clap(host);
  // The mode is set before Start, so the first block already runs offline, like the reference's.
  ASSERT_TRUE(clap.Get<clap_plugin_render_t>(CLAP_EXT_RENDER).set(clap.plugin, CLAP_RENDER_OFFLINE));
  // An unknown mode is refused and must leave the offline mode in place, on which the comparison
  // below depends.
  EXPECT_FALSE(clap.Get<clap_plugin_render_t>(CLAP_EXT_RENDER).set(clap.plugin, 7));
  clap.Start();
  Vst3Reference vst3(vst3::kSample64, vst3::kOffline);
  InputEvents events;
  // Slope is not linear over its range of 1.5 to 100: the normalized 0.5 sent to the VST 3 module
  // stands for 26.125 = 1.5 + 98.5 × 0.25, where a linear range would give 50.75.
  events.Add(kSlope, 0, 26.125).Add(kThreshold, 0, -20.0);
  vst3::host::ParameterChanges changes;
  changes.add(kSlope, 0, 0.5).add(kThreshold, 0, 0.5);
  const std::vector<double> input = Bursts<double>(512);
  // The curve changes at frame 0 of the very block compared, so a gain table that arrived later
  // would show in these samples.
  EXPECT_EQ(clap.Process(input, &events), vst3::host::ProcessMono(*vst3.instance.processor, input, &changes));
}

// A Threshold change at frame 100 of 512 acts from frame 100: the block
// equals 100 frames before the change and 412 after it.
TEST(ClapModule, ParameterEventActsAtItsFrame) {
  TestHost host;
  ClapInstance changed(host), split(host), unchanged(host);
  for (ClapInstance* instance : {&changed, &split, &unchanged}) instance->Start();
  const std::vector<double> input = Bursts<double>(512);
  InputEvents at100;
  at100.Add(kThreshold, 100, -20.0);
  InputEvents atStart;
  // Event times count from the start of their own block, so frame 100 of the whole block is frame
  // 0 of the tail.
  atStart.Add(kThreshold, 0, -20.0);
  const std::vector<double> ours = changed.Process(input, &at100);
  const std::vector<double> head(input.begin(), input.begin() + 100), tail(input.begin() + 100, input.end());
  // Kept as a statement of its own: C++ does not fix the order in which function arguments are
  // evaluated, and the tail must be processed after the head.
  const std::vector<double> before = split.Process(head);
  const std::vector<double> pieces = Joined(before, split.Process(tail, &atStart));
  const std::vector<double> without = unchanged.Process(input);
  EXPECT_EQ(ours, pieces);
  // The third instance never gets the change. Equality up to frame 99 and a difference at frame
  // 100 show that the event acts neither early nor late.
  EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + 100, without.begin()));
  EXPECT_NE(ours[100], without[100]);
  EXPECT_EQ(changed.Value(kThreshold), -20.0);
}

// The read-only gain reduction: every block with audio sends its largest
// reduction as an output value event, which get_value then reads too; the
// metering extension answers the gain change of the block's last sample. A
// steady sine 20 dB under the threshold at Slope 2 reads -20 dB in both; a
// bypassed block 0 dB; events for the output change nothing.
TEST(ClapModule, ReportsTheGainReductionAsAnOutputEventAndThroughTheMeteringExtension) {
  TestHost host;
  ClapInstance instance(host);
  instance.Start();
  const auto& params = instance.Get<clap_plugin_params_t>(CLAP_EXT_PARAMS);
  const auto& metering = instance.Get<clap_plugin_gain_adjustment_metering_t>(CLAP_EXT_GAIN_ADJUSTMENT_METERING);
  // Before the first block there is no gain change to report.
  EXPECT_EQ(metering.get(instance.plugin), 0.0);
  char text[64];
  ASSERT_TRUE(params.value_to_text(instance.plugin, kReduction, -20.04, text, sizeof text));
  EXPECT_STREQ(text, "-20.0 dB");

  InputEvents threshold;
  // The event for the read-only parameter goes along with the threshold; had its -50 been taken,
  // the values read below would not be near the expected reduction.
  threshold.Add(kThreshold, 0, tamblor::signals::kReductionThresholdDecibels).Add(kReduction, 0, -50.0);
  OutputEvents out;
  // 48000 / 512 = 93.75, so the loop makes 94 whole blocks and ends 128 frames past the second.
  // The long run lets the gain settle before the last event is judged.
  for (std::size_t start = 0; start < 48000; start += 512)
    instance.Process(tamblor::signals::SineUnderThreshold(start, 512, 48000.0), start == 0 ? &threshold : nullptr,
                     &out);
  ASSERT_EQ(out.events.size(), 94u);  // one per block
  const OutputEvents::Event last = out.events.back();
  EXPECT_EQ(last.type, CLAP_EVENT_PARAM_VALUE);
  EXPECT_EQ(last.id, kReduction);
  EXPECT_NEAR(last.value, tamblor::signals::kExpectedReductionDecibels, 0.5);
  EXPECT_EQ(instance.Value(kReduction), last.value);
  EXPECT_NEAR(metering.get(instance.plugin), tamblor::signals::kExpectedReductionDecibels, 0.5);
  // Reductions are negative, so the block's deepest one is the smallest number, and the last
  // sample's gain change can only equal it or lie above it.
  EXPECT_GE(metering.get(instance.plugin), last.value);  // one sample against the block's deepest

  InputEvents bypass;
  bypass.Add(kBypass, 0, 1.0);
  OutputEvents bypassed;
  // The threshold remains set, so it is the bypass alone that brings both readings back to 0 dB. A
  // bypassed block still sends its one event.
  instance.Process(tamblor::signals::SineUnderThreshold(0, 512, 48000.0), &bypass, &bypassed);
  ASSERT_EQ(bypassed.events.size(), 1u);
  EXPECT_EQ(bypassed.events.back().value, 0.0);
  EXPECT_EQ(metering.get(instance.plugin), 0.0);
}

TEST(ClapModule, BypassPassesInputThrough) {
  TestHost host;
  ClapInstance instance(host);
  instance.Start();
  InputEvents on;
  // With a threshold of -30 dB the quiet half of the bursts, at -48 dB, would be expanded, so an
  // unchanged output proves the bypass.
  on.Add(kThreshold, 0, -30.0).Add(kBypass, 0, 1.0);
  const std::vector<double> input64 = Bursts<double>(512);
  EXPECT_EQ(instance.Process(input64, &on), input64);
  const std::vector<float> input32 = Bursts<float>(300);
  // No events this time, and floats instead of doubles: the bypass must persist over blocks and
  // hold for either sample size.
  EXPECT_EQ(instance.Process(input32), input32);
  EXPECT_EQ(instance.Value(kBypass), 1.0);
  InputEvents off;
  off.Add(kBypass, 0, 0.0);
  // The counterpart to the checks above: with the bypass off, the same input comes out changed.
  EXPECT_NE(instance.Process(input64, &off), input64);
}

TEST(ClapModule, StateRoundTripIsTheVst3StateAlsoOneBytePerCall) {
  TestHost host;
  ClapInstance first(host);
  InputEvents events = SettingEvents();
  events.Add(kBypass, 0, 1.0);
  first.Flush(events);  // inactive: the values arrive through flush
  const std::vector<std::uint8_t> state = first.Save();
  ASSERT_EQ(state.size(), kStateSize);
  // The stream now takes one byte per call, so the plug-in must go on writing after a partial
  // write to store the whole state.
  EXPECT_EQ(first.Save(1), state);

  Vst3Reference vst3(vst3::kSample64);
  vst3::host::ParameterChanges changes;
  AddSettings(changes);
  changes.add(0x62706173, 0, 1.0);
  // The reference gets its values as parameter changes with a block of audio; the 16 frames just
  // carry them, and their output is not used.
  vst3::host::ProcessMono(*vst3.instance.processor, Bursts<double>(16), &changes);
  const std::vector<unsigned char> reference = vst3.instance.State();
  // Byte equality means that a state saved by either plug-in format has the same layout and
  // content in the other.
  EXPECT_EQ(std::vector<std::uint8_t>(reference.begin(), reference.end()), state);

  ClapInstance second(host);
  // Started before the load, so the state arrives while the instance is active, unlike `first`,
  // which was never started.
  second.Start();
  // The host is shared with `first`; clearing its list leaves the rescans of the load below alone
  // to be counted.
  host.rescans.clear();
  ASSERT_TRUE(second.Load(state, 1));
  EXPECT_EQ(second.Save(), state);
  EXPECT_EQ(second.Value(kThreshold), -20.0);
  EXPECT_EQ(second.Value(kBypass), 1.0);
  // One request in total, for the values, which tells the host to read the parameters again.
  EXPECT_EQ(host.rescans, std::vector<std::uint32_t>{CLAP_PARAM_RESCAN_VALUES});
}

TEST(ClapModule, BrokenStatesChangeNothing) {
  TestHost host;
  ClapInstance instance(host);
  const std::vector<std::uint8_t> original = instance.Save();
  ClapInstance other(host);
  // The settings differ from the defaults `instance` holds, so a load that applied part of this
  // state before failing would change what it saves.
  other.Flush(SettingEvents());
  std::vector<std::uint8_t> state = other.Save();

  // One byte short of the full state.
  EXPECT_FALSE(instance.Load(std::vector<std::uint8_t>(state.begin(), state.end() - 1)));
  // Hands the state over in small pieces and fails in the middle, so some bytes have been read
  // well before the error comes.
  InputStream failing(state, 7);
  failing.failAfter = 40;
  EXPECT_FALSE(instance.Get<clap_plugin_state_t>(CLAP_EXT_STATE).load(instance.plugin, failing.Stream()));
  EXPECT_EQ(instance.Save(), original);

  OutputStream refusing(10);
  // The receiving stream fails partway, and save must pass that on as false instead of reporting
  // an incomplete state as stored.
  refusing.failAfter = 50;
  EXPECT_FALSE(instance.Get<clap_plugin_state_t>(CLAP_EXT_STATE).save(instance.plugin, refusing.Stream()));
}

// Each preset the discovery factory lists loads through preset-load.
TEST(ClapModule, FactoryPresetsAreDiscoveredAndLoaded) {
  const auto* factory = ClapUnderTest().GetFactory<clap_preset_discovery_factory_t>(CLAP_PRESET_DISCOVERY_FACTORY_ID);
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->count(factory), 1u);
  const clap_preset_discovery_provider_descriptor_t* descriptor = factory->get_descriptor(factory, 0);
  ASSERT_NE(descriptor, nullptr);

  // Gathers what the callbacks below receive. They are plain C function pointers and cannot
  // capture, so they reach this object through indexer_data and receiver_data.
  struct Found {
    std::vector<clap_preset_discovery_location_t> locations;
    std::vector<std::pair<std::string, std::string>> presets;
    std::vector<std::string> pluginIds;
  } found;
  clap_preset_discovery_indexer_t indexer{};
  indexer.clap_version = CLAP_VERSION;
  indexer.name = "test indexer";
  indexer.indexer_data = &found;
  indexer.declare_filetype = [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_filetype_t*) {
    return false;
  };
  indexer.declare_location = [](const clap_preset_discovery_indexer_t* self,
                                const clap_preset_discovery_location_t* location) {
    // The struct is copied but the pointers in it still belong to the provider, so the locations
    // are checked before the provider is destroyed.
    static_cast<Found*>(self->indexer_data)->locations.push_back(*location);
    return true;
  };
  indexer.declare_soundpack = [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_soundpack_t*) {
    return false;
  };
  indexer.get_extension = [](const clap_preset_discovery_indexer_t*, const char*) -> const void* { return nullptr; };
  const clap_preset_discovery_provider_t* provider = factory->create(factory, &indexer, descriptor->id);
  ASSERT_NE(provider, nullptr);
  // The provider declares its locations to the indexer during init, so `found.locations` is filled
  // once this returns.
  ASSERT_TRUE(provider->init(provider));
  ASSERT_EQ(found.locations.size(), 1u);
  EXPECT_EQ(found.locations[0].kind, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
  EXPECT_EQ(found.locations[0].location, nullptr);
  EXPECT_EQ(found.locations[0].flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);

  clap_preset_discovery_metadata_receiver_t receiver{};
  receiver.receiver_data = &found;
  // The remaining callbacks do nothing but must be set, as the provider may call them without
  // looking for null.
  receiver.on_error = [](const clap_preset_discovery_metadata_receiver_t*, std::int32_t, const char*) {};
  receiver.begin_preset = [](const clap_preset_discovery_metadata_receiver_t* self, const char* name, const char* key) {
    static_cast<Found*>(self->receiver_data)->presets.emplace_back(name, key);
    return true;
  };
  receiver.add_plugin_id = [](const clap_preset_discovery_metadata_receiver_t* self,
                              const clap_universal_plugin_id_t* id) {
    // Copied into strings of our own, as the names and keys are, so the checks after destroy read
    // no memory of the provider.
    static_cast<Found*>(self->receiver_data)->pluginIds.push_back(std::string(id->abi) + ":" + id->id);
  };
  receiver.set_soundpack_id = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
  receiver.set_flags = [](const clap_preset_discovery_metadata_receiver_t*, std::uint32_t) {};
  receiver.add_creator = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
  receiver.set_description = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
  receiver.set_timestamps = [](const clap_preset_discovery_metadata_receiver_t*, clap_timestamp, clap_timestamp) {};
  receiver.add_feature = [](const clap_preset_discovery_metadata_receiver_t*, const char*) {};
  receiver.add_extra_info = [](const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {};
  // A null location goes with the kind for presets inside the plug-in itself, which have no file
  // path; the load calls below pass it the same way.
  ASSERT_TRUE(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &receiver));
  provider->destroy(provider);
  using Preset = std::pair<std::string, std::string>;
  EXPECT_EQ(found.presets, (std::vector<Preset>{{"Serial Expansion", "0"},
                                                {"Parallel Expansion", "1"},
                                                {"Dialogue Noise Floor", "2"},
                                                {"Drum Bleed", "3"},
                                                {"Gentle Expansion", "4"},
                                                {"Tight Gate", "5"}}));
  // Each preset names both classes, mono first, so six presets give twelve ids in this alternating
  // order.
  std::vector<std::string> bothClasses;
  for (int preset = 0; preset < 6; ++preset) {
    bothClasses.insert(bothClasses.end(), {"clap:example.corvane.tamblor", "clap:example.corvane.tamblor-stereo"});
  }
  EXPECT_EQ(found.pluginIds, bothClasses);

  TestHost host;
  ClapInstance instance(host);
  const auto& load = instance.Get<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD);
  ASSERT_TRUE(load.from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "1"));
  // Preset "1" is recognised by its Dry/Wet of 0.5, and preset "0" below by 1.0, so the second
  // load must replace the value of the first.
  EXPECT_EQ(instance.Value(kDryWet), 0.5);
  // A successful load tells the host which key is now loaded and asks it once to read the values
  // again.
  EXPECT_EQ(host.loadedPresets, std::vector<std::string>{"1"});
  EXPECT_EQ(host.rescans, std::vector<std::uint32_t>{CLAP_PARAM_RESCAN_VALUES});
  ASSERT_TRUE(load.from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "0"));
  EXPECT_EQ(instance.Value(kDryWet), 1.0);
  // Keys must be the whole number of an existing preset: 6 is one past the last, and trailing text
  // or a sign is refused.
  for (const char* key : {"6", "", "1x", "-1"})
    EXPECT_FALSE(load.from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key)) << key;
  EXPECT_FALSE(load.from_location(instance.plugin, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", "0"));
  // The four bad keys and the file location make 4 + 1 = 5 reports to the host, one per refused
  // load.
  EXPECT_EQ(host.presetErrors, 5);
}

// Where the host offers its thread check, main-thread calls from another
// thread are refused.
TEST(ClapModule, MainThreadCallsOffTheMainThreadAreRefused) {
  TestHost host;
  ClapInstance instance(host);
  // The test stays on one thread and changes what the host's thread check answers, which is what
  // the plug-in goes by.
  host.onMainThread = false;
  EXPECT_FALSE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
  EXPECT_TRUE(instance.Save().empty());
  host.onMainThread = true;
  // The same call as the refused one, now accepted, so the thread check was the reason for the
  // refusal. CLAP requires the deactivate before the plug-in is destroyed.
  EXPECT_TRUE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
  instance.plugin->deactivate(instance.plugin);
}

TEST(ClapModule, BadActivationsAndBlocksAreRefused) {
  TestHost host;
  ClapInstance instance(host);
  EXPECT_FALSE(instance.plugin->activate(instance.plugin, 0.0, 1, 512));
  EXPECT_FALSE(instance.plugin->activate(instance.plugin, NAN, 1, 512));
  // The smallest block size, 8, exceeds the largest, 4.
  EXPECT_FALSE(instance.plugin->activate(instance.plugin, 48000.0, 8, 4));
  // Started properly first, so that the two errors below come from the bad blocks and not from an
  // inactive plug-in.
  instance.Start();
  // Zeroed, so it announces 16 frames but has no audio ports or buffers.
  clap_process_t process{};
  process.frames_count = 16;
  EXPECT_EQ(instance.plugin->process(instance.plugin, &process), CLAP_PROCESS_ERROR);
  EXPECT_EQ(instance.plugin->process(instance.plugin, nullptr), CLAP_PROCESS_ERROR);
}

TEST(ClapModule, ActivationRefusesRatesTheFiltersCannotRunAt) {
  TestHost host;
  ClapInstance instance(host);
  for (const testing::HostRate& c : testing::kHostRates) {
    SCOPED_TRACE(c.rate);
    // The table says for each rate whether activation must succeed, so wrongly accepted rates fail
    // as well as wrongly refused ones.
    const bool active = instance.plugin->activate(instance.plugin, c.rate, 1, 512);
    EXPECT_EQ(active, c.runnable);
    // Leaves the instance inactive for the next rate, as CLAP allows activate only on an inactive
    // plug-in.
    if (active) instance.plugin->deactivate(instance.plugin);
  }
}

// A host that, against the rules, activates and deactivates while its audio
// thread processes: every block either runs or is refused, and the tsan
// preset's ThreadSanitizer sees no data race between the two.
TEST(ClapModule, ActivationRacingProcessIsNoDataRace) {
  using Clock = std::chrono::steady_clock;
  TestHost host;
  ClapInstance instance(host);
  // The audio thread adds each block to one of these two by the status it returns. The main thread
  // reads them to learn that a change of state has been seen, so they must be atomic.
  std::atomic<int> processed{0};
  std::atomic<int> refused{0};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    // The buffers belong to the audio thread alone, so the instance is what the two threads share.
    MonoBlock<float> block(Bursts<float>(256));
    while (!stop.load()) ++(block.Run(*instance.plugin) == CLAP_PROCESS_CONTINUE ? processed : refused);
  });
  // Each round waits until the audio thread has seen the new state.
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  // Waits for a count above `beyond`, a value read before the state changed, so blocks counted
  // earlier do not satisfy it. It returns false once the shared deadline has passed.
  const auto waitFor = [&](std::atomic<int>& counter, int beyond) {
    while (counter.load() <= beyond && Clock::now() < deadline) std::this_thread::yield();
    return counter.load() > beyond;
  };
  bool seenBoth = true;
  for (int round = 0; round < 20 && seenBoth; ++round) {
    // Read while the plug-in is inactive: a higher count can come only from a block that ran after
    // the activation.
    const int before = processed.load();
    ASSERT_TRUE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
    seenBoth = waitFor(processed, before);
    // Likewise read while it is still active, before the deactivation whose effect is awaited.
    const int refusedBefore = refused.load();
    instance.plugin->deactivate(instance.plugin);
    seenBoth = seenBoth && waitFor(refused, refusedBefore);
  }
  // The thread uses the instance and the counters by reference, so it must have ended before they
  // go out of scope.
  stop = true;
  audio.join();
  EXPECT_TRUE(seenBoth) << processed.load() << " blocks processed, " << refused.load() << " refused";
}

}  // namespace
}  // namespace tamblor::claptest
