/*
 * Runs an editor surface: an ordered list of controls, painted from first to last into a back
 * buffer and searched from last to first for the one under the pointer. Parameter values pass
 * through PostValue into the controls' mailboxes, and TakePluginValues applies them before a
 * press, drag, wheel or key is dispatched and before painting. Input arrives in window coordinates
 * and is converted to layout units, in which the controls live; the drawing calls convert back
 * with scale_. The capture and hover indexes are positions in the control list and mean nothing
 * once it is emptied.
 */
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
#include "editor/ResampleStrip.h"
#include "editor/TextRenderer.h"
#include "framework/IEffectBase.h"

namespace tamblor {

namespace {

// The leading decimal number of a text (blanks skipped; sign, digits, point,
// exponent), or 0 when the text does not start with one.
double ReadDecimal(const char* text) {
  const char* p = text;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  // Only accepted characters are copied, so strtod never sees forms such as hexadecimal or "inf":
  // "0x10" reads as 0.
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
  // An exponent counts only when digits come before and after it: "1e3" gives 1000, while "2e" and
  // "2e+" give 2.
  if ((*p == 'e' || *p == 'E') && number.find_first_of("0123456789") != std::string::npos) {
    std::string exponent(1, *p++);
    if (*p == '+' || *p == '-') exponent += *p++;
    const std::size_t before = exponent.size();
    while (*p && digit(static_cast<unsigned char>(*p))) exponent += *p++;
    if (exponent.size() > before) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as 1e999, comes back infinite and is turned into 0.
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

IGraphics::IGraphics(IEffectBase* plugin, int width, int height, int frameRate)
    : plugin_(plugin), width_(width), height_(height), frameRate_(frameRate) {}

IGraphics::~IGraphics() = default;

void IGraphics::ResizeSurface(int width, int height) {
  width_ = width;
  height_ = height;
  // The capture and hover indexes point into controls_, which is emptied below.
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
  // EnsureBackBuffer allocates only when there is no buffer, so the one of the old size has to go
  // first.
  backBuffer_.reset();
  PrepareBuffers();
  EnsureBackBuffer();
  if (plugin_) plugin_->RequestEditorSize(width, height);
}

void IGraphics::ShowParameterValue(int index, double value, bool isNormalized) {
  if (followsValues_.Load()) PostValue(index, value, isNormalized);
}

// Posts one value to the controls bound to the parameter, as their main or as an aux parameter. A
// plain value is normalized here and also passed on as it is for the display text; it is dropped
// when the parameter does not exist. No lock is taken here: ShowCurrentValues holds the parameter
// lock around its calls.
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
  // Runs after the lock is released, so that the posted values are applied now and not only at the
  // next tick or paint.
  TakePluginValues();
}

void IGraphics::SetParameterDefault(int index, double normalized) {
  for (const auto& control : controls_)
    if (control->ParamIndex() == index) control->SetDefaultValue(normalized);
}

// Allocates nothing itself; until this has been called, EnsureBackBuffer does not create a buffer
// and returns null.
void IGraphics::PrepareBuffers() { buffersWanted_ = true; }

Image* IGraphics::EnsureBackBuffer() {
  if (buffersWanted_ && !backBuffer_)
    backBuffer_ = std::make_unique<Image>(ScaledEdge(width_, scale_), ScaledEdge(height_, scale_), 0xFF000000u);
  return backBuffer_.get();
}

bool IGraphics::SetContentScale(double factor) {
  // Turns away NaN, infinities, zero and negative factors, and the scale stays as it was.
  if (!std::isfinite(factor) || !(factor > 0.0)) return false;
  SetScale(factor);
  return true;
}

void IGraphics::SetScale(double factor) {
  // Compared after snapping, so a request that lands on the current factor neither reallocates nor
  // repaints.
  const double nearest = NearestScaleFactor(factor);
  if (nearest == scale_) return;
  scale_ = nearest;
  // The buffer is sized in scaled pixels, so an existing one is replaced; if there is none yet, it
  // is left to EnsureBackBuffer.
  if (backBuffer_) {
    backBuffer_.reset();
    EnsureBackBuffer();
  }
  MarkAllDirty();
}

void IGraphics::SetBackground(int resourceId, const char* name) {
  const BitmapRef ref = LoadStrip(resourceId, name, 1);
  auto background = std::make_unique<IBitmapControl>(plugin_, Rect{0, 0, ref.width, ref.height}, -1, ref,
                                                     BlendMode{BlendOpaque, 1.0f});
  background->AttachTo(this);
  // The front of the list is painted first and hit last, so the picture lies beneath the other
  // controls. Their indexes all move up by one.
  controls_.insert(controls_.begin(), std::move(background));
}

BitmapRef IGraphics::LoadStrip(int resourceId, const char* name, int frameCount) {
  BitmapCache& cache = BitmapCache::Instance();
  const Image* image = cache.Find(resourceId);
  // An image that fails to load is not stored, so the next request for the id tries to load it
  // again.
  if (!image) image = cache.Insert(resourceId, LoadPngResource(resourceId, name));
  BitmapRef ref;
  ref.frameCount = frameCount < 1 ? 1 : frameCount;
  // Without an image the ref keeps a null pointer and a size of 0 × 0, and the blits then draw
  // nothing.
  if (image) {
    ref.image = image;
    ref.width = image->Width();
    ref.height = image->Height();
    ref.resourceId = resourceId;
    ref.name = name ? name : "";
  }
  return ref;
}

// Takes ownership and puts the control on top of those added before. The returned pointer holds
// until ResizeSurface drops the controls or the surface is destroyed.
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

// A captured control receives every lookup, wherever the pointer is, so a drag goes on outside its
// rectangle. Otherwise the topmost hit wins; hidden controls are passed over, and greyed ones too
// unless the lookup is for hovering and the control allows it.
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
  // Clearing the index makes a second call do nothing, so each BeginHostEdit is ended once.
  openEditIndex_ = -1;
}

bool IGraphics::HandleButtonDown(int windowX, int windowY, const MouseModifiers& mods) {
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  EndOpenEdit();  // a release that never arrived
  // Has to come before ControlAt, which would otherwise return the old captured control instead of
  // the one under the pointer.
  DropCapture();
  const int c = ControlAt(x, y, false);
  if (c < 0) return false;
  Capture(c, x, y);
  IControl& control = *controls_[std::size_t(c)];
  const int param = control.ParamIndex();
  // In a VST3 host a right click on a bound control opens the host's menu instead of a drag. The
  // capture is released and no edit is begun; the menu gets the window coordinates, not the layout
  // ones.
  if (plugin_ && plugin_->ApiKind() == kFormatVST3 && mods.right && param >= 0) {
    DropCapture();
    plugin_->ShowHostParameterMenu(param, windowX, windowY);
    return false;
  }
  if (plugin_ && param >= 0) {
    // The edit opens before the control sees the press, so that changes made in OnButtonDown
    // already belong to it. HandleButtonUp ends it after OnButtonUp.
    plugin_->BeginHostEdit(param);
    openEditIndex_ = param;
  }
  control.OnButtonDown(x, y, mods);
  return true;
}

void IGraphics::HandleDrag(int windowX, int windowY, const MouseModifiers& mods) {
  if (captureIndex_ < 0) return;
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  // Movement since the last drag event in layout units: from (40, 50) to (43, 48) gives dx = 3 and
  // dy = -2. A window move too small to change the layout position is not passed on.
  const int dx = x - lastMouseX_, dy = y - lastMouseY_;
  if (dx == 0 && dy == 0) return;
  lastMouseX_ = x;
  lastMouseY_ = y;
  controls_[std::size_t(captureIndex_)]->OnDrag(x, y, dx, dy, mods);
}

void IGraphics::HandleButtonUp(int windowX, int windowY, const MouseModifiers& mods) {
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  // Looked up before the capture is dropped, so the release reaches the control that was pressed
  // even when the pointer has left it.
  const int c = ControlAt(x, y, false);
  DropCapture();
  if (c >= 0) controls_[std::size_t(c)]->OnButtonUp(x, y, mods);
  EndOpenEdit();
  HoverAt(x, y, mods);  // the pointer may have left the control during the drag
}

bool IGraphics::HandleDoubleClick(int windowX, int windowY, const MouseModifiers& mods) {
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  DropCapture();
  const int c = ControlAt(x, y, false);
  if (c < 0) return false;
  IControl& control = *controls_[std::size_t(c)];
  // Such a control gets a second press in place of a double click, and is captured so that a drag
  // can follow. The result is true only in this case.
  if (control.DoubleClickAsPress()) {
    Capture(c, x, y);
    control.OnButtonDown(x, y, mods);
    return true;
  }
  control.OnDoubleClick(x, y, mods);
  return false;
}

void IGraphics::HandleWheel(int windowX, int windowY, const MouseModifiers& mods, int notches) {
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  const int c = ControlAt(x, y, false);
  if (c >= 0) controls_[std::size_t(c)]->OnWheel(x, y, mods, notches);
}

bool IGraphics::HandleKey(int windowX, int windowY, int keyCode) {
  const int x = LayoutX(windowX), y = LayoutY(windowY);
  TakePluginValues();
  const int c = ControlAt(x, y, false);
  // Index 0, where SetBackground puts the picture, gets no keys.
  return c > 0 && controls_[std::size_t(c)]->OnKey(x, y, keyCode);
}

void IGraphics::HandleMouseOver(int windowX, int windowY, const MouseModifiers& mods) {
  HoverAt(LayoutX(windowX), LayoutY(windowY), mods);
}

void IGraphics::HoverAt(int x, int y, const MouseModifiers& mods) {
  const int c = ControlAt(x, y, true);
  // The old control is told of the leave before the new one is hovered. HandleMouseOut resets the
  // index, so it is set afterwards. OnHover is repeated on each move, even within the same
  // control.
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
    // Comes before the NeedsRedraw test, so a control that marks itself dirty here is painted in
    // the same tick.
    control->OnIdle();
    if (!control->NeedsRedraw()) continue;
    // Adds to what the caller passed in. Hidden controls count too, so the place a control has
    // just vacated is repainted.
    rect = rect.Union(control->GetRect());
    any = true;
  }
  return any;
}

bool IGraphics::PaintArea(const Rect& area) {
  EnsureBackBuffer();
  if (controls_.empty()) return true;
  TakePluginValues();
  // The bitmap and fill calls made from Render clip to this rectangle, so it must be set before
  // the loop.
  drawRect_ = area;
  for (const auto& control : controls_)
    if (!control->IsHidden() && area.Intersects(control->GetRect())) control->Render(*this);
  // Controls outside the area are marked clean as well, so the area passed in has to cover
  // whatever is dirty, as the union from CollectDirty does.
  for (const auto& control : controls_) control->MarkClean();
  return PresentArea(area);
}

void IGraphics::MarkAllDirty() {
  // False asks for a repaint only; no value is pushed to the plug-in.
  for (const auto& control : controls_) control->MarkDirty(false);
}

bool IGraphics::BlitBitmap(const BitmapRef& ref, const Rect& dest, int srcX, int srcY, const BlendMode* blend) {
  if (scale_ != 1.0) return BlitScaled(ref, dest, srcX, srcY, blend);
  const Rect r = dest.Intersection(drawRect_);
  if (r.Empty() || !ref.image || !backBuffer_) return true;
  // The source moves by as much as clipping cut off: with dest.L = 10 and r.L = 25 it starts 15
  // pixels further right.
  const int sx = srcX + (r.L - dest.L), sy = srcY + (r.T - dest.T);
  const float weight = blend ? blend->weight : 1.0f;
  if (blend && blend->kind == BlendOpaque)
    CopyImage(*backBuffer_, r.L, r.T, *ref.image, sx, sy, r.W(), r.H(), weight);
  else
    BlendImage(*backBuffer_, r.L, r.T, *ref.image, sx, sy, r.W(), r.H(), weight);
  return true;
}

// Finds or makes the copy of a strip for the current scale. The double-size copy comes first, from
// its own art or by enlarging the stored image, and other scales are resampled from it. Each
// result is cached under its percentage, so the work is done once per image and scale.
const Image* IGraphics::ScaledImage(const BitmapRef& ref) {
  if (!ref.image) return nullptr;
  const int count = ref.frameCount < 1 ? 1 : ref.frameCount;
  const int frameWidth = ref.framesHorizontal ? ref.width / count : ref.width;
  const int frameHeight = ref.framesHorizontal ? ref.height : ref.height / count;
  BitmapCache& cache = BitmapCache::Instance();
  const int percent = int(std::lround(scale_ * 100.0));
  if (const Image* scaled = cache.Find(ref.resourceId, percent)) return scaled;
  const Image* doubled = cache.Find(ref.resourceId, 200);
  if (!doubled) {
    // The suffix goes before the extension: "knob.png" becomes "knob-2x.png", and "knob" becomes
    // "knob-2x".
    const std::size_t dot = ref.name.rfind('.');
    const std::string name =
        dot == std::string::npos ? ref.name + "-2x" : ref.name.substr(0, dot) + "-2x" + ref.name.substr(dot);
    std::unique_ptr<Image> art = LoadPngResource(ref.resourceId + kDoubleSizeResourceOffset, name.c_str());
    // Without art at twice the size (or of the wrong size) the image itself is enlarged.
    if (!art || art->Width() != 2 * ref.width || art->Height() != 2 * ref.height)
      art = ResampleStrip(*ref.image, count, ref.framesHorizontal, 2 * frameWidth, 2 * frameHeight);
    doubled = cache.Insert(ref.resourceId, std::move(art), 200);
  }
  if (percent == 200 || !doubled) return doubled;
  // The frame size is rounded first and handed over together with the count, which gives the
  // whole-frame layout that BlitScaled computes its offsets from.
  return cache.Insert(ref.resourceId,
                      ResampleStrip(*doubled, count, ref.framesHorizontal, ScaledEdge(frameWidth, scale_),
                                    ScaledEdge(frameHeight, scale_)),
                      percent);
}

bool IGraphics::BlitScaled(const BitmapRef& ref, const Rect& dest, int srcX, int srcY, const BlendMode* blend) {
  const Image* image = ScaledImage(ref);
  if (!image || !backBuffer_ || srcX < 0 || srcY < 0) return true;
  const int count = ref.frameCount < 1 ? 1 : ref.frameCount;
  const int frameWidth = ref.framesHorizontal ? ref.width / count : ref.width;
  const int frameHeight = ref.framesHorizontal ? ref.height : ref.height / count;
  if (frameWidth <= 0 || frameHeight <= 0) return true;
  // The source offset is a frame's origin plus an offset within the frame:
  // frames are scaled whole, the offset like an edge.
  const int scaledFrameWidth = ScaledEdge(frameWidth, scale_), scaledFrameHeight = ScaledEdge(frameHeight, scale_);
  // The integer division picks the frame: srcY = 130 with frames 64 high is frame 2, remainder 2,
  // so at a scaled height of 96 the frame starts at 192. Scaling 130 directly would let the
  // rounding error of each frame add up along the strip.
  const int frameLeft = srcX / frameWidth * scaledFrameWidth, frameTop = srcY / frameHeight * scaledFrameHeight;
  const Rect target = ScaledRect(dest, scale_);
  const Rect r = target.Intersection(ScaledRect(drawRect_, scale_));
  if (r.Empty()) return true;
  const int sx = frameLeft + ScaledEdge(srcX % frameWidth, scale_) + (r.L - target.L);
  const int sy = frameTop + ScaledEdge(srcY % frameHeight, scale_) + (r.T - target.T);
  // A rect rounded one pixel larger than its frame stops at the frame's edge.
  const int w = std::min(r.W(), frameLeft + scaledFrameWidth - sx);
  const int h = std::min(r.H(), frameTop + scaledFrameHeight - sy);
  if (w <= 0 || h <= 0) return true;
  const float weight = blend ? blend->weight : 1.0f;
  if (blend && blend->kind == BlendOpaque)
    CopyImage(*backBuffer_, r.L, r.T, *image, sx, sy, w, h, weight);
  else
    BlendImage(*backBuffer_, r.L, r.T, *image, sx, sy, w, h, weight);
  return true;
}

void IGraphics::FillRect(const Rect& rect, const Color& color) {
  const Rect r = ScaledRect(rect.Intersection(drawRect_), scale_);
  if (!r.Empty() && backBuffer_) FillArea(*backBuffer_, r.L, r.T, r.W(), r.H(), color.Packed());
}

bool IGraphics::RenderText(TextStyle& style, const char* text, Rect& rect, bool measureOnly) {
  if (scale_ == 1.0) return RenderTextInto(backBuffer_.get(), style, text, rect, measureOnly);
  // The font at the scaled size; the style keeps its own for factor 1.
  TextStyle scaled = style;
  // The cached font belongs to the unscaled size, so the copy starts without one and looks up its
  // own.
  scaled.size = ScaledEdge(style.size, scale_);
  scaled.cachedFont = nullptr;
  Rect where = ScaledRect(rect, scale_);
  if (!RenderTextInto(backBuffer_.get(), scaled, text, where, measureOnly)) return false;
  // Measuring worked in scaled pixels, so the result is converted back to layout units. With empty
  // text the caller's rect stays untouched.
  if (measureOnly && text && *text) rect = LogicalCover(where, scale_);
  return true;
}

void IGraphics::PromptForValue(IControl* control, const IParam* param, const Rect& rect) {
  if (!control || !param) return;
  const ParamKind kind = param->Kind();
  // Choices and switches with named values get a menu; everything else gets the entry box, whose
  // text comes back through CommitEnteredText.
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
    // Items are added in the order of values 0 to count - 1, so an item's index is its value and
    // can be normalized directly below. A value without a name still gets an empty item, which
    // keeps the later indexes right.
    const char* text = "";
    for (const auto& named : param->NamedValues())
      if (named.value == i) {
        text = named.text.Get();
        break;
      }
    choices.AddItem(text, std::strcmp(text, current) == 0 ? MenuItemTicked : 0);
  }
  // A dismissed menu returns null and the value stays as it is.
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
    // The display shows such a parameter with its sign reversed, so a typed "-6" means a value of
    // 6.
    if (param->NegateDisplay()) value = -value;
  }
  control->ApplyUserValue(param->NormalizeValue(value));
}

}  // namespace tamblor
