/*
 * Gives the plug-in the program's name as UTF-16 text and refuses each request to create an
 * object, clearing the caller's pointer first.
 */
#include "tools/render/HostApplication.h"

#include "tools/render/Utf16Text.h"

namespace tamblor::render {

vst3::tresult VST3_CALLCONV HostApplication::getName(vst3::char16* name) {
  if (name == nullptr) return vst3::kInvalidArgument;
  ascii_to_utf16(kHostName, name, 128);
  return vst3::kResultOk;
}

vst3::tresult VST3_CALLCONV HostApplication::createInstance(char*, char*, void** object) {
  if (object != nullptr) *object = nullptr;
  return vst3::kNotImplemented;
}

}  // namespace tamblor::render
