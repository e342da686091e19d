// A class identifier as text: the 32 hexadecimal digits of the four numbers
// it was made of, which both platforms' byte layouts print the same.
#pragma once

#include <string>

namespace tamblor::bundle {

std::string IdentifierText(const char (&bytes)[16]);

}  // namespace tamblor::bundle
