#include "editor/IGraphics.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "editor/BitmapCache.h"
#include "editor/Blit.h"
#include "editor/IBitmapControl.h"
#include "editor/TextRenderer.h"
#include "framework/IEffectBase.h"

namespace tamblor {

namespace {

// The leading decimal number of a text (blanks skipped; sign, digits, point,
// exponent), or 0 when the text does not start with one.
double ReadDecimal(const char* text) {
  const char* p = text;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  std::string number;
  auto take = [&](auto accept) {
    while (*p && accept(static_cast<unsigned char>(*p))) number += *p++;
  };
  auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
  if (*p == '+' || *p == '-') number += *p++;
  take(digit);
  if (*p == '.') {
    number += *p++;
    take(digit);
  }
  if ((*p == 'e' || *p == 'E') && number.find_first_of("0123456789") != std::string::npos) {
    std::string exponent(1, *p++);
    if (*p == '+' || *p == '-') exponent += *p++;
    const std::size_t before = exponent.size();
    while (*p && digit(static_cast<unsigned char>(*p))) exponent += *p++;
    if (exponent.size() > before) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

IGraphics::IGraphics(IEffectBase* plugin, int width, int height, int frameRate)
    : plugin_(plugin), width_(width), height_(height), frameRate_(frameRate) {}

IGraphics::~IGraphics() = default;

void IGraphics::ResizeSurface(int width, int height) {
  width_ = width;
  height_ = height;
  DropCapture();
  hoverIndex_ = -1;
  std::vector<std::unique_ptr<IControl>> dropped;
  {
    // The controls leave under the lock that ShowParameterValue runs under
    // off this thread, and are destroyed once it is released.
    std::unique_lock<ParameterMutex> lock;
    if (plugin_) lock = std::unique_lock(plugin_->ParameterLock());
    dropped.swap(controls_);
  }
  dropped.clear();
  backBuffer_.reset();
  PrepareBuffers();
  if (plugin_) plugin_->RequestEditorSize(width, height);
}

void IGraphics::ShowParameterValue(int index, double value, bool isNormalized) {
  if (followsValues_.Load()) PostValue(index, value, isNormalized);
}

void IGraphics::PostValue(int index, double value, bool isNormalized) {
  double plain = NAN;
  if (!isNormalized) {
    const IParam* param = plugin_ ? plugin_->Parameter(index) : nullptr;
    if (!param) return;
    plain = value;
    value = param->NormalizeValue(value);
  }
  for (const auto& control : controls_) {
    if (control->ParamIndex() == index) control->ApplyPluginValue(value, plain);
    const int position = control->AuxPosition(index);
    if (position >= 0) control->ApplyPluginAuxValue(position, value);
  }
}

void IGraphics::FollowPluginValues(bool follow) {
  // A value posted just after following ends is harmless, and one skipped
  // just before it begins is not lost: following again posts every current
  // value, under the lock that postings hold.
  followsValues_.Store(follow);
  if (follow) ShowCurrentValues();
}

void IGraphics::ShowCurrentValues() {
  if (plugin_) {
    std::lock_guard lock(plugin_->ParameterLock());
    for (int i = 0; i < plugin_->ParameterCount(); ++i) PostValue(i, plugin_->Parameter(i)->Value(), false);
  }
  TakePluginValues();
}

void IGraphics::SetParameterDefault(int index, double normalized) {
  for (const auto& control : controls_)
    if (control->ParamIndex() == index) control->SetDefaultValue(normalized);
}

void IGraphics::PrepareBuffers() { backBuffer_ = std::make_unique<Image>(width_, height_, 0xFF000000u); }

void IGraphics::SetBackground(int resourceId, const char* name) {
  const BitmapRef ref = LoadStrip(resourceId, name, 1);
  auto background = std::make_unique<IBitmapControl>(plugin_, Rect{0, 0, ref.width, ref.height}, -1, ref,
                                                     BlendMode{BlendOpaque, 1.0f});
  background->AttachTo(this);
  controls_.insert(controls_.begin(), std::move(background));
}

BitmapRef IGraphics::LoadStrip(int resourceId, const char* name, int frameCount) {
  BitmapCache& cache = BitmapCache::Instance();
  const Image* image = cache.Find(resourceId);
  if (!image) image = cache.Insert(resourceId, LoadPngResource(resourceId, name));
  BitmapRef ref;
  ref.frameCount = frameCount < 1 ? 1 : frameCount;
  if (image) {
    ref.image = image;
    ref.width = image->Width();
    ref.height = image->Height();
  }
  return ref;
}

IControl* IGraphics::AddControl(std::unique_ptr<IControl> control) {
  control->AttachTo(this);
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

void IGraphics::TakePluginValues() {
  for (const auto& control : controls_) control->TakePluginValues();
}

void IGraphics::DropCapture() { captureIndex_ = lastMouseX_ = lastMouseY_ = -1; }

void IGraphics::Capture(int index, int x, int y) {
  captureIndex_ = index;
  lastMouseX_ = x;
  lastMouseY_ = y;
}

int IGraphics::ControlAt(int x, int y, bool forHover) {
  if (captureIndex_ >= 0) return captureIndex_;
  for (int i = int(controls_.size()) - 1; i >= 0; --i) {
    const IControl& c = *controls_[std::size_t(i)];
    if (c.IsHidden()) continue;
    if (c.IsGreyed() && !(forHover && c.HoverWhenGreyed())) continue;
    if (c.HitTest(x, y)) return i;
  }
  return -1;
}

void IGraphics::EndOpenEdit() {
  if (plugin_ && openEditIndex_ >= 0) plugin_->EndHostEdit(openEditIndex_);
  openEditIndex_ = -1;
}

bool IGraphics::HandleButtonDown(int x, int y, const MouseModifiers& mods) {
  TakePluginValues();
  EndOpenEdit();  // a release that never arrived
  DropCapture();
  const int c = ControlAt(x, y, false);
  if (c < 0) return false;
  Capture(c, x, y);
  IControl& control = *controls_[std::size_t(c)];
  const int param = control.ParamIndex();
  if (plugin_ && plugin_->ApiKind() == kFormatVST3 && mods.right && param >= 0) {
    DropCapture();
    plugin_->ShowHostParameterMenu(param, x, y);
    return false;
  }
  if (plugin_ && param >= 0) {
    plugin_->BeginHostEdit(param);
    openEditIndex_ = param;
  }
  control.OnButtonDown(x, y, mods);
  return true;
}

void IGraphics::HandleDrag(int x, int y, const MouseModifiers& mods) {
  if (captureIndex_ < 0) return;
  TakePluginValues();
  const int dx = x - lastMouseX_, dy = y - lastMouseY_;
  if (dx == 0 && dy == 0) return;
  lastMouseX_ = x;
  lastMouseY_ = y;
  controls_[std::size_t(captureIndex_)]->OnDrag(x, y, dx, dy, mods);
}

void IGraphics::HandleButtonUp(int x, int y, const MouseModifiers& mods) {
  TakePluginValues();
  const int c = ControlAt(x, y, false);
  DropCapture();
  if (c >= 0) controls_[std::size_t(c)]->OnButtonUp(x, y, mods);
  EndOpenEdit();
  HandleMouseOver(x, y, mods);  // the pointer may have left the control during the drag
}

bool IGraphics::HandleDoubleClick(int x, int y, const MouseModifiers& mods) {
  TakePluginValues();
  DropCapture();
  const int c = ControlAt(x, y, false);
  if (c < 0) return false;
  IControl& control = *controls_[std::size_t(c)];
  if (control.DoubleClickAsPress()) {
    Capture(c, x, y);
    control.OnButtonDown(x, y, mods);
    return true;
  }
  control.OnDoubleClick(x, y, mods);
  return false;
}

void IGraphics::HandleWheel(int x, int y, const MouseModifiers& mods, int notches) {
  TakePluginValues();
  const int c = ControlAt(x, y, false);
  if (c >= 0) controls_[std::size_t(c)]->OnWheel(x, y, mods, notches);
}

bool IGraphics::HandleKey(int x, int y, int keyCode) {
  TakePluginValues();
  const int c = ControlAt(x, y, false);
  return c > 0 && controls_[std::size_t(c)]->OnKey(x, y, keyCode);
}

void IGraphics::HandleMouseOver(int x, int y, const MouseModifiers& mods) {
  const int c = ControlAt(x, y, true);
  if (c != hoverIndex_) HandleMouseOut();
  hoverIndex_ = c;
  if (c >= 0) controls_[std::size_t(c)]->OnHover(x, y, mods);
}

void IGraphics::HandleMouseOut() {
  if (hoverIndex_ >= 0) controls_[std::size_t(hoverIndex_)]->OnLeave();
  hoverIndex_ = -1;
}

bool IGraphics::CollectDirty(Rect& rect) {
  TakePluginValues();
  bool any = false;
  for (const auto& control : controls_) {
    control->OnIdle();
    if (!control->NeedsRedraw()) continue;
    rect = rect.Union(control->GetRect());
    any = true;
  }
  return any;
}

bool IGraphics::PaintArea(const Rect& area) {
  if (controls_.empty()) return true;
  TakePluginValues();
  drawRect_ = area;
  for (const auto& control : controls_)
    if (!control->IsHidden() && area.Intersects(control->GetRect())) control->Render(*this);
  for (const auto& control : controls_) control->MarkClean();
  return PresentArea(area);
}

void IGraphics::MarkAllDirty() {
  for (const auto& control : controls_) control->MarkDirty(false);
}

bool IGraphics::BlitBitmap(const BitmapRef& ref, const Rect& dest, int srcX, int srcY, const BlendMode* blend) {
  const Rect r = dest.Intersection(drawRect_);
  if (r.Empty() || !ref.image || !backBuffer_) return true;
  const int sx = srcX + (r.L - dest.L), sy = srcY + (r.T - dest.T);
  const float weight = blend ? blend->weight : 1.0f;
  if (blend && blend->kind == BlendOpaque)
    CopyImage(*backBuffer_, r.L, r.T, *ref.image, sx, sy, r.W(), r.H(), weight);
  else
    BlendImage(*backBuffer_, r.L, r.T, *ref.image, sx, sy, r.W(), r.H(), weight);
  return true;
}

void IGraphics::FillRect(const Rect& rect, const Color& color) {
  const Rect r = rect.Intersection(drawRect_);
  if (!r.Empty() && backBuffer_) FillArea(*backBuffer_, r.L, r.T, r.W(), r.H(), color.Packed());
}

bool IGraphics::RenderText(TextStyle& style, const char* text, Rect& rect, bool measureOnly) {
  return RenderTextInto(backBuffer_.get(), style, text, rect, measureOnly);
}

void IGraphics::PromptForValue(IControl* control, const IParam* param, const Rect& rect) {
  if (!control || !param) return;
  const ParamKind kind = param->Kind();
  const bool menu = kind == KindChoice || (kind == KindSwitch && !param->NamedValues().empty());
  char current[kParamTextSize];
  if (!menu) {
    control->FormatValueText(current, int(sizeof current), false);
    BeginTextEntry(control, control->GetTextStyle(), rect, current, param);
    return;
  }
  control->FormatValueText(current, int(sizeof current));
  PopupMenu choices;
  const int count = int(param->NamedValues().size());
  for (int i = 0; i < count; ++i) {
    const char* text = "";
    for (const auto& named : param->NamedValues())
      if (named.value == i) {
        text = named.text.Get();
        break;
      }
    choices.AddItem(text, std::strcmp(text, current) == 0 ? MenuItemTicked : 0);
  }
  if (PopupMenu* chosen = RunMenu(choices, rect)) control->ApplyUserValue(param->NormalizeValue(chosen->chosenIndex));
}

void IGraphics::CommitEnteredText(IControl* control, const IParam* param, const char* text) {
  if (!control) return;
  if (!param) {
    control->AcceptEnteredText(text);
    return;
  }
  double value = 0.0;
  const ParamKind kind = param->Kind();
  if (kind == KindSwitch || kind == KindChoice) {
    std::int32_t named = 0;
    if (param->ValueForText(text, named)) value = named;
  } else {
    value = ReadDecimal(text ? text : "");
    if (param->NegateDisplay()) value = -value;
  }
  control->ApplyUserValue(param->NormalizeValue(value));
}

}  // namespace tamblor
