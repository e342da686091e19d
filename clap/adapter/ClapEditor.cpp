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
void* ParentOf(const clap_window_t& window) { return reinterpret_cast<void*>(std::uintptr_t{window.x11}); }
#endif

}  // namespace

ClapEditor::~ClapEditor() { Destroy(); }

void ClapEditor::Connect(const clap_host_t* host) {
  host_ = host;
  if (host == nullptr || host->get_extension == nullptr) return;
  timers_ = static_cast<const clap_host_timer_support_t*>(host->get_extension(host, CLAP_EXT_TIMER_SUPPORT));
  fds_ = static_cast<const clap_host_posix_fd_support_t*>(host->get_extension(host, CLAP_EXT_POSIX_FD_SUPPORT));
}

// A window that the host's loop drives needs the host's timer: without it
// nothing would ever paint the window.
bool ClapEditor::IsApiSupported(const char* api, bool isFloating) const {
  const IEditorSurface* surface = plugin_.EditorSurface();
  if (isFloating || api == nullptr || std::strcmp(api, kPlatformApi) != 0 || surface == nullptr) return false;
  return surface->TickMilliseconds() == 0 ||
         (timers_ != nullptr && timers_->register_timer != nullptr && timers_->unregister_timer != nullptr);
}

bool ClapEditor::PreferredApi(const char** api, bool* isFloating) const {
  if (api == nullptr || isFloating == nullptr || !IsApiSupported(kPlatformApi, false)) return false;
  *api = kPlatformApi;
  *isFloating = false;
  return true;
}

bool ClapEditor::Create(const char* api, bool isFloating) {
  if (created_ || !IsApiSupported(api, isFloating)) return false;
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
  return Size(fixedWidth, fixedHeight) && width == fixedWidth && height == fixedHeight;
}

bool ClapEditor::SetParent(const clap_window_t& window) {
  if (!created_ || open_ || window.api == nullptr || std::strcmp(window.api, kPlatformApi) != 0) return false;
  IEditorSurface* surface = plugin_.EditorSurface();
  if (surface == nullptr) return false;
  const int tick = surface->TickMilliseconds();
  if (tick > 0 && !timers_->register_timer(host_, static_cast<std::uint32_t>(tick), &timer_)) return false;
  if (surface->OpenEditorWindow(ParentOf(window)) == nullptr) {
    if (timer_ != CLAP_INVALID_ID) timers_->unregister_timer(host_, timer_);
    timer_ = CLAP_INVALID_ID;
    return false;
  }
  // Without the host's descriptor support the timer's tick reads the events.
  if (const int fd = surface->ConnectionFd();
      fd >= 0 && fds_ != nullptr && fds_->register_fd != nullptr && fds_->register_fd(host_, fd, CLAP_POSIX_FD_READ))
    fd_ = fd;
  open_ = true;
  plugin_.OnEditorOpen();
  return true;
}

// The descriptor and the timer go before the window and its connection.
void ClapEditor::Close() {
  if (!open_) return;
  open_ = false;
  plugin_.OnEditorClose();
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

}  // namespace tamblor
