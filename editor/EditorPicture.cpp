/*
 * Renders an effect's editor into its back buffer and saves that as a PNG: the current values are
 * applied first, then the full surface is painted and written.
 */
#include "editor/EditorPicture.h"

#include "editor/IGraphics.h"
#include "editor/PngWriter.h"
#include "framework/IEffectBase.h"

namespace tamblor {

bool WriteEditorPicture(IEffectBase& effect, const char* path) {
  auto* surface = dynamic_cast<IGraphics*>(effect.EditorSurface());
  if (!surface || !surface->EnsureBackBuffer()) return false;
  surface->ShowCurrentValues();
  surface->MarkAllDirty();
  surface->PaintArea(Rect{0, 0, surface->Width(), surface->Height()});
  return WritePng(*surface->BackBuffer(), path);
}

}  // namespace tamblor
