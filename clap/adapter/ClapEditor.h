// The gui extension of an IEffectCLAP: the plug-in's editor surface embedded
// in the host's window, "x11" on Linux (driven by the host's timer-support
// and, where offered, posix-fd-support: the connection's descriptor is
// watched for reading and the surface ticks on a timer) and "win32" on
// Windows (the surface's own window, which has its own timer). Floating
// windows are not offered; the size is the editor's at the host's scale, not
// resizable otherwise. Every call is
// on the host's main thread.
#pragma once

#include <cstdint>

#include "clap/abi/Gui.h"
#include "clap/abi/Plugin.h"
#include "framework/IEffectBase.h"

namespace tamblor {

class ClapEditor {
 public:
  explicit ClapEditor(IEffectBase& plugin) : plugin_(plugin) {}
  // Closes what is still open.
  ~ClapEditor();
  ClapEditor(const ClapEditor&) = delete;
  ClapEditor& operator=(const ClapEditor&) = delete;

  // From the plug-in's init: the host's support extensions.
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

 private:
  void Close();

  IEffectBase& plugin_;
  const clap::clap_host_t* host_ = nullptr;
  const clap::clap_host_timer_support_t* timers_ = nullptr;
  const clap::clap_host_posix_fd_support_t* fds_ = nullptr;
  const clap::clap_host_gui_t* hostGui_ = nullptr;
  bool created_ = false;
  bool open_ = false;
  clap::clap_id timer_ = clap::CLAP_INVALID_ID;
  int fd_ = -1;
};

}  // namespace tamblor
