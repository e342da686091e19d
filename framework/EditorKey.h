#pragma once

namespace tamblor {

// A key press as the editor takes it, whichever way it arrived (the window's
// own key events or a host that forwards keys to the plug-in).
enum class EditorKey { Character, Enter, Escape, Backspace, Space, Left, Right, Up, Down, Other };

}  // namespace tamblor
