#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tamblor {

class PopupMenu;

enum PopupMenuItemFlags { MenuItemDisabled = 1, MenuItemTitle = 2, MenuItemTicked = 4, MenuItemSeparator = 8 };

struct PopupMenuItem {
  std::string text;
  std::unique_ptr<PopupMenu> submenu;
  int flags = 0;
};

// A menu shown by the window: numbering kind 0 none, 1 "%1d: %s", 2 "%02d: %s",
// 3 "%03d: %s"; chosenIndex is the item picked, −1 while none.
class PopupMenu {
 public:
  int numbering = 0;
  int chosenIndex = -1;
  std::vector<PopupMenuItem> items;

  void AddItem(std::string text, int flags = 0) { items.push_back(PopupMenuItem{std::move(text), nullptr, flags}); }
};

}  // namespace tamblor
