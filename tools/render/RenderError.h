// The one kind of failure the tool reports: a message for one line on stderr.
#pragma once

#include <stdexcept>
#include <string>

namespace tamblor::render {

class RenderError : public std::runtime_error {
 public:
  explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tamblor::render
