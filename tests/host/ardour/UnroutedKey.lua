-- Run in ardour7-lua by RunScripts.lua with a session folder and the plug-in
-- type ("VST3" or "LV2"): a stereo track on the dummy backend's sine input
-- with Tamblor Stereo on it at its fresh values and nothing routed to its
-- key, which Ardour still connects (LV2) or leaves as the plug-in declares it
-- (VST 3). The track's meter with the LV2 plug-in's key switch on, then
-- with it off, then with the plug-in deactivated: in this order the level
-- only rises, which the peak meter shows at once.
-- Prints the findings, one tab-separated line each after the word "check".
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:set_device_name("Sine Wave") == 0, "no sine input")
local session = create_session(arg[1], "unrouted-key", 48000)
assert(session, "no session")
local track = stereo_track_on_first_capture(session)
local processor = ARDOUR.LuaAPI.new_plugin(session, "Tamblor Stereo", ARDOUR.PluginType[arg[2]], "")
assert(not processor:isnil(), "Ardour did not find the plug-in")
assert(track:add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in was not added")

if arg[2] == "LV2" then
  local key_switch = control_named(processor, "Key")
  assert(ARDOUR.LuaAPI.set_processor_param(processor, key_switch, 1), "Key not set")
  local keyed = settled_level(track)
  local keyed_reduction = output_named(processor, "Gain Reduction")
  assert(ARDOUR.LuaAPI.set_processor_param(processor, key_switch, 0), "Key not set")
  print(string.format("check\tswitched on, the key Ardour connects to silence closes the expander to Max reduction\t%s",
                      tostring(math.abs(keyed_reduction + 60) < 1 and keyed < settled_level(track) - 20)))
end
local processed = settled_level(track)
local reduction = output_named(processor, "Gain Reduction")
processor:deactivate()
local unprocessed = settled_level(track)
print(string.format("check\tthe expander lowers the quiet sine, short of Max reduction\t%s",
                    tostring(processed < unprocessed - 1 and reduction > -50)))
print(string.format("check\tthe main input drives the detector: Gain Reduction is the level taken away (within 1 dB)\t%s",
                    tostring(math.abs(reduction - (processed - unprocessed)) < 1)))
close_session()
