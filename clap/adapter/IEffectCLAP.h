// The CLAP face of a plug-in object: the clap_plugin_t a host drives, with
// the extensions audio-ports, params, state, latency, render,
// gain-adjustment-metering, preset-load and gui (ClapEditor; on Linux with
// timer-support and posix-fd-support where the host offers them).
// It applies parameter events at their sample position (the block is
// processed in pieces between them), binds the host's 32-bit or 64-bit
// buffers, carries the state and sends the editor's edits to the host as
// gesture and value events. The C function tables that reach it are in
// PluginTables.cpp; no exception leaves them.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "clap/abi/AudioPorts.h"
#include "clap/abi/HostServices.h"
#include "clap/abi/Params.h"
#include "clap/abi/Plugin.h"
#include "clap/abi/PresetDiscovery.h"
#include "clap/abi/State.h"
#include "clap/adapter/ClapEditor.h"
#include "clap/adapter/EditQueue.h"
#include "framework/HostParameterIds.h"
#include "framework/IHostCore.h"

namespace tamblor {

// The bypass parameter's id, after the effect's own ids 0 ... count - 1.
inline constexpr clap::clap_id kClapBypassId = kBypassParameterId;

class IEffectCLAP : public IHostCore {
 public:
  IEffectCLAP(const EffectConfig& config, void* instanceInfo);
  ~IEffectCLAP() override;

  // The factory, right after construction: the host the instance talks to
  // and the descriptor it was made from. The plug-in object stays valid
  // until its destroy, which deletes this object.
  const clap::clap_plugin_t* Connect(const clap::clap_host_t* host, const clap::clap_plugin_descriptor_t* descriptor);
  // The object behind a plug-in pointer, or null.
  static IEffectCLAP* Of(const clap::clap_plugin_t* plugin) noexcept;

  // clap_plugin_t. Main thread: Init, Activate (false when active already,
  // off the main thread, or for a setup the core refuses), Deactivate; audio
  // thread: StartProcessing, StopProcessing, the core's Reset, Process (under
  // ParameterLock for the whole block; never allocates, waits on a worker
  // (offline rendering excepted) or calls the host).
  bool Init();
  bool Activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
  void Deactivate();
  bool StartProcessing() { return IsActive(); }
  void StopProcessing() {}
  clap::clap_process_status Process(const clap::clap_process_t& process);
  const void* Extension(const char* id) const;
  void OnMainThread() { editor_.OnMainThread(); }

  // audio-ports. Main thread.
  std::uint32_t PortCount(bool isInput) const;
  bool PortInfo(std::uint32_t index, bool isInput, clap::clap_audio_port_info_t& info) const;

  // params, in plain units: the effect's, the bypass, then the read-only
  // gain reduction (id: the parameter count, as the VST 3 face numbers it),
  // which every block with audio sends as an output value event. Main
  // thread, except Flush (the audio thread while active); Flush takes
  // ParameterLock, GetValue reads without it.
  std::uint32_t ParamCount() const;
  bool ParamInfo(std::uint32_t index, clap::clap_param_info_t& info) const;
  bool GetValue(clap::clap_id id, double& value);
  bool ValueToText(clap::clap_id id, double value, char* text, std::uint32_t capacity) const;
  bool TextToValue(clap::clap_id id, const char* text, double& value) const;
  void Flush(const clap::clap_input_events_t* in, const clap::clap_output_events_t* out);
  // A parameter value or bypass event; other events are not ours. Under
  // ParameterLock, on the audio thread (process) or the main thread (flush).
  void ApplyEvent(const clap::clap_event_header_t& event);

  // state: the values and the bypass flag, as StateSize describes. Main
  // thread; the stream is read and written outside ParameterLock.
  bool SaveState(const clap::clap_ostream_t& stream);
  bool LoadState(const clap::clap_istream_t& stream);

  // render. Main thread.
  bool SetRenderMode(clap::clap_plugin_render_mode mode);

  // gain-adjustment-metering. Audio thread; reads what the last block published.
  double LastGainAdjustment() const { return ReductionMeter().LastSampleDecibels(); }

  // preset-load: the plug-in's own presets (kind PLUGIN, no location), the
  // load key being the preset's slot number in decimal. Main thread.
  bool LoadPreset(std::uint32_t locationKind, const char* location, const char* loadKey);

  // gui, timer-support, posix-fd-support. Main thread.
  ClapEditor& Editor() { return editor_; }

  // Plug-in base operations that need the host. The edits run on the main
  // thread: each queues its event (taking ParameterLock for that) and asks
  // the host for a flush.
  void BeginHostEdit(int index) override;
  void ReportHostEdit(int index, double normalized) override;
  void EndHostEdit(int index) override;
  bool IsOfflineRendering() override { return offline_.load(std::memory_order_relaxed); }

 private:
  bool IsEffectParameter(clap::clap_id id) const noexcept { return id < static_cast<clap::clap_id>(ParameterCount()); }
  // The block's reduction as an output value event.
  void SendReduction(const clap::clap_output_events_t* out);
  // False when the host's thread check says this is not its main thread.
  bool OnHostMainThread() const;
  template <class Extension>
  const Extension* HostExtension(const char* id) const;
  void ApplyEvents(const clap::clap_input_events_t* in);
  void SendEdits(const clap::clap_output_events_t* out);
  void QueueEdit(std::uint16_t type, int index, double value);
  void TellHostValuesChanged();

  clap::clap_plugin_t plugin_{};
  const clap::clap_host_t* host_ = nullptr;
  const clap::clap_host_params_t* hostParams_ = nullptr;
  const clap::clap_host_thread_check_t* threadCheck_ = nullptr;
  const clap::clap_host_preset_load_t* hostPresetLoad_ = nullptr;
  ClapEditQueue edits_;
  // Main thread: the parameters whose last gesture begin did not fit the queue.
  std::vector<bool> droppedGestures_;
  ClapEditor editor_{*this};
  std::atomic<bool> offline_{false};
};

}  // namespace tamblor
