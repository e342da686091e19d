#pragma once

#include "framework/EditorKey.h"

namespace tamblor {

// What the plug-in base and the format adapters need from the editor
// surface: its values, its size, and its window embedded in a host's. The
// graphics surface implements it; the base owns the surface once it is
// attached. The adapters reach the editor through this interface only.
class IEditorSurface {
 public:
  virtual ~IEditorSurface() = default;
  // Shows a parameter's value on the controls bound to it. Any thread, audio
  // included, often under ParameterLock: must not allocate, block or call back.
  virtual void ShowParameterValue(int index, double value, bool isNormalized) = 0;
  // Makes a normalized value the default that the controls bound to the
  // parameter return to (a double-click). Main thread, from initialize.
  virtual void SetParameterDefault(int /*index*/, double /*normalized*/) {}
  // Readies the surface to draw; a surface may make its drawing buffers only
  // when it first paints. Main thread, from AttachEditor under ParameterLock;
  // may allocate.
  virtual void PrepareBuffers() = 0;
  // The editor's native window inside the host's parent window (an X window
  // id in a pointer's bits on X11), or null when the surface makes none;
  // CloseEditorWindow closes it again. Main thread, from the view, outside
  // ParameterLock; they may allocate and call the system.
  virtual void* OpenEditorWindow(void* /*parent*/) { return nullptr; }
  virtual void CloseEditorWindow() {}
  // A window that the host's loop drives: the period at which the host calls
  // OnHostTick (0 for a window with its own timer), and the descriptor of its
  // connection while the window is open (-1 for none), after which the host
  // calls OnReadable when it is readable. Main thread; they never block.
  virtual int TickMilliseconds() const { return 0; }
  virtual void OnHostTick() {}
  virtual int ConnectionFd() const { return -1; }
  virtual void OnReadable() {}
  // A key the host forwards (character: Latin-1, for EditorKey::Character);
  // true when the editor took it. Main thread.
  virtual bool HandleKeyDown(EditorKey /*key*/, unsigned /*character*/) { return false; }
  // Draws the editor at the host's scale factor (screen pixels per pixel of
  // the layout; the surface takes the nearest it supports). False when the
  // surface does not scale. Main thread; the window's size follows, so the
  // host asks for the size afterwards.
  virtual bool SetContentScale(double /*factor*/) { return false; }
  // The editor's size in screen pixels. Main thread; they never block.
  virtual int EditorWidth() const { return 0; }
  virtual int EditorHeight() const { return 0; }
};

}  // namespace tamblor
