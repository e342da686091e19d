// The editor as JUCE's VST 3 host shows it on Linux: JUCE embeds the view in
// an XEmbed host window of its own and gives it JUCE's run loop. The pixels
// are read back from the X server on a connection of this program's own.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ExpectedTamblor.h"
#include "HostChecks.h"
#include "tests/editor/TamblorPanel.h"

// Xlib names its font ids Font, as the raster layer names its fonts.
#define Font XlibFont
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Font

namespace juce {
// JUCE's own message dispatch (juce_events); its modal loops are compiled out here.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}  // namespace juce

namespace tamblor {
namespace {

// JUCE asks for window-manager properties that a bare Xvfb does not have and
// leaves the failures to Xlib's default handler, which would end the program;
// a host installs a handler of its own, as this one does.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

void RunMessageLoop(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end)
    if (!juce::dispatchNextMessageOnSystemQueue(true)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The windows below `top` without children of their own that carry
// _XEMBED_INFO (JUCE's embedding window carries it too), depth first.
void FindEmbedded(Display* display, ::Window top, Atom embedInfo, std::vector<::Window>& found) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &count)) return;
  if (count == 0 && top != DefaultRootWindow(display)) {
    int properties = 0;
    Atom* names = XListProperties(display, top, &properties);
    for (int p = 0; p < properties; ++p)
      if (names[p] == embedInfo) found.push_back(top);
    if (names != nullptr) XFree(names);
  }
  for (unsigned i = 0; i < count; ++i) FindEmbedded(display, children[i], embedInfo, found);
  if (children != nullptr) XFree(children);
}

std::vector<::Window> EmbeddedWindows(Display* display) {
  std::vector<::Window> found;
  FindEmbedded(display, DefaultRootWindow(display), XInternAtom(display, "_XEMBED_INFO", False), found);
  return found;
}

panel::Picture Capture(Display* display, ::Window window) {
  panel::Picture picture;
  XImage* image = XGetImage(display, window, 0, 0, kTamblorEditorWidth, kTamblorEditorHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  for (int y = 0; y < kTamblorEditorHeight; ++y)
    for (int x = 0; x < kTamblorEditorWidth; ++x) picture.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
  XDestroyImage(image);
  return picture;
}

// The values of a fresh instance: the first factory preset.
panel::Values FirstPresetValues() {
  Tamblor effect(nullptr);
  effect.RecallPreset(0);
  panel::Values values{};
  for (int i = 0; i < kTamblorParameterCount; ++i) values[std::size_t(i)] = effect.Parameter(i)->CurrentNormalized();
  return values;
}

}  // namespace

void CheckEditor(CheckLog& log, HostedPlugin& host) {
  Display* display = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
  if (display == nullptr) {
    log.Note("editor", "not opened: no X server");
    return;
  }
  XSetErrorHandler(IgnoreXError);
  std::unique_ptr<juce::AudioProcessorEditor> editor(host.Instance().createEditorIfNeeded());
  if (log.Expect(editor != nullptr, "editor created", editor ? "JUCE's VST 3 window" : "none")) {
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    RunMessageLoop(std::chrono::milliseconds(500));
    const std::vector<::Window> shown = EmbeddedWindows(display);
    if (log.Expect(shown.size() == 1, "editor window embedded", std::to_string(shown.size()) + " XEmbed client(s)")) {
      const bool same = Capture(display, shown.front()) == panel::ReferencePicture(FirstPresetValues());
      log.Expect(same, "editor pixels", same ? "equal to the headless picture" : "differ from the headless picture");
    }
    editor.reset();
    RunMessageLoop(std::chrono::milliseconds(200));
    log.Expect(EmbeddedWindows(display).empty(), "editor window closed", "no XEmbed client left");
  }
  XCloseDisplay(display);
}

}  // namespace tamblor
