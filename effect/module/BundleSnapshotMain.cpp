// tamblor-bundle-snapshot <bundle>/Contents/Resources: paints the editor
// snapshot of the bundle's class, a step of the module's build.
#include <iostream>
#include <string>

#include "effect/module/BundleSnapshot.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <bundle resources folder>\n";
    return 2;
  }
  const std::string failure = tamblor::WriteBundleSnapshot(argv[1]);
  if (failure.empty()) return 0;
  std::cerr << argv[0] << ": " << failure << "\n";
  return 1;
}
