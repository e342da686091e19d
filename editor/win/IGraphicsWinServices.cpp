// The window-level services of the Windows surface: menus, message boxes,
// folders, file and colour dialogs, links and the clipboard.
#include <shlobj.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "editor/win/IGraphicsWin.h"

namespace tamblor {

namespace {

// The path cut after its last backslash; empty without one or when it ends with one.
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr || slash[1] == '\0') return {};
  // The backslash is kept: "C:\Music\host.exe" gives "C:\Music\".
  return std::string(path, std::size_t(slash - path + 1));
}

// A null module stands for the executable of the process, which HostFolder relies on. The limit of
// 255 leaves the last zero of the buffer in place.
std::string ModulePathFolder(HMODULE module) {
  char path[256] = {};
  GetModuleFileNameA(module, path, 255);
  return FolderOf(path);
}

// Gives an empty string on failure. Unlike FolderOf, the result has no backslash at its end.
std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = {};
  return SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path : "";
}

// Native popup menu for the tree; command ids are consecutive over the whole
// tree, each menu's own items first, then its submenus depth first.
struct MenuBuilder {
  struct Range {
    PopupMenu* menu;
    UINT first;
  };
  std::vector<Range> ranges;
  UINT next = 0;

  // Reserves ids for all items of this menu before descending. With three items of which the
  // second opens a submenu of two, the root has ids 0–2 and the submenu 3–4. Separators and
  // submenu items use up an id too, which keeps id minus first equal to the item's index.
  HMENU Build(PopupMenu& menu) {
    HMENU native = CreatePopupMenu();
    const UINT first = next;
    // Keeps a pointer to the caller's menu, so the tree must stay alive and unchanged until Choose
    // has run.
    ranges.push_back({&menu, first});
    next += UINT(menu.items.size());
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
      PopupMenuItem& item = menu.items[i];
      const UINT id = first + UINT(i);
      if (item.flags & MenuItemSeparator) {
        AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
      } else if (item.submenu) {
        // A popup item takes the submenu's handle in place of an id. Once attached, the submenu is
        // destroyed together with its parent.
        AppendMenuA(native, MF_POPUP, reinterpret_cast<UINT_PTR>(Build(*item.submenu)), item.text.c_str());
      } else {
        std::string text = item.text;
        if (menu.numbering >= 1 && menu.numbering <= 3) {
          static const char* const formats[] = {"%1d: %s", "%02d: %s", "%03d: %s"};
          char formatted[512];
          // The number is the item's position, separators included: with numbering 2 the third
          // item "Saw" becomes "03: Saw". Text beyond the buffer is cut.
          std::snprintf(formatted, sizeof formatted, formats[menu.numbering - 1], int(i + 1), item.text.c_str());
          text = formatted;
        }
        UINT flags = MF_STRING;
        if (item.flags & MenuItemDisabled) flags |= MF_GRAYED;
        // Disabled without being greyed: a title cannot be chosen but looks like normal text.
        if (item.flags & MenuItemTitle) flags |= MF_DISABLED;
        if (item.flags & MenuItemTicked) flags |= MF_CHECKED;
        AppendMenuA(native, flags, id, text.c_str());
      }
    }
    return native;
  }

  // Writes the index into the menu that holds the item, which may be a submenu, and returns that
  // menu. Id 4 in a submenu starting at 3 gives index 1.
  PopupMenu* Choose(UINT id) {
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
      if (id >= range->first && id < range->first + range->menu->items.size()) {
        range->menu->chosenIndex = int(id - range->first);
        return range->menu;
      }
    }
    return nullptr;
  }
};

struct WindowSearch {
  const std::wstring* className;
  HWND found;
};

// The first top-level window of this process with the searched class.
BOOL CALLBACK FindProcessWindowOfClass(HWND candidate, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(candidate, &process);
  wchar_t name[256] = {};
  GetClassNameW(candidate, name, 256);
  // TRUE continues the enumeration; the FALSE below ends it at the first match.
  if (process != GetCurrentProcessId() || *search->className != name) return TRUE;
  search->found = candidate;
  return FALSE;
}

// Gives the colour dialog the title passed in its custom data.
UINT_PTR CALLBACK ColorDialogTitleHook(HWND box, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // For WM_INITDIALOG, lParam points to the structure given to ChooseColorA. Returning 0 leaves
    // the message to the dialog's own handling.
    const auto* settings = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    if (const char* text = reinterpret_cast<const char*>(settings->lCustData)) SetWindowTextA(box, text);
  }
  return 0;
}

}  // namespace

PopupMenu* IGraphicsWin::RunMenu(PopupMenu& menu, const Rect& area) {
  if (window_ == nullptr) return nullptr;
  // The menu takes the mouse: the press that opened it ends here.
  DropCapture();
  ReleaseCapture();
  MenuBuilder builder;
  HMENU native = builder.Build(menu);
  POINT corner{ScaledEdge(area.L, Scale()), ScaledEdge(area.B, Scale())};
  ClientToScreen(window_, &corner);
  PopupMenu* chosen = nullptr;
  if (TrackPopupMenu(native, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, corner.x, corner.y, 0, window_, nullptr)) {
    MSG command{};
    if (PeekMessageW(&command, window_, WM_COMMAND, WM_COMMAND, PM_REMOVE) && command.wParam <= 65535)
      chosen = builder.Choose(UINT(command.wParam));
  }
  DestroyMenu(native);
  InvalidateRect(window_, nullptr, FALSE);
  return chosen;
}

// The handle is reused as long as its window exists. Otherwise it is found by climbing from the
// parent, or, without a parent, by searching for the class name remembered from an earlier climb.
HWND IGraphicsWin::TopWindow() {
  if (topWindow_ != nullptr && IsWindow(topWindow_)) return topWindow_;
  topWindow_ = nullptr;
  if (parentWindow_ != nullptr) {
    HWND top = parentWindow_;
    while (HWND up = GetParent(top)) top = up;
    wchar_t name[256] = {};
    GetClassNameW(top, name, 256);
    topWindowClass_ = name;
    topWindow_ = top;
  } else if (!topWindowClass_.empty()) {
    WindowSearch search{&topWindowClass_, nullptr};
    EnumWindows(FindProcessWindowOfClass, reinterpret_cast<LPARAM>(&search));
    topWindow_ = search.found;
  }
  return topWindow_;
}

int IGraphicsWin::ShowMessage(const char* text, const char* caption, int type) {
  return MessageBoxA(TopWindow(), text, caption, UINT(type));
}

void IGraphicsWin::HostFolder(std::string& out) { out = ModulePathFolder(nullptr); }

void IGraphicsWin::ModuleFolder(std::string& out) { out = ModulePathFolder(moduleInstance_); }

void IGraphicsWin::DesktopFolder(std::string& out) { out = ShellFolder(CSIDL_DESKTOPDIRECTORY); }

void IGraphicsWin::AppDataFolder(std::string& out, bool allUsers) {
  out = ShellFolder(allUsers ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA);
}

// Both strings work in both directions: out brings the suggested name and returns the chosen path,
// or is emptied on cancel; folder brings the starting folder and returns the chosen one. Action 1
// saves, any other opens.
void IGraphicsWin::AskForFile(std::string& out, int action, std::string& folder, const char* extensions) {
  if (window_ == nullptr) {
    out.clear();
    return;
  }
  char file[256] = {};
  // Copies at most 255 characters into a zeroed buffer, so the name stays terminated.
  out.copy(file, 255);
  if (folder.empty()) DesktopFolder(folder);
  std::string patterns, defaultExtension, filter;
  if (extensions != nullptr && *extensions != '\0') {
    // Extensions are separated by white space: "wav aif" gives the pattern "*.wav;*.aif" and the
    // default extension "wav".
    std::istringstream words(extensions);
    for (std::string word; words >> word;) {
      if (defaultExtension.empty()) defaultExtension = word.substr(0, 15);
      patterns += (patterns.empty() ? "*." : ";*.") + word;
    }
    patterns = patterns.substr(0, 126);
    // The dialog expects pairs of label and pattern, each ended by a zero, with one more zero
    // after the last. That final one comes from c_str().
    filter = patterns + '\0' + patterns + '\0';
  }
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  const bool save = action == 1;
  dialog.Flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!(save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) {
    out.clear();
    return;
  }
  char drive[_MAX_DRIVE] = {}, directory[_MAX_DIR] = {};
  _splitpath(file, drive, directory, nullptr, nullptr);
  char chosenFolder[_MAX_DRIVE + _MAX_DIR] = {};
  std::snprintf(chosenFolder, sizeof chosenFolder, "%s%s", drive, directory);
  // Drive and directory keep the closing backslash: "D:\Sets\a.wav" gives "D:\Sets\".
  folder = chosenFolder;
  out = file;
}

bool IGraphicsWin::AskForColor(Color& color, const char* title) {
  if (window_ == nullptr) return false;
  // The dialog needs room for 16 custom colours. They stay with the surface, so the user's choices
  // survive until the next dialog.
  if (!customColors_) customColors_ = std::make_unique<COLORREF[]>(16);
  CHOOSECOLORA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.rgbResult = RGB(color.R, color.G, color.B);
  dialog.lpCustColors = customColors_.get();
  dialog.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_SOLIDCOLOR | CC_RGBINIT | CC_ENABLEHOOK;
  // The hook only gives the dialog its title.
  dialog.lCustData = reinterpret_cast<LPARAM>(title);
  dialog.lpfnHook = ColorDialogTitleHook;
  // On cancel or failure the caller's colour is left unchanged.
  if (!ChooseColorA(&dialog)) return false;
  color.R = GetRValue(dialog.rgbResult);
  color.G = GetGValue(dialog.rgbResult);
  color.B = GetBValue(dialog.rgbResult);
  return true;
}

bool IGraphicsWin::OpenLink(const char* url, const char* title, const char* confirmText, const char* errorText) {
  // A null confirmText skips the question. Declining returns false without the error message.
  if (confirmText != nullptr && MessageBoxA(window_, confirmText, title, MB_YESNO) != IDYES) return false;
  DWORD connection = 0;
  // ShellExecuteA reports success by a value above 32.
  if (InternetGetConnectedState(&connection, 0) &&
      reinterpret_cast<INT_PTR>(ShellExecuteA(window_, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32)
    return true;
  if (errorText != nullptr) MessageBoxA(window_, errorText, title, MB_OK);
  return false;
}

bool IGraphicsWin::ClipboardText(std::string& out) {
  out.clear();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window_)) return false;
  bool found = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      // A length of −1 counts the terminating zero as well: "abc" needs 4 bytes, and the resize
      // below cuts the string to 3. Empty text needs 1 and still counts as found.
      const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
      if (size > 0) {
        std::string utf8(std::size_t(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
        utf8.resize(std::size_t(size - 1));
        out = std::move(utf8);
        found = true;
      }
      // The data belongs to the clipboard, so it is unlocked but not freed.
      GlobalUnlock(data);
    }
  }
  // Reached on each path after a successful open; otherwise other programs could not use the
  // clipboard.
  CloseClipboard();
  return found;
}

}  // namespace tamblor
