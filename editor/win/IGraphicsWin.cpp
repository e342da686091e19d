/*
 * Runs the editor in a child window of the host: window messages become calls to the surface's
 * mouse and key handlers, and a timer drives repainting. Each tick collects the dirty area and
 * invalidates it; Paint then has the controls drawn, and PresentArea copies the back buffer
 * through a GDI bitmap to the window. A native edit box takes typed values: its messages merely
 * set entryState_, and the next tick commits or cancels. OpenEditorWindow and ForgetWindow keep
 * the count of windows that use the window class, which is unregistered when the count is 0.
 */
#include "editor/win/IGraphicsWin.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "editor/EntryFilter.h"
#include "editor/PngDecoder.h"
#include "framework/IEffectBase.h"
#include "framework/IParam.h"

namespace tamblor {

namespace {

// Touched only on the user-interface thread.
int windowClassUsers = 0;
// OpenEditorWindow sets it just before CreateWindowExW, inside which WM_CREATE reads it to start
// the timer.
int timerFrameRate = 25;

// Looks the module up by the address of one of its own variables, so a plug-in DLL gets its own
// handle and not that of the host's program. The reference count is left alone, so the handle must
// not be freed.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&windowClassUsers), &module);
  return module;
}

// Windows refuses to unregister a class while a window of it exists, so this
// runs only once the last window is gone.
void UnregisterUnusedClass(const std::wstring& windowClass, HINSTANCE instance) {
  if (windowClassUsers == 0) UnregisterClassW(windowClass.c_str(), instance);
}

// The surface's key codes: space 0, arrows 1-4, digits 5-14, letters 15-40; −1 otherwise.
int KeyCodeFor(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_SPACE:
      return 0;
    case VK_UP:
      return 1;
    case VK_DOWN:
      return 2;
    case VK_LEFT:
      return 3;
    case VK_RIGHT:
      return 4;
    default:
      break;
  }
  // Virtual key codes of digits and letters equal their ASCII codes, so 'C' gives 15 + 2 = 17.
  if (virtualKey >= '0' && virtualKey <= '9') return 5 + int(virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z') return 15 + int(virtualKey - 'A');
  return -1;
}

MouseModifiers ModifiersOf(WPARAM keys) {
  MouseModifiers mods;
  mods.left = (keys & MK_LBUTTON) != 0;
  mods.right = (keys & MK_RBUTTON) != 0;
  mods.shift = (keys & MK_SHIFT) != 0;
  mods.control = (keys & MK_CONTROL) != 0;
  // Mouse messages carry no flag for Alt; a negative key state means that the key is down.
  mods.alt = GetKeyState(VK_MENU) < 0;
  return mods;
}

COLORREF Rgb(const Color& color) { return RGB(color.R, color.G, color.B); }

// The surface stored in the window's user data: null before WM_CREATE has stored it and after
// ForgetWindow has cleared it.
template <class Surface>
Surface* SurfaceOf(HWND window) {
  return reinterpret_cast<Surface*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

IGraphicsWin::IGraphicsWin(IEffectBase* plugin, int width, int height, int frameRate)
    : IGraphics(plugin, width, height, frameRate), moduleInstance_(ThisModule()) {
  FollowPluginValues(false);
}

IGraphicsWin::~IGraphicsWin() {
  CloseEditorWindow();
  // The class of a window that went down with its parent is still registered.
  UnregisterUnusedClass(windowClass_, moduleInstance_);
}

// With a window already open, this moves the editor: the old window is closed and a new one is
// made under the new parent, at the same position and size. Returns null when the window cannot be
// created.
NativeWindowHandle IGraphicsWin::OpenEditorWindow(NativeWindowHandle parent) {
  int x = 0, y = 0, w = EditorWidth(), h = EditorHeight();
  parentWindow_ = static_cast<HWND>(parent);
  if (window_ != nullptr) {
    // Position in the old parent's client area (where a child window's
    // coordinates count from, frame or not) and size.
    RECT windowRect{};
    GetWindowRect(window_, &windowRect);
    POINT origin{windowRect.left, windowRect.top};
    ScreenToClient(GetParent(window_), &origin);
    CloseEditorWindow();
    x = origin.x;
    y = origin.y;
    w = windowRect.right - windowRect.left;
    h = windowRect.bottom - windowRect.top;
  }
  // The result of RegisterClassW is not looked at; without a registered class CreateWindowExW
  // fails, and that is handled below.
  if (windowClassUsers == 0) {
    UnregisterUnusedClass(windowClass_, moduleInstance_);  // left by a window that went down with its parent
    WNDCLASSW windowClass{};
    // Without this style Windows sends no double-click messages.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = EditorWindowProc;
    windowClass.hInstance = moduleInstance_;
    windowClass.lpszClassName = windowClass_.c_str();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&windowClass);
  }
  ++windowClassUsers;
  timerFrameRate = FrameRate();
  HWND created = CreateWindowExW(0, windowClass_.c_str(), windowTitle_.c_str(), WS_CHILD | WS_VISIBLE, x, y, w, h,
                                 parentWindow_, nullptr, moduleInstance_, this);
  if (created == nullptr) {
    // window_ is still null, so ForgetWindow has not lowered the count for this attempt.
    --windowClassUsers;
    UnregisterUnusedClass(windowClass_, moduleInstance_);
    return nullptr;
  }
  // Set only now, so apart from WM_CREATE the messages sent during creation went to the default
  // procedure.
  window_ = created;
  FollowPluginValues(true);
  MarkAllDirty();
  return window_;
}

// DestroyWindow sends WM_NCDESTROY before it returns, and that message already runs ForgetWindow.
// The call after it therefore does nothing unless the window could not be destroyed. The class
// comes last, because it can go only once the count is down.
void IGraphicsWin::CloseEditorWindow() {
  if (window_ == nullptr) return;
  if (entryBox_ != nullptr) EndTextEntry();
  DestroyWindow(window_);  // its last message forgets it
  // A window that could not be destroyed is no longer ours either.
  ForgetWindow();
  UnregisterUnusedClass(windowClass_, moduleInstance_);
}

// Reached from CloseEditorWindow and from WM_NCDESTROY. The test of window_ lets just the first
// call through, so the user count drops once per window.
void IGraphicsWin::ForgetWindow() {
  if (window_ == nullptr) return;
  // The entry box is a child of the window: the entry ends with it, so no
  // later tick reads from a destroyed box.
  if (entryBox_ != nullptr) EndTextEntry();
  KillTimer(window_, kTimerId);
  // From here on late messages of this window find no surface and get default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
  watchingLeave_ = false;
  // No WM_MOUSELEAVE will reach the surface any more, so the hover ends here.
  HandleMouseOut();
  --windowClassUsers;
  ReleaseBackBuffer();
  FollowPluginValues(false);
}

LRESULT CALLBACK IGraphicsWin::EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A C++ exception must not travel through Windows' own frames, so it ends here and the message
  // gets default handling.
  try {
    if (message == WM_CREATE) {
      auto* surface = static_cast<IGraphicsWin*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(surface));
      // 25 frames per second give 40 ms; the lower bound of 1 keeps a rate of 0 from dividing by
      // zero.
      SetTimer(window, kTimerId, UINT(1000 / std::max(timerFrameRate, 1)), nullptr);
      SetFocus(window);
      return 0;
    }
    IGraphicsWin* surface = SurfaceOf<IGraphicsWin>(window);
    // Covers the time before OpenEditorWindow has stored the handle as well as the time after
    // ForgetWindow.
    if (surface == nullptr || surface->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return surface->HandleEditorMessage(window, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT IGraphicsWin::HandleEditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // While the user is typing, timer ticks and almost everything else get default handling, so
  // controls are neither ticked nor repainted. A left or right press changes the state, which lets
  // the next tick through to close the box.
  if (entryBox_ != nullptr && entryState_ == EntryEditing) {
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      entryState_ = EntryCancel;
      return 0;
    }
    // The last message must get through even during an entry, or ForgetWindow would not run.
    if (message != WM_NCDESTROY) return DefWindowProcW(window, message, wParam, lParam);
  }
  // The signed macros matter during a captured drag, where a pointer left of or above the window
  // has negative coordinates.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CLOSE:
      CloseEditorWindow();
      return 0;
    case WM_NCDESTROY:
      // Destroyed with its parent, without CloseEditorWindow.
      ForgetWindow();
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_KEYDOWN: {
      const int key = KeyCodeFor(wParam);
      if (key >= 0) {
        POINT pointer{};
        GetCursorPos(&pointer);
        ScreenToClient(window, &pointer);
        if (HandleKey(pointer.x, pointer.y, key)) return 0;
      }
      // Keys the surface does not use are passed to the top-level window, so the host's shortcuts
      // can still work.
      SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_KEYUP:
      SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kTimerId) OnTimerTick();
      return 0;
    case WM_CTLCOLOREDIT:
      if (entryControl_ == nullptr) return 0;
      {
        const TextStyle& style = entryControl_->GetTextStyle();
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, Rgb(style.entryBackground));
        SetTextColor(dc, Rgb(style.entryForeground));
        SetBkMode(dc, OPAQUE);
        SetDCBrushColor(dc, Rgb(style.entryBackground));
        // The edit box fills its background with the returned brush. The stock brush takes the
        // colour set just above and needs no deletion.
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
      }
    case WM_MOUSEMOVE:
      // Capture separates the two cases: without it a move is a hover, with it a drag.
      if (GetCapture() != window) {
        if (!watchingLeave_) {
          TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, 0};
          // Windows reports leaving once per request, so WM_MOUSELEAVE clears the flag and the
          // next move asks again.
          watchingLeave_ = TrackMouseEvent(&leave) != FALSE;
        }
        HandleMouseOver(x, y, ModifiersOf(wParam));
      } else if ((wParam & (MK_LBUTTON | MK_RBUTTON)) != 0 && entryBox_ == nullptr) {
        HandleDrag(x, y, ModifiersOf(wParam));
      }
      return 0;
    case WM_MOUSELEAVE:
      watchingLeave_ = false;
      HandleMouseOut();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A box that is open but no longer being edited is committed by the press, which does not
      // reach the controls.
      if (entryBox_ != nullptr) {
        entryState_ = EntryCommit;
      } else {
        SetFocus(window);
        // Keeps the moves and the release coming when the pointer is dragged out of the window.
        SetCapture(window);
        HandleButtonDown(x, y, ModifiersOf(wParam));
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      ReleaseCapture();
      HandleButtonUp(x, y, ModifiersOf(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so a
      // drag that starts with it needs its own capture.
      if (HandleDoubleClick(x, y, ModifiersOf(wParam))) SetCapture(window);
      return 0;
    case WM_MOUSEWHEEL:
      if (entryBox_ != nullptr) {
        entryState_ = EntryCancel;
      } else {
        // Whole notches only: a delta of 240 gives 2, and one of 60 gives 0.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        RECT windowRect{};
        GetWindowRect(window, &windowRect);
        // Wheel messages carry screen coordinates, unlike the other mouse messages, hence the
        // subtraction.
        HandleWheel(x - windowRect.left, y - windowRect.top, ModifiersOf(GET_KEYSTATE_WPARAM(wParam)), notches);
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void IGraphicsWin::Paint() {
  RECT update{};
  // Read before BeginPaint, which empties the update region.
  if (!GetUpdateRect(window_, &update, FALSE) || IsRectEmpty(&update)) {
    ValidateRect(window_, nullptr);
    return;
  }
  paintDC_ = BeginPaint(window_, &paint_);
  // Controls are laid out in unscaled pixels, so the area is widened to whole ones; BeginPaint's
  // context still clips the drawing to the update region.
  PaintArea(LogicalCover(Rect{int(update.left), int(update.top), int(update.right), int(update.bottom)}, Scale()));
  if (paintDC_ != nullptr) {  // PaintArea presents nothing when there are no controls
    EndPaint(window_, &paint_);
    paintDC_ = nullptr;
  }
}

// The size changes with the scale or the layout, and the bitmap is then replaced at the next
// present. Its undefined content does no harm, since PresentArea fills an area before copying it
// out.
bool IGraphicsWin::EnsureFrontBuffer() {
  if (front_.HasBitmap() && front_.Width() == EditorWidth() && front_.Height() == EditorHeight()) return true;
  return front_.Resize(EditorWidth(), EditorHeight());
}

bool IGraphicsWin::PresentArea(const Rect& layoutArea) {
  const Rect area = ScaledRect(layoutArea, Scale());
  HDC target = paintDC_;
  const Image* back = BackBuffer();
  if (target != nullptr && back != nullptr && EnsureFrontBuffer()) {
    // Clipped to both buffers, so the row copies stay inside them even when their sizes differ; an
    // empty result copies no rows.
    const Rect r = area.Intersection(
        Rect{0, 0, std::min(back->Width(), front_.Width()), std::min(back->Height(), front_.Height())});
    for (int y = r.T; y < r.B; ++y)
      std::memcpy(front_.Row(y) + r.L, back->Row(y) + r.L, std::size_t(r.W()) * sizeof(std::uint32_t));
    GdiFlush();
    BitBlt(target, area.L, area.T, area.W(), area.H(), front_.Dc(), area.L, area.T, SRCCOPY);
  }
  if (target != nullptr) {
    // Ends what Paint began, with or without pixels copied. Clearing paintDC_ tells Paint not to
    // end it a second time.
    EndPaint(window_, &paint_);
    paintDC_ = nullptr;
  }
  return true;
}

// Entries are closed here and not in the box's own message handler, because HandleEntryMessage
// still needs entryBaseProc_ after it has set the state, and EndTextEntry clears that.
void IGraphicsWin::OnTimerTick() {
  if (entryBox_ != nullptr && entryState_ != EntryIdle) {
    switch (entryState_) {
      case EntryCancel:
        EndTextEntry();
        return;
      case EntryCommit: {
        // Holds at most 31 characters and the terminator; longer text is cut.
        char text[32] = {};
        GetWindowTextA(entryBox_, text, int(sizeof text));
        // Copied first because EndTextEntry clears both members; the text likewise has to be read
        // while the box exists.
        IControl* control = entryControl_;
        const IParam* param = entryParameter_;
        EndTextEntry();
        CommitEnteredText(control, param, text);
        return;
      }
      // The tick after a repaint with an open box just resets the state, so such repaints come at
      // most every second tick.
      case EntryRepainted:
        entryState_ = EntryIdle;
        return;
      default:
        break;
    }
  }
  Rect dirty;
  if (CollectDirty(dirty)) {
    RECT r{dirty.L, dirty.T, dirty.R, dirty.B};
    InvalidateRect(window_, &r, FALSE);
    if (entryBox_ != nullptr && entryControl_ != nullptr) {
      const Rect c = ScaledRect(entryControl_->GetRect(), Scale());
      RECT covered{c.L, c.T, c.R, c.B};
      // Takes the edited control's area out of the update region, so that the repaint does not
      // draw over the box.
      ValidateRect(window_, &covered);
      UpdateWindow(window_);
      entryState_ = EntryRepainted;
    } else {
      UpdateWindow(window_);
    }
  }
}

void IGraphicsWin::BeginTextEntry(IControl* control, const TextStyle& style, const Rect& layoutRect,
                                  const char* initialText, const IParam* param) {
  // One entry at a time: a request is ignored while a box is open.
  if (control == nullptr || entryBox_ != nullptr || window_ == nullptr) return;
  const Rect rect = ScaledRect(layoutRect, Scale());
  const DWORD align = style.alignment == AlignLeft ? ES_LEFT : style.alignment == AlignRight ? ES_RIGHT : ES_CENTER;
  entryBox_ = CreateWindowExA(0, "EDIT", initialText ? initialText : "",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | align, rect.L, rect.T,
                              rect.W() + 1, rect.H() + 1, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryControlId)), moduleInstance_, nullptr);
  if (entryBox_ == nullptr) return;
  // The size follows the scale: 12 at a factor of 1.5 becomes 18.
  entryFont_ =
      CreateFontA(ScaledEdge(style.size, Scale()), 0, 0, 0, style.emphasis == EmphasisBold ? FW_BOLD : FW_DONTCARE,
                  style.emphasis == EmphasisItalic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, style.fontFace);
  entryControl_ = control;
  entryParameter_ = param;
  SendMessageW(entryBox_, EM_LIMITTEXT, WPARAM(control->EntryMaxChars()), 0);
  SendMessageW(entryBox_, WM_SETFONT, reinterpret_cast<WPARAM>(entryFont_), FALSE);
  // Selects the whole text, so that typing replaces it.
  SendMessageW(entryBox_, EM_SETSEL, 0, -1);
  // Must come before SetFocus: the WM_SETFOCUS it causes has to reach HandleEntryMessage, which
  // sets EntryEditing.
  entryBaseProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(entryBox_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IGraphicsWin::EntryBoxProc)));
  SetFocus(entryBox_);
}

// Only marks the entry; the next timer tick removes the box.
void IGraphicsWin::CancelTextEntry() { entryState_ = EntryCancel; }

// Works in any state, also with no box open. The box gets its own procedure back first, so a focus
// loss during its destruction cannot set EntryCommit. The font goes after the box that uses it.
void IGraphicsWin::EndTextEntry() {
  if (entryBox_ != nullptr) {
    if (entryBaseProc_ != nullptr)
      SetWindowLongPtrW(entryBox_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(entryBaseProc_));
    DestroyWindow(entryBox_);
  }
  if (entryFont_ != nullptr) DeleteObject(entryFont_);
  entryBox_ = nullptr;
  entryFont_ = nullptr;
  entryParameter_ = nullptr;
  entryControl_ = nullptr;
  entryBaseProc_ = nullptr;
  entryState_ = EntryIdle;
}

LRESULT CALLBACK IGraphicsWin::EntryBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // The box carries no pointer of its own; the surface is found through the parent window.
    IGraphicsWin* surface = SurfaceOf<IGraphicsWin>(GetParent(box));
    if (surface == nullptr || surface->entryBox_ != box) return DefWindowProcW(box, message, wParam, lParam);
    return surface->HandleEntryMessage(box, message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(box, message, wParam, lParam);
  }
}

// Records how the entry is to end and passes on what the box should still handle. Enter and loss
// of focus commit, Escape cancels.
LRESULT IGraphicsWin::HandleEntryMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      entryState_ = EntryEditing;
      break;
    case WM_KILLFOCUS:
      entryState_ = EntryCommit;
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        entryState_ = EntryCommit;
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        entryState_ = EntryCancel;
        return 0;
      }
      break;
    case WM_CHAR:
      // A character that the parameter's kind does not accept is dropped before the box sees it;
      // without a parameter all pass.
      if (entryParameter_ != nullptr && !EntryAcceptsCharacter(entryParameter_->Kind(), unsigned(wParam))) return 0;
      break;
    default:
      break;
  }
  // The box was made with the ANSI call and subclassed with the Unicode one, so the saved value
  // may be a handle that only CallWindowProc can call.
  return CallWindowProcW(entryBaseProc_, box, message, wParam, lParam);
}

void IGraphicsWin::SetScale(double factor) {
  // Compares the snapped factor: a request for 1.3 at a scale of 1.25 changes nothing.
  if (NearestScaleFactor(factor) == Scale()) return;
  IGraphics::SetScale(factor);
  if (window_ == nullptr) return;
  SetWindowPos(window_, nullptr, 0, 0, EditorWidth(), EditorHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

void IGraphicsWin::ResizeSurface(int width, int height) {
  if (width == Width() && height == Height()) return;
  // Taken before the base class changes the size.
  const int dw = width - Width(), dh = height - Height();
  IGraphics::ResizeSurface(width, height);
  if (window_ == nullptr) return;
  auto grow = [dw, dh](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  grow(window_);
  // A child window that is no MDI child carries its parent along.
  auto carriesParent = [](HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE), exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    return (style & WS_CHILD) != 0 && (exStyle & WS_EX_MDICHILD) == 0;
  };
  const int api = Plugin() != nullptr ? Plugin()->ApiKind() : 0;
  // For VST3 and CLAP the enclosing windows are left alone. Otherwise up to two of them grow by
  // the same amount: with the editor in a child panel of a top-level frame, first the panel grows,
  // then the frame. A window that is not an ordinary child ends the walk.
  if (api != kFormatVST3 && api != kFormatCLAP) {
    HWND below = window_;
    for (int level = 0; level < 2 && carriesParent(below); ++level) {
      HWND parent = GetParent(below);
      if (parent == nullptr) break;
      grow(parent);
      below = parent;
    }
  }
  RECT all{0, 0, width, height};
  InvalidateRect(window_, &all, FALSE);
}

// The name serves only for its extension, compared without regard to case, so "Knob.PNG" passes;
// the resource itself is found by its number. Null when a step fails.
std::unique_ptr<Image> IGraphicsWin::LoadPngResource(int resourceId, const char* name) {
  const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
  if (dot == nullptr || lstrcmpiA(dot + 1, "png") != 0) return nullptr;
  HRSRC resource = FindResourceW(moduleInstance_, MAKEINTRESOURCEW(resourceId), L"PNG");
  if (resource == nullptr) return nullptr;
  const DWORD size = SizeofResource(moduleInstance_, resource);
  HGLOBAL loaded = size >= 8 ? LoadResource(moduleInstance_, resource) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return nullptr;
  return DecodePng(static_cast<const unsigned char*>(data), size);
}

void IGraphicsWin::HidePointer() {
  // ShowCursor counts its calls, so the flag makes sure that one hide is matched by one show.
  if (pointerHidden_) return;
  POINT p{};
  GetCursorPos(&p);
  savedPointerX_ = p.x;
  savedPointerY_ = p.y;
  ShowCursor(FALSE);
  pointerHidden_ = true;
}

void IGraphicsWin::RestorePointer() {
  if (!pointerHidden_) return;
  // Moved back while still hidden, so the pointer reappears where it vanished without a visible
  // jump.
  SetCursorPos(savedPointerX_, savedPointerY_);
  ShowCursor(TRUE);
  pointerHidden_ = false;
}

}  // namespace tamblor
