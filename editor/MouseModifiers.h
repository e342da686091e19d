/*
 * Carries the button and modifier-key state of a mouse event; everything starts as not pressed.
 */
#pragma once

namespace tamblor {

struct MouseModifiers {
  bool left = false;
  bool right = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

}  // namespace tamblor
