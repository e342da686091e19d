/*
 * Formats decibels for display, spelling infinities itself because printf may write "infinity"
 * instead.
 */
#include "tools/render/Decibels.h"

#include <cstdio>

namespace tamblor::render {

std::string format_db(double db) {
  if (std::isinf(db)) return db < 0 ? "-inf" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", db);
  return text;
}

}  // namespace tamblor::render
