#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "editor/Image.h"

namespace tamblor {

// Process-wide list of decoded images by resource id. Entries stay until the
// module unloads. The lock is held only for a lookup or an insertion: two
// callers that miss the same id at once both decode and both insert, and the
// later entry is never found (harmless, and no decode runs under the lock).
class BitmapCache {
 public:
  static BitmapCache& Instance();

  // The first image stored under the id, or null.
  const Image* Find(int resourceId) const;
  // Stores the image and returns it; a null image stores nothing.
  const Image* Insert(int resourceId, std::unique_ptr<Image> image);

 private:
  BitmapCache() = default;
  mutable std::mutex lock_;
  std::vector<std::pair<int, std::unique_ptr<Image>>> entries_;
};

}  // namespace tamblor
