/*
 * Maps a host's name to a number by scanning a fixed table for the first entry contained in a
 * lower-cased copy of the name. "REAPER/x64", for example, becomes "reaper/x64" and yields 1.
 */
#include "framework/HostIdentification.h"

#include <string>

namespace tamblor {

namespace {

struct KnownHost {
  const char* text;
  std::int32_t code;
};

// Searched in this order; the first text found decides.
constexpr KnownHost kKnownHosts[] = {
    {"cubase", 3},      {"reaper", 1},      {"nuendo", 4},
    {"cakewalk", 5},    {"samplitude", 8},  {"fruity", 7},
    {"live", 9},        {"melodyne", 12},   {"vstmanlib", 13},
    {"aulab", 14},      {"garageband", 22}, {"forte", 15},
    {"chainer", 16},    {"audition", 17},   {"orion", 18},
    {"sawstudio", 20},  {"logic", 21},      {"digital", 23},
    {"audiomulch", 25}, {"presonus", 26},   {"vst3plugintesthost", 27},
    {"protools", 2},    {"ardour", 28},     {"standalone", 24},
};

std::string LowerAsciiLetters(const char* name) {
  std::string lower(name);
  for (char& c : lower) {
    // The range test works the same in every C locale and leaves bytes above 127 as they are, even
    // where char is signed.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::int32_t IdentifyHost(const char* name) {
  if (!name) return kHostNotRecognised;
  const std::string lower = LowerAsciiLetters(name);
  for (const KnownHost& host : kKnownHosts) {
    if (lower.find(host.text) != std::string::npos) return host.code;
  }
  return kHostNotRecognised;
}

}  // namespace tamblor
