#include "editor/x11/DisplayScale.h"

#define Font XlibFont
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#undef Font

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace tamblor {

namespace {
constexpr double kUnscaledDpi = 96.0;
}  // namespace

double XftScaleFactor(Display* display) {
  if (display == nullptr) return 1.0;
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 1.0;
  static std::once_flag initialized;
  std::call_once(initialized, XrmInitialize);
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 1.0;
  double factor = 1.0;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    const double dpi = std::strtod(value.addr, nullptr);
    if (std::isfinite(dpi) && dpi > 0.0) factor = dpi / kUnscaledDpi;
  }
  XrmDestroyDatabase(database);
  return factor;
}

double DefaultDisplayScaleFactor() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1.0;
  const double factor = XftScaleFactor(display);
  XCloseDisplay(display);
  return factor;
}

}  // namespace tamblor
