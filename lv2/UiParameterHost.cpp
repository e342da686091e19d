/*
 * Values pass in two directions: OnPortValue takes a port's value into the parameter or the meter,
 * and the edit calls send the editor's gestures and values to the host. ConnectHost supplies the
 * functions for the outgoing side; until then edits are dropped.
 */
#include "lv2/UiParameterHost.h"

#include <mutex>

#include "lv2/PortLayout.h"

namespace tamblor::lv2 {

UiParameterHost::UiParameterHost(const EffectConfig& config) : IEffectBase(WithFormat(config, kFormatLV2), nullptr) {}

void UiParameterHost::ConnectHost(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch) {
  write_ = write;
  controller_ = controller;
  touch_ = touch;
}

void UiParameterHost::OnPortValue(std::uint32_t port, float value) {
  if (port == GainReductionPort(ParameterCount())) {
    ReductionMeter().PublishReduction(value);
    return;
  }
  // With 5 parameters ports 2 to 6 pass; the audio ports below and the enabled port 7 do not.
  if (port < kFirstParameterPort || port >= ParameterPort(ParameterCount())) return;
  const int index = static_cast<int>(port - kFirstParameterPort);
  std::lock_guard lock(ParameterLock());
  IParam& param = *Parameter(index);
  param.SetClamped(value);
  // Shows the value read back from the parameter, so the editor displays the clamped one.
  if (IEditorSurface* surface = EditorSurface()) surface->ShowParameterValue(index, param.Value(), false);
}

void UiParameterHost::BeginHostEdit(int index) { Touch(index, true); }

// Called before the value is assigned: the port gets the plain value it will have.
void UiParameterHost::ReportHostEdit(int index, double normalized) {
  const IParam* param = Parameter(index);
  if (write_ == nullptr || param == nullptr) return;
  const auto plain = static_cast<float>(param->PlainForNormalized(normalized));
  // Protocol 0 with the size of a float marks a plain port value.
  write_(controller_, ParameterPort(index), sizeof plain, 0, &plain);
}

void UiParameterHost::EndHostEdit(int index) { Touch(index, false); }

void UiParameterHost::Touch(int index, bool grabbed) {
  if (touch_ != nullptr && Parameter(index) != nullptr) touch_->touch(touch_->handle, ParameterPort(index), grabbed);
}

}  // namespace tamblor::lv2
