-- Run by ardour7-lua with a folder, the plug-in type ("VST3" or "LV2") and
-- the check scripts: runs each script in turn in this one Ardour, with a
-- session folder of its own under the folder and the plug-in type as its
-- arguments, after a line "script<tab><path>" that marks where its
-- findings start. It defines control_named, output_named,
-- stereo_track_on_first_capture and settled_level for them.
local folder, plugin_type = arg[1], arg[2]

-- For the scripts: the control index of a plug-in's input (or output)
-- control with that name, as the Lua parameter calls count them: every
-- control, input or output, in the plug-in's order (an LV2 plug-in's key
-- switch comes after its Gain Reduction output).
local function control_index(processor, name, input)
  local plugin = processor:to_plugininsert():plugin(0)
  local control = 0
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_control(i) then
      if plugin:parameter_is_input(i) == input and plugin:parameter_label(i) == name then return control end
      control = control + 1
    end
  end
  error("no " .. (input and "parameter " or "output ") .. name)
end

function control_named(processor, name) return control_index(processor, name, true) end

-- The value of a plug-in's output control with that name, as Ardour holds it.
function output_named(processor, name)
  return ARDOUR.LuaAPI.get_processor_param(processor, control_index(processor, name, false), true)
end

-- For the scripts: a new stereo track of the session monitoring its input,
-- both channels on the first capture port, so that the processors on the
-- track alone set the left-right balance. Ardour connects a new track's
-- inputs to the capture ports on a thread of its own, which under load comes
-- after the connections made here (the right channel then hears the second
-- port too, and the balance wanders): so that is switched off first, for the
-- sessions of the scripts after this one too.
function stereo_track_on_first_capture(session)
  ARDOUR.config():set_input_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)
  local track = session:new_audio_track(2, 2, nil, 1, "Stereo", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true):front()
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  for channel = 0, 1 do
    local port = track:input():audio(channel)
    port:disconnect_all()
    assert(port:connect("system:capture_1") == 0, "the track did not take the capture port")
  end
  return track
end

-- For the scripts: the peak level (dB) of a track's first channel once it
-- holds still, read every 50 ms until three readings in a row agree within
-- 0.01 dB, for at most ten seconds: a change reaches the engine some blocks
-- after the call that makes it, and a falling level falls at the meter's
-- rate.
function settled_level(track)
  local last, still = nil, 0
  for _ = 1, 200 do
    ARDOUR.LuaAPI.usleep(50000)
    local level = track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak)
    still = last ~= nil and math.abs(level - last) < 0.01 and still + 1 or 0
    if still == 2 then return level end
    last = level
  end
  error("the track's level did not settle")
end

local scripts = {}
for i = 3, #arg do scripts[#scripts + 1] = arg[i] end
for n, script in ipairs(scripts) do
  print("script\t" .. script)
  arg = { folder .. "/" .. n, plugin_type }
  dofile(script)
end
