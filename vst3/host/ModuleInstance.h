// One plug-in instance made by a module's factory, with the three faces a
// host talks to and the host objects it hands over. Dropped: inactive,
// terminated, released.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/abi/PluginFactory.h"
#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"

namespace vst3::host {

class ModuleInstance {
 public:
  // Host thread. Created, not initialized; throws std::runtime_error when the
  // factory makes no instance of the class or it lacks a face.
  ModuleInstance(IPluginFactory& factory, const Uid& classId);
  // Host thread, never while a block is processed.
  ~ModuleInstance();
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;

  // Host thread. What a host does before its first block: initialize, the
  // handler, then StartProcessing.
  // Throws std::runtime_error when initialize or the setup is refused.
  void StartAsHostDoes(std::int32_t sampleSize, std::int32_t maxBlock, double rate = 48000.0);
  // Host thread, not while a block is processed: inactive, a new processing
  // setup, active again; the setup's answer.
  tresult Setup(std::int32_t sampleSize, std::int32_t maxBlock, double rate);

  // Host thread: the component's state through a memory stream (empty when
  // getState fails), and setState's answer for the given bytes.
  std::vector<unsigned char> State();
  tresult Restore(const std::vector<unsigned char>& bytes);

  HostApplication host;
  ComponentHandler handler;
  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
};

}  // namespace vst3::host
