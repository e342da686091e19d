// The gui extension of an IEffectCLAP: the plug-in's editor surface embedded
// in the host's window, "x11" on Linux and "win32" on Windows (the surface's
// own window, which has its own timer). On Linux the host's timer-support
// drives the window (and, where offered, posix-fd-support: the connection's
// descriptor is watched for reading and the surface ticks on a timer); for a
// host without timers an EditorLoopThread keeps the tick and watches the
// connection, and the host's main-thread callback serves the window.
// Floating windows are not offered; the size is the editor's at the host's
// scale, not resizable otherwise. Every call is on the host's main thread.
#pragma once

#include <cstdint>

#include "clap/abi/Gui.h"
#include "clap/abi/Plugin.h"
#if !defined(_WIN32)
#include "clap/adapter/EditorLoopThread.h"
#endif
#include "framework/IEffectBase.h"

namespace tamblor {

class ClapEditor {
 public:
  explicit ClapEditor(IEffectBase& plugin) : plugin_(plugin) {}
  // Closes what is still open.
  ~ClapEditor();
  ClapEditor(const ClapEditor&) = delete;
  ClapEditor& operator=(const ClapEditor&) = delete;

  // From the plug-in's init: the host whose support extensions Create asks for.
  void Connect(const clap::clap_host_t* host);

  bool IsApiSupported(const char* api, bool isFloating) const;
  bool PreferredApi(const char** api, bool* isFloating) const;
  bool Create(const char* api, bool isFloating);
  void Destroy();
  bool Size(std::uint32_t& width, std::uint32_t& height) const;
  bool AdjustSize(std::uint32_t& width, std::uint32_t& height) const;
  bool SetSize(std::uint32_t width, std::uint32_t height) const;
  // The host's scale factor for the editor (x11 and win32 sizes are in
  // physical pixels); false when there is no editor or no such factor. An
  // open window takes the new size at once, and the host is asked for it.
  bool SetScale(double scale);
  bool SetParent(const clap::clap_window_t& window);
  bool Show() const { return created_; }

  // timer-support and posix-fd-support.
  void OnTimer(clap::clap_id timer);
  void OnFd(int fd);
  // The host's answer to the callback the editor's own loop asked for.
  void OnMainThread();

 private:
  void Close();
  void QueryHostSupport();
  bool HostHasTimers() const;

  IEffectBase& plugin_;
  const clap::clap_host_t* host_ = nullptr;
  const clap::clap_host_timer_support_t* timers_ = nullptr;
  const clap::clap_host_posix_fd_support_t* fds_ = nullptr;
  const clap::clap_host_gui_t* hostGui_ = nullptr;
  bool created_ = false;
  bool open_ = false;
  clap::clap_id timer_ = clap::CLAP_INVALID_ID;
  int fd_ = -1;
#if !defined(_WIN32)
  EditorLoopThread loop_;
#endif
};

}  // namespace tamblor
