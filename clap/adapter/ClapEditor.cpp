/*
 * Answers the host's gui calls for one embedded editor and passes the host's timer, descriptor and
 * main-thread callbacks on to the editor surface. Create must come first; SetParent then opens the
 * window and settles what drives it: the host's timer, the editor's own loop thread, or neither
 * when the surface asks for no tick. The callbacks do nothing unless the window is open, and Close
 * undoes whatever SetParent set up.
 */
#include "clap/adapter/ClapEditor.h"

#include <cstdint>
#include <cstring>

namespace tamblor {

using namespace clap;

namespace {

#if defined(_WIN32)
constexpr const char* kPlatformApi = CLAP_WINDOW_API_WIN32;
void* ParentOf(const clap_window_t& window) { return window.win32; }
#else
constexpr const char* kPlatformApi = CLAP_WINDOW_API_X11;
// An X11 window is a number, so it is widened to pointer size and carried in the pointer itself;
// nothing may dereference it.
void* ParentOf(const clap_window_t& window) { return reinterpret_cast<void*>(std::uintptr_t{window.x11}); }
#endif

}  // namespace

ClapEditor::~ClapEditor() { Destroy(); }

void ClapEditor::Connect(const clap_host_t* host) {
  host_ = host;
  if (host == nullptr || host->get_extension == nullptr) return;
  hostGui_ = static_cast<const clap_host_gui_t*>(host->get_extension(host, CLAP_EXT_GUI));
}

// The host's support as it is when the editor is made: a host may offer its
// timers later than at the plug-in's init.
void ClapEditor::QueryHostSupport() {
  // Cleared first, so that a second Create does not keep pointers from an earlier answer.
  timers_ = nullptr;
  fds_ = nullptr;
  if (host_ == nullptr || host_->get_extension == nullptr) return;
  timers_ = static_cast<const clap_host_timer_support_t*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT));
  fds_ = static_cast<const clap_host_posix_fd_support_t*>(host_->get_extension(host_, CLAP_EXT_POSIX_FD_SUPPORT));
}

// Offered whatever the host supports: some hosts ask once, of an instance
// made before they offer their timers.
bool ClapEditor::IsApiSupported(const char* api, bool isFloating) const {
  return !isFloating && api != nullptr && std::strcmp(api, kPlatformApi) == 0 && plugin_.EditorSurface() != nullptr;
}

bool ClapEditor::HostHasTimers() const {
  // Both functions are required, because a timer that could not be unregistered would go on
  // ticking after the window has closed.
  return timers_ != nullptr && timers_->register_timer != nullptr && timers_->unregister_timer != nullptr;
}

bool ClapEditor::PreferredApi(const char** api, bool* isFloating) const {
  if (api == nullptr || isFloating == nullptr || !IsApiSupported(kPlatformApi, false)) return false;
  *api = kPlatformApi;
  *isFloating = false;
  return true;
}

bool ClapEditor::Create(const char* api, bool isFloating) {
  // A second Create fails until Destroy has cleared created_.
  if (created_ || !IsApiSupported(api, isFloating)) return false;
  QueryHostSupport();
  created_ = true;
  return true;
}

void ClapEditor::Destroy() {
  Close();
  created_ = false;
}

bool ClapEditor::Size(std::uint32_t& width, std::uint32_t& height) const {
  const IEditorSurface* surface = plugin_.EditorSurface();
  if (!created_ || surface == nullptr) return false;
  width = static_cast<std::uint32_t>(surface->EditorWidth());
  height = static_cast<std::uint32_t>(surface->EditorHeight());
  return true;
}

bool ClapEditor::AdjustSize(std::uint32_t& width, std::uint32_t& height) const { return Size(width, height); }

bool ClapEditor::SetSize(std::uint32_t width, std::uint32_t height) const {
  std::uint32_t fixedWidth = 0, fixedHeight = 0;
  // The size is fixed, so only an exact match is accepted: for an 800 by 600 editor, 800 by 600
  // succeeds and 801 by 600 fails.
  return Size(fixedWidth, fixedHeight) && width == fixedWidth && height == fixedHeight;
}

bool ClapEditor::SetScale(double scale) {
  IEditorSurface* surface = plugin_.EditorSurface();
  // The scale is set before the width and height are read, so the resize request carries the new
  // size. The host's answer to that request does not change the result.
  if (!created_ || surface == nullptr || !surface->SetContentScale(scale)) return false;
  if (open_ && hostGui_ != nullptr && hostGui_->request_resize != nullptr)
    hostGui_->request_resize(host_, static_cast<std::uint32_t>(surface->EditorWidth()),
                             static_cast<std::uint32_t>(surface->EditorHeight()));
  return true;
}

bool ClapEditor::SetParent(const clap_window_t& window) {
  if (!created_ || open_ || window.api == nullptr || std::strcmp(window.api, kPlatformApi) != 0) return false;
  IEditorSurface* surface = plugin_.EditorSurface();
  if (surface == nullptr) return false;
  const int tick = surface->TickMilliseconds();
  // A tick of 16 uses the host's timer if there is one and the own loop if not; a tick of 0 uses
  // neither.
  const bool ownLoop = tick > 0 && !HostHasTimers();
#if defined(_WIN32)
  if (ownLoop) return false;
#else
  // The request for a callback is the loop thread's way to reach the main thread, so without it
  // the window would never be served.
  if (ownLoop && (host_ == nullptr || host_->request_callback == nullptr)) return false;
#endif
  // Registered before the window opens, so a refusal leaves nothing to undo. A tick that comes
  // this early is ignored, as open_ is still false.
  if (tick > 0 && !ownLoop && !timers_->register_timer(host_, static_cast<std::uint32_t>(tick), &timer_)) return false;
  if (surface->OpenEditorWindow(ParentOf(window)) == nullptr) {
    if (timer_ != CLAP_INVALID_ID) timers_->unregister_timer(host_, timer_);
    timer_ = CLAP_INVALID_ID;
    return false;
  }
#if !defined(_WIN32)
  if (ownLoop) {
    // This runs on the loop thread, so it captures nothing of the editor and uses just the host
    // pointer handed to it.
    const auto wake = [](const void* host) {
      const auto* clapHost = static_cast<const clap_host_t*>(host);
      clapHost->request_callback(clapHost);
    };
    if (!loop_.Start(surface->ConnectionFd(), tick, wake, host_)) {
      // There is no timer to take back here, since ownLoop means none was registered.
      surface->CloseEditorWindow();
      return false;
    }
  }
#endif
  // Without the host's descriptor support the timer's tick reads the events.
  if (const int fd = surface->ConnectionFd(); !ownLoop && fd >= 0 && fds_ != nullptr && fds_->register_fd != nullptr &&
                                              fds_->register_fd(host_, fd, CLAP_POSIX_FD_READ))
    fd_ = fd;
  open_ = true;
  plugin_.OnEditorOpen();
  return true;
}

// The descriptor and the timer go before the window and its connection.
void ClapEditor::Close() {
  if (!open_) return;
  // Cleared before anything is released, so a nested Close returns at once and late ticks are
  // dropped.
  open_ = false;
  plugin_.OnEditorClose();
#if !defined(_WIN32)
  // Joins the thread while the connection is still open, so it never polls a closed descriptor.
  loop_.Stop();
#endif
  // fd_ is set only after fds_ accepted it, so fds_ cannot be null here.
  if (fd_ >= 0 && fds_->unregister_fd != nullptr) fds_->unregister_fd(host_, fd_);
  fd_ = -1;
  if (timer_ != CLAP_INVALID_ID && timers_ != nullptr) timers_->unregister_timer(host_, timer_);
  timer_ = CLAP_INVALID_ID;
  if (IEditorSurface* surface = plugin_.EditorSurface()) surface->CloseEditorWindow();
}

void ClapEditor::OnTimer(clap_id timer) {
  if (open_ && timer == timer_)
    if (IEditorSurface* surface = plugin_.EditorSurface()) surface->OnHostTick();
}

void ClapEditor::OnFd(int fd) {
  if (open_ && fd == fd_)
    if (IEditorSurface* surface = plugin_.EditorSurface()) surface->OnReadable();
}

// What the editor's own loop found due, served as the host's descriptor and
// timer support would serve it. A host that calls back on the loop's own
// thread gets nothing due, and this object is not touched there.
void ClapEditor::OnMainThread() {
#if !defined(_WIN32)
  const EditorLoopThread::Due due = loop_.Take();
  if (!due.readable && !due.tick) return;
  IEditorSurface* surface = plugin_.EditorSurface();
  if (!open_ || surface == nullptr) return;
  if (due.readable) surface->OnReadable();
  if (due.tick) surface->OnHostTick();
#endif
}

}  // namespace tamblor
