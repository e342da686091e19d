-- Run in ardour7-lua by RunScripts.lua with a session folder and the plug-in
-- type ("VST3" or "LV2"): a session on the dummy backend's sine input, one
-- mono track monitoring it with the plug-in on it; the track's meter with
-- the plug-in active at its fresh values, with Makeup Gain at 20 dB, then
-- deactivated: in this order the level only rises, which the peak meter
-- shows at once. The plug-in's Gain Reduction output, as Ardour's generic
-- controls read it, is the drop of the level the plug-in causes. Prints the
-- findings, one tab-separated line each after the word "check".
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:set_device_name("Sine Wave") == 0, "no sine input")
local session = create_session(arg[1], "processes-audio", 48000)
assert(session, "no session")
local track = session:new_audio_track(1, 1, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local processor = ARDOUR.LuaAPI.new_plugin(session, "Tamblor", ARDOUR.PluginType[arg[2]], "")
assert(not processor:isnil(), "Ardour did not find the plug-in")
assert(track:add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in was not added")

local processed = settled_level(track)
local reduction = output_named(processor, "Gain Reduction")
assert(ARDOUR.LuaAPI.set_processor_param(processor, control_named(processor, "Makeup Gain"), 20), "Makeup Gain not set")
local raised = settled_level(track)
processor:deactivate()
local unprocessed = settled_level(track)
print(string.format("check\tthe expander lowers the quiet sine\t%s", tostring(processed < unprocessed - 1)))
print(string.format("check\tMakeup Gain 20 dB raises the output by (dB)\t%.1f", raised - processed))
print(string.format("check\tGain Reduction is the level the plug-in takes away (within 1 dB)\t%s",
                    tostring(reduction < -1 and math.abs(reduction - (processed - unprocessed)) < 1)))
close_session()
