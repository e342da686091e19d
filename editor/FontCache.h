#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/Font.h"

namespace tamblor {

// Process-wide list of fonts keyed by (size, orientation, emphasis, face
// name); entries stay until the module unloads. Locking as in BitmapCache.
class FontCache {
 public:
  struct Key {
    int size = 0;
    int orientation = 0;
    int emphasis = 0;
    std::string face;  // compared exactly, case-sensitive
    bool operator==(const Key&) const = default;
  };

  static FontCache& Instance();

  const Font* Find(const Key& key) const;
  // Stores the font and returns it; a null font stores nothing.
  const Font* Insert(Key key, std::unique_ptr<Font> font);

 private:
  struct Entry {
    Key key;
    std::unique_ptr<Font> font;
  };
  FontCache() = default;
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

}  // namespace tamblor
