/*
 * Carries a VST 3 host's calls to the plug-in base and the results back. Start-up recalls the
 * first preset, then adds the buses and exports the parameters, so the exported defaults are that
 * preset's values; termination empties all of this again under ParameterLock. Each block runs in a
 * fixed order under the same lock: the queued parameter values are applied, the host's channel
 * arrays are bound, the core renders, and then silence and reduction are reported. Bypass travels
 * apart from the other changes, because the core applies it inside the block. An effect
 * parameter's id is its index, while bypass, the preset selector and the reduction output have ids
 * of their own.
 */
#include "vst3/adapter/IEffectVST3.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "framework/HostIdentification.h"
#include "framework/NoThrow.h"
#include "framework/StateLayout.h"
#include "vst3/abi/ContextMenu.h"
#include "vst3/abi/HostApplication.h"
#include "vst3/abi/PlugView.h"
#include "vst3/adapter/ExportedRangeParameter.h"
#include "vst3/adapter/IEffectVST3View.h"
#include "vst3/adapter/SpeakerArrangements.h"
#include "vst3/platform/InterfaceQuery.h"
#include "vst3/platform/StringListParameter.h"
#include "vst3/platform/Utf16.h"

namespace tamblor {

using namespace vst3;

namespace {

constexpr const char* kRootUnitName = "Root Unit";
constexpr const char* kProgramListName = "Factory Presets";
// The name the main input takes once setBusArrangements has replaced it for another channel count;
// until then it carries the constructor's name. A replaced output keeps its name.
constexpr const char* kReplacedInputBusName = "Input";
// One less than the 128 units of a String128, so that index 127 is left for the terminator.
constexpr std::size_t kHostNameLength = 127;

// Gives NoThrow the result to answer when the body throws, so each caller only has to return its
// own normal result.
template <class Body>
tresult AtBoundary(Body&& body) noexcept {
  return NoThrow(kInternalError, std::forward<Body>(body));
}

// The bus does not tell which of its two pointers is valid, so Sample must be chosen from the
// block's symbolicSampleSize.
template <class Sample>
Sample** ChannelsOf(const AudioBusBuffers& bus) noexcept {
  if constexpr (std::is_same_v<Sample, float>) {
    return bus.channelBuffers32;
  } else {
    return bus.channelBuffers64;
  }
}

// The silence flags of the first `count` channels of a bus: bit k is set when
// channel k holds exactly zero in every one of `frames` samples.
template <class Sample>
std::uint64_t SilentChannels(const AudioBusBuffers& bus, std::int32_t count, std::int32_t frames) {
  Sample** channels = ChannelsOf<Sample>(bus);
  if (channels == nullptr) return 0;
  std::uint64_t flags = 0;
  // The flag word has 64 bits, and a shift by 64 or more would be undefined, so channels from 64
  // on are never flagged.
  for (std::int32_t k = 0; k < std::min(count, 64); ++k) {
    const Sample* samples = channels[k];
    // A missing array is not reported as silent. Negative zero compares equal to zero and counts
    // as silence. With channel 0 all zero and channel 1 carrying signal, the result is 1.
    if (samples != nullptr && std::all_of(samples, samples + frames, [](Sample s) { return s == Sample(0); }))
      flags |= std::uint64_t{1} << k;
  }
  return flags;
}

// The entries of a list parameter: entry k is the text of the named value
// whose integer is k.
std::vector<std::string> ListEntries(const IParam& param) {
  const auto& named = param.NamedValues();
  std::vector<std::string> entries(named.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Entries are placed by value, not by position in the named list: (1, "On"), (0, "Off") gives
    // "Off", "On". Of two texts with the same value the first one wins, and a value without a text
    // keeps an empty entry.
    const auto found = std::find_if(named.begin(), named.end(), [k](const IParam::NamedValue& value) {
      return value.value == static_cast<std::int32_t>(k);
    });
    if (found != named.end()) entries[k] = found->text.Get();
  }
  return entries;
}

}  // namespace

IEffectVST3::IEffectVST3(const EffectConfig& config, void* instanceInfo)
    : IHostCore(config, kFormatVST3, instanceInfo),
      outputs32_(static_cast<std::size_t>(OutputChannelCount())),
      outputs64_(static_cast<std::size_t>(OutputChannelCount())) {
  // Every channel starts out connected; setBusArrangements and AudioOf change this later.
  ConnectInputChannels(0, InputChannelCount(), true);
  ConnectOutputChannels(0, OutputChannelCount(), true);
  // The names have to be in place before initialize, which reads them back when it adds the buses.
  SetInputBusName(0, "Main Input");
  SetOutputBusName(0, "Output");
}

IEffectVST3::~IEffectVST3() = default;

tresult VST3_CALLCONV IEffectVST3::queryInterface(const char* iid, void** obj) {
  if (uidEquals(iid, IUnitInfo::iid)) return answerQuery(iid, obj, {offer<IUnitInfo>(this)});
  return SingleComponentEffect::queryInterface(iid, obj);
}

// IUnitInfo and the platform base each bring their own addRef and release. These overrides settle
// both on the base's count, so a reference taken through one interface can be given back through
// another.
std::uint32_t VST3_CALLCONV IEffectVST3::addRef() { return SingleComponentEffect::addRef(); }

std::uint32_t VST3_CALLCONV IEffectVST3::release() { return SingleComponentEffect::release(); }

tresult VST3_CALLCONV IEffectVST3::initialize(FUnknown* context) {
  return AtBoundary([&] {
    const tresult result = SingleComponentEffect::initialize(context);
    IHostApplication* application = nullptr;
    // The context may be null or may not offer IHostApplication; the host kind is then not set
    // here. A successful query hands over a reference, which is released below.
    if (context != nullptr &&
        context->queryInterface(IHostApplication::iid.bytes, reinterpret_cast<void**>(&application)) == kResultOk &&
        application != nullptr) {
      String128 name{};
      // A failed call may leave anything in the buffer, so the name is emptied and the host is
      // identified from an empty string.
      if (application->getName(name) != kResultOk) name[0] = u'\0';
      application->release();
      // Ends the text even if the host filled all 128 units.
      name[kHostNameLength] = u'\0';
      SetHostKind(IdentifyHost(narrowLowBytes(name, kHostNameLength).c_str()));
    }
    // Has to come before ExportParameters, which reads the values this leaves behind as the
    // defaults. It runs even when the base's initialize failed, while buses and parameters are
    // added only on success.
    StartWithFirstPreset();
    if (result == kResultOk) {
      // An effect whose input channel count maps to the empty arrangement gets no main input bus.
      const SpeakerArrangement input = ArrangementForChannels(InputChannelCount());
      if (input != kArrangementEmpty) audioInputs_.add(InputBusName(0), input, kMain, kDefaultActive);
      // The key: an auxiliary input the host activates to feed it.
      if (KeyChannelCount() > 0) audioInputs_.add(kKeyInputName, ArrangementForChannels(KeyChannelCount()), kAux, 0);
      audioOutputs_.add(OutputBusName(0), ArrangementForChannels(OutputChannelCount()), kMain, kDefaultActive);
      ExportParameters();
    }
    return result;
  });
}

// Every parameter's default is the value it holds now, right after the first
// preset was recalled: the host's "reset to default" and the editor's
// double-click then give the value a fresh instance runs with.
// The preset selector is the list of the programs: program i is i / (count -
// 1), its plain value i, its text the program's name.
void IEffectVST3::ExportParameters() {
  // Without presets there is no selector at all, so a lookup by its id finds nothing;
  // KeepPresetSelector relies on this and then does nothing.
  if (PresetCount() > 0) {
    std::vector<std::string> names;
    for (int preset = 0; preset < PresetCount(); ++preset) names.emplace_back(PresetName(preset));
    // The selector carries the program change flag but not the automation flag. Its default 0.0 is
    // the first program, the one recalled at start-up.
    exportedParameters_.add(std::make_unique<StringListParameter>(
        ParameterDescription{PresetParameterId, "Preset", "", 0, 0.0, kParameterIsProgramChange}, std::move(names)));
  }
  exportedParameters_.add(std::make_unique<StringListParameter>(
      ParameterDescription{BypassParameterId, "Bypass", "", 0, 0.0, kParameterCanAutomate | kParameterIsBypass},
      std::vector<std::string>{"Off", "On"}));
  for (std::int32_t index = 0; index < ParameterCount(); ++index) {
    const IParam& param = *Parameter(index);
    // The id is the index itself. IsEffectParameter and the edit reports to the host depend on
    // this, so reordering the parameters changes the ids that hosts see.
    const ParameterDescription description{static_cast<ParamID>(index),
                                           param.Name(),
                                           param.UnitText(),
                                           0,
                                           DefaultNormalized(index),
                                           param.IsAutomatable() ? kParameterCanAutomate : 0,
                                           GroupUnit(param.Group())};
    switch (param.Kind()) {
      case KindSwitch:
      case KindChoice:
        exportedParameters_.add(std::make_unique<StringListParameter>(description, ListEntries(param)));
        break;
      case KindInteger:
      case KindContinuous:
        // The exported object keeps a reference to `param`, so the effect parameter must outlive
        // it; terminate drops these objects with removeAll.
        exportedParameters_.add(std::make_unique<ExportedRangeParameter>(description, param));
        break;
      // A parameter of another kind is not exported. As ids are indices, the ids of those after it
      // do not shift.
      default:
        break;
    }
  }
  const IParam& reduction = ReductionOutput().Description();
  exportedParameters_.add(std::make_unique<ExportedRangeParameter>(
      ParameterDescription{ReductionOutputId(), reduction.Name(), reduction.UnitText(), 0,
                           reduction.CurrentNormalized(), kParameterIsReadOnly},
      reduction));
}

tresult VST3_CALLCONV IEffectVST3::terminate() {
  return AtBoundary([&] {
    // The lock keeps a block from running while the buses and exported parameters it uses are
    // being removed.
    std::lock_guard lock(ParameterLock());
    views_.clear();
    exportedParameters_.removeAll();
    // getParamNormalized reads this copy without the lock, so it has to go back to 0 along with
    // the selector it mirrors.
    presetSelector_.Store(0.0);
    audioInputs_.clear();
    audioOutputs_.clear();
    return SingleComponentEffect::terminate();
  });
}

tresult VST3_CALLCONV IEffectVST3::setActive(TBool state) {
  return AtBoundary([&] {
    SetActive(state != 0);
    return kResultOk;
  });
}

tresult VST3_CALLCONV IEffectVST3::activateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) {
  return AtBoundary([&] {
    // AudioOf reads the active flag of the buses on the audio thread under this same lock, so a
    // bus cannot change state in the middle of a block.
    std::lock_guard lock(ParameterLock());
    return SingleComponentEffect::activateBus(type, dir, index, state);
  });
}

tresult VST3_CALLCONV IEffectVST3::getState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  return AtBoundary([&] {
    StateChunk chunk;
    if (!SaveHostState(chunk)) return kResultFalse;
    std::int32_t written = 0;
    const tresult result = state->write(chunk.Bytes(), chunk.Size(), &written);
    // A stream may accept fewer bytes than offered and still answer kResultOk, so the written
    // count is checked as well.
    return result == kResultOk && written == chunk.Size() ? kResultOk : kResultFalse;
  });
}

tresult VST3_CALLCONV IEffectVST3::setState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  return AtBoundary([&] {
    // The stream is read before the lock is taken: the value block, then the
    // bypass flag, each in one read.
    const std::int32_t size = StateSize(ParameterCount()) - kStateFlagSize;
    if (size <= 0) return kResultFalse;
    std::vector<std::uint8_t> received(static_cast<std::size_t>(size));
    // This only points into `received`, which therefore has to stay alive and keep its size until
    // LoadHostState returns.
    DeliveredState delivered{received.data()};
    // A failed read counts as nothing delivered. A short read is not refused here: its byte count
    // goes on to LoadHostState together with the KeepUndelivered policy.
    if (state->read(received.data(), size, &delivered.valueBytes) != kResultOk) delivered.valueBytes = 0;
    StateChunk flag;
    flag.Resize(kStateFlagSize);
    std::int32_t flagRead = 0;
    // The flag counts only when it arrived whole and could be decoded. A stream that ends after
    // the values leaves hasFlag false, and the values are still loaded.
    delivered.hasFlag = state->read(flag.Bytes(), kStateFlagSize, &flagRead) == kResultOk &&
                        flagRead == kStateFlagSize && flag.ReadInt32(0, delivered.bypassFlag) >= 0;
    return LoadHostState(delivered, StateLoadPolicy::KeepUndelivered) ? kResultOk : kResultFalse;
  });
}

tresult VST3_CALLCONV IEffectVST3::setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                                      SpeakerArrangement* outputs, std::int32_t numOuts) {
  return AtBoundary([&] {
    std::lock_guard lock(ParameterLock());
    // All main channels are disconnected before the proposal is looked at, even if it is then
    // refused. AudioOf sets the connections again from the buffers of the next block that has
    // audio.
    ConnectInputChannels(0, InputChannelCount(), false);
    ConnectOutputChannels(0, OutputChannelCount(), false);
    if (numIns < 1 || numOuts < 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
    const std::int32_t ni = channelCountOf(inputs[0]);
    const std::int32_t no = channelCountOf(outputs[0]);
    // Only the channel counts of the first input and the first output decide here; the key is
    // judged separately below.
    if (!LegalIO(ni, no)) return kResultFalse;
    if (const AudioBus* bus = audioInputs_.at(0); bus != nullptr && channelCountOf(bus->arrangement) != ni) {
      audioInputs_.remove(0);
      audioInputs_.add(kReplacedInputBusName, ArrangementForChannels(ni), kMain, kDefaultActive);
    }
    if (const AudioBus* bus = audioOutputs_.at(0); bus != nullptr && channelCountOf(bus->arrangement) != no) {
      audioOutputs_.remove(0);
      audioOutputs_.add(OutputBusName(0), ArrangementForChannels(no), kMain, kDefaultActive);
    }
    // The key keeps its own arrangement or takes a mono one, whose channel
    // then feeds every channel of the detector.
    if (numIns == 1) return kResultOk;
    AudioBus* key = audioInputs_.at(1);
    // A third input, a missing key bus or any other key arrangement makes the answer kResultFalse.
    const bool keyTaken =
        numIns == 2 && key != nullptr &&
        (inputs[1] == ArrangementForChannels(KeyChannelCount()) || inputs[1] == ArrangementForChannels(1));
    if (keyTaken) key->arrangement = inputs[1];
    return keyTaken ? kResultOk : kResultFalse;
  });
}

tresult VST3_CALLCONV IEffectVST3::canProcessSampleSize(std::int32_t symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

std::uint32_t VST3_CALLCONV IEffectVST3::getLatencySamples() { return static_cast<std::uint32_t>(Latency()); }

std::uint32_t VST3_CALLCONV IEffectVST3::getTailSamples() { return static_cast<std::uint32_t>(Tail()); }

std::uint32_t VST3_CALLCONV IEffectVST3::getProcessContextRequirements() {
  // These cover the musical and transport fields that the Host... queries below read. The sample
  // position has no flag here because VST 3 hosts always fill it in.
  return kNeedTempo | kNeedTimeSignature | kNeedProjectTimeMusic | kNeedBarPositionMusic | kNeedCycleMusic |
         kNeedTransportState;
}

tresult VST3_CALLCONV IEffectVST3::setupProcessing(ProcessSetup& setup) {
  // Refused before anything changes, so the earlier setup stays in force.
  if (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64) return kResultFalse;
  // Bypass stays as the host last set it: hosts do not send an unchanged
  // bypass value again after a new setup, so clearing it here would process
  // audio the host shows as bypassed.
  return AtBoundary([&] {
    // Recording the setup is handed to SetUp as a callback, so SetUp decides at which point of its
    // own work the new setup is stored. IsOfflineRendering reads what is recorded here.
    const bool ready = SetUp(setup.sampleRate, setup.maxSamplesPerBlock, [&] { recordProcessSetup(setup); });
    return ready ? kResultOk : kResultFalse;
  });
}

tresult VST3_CALLCONV IEffectVST3::process(ProcessData& data) {
  return AtBoundary([&] {
    std::lock_guard lock(ParameterLock());
    // The host's structure is valid only during this call, so it is copied for the transport
    // queries. A block without a context leaves the previous one in force.
    if (data.processContext != nullptr) processContext_ = *data.processContext;
    // Built anew for each block, so a bypass point that was not applied cannot carry over into the
    // next one.
    BypassPoint bypass(*this);
    if (data.inputParameterChanges != nullptr) ApplyParameterChanges(*data.inputParameterChanges, bypass);
    ProcessAudio(data, bypass);
    // Comes after the audio, as the value reported is the one this block produced; a parameter
    // flush has none to report.
    if (data.numSamples > 0) ReportReduction(data.outputParameterChanges);
    return kResultOk;
  });
}

void IEffectVST3::ApplyParameterChanges(IParameterChanges& changes, BypassPoint& bypass) {
  const std::int32_t count = changes.getParameterCount();
  for (std::int32_t i = 0; i < count; ++i) {
    IParamValueQueue* queue = changes.getParameterData(i);
    if (queue == nullptr) continue;
    const std::int32_t points = queue->getPointCount();
    std::int32_t offset = 0;
    ParamValue value = 0.0;
    // Only the last point of a queue counts. With points 0.2 at offset 0 and 0.5 at offset 64, an
    // effect parameter takes 0.5 before the first sample. An empty queue, a failed read, a NaN or
    // an infinity leaves the parameter as it was.
    if (points < 1 || queue->getPoint(points - 1, offset, value) != kResultTrue || !std::isfinite(value)) continue;
    if (queue->getParameterId() == BypassParameterId) {
      // Kept with its offset instead of being applied now. Exactly 0.5 means not bypassed, as in
      // setParamNormalized.
      bypass.Set(offset, value > 0.5);
    } else {
      ApplyParameterChange(queue->getParameterId(), value);
    }
  }
}

void IEffectVST3::ApplyParameterChange(ParamID id, ParamValue value) {
  if (id == BypassParameterId) {
    ApplyHostBypass(value > 0.5);
  } else if (id == PresetParameterId) {
    // The selector is kept even if the value selects no preset, so the host reads back what it
    // sent.
    KeepPresetSelector(value);
    const int preset = PresetSelectedBy(value);
    if (preset >= 0) RecallPreset(preset);
  } else if (IsEffectParameter(id)) {
    ApplyHostNormalized(static_cast<int>(id), value);
  }
}

// A block without audio (a flush of parameters) still takes the bypass.
void IEffectVST3::ProcessAudio(const ProcessData& data, BypassPoint& bypass) {
  // Cleared up front because the host's structures may still hold old flags, and the early return
  // below would otherwise leave them standing.
  for (std::int32_t i = 0; data.outputs != nullptr && i < data.numOutputs; ++i) data.outputs[i].silenceFlags = 0;
  const bool sized = data.symbolicSampleSize == kSample32 || data.symbolicSampleSize == kSample64;
  if (data.numSamples <= 0 || data.outputs == nullptr || data.numOutputs < 1 || !sized) {
    // The argument is the index of the point, not an offset: without audio there is no sample for
    // an offset to refer to.
    if (bypass.Count() > 0) bypass.Apply(0);
    return;
  }
  const auto frames = static_cast<std::uint32_t>(data.numSamples);
  if (data.symbolicSampleSize == kSample32) {
    ProcessHostBlock(AudioOf<float>(data), frames, &bypass);
  } else {
    ProcessHostBlock(AudioOf<double>(data), frames, &bypass);
  }
  // Has to follow the rendering, since it examines the samples just written.
  FlagSilentOutputs(data);
}

// The block's reduction, as the one point of its output parameter's queue.
void IEffectVST3::ReportReduction(IParameterChanges* changes) {
  if (changes == nullptr) return;
  std::int32_t index = 0;
  // `index` first receives the queue's index and then the point's; neither is needed afterwards.
  // The host may return no queue, and the value is then dropped.
  if (IParamValueQueue* queue = changes->addParameterData(ReductionOutputId(), index))
    queue->addPoint(0, ReductionOutput().Description().CurrentNormalized(), index);
}

// Hosts skip work downstream of an output flagged silent.
void IEffectVST3::FlagSilentOutputs(const ProcessData& data) {
  if (data.symbolicSampleSize != kSample32 && data.symbolicSampleSize != kSample64) return;
  std::int32_t first = 0;
  for (std::int32_t i = 0; i < data.numOutputs && first < OutputChannelCount(); ++i) {
    AudioBusBuffers& bus = data.outputs[i];
    // Walks the buses as AudioOf does, so channels beyond the plug-in's own are left unexamined.
    // With two output channels and two stereo buses, the first bus is checked, the loop ends and
    // the second keeps its cleared flags.
    const std::int32_t channels = std::clamp(bus.numChannels, 0, OutputChannelCount() - first);
    bus.silenceFlags = data.symbolicSampleSize == kSample32 ? SilentChannels<float>(bus, channels, data.numSamples)
                                                            : SilentChannels<double>(bus, channels, data.numSamples);
    first += channels;
  }
}

// The input bus's channels connect as the host gives them (further
// channels hear silence); an output bus's channels connect while the host
// keeps the bus active.
template <class Sample>
HostAudio IEffectVST3::AudioOf(const ProcessData& data) {
  HostAudio audio;
  const Sample* const* inputs = nullptr;
  if (data.inputs != nullptr && data.numInputs > 0 && data.inputs[0].numChannels > 0) {
    const AudioBusBuffers& bus = data.inputs[0];
    // For a plug-in with two inputs and a mono bus, channel 0 is connected here and the next call
    // disconnects channel 1.
    ConnectInputChannels(0, bus.numChannels, true);
    ConnectInputChannels(bus.numChannels, InputChannelCount() - bus.numChannels, false);
    inputs = ChannelsOf<Sample>(bus);
    audio.inputChannels = static_cast<std::uint32_t>(bus.numChannels);
  } else {
    ConnectInputChannels(0, InputChannelCount(), true);
  }

  // Picks the member array that matches the sample type, by reference, so that filling it neither
  // copies nor allocates.
  std::vector<Sample*>& outputs = [this]() -> std::vector<Sample*>& {
    if constexpr (std::is_same_v<Sample, float>) {
      return outputs32_;
    } else {
      return outputs64_;
    }
  }();
  // `first` counts the channels of all buses, active or not, while `taken` counts only the entries
  // written for active ones. With four output channels in two stereo buses and the first bus
  // inactive, `first` runs 0, 2, 4, and the second bus's arrays land in entries 0 and 1, so
  // `taken` ends at 2.
  std::int32_t first = 0;
  std::size_t taken = 0;
  for (std::int32_t i = 0; i < data.numOutputs && first < OutputChannelCount(); ++i) {
    const AudioBusBuffers& bus = data.outputs[i];
    // Limits the bus to the channels still left. The sum therefore never passes the plug-in's
    // output count, which is also the size of `outputs`, and a negative count from the host
    // becomes 0.
    const std::int32_t channels = std::clamp(bus.numChannels, 0, OutputChannelCount() - first);
    const AudioBus* declared = audioOutputs_.at(i);
    const bool active = declared != nullptr && declared->active;
    ConnectOutputChannels(first, channels, active);
    // Disconnects everything after this bus; the next bus then connects its own share again.
    // Channels that no bus covers thus end up disconnected.
    ConnectOutputChannels(first + channels, OutputChannelCount() - first - channels, false);
    Sample** arrays = ChannelsOf<Sample>(bus);
    // A bus without arrays still takes its entries, as null pointers, so the channels of later
    // buses keep their places.
    for (std::int32_t k = 0; active && k < channels; ++k) outputs[taken++] = arrays != nullptr ? arrays[k] : nullptr;
    first += channels;
  }

  // The key is fed while its bus is active and the host gives it channels.
  const AudioBus* key = audioInputs_.at(1);
  const Sample* const* keyArrays = nullptr;
  if (key != nullptr && key->active && data.inputs != nullptr && data.numInputs > 1 && data.inputs[1].numChannels > 0) {
    keyArrays = ChannelsOf<Sample>(data.inputs[1]);
    audio.keyChannels = static_cast<std::uint32_t>(data.inputs[1].numChannels);
  }

  if constexpr (std::is_same_v<Sample, float>) {
    audio.inputs32 = inputs;
    // Points into the member array, so the returned HostAudio is good only until the next block of
    // this sample size binds its own.
    audio.outputs32 = outputs.data();
    audio.key32 = keyArrays;
  } else {
    audio.inputs64 = inputs;
    audio.outputs64 = outputs.data();
    audio.key64 = keyArrays;
  }
  // The number of entries filled, not the number of channels declared, since inactive buses add
  // none.
  audio.outputChannels = static_cast<std::uint32_t>(taken);
  return audio;
}

bool IEffectVST3::IsEffectParameter(ParamID id) const noexcept { return id < static_cast<ParamID>(ParameterCount()); }

// Preset i is trunc(value x preset count): a host that follows the
// platform's program lists sends i / (preset count - 1), the selector's step;
// one that divides by the preset count sends i / preset count. Both land on
// preset i, the last one sent as 1.0 by the first kind: the top of the range
// is therefore the last preset too.
int IEffectVST3::PresetSelectedBy(ParamValue value) const noexcept {
  // Without this, 1.0 times the count would give the count itself, one past the last preset. With
  // no presets the result is -1, which callers take as none.
  if (value == 1.0) return PresetCount() - 1;
  // With four presets, a step of 1/3 gives 1.33 and a division of 1/4 gives 1.0; both become
  // preset 1.
  const double preset = std::trunc(ShapedPlain(value, 0.0, PresetCount(), 1.0));
  // The range is checked while the number is still a double, so only a value that fits is
  // converted. A NaN fails the comparison and gives -1.
  return preset >= 0.0 && preset < PresetCount() ? static_cast<int>(preset) : -1;
}

void IEffectVST3::KeepPresetSelector(ParamValue value) noexcept {
  vst3::Parameter* selector = exportedParameters_.byId(PresetParameterId);
  if (selector == nullptr) return;
  // Both callers hold ParameterLock here. The value is read back from the selector, so the
  // lock-free copy matches what the selector actually took.
  selector->setNormalized(value);
  presetSelector_.Store(selector->normalized());
}

tresult VST3_CALLCONV IEffectVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) {
  if (string == nullptr) return kResultFalse;
  if (id == PresetParameterId && PresetCount() > 0) {
    // Uses the same mapping as the recall in process, so the text names the preset that this value
    // would load. A value that selects none gives an empty text.
    const int preset = PresetSelectedBy(valueNormalized);
    widenInto(string, 128, preset >= 0 ? PresetName(preset) : "");
    return kResultOk;
  }
  // Bypass is not an effect parameter; its "Off" and "On" texts belong to the exported list in the
  // platform base.
  if (id == BypassParameterId) return SingleComponentEffect::getParamStringByValue(id, valueNormalized, string);
  const IParam* param = PublishedParameter(id);
  if (param == nullptr) return kResultFalse;
  return AtBoundary([&] {
    char text[kParamTextSize] = {};
    param->FormatValue(true, text, true, valueNormalized);
    widenInto(string, 128, text);
    return kResultOk;
  });
}

tresult VST3_CALLCONV IEffectVST3::getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized) {
  // An exception while reading the text answers kResultFalse, not the internal error that
  // AtBoundary gives.
  return NoThrow(kResultFalse,
                 [&] { return SingleComponentEffect::getParamValueByString(id, string, valueNormalized); });
}

ParamValue VST3_CALLCONV IEffectVST3::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  const IParam* param = PublishedParameter(id);
  // A published parameter converts through its own mapping; other ids fall back to the exported
  // parameter in the platform base.
  return param != nullptr ? param->NormalizeValue(plainValue)
                          : SingleComponentEffect::plainParamToNormalized(id, plainValue);
}

ParamValue VST3_CALLCONV IEffectVST3::getParamNormalized(ParamID id) {
  // Without ParameterLock: a host polling values must not wait for a block.
  return NoThrow(0.0, [&] {
    if (id == BypassParameterId) return IsBypassed() ? 1.0 : 0.0;
    // The exported selector itself changes under the lock, so the atomic copy is read instead.
    if (id == PresetParameterId) return presetSelector_.Load();
    const IParam* param = PublishedParameter(id);
    return param != nullptr ? param->CurrentNormalized() : 0.0;
  });
}

// Hosts set bypass and the preset selector here as well as through process;
// the preset is recalled only when its value arrives through process.
tresult VST3_CALLCONV IEffectVST3::setParamNormalized(ParamID id, ParamValue value) {
  const bool selector = id == PresetParameterId && PresetCount() > 0;
  // Any other id is refused, such as that of the read-only reduction output, or the selector's
  // when there are no presets.
  if (!IsEffectParameter(id) && id != BypassParameterId && !selector) return kResultFalse;
  return AtBoundary([&] {
    std::lock_guard lock(ParameterLock());
    if (id == BypassParameterId) {
      // NaN compares false with 0.5 and would switch bypass off, so it is ignored.
      if (!std::isnan(value)) ApplyHostBypass(value > 0.5);
    } else if (selector) {
      KeepPresetSelector(value);
    } else {
      // Values outside the range go to the nearer end: 1.3 is assigned as 1.0.
      Parameter(static_cast<int>(id))->AssignNormalized(std::clamp(value, 0.0, 1.0));
    }
    return kResultOk;
  });
}

IPlugView* VST3_CALLCONV IEffectVST3::createView(const char* name) {
  if (name == nullptr || std::strcmp(name, kEditorViewType) != 0) return nullptr;
  // The view enters itself into views_ from its constructor, so nothing is stored here. If
  // creating it throws, the host gets null.
  return NoThrow(static_cast<IPlugView*>(nullptr), [&]() -> IPlugView* { return new IEffectVST3View(this); });
}

// Order matters: the context menu and the size request both use the front entry, the oldest view
// still open. RemoveView keeps the order of the rest.
void IEffectVST3::AddView(IEffectVST3View* view) { views_.push_back(view); }

void IEffectVST3::RemoveView(IEffectVST3View* view) noexcept {
  const auto found = std::find(views_.begin(), views_.end(), view);
  if (found != views_.end()) views_.erase(found);
}

// One more than the groups, for the root unit at index 0.
std::int32_t VST3_CALLCONV IEffectVST3::getUnitCount() { return GroupCount() + 1; }

tresult VST3_CALLCONV IEffectVST3::getUnitInfo(std::int32_t unitIndex, UnitInfo& info) {
  if (unitIndex == 0) {
    info = UnitInfo{kRootUnitId, kNoParentUnitId, {}, ProgramListOfRootUnit()};
    widenInto(info.name, kRootUnitName);
    return kResultOk;
  }
  // Groups are numbered from 1, so the unit index serves as group number and unit id alike. Index
  // 1 is the first group, a child of the root unit.
  const char* group = GroupName(unitIndex);
  if (group == nullptr) return kResultFalse;
  info = UnitInfo{unitIndex, kRootUnitId, {}, kNoProgramListId};
  widenInto(info.name, group);
  return kResultOk;
}

ProgramListID IEffectVST3::ProgramListOfRootUnit() const noexcept {
  // The list uses the id of the preset parameter. getProgramListInfo and getProgramName use the
  // same one, which lets the host match unit, list and selector.
  return PresetCount() > 0 ? static_cast<ProgramListID>(PresetParameterId) : kNoProgramListId;
}

std::int32_t VST3_CALLCONV IEffectVST3::getProgramListCount() { return PresetCount() > 0 ? 1 : 0; }

tresult VST3_CALLCONV IEffectVST3::getProgramListInfo(std::int32_t listIndex, ProgramListInfo& info) {
  if (listIndex != 0) return kResultFalse;
  info = ProgramListInfo{static_cast<ProgramListID>(PresetParameterId), {}, PresetCount()};
  widenInto(info.name, kProgramListName);
  return kResultOk;
}

tresult VST3_CALLCONV IEffectVST3::getProgramName(ProgramListID listId, std::int32_t programIndex, char16* name) {
  if (listId != static_cast<ProgramListID>(PresetParameterId)) return kResultFalse;
  if (name == nullptr) return kInvalidArgument;
  widenInto(name, 128, PresetName(programIndex));
  return kResultOk;
}

tresult VST3_CALLCONV IEffectVST3::getProgramInfo(ProgramListID, std::int32_t, const char*, char16*) {
  return kNotImplemented;
}

tresult VST3_CALLCONV IEffectVST3::hasProgramPitchNames(ProgramListID, std::int32_t) { return kNotImplemented; }

tresult VST3_CALLCONV IEffectVST3::getProgramPitchName(ProgramListID, std::int32_t, std::int16_t, char16*) {
  return kNotImplemented;
}

UnitID VST3_CALLCONV IEffectVST3::getSelectedUnit() { return kRootUnitId; }

tresult VST3_CALLCONV IEffectVST3::selectUnit(UnitID) { return kNotImplemented; }

tresult VST3_CALLCONV IEffectVST3::getUnitByBus(MediaType, BusDirection, std::int32_t, std::int32_t, UnitID&) {
  return kNotImplemented;
}

tresult VST3_CALLCONV IEffectVST3::setUnitProgramData(std::int32_t, std::int32_t, IBStream*) { return kNotImplemented; }

// The host expects each edit as a begin, any number of reports and an end for the same id; the
// caller has to keep that order.
void IEffectVST3::BeginHostEdit(int index) { beginEdit(static_cast<ParamID>(index)); }

void IEffectVST3::ReportHostEdit(int index, double normalized) { performEdit(static_cast<ParamID>(index), normalized); }

void IEffectVST3::EndHostEdit(int index) { endEdit(static_cast<ParamID>(index)); }

void IEffectVST3::ShowHostParameterMenu(int index, int x, int y) {
  IComponentHandler* handler = componentHandler();
  if (handler == nullptr || views_.empty()) return;
  IComponentHandler3* menus = nullptr;
  // Context menus are an optional part of the host's handler, so without them the request ends
  // quietly. A successful query hands over a reference that is released at the end.
  if (handler->queryInterface(IComponentHandler3::iid.bytes, reinterpret_cast<void**>(&menus)) != kResultOk ||
      menus == nullptr)
    return;
  const auto id = static_cast<ParamID>(index);
  if (IContextMenu* menu = menus->createContextMenu(views_.front(), &id)) {
    menu->popup(x, y);
    // The menu came with a reference of its own, given back once popup returns.
    menu->release();
  }
  menus->release();
}

void IEffectVST3::RequestEditorSize(int width, int height) {
  if (EditorSurface() == nullptr || views_.empty()) return;
  IEffectVST3View* view = views_.front();
  // Has to come before resizeView, because a host may call back into the view with the new size
  // before that call returns.
  view->ExpectResize();
  ViewRect rect{0, 0, width, height};
  if (IPlugFrame* frame = view->frame()) frame->resizeView(view, &rect);
}

bool IEffectVST3::IsOfflineRendering() { return processSetup().processMode == kOffline; }

std::int32_t IEffectVST3::HostSamplePosition() {
  // Keeps the low 32 bits, so long positions wrap: sample 2147483648, about 12.4 hours at 48 kHz,
  // is reported as -2147483648. HostTimeInfo gives the position without this cut.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(processContext_.projectTimeSamples & 0xFFFFFFFF));
}

double IEffectVST3::HostTempo() { return processContext_.tempo; }

void IEffectVST3::HostTimeSignature(std::int32_t& numerator, std::int32_t& denominator) {
  numerator = processContext_.timeSigNumerator;
  denominator = processContext_.timeSigDenominator;
}

void IEffectVST3::HostTimeInfo(TransportInfo& info) {
  info.tempo = processContext_.tempo;
  info.samplePosition = static_cast<double>(processContext_.projectTimeSamples);
  // The musical position, the bar start and both cycle ends are counted in quarter notes, unlike
  // the sample position above.
  info.quarterNotePosition = processContext_.projectTimeMusic;
  info.lastBarPosition = processContext_.barPositionMusic;
  info.cycleStart = processContext_.cycleStartMusic;
  info.cycleEnd = processContext_.cycleEndMusic;
  info.numerator = processContext_.timeSigNumerator;
  info.denominator = processContext_.timeSigDenominator;
  // `state` is a set of bits, so each condition is masked out on its own; playing and cycling can
  // be on together.
  info.transportRunning = (processContext_.state & kPlaying) != 0;
  info.cycleActive = (processContext_.state & kCycleActive) != 0;
}

}  // namespace tamblor
