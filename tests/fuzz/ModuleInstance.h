// One plug-in instance created through the built module's factory, with the
// three faces a host talks to. The module is loaded once per process.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/MonoBlock.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"

namespace tamblor::fuzz {

using namespace vst3;

inline constexpr ParamID kPresetId = 0x70727374;
inline constexpr ParamID kBypassId = 0x62706173;
inline constexpr std::int32_t kParameterCount = 11;
inline constexpr std::int32_t kStateSize = 8 * kParameterCount + 4;

host::LoadedModule& TamblorModule();

class ModuleInstance {
 public:
  // Created, not initialized.
  ModuleInstance();
  ~ModuleInstance();
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;

  // What a host does before its first block: initialize, mono buses, the
  // buses active, the processing setup, active.
  void StartAsHostDoes(std::int32_t sampleSize, std::int32_t maxBlock, double rate = 48000.0);
  // Restarts the detector and smoother and clears bypass, as a new setup does.
  tresult Setup(std::int32_t sampleSize, std::int32_t maxBlock, double rate);

  std::vector<unsigned char> State();
  tresult Restore(const std::vector<unsigned char>& bytes);

  host::HostApplication host;
  host::ComponentHandler handler;
  IComponent* component = nullptr;
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
};

using vst3::host::ProcessMono;

}  // namespace tamblor::fuzz
