#pragma once

#include <deque>

#include "editor/BlendMode.h"
#include "editor/MouseModifiers.h"
#include "editor/PluginValueMailbox.h"
#include "editor/Rect.h"
#include "editor/TextStyle.h"

namespace tamblor {

class IEffectBase;
class IGraphics;
class IParam;

// An object on the editor surface: a rectangle, an optional bound parameter
// and a normalized value, drawn by Render and driven by the mouse. Everything
// runs on the user-interface thread except ApplyPluginValue and
// ApplyPluginAuxValue, which post into mailboxes that TakePluginValues empties
// on the UI thread (the surface does that before it paints or dispatches).
class IControl {
 public:
  IControl(IEffectBase* plugin, Rect rect, int paramIndex, BlendMode blend);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void OnButtonDown(int x, int y, const MouseModifiers& mods);
  virtual void OnButtonUp(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/) {}
  virtual void OnDrag(int /*x*/, int /*y*/, int /*dx*/, int /*dy*/, const MouseModifiers& /*mods*/) {}
  virtual void OnDoubleClick(int x, int y, const MouseModifiers& mods);
  virtual void OnWheel(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/, int /*notches*/) {}
  virtual bool OnKey(int /*x*/, int /*y*/, int /*keyCode*/) { return false; }
  // The pointer moved over the control without a drag; OnLeave: it went
  // elsewhere (the surface's HandleMouseOver and HandleMouseOut).
  virtual void OnHover(int /*x*/, int /*y*/, const MouseModifiers& /*mods*/) {}
  virtual void OnLeave() {}
  virtual bool Render(IGraphics& surface) = 0;
  // Any thread: a value from the plug-in, with the plain value the parameter
  // holds (NaN when unknown), which its text then shows. The first one ever
  // becomes the double-click default unless one was set; the value itself is
  // applied by TakePluginValues.
  virtual void ApplyPluginValue(double normalized, double plain);
  void SetDefaultValue(double normalized) { defaultValue_.store(normalized, std::memory_order_relaxed); }
  // A value the user entered (text entry or menu): applied and pushed.
  virtual void ApplyUserValue(double normalized);
  virtual void AcceptEnteredText(const char* /*text*/) {}
  // For an effect whose layout changes; this one's never does.
  virtual void SetHidden(bool hidden);
  virtual void SetGreyed(bool greyed);
  virtual bool HitTest(int x, int y) const { return hitRect_.Contains(x, y); }
  virtual void MarkDirty(bool pushToPlugin);
  virtual void MarkClean();
  virtual bool NeedsRedraw() const { return dirty_; }
  // Every tick of the surface's timer, before the dirty area is collected:
  // for a control that follows something other than parameter values.
  virtual void OnIdle() {}
  // Any thread: a value for the aux pair at that position.
  virtual void ApplyPluginAuxValue(int position, double normalized);

  // UI thread: applies the values posted since the last call.
  void TakePluginValues();

  void PromptValueEntry();
  void PromptValueEntry(const Rect& rect);

  // The display text of the control's value through the bound parameter, cut
  // to the size of out; empty without one. While the control shows the value
  // the plug-in last posted, that is the parameter's own text of its plain
  // value; a value the user set is formatted from the normalized value.
  void FormatValueText(char* out, int size, bool useNamedValues = true) const;

  // Binds a further parameter to the control (before the editor is attached);
  // for a control that shows several parameters, which none here does.
  void AddAuxParameter(int paramIndex);
  // The position of the first aux pair bound to the parameter, or −1.
  int AuxPosition(int paramIndex) const;

  // Set by the surface that takes ownership of the control.
  void AttachTo(IGraphics* surface) { surface_ = surface; }

  const Rect& GetRect() const { return rect_; }
  int ParamIndex() const { return paramIndex_; }
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }
  double DefaultValue() const { return defaultValue_.load(std::memory_order_relaxed); }
  bool IsHidden() const { return hidden_; }
  bool IsGreyed() const { return greyed_; }
  bool HoverWhenGreyed() const { return hoverWhenGreyed_; }
  bool DoubleClickAsPress() const { return doubleClickAsPress_; }
  bool PromptDisabled() const { return promptDisabled_; }
  // Most characters the value entry box takes.
  int EntryMaxChars() const { return entryMaxChars_; }
  const TextStyle& GetTextStyle() const { return textStyle_; }
  IEffectBase* Plugin() const { return plugin_; }

 protected:
  // The bound parameter, or null without one.
  const IParam* BoundParameter() const;

  int entryMaxChars_ = 7;
  TextStyle textStyle_{12, Color{}, EmphasisNormal};
  IEffectBase* plugin_;
  IGraphics* surface_ = nullptr;
  Rect rect_;
  Rect hitRect_;
  int paramIndex_;
  double value_ = 0.0;
  double clampLow_ = 0.0, clampHigh_ = 1.0;
  bool dirty_ = true;
  bool hidden_ = false;
  bool greyed_ = false;
  bool redrawAgain_ = false;
  bool promptDisabled_ = true;
  bool doubleClickAsPress_ = false;
  bool hoverWhenGreyed_ = false;
  BlendMode blend_;

 private:
  void ApplyTakenValue(const PostedValue& posted);

  struct AuxPair {
    int paramIndex;
    double value = 0.0;
    PluginValueMailbox mailbox;
    explicit AuxPair(int index) : paramIndex(index) {}
  };

  PluginValueMailbox mailbox_;
  std::atomic<double> defaultValue_{-1.0};  // negative: none known yet
  bool valueReceived_ = false;              // UI side: a plug-in value was applied
  PostedValue taken_{-1.0, 0.0};            // UI side: the last value taken from the plug-in
  std::deque<AuxPair> aux_;
};

}  // namespace tamblor
