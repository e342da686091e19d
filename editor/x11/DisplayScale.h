#pragma once

// Xlib's Display, named without its header.
struct _XDisplay;

namespace tamblor {

// The scale factor the X server's users asked for: the Xft.dpi resource of
// the display's resource database over 96, or 1 when there is none or it is
// no positive number.
double XftScaleFactor(_XDisplay* display);
// The same for the display that DISPLAY names, on a connection of its own
// for the question; 1 when it cannot be reached.
double DefaultDisplayScaleFactor();

}  // namespace tamblor
