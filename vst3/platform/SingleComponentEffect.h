// The base of an effect that is component, audio processor and edit
// controller in one object. It keeps the host context, the component
// handler, the bus lists, the exported parameters and a copy of the last
// processing setup, and answers every interface call with the platform's
// default behaviour; the effect overrides what it needs.
#pragma once

#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/platform/BusList.h"
#include "vst3/platform/ParameterContainer.h"
#include "vst3/platform/RefCount.h"

namespace vst3 {

class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IProcessContextRequirements {
 public:
  SingleComponentEffect() noexcept;
  virtual ~SingleComponentEffect();
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

  // FUnknown. The object's identity is its IComponent face. Any thread; atomic
  // count, no lock; the last release deletes the object.
  tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  std::uint32_t VST3_CALLCONV addRef() override;
  std::uint32_t VST3_CALLCONV release() override;

  // IPluginBase: initialize keeps the context (kResultFalse when one is
  // already held); terminate drops the parameters, handler and context. Main
  // thread, never while processing.
  tresult VST3_CALLCONV initialize(FUnknown* context) override;
  tresult VST3_CALLCONV terminate() override;

  // IComponent. Main thread; they take no lock here (the effect adds ParameterLock).
  tresult VST3_CALLCONV getControllerClassId(char* classId) override;
  tresult VST3_CALLCONV setIoMode(std::int32_t mode) override;
  std::int32_t VST3_CALLCONV getBusCount(MediaType type, BusDirection dir) override;
  tresult VST3_CALLCONV getBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) override;
  tresult VST3_CALLCONV getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult VST3_CALLCONV activateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) override;
  tresult VST3_CALLCONV setActive(TBool state) override;
  // Shared by IComponent and IEditController.
  tresult VST3_CALLCONV setState(IBStream* state) override;
  tresult VST3_CALLCONV getState(IBStream* state) override;

  // IAudioProcessor. Main thread, except setProcessing and process, which run on the
  // audio thread and must not allocate, block or call the host.
  tresult VST3_CALLCONV setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns, SpeakerArrangement* outputs,
                                           std::int32_t numOuts) override;
  tresult VST3_CALLCONV getBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) override;
  tresult VST3_CALLCONV canProcessSampleSize(std::int32_t symbolicSampleSize) override;
  std::uint32_t VST3_CALLCONV getLatencySamples() override;
  tresult VST3_CALLCONV setupProcessing(ProcessSetup& setup) override;
  tresult VST3_CALLCONV setProcessing(TBool state) override;
  tresult VST3_CALLCONV process(ProcessData& data) override;
  std::uint32_t VST3_CALLCONV getTailSamples() override;

  // IEditController. Main thread; no lock here (the effect adds ParameterLock where it writes).
  tresult VST3_CALLCONV setComponentState(IBStream* state) override;
  std::int32_t VST3_CALLCONV getParameterCount() override;
  tresult VST3_CALLCONV getParameterInfo(std::int32_t paramIndex, ParameterInfo& info) override;
  tresult VST3_CALLCONV getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) override;
  tresult VST3_CALLCONV getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized) override;
  ParamValue VST3_CALLCONV normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue VST3_CALLCONV plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue VST3_CALLCONV getParamNormalized(ParamID id) override;
  tresult VST3_CALLCONV setParamNormalized(ParamID id, ParamValue value) override;
  tresult VST3_CALLCONV setComponentHandler(IComponentHandler* handler) override;
  IPlugView* VST3_CALLCONV createView(const char* name) override;

  // IEditController2. Main thread.
  tresult VST3_CALLCONV setKnobMode(std::int32_t mode) override;
  tresult VST3_CALLCONV openHelp(TBool onlyCheck) override;
  tresult VST3_CALLCONV openAboutBox(TBool onlyCheck) override;

  // IProcessContextRequirements: the context fields the effect reads. Main thread.
  std::uint32_t VST3_CALLCONV getProcessContextRequirements() override;

  FUnknown* hostContext() const noexcept { return hostContext_; }
  IComponentHandler* componentHandler() const noexcept { return componentHandler_; }
  const ProcessSetup& processSetup() const noexcept { return processSetup_; }

 protected:
  // Edits reported to the host; kResultFalse without a component handler. Main
  // thread only: they call the host, so never from process.
  tresult beginEdit(ParamID id) noexcept;
  tresult performEdit(ParamID id, ParamValue valueNormalized) noexcept;
  tresult endEdit(ParamID id) noexcept;

  BusList* audioBuses(BusDirection dir) noexcept;
  void recordProcessSetup(const ProcessSetup& setup) noexcept { processSetup_ = setup; }

  BusList audioInputs_{kInput};
  BusList audioOutputs_{kOutput};
  ParameterContainer exportedParameters_;

 private:
  RefCount refCount_;
  FUnknown* hostContext_ = nullptr;
  IComponentHandler* componentHandler_ = nullptr;
  ProcessSetup processSetup_{kRealtime, kSample32, 1024, 44100.0};
};

}  // namespace vst3
