// The plug-in object of an LV2 UI binary, which has no access to the DSP
// instance: it holds the parameters and the editor surface, shows the port
// values the host sends, and turns the editor's edits into port writes,
// with ui:touch gestures where the host offers them. Every call is on the
// host's UI thread.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>

#include "framework/IEffectBase.h"

namespace tamblor::lv2 {

class UiParameterHost : public IEffectBase {
 public:
  explicit UiParameterHost(const EffectConfig& config);

  // Where the edits go; touch may be null.
  void ConnectHost(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);
  // A control port's value from the host (port_event): a parameter's, or the
  // gain reduction the DSP side wrote, which the editor's meter then shows;
  // other ports are ignored.
  void OnPortValue(std::uint32_t port, float value);

  void BeginHostEdit(int index) override;
  void ReportHostEdit(int index, double normalized) override;
  void EndHostEdit(int index) override;

 private:
  void Touch(int index, bool grabbed);

  LV2UI_Write_Function write_ = nullptr;
  LV2UI_Controller controller_ = nullptr;
  const LV2UI_Touch* touch_ = nullptr;
};

}  // namespace tamblor::lv2
