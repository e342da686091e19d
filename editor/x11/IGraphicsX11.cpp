#include "editor/x11/IGraphicsX11.h"

// Xlib names its font ids Font, as the raster layer names its fonts.
#define Font XlibFont
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#undef Font
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "editor/EntryFilter.h"
#include "editor/x11/DisplayScale.h"
#include "framework/IEffectBase.h"
#include "framework/IParam.h"

namespace tamblor {
namespace {

constexpr unsigned long kDoubleClickMilliseconds = 400;
constexpr int kDoubleClickPixels = 4;
constexpr long kXEmbedMapped = 1;
constexpr Color kSelectionBackground{255, 0, 120, 215};
constexpr Color kSelectedText{255, 255, 255, 255};

constexpr long kWindowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               LeaveWindowMask | StructureNotifyMask | FocusChangeMask;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;

// X reports a failed request to one process-wide handler, and Xlib's default
// one ends the process. While a connection of ours is open, errors on it
// are kept for the code that made the request and errors on the host's own
// connections go on to the handler that was installed before.
class ErrorTrap {
 public:
  static void Adopt(Display* display) {
    bool first = false;
    {
      std::lock_guard guard(lock_);
      ours_.push_back({display, 0});
      first = ours_.size() == 1;
    }
    if (!first) return;
    XErrorHandler before = XSetErrorHandler(&ErrorTrap::Handle);
    std::lock_guard guard(lock_);
    previous_ = before;
  }

  // After the connection is closed.
  static void Release(Display* display) {
    XErrorHandler before = nullptr;
    {
      std::lock_guard guard(lock_);
      std::erase_if(ours_, [display](const Slot& slot) { return slot.display == display; });
      if (!ours_.empty()) return;
      before = std::exchange(previous_, nullptr);
    }
    // A handler that someone installed after ours stays.
    XErrorHandler current = XSetErrorHandler(before);
    if (current != &ErrorTrap::Handle) XSetErrorHandler(current);
  }

  // The error code of the last failed request on the connection since the
  // last call (0: none). Call after XSync.
  static int Take(Display* display) {
    std::lock_guard guard(lock_);
    for (Slot& slot : ours_)
      if (slot.display == display) return std::exchange(slot.error, 0);
    return 0;
  }

 private:
  struct Slot {
    Display* display;
    int error;
  };

  static int Handle(Display* display, XErrorEvent* error) {
    XErrorHandler previous = nullptr;
    {
      std::lock_guard guard(lock_);
      for (Slot& slot : ours_) {
        if (slot.display != display) continue;
        slot.error = error->error_code;
        return 0;
      }
      previous = previous_;
    }
    return previous != nullptr ? previous(display, error) : 0;
  }

  static inline std::mutex lock_;
  static inline std::vector<Slot> ours_;
  static inline XErrorHandler previous_ = nullptr;
};

// The shift of an 8-bit channel mask, or −1 for any other mask.
int ChannelShift(unsigned long mask) {
  for (int shift = 0; shift <= 24; shift += 1)
    if (mask == 0xFFul << shift) return shift;
  return -1;
}

// The raster layer's pixels (A·2^24 + R·2^16 + G·2^8 + B) in a TrueColor
// visual's layout; the bits outside the three channels are set (opaque
// where the visual has alpha).
struct PixelFormat {
  int red = 16, green = 8, blue = 0;
  std::uint32_t rest = 0;

  bool IsNative() const { return red == 16 && green == 8 && blue == 0; }
  std::uint32_t Convert(std::uint32_t argb) const {
    return (((argb >> 16) & 0xFFu) << red) | (((argb >> 8) & 0xFFu) << green) | ((argb & 0xFFu) << blue) | rest;
  }
};

bool FormatOf(Display* display, const XWindowAttributes& parent, PixelFormat& format) {
  const Visual* visual = parent.visual;
  if (visual == nullptr || visual->c_class != TrueColor || (parent.depth != 24 && parent.depth != 32)) return false;
  int count = 0;
  bool thirtyTwoBits = false;
  if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == parent.depth) thirtyTwoBits = formats[i].bits_per_pixel == 32;
    XFree(formats);
  }
  format.red = ChannelShift(visual->red_mask);
  format.green = ChannelShift(visual->green_mask);
  format.blue = ChannelShift(visual->blue_mask);
  if (!thirtyTwoBits || format.red < 0 || format.green < 0 || format.blue < 0) return false;
  const unsigned long channels = visual->red_mask | visual->green_mask | visual->blue_mask;
  format.rest = parent.depth == 32 ? std::uint32_t(~channels) : 0u;
  return true;
}

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

MouseModifiers ModifiersOf(unsigned state) {
  MouseModifiers mods;
  mods.left = (state & Button1Mask) != 0;
  mods.right = (state & Button3Mask) != 0;
  mods.shift = (state & ShiftMask) != 0;
  mods.control = (state & ControlMask) != 0;
  mods.alt = (state & Mod1Mask) != 0;
  return mods;
}

unsigned ButtonMask(unsigned button) {
  switch (button) {
    case Button1:
      return Button1Mask;
    case Button2:
      return Button2Mask;
    case Button3:
      return Button3Mask;
    default:
      return 0;
  }
}

EditorKey KeyOf(KeySym symbol, int length, const char* text) {
  switch (symbol) {
    case XK_Return:
    case XK_KP_Enter:
      return EditorKey::Enter;
    case XK_Escape:
      return EditorKey::Escape;
    case XK_BackSpace:
      return EditorKey::Backspace;
    case XK_space:
      return EditorKey::Space;
    case XK_Left:
    case XK_KP_Left:
      return EditorKey::Left;
    case XK_Right:
    case XK_KP_Right:
      return EditorKey::Right;
    case XK_Up:
    case XK_KP_Up:
      return EditorKey::Up;
    case XK_Down:
    case XK_KP_Down:
      return EditorKey::Down;
    default:
      break;
  }
  return length == 1 && static_cast<unsigned char>(text[0]) >= 0x20 ? EditorKey::Character : EditorKey::Other;
}

// The surface's key codes: space 0, arrows 1-4, digits 5-14, letters 15-40; −1 otherwise.
int SurfaceKeyCode(EditorKey key, unsigned character) {
  switch (key) {
    case EditorKey::Space:
      return 0;
    case EditorKey::Up:
      return 1;
    case EditorKey::Down:
      return 2;
    case EditorKey::Left:
      return 3;
    case EditorKey::Right:
      return 4;
    case EditorKey::Character:
      break;
    default:
      return -1;
  }
  if (character >= '0' && character <= '9') return 5 + int(character - '0');
  if (character >= 'a' && character <= 'z') return 15 + int(character - 'a');
  if (character >= 'A' && character <= 'Z') return 15 + int(character - 'A');
  return -1;
}

// Fills `area` of the image (in its own pixels) with the colour, opaque.
void Fill(Image& image, const Rect& area, const Color& color) {
  const Rect r = area.Intersection(Rect{0, 0, image.Width(), image.Height()});
  for (int y = r.T; y < r.B; ++y) std::fill(image.Row(y) + r.L, image.Row(y) + r.R, color.Packed());
}

}  // namespace

// One open window: the connection, the window and what puts pixels into it.
struct IGraphicsX11::Connection {
  Display* display = nullptr;
  ::Window window = 0;
  ::Window parent = 0;
  bool windowAlive = false;  // false once the window went down with its parent
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  bool shared = false;
  std::vector<std::uint32_t> pixels;  // the image's data when it is not shared
  PixelFormat format;
  Visual* visual = nullptr;
  int depth = 0;
  ::Window focusBefore = 0;  // who had the keyboard focus before the entry box took it

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ~Connection() {
    if (display == nullptr) return;
    DestroyImage();
    if (gc != nullptr) XFreeGC(display, gc);
    if (windowAlive) XDestroyWindow(display, window);
    XCloseDisplay(display);
    ErrorTrap::Release(display);
  }

  void DestroyImage() {
    if (image == nullptr) return;
    if (shared) {
      XShmDetach(display, &shm);
      XSync(display, False);
      shmdt(shm.shmaddr);
    }
    image->data = nullptr;  // not Xlib's to free
    XDestroyImage(image);
    image = nullptr;
    shared = false;
    pixels.clear();
  }

  // The image that the back buffer goes through to the window, shared with
  // the server where it can be.
  bool CreateImage(int width, int height) {
    return CreateSharedImage(visual, depth, width, height) || CreatePlainImage(visual, depth, width, height);
  }

  bool CreateSharedImage(Visual* visual, int depth, int width, int height) {
    if (!XShmQueryExtension(display) || ImageByteOrder(display) != kNativeByteOrder) return false;
    XImage* created =
        XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &shm, unsigned(width), unsigned(height));
    if (created == nullptr) return false;
    shm.shmid = created->bits_per_pixel == 32
                    ? shmget(IPC_PRIVATE, std::size_t(created->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600)
                    : -1;
    void* address = shm.shmid >= 0 ? shmat(shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1)) {
      if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
      XDestroyImage(created);
      return false;
    }
    shm.shmaddr = created->data = static_cast<char*>(address);
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    if (ErrorTrap::Take(display) != 0) {   // a server on another machine, say
      shmdt(address);
      created->data = nullptr;
      XDestroyImage(created);
      return false;
    }
    image = created;
    shared = true;
    return true;
  }

  bool CreatePlainImage(Visual* visual, int depth, int width, int height) {
    pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                         unsigned(width), unsigned(height), 32, width * 4);
    if (image == nullptr) return false;
    image->byte_order = kNativeByteOrder;  // Xlib converts for the server
    return true;
  }
};

struct IGraphicsX11::Entry {
  enum State { Editing, Commit, Cancel };
  IControl* control;
  const IParam* param;
  TextStyle style;
  Rect box;
  std::string text;
  std::size_t maxChars;
  bool allSelected = true;  // the whole text is selected: typing replaces it
  State state = Editing;
};

IGraphicsX11::IGraphicsX11(IEffectBase* plugin, int width, int height, int frameRate)
    : BasicGraphics(plugin, width, height, frameRate) {
  FollowPluginValues(false);
}

IGraphicsX11::~IGraphicsX11() { Close(); }

bool IGraphicsX11::Open(unsigned long parent) {
  Close();
  auto connection = std::make_unique<Connection>();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  ErrorTrap::Adopt(display);
  connection->display = display;  // from here on the connection closes itself
  if (!hostGaveScale_) {
    if (!displayScale_) displayScale_ = XftScaleFactor(display);
    IGraphics::SetScale(*displayScale_);
  }
  XWindowAttributes attributes{};
  if (parent == 0 || !XGetWindowAttributes(display, parent, &attributes) ||
      !FormatOf(display, attributes, connection->format))
    return false;

  XSetWindowAttributes settings{};
  settings.event_mask = kWindowEvents;
  settings.background_pixmap = None;  // the panel covers every pixel
  connection->parent = parent;
  const int width = IGraphics::EditorWidth(), height = IGraphics::EditorHeight();
  connection->window = XCreateWindow(display, parent, 0, 0, unsigned(width), unsigned(height), 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWEventMask | CWBackPixmap, &settings);
  XSync(display, False);
  if (ErrorTrap::Take(display) != 0) return false;
  connection->windowAlive = true;

  const Atom embedInfo = XInternAtom(display, "_XEMBED_INFO", False);
  const long info[2] = {0, kXEmbedMapped};  // protocol version 0, mapped
  XChangeProperty(display, connection->window, embedInfo, embedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  connection->gc = XCreateGC(display, connection->window, 0, nullptr);
  connection->visual = attributes.visual;
  connection->depth = attributes.depth;
  if (!connection->CreateImage(width, height)) return false;
  XMapWindow(display, connection->window);
  XSync(display, False);
  if (ErrorTrap::Take(display) != 0) return false;

  connection_ = std::move(connection);
  // The first Expose shows the whole panel at the current values.
  FollowPluginValues(true);
  MarkAllDirty();
  PaintArea(Rect{0, 0, Width(), Height()});
  return true;
}

void IGraphicsX11::SetScale(double factor) {
  hostGaveScale_ = true;
  if (NearestScaleFactor(factor) == Scale()) return;
  IGraphics::SetScale(factor);
  if (!connection_ || !connection_->windowAlive) return;
  // The same window (the host's run loop keeps watching its connection) at the new size.
  Connection& c = *connection_;
  c.DestroyImage();
  XResizeWindow(c.display, c.window, unsigned(IGraphics::EditorWidth()), unsigned(IGraphics::EditorHeight()));
  if (!c.CreateImage(IGraphics::EditorWidth(), IGraphics::EditorHeight())) {
    Close();
    return;
  }
  XSync(c.display, False);
  ErrorTrap::Take(c.display);
  PaintArea(Rect{0, 0, Width(), Height()});
}

double IGraphicsX11::DisplayScale() const {
  if (!displayScale_) displayScale_ = DefaultDisplayScaleFactor();
  return *displayScale_;
}

int IGraphicsX11::EditorWidth() const {
  if (hostGaveScale_ || connection_) return IGraphics::EditorWidth();
  return ScaledEdge(Width(), NearestScaleFactor(DisplayScale()));
}

int IGraphicsX11::EditorHeight() const {
  if (hostGaveScale_ || connection_) return IGraphics::EditorHeight();
  return ScaledEdge(Height(), NearestScaleFactor(DisplayScale()));
}

int IGraphicsX11::ConnectionFd() const { return connection_ ? ConnectionNumber(connection_->display) : -1; }

unsigned long IGraphicsX11::Window() const { return connection_ ? connection_->window : 0; }

NativeWindowHandle IGraphicsX11::OpenEditorWindow(NativeWindowHandle parent) {
  if (!Open(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent)))) return nullptr;
  return NativeWindow();
}

NativeWindowHandle IGraphicsX11::NativeWindow() {
  return reinterpret_cast<NativeWindowHandle>(std::uintptr_t(Window()));
}

void IGraphicsX11::Close() {
  if (!connection_) return;
  if (entry_) EndTextEntry();
  dragging_ = false;
  HandleMouseOut();
  pressCanDouble_ = false;
  exposed_ = {};
  connection_.reset();
  ReleaseBackBuffer();
  FollowPluginValues(false);
}

void IGraphicsX11::OnReadable() { HandleEvents(); }

void IGraphicsX11::HandleEvents() {
  // A handler may close the window (a host that reacts to an edit), so the
  // connection is looked up again for every event.
  while (connection_ && XPending(connection_->display) > 0) {
    XEvent event;
    XNextEvent(connection_->display, &event);
    if (event.xany.window != connection_->window) continue;
    switch (event.type) {
      case Expose: {
        const XExposeEvent& e = event.xexpose;
        OnExposed(Rect{e.x, e.y, e.x + e.width, e.y + e.height}, e.count == 0);
        break;
      }
      case ButtonPress:
      case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        const Button button{e.button, e.x, e.y, e.state, e.time};
        if (event.type == ButtonPress)
          OnButtonPress(button);
        else
          OnButtonRelease(button);
        break;
      }
      case MotionNotify:
        if (!dragging_)
          HandleMouseOver(event.xmotion.x, event.xmotion.y, ModifiersOf(event.xmotion.state));
        else if (!entry_ && (event.xmotion.state & (Button1Mask | Button3Mask)) != 0)
          HandleDrag(event.xmotion.x, event.xmotion.y, ModifiersOf(event.xmotion.state));
        break;
      case LeaveNotify:
        // A grab moves no pointer: a drag keeps its knob, and its release looks again.
        if (!dragging_ && event.xcrossing.mode != NotifyGrab) HandleMouseOut();
        break;
      case KeyPress: {
        char text[8] = {};
        KeySym symbol = NoSymbol;
        const int length = XLookupString(&event.xkey, text, int(sizeof text), &symbol, nullptr);
        HandleKeyDown(KeyOf(symbol, length, text), static_cast<unsigned char>(text[0]));
        break;
      }
      case FocusOut:
        // The user went elsewhere: the entry ends by commit, as a box that loses the focus does.
        if (entry_ && entry_->state == Entry::Editing && event.xfocus.mode == NotifyNormal &&
            event.xfocus.detail != NotifyPointer && event.xfocus.detail != NotifyInferior)
          entry_->state = Entry::Commit;
        break;
      case DestroyNotify:
        // Gone with the host's window, before the host closed the editor.
        connection_->windowAlive = false;
        entry_.reset();
        dragging_ = false;
        break;
      default:
        break;
    }
  }
}

void IGraphicsX11::OnExposed(const Rect& area, bool last) {
  exposed_ = exposed_.Union(area);
  if (!last) return;
  // The back buffer holds what was last painted, the entry box included.
  const Rect shown = std::exchange(exposed_, Rect{});
  PresentPixels(shown);
}

void IGraphicsX11::OnButtonPress(const Button& button) {
  Connection& c = *connection_;
  const MouseModifiers mods = ModifiersOf(button.state | ButtonMask(button.number));
  if (button.number == Button4 || button.number == Button5) {
    pressCanDouble_ = false;
    if (entry_)
      entry_->state = Entry::Cancel;
    else
      HandleWheel(button.x, button.y, mods, button.number == Button4 ? 1 : -1);
    return;
  }
  if (button.number > Button3) return;
  if (entry_) {
    pressCanDouble_ = false;
    // Inside the box the click stays with the box; elsewhere in the editor
    // it cancels an entry being edited and commits one that lost the focus.
    if (ScaledRect(entry_->box, Scale()).Contains(button.x, button.y) || button.number == Button2) return;
    entry_->state = entry_->state == Entry::Editing ? Entry::Cancel : Entry::Commit;
    return;
  }
  const bool doubleClick =
      button.number == Button1 && pressCanDouble_ && button.time - lastPressTime_ <= kDoubleClickMilliseconds &&
      std::abs(button.x - lastPressX_) <= kDoubleClickPixels && std::abs(button.y - lastPressY_) <= kDoubleClickPixels;
  pressCanDouble_ = button.number == Button1 && !doubleClick;
  lastPressTime_ = button.time;
  lastPressX_ = button.x;
  lastPressY_ = button.y;
  // The press grabbed the pointer implicitly; a host menu that the press
  // opens must be able to take it.
  XUngrabPointer(c.display, button.time);
  XFlush(c.display);
  const bool captured =
      doubleClick ? HandleDoubleClick(button.x, button.y, mods) : HandleButtonDown(button.x, button.y, mods);
  if (!connection_ || !captured) return;
  // Held until the release, which therefore reaches the window wherever it happens.
  dragging_ = XGrabPointer(connection_->display, connection_->window, False, kPointerEvents, GrabModeAsync,
                           GrabModeAsync, None, None, button.time) == GrabSuccess;
}

void IGraphicsX11::OnButtonRelease(const Button& button) {
  if (button.number > Button3) return;
  if (dragging_) XUngrabPointer(connection_->display, button.time);
  dragging_ = false;
  HandleButtonUp(button.x, button.y, ModifiersOf(button.state & ~ButtonMask(button.number)));
}

void IGraphicsX11::Tick() {
  HandleEvents();
  if (!connection_ || !connection_->windowAlive) return;
  if (entry_) {
    if (entry_->state == Entry::Editing) return;  // the knobs wait while the box is open
    const Entry ended = *entry_;
    EndTextEntry();
    if (ended.state == Entry::Commit) CommitEnteredText(ended.control, ended.param, ended.text.c_str());
    if (!connection_) return;
    Rect area = ended.box;  // the box reached a pixel beyond the control
    CollectDirty(area);
    PaintArea(area);
  } else {
    Rect dirty;
    if (CollectDirty(dirty)) PaintArea(dirty);
  }
  HandleEvents();
}

bool IGraphicsX11::PresentArea(const Rect& area) {
  if (!connection_ || !connection_->windowAlive || connection_->image == nullptr || BackBuffer() == nullptr)
    return true;
  if (entry_ && entry_->box.Intersects(area)) DrawEntryBox();
  PresentPixels(ScaledRect(area, Scale()));
  return true;
}

void IGraphicsX11::PresentPixels(const Rect& pixels) {
  if (!connection_ || !connection_->windowAlive || connection_->image == nullptr || BackBuffer() == nullptr) return;
  Connection& c = *connection_;
  const Image& back = *BackBuffer();
  const Rect r =
      pixels.Intersection(Rect{0, 0, std::min(back.Width(), c.image->width), std::min(back.Height(), c.image->height)});
  if (r.W() <= 0 || r.H() <= 0) return;
  for (int y = r.T; y < r.B; ++y) {
    const std::uint32_t* from = back.Row(y) + r.L;
    auto* to =
        reinterpret_cast<std::uint32_t*>(c.image->data + std::size_t(y) * std::size_t(c.image->bytes_per_line)) + r.L;
    if (c.format.IsNative() && c.format.rest == 0) {
      std::copy(from, from + r.W(), to);
    } else {
      for (int x = 0; x < r.W(); ++x) to[x] = c.format.Convert(from[x]);
    }
  }
  if (c.shared) {
    XShmPutImage(c.display, c.window, c.gc, c.image, r.L, r.T, r.L, r.T, unsigned(r.W()), unsigned(r.H()), False);
    XSync(c.display, False);  // the server has read the segment before it is written again
  } else {
    XPutImage(c.display, c.window, c.gc, c.image, r.L, r.T, r.L, r.T, unsigned(r.W()), unsigned(r.H()));
    XFlush(c.display);
  }
}

void IGraphicsX11::BeginTextEntry(IControl* control, const TextStyle& style, const Rect& rect, const char* initialText,
                                  const IParam* param) {
  if (control == nullptr || entry_ || !connection_ || !connection_->windowAlive) return;
  // Over the text, one pixel wider and higher, like a native edit box.
  const Rect box = Rect{rect.L, rect.T, rect.R + 1, rect.B + 1}.Intersection(Rect{0, 0, Width(), Height()});
  entry_ = std::make_unique<Entry>(Entry{control, param, style, box, initialText ? initialText : "",
                                         std::size_t(std::max(control->EntryMaxChars(), 0))});
  if (entry_->text.size() > entry_->maxChars) entry_->text.resize(entry_->maxChars);
  Connection& c = *connection_;
  int revert = 0;
  XGetInputFocus(c.display, &c.focusBefore, &revert);
  XSelectInput(c.display, c.window, kWindowEvents | KeyPressMask);
  XSetInputFocus(c.display, c.window, RevertToParent, CurrentTime);
  PresentArea(box);
}

void IGraphicsX11::CancelTextEntry() {
  if (entry_) entry_->state = Entry::Cancel;
}

void IGraphicsX11::EndTextEntry() {
  if (!entry_) return;
  entry_.reset();
  if (!connection_ || !connection_->windowAlive) return;
  Connection& c = *connection_;
  XSelectInput(c.display, c.window, kWindowEvents);
  // The focus goes back to where it was, unless it has moved on already.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(c.display, &focus, &revert);
  if (focus == c.window)
    XSetInputFocus(c.display, c.focusBefore > PointerRoot ? c.focusBefore : c.parent, RevertToParent, CurrentTime);
  XSync(c.display, False);
  ErrorTrap::Take(c.display);  // a window that went away meanwhile
}

bool IGraphicsX11::HandleKeyDown(EditorKey key, unsigned character) {
  if (!entry_) {
    const int code = SurfaceKeyCode(key, character);
    if (code < 0 || !connection_) return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = -1, y = -1;
    unsigned state = 0;
    XQueryPointer(connection_->display, connection_->window, &root, &child, &rootX, &rootY, &x, &y, &state);
    return HandleKey(x, y, code);
  }
  Entry& entry = *entry_;
  if (entry.state != Entry::Editing) return key != EditorKey::Other;
  switch (key) {
    case EditorKey::Enter:
      entry.state = Entry::Commit;
      return true;
    case EditorKey::Escape:
      entry.state = Entry::Cancel;
      return true;
    case EditorKey::Backspace:
      if (entry.allSelected)
        entry.text.clear();
      else if (!entry.text.empty())
        entry.text.pop_back();
      break;
    case EditorKey::Left:
    case EditorKey::Right:
    case EditorKey::Up:
    case EditorKey::Down:
      break;
    case EditorKey::Space:
    case EditorKey::Character: {
      const unsigned typed = key == EditorKey::Space ? unsigned(' ') : character;
      if (typed < 0x20 || typed > 0xFF) return true;
      if (entry.param != nullptr && !EntryAcceptsCharacter(entry.param->Kind(), typed)) return true;
      if (entry.allSelected) entry.text.clear();
      if (entry.text.size() < entry.maxChars) entry.text += char(typed);
      break;
    }
    case EditorKey::Other:
      return false;
  }
  entry.allSelected = false;  // the caret stands at the end of the text
  PresentArea(entry.box);
  return true;
}

void IGraphicsX11::DrawEntryBox() {
  Image* buffer = MutableBackBuffer();
  if (buffer == nullptr || !entry_) return;
  Entry& entry = *entry_;
  Fill(*buffer, ScaledRect(entry.box, Scale()), entry.style.entryBackground);
  TextStyle style = entry.style;
  Rect text{entry.box.L, entry.box.T, entry.box.R - 1, entry.box.B - 1};
  Rect extent = text;
  if (!entry.text.empty()) RenderText(style, entry.text.c_str(), extent, true);
  const bool selection = entry.allSelected && !entry.text.empty();
  if (selection) Fill(*buffer, ScaledRect(extent.Intersection(entry.box), Scale()), kSelectionBackground);
  style.color = selection ? kSelectedText : entry.style.entryForeground;
  RenderText(style, entry.text.c_str(), text, false);
  if (selection) return;
  const int caretX = entry.text.empty() ? (text.L + text.R) / 2 : extent.R;
  Fill(*buffer, ScaledRect(Rect{caretX, entry.box.T + 2, caretX + 1, entry.box.B - 2}, Scale()),
       entry.style.entryForeground);
}

PopupMenu* IGraphicsX11::RunMenu(PopupMenu& /*menu*/, const Rect& /*area*/) { return nullptr; }

}  // namespace tamblor
