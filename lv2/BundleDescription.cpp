/*
 * Writes the Turtle texts of an LV2 bundle from a live effect: a manifest that names the plug-in,
 * its editor and its presets, a description with every port, and the values of each preset.
 * DescribeBundle runs the three writers under one hold of the parameter lock, and Presets comes
 * last because it changes the parameters whose current values Plugin writes as defaults. The texts
 * refer to one another by the URIs in the identity, by PresetUri and by PortSymbol, so a name has
 * to pass through the same function wherever it appears.
 */
#include "lv2/BundleDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

#include "lv2/PortLayout.h"

namespace tamblor::lv2 {
namespace {

constexpr const char* kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// The shortest text that reads back as the same double, always with a
// decimal point or an exponent, so that Turtle reads it as a number with a
// fraction.
std::string Number(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the conversion cannot run out of room.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string number(text, end);
  // A whole value such as 5 comes out as "5" and becomes "5.0"; "0.25" and "1e+20" stay as they
  // are.
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

// Makes a Turtle string in double quotes. Only the quote and the backslash are escaped, so the
// text must not contain a line break, which this form of string does not allow.
std::string Quoted(const char* text) {
  std::string quoted = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"' || *c == '\\') quoted += '\\';
    quoted += *c;
  }
  return quoted + "\"";
}

// The units vocabulary's unit for a label; empty for a dimensionless value.
std::string UnitOf(const char* label) {
  static constexpr struct {
    const char* label;
    const char* unit;
  } kUnits[] = {{"ms", "units:ms"}, {"s", "units:s"}, {"dB", "units:db"}, {"Hz", "units:hz"}, {"%", "units:pc"}};
  // A label has to match exactly, including its case, to get a unit of the vocabulary.
  for (const auto& known : kUnits)
    if (std::strcmp(label, known.label) == 0) return known.unit;
  if (label[0] == '\0' || std::strcmp(label, "-") == 0) return "";
  // An unknown label describes its own unit in place: "st" becomes label and symbol, and "%f st"
  // the pattern into which a host puts the value.
  return "[ a units:Unit ; rdfs:label " + Quoted(label) + " ; units:symbol " + Quoted(label) + " ; units:render " +
         Quoted(("%f " + std::string(label)).c_str()) + " ]";
}

// The manifest and the presets text must give a preset the same URI, so both build it here. The
// fragment is the name's symbol: "Warm Bass" ends in #warm_bass. Names that differ only in case or
// punctuation would share one URI, so presets need names that differ in letters or digits.
std::string PresetUri(const PluginIdentity& identity, const char* presetName) {
  return std::string(identity.uri) + "#" + PortSymbol(presetName);
}

// A parameter's port; `direction` is lv2:InputPort, or lv2:OutputPort for a
// value the plug-in writes.
void WriteControlPort(std::ostringstream& out, std::uint32_t port, const IParam& param,
                      const char* direction = "lv2:InputPort") {
  // The default is the value the parameter holds now, not its Default(), so the effect must hold
  // its starting values when this runs. The maximum is left without a separator: each optional
  // part below brings its own " ;" in front, and the list stays valid whichever of them are
  // present.
  out << "\t\ta " << direction << " , lv2:ControlPort ;\n"
      << "\t\tlv2:index " << port << " ;\n"
      << "\t\tlv2:symbol " << Quoted(PortSymbol(param.Name()).c_str()) << " ;\n"
      << "\t\tlv2:name " << Quoted(param.Name()) << " ;\n"
      << "\t\tlv2:default " << Number(param.Value()) << " ;\n"
      << "\t\tlv2:minimum " << Number(param.Minimum()) << " ;\n"
      << "\t\tlv2:maximum " << Number(param.Maximum());
  if (const std::string unit = UnitOf(param.Label()); !unit.empty()) out << " ;\n\t\tunits:unit " << unit;
  std::vector<const char*> properties;
  if (param.Kind() == KindSwitch) properties.push_back("lv2:toggled");
  // A choice gets both lv2:integer and lv2:enumeration: its values are whole numbers, and the
  // scale points below are the ones to offer.
  if (param.Kind() == KindInteger || param.Kind() == KindChoice) properties.push_back("lv2:integer");
  if (param.Kind() == KindChoice) properties.push_back("lv2:enumeration");
  // A shaped range gives the lower values more of a control's travel; hosts
  // only have the logarithmic hint for that, which needs a range above zero.
  if (param.Shape() != 1.0 && param.Minimum() > 0.0) properties.push_back("pprops:logarithmic");
  for (std::size_t k = 0; k < properties.size(); ++k)
    out << (k == 0 ? " ;\n\t\tlv2:portProperty " : " , ") << properties[k];
  // The first scale point opens the predicate and the others follow as further objects of it.
  // Number turns the integer 2 into "2.0", the same notation as the port's limits.
  for (std::size_t k = 0; k < param.NamedValues().size(); ++k) {
    const IParam::NamedValue& named = param.NamedValues()[k];
    out << (k == 0 ? " ;\n\t\tlv2:scalePoint " : " , ") << "[ rdfs:label " << Quoted(named.text.Get())
        << " ; rdf:value " << Number(named.value) << " ]";
  }
  out << "\n";
}

// A switch; `designation` null for one of the plug-in's own.
void WriteSwitchPort(std::ostringstream& out, std::uint32_t port, const char* symbol, const char* name,
                     const char* designation, int defaultValue, const char* extraProperty) {
  out << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
      << "\t\tlv2:index " << port << " ;\n"
      << "\t\tlv2:symbol " << Quoted(symbol) << " ;\n"
      << "\t\tlv2:name " << Quoted(name) << " ;\n";
  if (designation != nullptr) out << "\t\tlv2:designation " << designation << " ;\n";
  // extraProperty goes unchanged behind lv2:integer, so it is either empty or starts with its own
  // comma, as " , pprops:notOnGUI" does.
  out << "\t\tlv2:default " << defaultValue << " ;\n"
      << "\t\tlv2:minimum 0 ;\n"
      << "\t\tlv2:maximum 1 ;\n"
      << "\t\tlv2:portProperty lv2:toggled , lv2:integer" << extraProperty << "\n";
}

// An audio port; `direction` is lv2:InputPort or lv2:OutputPort. A key port
// is a side chain the host may leave unconnected.
void WriteAudioPort(std::ostringstream& out, std::uint32_t port, const char* direction, const char* symbol,
                    const char* name, bool key = false) {
  // Symbol and name are written without escaping, so callers must pass plain literals free of
  // quotes and backslashes.
  out << "\t\ta " << direction << " , lv2:AudioPort ;\n"
      << "\t\tlv2:index " << port << " ;\n"
      << "\t\tlv2:symbol \"" << symbol << "\" ;\n";
  if (key) out << "\t\tlv2:portProperty lv2:isSideChain , lv2:connectionOptional ;\n";
  out << "\t\tlv2:name \"" << name << "\"\n";
}

// The key's inputs, one per channel, and the switch that makes the detector
// measure them.
void WriteKeyPorts(std::ostringstream& out, std::int32_t parameterCount, std::int32_t audioChannels,
                   std::int32_t keyChannels) {
  // Port symbols must be unique within a plug-in, so two key channels get a left and a right
  // symbol, while a single one is just "key".
  const bool pair = keyChannels == 2;
  for (std::int32_t channel = 0; channel < keyChannels; ++channel) {
    // Closes the port before it and opens the next, so at least one port must already have been
    // written. The caller closes the last one.
    out << "\t] , [\n";
    WriteAudioPort(out, KeyPort(parameterCount, audioChannels, channel), "lv2:InputPort",
                   pair ? (channel == 0 ? "key_l" : "key_r") : "key",
                   pair ? (channel == 0 ? "Key Left" : "Key Right") : kKeyInputName, true);
  }
  out << "\t] , [\n";
  WriteSwitchPort(out, KeySwitchPort(parameterCount, audioChannels, keyChannels), "key_enable", kKeySwitchName, nullptr,
                  0, "");
}

std::string Manifest(const PluginIdentity& identity, const IEffectBase& effect) {
  std::ostringstream out;
  out << kPrefixes << "<" << identity.uri << ">\n"
      << "\ta lv2:Plugin ;\n"
      << "\tlv2:binary <" << identity.binary << "> ;\n"
      << "\trdfs:seeAlso <" << identity.descriptionFile << "> .\n";
  // Plugin links the editor when uiUri is set, whereas this block depends on uiBinary, so an
  // identity has to set both or neither.
  if (identity.uiBinary != nullptr) {
    // The host's parent window and its idle calls are what the editor needs;
    // the host's scale factor comes as an option.
    out << "\n<" << identity.uiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tui:binary <" << identity.uiBinary << "> ;\n"
        << "\tlv2:requiredFeature ui:idleInterface , ui:parent ;\n"
        << "\tlv2:optionalFeature ui:touch , ui:resize , opts:options , urid:map ;\n"
        << "\topts:supportedOption ui:scaleFactor ;\n"
        << "\tlv2:extensionData ui:idleInterface .\n";
  }
  // Only the names are needed here, so no preset is recalled and the effect stays unchanged. Hosts
  // read the manifest first and follow rdfs:seeAlso to the values when they want them.
  for (std::int32_t preset = 0; preset < effect.PresetCount(); ++preset) {
    out << "\n<" << PresetUri(identity, effect.PresetName(preset)) << ">\n"
        << "\ta pset:Preset ;\n"
        << "\tlv2:appliesTo <" << identity.uri << "> ;\n"
        << "\trdfs:seeAlso <" << identity.presetsFile << "> .\n";
  }
  return out.str();
}

// Each port's index comes from the port functions and not from its place in this text. An index
// written here must be the one under which the running plug-in gets that port connected.
std::string Plugin(const PluginIdentity& identity, const IHostCore& effect) {
  const std::int32_t count = effect.ParameterCount();
  std::ostringstream out;
  out << kPrefixes << "<" << identity.uri << ">\n"
      << "\ta lv2:Plugin , lv2:" << identity.pluginClass << " , doap:Project ;\n"
      << "\tdoap:name " << Quoted(identity.name) << " ;\n"
      << "\tdoap:maintainer [\n"
      << "\t\tfoaf:name " << Quoted(identity.makerName) << " ;\n"
      << "\t\tfoaf:homepage <" << identity.homepage << "> ;\n"
      << "\t\tfoaf:mbox <mailto:" << identity.email << ">\n"
      << "\t] ;\n"
      << "\tlv2:minorVersion " << identity.minorVersion << " ;\n"
      << "\tlv2:microVersion " << identity.microVersion << " ;\n"
      << "\tlv2:optionalFeature lv2:hardRTCapable ;\n";
  if (identity.uiUri != nullptr) out << "\tui:ui <" << identity.uiUri << "> ;\n";
  // Both sides need two channels: an effect with one input and two outputs is described with a
  // single input and a single output port.
  const bool stereo = std::min(effect.InputChannelCount(), effect.OutputChannelCount()) >= 2;
  out << "\tlv2:port [\n";
  WriteAudioPort(out, kAudioInputPort, "lv2:InputPort", stereo ? "in_l" : "in", stereo ? "Left Input" : "Input");
  out << "\t] , [\n";
  WriteAudioPort(out, kAudioOutputPort, "lv2:OutputPort", stereo ? "out_l" : "out", stereo ? "Left Output" : "Output");
  for (std::int32_t index = 0; index < count; ++index) {
    out << "\t] , [\n";
    WriteControlPort(out, ParameterPort(index), *effect.Parameter(index));
  }
  out << "\t] , [\n";
  // The LV2 designation lv2:enabled means processing when 1 and bypassed when 0, the opposite
  // sense of a bypass flag, hence the default of 1.
  WriteSwitchPort(out, EnabledPort(count), "enabled", "Enabled", "lv2:enabled", 1, "");
  out << "\t] , [\n";
  // The host sets this one itself when it renders offline, so it is kept out of generated
  // controls.
  WriteSwitchPort(out, FreeWheelingPort(count), "freewheel", "Free-wheeling", "lv2:freeWheeling", 0,
                  " , pprops:notOnGUI");
  out << "\t] , [\n";
  // The reduction is described like a parameter, from its own IParam, but as an output the plug-in
  // writes.
  WriteControlPort(out, GainReductionPort(count), effect.ReductionOutput().Description(), "lv2:OutputPort");
  if (stereo) {
    out << "\t] , [\n";
    WriteAudioPort(out, RightAudioInputPort(count), "lv2:InputPort", "in_r", "Right Input");
    out << "\t] , [\n";
    WriteAudioPort(out, RightAudioOutputPort(count), "lv2:OutputPort", "out_r", "Right Output");
  }
  const std::int32_t keyChannels = KeyPortChannels(effect.KeyChannelCount());
  // The key ports are numbered behind the audio ports, so their functions need the number of audio
  // channels described above, which is 2 or 1 here and not the effect's own count.
  if (keyChannels > 0) WriteKeyPorts(out, count, stereo ? 2 : 1, keyChannels);
  out << "\t] .\n";
  return out.str();
}

// Recalling is how the values are obtained, so this changes the effect and leaves it on its last
// preset. The caller must hold the parameter lock, and anything that needs the earlier values must
// be read before.
std::string Presets(const PluginIdentity& identity, IEffectBase& effect) {
  std::ostringstream out;
  out << kPrefixes;
  for (std::int32_t preset = 0; preset < effect.PresetCount(); ++preset) {
    effect.RecallPreset(preset);
    out << (preset == 0 ? "" : "\n") << "<" << PresetUri(identity, effect.PresetName(preset)) << ">\n"
        << "\ta pset:Preset ;\n"
        << "\tlv2:appliesTo <" << identity.uri << "> ;\n"
        << "\trdfs:label " << Quoted(effect.PresetName(preset)) << " ;\n"
        << "\tlv2:port ";
    // Symbols are built exactly as in WriteControlPort, since a host finds the port for a value by
    // its symbol. Only the effect's parameters are listed; the enabled, free-wheeling and key
    // switches get no value from a preset.
    for (std::int32_t index = 0; index < effect.ParameterCount(); ++index) {
      const IParam& param = *effect.Parameter(index);
      out << (index == 0 ? "" : " , ") << "[\n"
          << "\t\tlv2:symbol " << Quoted(PortSymbol(param.Name()).c_str()) << " ;\n"
          << "\t\tpset:value " << Number(param.Value()) << "\n\t]";
    }
    out << " .\n";
  }
  return out.str();
}

}  // namespace

// Turns a display name into an LV2 symbol of lower-case letters, digits and underscores: "Gain
// (dB)" gives "gain_db". Hosts store values under these symbols, so renaming a parameter changes
// its identity for them. Parameter names must give symbols that differ from one another and from
// the fixed ones such as "in" and "enabled".
std::string PortSymbol(const char* name) {
  std::string symbol;
  bool separate = false;
  for (const char* c = name; *c != '\0'; ++c) {
    // The character functions are undefined for negative values, which a plain char may have for
    // bytes above 127.
    const auto character = static_cast<unsigned char>(*c);
    if (std::isalnum(character)) {
      // The underscore waits for the next letter or digit, so a run of other characters gives just
      // one, and those at the start or end give none.
      if (separate && !symbol.empty()) symbol += '_';
      symbol += static_cast<char>(std::tolower(character));
      separate = false;
    } else {
      separate = true;
    }
  }
  // A symbol may not start with a digit.
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0]))) symbol = "_" + symbol;
  return symbol;
}

BundleFiles DescribeBundle(const PluginIdentity& identity, IHostCore& effect) {
  // Held until the texts are finished, so that no other thread changes a value between the
  // defaults and the presets.
  std::lock_guard lock(effect.ParameterLock());
  BundleFiles files{Manifest(identity, effect), Plugin(identity, effect), ""};
  // Filled in after the other two, because recalling presets first would put the last preset's
  // values into the ports' defaults.
  files.presets = Presets(identity, effect);
  return files;
}

}  // namespace tamblor::lv2
