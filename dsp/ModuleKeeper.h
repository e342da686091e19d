#pragma once

namespace Ombra {
/// For the exit of a plug-in module, just before its host may unload it.
/// While the workers of the shared `RebuildPool` run (a host kept or leaked
/// an instance past the exit), keeps the module holding this code loaded
/// for the rest of the process, so that no worker, and no call through a
/// reference the host still holds, runs unmapped code. Otherwise does
/// nothing, and the host unloads the module as usual. Never throws.
void keep_module_loaded_while_workers_run() noexcept;
}  // namespace Ombra
