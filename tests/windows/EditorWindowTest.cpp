// The Win32 editor window of a real Tamblor instance inside a host-like
// parent window: native mouse and key messages, the repaint timer, the value
// entry box, and what reaches the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/win/IGraphicsWin.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"
#include "tests/vst3/host/ComponentHandler.h"
#include "tests/vst3/host/HostApplication.h"

namespace {

using vst3::testhost::RecordedEdit;

// Runs the thread's messages (the editor's timer among them) for a while.
void Pump(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Long enough for two ticks of the 40 ms timer.
constexpr DWORD kTicks = 150;

// The host's top-level window: records the keys that reach it.
struct HostWindow {
  static inline std::vector<WPARAM> keys;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) keys.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HostWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TamblorTestHost";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 1200, 200};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, L"TamblorTestHost", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    keys.clear();
  }
  ~HostWindow() {
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClassW(L"TamblorTestHost", GetModuleHandleW(nullptr));
  }

  HWND window;
};

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(effect.initialize(&host), vst3::kResultOk);
    ASSERT_EQ(effect.setComponentHandler(&handler), vst3::kResultOk);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(hostWindow.window, nullptr);
    editor = static_cast<HWND>(surface->OpenEditorWindow(hostWindow.window));
    ASSERT_NE(editor, nullptr);
    Pump(kTicks);
  }
  void TearDown() override {
    surface->CloseEditorWindow();
    effect.terminate();
  }

  // The centre of the first control bound to the parameter.
  POINT CentreOf(int param) const {
    for (int i = 0; i < surface->ControlCount(); ++i) {
      const IControl* control = surface->Control(i);
      if (control->ParamIndex() == param) {
        const Rect& r = control->GetRect();
        return POINT{(r.L + r.R) / 2, (r.T + r.B) / 2 - 20};
      }
    }
    return POINT{-1, -1};
  }
  double Normalized(int param) { return effect.getParamNormalized(vst3::ParamID(param)); }
  void Click(int x, int y) {
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    PostMessageW(editor, WM_LBUTTONUP, 0, Point(x, y));
    Pump(kTicks);
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) PostMessageW(surface->EntryBox(), WM_CHAR, WPARAM(*c), 1);
    Pump(20);
  }
  // The window as it is on the screen, as A·2^24 + R·2^16 + G·2^8 + B with A = 0.
  std::vector<std::uint32_t> Capture() {
    const int w = surface->Width(), h = surface->Height();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(editor);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                      static_cast<const std::uint32_t*>(bits) + std::size_t(w) * std::size_t(h));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(editor, screen);
    for (auto& pixel : pixels) pixel &= 0x00FFFFFFu;
    return pixels;
  }

  HostWindow hostWindow;
  Tamblor effect{nullptr};
  vst3::testhost::HostApplication host;
  vst3::testhost::ComponentHandler handler;
  IGraphicsWin* surface = dynamic_cast<IGraphicsWin*>(effect.EditorSurface());
  HWND editor = nullptr;
};

TEST_F(EditorWindow, OpensAsAChildOfTheHostWindowAtTheEditorSize) {
  EXPECT_EQ(GetParent(editor), hostWindow.window);
  EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & WS_CHILD);
  RECT client{};
  GetClientRect(editor, &client);
  EXPECT_EQ(client.right, 1158);
  EXPECT_EQ(client.bottom, 155);
  EXPECT_EQ(surface->BackendName(), "Windows GDI");
  EXPECT_NE(surface->LoadPngResource(101, "metal.png"), nullptr);
  EXPECT_EQ(surface->LoadPngResource(101, "metal.jpg"), nullptr);
  EXPECT_EQ(surface->LoadPngResource(199, "missing.png"), nullptr);
}

TEST_F(EditorWindow, DraggingAKnobBracketsItsEditsWithBeginAndEnd) {
  const POINT knob = CentreOf(kThreshold);
  const double before = Normalized(kThreshold);
  PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(knob.x, knob.y));
  for (int step = 1; step <= 5; ++step) PostMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, Point(knob.x, knob.y + 4 * step));
  PostMessageW(editor, WM_MOUSEMOVE, MK_MBUTTON, Point(knob.x, knob.y + 60));  // middle button alone: nothing
  PostMessageW(editor, WM_LBUTTONUP, 0, Point(knob.x, knob.y + 20));
  Pump(kTicks);

  std::vector<RecordedEdit> edits;
  for (const RecordedEdit& edit : handler.edits)
    if (edit.id == vst3::ParamID(kThreshold)) edits.push_back(edit);
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front().call, "begin");
  EXPECT_EQ(edits.back().call, "end");
  for (std::size_t i = 1; i + 1 < edits.size(); ++i) EXPECT_EQ(edits[i].call, "perform") << i;
  EXPECT_LT(Normalized(kThreshold), before);
  EXPECT_DOUBLE_EQ(edits[edits.size() - 2].value, Normalized(kThreshold));
}

TEST_F(EditorWindow, AWheelNotchMovesSoftnessByOneHundredth) {
  const double before = Normalized(kSoftness);
  POINT knob = CentreOf(kSoftness);
  ClientToScreen(editor, &knob);
  PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), Point(knob.x, knob.y));
  Pump(kTicks);
  EXPECT_NEAR(Normalized(kSoftness), before - 0.01, 1e-9);

  POINT background{2, 2};  // a turn over the background changes nothing
  ClientToScreen(editor, &background);
  const auto edits = handler.edits.size();
  PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), Point(background.x, background.y));
  Pump(kTicks);
  EXPECT_EQ(handler.edits.size(), edits);
}

TEST_F(EditorWindow, DoubleClickReturnsDryWetToOne) {
  const POINT knob = CentreOf(kDryWet);
  POINT screen = knob;
  ClientToScreen(editor, &screen);
  PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-3 * WHEEL_DELTA)), Point(screen.x, screen.y));
  Pump(kTicks);
  ASSERT_LT(effect.Parameter(kDryWet)->Value(), 1.0);
  PostMessageW(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(knob.x, knob.y));
  PostMessageW(editor, WM_LBUTTONUP, 0, Point(knob.x, knob.y));
  Pump(kTicks);
  EXPECT_EQ(effect.Parameter(kDryWet)->Value(), 1.0);
}

TEST_F(EditorWindow, TypedValuesCommitWithEnterAtTheNextTickAndEscapeCancels) {
  Click(60, 125);  // Power's value text
  HWND box = surface->EntryBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetParent(box), editor);
  EXPECT_EQ(surface->CurrentEntryState(), IGraphicsWin::EntryEditing);
  Type("2x5 .5");  // letters and spaces are dropped for a continuous parameter
  char text[32] = {};
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "25.5");
  PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
  Pump(kTicks);
  EXPECT_EQ(surface->EntryBox(), nullptr);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_DOUBLE_EQ(effect.Parameter(kPower)->Value(), 25.5);

  Click(60, 125);
  ASSERT_NE(surface->EntryBox(), nullptr);
  Type("12345678");  // the eighth character is refused
  GetWindowTextA(surface->EntryBox(), text, sizeof text);
  EXPECT_STREQ(text, "1234567");
  PostMessageW(surface->EntryBox(), WM_KEYDOWN, VK_ESCAPE, 1);
  Pump(kTicks);
  EXPECT_EQ(surface->EntryBox(), nullptr);
  EXPECT_DOUBLE_EQ(effect.Parameter(kPower)->Value(), 25.5);
}

TEST_F(EditorWindow, AnEntryOpenWhenTheWindowClosesEndsWithIt) {
  Click(60, 125);
  HWND box = surface->EntryBox();
  ASSERT_NE(box, nullptr);
  surface->CloseEditorWindow();
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(surface->EntryBox(), nullptr);
  EXPECT_EQ(surface->CurrentEntryState(), IGraphicsWin::EntryIdle);

  // Destroyed together with the host's window, without being closed first.
  editor = static_cast<HWND>(surface->OpenEditorWindow(hostWindow.window));
  ASSERT_NE(editor, nullptr);
  Click(60, 125);
  ASSERT_NE(surface->EntryBox(), nullptr);
  DestroyWindow(hostWindow.window);
  EXPECT_FALSE(surface->HasWindow());
  EXPECT_EQ(surface->EntryBox(), nullptr);
  Pump(kTicks);
}

TEST_F(EditorWindow, KeysNoControlTakesReachTheHostWindow) {
  PostMessageW(editor, WM_KEYDOWN, 'A', 1);
  PostMessageW(editor, WM_KEYDOWN, VK_F5, 1);
  Pump(20);
  EXPECT_EQ(HostWindow::keys, (std::vector<WPARAM>{'A', VK_F5}));
}

TEST_F(EditorWindow, ReopeningKeepsPositionAndSizeAndClosingDestroysTheWindow) {
  SetWindowPos(editor, nullptr, 10, 5, 1158, 155, SWP_NOZORDER);
  HWND reopened = static_cast<HWND>(surface->OpenEditorWindow(hostWindow.window));
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(IsWindow(editor));
  RECT window{};
  GetWindowRect(reopened, &window);
  POINT origin{0, 0};
  ClientToScreen(hostWindow.window, &origin);
  EXPECT_EQ(window.left - origin.x, 10);
  EXPECT_EQ(window.top - origin.y, 5);
  editor = reopened;
  surface->CloseEditorWindow();
  EXPECT_FALSE(IsWindow(reopened));
  EXPECT_FALSE(surface->HasWindow());
}

TEST_F(EditorWindow, TheScreenShowsWhatTheSurfacePaintedForTheSameValues) {
  Click(60, 80);  // leaves the values as they are but exercises a press
  PostMessageW(editor, WM_KEYUP, 'A', 1);
  Pump(3 * kTicks);
  const std::vector<std::uint32_t> shown = Capture();

  // The same values painted by a second instance's surface, without a window.
  Tamblor reference{nullptr};
  ASSERT_EQ(reference.initialize(&host), vst3::kResultOk);
  for (int i = 0; i < kTamblorParameterCount; ++i) reference.setParamNormalized(vst3::ParamID(i), Normalized(i));
  auto* painter = dynamic_cast<IGraphicsWin*>(reference.EditorSurface());
  ASSERT_NE(painter, nullptr);
  for (int i = 0; i < kTamblorParameterCount; ++i) painter->ShowParameterValue(i, Normalized(i), true);
  painter->MarkAllDirty();
  Rect dirty;
  painter->CollectDirty(dirty);
  painter->PaintArea(Rect{0, 0, painter->Width(), painter->Height()});
  const Image& expected = *painter->BackBuffer();

  int different = 0, largest = 0;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const std::uint32_t a = shown[std::size_t(y) * std::size_t(expected.Width()) + std::size_t(x)];
      const std::uint32_t b = expected.Pixel(x, y);
      int delta = 0;
      for (int shift : {0, 8, 16}) delta = std::max(delta, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      largest = std::max(largest, delta);
      different += delta > 0 ? 1 : 0;
    }
  }
  EXPECT_LE(different, expected.Width() * expected.Height() / 200) << "largest channel difference " << largest;
  reference.terminate();
}

}  // namespace
