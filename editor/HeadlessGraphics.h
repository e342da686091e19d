#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/IGraphics.h"

namespace tamblor {

// A surface without a window, for tools and tests: it paints into its back
// buffer, loads images from the bytes pngSource gives for a resource id, and
// records the value entries and menus that a window would show. A menu is
// answered with menuAnswer (−1: dismissed).
class HeadlessGraphics : public IGraphics {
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

  // The PNG bytes of the image with that resource id; empty when there is none.
  using PngSource = std::span<const unsigned char> (*)(int resourceId);

  using IGraphics::IGraphics;

  // One timer tick: paints the union of the dirty controls; returns that
  // area (empty when nothing was dirty).
  Rect Tick();
  // What the window does when the user confirms the entry box with text.
  void CommitTextEntry(const char* text);

  std::optional<TextEntry> textEntry;  // the open entry box, if any
  std::vector<MenuRequest> menus;
  std::vector<Rect> presented;
  int menuAnswer = -1;
  PngSource pngSource = nullptr;  // null: the surface has no images

  bool PresentArea(const Rect& area) override;
  void CancelTextEntry() override { textEntry.reset(); }
  int ShowMessage(const char* text, const char* caption, int type) override;
  PopupMenu* RunMenu(PopupMenu& menu, const Rect& area) override;
  void BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                      const IParam* param) override;
  void HostFolder(std::string& out) override { out.clear(); }
  void ModuleFolder(std::string& out) override { out.clear(); }
  void DesktopFolder(std::string& out) override { out.clear(); }
  void AppDataFolder(std::string& out, bool /*allUsers*/) override { out.clear(); }
  void AskForFile(std::string& out, int /*action*/, std::string& /*folder*/, const char* /*extensions*/) override {
    out.clear();
  }
  bool AskForColor(Color& /*color*/, const char* /*title*/) override { return false; }
  bool OpenLink(const char*, const char*, const char*, const char*) override { return false; }
  NativeWindowHandle OpenEditorWindow(NativeWindowHandle /*parent*/) override { return nullptr; }
  void CloseEditorWindow() override {}
  NativeWindowHandle NativeWindow() override { return nullptr; }
  bool ClipboardText(std::string& out) override {
    out.clear();
    return false;
  }
  void HidePointer() override { pointerHidden_ = true; }
  void RestorePointer() override { pointerHidden_ = false; }
  std::unique_ptr<Image> LoadPngResource(int resourceId, const char* name) override;
};

}  // namespace tamblor
