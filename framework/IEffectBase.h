#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ChannelConfig.h"
#include "framework/Channels.h"
#include "framework/EffectConfig.h"
#include "framework/FixedText.h"
#include "framework/GainReductionMeter.h"
#include "framework/HostReductionOutput.h"
#include "framework/HostIdentification.h"
#include "framework/IEditorSurface.h"
#include "framework/IParam.h"
#include "framework/ParameterMutex.h"
#include "framework/PresetSlot.h"
#include "framework/RelaxedAtomic.h"
#include "framework/StateChunk.h"
#include "framework/TransportInfo.h"

namespace tamblor {

inline constexpr std::size_t kIdentityTextSize = 128;

// The format-independent plug-in object: parameter table, presets, channel
// bindings, editor link, sample rate, block size and ParameterLock, the one
// lock that serialises parameter changes, resets, state transfer and audio.
// The effect overrides OnReset, OnParameterChange and ProcessSamples; a format
// adapter fills in the hooks that need the host (their defaults here do
// nothing, so the base runs on its own).
class IEffectBase {
 public:
  // instanceInfo is what the module's factory hands every new instance.
  IEffectBase(const EffectConfig& config, void* instanceInfo);
  virtual ~IEffectBase();
  IEffectBase(const IEffectBase&) = delete;
  IEffectBase& operator=(const IEffectBase&) = delete;

  // Hooks of the effect.
  // Main thread, from setupProcessing and the effect's constructor, under
  // ParameterLock; must not block, and process waits while it runs.
  virtual void OnReset();
  // Audio or main thread, always under ParameterLock; must not allocate, block
  // or call the host: a curve change only requests a rebuild.
  virtual void OnParameterChange(int index);
  // Audio thread, under ParameterLock, for every block; must not allocate, block
  // or call the host. Default: copies input j to output j and zeroes the rest.
  virtual void ProcessSamples(const double* const* inputs, double* const* outputs, std::int32_t frames);

  // Hooks of the editor view and the adapter.
  // Main thread, from the view, outside ParameterLock.
  virtual void OnEditorOpen() {}
  virtual void OnEditorClose() {}
  // Main thread, under ParameterLock; must not allocate or block.
  virtual void OnActiveChange(bool active);
  // Main or audio thread (presets), under ParameterLock; must not call the host.
  // WriteState allocates unless the chunk has its room already.
  virtual bool WriteState(StateChunk& chunk) { return SerializeParams(chunk); }
  virtual std::int32_t ReadState(const StateChunk& chunk, std::int32_t start) {
    return UnserializeParams(chunk, start);
  }
  // Main thread, from the view, outside ParameterLock.
  virtual void OnEditorWindowResized() {}
  // Main thread, from initialize, before the first preset; no lock held.
  virtual void OnHostKnown() {}
  // Main thread, from the editor, outside ParameterLock; blocks while the menu is open.
  virtual void ShowHostParameterMenu(int /*index*/, int /*x*/, int /*y*/) {}
  // The editor turned a control: sets the parameter, tells the host and the
  // effect. An invalid index or a value that is not finite changes nothing.
  // Main thread, from the editor; tells the host, then takes ParameterLock for
  // the value and the effect's change.
  virtual void ApplyEditorChange(int index, double normalized);
  // Main thread, from the editor and ApplyEditorChange, outside ParameterLock;
  // they call the host, never from the audio thread.
  virtual void BeginHostEdit(int /*index*/) {}
  virtual void ReportHostEdit(int /*index*/, double /*normalized*/) {}
  virtual void EndHostEdit(int /*index*/) {}
  // Host queries for the effect (this one asks only IsOfflineRendering). Any
  // thread; they read what the last setup and block recorded, which changes
  // under ParameterLock. None blocks, allocates or calls the host.
  virtual bool IsOfflineRendering() { return false; }
  virtual std::int32_t HostSamplePosition() { return 0; }
  virtual double HostTempo() { return 0.0; }
  virtual void HostTimeSignature(std::int32_t& /*numerator*/, std::int32_t& /*denominator*/) {}
  virtual void HostTimeInfo(TransportInfo& /*info*/) {}
  virtual std::int32_t HostKind() { return hostKind_; }
  virtual std::int32_t ApiKind() { return formatKind_; }
  // Main thread, from the editor, outside ParameterLock; calls the host's frame.
  virtual void RequestEditorSize(int /*width*/, int /*height*/) {}
  // Takes ownership; shows every parameter's normalized value on the surface
  // and lets it create its buffers. A null surface changes nothing.
  // Main thread, from the effect's constructor; takes ParameterLock.
  virtual void AttachEditor(std::unique_ptr<IEditorSurface> surface);
  // Shows every parameter's plain value on the attached surface.
  // Audio or main thread, under ParameterLock; must not allocate or block.
  virtual void RefreshEditorValues();
  // Main or audio thread, under ParameterLock; must not allocate or block.
  virtual void OnPresetRecalled() {}
  // Resizes every scratch buffer to frames zeros when the size changes.
  // Main thread; allocates outside ParameterLock and swaps the buffers under it.
  virtual void SetMaxBlockSize(std::int32_t frames);

  // Parameters.
  // The lock process holds for every block: holders must not allocate, block or
  // call into a stream; recursive, so a hook may take it again.
  ParameterMutex& ParameterLock() { return parameterLock_; }
  std::int32_t ParameterCount() const { return static_cast<std::int32_t>(parameters_.size()); }
  // Null for an index outside the table. The table is fixed after construction:
  // a parameter's value may be read on any thread without ParameterLock, and
  // changes only under it.
  IParam* Parameter(int index);
  const IParam* Parameter(int index) const;

  // Presets. The values are one per parameter in index order, stored as given
  // (whole numbers for kinds 1 to 3). Returns false, storing nothing, when no
  // slot is free or the count of values differs from the parameter count.
  bool DefinePreset(const char* name, std::initializer_list<double> values);
  // Main thread (initialize) or audio thread (process), under ParameterLock; does
  // not allocate (an empty slot's chunk has its room from construction).
  bool RecallPreset(int index);
  std::int32_t PresetCount() const { return static_cast<std::int32_t>(presets_.size()); }
  // The empty text for an index outside the slots.
  const char* PresetName(int index) const;
  std::int32_t CurrentPreset() const { return currentPreset_; }

  // The parameter block: every plain value as a double, in index order.
  // Both under ParameterLock held by the caller.
  bool SerializeParams(StateChunk& chunk);
  // Reads a parameter block at start; returns the position after it, or -1
  // when the chunk ends early. Every parameter's OnParameterChange runs.
  std::int32_t UnserializeParams(const StateChunk& chunk, std::int32_t start);

  // Channel configurations.
  bool LegalIO(std::int32_t inputs, std::int32_t outputs) const;
  const std::vector<ChannelConfig>& ChannelConfigs() const { return channelConfigs_; }
  std::int32_t InputChannelCount() const { return static_cast<std::int32_t>(inputChannels_.size()); }
  std::int32_t OutputChannelCount() const { return static_cast<std::int32_t>(outputChannels_.size()); }

  // Buffer operations of the adapter's process, in their calling order. A
  // channel range is limited to the existing channels; host arrays are taken
  // one by one by the connected channels of the range; a missing (null) host
  // array binds the channel's scratch buffer instead (silence on an input).
  // Blocks are limited to the block size set by SetMaxBlockSize.
  // Audio thread (Connect*: main thread too), under ParameterLock; none allocates.
  void ConnectInputChannels(std::int32_t first, std::int32_t count, bool connected);
  void ConnectOutputChannels(std::int32_t first, std::int32_t count, bool connected);
  void BindInputs(std::int32_t first, std::int32_t count, const double* const* hostArrays);
  void BindInputs(std::int32_t first, std::int32_t count, const float* const* hostArrays, std::int32_t frames);
  void BindOutputs(std::int32_t first, std::int32_t count, double* const* hostArrays);
  void BindOutputs(std::int32_t first, std::int32_t count, float* const* hostArrays);
  void RunBlock(std::int32_t frames);
  void RunBlockFloat(std::int32_t frames);
  void PassThrough(std::int32_t frames);
  void PassThroughFloat(std::int32_t frames);

  // Bus names, by bus index.
  void SetInputBusName(int index, const char* name);
  void SetOutputBusName(int index, const char* name);
  // The empty text for a bus without a name.
  const char* InputBusName(int index) const;
  const char* OutputBusName(int index) const;

  // Parameter groups, numbered from 1 in order of first appearance. The
  // empty group is unit 0; a new group name is appended.
  std::int32_t GroupUnit(const char* group);
  std::int32_t GroupCount() const { return static_cast<std::int32_t>(groups_.size()); }
  // Null outside 1 ... GroupCount().
  const char* GroupName(std::int32_t unit) const;

  IEditorSurface* EditorSurface() const { return editorSurface_.get(); }

  // The gain reduction of the latest block: the effect publishes it from
  // ProcessSamples, a passed-through block publishes none; meters read it on
  // any thread.
  GainReductionMeter& ReductionMeter() { return reductionMeter_; }
  const GainReductionMeter& ReductionMeter() const { return reductionMeter_; }
  // The reduction reported to the host, block by block (IHostCore drives it).
  HostReductionOutput& ReductionOutput() { return reductionOutput_; }
  const HostReductionOutput& ReductionOutput() const { return reductionOutput_; }

  // Identity and settings.
  const char* EffectName() const { return effectName_.Get(); }
  const char* ProductName() const { return productName_.Get(); }
  const char* MakerName() const { return makerName_.Get(); }
  std::int32_t UniqueCode() const { return uniqueCode_; }
  std::int32_t MakerCode() const { return makerCode_; }
  std::int32_t Version() const { return version_; }
  void* InstanceInfo() const { return instanceInfo_; }
  // Any thread, without ParameterLock; changed only under it.
  bool IsBypassed() const { return bypassed_.Load(); }
  double SampleRate() const { return sampleRate_; }
  void SetSampleRate(double rate) { sampleRate_ = rate; }
  std::int32_t BlockSize() const { return blockSize_; }
  std::int32_t Latency() const { return latency_; }
  std::int32_t Tail() const { return tail_; }

 protected:
  void SetHostKind(std::int32_t kind) { hostKind_ = kind; }
  void SetBypassed(bool bypassed) { bypassed_.Store(bypassed); }

 private:
  void ConvertOutputsToFloat(std::int32_t frames);
  std::int32_t FramesInBlock(std::int32_t frames) const;

  std::vector<ChannelConfig> channelConfigs_;
  ParameterMutex parameterLock_;
  FixedText<kIdentityTextSize> effectName_;
  FixedText<kIdentityTextSize> productName_;
  FixedText<kIdentityTextSize> makerName_;
  std::int32_t uniqueCode_;
  std::int32_t makerCode_;
  std::int32_t version_;
  std::int32_t formatKind_;
  std::int32_t hostKind_ = kHostUnknown;
  RelaxedAtomic<bool> bypassed_ = false;
  GainReductionMeter reductionMeter_;
  HostReductionOutput reductionOutput_;
  std::int32_t currentPreset_ = 0;
  double sampleRate_ = 44100.0;
  std::int32_t blockSize_ = 0;
  std::int32_t latency_;
  std::int32_t tail_ = 0;
  void* instanceInfo_;
  std::vector<std::string> groups_;
  std::vector<IParam> parameters_;
  std::vector<PresetSlot> presets_;
  std::vector<const double*> inputArrays_;
  std::vector<double*> outputArrays_;
  std::vector<InputChannel> inputChannels_;
  std::vector<OutputChannel> outputChannels_;
  std::vector<std::string> inputBusNames_;
  std::vector<std::string> outputBusNames_;
  // Declared last: the surface goes first when the base is destroyed.
  std::unique_ptr<IEditorSurface> editorSurface_;
};

}  // namespace tamblor
