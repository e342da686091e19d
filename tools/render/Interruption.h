// Ctrl-C and SIGTERM stop a render between blocks, so that its temporary
// outputs are removed instead of left behind.
#pragma once

namespace tamblor::render {

void catch_interruptions();
bool interrupted();

}  // namespace tamblor::render
