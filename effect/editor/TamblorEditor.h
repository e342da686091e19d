#pragma once

#include <memory>

#include "editor/HeadlessGraphics.h"
#include "editor/IGraphics.h"

namespace tamblor {

class IEffectBase;

inline constexpr int kTamblorEditorWidth = 1158;
inline constexpr int kTamblorEditorHeight = 155;
inline constexpr int kTamblorEditorFrameRate = 25;
// The Windows editor window's class and title.
inline constexpr wchar_t kTamblorWindowClass[] = L"TamblorWndClass";
inline constexpr wchar_t kTamblorWindowTitle[] = L"Tamblor";

// The effect's editor: the metal panel (its captions are part of the image),
// eleven knobs in a row on a pitch of 103 pixels from x = 27 with their
// value texts beneath (seven always, four while the pointer is over the knob
// or it is dragged), and the gain-reduction meter in the top strip. The
// surface is ready to be handed to AttachEditor; the layout never changes
// afterwards.
std::unique_ptr<IGraphics> BuildTamblorEditor(IEffectBase& plugin);
// The same panel and knobs on a surface of the caller's (of the editor's size).
void LayOutTamblorEditor(IGraphics& surface, IEffectBase& plugin);
// The same panel on a surface without a window, attached to the plug-in in
// place of its own (for tools, tests and benchmarks); the plug-in owns it.
HeadlessGraphics& AttachHeadlessTamblorEditor(IEffectBase& plugin);

}  // namespace tamblor
