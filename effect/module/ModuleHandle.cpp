/*
 * Two atomic pointers keep loading and publishing apart: instances read null until PublishHandle
 * copies the recorded handle across.
 */
#include "effect/module/ModuleHandle.h"

#include <atomic>

namespace tamblor::module {
namespace {

std::atomic<void*> loadedHandle{nullptr};
std::atomic<void*> instanceHandle{nullptr};

}  // namespace

void RecordLoadedHandle(void* handle) noexcept { loadedHandle.store(handle); }

void PublishHandle() noexcept { instanceHandle.store(loadedHandle.load()); }

void* InstanceHandle() noexcept { return instanceHandle.load(); }

}  // namespace tamblor::module
