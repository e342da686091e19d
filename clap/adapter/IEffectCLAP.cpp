/*
 * Translates between a CLAP host and the effect core: audio, parameter events, display text, state
 * and presets. Connect hands out the plug-in table, and Init then fetches the host extensions the
 * later calls use. Process applies incoming events at their frames while it renders, then sends
 * out the editor's queued edits; Flush does the same without audio. Edits enter the queue from the
 * editor through QueueEdit, and ParameterLock keeps them, preset recalls and audio blocks apart.
 */
#include "clap/adapter/IEffectCLAP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "clap/adapter/PluginTables.h"
#include "clap/adapter/Streams.h"
#include "framework/StateLayout.h"

namespace tamblor {
namespace {

using namespace clap;

void CopyText(char* destination, std::size_t capacity, const char* text) {
  // snprintf cuts a long text to the capacity and still ends it with a null; a null text becomes
  // an empty one.
  std::snprintf(destination, capacity, "%s", text != nullptr ? text : "");
}

const char* PortTypeFor(std::int32_t channels) {
  if (channels == 1) return CLAP_PORT_MONO;
  if (channels == 2) return CLAP_PORT_STEREO;
  // Other layouts, such as six channels, have no type name here and are described by their channel
  // count alone.
  return nullptr;
}

// The slot a load key names: decimal digits only, within [0, count).
int PresetSlotOf(const char* key, std::int32_t count) {
  // Nine digits at most keep the number within a 32-bit long, as 999999999 is below 2147483647.
  // With 20 presets "12" gives slot 12, while "20", "+3" and an empty key give -1.
  if (key == nullptr || *key == '\0' || std::strlen(key) > 9) return -1;
  for (const char* c = key; *c != '\0'; ++c)
    if (*c < '0' || *c > '9') return -1;
  const long slot = std::strtol(key, nullptr, 10);
  return slot < count ? static_cast<int>(slot) : -1;
}

}  // namespace

IEffectCLAP::IEffectCLAP(const EffectConfig& config, void* instanceInfo)
    : IHostCore(config, kFormatCLAP, instanceInfo) {
  ConnectInputChannels(0, InputChannelCount(), true);
  ConnectOutputChannels(0, OutputChannelCount(), true);
  SetInputBusName(0, "Main Input");
  SetOutputBusName(0, "Output");
}

IEffectCLAP::~IEffectCLAP() = default;

const clap_plugin_t* IEffectCLAP::Connect(const clap_host_t* host, const clap_plugin_descriptor_t* descriptor) {
  host_ = host;
  // The table is a member, so the pointer handed to the host is valid only as long as this object
  // lives.
  plugin_ = PluginTableFor(this, descriptor);
  return &plugin_;
}

IEffectCLAP* IEffectCLAP::Of(const clap_plugin_t* plugin) noexcept {
  // The cast from void* adjusts nothing, so plugin_data must have been stored as an IEffectCLAP
  // pointer and not as one to a base.
  return plugin != nullptr ? static_cast<IEffectCLAP*>(plugin->plugin_data) : nullptr;
}

// The cast is unchecked: Extension has to be the struct that belongs to the id.
template <class Extension>
const Extension* IEffectCLAP::HostExtension(const char* id) const {
  if (host_ == nullptr || host_->get_extension == nullptr) return nullptr;
  return static_cast<const Extension*>(host_->get_extension(host_, id));
}

bool IEffectCLAP::Init() {
  hostParams_ = HostExtension<clap_host_params_t>(CLAP_EXT_PARAMS);
  threadCheck_ = HostExtension<clap_host_thread_check_t>(CLAP_EXT_THREAD_CHECK);
  hostPresetLoad_ = HostExtension<clap_host_preset_load_t>(CLAP_EXT_PRESET_LOAD);
  // The older id is tried only when the host does not know the current one; both are read through
  // the same struct.
  if (hostPresetLoad_ == nullptr) hostPresetLoad_ = HostExtension<clap_host_preset_load_t>(CLAP_EXT_PRESET_LOAD_COMPAT);
  editor_.Connect(host_);
  if (host_ != nullptr && host_->name != nullptr) SetHostKind(IdentifyHost(host_->name));
  StartWithFirstPreset();
  return true;
}

bool IEffectCLAP::OnHostMainThread() const {
  // A host without the thread check is taken at its word, and every caller counts as the main
  // thread.
  return threadCheck_ == nullptr || threadCheck_->is_main_thread == nullptr || threadCheck_->is_main_thread(host_);
}

bool IEffectCLAP::Activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames) {
  // An active plug-in is refused, so the host has to deactivate before it changes the rate or the
  // block size.
  if (IsActive() || !OnHostMainThread() || minFrames > maxFrames) return false;
  return SetUp(sampleRate, maxFrames, [this] { SetActive(true); });
}

void IEffectCLAP::Deactivate() {
  if (IsActive()) SetActive(false);
}

const void* IEffectCLAP::Extension(const char* id) const { return ExtensionTable(id); }

namespace {

// A block's input events as the core takes them: each at its frame.
class BlockEvents final : public TimedChanges {
 public:
  // A list that lacks either function is stored as null, which makes Count zero, so the other
  // methods need no check of their own for indices below Count.
  BlockEvents(IEffectCLAP& plugin, const clap_input_events_t* in)
      : plugin_(plugin), in_(in != nullptr && in->size != nullptr && in->get != nullptr ? in : nullptr) {}
  std::uint32_t Count() const override { return in_ != nullptr ? in_->size(in_) : 0; }
  bool FrameOf(std::uint32_t index, std::uint32_t& frame) const override {
    const clap_event_header_t* event = in_->get(in_, index);
    if (event == nullptr) return false;
    frame = event->time;
    return true;
  }
  // The event is dereferenced unchecked, so the index must be one for which FrameOf returned true.
  void Apply(std::uint32_t index) override { plugin_.ApplyEvent(*in_->get(in_, index)); }

 private:
  IEffectCLAP& plugin_;
  const clap_input_events_t* in_;
};

}  // namespace

clap_process_status IEffectCLAP::Process(const clap_process_t& process) {
  if (!IsActive() || process.audio_outputs_count < 1 || process.audio_outputs == nullptr) return CLAP_PROCESS_ERROR;
  const clap_audio_buffer_t& output = process.audio_outputs[0];
  // One sample format is enough; both pointers go to the core, along with the channel counts.
  if (output.data32 == nullptr && output.data64 == nullptr) return CLAP_PROCESS_ERROR;
  // The first port each way; without an input port the effect hears silence.
  static constexpr clap_audio_buffer_t kNoInput{};
  const clap_audio_buffer_t& input =
      process.audio_inputs_count >= 1 && process.audio_inputs != nullptr ? process.audio_inputs[0] : kNoInput;
  const HostAudio audio{input.data32,  input.data64,  input.channel_count,
                        output.data32, output.data64, output.channel_count};
  // Held for the whole block: a preset recall on the main thread waits for its end, so no block
  // renders with half a preset, and the edit queue stays still while it is drained.
  std::lock_guard lock(ParameterLock());
  BlockEvents events(*this, process.in_events);
  ProcessHostBlock(audio, process.frames_count, &events);
  // Outgoing events carry time 0, which keeps the output list in time order whatever the number of
  // edits.
  SendEdits(process.out_events);
  if (process.frames_count > 0) SendReduction(process.out_events);
  return CLAP_PROCESS_CONTINUE;
}

void IEffectCLAP::SendReduction(const clap_output_events_t* out) {
  if (out == nullptr || out->try_push == nullptr) return;
  clap_event_param_value_t event{};
  event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = ReductionOutputId();
  event.note_id = -1;
  // In CLAP -1 stands for any note, port, channel or key, so the value applies to the whole
  // plug-in.
  event.port_index = event.channel = event.key = -1;
  event.value = ReductionOutput().Decibels();
  // The result is not needed: a refused value is simply replaced by the one a later block sends.
  out->try_push(out, &event.header);
}

void IEffectCLAP::ApplyEvent(const clap_event_header_t& event) {
  // The size is checked before the cast, as a shorter event would be read past its end. A longer
  // one is accepted, since its beginning has the same layout.
  if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE ||
      event.size < sizeof(clap_event_param_value_t))
    return;
  const auto& change = reinterpret_cast<const clap_event_param_value_t&>(event);
  // A NaN fails every comparison, so it would slip through range limits further on.
  if (!std::isfinite(change.value)) return;
  if (change.param_id == kClapBypassId) {
    // The host may send a value between the two steps: 0.5 turns the bypass on, 0.49 turns it off.
    ApplyHostBypass(change.value >= 0.5);
  } else if (IsEffectParameter(change.param_id)) {
    ApplyHostPlain(static_cast<int>(change.param_id), change.value);
  }
}

// A flush has no frames, so event times are ignored and changes apply in list order; the last
// value for a parameter wins. The caller holds ParameterLock.
void IEffectCLAP::ApplyEvents(const clap_input_events_t* in) {
  if (in == nullptr || in->size == nullptr || in->get == nullptr) return;
  const std::uint32_t count = in->size(in);
  for (std::uint32_t i = 0; i < count; ++i)
    if (const clap_event_header_t* event = in->get(in, i)) ApplyEvent(*event);
}

void IEffectCLAP::Flush(const clap_input_events_t* in, const clap_output_events_t* out) {
  std::lock_guard lock(ParameterLock());
  ApplyEvents(in);
  SendEdits(out);
}

// An edit the host does not take stays queued for the next block or flush.
void IEffectCLAP::SendEdits(const clap_output_events_t* out) {
  // Without an output list nothing is removed, and the edits wait for a later call.
  if (out == nullptr || out->try_push == nullptr) return;
  ClapEdit edit;
  // An edit is looked at first and removed only once the host has taken it, so a refused gesture
  // begin cannot be overtaken by its own value or end.
  while (edits_.Peek(edit)) {
    bool taken = false;
    if (edit.type == CLAP_EVENT_PARAM_VALUE) {
      clap_event_param_value_t event{};
      // The live flag marks the event as coming from a user's action and not from playback; the
      // reduction value goes out without it.
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type, CLAP_EVENT_IS_LIVE};
      event.param_id = edit.paramId;
      event.note_id = -1;
      event.port_index = event.channel = event.key = -1;
      event.value = edit.value;
      taken = out->try_push(out, &event.header);
    } else {
      clap_event_param_gesture_t event{};
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type, CLAP_EVENT_IS_LIVE};
      event.param_id = edit.paramId;
      taken = out->try_push(out, &event.header);
    }
    if (!taken) return;
    edits_.Pop();
  }
}

// A gesture whose begin did not fit is not ended either, so the host hears
// whole gestures only. The queue is shared with process and flush, which
// hold ParameterLock while they drain it; the host is asked to flush after
// every edit, so that values never wait for a gesture's end.
void IEffectCLAP::QueueEdit(std::uint16_t type, int index, double value) {
  if (index < 0 || index >= ParameterCount()) return;
  // The index serves as the CLAP id, matching the ids ParamInfo gives the effect's own parameters.
  const ClapEdit edit{type, static_cast<clap_id>(index), value};
  // Grows at the first edit and changes nothing afterwards. The draining side does not use this
  // list, so it needs no lock.
  droppedGestures_.resize(std::size_t(ParameterCount()));
  std::vector<bool>::reference dropped = droppedGestures_[std::size_t(index)];
  {
    std::lock_guard lock(ParameterLock());
    switch (type) {
      case CLAP_EVENT_PARAM_GESTURE_BEGIN:
        // With 1022 edits waiting one usable slot is left: a begin needs two and is dropped, while
        // an end still fits.
        dropped = !edits_.Push(edit, ClapEditQueue::Kind::GestureBegin);
        break;
      case CLAP_EVENT_PARAM_GESTURE_END:
        // The flag is cleared even when the end is skipped, so the next gesture starts afresh.
        if (!dropped) edits_.Push(edit, ClapEditQueue::Kind::GestureEnd);
        dropped = false;
        break;
      default:
        // A new value slot is refused from 959 waiting edits on. A value lost that way needs no
        // cleaning up, as no later event depends on it.
        edits_.Push(edit, ClapEditQueue::Kind::Value);
    }
  }
  // Asked after the lock is released, because a host may flush at once and Flush takes the lock
  // itself.
  if (hostParams_ != nullptr && hostParams_->request_flush != nullptr) hostParams_->request_flush(host_);
}

void IEffectCLAP::BeginHostEdit(int index) { QueueEdit(CLAP_EVENT_PARAM_GESTURE_BEGIN, index, 0.0); }

// Called before the value is assigned: the plain value it will get.
void IEffectCLAP::ReportHostEdit(int index, double normalized) {
  if (const IParam* param = Parameter(index); param != nullptr && std::isfinite(normalized))
    QueueEdit(CLAP_EVENT_PARAM_VALUE, index, param->PlainForNormalized(normalized));
}

void IEffectCLAP::EndHostEdit(int index) { QueueEdit(CLAP_EVENT_PARAM_GESTURE_END, index, 0.0); }

std::uint32_t IEffectCLAP::PortCount(bool isInput) const {
  // All channels of a direction share one port, so the count is 1, or 0 for an effect without
  // channels that way.
  return (isInput ? InputChannelCount() : OutputChannelCount()) > 0 ? 1 : 0;
}

bool IEffectCLAP::PortInfo(std::uint32_t index, bool isInput, clap_audio_port_info_t& info) const {
  if (index >= PortCount(isInput)) return false;
  const std::int32_t channels = isInput ? InputChannelCount() : OutputChannelCount();
  info = clap_audio_port_info_t{};
  info.id = 0;
  CopyText(info.name, sizeof info.name, isInput ? InputBusName(0) : OutputBusName(0));
  info.flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
  info.channel_count = static_cast<std::uint32_t>(channels);
  info.port_type = PortTypeFor(channels);
  // No partner port is named, so the host is not invited to use one buffer for both input and
  // output.
  info.in_place_pair = CLAP_INVALID_ID;
  return true;
}

// The two extra entries follow the effect's parameters: with 10 of them the count is 12, index 10
// is the bypass and index 11 the reduction.
std::uint32_t IEffectCLAP::ParamCount() const { return static_cast<std::uint32_t>(ParameterCount()) + 2; }

bool IEffectCLAP::ParamInfo(std::uint32_t index, clap_param_info_t& info) const {
  info = clap_param_info_t{};
  if (index == static_cast<std::uint32_t>(ParameterCount()) + 1) {
    const IParam& reduction = ReductionOutput().Description();
    info.id = ReductionOutputId();
    // Neither automatable nor stepped: the host can show the value but has nothing to set.
    info.flags = CLAP_PARAM_IS_READONLY;
    CopyText(info.name, sizeof info.name, reduction.Name());
    info.min_value = reduction.Minimum();
    info.max_value = reduction.Maximum();
    info.default_value = reduction.Default();
    return true;
  }
  if (index == static_cast<std::uint32_t>(ParameterCount())) {
    info.id = kClapBypassId;
    info.flags = CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE;
    CopyText(info.name, sizeof info.name, "Bypass");
    info.min_value = 0.0;
    info.max_value = 1.0;
    info.default_value = 0.0;
    return true;
  }
  const IParam* param = Parameter(static_cast<int>(index));
  if (param == nullptr) return false;
  info.id = index;
  if (param->IsAutomatable()) info.flags |= CLAP_PARAM_IS_AUTOMATABLE;
  if (param->Kind() != KindContinuous) info.flags |= CLAP_PARAM_IS_STEPPED;
  if (!param->NamedValues().empty()) info.flags |= CLAP_PARAM_IS_ENUM;
  CopyText(info.name, sizeof info.name, param->Name());
  CopyText(info.module, sizeof info.module, param->Group());
  info.min_value = param->Minimum();
  info.max_value = param->Maximum();
  // Limited so that the host never sees a default outside the range: 12 in a range of 0 to 10 is
  // reported as 10.
  info.default_value = std::clamp(DefaultValue(static_cast<int>(index)), param->Minimum(), param->Maximum());
  return true;
}

// Reads without ParameterLock: a parameter's value and the bypass are atomics.
bool IEffectCLAP::GetValue(clap_id id, double& value) {
  if (id == kClapBypassId) {
    value = IsBypassed() ? 1.0 : 0.0;
  } else if (const IParam* param = PublishedParameter(id)) {
    value = param->Value();
  } else {
    return false;
  }
  return true;
}

// The parameter's own display text of the value, then its unit label.
bool IEffectCLAP::ValueToText(clap_id id, double value, char* text, std::uint32_t capacity) const {
  if (text == nullptr || capacity == 0 || !std::isfinite(value)) return false;
  if (id == kClapBypassId) {
    CopyText(text, capacity, value >= 0.5 ? "on" : "off");
    return true;
  }
  const IParam* exported = PublishedParameter(id);
  if (exported == nullptr) return false;
  const IParam& param = *exported;
  char shown[kParamTextSize] = {};
  char number[kParamTextSize] = {};
  param.FormatValue(false, shown, true, value);
  // Formatted a second time without names, so that a difference reveals a named value: "Off"
  // against "0" is shown as "Off", while "-6.0" twice with the label "dB" becomes "-6.0 dB".
  param.FormatValue(false, number, false, value);
  const char* label = param.Label();
  // A named value's text, or a number without a unit, stands alone.
  if (std::strcmp(shown, number) != 0 || label[0] == '\0' || std::strcmp(label, "-") == 0) {
    CopyText(text, capacity, shown);
  } else {
    std::snprintf(text, capacity, "%s %s", number, label);
  }
  return true;
}

// A named value's text, or a number optionally followed by the unit label;
// the number reads as the display shows it (negated for a negated display)
// and is limited to the range.
bool IEffectCLAP::TextToValue(clap_id id, const char* text, double& value) const {
  if (text == nullptr) return false;
  if (id == kClapBypassId) {
    if (std::strcmp(text, "on") == 0 || std::strcmp(text, "1") == 0) {
      value = 1.0;
    } else if (std::strcmp(text, "off") == 0 || std::strcmp(text, "0") == 0) {
      value = 0.0;
    } else {
      return false;
    }
    return true;
  }
  const IParam* exported = PublishedParameter(id);
  if (exported == nullptr) return false;
  const IParam& param = *exported;
  std::int32_t named = 0;
  // Names are tried before numbers, so a name that begins with digits, such as "4:1", is matched
  // whole.
  if (param.ValueForText(text, named)) {
    value = named;
    return true;
  }
  char* end = nullptr;
  double number = std::strtod(text, &end);
  // strtod also accepts "inf" and "nan", which are turned down here along with text that holds no
  // number.
  if (end == text || !std::isfinite(number)) return false;
  while (*end == ' ') ++end;
  // For "-6.0 dB" the rest after the spaces is "dB", which has to equal the label exactly; another
  // unit fails and is not converted.
  if (*end != '\0' && std::strcmp(end, param.Label()) != 0) return false;
  // Negated before the limits apply, because they belong to the stored value: in a range of -60 to
  // 0, a displayed 12 becomes -12, where limiting first would give 0.
  if (param.NegateDisplay()) number = -number;
  value = std::clamp(number, param.Minimum(), param.Maximum());
  return true;
}

bool IEffectCLAP::SaveState(const clap_ostream_t& stream) {
  if (!OnHostMainThread()) return false;
  StateChunk chunk;
  // The chunk is filled before the stream is touched, so a failure to gather the state writes
  // nothing.
  return SaveHostState(chunk) && WriteWhole(stream, chunk.Bytes(), chunk.Size());
}

// A state is taken whole or not at all: a stream that fails or ends before
// the bypass flag changes nothing.
bool IEffectCLAP::LoadState(const clap_istream_t& stream) {
  if (!OnHostMainThread()) return false;
  const std::int32_t size = StateSize(ParameterCount());
  StateChunk chunk;
  if (!chunk.Resize(size)) return false;
  const std::int64_t read = ReadUpTo(stream, chunk.Bytes(), size);
  // A read error of -1 counts as no bytes. If the state were 44 bytes with a 4-byte flag at its
  // end, 44 read would give 40 value bytes and the flag, 42 would give 40 and no flag, and 20 just
  // 20.
  DeliveredState delivered{chunk.Bytes(), static_cast<std::int32_t>(std::clamp<std::int64_t>(read, 0, size))};
  delivered.valueBytes = std::min(delivered.valueBytes, size - kStateFlagSize);
  delivered.hasFlag = read == size && chunk.ReadInt32(size - kStateFlagSize, delivered.bypassFlag) >= 0;
  if (!LoadHostState(delivered, StateLoadPolicy::WholeOrNothing)) return false;
  TellHostValuesChanged();
  return true;
}

void IEffectCLAP::TellHostValuesChanged() {
  // Only the values are declared changed; names, ranges and flags stay as the host knows them.
  if (hostParams_ != nullptr && hostParams_->rescan != nullptr) hostParams_->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

bool IEffectCLAP::SetRenderMode(clap_plugin_render_mode mode) {
  if (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE) return false;
  // Relaxed order is enough, as the flag stands alone and publishes no other data.
  offline_.store(mode == CLAP_RENDER_OFFLINE, std::memory_order_relaxed);
  return true;
}

bool IEffectCLAP::LoadPreset(std::uint32_t locationKind, const char* location, const char* loadKey) {
  const int slot = PresetSlotOf(loadKey, PresetCount());
  // The presets live inside the plug-in, so the location must be null and the key alone picks the
  // slot.
  if (!OnHostMainThread() || locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || location != nullptr || slot < 0) {
    if (hostPresetLoad_ != nullptr && hostPresetLoad_->on_error != nullptr)
      hostPresetLoad_->on_error(host_, locationKind, location, loadKey, 0, "no such preset");
    return false;
  }
  {
    // The lock ends with this scope, before the host is told, since the host may answer with a
    // call that takes it again.
    std::lock_guard lock(ParameterLock());
    if (!RecallPreset(slot)) return false;
  }
  TellHostValuesChanged();
  if (hostPresetLoad_ != nullptr && hostPresetLoad_->loaded != nullptr)
    hostPresetLoad_->loaded(host_, locationKind, location, loadKey);
  return true;
}

}  // namespace tamblor
