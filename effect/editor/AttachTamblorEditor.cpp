/*
 * Builds the editor around the effect, then moves it into that same effect.
 */
#include "effect/TamblorEditorAttachment.h"
#include "effect/editor/TamblorEditor.h"
#include "framework/IEffectBase.h"

namespace tamblor {

void AttachTamblorEditor(IEffectBase& effect) { effect.AttachEditor(BuildTamblorEditor(effect)); }

}  // namespace tamblor
