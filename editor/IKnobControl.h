#pragma once

#include "editor/IControl.h"

namespace tamblor {

enum KnobDirection { Vertical = 0, Horizontal = 1 };

// A control turned by dragging along one axis or by the mouse wheel.
class IKnobControl : public IControl {
 public:
  // gearing: drag travel for the full range, in multiples of the control's
  // height (or width); larger is finer.
  IKnobControl(IEffectBase* plugin, Rect rect, int paramIndex, int direction, double gearing);

  // Moving up (or right) raises the value; shift or control is ten times finer.
  void OnDrag(int x, int y, int dx, int dy, const MouseModifiers& mods) override;
  // 0.01 per notch, 0.001 with shift or control.
  void OnWheel(int x, int y, const MouseModifiers& mods, int notches) override;

  double Gearing() const { return gearing_; }

 protected:
  // What a drag's travel is measured against: the whole rect.
  virtual const Rect& TravelRect() const { return rect_; }

 private:
  int direction_;
  double gearing_;
};

}  // namespace tamblor
