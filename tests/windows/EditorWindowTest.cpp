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
#include <functional>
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

// The ticks of the editor's timer so far: the WM_TIMER messages run.
long timerTicks = 0;

// Runs the thread's messages that are there; whether there were any.
bool RunWaitingMessages() {
  bool any = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    if (message.message == WM_TIMER) ++timerTicks;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return any;
}

// Runs the thread's messages (the editor's timer among them) until `done`
// holds, for at most 10 s; whether it holds.
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG end = GetTickCount64() + 10000;
  for (RunWaitingMessages(); !done(); RunWaitingMessages()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
  }
  return true;
}

// Runs the messages posted so far, then until the editor's timer has ticked
// `count` times more.
void Settle(int count = 2) {
  RunWaitingMessages();
  const long until = timerTicks + count;
  EXPECT_TRUE(PumpUntil([until] { return timerTicks >= until; })) << "the editor's timer does not run";
}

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
    Settle();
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
    RunWaitingMessages();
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
  void Click(POINT at) {
    PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(at));
    PostMessageW(editor, WM_LBUTTONUP, 0, Point(at));
    Settle();
  }
  // The wheel message carries screen coordinates.
  void Wheel(POINT at, int notches) {
    ClientToScreen(editor, &at);
    PostMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(notches * WHEEL_DELTA)), Point(at));
    Settle();
  }
  void Type(const char* text) {
    HWND box = EntryBox();
    for (const char* c = text; *c; ++c) PostMessageW(box, WM_CHAR, WPARAM(*c), 1);
    RunWaitingMessages();
  }
  std::string EntryText() {
    char text[32] = {};
    GetWindowTextA(EntryBox(), text, sizeof text);
    return text;
  }
  // The window as it is on the screen.
  Picture Capture() {
    RECT client{};
    GetClientRect(editor, &client);
    const int width = client.right, height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(editor);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    Picture pixels(first, first + std::size_t(width) * std::size_t(height));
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
    Settle();
    const double dragged = Normalized(param);
    const std::size_t editsWhileDragging = handler.edits.size();
    PostMessageW(editor, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(knob.x, knob.y + 60));  // middle button alone: nothing
    Settle();
    EXPECT_EQ(handler.edits.size(), editsWhileDragging);
    EXPECT_EQ(Normalized(param), dragged);
    PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(knob.x, knob.y + 20));
    Settle();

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
  Settle();
  Click(TextOf(kPower));
  ASSERT_NE(EntryBox(), nullptr);
  EXPECT_EQ(EntryText(), "2.8");  // 2.75 as the parameter formats it, not 2.7499… of the knob
  SendMessageW(EntryBox(), WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
}

TEST_F(ModuleEditor, DoubleClickReturnsDryWetToOne) {
  const POINT knob = CentreOf(kDryWet);
  Wheel(knob, -3);
  ASSERT_LT(Plain(kDryWet), 1.0);
  PostMessageW(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(knob));
  PostMessageW(editor, WM_LBUTTONUP, 0, Point(knob));
  Settle();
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
  Settle();
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(EntryBox(), nullptr);
  EXPECT_NEAR(Plain(kPower), 25.5, 1e-9);

  Click(TextOf(kPower));
  box = EntryBox();
  ASSERT_NE(box, nullptr);
  Type("12345678");  // the eighth character is refused
  EXPECT_EQ(EntryText(), "1234567");
  SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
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
  RunWaitingMessages();  // no editor, no ticks: what its closing left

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
  RunWaitingMessages();
  EXPECT_EQ(view->removed(), kResultTrue);
  RunWaitingMessages();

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
  RunWaitingMessages();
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
  Settle();
  ASSERT_NEAR(Plain(kPower), 25.5, 1e-9);
  ASSERT_EQ(view->removed(), kResultTrue);
  Automate(kMakeupGain, 0.8);
  Automate(kRelease, 0.3);
  ASSERT_EQ(view->attached(hostWindow.window, vst3::kPlatformTypeHWND), kResultTrue);
  editor = EditorIn(hostWindow.window);
  ASSERT_NE(editor, nullptr);
  Settle(6);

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

// The host's factor through the view's content scale support: kResultTrue,
// the window at 2316 × 310 showing the panel as the headless surface paints
// it at 2× (the value texts aside, whose ink the 1× test compares), and a
// drag of twice the pixels turning a knob as the drag at 1 does.
TEST_F(ModuleEditor, AtTheHostsFactorOfTwoTheWindowIsTwiceTheSizeAndDragsTakeTwiceThePixels) {
  void* object = nullptr;
  ASSERT_EQ(view->queryInterface(vst3::IPlugViewContentScaleSupport::iid.bytes, &object), kResultOk);
  auto* scaling = static_cast<vst3::IPlugViewContentScaleSupport*>(object);
  RECT frame{0, 0, 2400, 400};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(hostWindow.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
  scaling->release();
  vst3::ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultTrue);
  EXPECT_EQ((std::vector<int>{size.right, size.bottom}), (std::vector<int>{2316, 310}));
  const RECT placed = PlaceInParent(editor);
  EXPECT_EQ((std::vector<LONG>{placed.left, placed.top, placed.right, placed.bottom}),
            (std::vector<LONG>{0, 0, 2316, 310}));
  Settle(6);
  const Picture expected = ReferencePicture(AllNormalized(), std::nullopt, 0.0, 2.0);
  // Pixels outside the value texts that differ from the reference, and the first of them.
  const auto differences = [&](const Picture& shown, POINT& first) {
    int count = 0;
    for (int y = 0; y < 310; ++y)
      for (int x = 0; x < 2316; ++x) {
        const std::size_t at = std::size_t(y) * 2316 + std::size_t(x);
        if (InValueText(x / 2, y / 2) || (at < shown.size() && shown[at] == expected[at])) continue;
        if (count++ == 0) first = {x, y};
      }
    return count;
  };
  POINT first{};
  PumpUntil([&] { return differences(Capture(), first) == 0; });
  EXPECT_EQ(differences(Capture(), first), 0) << "first at " << first.x << ", " << first.y;

  const Values before = AllNormalized();
  const double atOne = panel::ValueAfterDragAtOne(before, kThreshold, 40);
  const POINT knob = CentreOf(kThreshold);
  const POINT twice{2 * knob.x, 2 * knob.y};
  PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, Point(twice));
  for (int step = 1; step <= 4; ++step)
    PostMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(twice.x, twice.y + 20 * step));
  PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(twice.x, twice.y + 80));
  ASSERT_TRUE(PumpUntil([&] { return !handler.edits.empty() && handler.edits.back().call == "end"; }));
  EXPECT_DOUBLE_EQ(Normalized(kThreshold), atOne);
  EXPECT_LT(Normalized(kThreshold), before[kThreshold]);
}

}  // namespace
}  // namespace tamblor
