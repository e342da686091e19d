#pragma once

namespace tamblor {

// What the plug-in base needs from its editor surface. The graphics surface
// implements it; the base owns the surface once it is attached.
class IEditorSurface {
 public:
  virtual ~IEditorSurface() = default;
  // Shows a parameter's value on the controls bound to it. Any thread, audio
  // included, often under ParameterLock: must not allocate, block or call back.
  virtual void ShowParameterValue(int index, double value, bool isNormalized) = 0;
  // Makes a normalized value the default that the controls bound to the
  // parameter return to (a double-click). Main thread, from initialize.
  virtual void SetParameterDefault(int /*index*/, double /*normalized*/) {}
  // Creates the drawing buffers. Main thread, from AttachEditor under
  // ParameterLock; allocates.
  virtual void PrepareBuffers() = 0;
  // The editor's native window inside the host's parent window, or null when
  // the surface makes none; CloseEditorWindow closes it again. Main thread,
  // from the view, outside ParameterLock; they may allocate and call the system.
  virtual void* OpenEditorWindow(void* /*parent*/) { return nullptr; }
  virtual void CloseEditorWindow() {}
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
