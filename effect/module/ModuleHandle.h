// The module instance handle: recorded when the library is loaded (the
// Windows library entry, or ModuleEntry's dlopen handle on Linux) and read by
// every new instance to reach the module's resources.
#pragma once

namespace tamblor::module {

// The handle as the loader reported it.
void RecordLoadedHandle(void* handle) noexcept;
// Copies the loaded handle to where instances read it (InitDll).
void PublishHandle() noexcept;
// What a new instance receives.
void* InstanceHandle() noexcept;

}  // namespace tamblor::module
