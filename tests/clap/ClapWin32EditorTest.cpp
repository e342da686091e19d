// The editor of the built Tamblor.clap through the gui extension on Windows
// (under Wine in the Windows legs): embedded in a window of our own host as
// "win32", driven with posted mouse messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/clap/GestureCheck.h"

namespace tamblor::claptest {
namespace {

using namespace clap;

constexpr clap_id kThreshold = 3;
// The Threshold knob's centre in the editor (a pitch of 103 pixels from x = 27, 78 wide; rows 40..118).
constexpr POINT kThresholdKnob{27 + 103 * 3 + 39, 79};

// Runs a message loop on the calling thread for the given time. The null window handle takes
// messages for whichever window of this thread they were posted to, the host's or a child's.
// Posted messages such as the mouse input below reach a window procedure only through such a loop,
// and the one-millisecond sleep keeps it from spinning.
void Pump(int milliseconds) {
  const DWORD end = GetTickCount() + DWORD(milliseconds);
  while (GetTickCount() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(1);
  }
}

class Win32EditorThroughGui : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static runs its initialiser once per process, so later tests reuse the
    // window class; registering the same name again would fail. A failed registration shows up
    // below as a null parent window.
    [[maybe_unused]] static const bool registered = [] {
      WNDCLASSW description{};
      description.lpfnWndProc = DefWindowProcW;
      description.hInstance = GetModuleHandleW(nullptr);
      description.lpszClassName = L"TamblorClapTestHost";
      return RegisterClassW(&description) != 0;
    }();
    parent_ = CreateWindowExW(0, L"TamblorClapTestHost", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1300, 300,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    instance_ = std::make_unique<ClapInstance>(host_);
  }
  void TearDown() override {
    // The instance goes first because DestroyWindow also destroys child windows, and the editor
    // must not lose its window before the plugin has shut down. GoogleTest calls TearDown even
    // after a fatal failure in SetUp; resetting an empty pointer is then harmless.
    instance_.reset();
    DestroyWindow(parent_);
  }

  const clap_plugin_gui_t& Gui() { return instance_->Get<clap_plugin_gui_t>(CLAP_EXT_GUI); }
  // Expects a successful create beforehand. The pumping lets messages that the embedding queued be
  // dispatched before the test looks at the child window.
  bool EmbedInParent() {
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_WIN32;
    window.win32 = parent_;
    const bool embedded = Gui().set_parent(instance_->plugin, &window);
    Pump(100);
    return embedded;
  }
  // The fixture gives the parent no children of its own, so its topmost child is the editor, or
  // null when nothing is embedded.
  HWND Editor() const { return GetWindow(parent_, GW_CHILD); }

  HWND parent_ = nullptr;
  // Declared before instance_, which is built on it, so that it is destroyed after it.
  TestHost host_;
  std::unique_ptr<ClapInstance> instance_;
};

TEST_F(Win32EditorThroughGui, OpensAsAChildOfTheHostsWindowAndDestroyRemovesIt) {
  EXPECT_TRUE(Gui().is_api_supported(instance_->plugin, CLAP_WINDOW_API_WIN32, false));
  EXPECT_FALSE(Gui().is_api_supported(instance_->plugin, CLAP_WINDOW_API_X11, false));
  ASSERT_TRUE(Gui().create(instance_->plugin, CLAP_WINDOW_API_WIN32, false));
  std::uint32_t width = 0, height = 0;
  // The size is asked for before there is a parent, as a host needs it to lay out its own window.
  ASSERT_TRUE(Gui().get_size(instance_->plugin, &width, &height));
  EXPECT_EQ(width, 1158u);
  EXPECT_EQ(height, 155u);
  ASSERT_TRUE(EmbedInParent());
  const HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  RECT client{};
  GetClientRect(editor, &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height.
  EXPECT_EQ(client.right, 1158);
  EXPECT_EQ(client.bottom, 155);
  Gui().destroy(instance_->plugin);
  EXPECT_FALSE(IsWindow(editor));
}

TEST_F(Win32EditorThroughGui, AKnobDragReachesTheHostAsGestureBeginValuesAndEnd) {
  ASSERT_TRUE(Gui().create(instance_->plugin, CLAP_WINDOW_API_WIN32, false));
  ASSERT_TRUE(EmbedInParent());
  const HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  const double before = instance_->Value(kThreshold);
  // The centre is x = 27 + 309 + 39 = 375, y = 79, in client coordinates. The five moves go down
  // by 4 pixels each, to y = 99, where the button is released; dragging down must lower the value.
  // Posting only queues these messages, and the pumping below delivers them.
  PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kThresholdKnob.x, kThresholdKnob.y));
  for (int step = 1; step <= 5; ++step)
    PostMessageW(editor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(kThresholdKnob.x, kThresholdKnob.y + 4 * step));
  PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(kThresholdKnob.x, kThresholdKnob.y + 20));

  // Until the gesture's end has reached the host, for at most ten seconds.
  OutputEvents out;
  const auto ended = [&] {
    return std::any_of(out.events.begin(), out.events.end(),
                       [](const OutputEvents::Event& event) { return event.type == CLAP_EVENT_PARAM_GESTURE_END; });
  };
  // Each turn first lets the editor handle its messages, then flushes so that its edits can come
  // out as events. If the time runs out, the missing end event makes ExpectGesture fail.
  for (const DWORD end = GetTickCount() + 10000; !ended() && GetTickCount() < end;) {
    Pump(10);
    instance_->Flush(InputEvents(), &out);
  }
  ExpectGesture(out, kThreshold, instance_->Value(kThreshold));
  EXPECT_LT(instance_->Value(kThreshold), before);
  Gui().destroy(instance_->plugin);
}

// set_scale before set_parent sizes the window by the factor (1.5: 1737 ×
// 233), and a factor given while it is open resizes it (2: 2316 × 310).
TEST_F(Win32EditorThroughGui, SetScaleSizesTheWindowBeforeAndWhileItIsOpen) {
  ASSERT_TRUE(Gui().create(instance_->plugin, CLAP_WINDOW_API_WIN32, false));
  ASSERT_TRUE(Gui().set_scale(instance_->plugin, 1.5));
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(Gui().get_size(instance_->plugin, &width, &height));
  // 1158 × 1.5 = 1737 is exact, while 155 × 1.5 = 232.5 is rounded up to 233.
  EXPECT_EQ(width, 1737u);
  EXPECT_EQ(height, 233u);
  ASSERT_TRUE(EmbedInParent());
  const HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  const auto clientSize = [editor] {
    RECT client{};
    GetClientRect(editor, &client);
    return std::vector<LONG>{client.right, client.bottom};
  };
  EXPECT_EQ(clientSize(), (std::vector<LONG>{1737, 233}));
  ASSERT_TRUE(Gui().set_scale(instance_->plugin, 2.0));
  // Nothing is pumped after set_scale, so the window must already have its new size when the call
  // returns.
  EXPECT_EQ(clientSize(), (std::vector<LONG>{2316, 310}));
  Gui().destroy(instance_->plugin);
}

}  // namespace
}  // namespace tamblor::claptest
