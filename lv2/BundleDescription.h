// The Turtle files of an LV2 bundle, written from a plug-in object, so that
// what hosts read can never disagree with what the object does: the
// manifest with the UI, the plug-in's description with its ports
// (PortLayout.h) and the factory presets as LV2 presets.
#pragma once

#include <string>

#include "framework/IHostCore.h"

namespace tamblor::lv2 {

// Who the plug-in is, as the description tells hosts.
struct PluginIdentity {
  const char* uri;
  const char* name;
  // A class of the LV2 core vocabulary, such as "ExpanderPlugin".
  const char* pluginClass;
  const char* binary;
  // The files of its description and of its presets, in the bundle.
  const char* descriptionFile;
  const char* presetsFile;
  const char* makerName;
  const char* homepage;
  const char* email;
  std::int32_t minorVersion;
  std::int32_t microVersion;
  // The editor, a ui:X11UI in a binary of its own; both null for none. A
  // plug-in that shares the editor another one declares has its URI and no
  // binary.
  const char* uiUri;
  const char* uiBinary;
};

// What one plug-in adds to a bundle; a bundle of several plug-ins has one
// manifest.ttl, their manifest parts in a row.
struct BundleFiles {
  std::string manifest;  // its part of manifest.ttl
  std::string plugin;    // the identity's descriptionFile
  std::string presets;   // the identity's presetsFile
};

// The port symbol of a parameter name: lower case letters and digits, every
// other run of characters one underscore ("Dry/Wet" is "dry_wet").
std::string PortSymbol(const char* name);

// The name of the switch that makes the detector measure the key's ports.
inline constexpr char kKeySwitchName[] = "Key";

// effect is a started instance: the defaults are the values it holds; its
// channel counts give the audio ports (one or two each way) and the key's
// (one or two, after every other port, then the key switch).
// Recalls every factory preset to read its values, so the effect is left at
// the last one.
BundleFiles DescribeBundle(const PluginIdentity& identity, IHostCore& effect);

}  // namespace tamblor::lv2
