// The Turtle files of an LV2 bundle, written from a plug-in object, so that
// what hosts read can never disagree with what the object does: the
// manifest with the UI, the plug-in's description with its ports
// (PortLayout.h) and the factory presets as LV2 presets.
#pragma once

#include <string>

#include "framework/IEffectBase.h"

namespace tamblor::lv2 {

// Who the plug-in is, as the description tells hosts.
struct PluginIdentity {
  const char* uri;
  const char* name;
  // A class of the LV2 core vocabulary, such as "ExpanderPlugin".
  const char* pluginClass;
  const char* binary;
  const char* makerName;
  const char* homepage;
  const char* email;
  std::int32_t minorVersion;
  std::int32_t microVersion;
  // The editor, a ui:X11UI in a binary of its own; both null for none.
  const char* uiUri;
  const char* uiBinary;
};

struct BundleFiles {
  std::string manifest;  // manifest.ttl
  std::string plugin;    // <binary's stem>.ttl, named by PluginFileName
  std::string presets;   // presets.ttl
};

// The file name of the plug-in's description: "Tamblor.ttl" for "Tamblor.so".
std::string PluginFileName(const PluginIdentity& identity);

// The port symbol of a parameter name: lower case letters and digits, every
// other run of characters one underscore ("Dry/Wet" is "dry_wet").
std::string PortSymbol(const char* name);

// effect is a started instance: the defaults are the values it holds.
// Recalls every factory preset to read its values, so the effect is left at
// the last one.
BundleFiles DescribeBundle(const PluginIdentity& identity, IEffectBase& effect);

}  // namespace tamblor::lv2
