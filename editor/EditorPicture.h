#pragma once

namespace tamblor {

class IEffectBase;

// Paints the whole editor attached to the effect, at the values the effect
// holds now, and writes it as a PNG file. For tools: it paints on the calling
// thread, so no window of that editor may be painting at the same time. False when the effect has no
// graphics surface attached or the file cannot be written.
bool WriteEditorPicture(IEffectBase& effect, const char* path);

}  // namespace tamblor
