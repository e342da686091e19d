#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/BasicGraphics.h"
#include "framework/EditorKey.h"

namespace tamblor {

// The editor surface in an X11 child window of a host's window, through Xlib
// (and MIT-SHM where the server offers it), on a connection of its own to the
// display that DISPLAY names. It has no thread and no timer of its own: the
// host watches ConnectionFd and calls OnReadable when it is readable, and
// calls Tick every TickMilliseconds. Every call below, and every callback of
// the surface's controls, runs on the host's user-interface thread; the
// surface owns the window and the connection, the caller owns the surface.
//
// It knows nothing of plug-in formats, so a VST 3 view, an LV2 UI or a CLAP
// GUI can each drive it with their host's run loop. Mouse: button 1 drives
// the controls (a second press within 400 ms and 4 pixels is a double-click),
// button 3 asks the host for its parameter menu, buttons 4 and 5 are wheel
// notches; the pointer is grabbed while a button is held. Value entry is a
// box drawn into the panel that takes the keyboard focus while it is open.
//
// Scale: the factor the host gives (SetScale), else the one the X server's
// Xft.dpi resource asks for (96 dpi is 1); a new factor while the window is
// open resizes it (and its image) in place.
class IGraphicsX11 : public BasicGraphics {
 public:
  IGraphicsX11(IEffectBase* plugin, int width, int height, int frameRate);
  // Closes the window.
  ~IGraphicsX11() override;

  // Opens the editor as a mapped child window (the editor's size, at 0, 0)
  // of the X window `parent`, with _XEMBED_INFO set; an open window is closed
  // first. False, with nothing created and no connection left open, when the
  // display cannot be reached, the parent does not exist or its visual is not
  // TrueColor of depth 24 or 32 with 32-bit pixels.
  bool Open(unsigned long parent);
  // The connection's file descriptor while the window is open, else −1.
  int ConnectionFd() const override;
  // The descriptor is readable: handles every event that has arrived.
  void OnReadable() override;
  // The periodic tick: handles pending events, ends a confirmed or cancelled
  // value entry, then repaints what became dirty and puts it on the screen.
  void Tick();
  void OnHostTick() override { Tick(); }
  int TickMilliseconds() const override { return 1000 / (FrameRate() > 0 ? FrameRate() : 25); }
  // A key press, from the window or forwarded by the host (character: the
  // typed character for EditorKey::Character, Latin-1). True when the editor
  // took it; other keys are the host's. The window itself listens for keys
  // only while the value entry box is open, so other keys travel on to the
  // host's window as X delivers them.
  bool HandleKeyDown(EditorKey key, unsigned character) override;
  // Destroys the window and closes the connection; nothing when closed.
  void Close();
  // The child window's id, or 0 when closed.
  unsigned long Window() const;

  // Where LoadPngResource finds the images (before the first image is loaded).
  void SetPngSource(PngSource source) { pngSource = source; }

  // IGraphics. A factor from the host overrides the display's from now on.
  void SetScale(double factor) override;
  // The window's size at the host's factor, or before it gives one, at the display's.
  int EditorWidth() const override;
  int EditorHeight() const override;
  // The surface has no native menu: RunMenu answers "nothing
  // chosen" (this editor shows none).
  bool PresentArea(const Rect& area) override;
  void CancelTextEntry() override;
  std::string BackendName() override { return "X11"; }
  PopupMenu* RunMenu(PopupMenu& menu, const Rect& area) override;
  void BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                      const IParam* param) override;
  // The parent is an X window id in a pointer's bits; the answer is the
  // child's id the same way, or null.
  NativeWindowHandle OpenEditorWindow(NativeWindowHandle parent) override;
  void CloseEditorWindow() override { Close(); }
  NativeWindowHandle NativeWindow() override;

 private:
  struct Connection;
  struct Entry;

  // The button events' fields that the editor reads.
  struct Button {
    unsigned number;
    int x, y;
    unsigned state;  // buttons and modifiers held before the event
    unsigned long time;
  };

  void HandleEvents();
  void OnButtonPress(const Button& button);
  void OnButtonRelease(const Button& button);
  void OnExposed(const Rect& area, bool last);
  // Puts the back buffer's pixels of `pixels` (screen pixels) on the screen.
  void PresentPixels(const Rect& pixels);
  // The factor the display asks for, asked once.
  double DisplayScale() const;
  void EndTextEntry();
  void DrawEntryBox();

  std::unique_ptr<Connection> connection_;
  std::unique_ptr<Entry> entry_;
  Rect exposed_;
  unsigned long lastPressTime_ = 0;
  int lastPressX_ = 0, lastPressY_ = 0;
  bool pressCanDouble_ = false;
  bool dragging_ = false;
  bool hostGaveScale_ = false;
  mutable std::optional<double> displayScale_;
};

}  // namespace tamblor
