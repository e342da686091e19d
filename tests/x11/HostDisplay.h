// A host's side of an X display for the editor tests: its connection, its
// top-level windows, what the server shows of a window, and input
// synthesized by XTest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/editor/TamblorPanel.h"

// Xlib names its font ids Font, as the raster layer names its fonts.
#define Font XlibFont
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Font

namespace tamblor::x11test {

using panel::Picture;
using panel::Point;

// The host's connection, its top-level windows and the input it synthesizes.
class HostDisplay {
 public:
  HostDisplay() : display_(XOpenDisplay(nullptr)) {}
  ~HostDisplay() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  HostDisplay(const HostDisplay&) = delete;
  HostDisplay& operator=(const HostDisplay&) = delete;

  Display* get() const { return display_; }

  // A mapped top-level window at (0, top) of the root, listening for keys,
  // 1200 × 200 unless given a size.
  ::Window MakeParent(int top, Visual* visual = nullptr, int depth = 0, int width = 1200, int height = 200) {
    XSetWindowAttributes settings{};
    settings.event_mask = KeyPressMask;
    unsigned long mask = CWEventMask;
    if (visual != nullptr) {
      settings.colormap = XCreateColormap(display_, DefaultRootWindow(display_), visual, AllocNone);
      settings.border_pixel = 0;
      mask |= CWColormap | CWBorderPixel;
    }
    const ::Window window =
        XCreateWindow(display_, DefaultRootWindow(display_), 0, top, unsigned(width), unsigned(height), 0,
                      visual ? depth : CopyFromParent, InputOutput, visual ? visual : CopyFromParent, mask, &settings);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
  }

  std::vector<::Window> Children(::Window parent) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<::Window> found;
    if (XQueryTree(display_, parent, &root, &up, &children, &count)) found.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return found;
  }

  // x, y, width, height in the parent.
  std::vector<int> Geometry(::Window window) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(display_, window, &root, &x, &y, &w, &h, &border, &depth);
    return {x, y, int(w), int(h)};
  }

  std::vector<long> EmbedInfo(::Window window) {
    const Atom atom = XInternAtom(display_, "_XEMBED_INFO", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> info;
    if (XGetWindowProperty(display_, window, atom, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        format == 32)
      info.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr) XFree(data);
    return info;
  }

  // The window's pixels as 0x00RRGGBB (the screen's visual is 24-bit RGB).
  Picture Capture(::Window window) {
    const std::vector<int> geometry = Geometry(window);
    const int width = geometry[2], height = geometry[3];
    XImage* image = XGetImage(display_, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    Picture picture;
    if (image == nullptr) return picture;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return picture;
  }

  // Input at root coordinates; the editor's parent stands at the root's origin.
  void MoveTo(Point at) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), at.x, at.y, 0);
    XSync(display_, False);
  }
  void Button(unsigned button, bool press) {
    XTestFakeButtonEvent(display_, button, press ? True : False, 0);
    XSync(display_, False);
  }
  void Click(Point at, unsigned button = Button1) {
    MoveTo(at);
    Button(button, true);
    Button(button, false);
  }
  void Key(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XSync(display_, False);
  }
  void Type(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) Key(KeySym(*c));  // Latin-1 keysyms are their characters
  }

  // The resources the server's users set (what xrdb loads), as the text of
  // a resource file; empty removes them.
  void SetResources(const std::string& resources) {
    const ::Window root = DefaultRootWindow(display_);
    if (resources.empty())
      XDeleteProperty(display_, root, XA_RESOURCE_MANAGER);
    else
      XChangeProperty(display_, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    XSync(display_, False);
  }

  // The key presses that reached the window since the last call.
  std::vector<KeySym> KeysAt(::Window window) {
    std::vector<KeySym> keys;
    XSync(display_, False);
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window, KeyPress, &event)) keys.push_back(XLookupKeysym(&event.xkey, 0));
    return keys;
  }

 private:
  Display* display_;
};

}  // namespace tamblor::x11test
