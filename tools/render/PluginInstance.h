// One instance of the module's effect, driven in the order a host drives it:
// created through the factory, initialized with the host context, its
// controller found on the same object, buses arranged, processing set up and
// activated, then fed blocks of audio with parameter changes: mono for the
// module's first effect, two channels for its stereo class, each optionally
// with a key of as many channels.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/render/PluginModule.h"
#include "tools/render/RenderOptions.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/abi/UnitInfo.h"
#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/InterfacePtr.h"
#include "vst3/host/ParameterChanges.h"

namespace tamblor::render {

struct HostContext {
  vst3::host::HostApplication application{u"Tamblor Render"};
  vst3::host::ComponentHandler handler;
};

// Which class an instance is made of, and whether its key input is fed.
struct InstanceShape {
  bool linked = false;  // the stereo class
  bool keyed = false;
};

class PluginInstance {
 public:
  // Throws RenderError (through the module) when the plug-in does not come up.
  PluginInstance(const PluginModule& module, HostContext& host, InstanceShape shape = {});
  // An effect object made by this program itself; `component` carries the
  // reference handed over. Failures are reported as "<origin>: <reason>".
  PluginInstance(vst3::host::InterfacePtr<vst3::IComponent> component, std::string origin, HostContext& host);
  ~PluginInstance();

  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  vst3::IEditController& controller() const { return *controller_.get(); }
  // Null when the plug-in describes no units or program lists.
  vst3::IUnitInfo* unit_info() const { return unit_info_.get(); }

  std::vector<std::uint8_t> save_state() const;
  void restore_state(const std::vector<std::uint8_t>& state);

  bool supports(SamplePrecision precision) const;
  // The host kit's start sequence (mono buses, the setup, active) for offline
  // blocks of at most max_block samples, then processing on.
  void start_processing(double sample_rate, int max_block, SamplePrecision precision);
  void stop_processing();

  int channels() const { return channels_; }

  // One block: input.size() samples (at most max_block) in every channel, and
  // the key when it is fed; the first channel's output.
  void process(std::span<const double> input, std::span<double> output,
               vst3::host::ParameterChanges* changes = nullptr);
  // One block of interleaved frames of channels() samples (at most max_block
  // frames) in and out; `key` has as many frames when the key is fed.
  void process_frames(std::span<const double> input, std::span<const double> key, std::span<double> output,
                      vst3::host::ParameterChanges* changes = nullptr);

 private:
  // initialize with the host context, then processor, controller, bus check.
  void start(HostContext& host);
  void connect(HostContext& host);
  void tear_down();
  [[noreturn]] void fail(const std::string& reason) const;

  // The staged input and key through the effect, into the staged output.
  void process_staged(std::size_t frames, vst3::host::ParameterChanges* changes);
  template <class Sample>
  void process_block(std::size_t frames, vst3::host::ParameterChanges* changes, std::vector<Sample>& in,
                     std::vector<Sample>& key, std::vector<Sample>& out);

  std::string failure_prefix_;
  vst3::host::InterfacePtr<vst3::IComponent> component_;
  vst3::host::InterfacePtr<vst3::IAudioProcessor> processor_;
  vst3::host::InterfacePtr<vst3::IEditController> controller_;
  vst3::host::InterfacePtr<vst3::IUnitInfo> unit_info_;
  bool initialized_ = false;
  bool active_ = false;
  SamplePrecision precision_ = SamplePrecision::Float64;
  double sample_rate_ = 0.0;
  int max_block_ = 0;
  std::int64_t position_ = 0;
  int channels_ = 1;
  bool keyed_ = false;
  // Planar, max_block samples per channel: staged in double, converted to the
  // processed size for the effect.
  std::vector<double> staged_in_, staged_key_, staged_out_;
  std::vector<float> in32_, key32_, out32_;
  std::vector<double> in64_, key64_, out64_;
};

}  // namespace tamblor::render
