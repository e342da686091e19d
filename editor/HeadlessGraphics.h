#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/BasicGraphics.h"

namespace tamblor {

// A surface without a window, for tools and tests: it paints into its back
// buffer and records the value entries and menus that a window would show.
// A menu is answered with menuAnswer (−1: dismissed).
class HeadlessGraphics : public BasicGraphics {
 public:
  struct TextEntry {
    IControl* control;
    const IParam* param;
    Rect rect;
    std::string initialText;
    TextStyle style;
  };
  struct MenuRequest {
    std::vector<std::string> items;
    int tickedItem;  // −1 when none is ticked
    Rect area;
  };

  using BasicGraphics::BasicGraphics;

  // One timer tick: paints the union of the dirty controls; returns that
  // area (empty when nothing was dirty).
  Rect Tick();
  // What the window does when the user confirms the entry box with text.
  void CommitTextEntry(const char* text);

  std::optional<TextEntry> textEntry;  // the open entry box, if any
  std::vector<MenuRequest> menus;
  std::vector<Rect> presented;
  int menuAnswer = -1;

  bool PresentArea(const Rect& area) override;
  void CancelTextEntry() override { textEntry.reset(); }
  PopupMenu* RunMenu(PopupMenu& menu, const Rect& area) override;
  void BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                      const IParam* param) override;
  NativeWindowHandle OpenEditorWindow(NativeWindowHandle /*parent*/) override { return nullptr; }
  void CloseEditorWindow() override {}
  NativeWindowHandle NativeWindow() override { return nullptr; }
};

}  // namespace tamblor
