/*
 * Turns drag travel and wheel notches into steps added to value_, then marks the control dirty
 * with true so the new value reaches the plug-in.
 */
#include "editor/IKnobControl.h"

namespace tamblor {

IKnobControl::IKnobControl(IEffectBase* plugin, Rect rect, int paramIndex, int direction, double gearing)
    : IControl(plugin, rect, paramIndex, BlendMode{BlendAlpha, 1.0f}), direction_(direction), gearing_(gearing) {}

void IKnobControl::OnDrag(int /*x*/, int /*y*/, int dx, int dy, const MouseModifiers& mods) {
  double g = gearing_;
  if (mods.control || mods.shift) g *= 10.0;
  const Rect& travel = TravelRect();
  // T - B is negative, so dragging up raises the value: 40 pixels over a 100-pixel travel at
  // gearing 4 adds 0.1.
  if (direction_ == Vertical)
    value_ += double(dy) / double(travel.T - travel.B) / g;
  else
    value_ += double(dx) / double(travel.R - travel.L) / g;
  MarkDirty(true);
}

void IKnobControl::OnWheel(int /*x*/, int /*y*/, const MouseModifiers& mods, int notches) {
  value_ += notches * (mods.control || mods.shift ? 0.001 : 0.01);
  MarkDirty(true);
}

}  // namespace tamblor
