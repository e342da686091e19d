#pragma once

namespace tamblor {

// Trace points of the plug-in core. The sink discards everything; the
// format attribute still lets the compiler check every trace call.
[[gnu::format(printf, 1, 2)]] inline void Trace(const char* /*format*/, ...) {}

}  // namespace tamblor
