#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tamblor {

// The block lengths a run is cut into, used in turn and repeated until the
// signal is used up; the last block is cut short.
class BlockPlan {
 public:
  BlockPlan(std::initializer_list<int> lengths) : lengths_(lengths) {}

  template <typename Body>
  void ForEachBlock(std::size_t total, Body&& body) const {
    std::size_t offset = 0;
    for (std::size_t k = 0; offset < total; ++k) {
      const std::size_t room = total - offset;
      const std::size_t wanted = static_cast<std::size_t>(lengths_[k % lengths_.size()]);
      const int frames = static_cast<int>(wanted < room ? wanted : room);
      body(offset, frames);
      offset += static_cast<std::size_t>(frames);
    }
  }

 private:
  std::vector<int> lengths_;
};

}  // namespace tamblor
