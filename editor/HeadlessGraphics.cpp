/*
 * Stands in for a window by storing what would be shown in public members. Tick collects the dirty
 * area and paints it, which ends in PresentArea; BeginTextEntry opens an entry that
 * CommitTextEntry later closes and applies.
 */
#include "editor/HeadlessGraphics.h"

namespace tamblor {

Rect HeadlessGraphics::Tick() {
  Rect area;
  if (CollectDirty(area)) PaintArea(area);
  return area;
}

void HeadlessGraphics::CommitTextEntry(const char* text) {
  if (!textEntry) return;
  // Copied first, since the reset destroys the control and parameter pointers still needed below.
  const TextEntry entry = *textEntry;
  textEntry.reset();
  CommitEnteredText(entry.control, entry.param, text);
}

bool HeadlessGraphics::PresentArea(const Rect& area) {
  presented.push_back(area);
  return true;
}

PopupMenu* HeadlessGraphics::RunMenu(PopupMenu& menu, const Rect& area) {
  MenuRequest request{{}, -1, area};
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    request.items.push_back(menu.items[i].text);
    if (menu.items[i].flags & MenuItemTicked) request.tickedItem = int(i);
  }
  menus.push_back(std::move(request));
  // The request is recorded even when the answer is dismissed or out of range.
  if (menuAnswer < 0 || std::size_t(menuAnswer) >= menu.items.size()) return nullptr;
  menu.chosenIndex = menuAnswer;
  return &menu;
}

void HeadlessGraphics::BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect,
                                      const char* initialText, const IParam* param) {
  textEntry = TextEntry{control, param, rect, initialText ? initialText : "", style};
}

}  // namespace tamblor
