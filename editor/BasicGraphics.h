#pragma once

#include <memory>
#include <span>
#include <string>

#include "editor/IGraphics.h"

namespace tamblor {

// A surface on a platform whose window-level services (message boxes,
// folders, file and colour dialogs, links, the clipboard, moving the
// pointer) the editor does without: each gives the empty answer. The images
// come from the bytes pngSource gives for a resource id.
class BasicGraphics : public IGraphics {
 public:
  // The PNG bytes of the image with that resource id; empty when there is none.
  using PngSource = std::span<const unsigned char> (*)(int resourceId);

  using IGraphics::IGraphics;

  PngSource pngSource = nullptr;  // null: the surface has no images

  int ShowMessage(const char* /*text*/, const char* /*caption*/, int /*type*/) override { return 0; }
  void HostFolder(std::string& out) override { out.clear(); }
  void ModuleFolder(std::string& out) override { out.clear(); }
  void DesktopFolder(std::string& out) override { out.clear(); }
  void AppDataFolder(std::string& out, bool /*allUsers*/) override { out.clear(); }
  void AskForFile(std::string& out, int /*action*/, std::string& /*folder*/, const char* /*extensions*/) override {
    out.clear();
  }
  bool AskForColor(Color& /*color*/, const char* /*title*/) override { return false; }
  bool OpenLink(const char*, const char*, const char*, const char*) override { return false; }
  bool ClipboardText(std::string& out) override {
    out.clear();
    return false;
  }
  void HidePointer() override { pointerHidden_ = true; }
  void RestorePointer() override { pointerHidden_ = false; }
  std::unique_ptr<Image> LoadPngResource(int resourceId, const char* name) override;
};

}  // namespace tamblor
