/*
 * Carries a control's value both ways between plug-in and user. Plug-in values wait in mailboxes
 * until TakePluginValues applies them, and they are not sent back. User changes go through
 * MarkDirty(true), which clamps the value, flags a redraw and hands the result to the plug-in. The
 * redrawAgain_ flag carries a change through one extra paint, so one that arrives after the dirty
 * area was collected still gets shown.
 */
#include "editor/IControl.h"

#include <cmath>

#include "editor/IGraphics.h"
#include "framework/IEffectBase.h"

namespace tamblor {

namespace {

// Differs, with a NaN on either side counting as different.
bool Differs(double a, double b) { return !(a == b); }

}  // namespace

IControl::IControl(IEffectBase* plugin, Rect rect, int paramIndex, BlendMode blend)
    : plugin_(plugin), rect_(rect), hitRect_(rect), paramIndex_(paramIndex), blend_(blend) {}

void IControl::OnButtonDown(int /*x*/, int /*y*/, const MouseModifiers& mods) {
  if (mods.right) PromptValueEntry();
}

void IControl::OnDoubleClick(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/) {
  const double fallback = DefaultValue();
  if (fallback < 0) return;
  value_ = fallback;
  MarkDirty(true);
}

void IControl::ApplyPluginValue(double normalized, double plain) {
  double none = -1.0;
  // The exchange stores only while the default is still exactly -1, so a default set by another
  // thread after the load is kept.
  if (defaultValue_.load(std::memory_order_relaxed) < 0) defaultValue_.compare_exchange_strong(none, normalized);
  mailbox_.Post({normalized, plain});
}

void IControl::ApplyTakenValue(const PostedValue& posted) {
  taken_ = posted;
  const double normalized = posted.normalized;
  if (!valueReceived_) {  // the first value only sets the value; the control is still dirty
    valueReceived_ = true;
    value_ = normalized;
    return;
  }
  if (Differs(value_, normalized)) {
    value_ = normalized;
    MarkDirty(false);
    redrawAgain_ = true;
  }
}

void IControl::ApplyUserValue(double normalized) {
  if (Differs(value_, normalized)) {
    value_ = normalized;
    MarkDirty(true);
    redrawAgain_ = true;
  }
}

void IControl::SetHidden(bool hidden) {
  hidden_ = hidden;
  redrawAgain_ = true;
  // A hidden control still counts as dirty, so its rectangle is repainted and whatever lies
  // beneath it appears.
  MarkDirty(false);
}

void IControl::SetGreyed(bool greyed) {
  greyed_ = greyed;
  blend_.weight = greyed ? 0.25f : 1.0f;
  MarkDirty(false);
}

void IControl::MarkDirty(bool pushToPlugin) {
  // Clamping comes before the push: with the limits 0 and 1, an entered 1.2 reaches the plug-in as
  // 1.0.
  if (clampLow_ > value_)
    value_ = clampLow_;
  else if (value_ > clampHigh_)
    value_ = clampHigh_;
  dirty_ = true;
  if (pushToPlugin && plugin_ && paramIndex_ >= 0) plugin_->ApplyEditorChange(paramIndex_, value_);
}

void IControl::MarkClean() {
  // After a change that set redrawAgain_, the first paint leaves the control dirty and the second
  // one clears it.
  dirty_ = redrawAgain_;
  redrawAgain_ = false;
}

void IControl::ApplyPluginAuxValue(int position, double normalized) {
  if (position < 0 || std::size_t(position) >= aux_.size()) return;
  aux_[std::size_t(position)].mailbox.Post({normalized, NAN});
}

void IControl::TakePluginValues() {
  PostedValue posted;
  if (mailbox_.Take(posted)) ApplyTakenValue(posted);
  for (AuxPair& pair : aux_) {
    if (pair.mailbox.Take(posted) && Differs(pair.value, posted.normalized)) {
      pair.value = posted.normalized;
      MarkDirty(false);
      redrawAgain_ = true;
    }
  }
}

// A deque does not relocate its elements when it grows at the end, so each pair's mailbox stays in
// place.
void IControl::AddAuxParameter(int paramIndex) { aux_.emplace_back(paramIndex); }

int IControl::AuxPosition(int paramIndex) const {
  for (std::size_t i = 0; i < aux_.size(); ++i)
    if (aux_[i].paramIndex == paramIndex) return int(i);
  return -1;
}

const IParam* IControl::BoundParameter() const {
  return plugin_ && paramIndex_ >= 0 ? plugin_->Parameter(paramIndex_) : nullptr;
}

void IControl::FormatValueText(char* out, int size, bool useNamedValues) const {
  out[0] = '\0';
  const IParam* param = BoundParameter();
  if (!param) return;
  const std::span<char> text(out, std::size_t(size));
  // taken_ starts at -1, so before a plug-in value has been taken, a value within 0 to 1 is
  // formatted from its normalized form.
  if (value_ == taken_.normalized && !std::isnan(taken_.plain))
    param->FormatValue(false, text, useNamedValues, taken_.plain);
  else
    param->FormatValue(true, text, useNamedValues, value_);
}

void IControl::PromptValueEntry() {
  const IParam* param = BoundParameter();
  if (!param || promptDisabled_) return;
  Rect box = rect_;
  if (param->NamedValues().empty()) {
    // A numeric entry gets a box of 40 by 16 pixels around the centre: edges 100 and 131 give cx =
    // 115 and a box from 95 to 135.
    const int cx = int(std::trunc(float(rect_.L + rect_.R) * 0.5f));
    const int cy = int(std::trunc(float(rect_.T + rect_.B) * 0.5f));
    box = Rect{cx - 20, cy - 8, cx + 20, cy + 8};
  }
  if (surface_) surface_->PromptForValue(this, param, box);
  // This alone does not make the control dirty; the next MarkClean turns it into a pending redraw.
  redrawAgain_ = true;
}

void IControl::PromptValueEntry(const Rect& rect) {
  const IParam* param = BoundParameter();
  if (!param || promptDisabled_) return;
  if (surface_) surface_->PromptForValue(this, param, rect);
  redrawAgain_ = true;
}

}  // namespace tamblor
