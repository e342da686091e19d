/*
 * Holds one plug-in instance's parameters, presets and channel bindings, and runs audio blocks
 * over them. For a block the caller connects channels, binds host arrays, then runs or passes
 * through; binding writes through each channel's entry pointer into inputArrays_ and
 * outputArrays_, the two lists handed to ProcessSamples. Float audio goes through the scratch
 * buffers: widened to double when inputs are bound, narrowed again after the run. Presets use the
 * same parameter block as saved state, by way of ReadState and WriteState. The connect, bind and
 * run methods take no lock themselves, so the caller must hold parameterLock_ across the whole
 * sequence; SetMaxBlockSize takes it to exchange the buffers between blocks.
 */
#include "framework/IEffectBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/StateLayout.h"
#include "framework/Trace.h"

namespace tamblor {

namespace {

// Serves both as the stem of a generated preset name and as the text RecallPreset searches for
// when it numbers the next one, so the two uses must stay the same.
constexpr const char* kUserPresetName = "user preset";

// An empty vector's data() need not be null. Returning null here gives callers one test for "no
// buffer", which is the state while the block size is 0.
template <typename Channel>
auto ScratchOrNull(Channel& channel) {
  return channel.scratch.empty() ? nullptr : channel.scratch.data();
}

// The channel indices first ... first + count - 1 that exist among count
// channels, as a half-open range.
struct ChannelRange {
  std::int32_t begin;
  std::int32_t end;
};

// The sum is taken in 64 bits, so a large first plus a large count cannot overflow. With 2
// channels, first -1 and count 3 give 0 to 2; first 5 and count 2 give 5 to 5, which is empty
// because the end is never below the begin.
ChannelRange LimitRange(std::int32_t first, std::int32_t count, std::int32_t channels) {
  const std::int64_t begin = std::max<std::int64_t>(first, 0);
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(first) + std::max(count, 0), channels);
  return {static_cast<std::int32_t>(begin), static_cast<std::int32_t>(std::max(begin, end))};
}

// A disconnected channel points at its own scratch buffer, so processing never touches a host
// array left from an earlier block. A newly connected channel keeps its present binding until the
// next Bind call replaces it.
template <typename Channel>
void ConnectChannels(std::vector<Channel>& channels, std::int32_t first, std::int32_t count, bool connected) {
  const ChannelRange range = LimitRange(first, count, static_cast<std::int32_t>(channels.size()));
  for (std::int32_t i = range.begin; i < range.end; ++i) {
    Channel& channel = channels[static_cast<std::size_t>(i)];
    channel.connected = connected;
    if (!connected) *channel.entry = ScratchOrNull(channel);
  }
}

// Calls bind(channel, hostArray) for each connected channel of the range with
// the next host array (null when there is no list).
template <typename Channel, typename Array, typename Bind>
void BindConnected(std::vector<Channel>& channels, std::int32_t first, std::int32_t count, Array const* hostArrays,
                   Bind bind) {
  const ChannelRange range = LimitRange(first, count, static_cast<std::int32_t>(channels.size()));
  // Counts connected channels, not channel indices: if channels 0 and 2 of three are connected,
  // they take hostArrays[0] and hostArrays[1].
  std::size_t next = 0;
  for (std::int32_t i = range.begin; i < range.end; ++i) {
    Channel& channel = channels[static_cast<std::size_t>(i)];
    if (!channel.connected) continue;
    bind(channel, hostArrays ? hostArrays[next++] : nullptr);
  }
}

void ZeroFill(double* samples, std::int32_t frames) {
  if (samples && frames > 0) std::fill_n(samples, frames, 0.0);
}

// Gives the channel the buffer `scratch` and the channel's old buffer to
// `scratch`; a channel bound to its scratch buffer stays bound to it.
template <typename Channel>
void ExchangeScratch(Channel& channel, std::vector<double>& scratch) {
  // This must be worked out before the swap, while entry can still be compared with the old
  // buffer. A connected channel whose entry is null counts as unbound, even when its scratch is
  // empty too, and stays null until it is bound.
  const bool boundToScratch =
      !channel.connected || (*channel.entry != nullptr && *channel.entry == ScratchOrNull(channel));
  channel.scratch.swap(scratch);
  if (boundToScratch) *channel.entry = ScratchOrNull(channel);
}

// Buses may be named in any order: naming index 2 first makes three entries, with 0 and 1 left as
// empty texts. A null name is stored as the empty text.
void SetBusName(std::vector<std::string>& names, int index, const char* name) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= names.size()) names.resize(static_cast<std::size_t>(index) + 1);
  names[static_cast<std::size_t>(index)] = name ? name : "";
}

// The pointer refers to the stored string, so it is good only until that bus is renamed or the
// list grows.
const char* BusName(const std::vector<std::string>& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return "";
  return names[static_cast<std::size_t>(index)].c_str();
}

}  // namespace

// Negative parameter and preset counts become 0 before the cast, which would otherwise turn them
// into huge sizes.
IEffectBase::IEffectBase(const EffectConfig& config, void* instanceInfo)
    : channelConfigs_(ParseChannelIO(config.channelIO)),
      effectName_(config.effectName),
      productName_(config.productName),
      makerName_(config.makerName),
      uniqueCode_(config.uniqueCode),
      makerCode_(config.makerCode),
      version_(config.version),
      formatKind_(config.formatKind),
      latency_(config.latency),
      instanceInfo_(instanceInfo),
      parameters_(static_cast<std::size_t>(std::max(config.parameterCount, 0))),
      presets_(static_cast<std::size_t>(std::max(config.presetCount, 0))) {
  Trace("%s:%s", EffectName(), __DATE__ " " __TIME__);
  // The channel lists are sized for the widest configuration on each side separately: 1 in, 2 out
  // together with 2 in, 1 out gives two inputs and two outputs.
  std::int32_t maxInputs = 0;
  std::int32_t maxOutputs = 0;
  for (const ChannelConfig& channels : channelConfigs_) {
    maxInputs = std::max(maxInputs, channels.inputs);
    maxOutputs = std::max(maxOutputs, channels.outputs);
  }
  inputArrays_.assign(static_cast<std::size_t>(maxInputs), nullptr);
  outputArrays_.assign(static_cast<std::size_t>(maxOutputs), nullptr);
  inputChannels_.resize(inputArrays_.size());
  outputChannels_.resize(outputArrays_.size());
  // Each entry is the address of an element of inputArrays_ or outputArrays_. Those vectors must
  // not be resized after this point, or the entries would dangle.
  for (std::size_t i = 0; i < inputChannels_.size(); ++i) inputChannels_[i].entry = &inputArrays_[i];
  for (std::size_t i = 0; i < outputChannels_.size(); ++i) outputChannels_[i].entry = &outputArrays_[i];
  // Every slot has room for a parameter block, so that recalling an empty
  // slot (which stores the current values there) allocates nothing.
  for (PresetSlot& slot : presets_) slot.values.Reserve(std::int64_t{kStateValueSize} * ParameterCount());
}

// The derived parts are already gone here, so a virtual call on this object during the surface's
// destruction reaches the base's version.
IEffectBase::~IEffectBase() { editorSurface_.reset(); }

void IEffectBase::OnReset() { std::lock_guard lock(parameterLock_); }

void IEffectBase::OnParameterChange(int /*index*/) { std::lock_guard lock(parameterLock_); }

void IEffectBase::OnActiveChange(bool /*active*/) { std::lock_guard lock(parameterLock_); }

void IEffectBase::ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames) {
  if (!outputs || frames <= 0) return;
  const auto count = static_cast<std::size_t>(frames);
  // Outputs from this index on have no matching input and are zeroed: with 1 input and 2 outputs,
  // output 0 is a copy and output 1 is silent.
  const std::int32_t copied = inputs ? std::min(InputChannelCount(), OutputChannelCount()) : 0;
  for (std::int32_t j = 0; j < OutputChannelCount(); ++j) {
    double* out = outputs[j];
    if (!out) continue;
    const double* in = j < copied ? inputs[j] : nullptr;
    if (in) {
      // Input and output may be the same host buffer when processing in place, which memmove
      // allows and memcpy does not.
      std::memmove(out, in, count * sizeof(double));
    } else {
      ZeroFill(out, frames);
    }
  }
}

void IEffectBase::ApplyEditorChange(int index, double normalized) {
  IParam* param = Parameter(index);
  if (!param || !std::isfinite(normalized)) return;
  // The host hears of the value before the lock is taken: a host may wait in
  // its edit call for its audio thread, which waits for this lock. A state
  // restored in between gives way to the value the host was told.
  ReportHostEdit(index, normalized);
  std::lock_guard lock(parameterLock_);
  param->AssignNormalized(normalized);
  OnParameterChange(index);
}

void IEffectBase::AttachEditor(std::unique_ptr<IEditorSurface> surface) {
  if (!surface) return;
  std::lock_guard lock(parameterLock_);
  for (std::int32_t i = 0; i < ParameterCount(); ++i) {
    surface->ShowParameterValue(i, parameters_[static_cast<std::size_t>(i)].CurrentNormalized(), true);
  }
  surface->PrepareBuffers();
  // The surface is stored only after it has its values and buffers, so RefreshEditorValues never
  // meets one half prepared. A surface attached earlier is destroyed by this assignment, under the
  // lock.
  editorSurface_ = std::move(surface);
}

void IEffectBase::RefreshEditorValues() {
  if (!editorSurface_) return;
  for (std::int32_t i = 0; i < ParameterCount(); ++i) {
    editorSurface_->ShowParameterValue(i, parameters_[static_cast<std::size_t>(i)].Value(), false);
  }
}

void IEffectBase::SetMaxBlockSize(std::int32_t frames) {
  frames = std::max(frames, 0);
  {
    std::lock_guard lock(parameterLock_);
    if (frames == blockSize_) return;
  }
  // The buffers are made before the lock and the old ones freed after it:
  // process waits only for the exchange.
  std::vector<std::vector<double>> buffers(inputChannels_.size() + outputChannels_.size(),
                                           std::vector<double>(static_cast<std::size_t>(frames), 0.0));
  // Declared after buffers and so destroyed before it: the lock is released first, then the old
  // storage now held in buffers is freed.
  std::lock_guard lock(parameterLock_);
  auto buffer = buffers.begin();
  for (InputChannel& channel : inputChannels_) ExchangeScratch(channel, *buffer++);
  for (OutputChannel& channel : outputChannels_) ExchangeScratch(channel, *buffer++);
  // Changes under the same lock as the buffers, because FramesInBlock relies on blockSize_ being
  // the length of every scratch buffer.
  blockSize_ = frames;
}

IParam* IEffectBase::Parameter(int index) {
  if (index < 0 || index >= ParameterCount()) return nullptr;
  return &parameters_[static_cast<std::size_t>(index)];
}

const IParam* IEffectBase::Parameter(int index) const { return const_cast<IEffectBase*>(this)->Parameter(index); }

// Takes the first unfilled slot, so presets land in the order they are defined. The parameters
// themselves do not change until RecallPreset.
bool IEffectBase::DefinePreset(const char* name, std::initializer_list<double> values) {
  if (values.size() != parameters_.size()) return false;
  const auto slot =
      std::find_if(presets_.begin(), presets_.end(), [](const PresetSlot& preset) { return !preset.filled; });
  if (slot == presets_.end()) return false;
  slot->filled = true;
  slot->name.Assign(name);
  const double* value = values.begin();
  for (const IParam& param : parameters_) {
    // Whole-number kinds drop the fraction towards zero, so 2.7 is stored as 2.
    const double stored = TakesWholePresetValues(param.Kind()) ? std::trunc(*value) : *value;
    slot->values.AppendDouble(stored);
    ++value;
  }
  return true;
}

bool IEffectBase::RecallPreset(int index) {
  if (index < 0 || index >= PresetCount()) return false;
  PresetSlot& slot = presets_[static_cast<std::size_t>(index)];
  bool ok = false;
  if (slot.filled) {
    // The read starts at 0 and returns the position after the block, so success is a positive
    // number; -1 means the chunk ended early.
    ok = ReadState(slot.values, 0) > 0;
  } else {
    // Counted before this slot gets its name, so the first one becomes "user preset 1", and with
    // two already named the next is 3. No parameter changes on this path; the slot takes the
    // current values.
    const auto named = std::count_if(presets_.begin(), presets_.end(),
                                     [](const PresetSlot& preset) { return preset.name.Contains(kUserPresetName); });
    slot.filled = true;
    slot.name.Format("%s %d", kUserPresetName, static_cast<int>(named + 1));
    ok = WriteState(slot.values);
  }
  if (ok) {
    currentPreset_ = index;
    OnPresetRecalled();
    // Follows OnPresetRecalled, so the editor also shows whatever that hook changed.
    RefreshEditorValues();
  }
  return ok;
}

const char* IEffectBase::PresetName(int index) const {
  if (index < 0 || index >= PresetCount()) return "";
  return presets_[static_cast<std::size_t>(index)].name.Get();
}

bool IEffectBase::SerializeParams(StateChunk& chunk) {
  std::lock_guard lock(parameterLock_);
  bool ok = true;
  for (std::int32_t i = 0; ok && i < ParameterCount(); ++i) {
    const IParam& param = parameters_[static_cast<std::size_t>(i)];
    Trace("%d %s %f", i, param.Name(), param.Value());
    ok = chunk.AppendDouble(param.Value()) > 0;
  }
  return ok;
}

std::int32_t IEffectBase::UnserializeParams(const StateChunk& chunk, std::int32_t start) {
  std::lock_guard lock(parameterLock_);
  std::int32_t position = start;
  for (std::int32_t i = 0; position >= 0 && i < ParameterCount(); ++i) {
    IParam& param = parameters_[static_cast<std::size_t>(i)];
    Trace("%d %s %f", i, param.Name(), param.Value());
    double value = 0.0;
    position = chunk.ReadDouble(position, value);
    param.SetClamped(value);
  }
  // A second pass, run after the values are in place, so a hook that looks at several parameters
  // does not see a mix of old and new ones. It runs even when the read stopped early.
  for (std::int32_t i = 0; i < ParameterCount(); ++i) OnParameterChange(i);
  return position;
}

// A negative count matches anything. With configurations 1 in, 2 out and 2 in, 2 out, (-1, 2) is
// legal and (2, 1) is not.
bool IEffectBase::LegalIO(std::int32_t inputs, std::int32_t outputs) const {
  const bool legal = std::any_of(channelConfigs_.begin(), channelConfigs_.end(), [&](const ChannelConfig& channels) {
    return (inputs < 0 || inputs == channels.inputs) && (outputs < 0 || outputs == channels.outputs);
  });
  Trace("%d:%d:%s", inputs, outputs, legal ? "legal" : "illegal");
  return legal;
}

void IEffectBase::ConnectInputChannels(std::int32_t first, std::int32_t count, bool connected) {
  ConnectChannels(inputChannels_, first, count, connected);
}

void IEffectBase::ConnectOutputChannels(std::int32_t first, std::int32_t count, bool connected) {
  ConnectChannels(outputChannels_, first, count, connected);
}

void IEffectBase::BindInputs(std::int32_t first, std::int32_t count, const double* const* hostArrays) {
  BindConnected(inputChannels_, first, count, hostArrays, [this](InputChannel& channel, const double* array) {
    // This overload is not told the block's length, so it clears the whole scratch buffer.
    if (!array) ZeroFill(ScratchOrNull(channel), blockSize_);
    *channel.entry = array ? array : ScratchOrNull(channel);
  });
}

void IEffectBase::BindInputs(std::int32_t first, std::int32_t count, const float* const* hostArrays,
                             std::int32_t frames) {
  // Limited to the block size because the samples are copied into scratch, which holds no more
  // than that.
  const std::int32_t converted = FramesInBlock(frames);
  BindConnected(inputChannels_, first, count, hostArrays, [this, converted](InputChannel& channel, const float* array) {
    double* scratch = ScratchOrNull(channel);
    if (array) {
      std::copy_n(array, converted, channel.scratch.begin());
    } else {
      ZeroFill(scratch, blockSize_);
    }
    *channel.entry = scratch;
  });
}

void IEffectBase::BindOutputs(std::int32_t first, std::int32_t count, double* const* hostArrays) {
  BindConnected(outputChannels_, first, count, hostArrays, [](OutputChannel& channel, double* array) {
    *channel.entry = array ? array : ScratchOrNull(channel);
    // Clears a destination left by the float overload, so ConvertOutputsToFloat skips this
    // channel.
    channel.floatDestination = nullptr;
  });
}

// The effect renders into scratch and the host's float array is only remembered, for
// ConvertOutputsToFloat to fill after the run. A null array still gives the effect somewhere to
// write.
void IEffectBase::BindOutputs(std::int32_t first, std::int32_t count, float* const* hostArrays) {
  BindConnected(outputChannels_, first, count, hostArrays, [](OutputChannel& channel, float* array) {
    *channel.entry = ScratchOrNull(channel);
    channel.floatDestination = array;
  });
}

// With a block size of 512, a request for 600 frames handles 512. SetMaxBlockSize keeps blockSize_
// at 0 or above, which std::clamp needs for its bounds.
std::int32_t IEffectBase::FramesInBlock(std::int32_t frames) const { return std::clamp(frames, 0, blockSize_); }

void IEffectBase::RunBlock(std::int32_t frames) {
  ProcessSamples(inputArrays_.data(), outputArrays_.data(), FramesInBlock(frames));
}

void IEffectBase::RunBlockFloat(std::int32_t frames) {
  RunBlock(frames);
  ConvertOutputsToFloat(FramesInBlock(frames));
}

void IEffectBase::PassThrough(std::int32_t frames) {
  reductionMeter_.PublishUnity();
  // The qualified name bypasses virtual dispatch, so the plain copy runs here even when the effect
  // overrides ProcessSamples.
  IEffectBase::ProcessSamples(inputArrays_.data(), outputArrays_.data(), FramesInBlock(frames));
}

void IEffectBase::PassThroughFloat(std::int32_t frames) {
  PassThrough(frames);
  ConvertOutputsToFloat(FramesInBlock(frames));
}

void IEffectBase::ConvertOutputsToFloat(std::int32_t frames) {
  for (OutputChannel& channel : outputChannels_) {
    const double* samples = *channel.entry;
    // Disconnecting a channel leaves its floatDestination as it was, so the connected test is what
    // prevents a write to an array from an earlier block.
    if (!channel.connected || !channel.floatDestination || !samples) continue;
    std::transform(samples, samples + frames, channel.floatDestination,
                   [](double sample) { return static_cast<float>(sample); });
  }
}

void IEffectBase::SetInputBusName(int index, const char* name) { SetBusName(inputBusNames_, index, name); }
void IEffectBase::SetOutputBusName(int index, const char* name) { SetBusName(outputBusNames_, index, name); }
const char* IEffectBase::InputBusName(int index) const { return BusName(inputBusNames_, index); }
const char* IEffectBase::OutputBusName(int index) const { return BusName(outputBusNames_, index); }

// Asking for "A", "B", "A" gives 1, 2, 1. After an append the new group is the last, so its unit
// equals the count.
std::int32_t IEffectBase::GroupUnit(const char* group) {
  if (!group || group[0] == '\0') return 0;
  const auto found = std::find(groups_.begin(), groups_.end(), group);
  if (found != groups_.end()) return static_cast<std::int32_t>(found - groups_.begin()) + 1;
  groups_.emplace_back(group);
  return GroupCount();
}

// Adding a group may move the stored strings, so the pointer should not be kept across a GroupUnit
// call with a new name.
const char* IEffectBase::GroupName(std::int32_t unit) const {
  if (unit < 1 || unit > GroupCount()) return nullptr;
  return groups_[static_cast<std::size_t>(unit - 1)].c_str();
}

}  // namespace tamblor
