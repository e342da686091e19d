#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/BitmapRef.h"
#include "editor/BlendMode.h"
#include "editor/IControl.h"
#include "editor/Image.h"
#include "editor/MouseModifiers.h"
#include "editor/PopupMenu.h"
#include "editor/Rect.h"
#include "editor/ScaleFactor.h"
#include "editor/TextStyle.h"
#include "framework/IEditorSurface.h"
#include "framework/RelaxedAtomic.h"

namespace tamblor {

class IEffectBase;
class IParam;

using NativeWindowHandle = void*;

// The image that LoadStrip's resource id names, drawn at twice the size, is
// the resource with the id this much higher, and its name has "-2x" before
// the extension (metal.png, metal-2x.png).
inline constexpr int kDoubleSizeResourceOffset = 100;

// The window-system-neutral editor surface: the ordered controls (drawing
// order; the last hit wins), the back buffer everything is drawn into, the
// mouse and key dispatch, and dirty-area repainting. Platform classes supply
// the window operations. Everything runs on the user-interface thread except
// ShowParameterValue, which only posts values to the controls' mailboxes and
// off that thread is called under the plug-in's ParameterLock.
//
// The layout (the controls' rects, the size given at construction) is in
// the editor's own pixels; the back buffer and the window are in screen
// pixels, Scale() times as many. The surface maps between the two where the
// controls draw (BlitBitmap, RenderText) and where the window hands it the
// pointer (the Handle operations), so controls know nothing of the scale.
class IGraphics : public IEditorSurface {
 public:
  IGraphics(IEffectBase* plugin, int width, int height, int frameRate);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Window operations.
  virtual bool PresentArea(const Rect& area) = 0;
  // For a subclass's controls that lay out text; nothing here calls it yet.
  virtual bool MeasureText(TextStyle& style, const char* text, Rect& rect) {
    return RenderText(style, text, rect, true);
  }
  virtual void CancelTextEntry() = 0;
  // Drops every control and the back buffer, then makes a new buffer and asks
  // the host for the new size. Called by a subclass's editor; nothing here
  // calls it yet.
  virtual void ResizeSurface(int width, int height);
  virtual bool HasWindow() { return NativeWindow() != nullptr; }
  virtual std::string BackendName() { return {}; }
  virtual int ShowMessage(const char* text, const char* caption, int type) = 0;
  // The menu holding the chosen item, or null when nothing was chosen.
  virtual PopupMenu* RunMenu(PopupMenu& menu, const Rect& area) = 0;
  virtual void BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                              const IParam* param) = 0;
  virtual void HostFolder(std::string& out) = 0;
  virtual void ModuleFolder(std::string& out) = 0;
  virtual void DesktopFolder(std::string& out) = 0;
  virtual void AppDataFolder(std::string& out, bool allUsers) = 0;
  // For an effect that keeps files per user; this one keeps none.
  virtual void UserAppDataFolder(std::string& out) { AppDataFolder(out, false); }
  virtual void AskForFile(std::string& out, int action, std::string& folder, const char* extensions) = 0;
  virtual bool AskForColor(Color& color, const char* title) = 0;
  virtual bool OpenLink(const char* url, const char* title, const char* confirmText, const char* errorText) = 0;
  NativeWindowHandle OpenEditorWindow(NativeWindowHandle parent) override = 0;
  void CloseEditorWindow() override = 0;
  virtual NativeWindowHandle NativeWindow() = 0;
  virtual bool ClipboardText(std::string& out) = 0;
  virtual void HidePointer() = 0;
  virtual void RestorePointer() = 0;
  // The decoded image of the resource, or null.
  virtual std::unique_ptr<Image> LoadPngResource(int resourceId, const char* name) = 0;

  // IEditorSurface. ShowParameterValue may run on any thread; it does nothing
  // while the surface does not follow the plug-in's values.
  void ShowParameterValue(int index, double value, bool isNormalized) override;
  void SetParameterDefault(int index, double normalized) override;
  // Only notes that the surface will draw: the back buffer (EditorWidth ×
  // EditorHeight, a few hundred KiB) is made when something first paints, so
  // an instance whose editor is never shown holds none.
  void PrepareBuffers() override;
  // The size of the window, in screen pixels.
  int EditorWidth() const override { return ScaledEdge(width_, scale_); }
  int EditorHeight() const override { return ScaledEdge(height_, scale_); }
  // False, with the scale as it was, for a factor that is no positive number.
  bool SetContentScale(double factor) override;

  // Draws from now on at the supported factor nearest to `factor` (see
  // NearestScaleFactor): a new back buffer when there is one, every control
  // dirty. The art is drawn from the images at twice the size, scaled down
  // for the fractions. UI thread.
  virtual void SetScale(double factor);
  double Scale() const { return scale_; }

  // Building the editor.
  void SetBackground(int resourceId, const char* name);
  // The strip from the BitmapCache, decoded on a miss. An image that cannot
  // be loaded gives a ref without image and of size 0 × 0, which draws
  // nothing. A frame count below 1 counts as 1. At a scale other than 1 the
  // ref's resource id picks the scaled copies.
  BitmapRef LoadStrip(int resourceId, const char* name, int frameCount);
  // Takes ownership; returns the control.
  IControl* AddControl(std::unique_ptr<IControl> control);

  // Dispatch from the window, in window-client (screen) pixels.
  // True when a control captured the mouse.
  bool HandleButtonDown(int x, int y, const MouseModifiers& mods);
  void HandleButtonUp(int x, int y, const MouseModifiers& mods);
  void HandleDrag(int x, int y, const MouseModifiers& mods);
  // True when the window is to capture the mouse.
  bool HandleDoubleClick(int x, int y, const MouseModifiers& mods);
  void HandleWheel(int x, int y, const MouseModifiers& mods, int notches);
  bool HandleKey(int x, int y, int keyCode);
  // The pointer moved to (x, y) without a drag: the control under it hears
  // OnHover, the one it left OnLeave. While a control holds the mouse, the
  // pointer stays over that one.
  void HandleMouseOver(int x, int y, const MouseModifiers& mods);
  // The pointer left the window.
  void HandleMouseOut();
  // The captured control, else the topmost visible, hittable control at the
  // point (in the editor's own pixels), or −1.
  int ControlAt(int x, int y, bool forHover);

  // Painting, driven by the window's timer. CollectDirty is the timer's tick:
  // every control hears OnIdle, then the dirty ones are collected.
  bool CollectDirty(Rect& rect);
  bool PaintArea(const Rect& area);
  // Marks every control dirty (a newly opened window paints everything).
  void MarkAllDirty();

  // Drawing, for controls. A null blend composites with alpha at weight 1.
  bool BlitBitmap(const BitmapRef& ref, const Rect& dest, int srcX, int srcY, const BlendMode* blend);
  bool RenderText(TextStyle& style, const char* text, Rect& rect, bool measureOnly);
  // The colour laid over the rect with its alpha, within the paint's clip.
  void FillRect(const Rect& rect, const Color& color);
  void PromptForValue(IControl* control, const IParam* param, const Rect& rect);

  // UI thread: applies the values the plug-in posted to the controls.
  void TakePluginValues();
  // UI thread: sets every control to its parameter's current value, whether
  // the surface follows the values or not (posted under ParameterLock, so
  // that no value posted meanwhile is overtaken by an older one, then taken).
  void ShowCurrentValues();

  IEffectBase* Plugin() const { return plugin_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FrameRate() const { return frameRate_; }
  int ControlCount() const { return int(controls_.size()); }
  IControl* Control(int index) const { return controls_[std::size_t(index)].get(); }
  int CaptureIndex() const { return captureIndex_; }
  // Null until the first paint after PrepareBuffers, and again once a window
  // closes. EditorWidth × EditorHeight.
  const Image* BackBuffer() const { return backBuffer_.get(); }
  // The back buffer, made now if PrepareBuffers was called and there is none
  // yet (for a picture drawn without a window); null before PrepareBuffers.
  Image* EnsureBackBuffer();

 protected:
  // What the window does with the text typed into the entry box: for a switch
  // or choice parameter the named value with that text (0 when none), else
  // the leading decimal number (0 when none, negated for a negated display),
  // applied to the control as a user value; without a parameter the control
  // gets the text itself.
  static void CommitEnteredText(IControl* control, const IParam* param, const char* text);

  // Forgets the control that owns the mouse between press and release.
  void DropCapture();
  // A surface with a window follows the plug-in's values only while the
  // window is open, so a host's automation costs the audio thread nothing
  // here meanwhile; following again shows the current values. UI thread.
  void FollowPluginValues(bool follow);
  // For a window that draws its own widgets over the controls; null until the first paint.
  Image* MutableBackBuffer() { return backBuffer_.get(); }
  // Frees the back buffer when the last window closes; the next paint makes
  // a new one. Painting and the buffer are the UI thread's alone.
  void ReleaseBackBuffer() { backBuffer_.reset(); }

  bool pointerHidden_ = false;
  int savedPointerX_ = -1, savedPointerY_ = -1;

 private:
  void Capture(int index, int x, int y);
  // HandleMouseOver in the editor's own pixels.
  void HoverAt(int x, int y, const MouseModifiers& mods);
  // The point of the window's pixel (x, y) in the editor's own pixels.
  int LayoutX(int windowX) const { return LogicalCoordinate(windowX, scale_); }
  int LayoutY(int windowY) const { return LogicalCoordinate(windowY, scale_); }
  // The image the ref's frames are drawn from at the current scale, made and
  // cached on first use; null when there is none.
  const Image* ScaledImage(const BitmapRef& ref);
  bool BlitScaled(const BitmapRef& ref, const Rect& dest, int srcX, int srcY, const BlendMode* blend);
  // Ends the host edit that the last press began, if any. The host hears one
  // end for every begin: a release that follows a right press (host menu) or
  // a press on a control without parameter sends none.
  void EndOpenEdit();
  void PostValue(int index, double value, bool isNormalized);

  IEffectBase* plugin_;
  std::vector<std::unique_ptr<IControl>> controls_;
  Rect drawRect_;
  std::unique_ptr<Image> backBuffer_;
  bool buffersWanted_ = false;
  int width_, height_, frameRate_;
  double scale_ = 1.0;
  int captureIndex_ = -1;
  int lastMouseX_ = 0, lastMouseY_ = 0;
  int openEditIndex_ = -1;  // parameter whose host edit a press began
  int hoverIndex_ = -1;     // control the pointer is over
  RelaxedAtomic<bool> followsValues_{true};
};

}  // namespace tamblor
