// Reproducible renders. After a curve parameter changes, the expander rebuilds
// its gain table in the background and meanwhile computes the exact curve,
// whose output differs from the table's by up to one grid step. So before the
// audio starts, the host waits until the plug-in answers from its finished
// table, then restarts processing so that the detector begins from silence.
#pragma once

#include "tools/render/ExpanderSettings.h"
#include "tools/render/PluginInstance.h"

namespace tamblor::render {

// Processing must be stopped. Starts it, applies `changes` with a silent block,
// waits for the table, and restarts processing with `precision`. Returns the
// settings in force. Throws RenderError when the table is not ready in a minute.
ExpanderSettings settle_gain_curve(PluginInstance& plugin, vst3::host::ParameterChanges& changes, double sample_rate,
                                   int block, SamplePrecision precision);

}  // namespace tamblor::render
