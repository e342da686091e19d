// Debian's jalv (its GTK front end) opens the plug-in with its UI, embedded
// by the host: the UI's window shows the headless picture of the values jalv
// gives the ports, so a host's port value moves its knob, and the meter
// shows the reduction the plug-in reports through its output port. Run by
// jalv-session.sh under Xvfb, which provide the JACK server and the bundle.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/lv2/LilvHost.h"
#include "tests/lv2/PortPicture.h"
#include "tests/x11/HostDisplay.h"

extern char** environ;

namespace tamblor::lv2test {
namespace {

using namespace std::chrono_literals;
using namespace lilvhost;
using namespace panel;
using x11test::HostDisplay;

// How long jalv may take to show the editor, and the editor its first paint.
constexpr auto kPatience = 20s;

// jalv.gtk3 with the plug-in and these arguments, its output discarded;
// stopped when dropped.
class Jalv {
 public:
  explicit Jalv(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "jalv.gtk3");
    arguments.push_back(kTamblorUri);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "jalv.gtk3", &quiet, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
  }
  ~Jalv() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Jalv(const Jalv&) = delete;
  Jalv& operator=(const Jalv&) = delete;

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// The deepest viewable window of the editor's size below `top`, or 0.
::Window EditorWindowBelow(HostDisplay& display, ::Window top) {
  for (::Window child : display.Children(top)) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display.get(), child, &attributes) || attributes.map_state != IsViewable) continue;
    if (const ::Window deeper = EditorWindowBelow(display, child)) return deeper;
    if (attributes.width == kTamblorEditorWidth && attributes.height == kTamblorEditorHeight) return child;
  }
  return 0;
}

// jalv's windows come and go while it starts: a request about one that has
// just gone fails, which is no reason to end the test program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Waits, up to kPatience, for the editor to show `expected`; what it shows last.
Picture ShownPicture(HostDisplay& display, const Picture& expected) {
  Picture shown;
  for (auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
    if (const ::Window editor = EditorWindowBelow(display, DefaultRootWindow(display.get()))) {
      shown = display.Capture(editor);
      if (shown == expected) break;
    }
    std::this_thread::sleep_for(100ms);
  }
  return shown;
}

class JalvHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display.get() == nullptr) GTEST_SKIP() << "no X server";
    XSetErrorHandler(IgnoreError);
  }
  HostDisplay display;
  TamblorWorld world;
};

TEST_F(JalvHost, ShowsTheUiAtTheValuesItGivesThePorts) {
  const struct {
    const char* name;
    std::vector<std::string> controls;  // jalv's -c arguments
    std::vector<std::pair<int, float>> values;
  } cases[] = {
      {"fresh instance", {}, {}},
      {"Makeup Gain and Dry/Wet set by the host", {"makeup_gain=20", "dry_wet=0.5"}, {{9, 20.0f}, {10, 0.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TamblorPlugin ports(world, 48000.0);
    std::vector<std::string> arguments;
    for (const std::string& control : c.controls) arguments.insert(arguments.end(), {"-c", control});
    for (const auto& [index, value] : c.values) ports.Parameter(index) = value;
    // jalv runs the plug-in on silence and hands the UI the reduction it reports.
    const std::vector<float> silence(512, 0.0f);
    std::vector<float> output(silence.size());
    ports.Run(silence.data(), output.data(), std::uint32_t(silence.size()));
    Jalv jalv(arguments);
    ASSERT_TRUE(jalv.Started());
    const Picture expected = PictureOfPorts(ports.controls);
    EXPECT_TRUE(ShownPicture(display, expected) == expected) << "jalv shows another picture";
  }
}

}  // namespace
}  // namespace tamblor::lv2test
