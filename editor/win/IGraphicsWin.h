#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "editor/IGraphics.h"
#include "editor/win/DibCanvas.h"

namespace tamblor {

// The editor surface in a Win32 child window inside the host's window: the
// window class, the repaint timer, painting from the back buffer, mouse and
// key translation, the in-place value entry box and the window-level
// services. Everything runs on the thread that opened the window.
class IGraphicsWin : public IGraphics {
 public:
  enum EntryState { EntryIdle = 0, EntryEditing = 1, EntryRepainted = 2, EntryCancel = 3, EntryCommit = 4 };

  static constexpr UINT_PTR kTimerId = 2;
  static constexpr int kEntryControlId = 99;

  // The module holding the images and owning the window class is the one
  // this code is linked into, unless the effect sets another.
  IGraphicsWin(IEffectBase* plugin, int width, int height, int frameRate);
  ~IGraphicsWin() override;

  void SetModuleInstance(HINSTANCE instance) { moduleInstance_ = instance; }
  // The window class the editor windows of the module share, and their title;
  // set before the first window opens.
  void SetWindowNames(std::wstring windowClass, std::wstring title) {
    windowClass_ = std::move(windowClass);
    windowTitle_ = std::move(title);
  }
  HINSTANCE ModuleInstance() const { return moduleInstance_; }
  HWND EntryBox() const { return entryBox_; }

  // Rects from the surface are in the layout's pixels; the window maps them
  // to its own (screen) pixels by the scale.
  bool PresentArea(const Rect& area) override;
  void CancelTextEntry() override;
  // A new factor resizes an open window to the new size (its position stays).
  void SetScale(double factor) override;
  void ResizeSurface(int width, int height) override;
  bool HasWindow() override { return window_ != nullptr; }
  std::string BackendName() override { return "Windows GDI"; }
  int ShowMessage(const char* text, const char* caption, int type) override;
  PopupMenu* RunMenu(PopupMenu& menu, const Rect& area) override;
  void BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                      const IParam* param) override;
  void HostFolder(std::string& out) override;
  void ModuleFolder(std::string& out) override;
  void DesktopFolder(std::string& out) override;
  void AppDataFolder(std::string& out, bool allUsers) override;
  void AskForFile(std::string& out, int action, std::string& folder, const char* extensions) override;
  bool AskForColor(Color& color, const char* title) override;
  bool OpenLink(const char* url, const char* title, const char* confirmText, const char* errorText) override;
  NativeWindowHandle OpenEditorWindow(NativeWindowHandle parent) override;
  void CloseEditorWindow() override;
  NativeWindowHandle NativeWindow() override { return window_; }
  bool ClipboardText(std::string& out) override;
  void HidePointer() override;
  void RestorePointer() override;
  std::unique_ptr<Image> LoadPngResource(int resourceId, const char* name) override;

 private:
  static LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EntryBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEntryMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimerTick();
  void Paint();
  void EndTextEntry();
  // The window is going away (closed by us or destroyed with its parent).
  void ForgetWindow();
  HWND TopWindow();
  bool EnsureFrontBuffer();

  HINSTANCE moduleInstance_;
  std::wstring windowClass_ = L"EditorWindow";
  std::wstring windowTitle_;
  HWND window_ = nullptr;
  HWND parentWindow_ = nullptr;
  HWND topWindow_ = nullptr;
  std::wstring topWindowClass_;
  HWND entryBox_ = nullptr;
  HFONT entryFont_ = nullptr;
  IControl* entryControl_ = nullptr;
  const IParam* entryParameter_ = nullptr;
  WNDPROC entryBaseProc_ = nullptr;
  EntryState entryState_ = EntryIdle;
  bool watchingLeave_ = false;  // a WM_MOUSELEAVE is asked for
  std::unique_ptr<COLORREF[]> customColors_;
  // The paint in progress: PresentArea copies into it and ends it.
  PAINTSTRUCT paint_{};
  HDC paintDC_ = nullptr;
  // A device-independent copy of the back buffer, BitBlt's source.
  DibCanvas front_;
};

}  // namespace tamblor
