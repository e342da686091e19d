// The LV2 face of a plug-in object: the ports of PortLayout.h, connected by
// the host (the key's measured while they are connected and the key switch
// is on); every run applies the control ports that changed, then
// processes the audio in float, the effect computing in double, and writes
// the run's gain reduction to its output port.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/IHostCore.h"

namespace tamblor {

class IEffectLV2 : public IHostCore {
 public:
  IEffectLV2(const EffectConfig& config, void* instanceInfo);
  ~IEffectLV2() override;

  // Instantiation, before any other call: the rate, the scratch buffers, a
  // reset and the first factory preset, the values a fresh instance holds.
  // False for a rate the core refuses. Allocates; takes ParameterLock.
  bool Start(double sampleRate);

  // Audio thread or instantiation; stores the pointer, nothing else. A port
  // outside PortLayout.h is ignored.
  void ConnectPort(std::uint32_t port, void* data);
  // Instantiation class: the detector and smoother restart; OnActiveChange.
  void Activate();
  void Deactivate();
  // Audio thread; holds ParameterLock for the whole call, never allocates or
  // waits on a worker (free-wheeling excepted, as a VST 3 offline render).
  void Run(std::uint32_t frames);

  // The free-wheeling port as it was at the last run.
  bool IsOfflineRendering() override { return freeWheeling_; }

 private:
  // A changed control port sets its parameter as automation does; the
  // enabled and free-wheeling ports set the bypass and offline flags.
  void ApplyControlPorts();
  // The key's ports: a port for each key channel, at most two.
  std::int32_t KeyChannels() const;
  // The key switch is on and a key port is connected.
  bool KeyFed() const;

  // The maximum block the core is set up for, as LV2 hosts announce none
  // here; longer runs are processed in pieces of it.
  static constexpr std::int32_t kAnnouncedMaxBlock = 4096;

  // Left (or only) channel first.
  const float* audioInputs_[2] = {};
  float* audioOutputs_[2] = {};
  // The channels the ports carry each way: one, or two for a stereo plug-in.
  std::int32_t audioChannels_;
  // The key's ports, null while the host leaves them unconnected.
  const float* keyPorts_[2] = {};
  const float* keySwitchPort_ = nullptr;
  std::vector<const float*> parameterPorts_;
  // The port values last applied; a run applies a port only when it differs.
  std::vector<float> appliedValues_;
  const float* enabledPort_ = nullptr;
  const float* freeWheelingPort_ = nullptr;
  float* gainReductionPort_ = nullptr;
  bool freeWheeling_ = false;
};

}  // namespace tamblor
