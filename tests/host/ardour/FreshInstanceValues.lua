-- Run in ardour7-lua by RunScripts.lua with a session folder and the plug-in
-- type ("VST3" or "LV2"): a new session with one mono track and the plug-in
-- on it; prints, for each input control, its name, the value the plug-in
-- holds, the value Ardour's generic controls show and the default Ardour
-- resets it to, one tab-separated line each after the word "check" (Ardour
-- prints lines of its own).
AudioEngine:set_backend("None (Dummy)", "", "")
local session = create_session(arg[1], "fresh-instance", 48000)
assert(session, "no session")
local tracks = session:new_audio_track(1, 1, nil, 1, "Track", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local processor = ARDOUR.LuaAPI.new_plugin(session, "Tamblor", ARDOUR.PluginType[arg[2]], "")
assert(not processor:isnil(), "Ardour did not find the plug-in")
assert(tracks:front():add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in was not added")
local insert = processor:to_plugininsert()
local plugin = insert:plugin(0)
-- The parameter calls count every control, input or output; an LV2
-- plug-in's numbering of its parameters includes the audio ports.
local control = 0
for i = 0, plugin:parameter_count() - 1 do
  if plugin:parameter_is_control(i) and not plugin:parameter_is_input(i) then
    control = control + 1
  elseif plugin:parameter_is_control(i) then
    local _, described = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
    local descriptor = described[2]
    local held = ARDOUR.LuaAPI.get_plugin_insert_param(insert, control, true)
    local shown = ARDOUR.LuaAPI.get_processor_param(processor, control, true)
    print(string.format("check\t%s\t%.6g\t%.6g\t%.6g", descriptor.label, held, shown, descriptor.normal))
    control = control + 1
  end
end
close_session()
