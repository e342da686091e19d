#pragma once

// What the plug-in base needs from its editor surface. The graphics surface
// implements it; the base owns the surface once it is attached.
class IEditorSurface {
public:
  virtual ~IEditorSurface() = default;
  // Shows a parameter's value on the controls bound to it.
  virtual void ShowParameterValue(int index, double value, bool isNormalized) = 0;
  // Creates the drawing buffers.
  virtual void PrepareBuffers() = 0;
};
