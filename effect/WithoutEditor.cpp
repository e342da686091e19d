// The module shows no editor: the effect gets no surface.
#include "effect/TamblorEditorAttachment.h"

namespace tamblor {

void AttachTamblorEditor(IEffectBase&) {}

}  // namespace tamblor
