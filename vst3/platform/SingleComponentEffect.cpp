/*
 * Implements component, processor and edit controller in one object, so all three share one
 * reference count, one set of bus lists and one parameter list. The host calls initialize first
 * and terminate last, and both manage the references to the host's objects. Bus calls go through
 * audioBuses to a BusList, parameter calls look up a Parameter by identifier or index, and edits
 * made in the plug-in go out through the component handler. Much of the rest is a neutral default
 * answer: process in particular does nothing here, so a working effect has to override it.
 */
#include "vst3/platform/SingleComponentEffect.h"

#include "vst3/platform/InterfaceQuery.h"

namespace vst3 {

SingleComponentEffect::SingleComponentEffect() noexcept = default;

SingleComponentEffect::~SingleComponentEffect() {
  // Covers an object destroyed without terminate, which otherwise has already released both and
  // set them to null.
  if (componentHandler_ != nullptr) componentHandler_->release();
  if (hostContext_ != nullptr) hostContext_->release();
}

tresult VST3_CALLCONV SingleComponentEffect::queryInterface(const char* iid, void** obj) {
  // FUnknown and IPluginBase are bases of both the component and the controller side, so a direct
  // cast from this would be ambiguous. Going through IComponent each time also gives the host the
  // same FUnknown address for every query, which it may compare to recognize the object.
  auto* identity = static_cast<IComponent*>(this);
  return answerQuery(
      iid, obj,
      {offer<FUnknown>(identity), offer<IPluginBase>(identity), offer<IComponent>(this), offer<IAudioProcessor>(this),
       offer<IEditController>(this), offer<IEditController2>(this), offer<IProcessContextRequirements>(this)});
}

std::uint32_t VST3_CALLCONV SingleComponentEffect::addRef() { return refCount_.increment(); }

std::uint32_t VST3_CALLCONV SingleComponentEffect::release() {
  // The local survives delete this; the member does not.
  const std::uint32_t remaining = refCount_.decrement();
  if (remaining == 0) delete this;
  return remaining;
}

tresult VST3_CALLCONV SingleComponentEffect::initialize(FUnknown* context) {
  // A held context marks the object as initialized, so a second call is refused. After a null
  // context nothing is held, and a further call is accepted.
  if (hostContext_ != nullptr) return kResultFalse;
  hostContext_ = context;
  if (hostContext_ != nullptr) hostContext_->addRef();
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::terminate() {
  // Destroys the parameters, so Parameter pointers kept from the container are invalid from here
  // on.
  exportedParameters_.removeAll();
  if (componentHandler_ != nullptr) componentHandler_->release();
  // Set to null so that the destructor, or a second terminate, does not release it again.
  componentHandler_ = nullptr;
  if (hostContext_ != nullptr) hostContext_->release();
  hostContext_ = nullptr;
  return kResultOk;
}

// A single component has no separate controller class to name.
tresult VST3_CALLCONV SingleComponentEffect::getControllerClassId(char*) { return kNotImplemented; }

tresult VST3_CALLCONV SingleComponentEffect::setIoMode(std::int32_t) { return kNotImplemented; }

BusList* SingleComponentEffect::audioBuses(BusDirection dir) noexcept {
  if (dir == kInput) return &audioInputs_;
  if (dir == kOutput) return &audioOutputs_;
  // Any other direction has no list, which the callers turn into a count of 0 or a refusal.
  return nullptr;
}

std::int32_t VST3_CALLCONV SingleComponentEffect::getBusCount(MediaType type, BusDirection dir) {
  // Media types other than audio have no buses here and report 0.
  const BusList* buses = type == kAudio ? audioBuses(dir) : nullptr;
  return buses != nullptr ? buses->count() : 0;
}

tresult VST3_CALLCONV SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, std::int32_t index,
                                                        BusInfo& bus) {
  const BusList* buses = type == kAudio ? audioBuses(dir) : nullptr;
  return buses != nullptr ? buses->info(index, bus) : kInvalidArgument;
}

tresult VST3_CALLCONV SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult VST3_CALLCONV SingleComponentEffect::activateBus(MediaType type, BusDirection dir, std::int32_t index,
                                                         TBool state) {
  BusList* buses = type == kAudio ? audioBuses(dir) : nullptr;
  // Null covers a wrong media type, direction or index alike, so one check below is enough.
  AudioBus* bus = buses != nullptr ? buses->at(index) : nullptr;
  if (bus == nullptr) return kInvalidArgument;
  // Only the flag changes; any nonzero state counts as active.
  bus->active = state != 0;
  return kResultOk;
}

// Accepts both directions without doing anything; a subclass with buffers to prepare or reset can
// override it.
tresult VST3_CALLCONV SingleComponentEffect::setActive(TBool) { return kResultOk; }

tresult VST3_CALLCONV SingleComponentEffect::setState(IBStream*) { return kNotImplemented; }

tresult VST3_CALLCONV SingleComponentEffect::getState(IBStream*) { return kNotImplemented; }

tresult VST3_CALLCONV SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, std::int32_t numIns,
                                                                SpeakerArrangement* outputs, std::int32_t numOuts) {
  // The host may name fewer buses than exist, and the remaining ones keep their arrangement. More
  // than exist is refused.
  if (numIns < 0 || numOuts < 0 || numIns > audioInputs_.count() || numOuts > audioOutputs_.count())
    return kResultFalse;
  // Both sides are checked before anything is written, so a refused call changes no bus.
  if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr)) return kInvalidArgument;
  // at cannot return null here, because i stays below a count already checked against the list.
  for (std::int32_t i = 0; i < numIns; ++i) audioInputs_.at(i)->arrangement = inputs[i];
  for (std::int32_t i = 0; i < numOuts; ++i) audioOutputs_.at(i)->arrangement = outputs[i];
  return kResultTrue;
}

tresult VST3_CALLCONV SingleComponentEffect::getBusArrangement(BusDirection dir, std::int32_t index,
                                                               SpeakerArrangement& arr) {
  const BusList* buses = audioBuses(dir);
  const AudioBus* bus = buses != nullptr ? buses->at(index) : nullptr;
  if (bus == nullptr) return kResultFalse;
  arr = bus->arrangement;
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::canProcessSampleSize(std::int32_t symbolicSampleSize) {
  // Only 32-bit samples are accepted by default; a subclass that also handles 64-bit overrides
  // this.
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

std::uint32_t VST3_CALLCONV SingleComponentEffect::getLatencySamples() { return 0; }

tresult VST3_CALLCONV SingleComponentEffect::setupProcessing(ProcessSetup& setup) {
  recordProcessSetup(setup);
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::setProcessing(TBool) { return kNotImplemented; }

tresult VST3_CALLCONV SingleComponentEffect::process(ProcessData&) { return kNotImplemented; }

std::uint32_t VST3_CALLCONV SingleComponentEffect::getTailSamples() { return kNoTail; }

tresult VST3_CALLCONV SingleComponentEffect::setComponentState(IBStream*) { return kNotImplemented; }

std::int32_t VST3_CALLCONV SingleComponentEffect::getParameterCount() { return exportedParameters_.count(); }

tresult VST3_CALLCONV SingleComponentEffect::getParameterInfo(std::int32_t paramIndex, ParameterInfo& info) {
  // This is the one parameter call that takes a position; the others take the identifier, which
  // need not equal it.
  const Parameter* parameter = exportedParameters_.atIndex(paramIndex);
  if (parameter == nullptr) return kInvalidArgument;
  info = parameter->info();
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                                   char16* string) {
  const Parameter* parameter = exportedParameters_.byId(id);
  if (parameter == nullptr || string == nullptr) return kResultFalse;
  // Formats the value passed in, not the current one. The string needs room for 128 characters,
  // the limit toString writes to.
  parameter->toString(valueNormalized, string);
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::getParamValueByString(ParamID id, char16* string,
                                                                   ParamValue& valueNormalized) {
  const Parameter* parameter = exportedParameters_.byId(id);
  if (parameter == nullptr || string == nullptr) return kResultFalse;
  // If the text does not parse, valueNormalized keeps what the caller had in it.
  return parameter->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue VST3_CALLCONV SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  const Parameter* parameter = exportedParameters_.byId(id);
  // An unknown identifier gets its value back unchanged, as the return type leaves no room for an
  // error; plainParamToNormalized does the same.
  return parameter != nullptr ? parameter->toPlain(valueNormalized) : valueNormalized;
}

ParamValue VST3_CALLCONV SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  const Parameter* parameter = exportedParameters_.byId(id);
  return parameter != nullptr ? parameter->toNormalized(plainValue) : plainValue;
}

ParamValue VST3_CALLCONV SingleComponentEffect::getParamNormalized(ParamID id) {
  const Parameter* parameter = exportedParameters_.byId(id);
  // 0.0 for an unknown identifier cannot be told apart from a real value of 0.0.
  return parameter != nullptr ? parameter->normalized() : 0.0;
}

tresult VST3_CALLCONV SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value) {
  Parameter* parameter = exportedParameters_.byId(id);
  if (parameter == nullptr) return kResultFalse;
  // The result is ignored on purpose of the answer: an unchanged value or a NaN, which is not
  // stored, still returns kResultOk.
  parameter->setNormalized(value);
  return kResultOk;
}

tresult VST3_CALLCONV SingleComponentEffect::setComponentHandler(IComponentHandler* handler) {
  // The same handler again needs no change to its references.
  if (handler == componentHandler_) return kResultTrue;
  // The object holds its own reference until the handler is replaced, terminate runs or the object
  // is destroyed.
  if (handler != nullptr) handler->addRef();
  if (componentHandler_ != nullptr) componentHandler_->release();
  componentHandler_ = handler;
  return kResultTrue;
}

// Null tells the host there is no editor of the plug-in's own.
IPlugView* VST3_CALLCONV SingleComponentEffect::createView(const char*) { return nullptr; }

tresult VST3_CALLCONV SingleComponentEffect::setKnobMode(std::int32_t) { return kResultFalse; }

tresult VST3_CALLCONV SingleComponentEffect::openHelp(TBool) { return kResultFalse; }

tresult VST3_CALLCONV SingleComponentEffect::openAboutBox(TBool) { return kResultFalse; }

// No flags set: the effect asks for no particular process context data.
std::uint32_t VST3_CALLCONV SingleComponentEffect::getProcessContextRequirements() { return 0; }

tresult SingleComponentEffect::beginEdit(ParamID id) noexcept {
  // A gesture is beginEdit, any number of performEdit calls, then endEdit, for the same
  // identifier. Without a handler each returns kResultFalse.
  return componentHandler_ != nullptr ? componentHandler_->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID id, ParamValue valueNormalized) noexcept {
  // Only informs the host; the stored Parameter value is not changed here.
  return componentHandler_ != nullptr ? componentHandler_->performEdit(id, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID id) noexcept {
  return componentHandler_ != nullptr ? componentHandler_->endEdit(id) : kResultFalse;
}

}  // namespace vst3
