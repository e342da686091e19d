/*
 * Owns one VST 3 effect from creation to release and runs audio through it block by block. Both
 * constructors end in start(), which initializes the component and then looks up the other
 * interfaces on that same object. start_processing() must come before process() or
 * process_frames(), since it sizes the buffers they fill. Those two lay out their input channel
 * after channel in the staged double buffers; process_block() converts it to the processed sample
 * size, calls the effect and converts the result back. The position moves on with each block, so
 * successive blocks form one timeline.
 */
#include "tools/render/PluginInstance.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "tools/render/NumberText.h"
#include "tools/render/RenderError.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/StartProcessing.h"

namespace tamblor::render {
namespace {

std::int32_t symbolic_size(SamplePrecision precision) {
  return precision == SamplePrecision::Float32 ? vst3::kSample32 : vst3::kSample64;
}

// The choice is made at compile time because the branch for the other sample type would not
// compile: a float** does not convert to a double**.
template <class Sample>
void set_channels(vst3::AudioBusBuffers& bus, Sample** channels) {
  if constexpr (std::is_same_v<Sample, float>)
    bus.channelBuffers32 = channels;
  else
    bus.channelBuffers64 = channels;
}

}  // namespace

PluginInstance::PluginInstance(const PluginModule& module, HostContext& host, InstanceShape shape)
    : failure_prefix_(module.failure_prefix()), channels_(shape.linked ? 2 : 1), keyed_(shape.keyed) {
  const vst3::PClassInfo& effect = shape.linked ? module.stereo_class() : module.effect_class();
  void* created = nullptr;
  if (module.factory().createInstance(effect.cid, vst3::IComponent::iid.bytes, &created) != vst3::kResultOk ||
      created == nullptr)
    fail("the factory did not create the effect");
  // The factory's object already carries one reference for its caller, so it is adopted.
  component_ = vst3::host::InterfacePtr<vst3::IComponent>::adopt(static_cast<vst3::IComponent*>(created));
  start(host);
}

PluginInstance::PluginInstance(vst3::host::InterfacePtr<vst3::IComponent> component, std::string origin,
                               HostContext& host)
    : failure_prefix_(std::move(origin) + ": "), component_(std::move(component)) {
  if (!component_) fail("the effect has no component");
  start(host);
}

void PluginInstance::start(HostContext& host) {
  if (component_->initialize(&host.application) != vst3::kResultOk) fail("the effect refused to initialize");
  initialized_ = true;
  // C++ runs no destructor for an object whose constructor throws, so a failure after initialize
  // has to be undone here before it travels on.
  try {
    connect(host);
  } catch (...) {
    tear_down();
    throw;
  }
}

void PluginInstance::connect(HostContext& host) {
  processor_ = vst3::host::queryInterface<vst3::IAudioProcessor>(component_.get());
  if (!processor_) fail("the effect has no audio processor");
  // The controller is looked for on the component itself, so a plug-in that keeps it in a separate
  // class is refused.
  controller_ = vst3::host::queryInterface<vst3::IEditController>(component_.get());
  if (!controller_) fail("the effect has no edit controller on its component");
  controller_->setComponentHandler(&host.handler);
  unit_info_ = vst3::host::queryInterface<vst3::IUnitInfo>(controller_.get());
  if (component_->getBusCount(vst3::kAudio, vst3::kInput) < 1 ||
      component_->getBusCount(vst3::kAudio, vst3::kOutput) < 1)
    fail("the effect has no audio input and output");
  // The key travels on the second audio input bus, index 1.
  if (keyed_ && component_->getBusCount(vst3::kAudio, vst3::kInput) < 2) fail("the effect has no key input");
}

PluginInstance::~PluginInstance() { tear_down(); }

void PluginInstance::fail(const std::string& reason) const { throw RenderError(failure_prefix_ + reason); }

// Undoes the start in reverse: processing stops, the handler is detached, the component is
// terminated, and then the references go, the component's last. The guards let it run on an
// instance that came up only in part, as start() needs when connect() throws.
void PluginInstance::tear_down() {
  stop_processing();
  if (controller_) controller_->setComponentHandler(nullptr);
  if (initialized_) component_->terminate();
  initialized_ = false;
  unit_info_.reset();
  controller_.reset();
  processor_.reset();
  component_.reset();
}

std::vector<std::uint8_t> PluginInstance::save_state() const {
  vst3::host::MemoryStream stream;
  if (component_->getState(&stream) == vst3::kResultOk) return stream.bytes();
  // A single-component plug-in may keep its whole state on the controller side.
  vst3::host::MemoryStream controller_stream;
  if (controller_->getState(&controller_stream) != vst3::kResultOk) fail("the effect did not save its state");
  return controller_stream.bytes();
}

// Mirrors the fallback of save_state(): a component that does not implement setState leaves the
// state to the controller. When the component does take it, the controller is also shown the
// component's state so that its parameter values can follow. Success is judged by the setState
// answer, not by that second call.
void PluginInstance::restore_state(const std::vector<std::uint8_t>& state) {
  vst3::host::MemoryStream stream(state);
  vst3::tresult result = component_->setState(&stream);
  if (result == vst3::kNotImplemented) {
    vst3::host::MemoryStream controller_stream(state);
    result = controller_->setState(&controller_stream);
  } else if (result == vst3::kResultOk) {
    // A fresh stream, because reading has moved the first one away from its start.
    vst3::host::MemoryStream mirror(state);
    controller_->setComponentState(&mirror);
  }
  if (result != vst3::kResultOk) fail("the effect rejected the state");
}

bool PluginInstance::supports(SamplePrecision precision) const {
  return processor_->canProcessSampleSize(symbolic_size(precision)) == vst3::kResultTrue;
}

void PluginInstance::start_processing(double sample_rate, int max_block, SamplePrecision precision) {
  if (!supports(precision))
    fail(precision == SamplePrecision::Float32 ? "no 32-bit processing" : "no 64-bit processing");
  // The key bus is switched on before the start sequence activates the instance.
  if (keyed_ && component_->activateBus(vst3::kAudio, vst3::kInput, 1, 1) != vst3::kResultOk)
    fail("the effect refused to switch its key input on");
  // The host kit's start sequence leaves the instance active whatever it answers.
  active_ = true;
  vst3::host::StartStep refused = vst3::host::StartStep::none;
  vst3::host::StartProcessing(*component_.get(), *processor_.get(),
                              {vst3::kOffline, symbolic_size(precision), max_block, sample_rate}, &refused);
  // A refusal throws while active_ is already set, so a later stop_processing(), at the latest
  // from the destructor, still deactivates the instance.
  switch (refused) {
    case vst3::host::StartStep::none:
      break;
    case vst3::host::StartStep::bus_arrangement:
      fail(channels_ == 1 ? "the effect refused a mono input and output"
                          : "the effect refused a stereo input and output");
    case vst3::host::StartStep::setup:
      fail("the effect refused to process at " + number_text(sample_rate) + " Hz in blocks of up to " +
           std::to_string(max_block) + " samples");
    case vst3::host::StartStep::activation:
      fail("the effect refused to be activated");
  }
  processor_->setProcessing(1);
  precision_ = precision;
  sample_rate_ = sample_rate;
  max_block_ = max_block;
  // Every start begins a new timeline at sample 0.
  position_ = 0;
  // Channel c begins at c * max_block, however short a block is: with 512 and two channels there
  // are 1024 samples, the second channel from index 512.
  const auto size = static_cast<std::size_t>(max_block) * static_cast<std::size_t>(channels_);
  for (auto* staged : {&staged_in_, &staged_key_, &staged_out_}) staged->assign(size, 0.0);
  // Only the buffers of the chosen precision get a size; those of the other are emptied, also when
  // an instance is started again with a different precision.
  for (auto* buffer : {&in32_, &key32_, &out32_})
    buffer->assign(precision == SamplePrecision::Float32 ? size : 0, 0.0f);
  for (auto* buffer : {&in64_, &key64_, &out64_}) buffer->assign(precision == SamplePrecision::Float64 ? size : 0, 0.0);
}

// Processing is switched off before the component is deactivated, the reverse of the start. The
// flag makes a second call do nothing, so an explicit stop followed by the destructor is fine.
void PluginInstance::stop_processing() {
  if (!active_) return;
  processor_->setProcessing(0);
  component_->setActive(0);
  active_ = false;
}

void PluginInstance::process(std::span<const double> input, std::span<double> output,
                             vst3::host::ParameterChanges* changes) {
  const auto block = static_cast<std::size_t>(max_block_);
  // The shortest of input, output and block decides; nothing past it is read or written, so longer
  // audio has to be split by the caller.
  const std::size_t frames = std::min({input.size(), output.size(), block});
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c) {
    std::copy_n(input.begin(), frames, staged_in_.begin() + static_cast<std::ptrdiff_t>(c * block));
    // A keyed instance gets the input as its own key here.
    if (keyed_) std::copy_n(input.begin(), frames, staged_key_.begin() + static_cast<std::ptrdiff_t>(c * block));
  }
  process_staged(frames, changes);
  // Both channels of a stereo instance were given the same samples, and just the first one's
  // result is handed back.
  std::copy_n(staged_out_.begin(), frames, output.begin());
}

void PluginInstance::process_frames(std::span<const double> input, std::span<const double> key,
                                    std::span<double> output, vst3::host::ParameterChanges* changes) {
  const auto block = static_cast<std::size_t>(max_block_);
  const auto count = static_cast<std::size_t>(channels_);
  // Spans hold count samples per frame, and an incomplete last frame is dropped: 7 samples in
  // stereo make 3 frames.
  std::size_t frames = std::min({input.size() / count, output.size() / count, block});
  if (keyed_) frames = std::min(frames, key.size() / count);
  for (std::size_t c = 0; c < count; ++c) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      // From interleaved to one channel after another: with two channels and blocks of 512, frame
      // 3 of the second channel moves from input[7] to staged_in_[515].
      staged_in_[c * block + frame] = input[frame * count + c];
      if (keyed_) staged_key_[c * block + frame] = key[frame * count + c];
    }
  }
  process_staged(frames, changes);
  for (std::size_t c = 0; c < count; ++c)
    for (std::size_t frame = 0; frame < frames; ++frame) output[frame * count + c] = staged_out_[c * block + frame];
}

void PluginInstance::process_staged(std::size_t frames, vst3::host::ParameterChanges* changes) {
  if (precision_ == SamplePrecision::Float32)
    process_block(frames, changes, in32_, key32_, out32_);
  else
    process_block(frames, changes, in64_, key64_, out64_);
}

template <class Sample>
void PluginInstance::process_block(std::size_t frames, vst3::host::ParameterChanges* changes, std::vector<Sample>& in,
                                   std::vector<Sample>& key, std::vector<Sample>& out) {
  const auto to_sample = [](double sample) { return static_cast<Sample>(sample); };
  // The whole buffer is converted, not just the current frames. After a shorter block the tail
  // still holds samples of an earlier one, and numSamples keeps the effect from treating them as
  // part of this block.
  std::transform(staged_in_.begin(), staged_in_.end(), in.begin(), to_sample);
  if (keyed_) std::transform(staged_key_.begin(), staged_key_.end(), key.begin(), to_sample);
  const auto block = static_cast<std::size_t>(max_block_);
  std::array<Sample*, 2> in_channels{}, key_channels{}, out_channels{};
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels_); ++c) {
    // Offsets use the full block size and not the frame count, matching the layout the callers
    // staged.
    in_channels[c] = in.data() + c * block;
    key_channels[c] = key.data() + c * block;
    out_channels[c] = out.data() + c * block;
  }
  std::array<vst3::AudioBusBuffers, 2> in_buses{};
  vst3::AudioBusBuffers out_bus{};
  in_buses[0].numChannels = channels_;
  in_buses[1].numChannels = channels_;
  out_bus.numChannels = channels_;
  set_channels(in_buses[0], in_channels.data());
  set_channels(in_buses[1], key_channels.data());
  set_channels(out_bus, out_channels.data());

  vst3::ProcessContext context{};
  context.state = vst3::kPlaying;
  context.sampleRate = sample_rate_;
  // The position of the block's first sample: after blocks of 512 and 100 frames the next one
  // starts at 612.
  context.projectTimeSamples = position_;

  vst3::ProcessData data{};
  data.processMode = vst3::kOffline;
  data.symbolicSampleSize = symbolic_size(precision_);
  data.numSamples = static_cast<std::int32_t>(frames);
  // The second bus is filled in above either way; this count decides whether the effect sees it.
  data.numInputs = keyed_ ? 2 : 1;
  data.numOutputs = 1;
  data.inputs = in_buses.data();
  data.outputs = &out_bus;
  data.inputParameterChanges = changes;
  data.processContext = &context;
  if (processor_->process(data) != vst3::kResultOk) fail("the effect failed to process a block");
  // Reached only when the effect accepted the block, since fail() throws.
  position_ += static_cast<std::int64_t>(frames);
  std::transform(out.begin(), out.end(), staged_out_.begin(), [](Sample sample) { return double(sample); });
}

}  // namespace tamblor::render
