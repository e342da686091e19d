#pragma once

namespace tamblor {

class IEffectBase;

// Gives the effect the editor surface its module shows: the Tamblor editor
// (effect/editor/AttachTamblorEditor.cpp), or none in a module without one
// (effect/WithoutEditor.cpp). The library a module links decides.
void AttachTamblorEditor(IEffectBase& effect);

}  // namespace tamblor
