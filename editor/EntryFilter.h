#pragma once

#include "framework/IParam.h"

namespace tamblor {

inline constexpr unsigned kEntryBackspace = 8;

// Whether the value entry box for a parameter of that kind takes a typed
// character: backspace always; switches, integers and choices digits and
// signs; continuous parameters also the full stop; any other kind everything.
inline bool EntryAcceptsCharacter(ParamKind kind, unsigned character) {
  if (character == kEntryBackspace) return true;
  const bool digitOrSign = (character >= '0' && character <= '9') || character == '-' || character == '+';
  switch (kind) {
    case KindSwitch:
    case KindInteger:
    case KindChoice:
      return digitOrSign;
    case KindContinuous:
      return digitOrSign || character == '.';
    default:
      return true;
  }
}

}  // namespace tamblor
