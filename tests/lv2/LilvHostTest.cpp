// The built bundle through Debian's lilv: what it declares against what the
// VST 3 module of this build exports, its presets through lilv's preset
// API, and its output against the VST 3 module's 32-bit output.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/support/ReductionSignal.h"
#include "tests/support/BuiltModule.h"
#include "tests/support/SwitchProbe.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/host/ParameterChanges.h"

namespace {

using namespace tamblor::lilvhost;
using tamblor::built::TamblorInstance;

constexpr vst3::ParamID kVst3PresetId = 0x70727374;
constexpr vst3::ParamID kVst3BypassId = 0x62706173;
// Shared by both modules and by the test tone, so that their renders can be compared sample by
// sample.
constexpr double kRate = 48000.0;
// Longer than the LV2 module's scratch buffers, so that one run is processed in pieces.
constexpr std::int32_t kLongestBlock = 5000;
// One round is 6694 samples. No entry may exceed kLongestBlock, the maximum the VST 3 instance is
// set up for.
const std::vector<std::uint32_t> kUnevenBlocks = {1, 17, 256, 5000, 333, 64, 1023};

// Keeps the low byte of each character, which is right for ASCII titles and units. The text must
// end in a zero.
std::string Narrow(const vst3::char16* text) {
  std::string narrow;
  for (; *text != 0; ++text) narrow += static_cast<char>(*text);
  return narrow;
}

// A VST 3 instance of this build, set up for 32-bit blocks at kRate,
// rendering offline (waiting for the gain table as the LV2 module does when
// free-wheeling).
struct Vst3Reference {
  Vst3Reference() {
    plugin.StartAsHostDoes(vst3::kSample32, kLongestBlock, kRate);
    // VST 3 allows setupProcessing only while the component is inactive. The instance is therefore
    // switched off, set up again as offline, and switched back on.
    plugin.component->setActive(0);
    vst3::ProcessSetup offline{vst3::kOffline, vst3::kSample32, kLongestBlock, kRate};
    plugin.processor->setupProcessing(offline);
    plugin.component->setActive(1);
  }
  // Normalized 0 and 1 give the two ends of the parameter's range, which is how the tests read
  // minimum and maximum.
  double Plain(vst3::ParamID id, double normalized) {
    return plugin.controller->normalizedParamToPlain(id, normalized);
  }
  // The value the controller holds now, converted to the plain units that LV2 ports use.
  double Current(vst3::ParamID id) { return Plain(id, plugin.controller->getParamNormalized(id)); }
  vst3::ParameterInfo Info(vst3::ParamID id) {
    vst3::ParameterInfo info{};
    // Searches by ID because the position in the controller's list need not equal the ID.
    for (std::int32_t k = 0; k < plugin.controller->getParameterCount(); ++k) {
      plugin.controller->getParameterInfo(k, info);
      if (info.id == id) return info;
    }
    // Marks the test as failed but lets it go on with an empty description.
    ADD_FAILURE() << "no VST 3 parameter " << id;
    return {};
  }
  // Blocks of the given lengths; `changes` (plain values by index) applies
  // before the block of the same position.
  std::vector<float> Render(const std::vector<float>& input, const std::vector<std::uint32_t>& blocks,
                            const std::map<std::size_t, std::map<int, double>>& changes) {
    std::vector<float> output;
    std::size_t start = 0;
    for (std::size_t k = 0; start < input.size(); ++k) {
      // Cuts the input exactly as TamblorPlugin::RunBlocks does, so block k covers the same
      // samples in both renders.
      const std::size_t frames = std::min<std::size_t>(blocks[k % blocks.size()], input.size() - start);
      // A new queue for each block, so a change is sent once. It applies at offset 0, the block's
      // first sample, matching a port value set before a run. The map's index serves directly as
      // the VST 3 parameter ID.
      vst3::host::ParameterChanges queued;
      if (const auto found = changes.find(k); found != changes.end())
        for (const auto& [index, plain] : found->second)
          queued.add(index, 0, plugin.controller->plainParamToNormalized(index, plain));
      const std::vector<float> block(input.begin() + start, input.begin() + start + frames);
      const std::vector<float> processed = vst3::host::ProcessMono(*plugin.processor, block, &queued);
      output.insert(output.end(), processed.begin(), processed.end());
      start += frames;
    }
    return output;
  }
  TamblorInstance plugin;
};

// Loud and quiet stretches of a tone, so that the expander opens and closes.
std::vector<float> TestSignal(std::size_t frames) {
  std::vector<float> signal(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    // Frames 0 to 2999 are loud, 3000 to 5999 quiet, and so on in turn.
    const double level = (n / 3000) % 2 == 0 ? 0.5 : 0.004;
    signal[n] = static_cast<float>(level * std::sin(2.0 * M_PI * 441.0 * static_cast<double>(n) / kRate));
  }
  return signal;
}

// The first frame where two renders differ, or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  // Different lengths count as a difference at frame 0, so -1 also means that the lengths agree.
  if (a.size() != b.size()) return 0;
  for (std::size_t n = 0; n < a.size(); ++n)
    if (a[n] != b[n]) return static_cast<long>(n);
  return -1;
}

// GoogleTest builds a new fixture for each test, so a preset resource loaded into the world by one
// test is not there in the next.
class LilvHost : public ::testing::Test {
 protected:
  bool PortIs(std::uint32_t index, const char* classUri) {
    return lilv_port_is_a(world.plugin, world.Port(index), world.Uri(classUri));
  }
  bool PortHas(std::uint32_t index, const char* propertyUri) {
    return lilv_port_has_property(world.plugin, world.Port(index), world.Uri(propertyUri));
  }
  std::string Designation(std::uint32_t index) {
    const LilvNode* port = lilv_port_get_node(world.plugin, world.Port(index));
    // The null object asks for any value. The node returned belongs to the caller, so its text is
    // copied before it is freed; a port without a designation gives an empty string.
    LilvNode* designation = lilv_world_get(world.world, port, world.Uri(LV2_CORE__designation), nullptr);
    const std::string uri = designation != nullptr ? lilv_node_as_uri(designation) : "";
    lilv_node_free(designation);
    return uri;
  }
  TamblorWorld world;
};

TEST_F(LilvHost, FindsTheDeclaredPorts) {
  LilvNode* name = lilv_plugin_get_name(world.plugin);
  EXPECT_STREQ(lilv_node_as_string(name), "Tamblor");
  lilv_node_free(name);
  ASSERT_EQ(lilv_plugin_get_num_ports(world.plugin), kMonoKeySwitchPort + 1);  // the key's after the others
  EXPECT_FALSE(lilv_plugin_has_latency(world.plugin));
  EXPECT_TRUE(PortIs(0, LV2_CORE__AudioPort) && PortIs(0, LV2_CORE__InputPort));
  EXPECT_TRUE(PortIs(1, LV2_CORE__AudioPort) && PortIs(1, LV2_CORE__OutputPort));
  for (std::uint32_t port = kFirstParameterPort; port < kGainReductionPort; ++port) {
    SCOPED_TRACE(port);
    EXPECT_TRUE(PortIs(port, LV2_CORE__ControlPort) && PortIs(port, LV2_CORE__InputPort));
  }
  EXPECT_TRUE(PortIs(kGainReductionPort, LV2_CORE__ControlPort) && PortIs(kGainReductionPort, LV2_CORE__OutputPort));
  EXPECT_EQ(Designation(kEnabledPort), LV2_CORE__enabled);
  EXPECT_TRUE(PortHas(kEnabledPort, LV2_CORE__toggled));
  EXPECT_EQ(Designation(kFreeWheelingPort), LV2_CORE__freeWheeling);
  std::vector<float> defaults(kPortCount);
  lilv_plugin_get_port_ranges_float(world.plugin, nullptr, nullptr, defaults.data());
  EXPECT_EQ(defaults[kEnabledPort], 1.0f);
  EXPECT_EQ(defaults[kFreeWheelingPort], 0.0f);
}

// Names, ranges, defaults (the values a fresh VST 3 instance holds), units
// and the shape hint, port by port against the VST 3 parameters.
TEST_F(LilvHost, DeclaresWhatTheVst3ModuleExports) {
  // Left untouched after its start, so Current below reads what a fresh instance holds.
  Vst3Reference vst3;
  std::vector<float> minimum(kPortCount), maximum(kPortCount), defaults(kPortCount);
  lilv_plugin_get_port_ranges_float(world.plugin, minimum.data(), maximum.data(), defaults.data());
  // A VST 3 unit of "-" stands for an LV2 port without a unit. A unit missing from this map makes
  // at() throw, which fails the test.
  const std::map<std::string, std::string> units = {{"ms", LV2_UNITS__ms}, {"dB", LV2_UNITS__db}, {"-", ""}};
  for (std::int32_t index = 0; index < kParameterCount; ++index) {
    const std::uint32_t port = kFirstParameterPort + static_cast<std::uint32_t>(index);
    const vst3::ParameterInfo info = vst3.Info(static_cast<vst3::ParamID>(index));
    SCOPED_TRACE(Narrow(info.title));
    LilvNode* name = lilv_port_get_name(world.plugin, world.Port(port));
    EXPECT_EQ(lilv_node_as_string(name), Narrow(info.title));
    lilv_node_free(name);
    const double low = vst3.Plain(index, 0.0), high = vst3.Plain(index, 1.0);
    EXPECT_EQ(minimum[port], static_cast<float>(low));
    EXPECT_EQ(maximum[port], static_cast<float>(high));
    // The port's default is tested twice: against the default the VST 3 parameter declares and
    // against the value a fresh instance holds. The two could drift apart if the start-up preset
    // changed.
    EXPECT_EQ(defaults[port], static_cast<float>(vst3.Plain(index, info.defaultNormalizedValue)));
    EXPECT_EQ(defaults[port], static_cast<float>(vst3.Current(index)));
    LilvNodes* unit = lilv_port_get_value(world.plugin, world.Port(port), world.Uri(LV2_UNITS__unit));
    // The node list is null for a port with no unit and is read only when present.
    EXPECT_EQ(unit != nullptr ? lilv_node_as_uri(lilv_nodes_get_first(unit)) : "", units.at(Narrow(info.units)));
    lilv_nodes_free(unit);
    // A linear range of 0 to 100 gives 25 at a quarter, a squared one 6.25; a result off the
    // straight line means a shaped parameter. The logarithmic hint is expected only with a minimum
    // above zero, as a logarithmic scale cannot reach 0.
    const bool shaped = vst3.Plain(index, 0.25) != low + 0.25 * (high - low);
    EXPECT_EQ(PortHas(port, LV2_PORT_PROPS__logarithmic), shaped && low > 0.0);
    // A step count other than 0 means discrete values, which LV2 declares as integer or toggled.
    EXPECT_EQ(PortHas(port, LV2_CORE__integer) || PortHas(port, LV2_CORE__toggled), info.stepCount != 0);
  }
  EXPECT_EQ(vst3.Current(kVst3BypassId), 0.0);
}

// Where lilv_state_restore writes the port values of a preset.
struct PresetTarget {
  // A plain C callback, so the target arrives through the user pointer. PortIndex throws for a
  // symbol the plug-in does not have.
  static void SetPort(const char* symbol, void* user, const void* value, std::uint32_t size, std::uint32_t) {
    auto& target = *static_cast<PresetTarget*>(user);
    // A value of another size is not taken for a float; the port then keeps its default and the
    // comparison shows it.
    if (size == sizeof(float))
      target.plugin.controls[target.world.PortIndex(symbol)] = *static_cast<const float*>(value);
  }
  TamblorWorld& world;
  TamblorPlugin& plugin;
};

// Each preset, restored through lilv's state API onto a running instance,
// sets the ports to what the VST 3 module's preset selector sets.
TEST_F(LilvHost, PresetsSetThePortsAsTheVst3PresetsDo) {
  LilvNodes* presets = lilv_plugin_get_related(world.plugin, world.Uri(LV2_PRESETS__Preset));
  ASSERT_EQ(lilv_nodes_size(presets), 6u);
  std::map<std::string, std::vector<float>> restored;
  LILV_FOREACH(nodes, i, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    lilv_world_load_resource(world.world, preset);
    LilvState* state = lilv_state_new_from_world(world.world, world.Map(), preset);
    ASSERT_NE(state, nullptr);
    TamblorPlugin plugin(world, kRate);
    PresetTarget target{world, plugin};
    lilv_state_restore(state, plugin.instance, PresetTarget::SetPort, &target, 0, world.Features());
    restored[lilv_state_get_label(state)] = plugin.controls;
    lilv_state_free(state);
  }
  lilv_nodes_free(presets);

  const char* names[] = {"Serial Expansion", "Parallel Expansion", "Dialogue Noise Floor",
                         "Drum Bleed",       "Gentle Expansion",   "Tight Gate"};
  for (int preset = 0; preset < 6; ++preset) {
    SCOPED_TRACE(names[preset]);
    ASSERT_EQ(restored.count(names[preset]), 1u);
    Vst3Reference vst3;
    vst3::host::ParameterChanges select;
    select.add(kVst3PresetId, 0, (preset + 0.5) / 6.0);
    vst3::host::ProcessMono(*vst3.plugin.processor, std::vector<float>(16), &select);
    for (std::int32_t index = 0; index < kParameterCount; ++index)
      EXPECT_EQ(restored[names[preset]][kFirstParameterPort + static_cast<std::uint32_t>(index)],
                static_cast<float>(vst3.Current(index)))
          << "parameter " << index;
  }
}

// A parameter not listed keeps the value of a fresh instance.
struct Settings {
  const char* name;
  std::map<int, double> values;  // plain, by parameter index
};

// Values a float holds exactly, so that both modules get the same double.
const Settings kComparedSettings[] = {
    {"fresh instance", {}},
    {"every parameter, the curve's included",
     {{0, 5}, {1, 2}, {2, 50}, {3, -20}, {4, 4}, {5, -1}, {6, 0.25}, {7, 0.0625}, {8, -30}, {9, 6}, {10, 0.75}}},
};

// Uneven blocks, one longer than the module's scratch buffers, a change in
// the middle: the same samples as the VST 3 module's 32-bit output.
TEST_F(LilvHost, RunsAsTheVst3ModuleProcesses) {
  const std::vector<float> input = TestSignal(24000);
  // Run 9 is the third of the second round and starts at sample 6694 + 1 + 17 = 6712. Runs of 5000
  // come both before and after it.
  constexpr std::size_t kChangedBlock = 9;
  constexpr int kMakeupGain = 9;
  for (const Settings& settings : kComparedSettings) {
    SCOPED_TRACE(settings.name);
    TamblorPlugin lv2(world, kRate);
    // Both sides must wait for the gain table; otherwise the samples could depend on when it
    // becomes ready.
    lv2.controls[kFreeWheelingPort] = 1.0f;
    for (const auto& [index, plain] : settings.values) lv2.Parameter(index) = static_cast<float>(plain);
    // The port is written before the run starts, so the new gain holds from that run's first
    // sample, just as the queued VST 3 change does.
    const std::vector<float> output = lv2.RunBlocks(input, kUnevenBlocks, [&](std::size_t run) {
      if (run == kChangedBlock) lv2.Parameter(kMakeupGain) = 12.0f;
    });

    Vst3Reference vst3;
    // The same settings go in with block 0 and the same gain with block 9, as plain values that
    // Render normalizes.
    const std::vector<float> expected =
        vst3.Render(input, kUnevenBlocks, {{0, settings.values}, {kChangedBlock, {{kMakeupGain, 12.0}}}});
    EXPECT_EQ(FirstDifference(output, expected), -1);
    // Two modules that both merely copied their input would agree as well; this rules that out.
    EXPECT_NE(FirstDifference(output, input), -1);
  }
}

// The gain reduction output port, declared as the VST 3 module's read-only
// parameter: each run writes its largest reduction there, -20 dB for a
// steady sine 20 dB under the threshold at Slope 2, 0 dB while disabled.
TEST_F(LilvHost, WritesTheGainReductionOfEachRunToItsOutputPort) {
  Vst3Reference vst3;
  const vst3::ParamID reductionId = kParameterCount;
  const vst3::ParameterInfo info = vst3.Info(reductionId);
  LilvNode* name = lilv_port_get_name(world.plugin, world.Port(kGainReductionPort));
  EXPECT_EQ(lilv_node_as_string(name), Narrow(info.title));
  lilv_node_free(name);
  std::vector<float> minimum(kPortCount), maximum(kPortCount), defaults(kPortCount);
  lilv_plugin_get_port_ranges_float(world.plugin, minimum.data(), maximum.data(), defaults.data());
  EXPECT_EQ(minimum[kGainReductionPort], vst3.Plain(reductionId, 0.0));
  EXPECT_EQ(maximum[kGainReductionPort], vst3.Plain(reductionId, 1.0));
  EXPECT_EQ(defaults[kGainReductionPort], 0.0f);
  LilvNodes* unit = lilv_port_get_value(world.plugin, world.Port(kGainReductionPort), world.Uri(LV2_UNITS__unit));
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(unit)), LV2_UNITS__db);
  lilv_nodes_free(unit);

  TamblorPlugin plugin(world, kRate);
  plugin.Parameter(3) = float(tamblor::signals::kReductionThresholdDecibels);
  const std::vector<float> sine = tamblor::signals::SineUnderThreshold<float>(0, std::size_t(kRate), kRate);
  plugin.RunBlocks(sine, {512});
  EXPECT_NEAR(plugin.controls[kGainReductionPort], tamblor::signals::kExpectedReductionDecibels, 0.5);
  plugin.controls[kEnabledPort] = 0.0f;
  plugin.RunBlocks(std::vector<float>(sine.begin(), sine.begin() + 512), {512});
  EXPECT_EQ(plugin.controls[kGainReductionPort], 0.0f);
}

TEST_F(LilvHost, DisabledPassesTheInputThroughExactly) {
  const std::vector<float> input = TestSignal(9000);
  TamblorPlugin plugin(world, kRate);
  plugin.Parameter(9) = 20.0f;  // Makeup Gain: processing would change every sample
  plugin.controls[kEnabledPort] = 0.0f;
  // Exact equality: even a rounding error from a wet and dry mix would fail.
  EXPECT_EQ(FirstDifference(plugin.RunBlocks(input, kUnevenBlocks), input), -1);
  // Enabled again on the same instance, to show that the gain above does alter the signal and the
  // first check was not passing for nothing.
  plugin.controls[kEnabledPort] = 1.0f;
  EXPECT_NE(FirstDifference(plugin.RunBlocks(input, kUnevenBlocks), input), -1);
}

// Switching the enabled port either way crossfades: little energy above
// 4 kHz around the switch on a quiet sine.
TEST_F(LilvHost, EnabledSwitchKeepsTheHighBandUnder70Decibels) {
  const std::vector<float> input = tamblor::test::ProbeSine<float>(48000);
  constexpr std::size_t kSwitchRun = 47;  // frame 24064 in runs of 512
  for (const bool toDisabled : {true, false}) {
    SCOPED_TRACE(toDisabled);
    TamblorPlugin plugin(world, tamblor::test::kProbeRate);
    const std::vector<float> output = plugin.RunBlocks(input, {512}, [&](std::size_t run) {
      plugin.controls[kEnabledPort] = (run < kSwitchRun) == toDisabled ? 1.0f : 0.0f;
    });
    EXPECT_LE(tamblor::test::HighBandShareDb(output, kSwitchRun * 512), -70.0);
  }
}

// 1.0 and 0.5 lie on either side of the lowest rate accepted. NaN has its own case because it
// fails ordered comparisons, so a test such as rate < 1 would let it through.
TEST_F(LilvHost, InstantiatesOnlyAtRatesTheEffectRunsAt) {
  const struct {
    double rate;
    bool instantiated;
  } cases[] = {{48000.0, true},
               {1.0, true},
               {0.0, false},
               {-48000.0, false},
               {0.5, false},
               {std::numeric_limits<double>::quiet_NaN(), false},
               {std::numeric_limits<double>::infinity(), false},
               {3e9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    LilvInstance* instance = lilv_plugin_instantiate(world.plugin, c.rate, world.Features());
    EXPECT_EQ(instance != nullptr, c.instantiated);
    // The instance was never activated, so it is freed without a deactivate.
    if (instance != nullptr) lilv_instance_free(instance);
  }
}

}  // namespace

namespace {

// The stereo plug-in of the bundle beside the mono one.
class LilvStereoHost : public LilvHost {
 protected:
  bool StereoPortIs(std::uint32_t index, const char* classUri) {
    return lilv_port_is_a(stereo.plugin, stereo.Port(index), stereo.Uri(classUri));
  }
  std::string Symbol(std::uint32_t index) {
    return lilv_node_as_string(lilv_port_get_symbol(stereo.plugin, stereo.Port(index)));
  }
  TamblorWorld stereo{kTamblorStereoUri};
};

// The control ports of both plug-ins are numbered and ranged alike; the
// right channel's audio ports follow them.
TEST_F(LilvStereoHost, DeclaresTheMonoControlsAndTwoChannelsEachWay) {
  LilvNode* name = lilv_plugin_get_name(stereo.plugin);
  EXPECT_STREQ(lilv_node_as_string(name), "Tamblor Stereo");
  lilv_node_free(name);
  ASSERT_EQ(lilv_plugin_get_num_ports(stereo.plugin), kStereoKeySwitchPort + 1);
  const struct {
    std::uint32_t port;
    const char* direction;
    const char* symbol;
  } audio[] = {{0, LV2_CORE__InputPort, "in_l"},
               {1, LV2_CORE__OutputPort, "out_l"},
               {kRightInputPort, LV2_CORE__InputPort, "in_r"},
               {kRightOutputPort, LV2_CORE__OutputPort, "out_r"}};
  for (const auto& port : audio) {
    EXPECT_TRUE(StereoPortIs(port.port, LV2_CORE__AudioPort) && StereoPortIs(port.port, port.direction)) << port.port;
    EXPECT_EQ(Symbol(port.port), port.symbol);
  }
  std::vector<float> minimum(kMonoKeySwitchPort + 1), maximum(kMonoKeySwitchPort + 1), defaults(kMonoKeySwitchPort + 1);
  std::vector<float> stereoMinimum(kStereoKeySwitchPort + 1), stereoMaximum(kStereoKeySwitchPort + 1),
      stereoDefaults(kStereoKeySwitchPort + 1);
  lilv_plugin_get_port_ranges_float(world.plugin, minimum.data(), maximum.data(), defaults.data());
  lilv_plugin_get_port_ranges_float(stereo.plugin, stereoMinimum.data(), stereoMaximum.data(), stereoDefaults.data());
  for (std::uint32_t port = kFirstParameterPort; port < kPortCount; ++port) {
    SCOPED_TRACE(port);
    EXPECT_EQ(Symbol(port), lilv_node_as_string(lilv_port_get_symbol(world.plugin, world.Port(port))));
    EXPECT_EQ(stereoMinimum[port], minimum[port]);
    EXPECT_EQ(stereoMaximum[port], maximum[port]);
    EXPECT_EQ(stereoDefaults[port], defaults[port]);
  }
  // The factory presets apply to it too.
  LilvNodes* presets = lilv_plugin_get_related(stereo.plugin, stereo.Uri(LV2_PRESETS__Preset));
  EXPECT_EQ(lilv_nodes_size(presets), 6u);
  lilv_nodes_free(presets);
}

// Equal channels through the stereo plug-in give the mono plug-in's output in
// both, over runs of uneven lengths and with a setting changed between them.
TEST_F(LilvStereoHost, EqualChannelsRunAsTheMonoPlugin) {
  const std::vector<float> input = TestSignal(24000);
  TamblorPlugin mono(world, kRate);
  TamblorPlugin linked(stereo, kRate);
  // Free-wheeling, both serve every run from their gain tables, not from the
  // curve evaluated directly until the first table is there.
  mono.controls[kFreeWheelingPort] = 1.0f;
  linked.controls[kFreeWheelingPort] = 1.0f;
  std::vector<float> left(input.size()), right(input.size());
  std::size_t start = 0;
  const std::vector<float> expected =
      mono.RunBlocks(input, kUnevenBlocks, [&](std::size_t run) { mono.Parameter(3) = run < 3 ? 0.0f : -30.0f; });
  for (std::size_t run = 0; start < input.size(); ++run) {
    linked.Parameter(3) = run < 3 ? 0.0f : -30.0f;
    const auto frames = static_cast<std::uint32_t>(
        std::min<std::size_t>(kUnevenBlocks[run % kUnevenBlocks.size()], input.size() - start));
    linked.RunStereo(input.data() + start, input.data() + start, left.data() + start, right.data() + start, frames);
    start += frames;
  }
  EXPECT_EQ(FirstDifference(left, expected), -1);
  EXPECT_EQ(FirstDifference(right, expected), -1);
}

}  // namespace

namespace {

constexpr char kSideChain[] = "http://lv2plug.in/ns/lv2core#isSideChain";

// The key: optional side-chain inputs, one per channel of the main input,
// then a switch of the plug-in's own, off by default.
TEST_F(LilvStereoHost, EachPluginDeclaresOptionalKeyInputsAndAKeySwitch) {
  struct KeyPort {
    TamblorWorld& world;
    std::uint32_t port;
    const char* symbol;
    bool sideChain;  // else the switch
  };
  const KeyPort ports[] = {{world, kMonoKeyPort, "key", true},
                           {stereo, kStereoKeyPorts[0], "key_l", true},
                           {stereo, kStereoKeyPorts[1], "key_r", true},
                           {world, kMonoKeySwitchPort, "key_enable", false},
                           {stereo, kStereoKeySwitchPort, "key_enable", false}};
  for (const KeyPort& key : ports) {
    SCOPED_TRACE(key.port);
    const LilvPlugin* plugin = key.world.plugin;
    const LilvPort* port = key.world.Port(key.port);
    ASSERT_NE(port, nullptr);
    EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), key.symbol);
    EXPECT_TRUE(
        lilv_port_is_a(plugin, port, key.world.Uri(key.sideChain ? LV2_CORE__AudioPort : LV2_CORE__ControlPort)));
    EXPECT_TRUE(lilv_port_is_a(plugin, port, key.world.Uri(LV2_CORE__InputPort)));
    EXPECT_EQ(lilv_port_has_property(plugin, port, key.world.Uri(kSideChain)), key.sideChain);
    EXPECT_EQ(lilv_port_has_property(plugin, port, key.world.Uri(LV2_CORE__connectionOptional)), key.sideChain);
    if (key.sideChain) continue;
    EXPECT_TRUE(lilv_port_has_property(plugin, port, key.world.Uri(LV2_CORE__toggled)));
    LilvNode* defaultValue = nullptr;
    lilv_port_get_range(plugin, port, &defaultValue, nullptr, nullptr);
    ASSERT_NE(defaultValue, nullptr);
    EXPECT_EQ(lilv_node_as_float(defaultValue), 0.0f);
    lilv_node_free(defaultValue);
  }
}

float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float sample : samples) sum += static_cast<double>(sample) * sample;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// A quiet main input (-40 dBFS) under a -20 dB threshold, the key beside it.
class LilvKeyHost : public LilvHost {
 protected:
  LilvKeyHost() {
    for (std::size_t i = 0; i < main.size(); ++i) {
      main[i] = 0.01f * std::sin(0.05f * static_cast<float>(i));
      loud[i] = 50.0f * main[i];
    }
    keyed.Parameter(3) = plain.Parameter(3) = -20.0f;
    // Free-wheeling, both serve every run from their gain tables, not from
    // the curve evaluated directly until each one's first table is there.
    keyed.controls[kFreeWheelingPort] = plain.controls[kFreeWheelingPort] = 1.0f;
  }
  // `runs` runs of the main input; the last run's output.
  std::vector<float> Run(TamblorPlugin& plugin, int runs) {
    std::vector<float> output(main.size());
    for (int run = 0; run < runs; ++run) plugin.Run(main.data(), output.data(), 512);
    return output;
  }
  std::vector<float> main = std::vector<float>(512);
  std::vector<float> loud = std::vector<float>(512);
  std::vector<float> silent = std::vector<float>(512, 0.0f);
  TamblorPlugin keyed{world, kRate};
  TamblorPlugin plain{world, kRate};
};

// Connected alone (as hosts connect an optional port to silence when nothing
// is routed to it) or switched on alone, the key changes nothing.
TEST_F(LilvKeyHost, TheKeyChangesNothingUnlessConnectedAndSwitchedOn) {
  const struct {
    const float* key;
    float keySwitch;
  } cases[] = {{nullptr, 0.0f},
               {nullptr, 1.0f},
               {silent.data(), 0.0f},
               {loud.data(), 0.0f},
               {loud.data(), std::numeric_limits<float>::quiet_NaN()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keySwitch);
    keyed.ConnectKey(kMonoKeyPort, c.key);
    keyed.KeySwitch() = c.keySwitch;
    for (int run = 0; run < 4; ++run) EXPECT_EQ(FirstDifference(Run(keyed, 1), Run(plain, 1)), -1) << run;
  }
}

TEST_F(LilvKeyHost, TheKeyDrivesTheDetectorWhileConnectedAndSwitchedOn) {
  keyed.KeySwitch() = 1.0f;
  // A key above the threshold opens the expander; the gain goes on the main input.
  keyed.ConnectKey(kMonoKeyPort, loud.data());
  EXPECT_NEAR(Rms(Run(keyed, 8)) / Rms(main), 1.0f, 0.05f);
  // A silent key closes it down to Max reduction (-60 dB).
  keyed.ConnectKey(kMonoKeyPort, silent.data());
  EXPECT_NEAR(Rms(Run(keyed, 48)) / Rms(main), 1e-3f, 1e-4f);
  // Switched off again, the main input drives it: it opens to where the
  // main input alone leaves it.
  keyed.KeySwitch() = 0.0f;
  const float alone = Rms(Run(plain, 56));
  EXPECT_NEAR(Rms(Run(keyed, 48)), alone, 1e-3f * alone);
}

// The stereo plug-in's key: both channels measured, or one while the other
// port is unconnected.
TEST_F(LilvStereoHost, TheStereoKeyDrivesTheDetectorWhileConnectedAndSwitchedOn) {
  TamblorPlugin keyed(stereo, kRate);
  keyed.Parameter(3) = -20.0f;
  keyed.KeySwitch() = 1.0f;
  std::vector<float> main(512), loud(512), left(512), right(512);
  for (std::size_t i = 0; i < main.size(); ++i) {
    main[i] = 0.01f * std::sin(0.05f * static_cast<float>(i));
    loud[i] = 50.0f * main[i];
  }
  const std::vector<float> silent(512, 0.0f);
  const auto run = [&](const float* keyLeft, const float* keyRight, int runs) {
    keyed.ConnectKey(kStereoKeyPorts[0], keyLeft);
    keyed.ConnectKey(kStereoKeyPorts[1], keyRight);
    for (int k = 0; k < runs; ++k) keyed.RunStereo(main.data(), main.data(), left.data(), right.data(), 512);
    EXPECT_EQ(FirstDifference(left, right), -1);
    return Rms(left) / Rms(main);
  };
  EXPECT_NEAR(run(loud.data(), loud.data(), 8), 1.0f, 0.05f);
  EXPECT_NEAR(run(silent.data(), silent.data(), 48), 1e-3f, 1e-4f);
  EXPECT_NEAR(run(nullptr, loud.data(), 8), 1.0f, 0.05f);
}

}  // namespace
