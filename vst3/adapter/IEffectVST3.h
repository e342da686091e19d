// The VST 3 face of a plug-in object: one object that is the component, the
// audio processor and the edit controller at once. It exports the effect's
// parameters, turns each processing block's parameter queues and bypass
// into changes of the plug-in base, binds the host's buffers, and carries
// the state. No exception leaves any of its interface methods.
#pragma once

#include <vector>

#include "framework/IHostCore.h"
#include "framework/RelaxedAtomic.h"
#include "vst3/abi/UnitInfo.h"
#include "vst3/adapter/BypassPoint.h"
#include "vst3/adapter/ParameterIds.h"
#include "vst3/platform/SingleComponentEffect.h"

namespace tamblor {

class IEffectVST3View;

class IEffectVST3 : public IHostCore, public vst3::IUnitInfo, public vst3::SingleComponentEffect {
 public:
  using tresult = vst3::tresult;
  using TBool = vst3::TBool;
  using ParamID = vst3::ParamID;
  using ParamValue = vst3::ParamValue;

  IEffectVST3(const EffectConfig& config, void* instanceInfo);
  ~IEffectVST3() override;

  // FUnknown: IUnitInfo here, every other face in the platform base.
  tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  std::uint32_t VST3_CALLCONV addRef() override;
  std::uint32_t VST3_CALLCONV release() override;

  // IPluginBase. Main thread, never while processing; both take ParameterLock
  // (initialize for the first preset only).
  tresult VST3_CALLCONV initialize(vst3::FUnknown* context) override;
  tresult VST3_CALLCONV terminate() override;

  // IComponent. Main thread; both take ParameterLock.
  tresult VST3_CALLCONV setActive(TBool state) override;
  tresult VST3_CALLCONV activateBus(vst3::MediaType type, vst3::BusDirection dir, std::int32_t index,
                                    TBool state) override;
  // The 92-byte component state, for IComponent and IEditController alike.
  // Main thread. The stream is read and written outside ParameterLock and the
  // chunks get their room before it: under the lock only the values are copied.
  tresult VST3_CALLCONV setState(vst3::IBStream* state) override;
  tresult VST3_CALLCONV getState(vst3::IBStream* state) override;

  // IAudioProcessor. Main thread, except process; setBusArrangements and
  // setupProcessing apply under ParameterLock (setupProcessing sizes the buffers first).
  tresult VST3_CALLCONV setBusArrangements(vst3::SpeakerArrangement* inputs, std::int32_t numIns,
                                           vst3::SpeakerArrangement* outputs, std::int32_t numOuts) override;
  tresult VST3_CALLCONV canProcessSampleSize(std::int32_t symbolicSampleSize) override;
  std::uint32_t VST3_CALLCONV getLatencySamples() override;
  tresult VST3_CALLCONV setupProcessing(vst3::ProcessSetup& setup) override;
  // Audio thread; holds ParameterLock for the whole block; never allocates,
  // blocks on a worker (offline rendering excepted) or calls the host.
  tresult VST3_CALLCONV process(vst3::ProcessData& data) override;
  std::uint32_t VST3_CALLCONV getTailSamples() override;
  std::uint32_t VST3_CALLCONV getProcessContextRequirements() override;

  // IEditController. Main thread; setParamNormalized takes ParameterLock, for
  // process changes the same values on the audio thread. getParamNormalized
  // takes no lock: it reads values that change only under it, each on its own.
  tresult VST3_CALLCONV getParamStringByValue(ParamID id, ParamValue valueNormalized, vst3::char16* string) override;
  tresult VST3_CALLCONV getParamValueByString(ParamID id, vst3::char16* string, ParamValue& valueNormalized) override;
  ParamValue VST3_CALLCONV plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue VST3_CALLCONV getParamNormalized(ParamID id) override;
  tresult VST3_CALLCONV setParamNormalized(ParamID id, ParamValue value) override;
  vst3::IPlugView* VST3_CALLCONV createView(const char* name) override;

  // IUnitInfo. Main thread; no lock, nothing allocated.
  std::int32_t VST3_CALLCONV getUnitCount() override;
  tresult VST3_CALLCONV getUnitInfo(std::int32_t unitIndex, vst3::UnitInfo& info) override;
  std::int32_t VST3_CALLCONV getProgramListCount() override;
  tresult VST3_CALLCONV getProgramListInfo(std::int32_t listIndex, vst3::ProgramListInfo& info) override;
  tresult VST3_CALLCONV getProgramName(vst3::ProgramListID listId, std::int32_t programIndex,
                                       vst3::char16* name) override;
  tresult VST3_CALLCONV getProgramInfo(vst3::ProgramListID listId, std::int32_t programIndex, const char* attributeId,
                                       vst3::char16* attributeValue) override;
  tresult VST3_CALLCONV hasProgramPitchNames(vst3::ProgramListID listId, std::int32_t programIndex) override;
  tresult VST3_CALLCONV getProgramPitchName(vst3::ProgramListID listId, std::int32_t programIndex,
                                            std::int16_t midiPitch, vst3::char16* name) override;
  vst3::UnitID VST3_CALLCONV getSelectedUnit() override;
  tresult VST3_CALLCONV selectUnit(vst3::UnitID unitId) override;
  tresult VST3_CALLCONV getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, std::int32_t busIndex,
                                     std::int32_t channel, vst3::UnitID& unitId) override;
  tresult VST3_CALLCONV setUnitProgramData(std::int32_t listOrUnitId, std::int32_t programIndex,
                                           vst3::IBStream* data) override;

  // Plug-in base operations that need the host. The edits, the menu and the size
  // request run on the main thread and call the host; the transport queries only read.
  void BeginHostEdit(int index) override;
  void ReportHostEdit(int index, double normalized) override;
  void EndHostEdit(int index) override;
  void ShowHostParameterMenu(int index, int x, int y) override;
  void RequestEditorSize(int width, int height) override;
  bool IsOfflineRendering() override;
  std::int32_t HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(std::int32_t& numerator, std::int32_t& denominator) override;
  void HostTimeInfo(TransportInfo& info) override;

  // Views call these from their constructor and destructor, on the main thread.
  void AddView(IEffectVST3View* view);
  void RemoveView(IEffectVST3View* view) noexcept;
  const std::vector<IEffectVST3View*>& Views() const noexcept { return views_; }

 private:
  void ExportParameters();
  // Applies the last point of every queue before the block's audio, but
  // the bypass's, which `bypass` takes to apply at its offset.
  void ApplyParameterChanges(vst3::IParameterChanges& changes, BypassPoint& bypass);
  void ApplyParameterChange(ParamID id, ParamValue value);
  void ProcessAudio(const vst3::ProcessData& data, BypassPoint& bypass);
  // The block's buses as the core takes them: the first input bus, and the
  // channels of the active output buses one after the other.
  template <class Sample>
  HostAudio AudioOf(const vst3::ProcessData& data);
  // Sets the silence flag of every output channel the block left all zero.
  void FlagSilentOutputs(const vst3::ProcessData& data);
  bool IsEffectParameter(ParamID id) const noexcept;
  // After the block's audio: its reduction to the host's output changes, when it gave some.
  void ReportReduction(vst3::IParameterChanges* changes);
  // The preset that a preset selector value recalls, or -1 for none.
  int PresetSelectedBy(ParamValue value) const noexcept;
  // Sets the exported preset selector and the copy getParamNormalized reports.
  void KeepPresetSelector(ParamValue value) noexcept;
  // The factory preset list, when there are presets.
  vst3::ProgramListID ProgramListOfRootUnit() const noexcept;

  vst3::ProcessContext processContext_{};
  // The exported preset selector's value (0 while it is not exported), readable
  // without ParameterLock.
  RelaxedAtomic<ParamValue> presetSelector_ = 0.0;
  std::vector<IEffectVST3View*> views_;
  // The output channel arrays of a block, sized once for the plug-in's
  // channels so that process does not allocate.
  std::vector<float*> outputs32_;
  std::vector<double*> outputs64_;
};

}  // namespace tamblor
