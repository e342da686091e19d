// The editor of the built module as a Windows host shows it: the module loaded
// with LoadLibrary, an instance and its view reached through the binary
// interface alone, the editor window attached to a host-like top-level window
// and driven with native mouse and key messages while the test thread pumps
// its messages (the editor's repaint timer among them).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/PngDecoder.h"
#include "effect/Tamblor.h"
#include "effect/TamblorParameters.h"
#include "effect/editor/EmbeddedData.h"
#include "effect/editor/TamblorEditor.h"
#include "tests/editor/TamblorPanel.h"
#include "tests/vst3/ModuleUnderTest.h"
#include "vst3/host/ComponentHandler.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/MemoryStream.h"
#include "vst3/host/ParameterChanges.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/abi/Component.h"
#include "vst3/abi/EditController.h"
#include "vst3/abi/PlugView.h"

namespace tamblor {

namespace {

using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::kResultTrue;

using panel::At;
using panel::kKnobWidth;
using panel::KnobLeft;
using panel::kTextBottom;
using panel::kTextKnobs;
using panel::kTextTop;
using panel::Picture;
using panel::ReferencePicture;
using panel::Values;

POINT Native(panel::Point p) { return {p.x, p.y}; }
POINT CentreOf(int param) { return Native(panel::CentreOf(param)); }
POINT TextOf(int param) { return Native(panel::TextOf(param)); }
const POINT kGapBetweenKnobs = Native(panel::kGapBetweenKnobs);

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

LPARAM Point(POINT p) { return MAKELPARAM(p.x, p.y); }

HWND EditorIn(HWND parent) { return FindWindowExW(parent, nullptr, kTamblorWindowClass, nullptr); }

// A host's top-level window; records the keys that reach it.
class HostWindow {
 public:
  static inline std::vector<WPARAM> keys;

  explicit HostWindow(int top = 0) {
    [[maybe_unused]] static const bool registered = [] {
      WNDCLASSW description{};
      description.lpfnWndProc = Proc;
      description.hInstance = GetModuleHandleW(nullptr);
      description.lpszClassName = kClassName;
      return RegisterClassW(&description) != 0;
    }();
    RECT frame{0, 0, 1200, 200};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, kClassName, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, top, frame.right - frame.left,
                             frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    keys.clear();
  }
  ~HostWindow() {
    if (IsWindow(window)) DestroyWindow(window);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND window;

 private:
  static constexpr const wchar_t* kClassName = L"TamblorTestHost";

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) keys.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

// The window's offset in its parent's client area and its client size.
RECT PlaceInParent(HWND window) {
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  POINT origin{frame.left, frame.top};
  ScreenToClient(GetParent(window), &origin);
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

bool InValueText(int x, int y) {
  return y >= kTextTop && y < kTextBottom && std::any_of(std::begin(kTextKnobs), std::end(kTextKnobs), [x](int param) {
           return x >= KnobLeft(param) && x < KnobLeft(param) + kKnobWidth;
         });
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16})
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return largest;
}

// Text pixels: at least this far from the bare background in some channel.
constexpr int kInkContrast = 96;

struct Ink {
  RECT box{INT_MAX, INT_MAX, -1, -1};  // inclusive; left > right when there is none
  int pixels = 0;
};

// The ink of a parameter's value text in the picture.
Ink InkOf(const Picture& picture, const Image& background, int param) {
  Ink ink;
  for (int y = kTextTop; y < kTextBottom; ++y) {
    for (int x = KnobLeft(param); x < KnobLeft(param) + kKnobWidth; ++x) {
      if (ChannelDifference(picture[At(x, y)], background.Pixel(x, y) & 0x00FFFFFFu) < kInkContrast) continue;
      ink.box = {std::min<LONG>(ink.box.left, x), std::min<LONG>(ink.box.top, y), std::max<LONG>(ink.box.right, x),
                 std::max<LONG>(ink.box.bottom, y)};
      ++ink.pixels;
    }
  }
  return ink;
}

// Pixels of a parameter's value text where the pictures differ as ink from no ink.
int StrongDifferences(const Picture& a, const Picture& b, int param) {
  int count = 0;
  for (int y = kTextTop; y < kTextBottom; ++y)
    for (int x = KnobLeft(param); x < KnobLeft(param) + kKnobWidth; ++x)
      count += ChannelDifference(a[At(x, y)], b[At(x, y)]) >= kInkContrast ? 1 : 0;
  return count;
}

// The value text of a parameter shows the same ink in both pictures: the same
// box to within one pixel, and at most one pixel in twenty of the expected
// ink ink in one picture and not in the other.
void ExpectSameInk(const Picture& shown, const Picture& expected, const Image& background, int param) {
  const Ink shownInk = InkOf(shown, background, param), expectedInk = InkOf(expected, background, param);
  ASSERT_GT(expectedInk.pixels, 0);
  EXPECT_LE(std::abs(shownInk.box.left - expectedInk.box.left), 1);
  EXPECT_LE(std::abs(shownInk.box.top - expectedInk.box.top), 1);
  EXPECT_LE(std::abs(shownInk.box.right - expectedInk.box.right), 1);
  EXPECT_LE(std::abs(shownInk.box.bottom - expectedInk.box.bottom), 1);
  EXPECT_LE(StrongDifferences(shown, expected, param), expectedInk.pixels / 20);
}

class ModuleEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = vst3::testhost::FactoryUnderTest();
    ASSERT_NE(factory, nullptr);
    vst3::PClassInfo info{};
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, vst3::IComponent::iid.bytes, &object), kResultOk);
    component = static_cast<vst3::IComponent*>(object);
    ASSERT_EQ(component->initialize(&host), kResultOk);
    ASSERT_EQ(component->queryInterface(vst3::IEditController::iid.bytes, &object), kResultOk);
    controller = static_cast<vst3::IEditController*>(object);
    ASSERT_EQ(controller->setComponentHandler(&handler), kResultOk);
    view = controller->createView(vst3::kEditorViewType);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(hostWindow.window, vst3::kPlatformTypeHWND), kResultTrue);
    editor = EditorIn(hostWindow.window);
    ASSERT_NE(editor, nullptr);
    Pump(kTicks);
  }
  void TearDown() override {
    if (view != nullptr) {
      view->removed();
      view->release();
    }
    if (controller != nullptr) controller->release();
    if (component != nullptr) {
      component->terminate();
      component->release();
    }
    if (factory != nullptr) factory->release();
    Pump(kTicks);
  }

  double Normalized(int param) { return controller->getParamNormalized(vst3::ParamID(param)); }
  // Host automation: a block without audio that carries one value.
  void Automate(int param, double normalized) {
    void* object = nullptr;
    ASSERT_EQ(component->queryInterface(vst3::IAudioProcessor::iid.bytes, &object), kResultOk);
    auto* processor = static_cast<vst3::IAudioProcessor*>(object);
    vst3::host::ParameterChanges changes;
    changes.add(vst3::ParamID(param), 0, normalized);
    vst3::ProcessData flush{vst3::kRealtime, vst3::kSample32, 0,       0,       0,       nullptr,
                            nullptr,         &changes,        nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(processor->process(flush), kResultOk);
    processor->release();
  }
  // Restores a state that holds `plain` for the parameter.
  void RestoreWith(int param, double plain) {
    vst3::host::MemoryStream saved;
    ASSERT_EQ(component->getState(&saved), kResultOk);
    std::vector<unsigned char> bytes = saved.bytes();
    std::memcpy(bytes.data() + 8 * param, &plain, sizeof plain);  // little-endian, as this machine
    vst3::host::MemoryStream state(bytes);
    ASSERT_EQ(component->setState(&state), kResultOk);
  }
  double Plain(int param) { return controller->normalizedParamToPlain(vst3::ParamID(param), Normalized(param)); }
  Values AllNormalized() {
    Values values{};
    for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = Normalized(i);
    return values;
  }
  HWND EntryBox() const { return FindWindowExW(editor, nullptr, L"EDIT", nullptr); }
  static bool WindowClassRegistered() {
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(GetModuleHandleW(TAMBLOR_MODULE_PATH), kTamblorWindowClass, &info) != 0;
  }

  // Moves the screen's pointer to a point of the editor's client area (or
  // beyond it), as the user does, which the window hears of as it does then.
  void MovePointer(POINT at) {
    ClientToScreen(editor, &at);
    SetCursorPos(at.x, at.y);
  }
  // Runs the thread's messages until the condition holds, for at most two seconds.
  template <class Condition>
  static bool PumpUntil(Condition holds) {
    const ULONGLONG deadline = GetTickCount64() + 2000;
    while (!holds()) {
      if (GetTickCount64() > deadline) return false;
      Pump(10);
    }
    return true;
  }
  void Click(POINT at) {
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(at));
    PostMessageW(editor, WM_LBUTTONUP, 0, Point(at));
    Pump(kTicks);
  }
  // The wheel message carries screen coordinates.
  void Wheel(POINT at, int notches) {
    ClientToScreen(editor, &at);
    PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(notches * WHEEL_DELTA)), Point(at));
    Pump(kTicks);
  }
  void Type(const char* text) {
    HWND box = EntryBox();
    for (const char* c = text; *c; ++c) PostMessageW(box, WM_CHAR, WPARAM(*c), 1);
    Pump(20);
  }
  std::string EntryText() {
    char text[32] = {};
    GetWindowTextA(EntryBox(), text, sizeof text);
    return text;
  }
  // The window as it is on the screen.
  Picture Capture() {
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), kTamblorEditorWidth, -kTamblorEditorHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(editor);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kTamblorEditorWidth, kTamblorEditorHeight, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    Picture pixels(first, first + std::size_t(kTamblorEditorWidth) * kTamblorEditorHeight);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(editor, screen);
    for (auto& pixel : pixels) pixel &= 0x00FFFFFFu;
    return pixels;
  }

  HostWindow hostWindow;
  vst3::host::HostApplication host;
  vst3::host::ComponentHandler handler;  // outlives the instance that holds it
  vst3::IPluginFactory* factory = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IEditController* controller = nullptr;
  vst3::IPlugView* view = nullptr;
  HWND editor = nullptr;
};

TEST_F(ModuleEditor, TheViewOpensTheEditorAsAChildOfTheHostsWindowAndRemovedClosesIt) {
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultFalse);
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultTrue);
  EXPECT_EQ((std::vector<std::int32_t>{size.left, size.top, size.right, size.bottom}),
            (std::vector<std::int32_t>{0, 0, 1158, 155}));
  EXPECT_EQ(GetParent(editor), hostWindow.window);
  EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & WS_CHILD);
  const RECT place = PlaceInParent(editor);
  EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}),
            (std::vector<LONG>{0, 0, 1158, 155}));
  EXPECT_TRUE(WindowClassRegistered());

  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(EditorIn(hostWindow.window), nullptr);
  EXPECT_FALSE(WindowClassRegistered());  // no class may outlive the module's windows
}

TEST_F(ModuleEditor, DraggingAKnobBracketsItsEditsWithBeginAndEnd) {
  for (const int param : {kThreshold, kColor}) {
    SCOPED_TRACE(param);
    handler.edits.clear();
    const double before = Normalized(param);
    const POINT knob = CentreOf(param);
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(knob));
    for (int step = 1; step <= 5; ++step)
      PostMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(knob.x, knob.y + 4 * step));
    Pump(kTicks);
    const double dragged = Normalized(param);
    const std::size_t editsWhileDragging = handler.edits.size();
    PostMessageW(editor, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(knob.x, knob.y + 60));  // middle button alone: nothing
    Pump(kTicks);
    EXPECT_EQ(handler.edits.size(), editsWhileDragging);
    EXPECT_EQ(Normalized(param), dragged);
    PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(knob.x, knob.y + 20));
    Pump(kTicks);

    const auto& edits = handler.edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().call, "begin");
    EXPECT_EQ(edits.back().call, "end");
    for (std::size_t i = 0; i < edits.size(); ++i) {
      EXPECT_EQ(edits[i].id, vst3::ParamID(param)) << i;
      if (i > 0 && i + 1 < edits.size()) {
        EXPECT_EQ(edits[i].call, "perform") << i;
      }
    }
    EXPECT_LT(Normalized(param), before);
    EXPECT_DOUBLE_EQ(edits[edits.size() - 2].value, Normalized(param));
  }
}

TEST_F(ModuleEditor, AWheelNotchMovesSoftnessByOneHundredthAndATurnOverTheBackgroundNothing) {
  const double softness = Normalized(kSoftness);
  Wheel(CentreOf(kSoftness), -1);
  EXPECT_NEAR(Normalized(kSoftness), softness - 0.01, 1e-9);

  const Values values = AllNormalized();
  handler.edits.clear();
  Wheel(kGapBetweenKnobs, 1);
  Wheel(POINT{2, 2}, -1);
  EXPECT_TRUE(handler.edits.empty());
  EXPECT_EQ(AllNormalized(), values);
}

// The notch comes before any repaint tick has shown the automated value.
TEST_F(ModuleEditor, AWheelNotchRightAfterAutomationStartsFromTheAutomatedValue) {
  Automate(kSoftness, 0.5);
  Wheel(CentreOf(kSoftness), -1);
  EXPECT_NEAR(Normalized(kSoftness), 0.49, 1e-9);
}

TEST_F(ModuleEditor, TheEntryBoxOpensWithThePowerTheRestoredStateHolds) {
  RestoreWith(kPower, 2.75);
  Pump(kTicks);
  Click(TextOf(kPower));
  ASSERT_NE(EntryBox(), nullptr);
  EXPECT_EQ(EntryText(), "2.8");  // 2.75 as the parameter formats it, not 2.7499… of the knob
  SendMessageW(EntryBox(), WM_KEYDOWN, VK_ESCAPE, 1);
  Pump(kTicks);
}

TEST_F(ModuleEditor, DoubleClickReturnsDryWetToOne) {
  const POINT knob = CentreOf(kDryWet);
  Wheel(knob, -3);
  ASSERT_LT(Plain(kDryWet), 1.0);
  PostMessageW(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(knob));
  PostMessageW(editor, WM_LBUTTONUP, 0, Point(knob));
  Pump(kTicks);
  EXPECT_EQ(Plain(kDryWet), 1.0);
}

TEST_F(ModuleEditor, TypedValuesCommitWithEnterAtTheNextTickAndEscapeCancels) {
  Click(TextOf(kPower));
  HWND box = EntryBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetDlgCtrlID(box), 99);
  const RECT place = PlaceInParent(box);  // over Power's text, one pixel wider and higher
  EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}),
            (std::vector<LONG>{KnobLeft(kPower), kTextTop, KnobLeft(kPower) + kKnobWidth + 1, kTextBottom + 1}));
  Type("2x5 .5");  // letters and spaces are dropped for a continuous parameter
  EXPECT_EQ(EntryText(), "25.5");

  const double before = Normalized(kPower);
  SendMessageW(box, WM_KEYDOWN, VK_RETURN, 1);  // handled, but no tick has run yet
  EXPECT_EQ(Normalized(kPower), before);
  EXPECT_TRUE(IsWindow(box));
  Pump(kTicks);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(EntryBox(), nullptr);
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);

  Click(TextOf(kPower));
  box = EntryBox();
  ASSERT_NE(box, nullptr);
  Type("12345678");  // the eighth character is refused
  EXPECT_EQ(EntryText(), "1234567");
  SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
  Pump(kTicks);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);
}

TEST_F(ModuleEditor, AnEntryStillOpenEndsWithTheWindowWhetherTheViewIsRemovedOrTheHostsWindowDestroyed) {
  Click(TextOf(kAttack));
  HWND box = EntryBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(IsWindow(box));
  Pump(kTicks);

  // Destroyed together with the host's window, without being removed first.
  ASSERT_EQ(view->attached(hostWindow.window, vst3::kPlatformTypeHWND), kResultTrue);
  editor = EditorIn(hostWindow.window);
  ASSERT_NE(editor, nullptr);
  Click(TextOf(kAttack));
  box = EntryBox();
  ASSERT_NE(box, nullptr);
  DestroyWindow(hostWindow.window);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_FALSE(IsWindow(box));
  Pump(kTicks);
  EXPECT_EQ(view->removed(), kResultTrue);
  Pump(kTicks);

  // Nothing of either entry is left: a new window opens a new entry.
  HostWindow another;
  ASSERT_EQ(view->attached(another.window, vst3::kPlatformTypeHWND), kResultTrue);
  editor = EditorIn(another.window);
  ASSERT_NE(editor, nullptr);
  Click(TextOf(kAttack));
  EXPECT_NE(EntryBox(), nullptr);
  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_FALSE(WindowClassRegistered());
}

TEST_F(ModuleEditor, KeysNoControlTakesReachTheHostsTopLevelWindow) {
  PostMessageW(editor, WM_KEYDOWN, 'A', 1);
  PostMessageW(editor, WM_KEYDOWN, VK_F5, 1);
  Pump(20);
  EXPECT_EQ(HostWindow::keys, (std::vector<WPARAM>{'A', VK_F5}));
}

TEST_F(ModuleEditor, ASecondViewTakesTheOneWindowAtItsPlaceAndRemovingEitherViewClosesIt) {
  HostWindow second(300);
  for (const bool removeFirst : {true, false}) {
    SCOPED_TRACE(removeFirst ? "first view removed" : "second view removed");
    if (!removeFirst) {  // the first round removed it
      ASSERT_EQ(view->attached(hostWindow.window, vst3::kPlatformTypeHWND), kResultTrue);
    }
    editor = EditorIn(hostWindow.window);
    ASSERT_NE(editor, nullptr);
    SetWindowPos(editor, nullptr, 10, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);

    vst3::IPlugView* other = controller->createView(vst3::kEditorViewType);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->attached(second.window, vst3::kPlatformTypeHWND), kResultTrue);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(EditorIn(hostWindow.window), nullptr);
    HWND moved = EditorIn(second.window);
    ASSERT_NE(moved, nullptr);
    const RECT place = PlaceInParent(moved);
    EXPECT_EQ((std::vector<LONG>{place.left, place.top, place.right, place.bottom}),
              (std::vector<LONG>{10, 5, 10 + 1158, 5 + 155}));

    EXPECT_EQ((removeFirst ? view : other)->removed(), kResultTrue);
    EXPECT_FALSE(IsWindow(moved));
    EXPECT_EQ(EditorIn(second.window), nullptr);
    EXPECT_EQ((removeFirst ? other : view)->removed(), kResultTrue);
    other->release();
  }
}

// Outside the seven value texts the screen must show the reference picture
// pixel for pixel. The texts may differ in their antialiasing, whichever
// engine draws them, so in each text area only the ink is compared: it must
// cover the same box to within one pixel, and at most one pixel in twenty of
// the reference's ink may be ink in one picture and not in the other (a
// changed digit moves about a tenth of the ink).
// Closed, the editor takes no values (automation then costs the audio
// thread nothing there); opened again, it shows the ones automated meanwhile.
TEST_F(ModuleEditor, TheScreenShowsTheReferencePictureOfTheCurrentValuesAlsoAfterReopening) {
  Wheel(CentreOf(kThreshold), -12);
  Wheel(CentreOf(kSoftness), -7);
  Wheel(CentreOf(kColor), 4);
  Click(TextOf(kPower));
  Type("25.5");
  SendMessageW(EntryBox(), WM_KEYDOWN, VK_RETURN, 1);
  Pump(kTicks);
  ASSERT_NEAR(Plain(kPower), 25.5, 1e-9);
  ASSERT_EQ(view->removed(), kResultTrue);
  Automate(kMakeupGain, 0.8);
  Automate(kRelease, 0.3);
  ASSERT_EQ(view->attached(hostWindow.window, vst3::kPlatformTypeHWND), kResultTrue);
  editor = EditorIn(hostWindow.window);
  ASSERT_NE(editor, nullptr);
  Pump(3 * kTicks);

  const Picture shown = Capture();
  const Picture expected = ReferencePicture(AllNormalized());
  int differentOutside = 0;
  for (int y = 0; y < kTamblorEditorHeight; ++y)
    for (int x = 0; x < kTamblorEditorWidth; ++x)
      differentOutside += !InValueText(x, y) && shown[At(x, y)] != expected[At(x, y)] ? 1 : 0;
  EXPECT_EQ(differentOutside, 0);

  const auto bytes = EmbeddedPng(kMetalPngId);
  const auto background = DecodePng(bytes.data(), bytes.size());
  ASSERT_NE(background, nullptr);
  for (const int param : kTextKnobs) {
    SCOPED_TRACE(param);
    ExpectSameInk(shown, expected, *background, param);
  }
}

// The pointer over Softness, Color, Quality or Dry/Wet brings the knob's value
// text as the reference picture with the pointer there has it; the pointer
// moved on to the host's window takes it away.
TEST_F(ModuleEditor, TheKnobsWithoutTextShowTheirValueWhileThePointerIsOverThem) {
  const auto bytes = EmbeddedPng(kMetalPngId);
  const auto background = DecodePng(bytes.data(), bytes.size());
  ASSERT_NE(background, nullptr);
  const auto hasInk = [&](int param) { return InkOf(Capture(), *background, param).pixels > 0; };
  for (const int param : panel::kPointedTextKnobs) {
    SCOPED_TRACE(param);
    MovePointer(CentreOf(param));
    ASSERT_TRUE(PumpUntil([&] { return hasInk(param); }));
    ExpectSameInk(Capture(), ReferencePicture(AllNormalized(), panel::CentreOf(param)), *background, param);
  }
  MovePointer(POINT{CentreOf(kDryWet).x, kTamblorEditorHeight + 20});
  EXPECT_TRUE(PumpUntil([&] { return !hasInk(kDryWet); }));
}

}  // namespace

}  // namespace tamblor
