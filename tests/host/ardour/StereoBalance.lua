-- Run in ardour7-lua by RunScripts.lua with a session folder and the plug-in
-- type ("VST3" or "LV2"): a stereo track on the dummy backend's swelling
-- sweep, its right channel 6 dB below the left (the probe processor), then
-- Tamblor Stereo with its threshold high enough that every swell's fall is a
-- release. The left-right balance the meter processor after it measures is
-- read through a few seconds of swells with the plug-in deactivated, then
-- active; then the same with the mono plug-in, which Ardour runs as one copy
-- per channel.
-- Prints the findings, one tab-separated line each after the word "check".
AudioEngine:set_backend("None (Dummy)", "", "")
assert(AudioEngine:set_device_name("Sine Sweep Swell") == 0, "no swelling sweep input")
local session = create_session(arg[1], "stereo-balance", 48000)
assert(session, "no session")
local track = stereo_track_on_first_capture(session)
local probe = ARDOUR.LuaAPI.new_luaproc(session, "Tamblor Probe Right -6 dB")
assert(not probe:isnil(), "Ardour did not find the probe processor")
assert(track:add_processor_by_index(probe, 0, nil, true) == 0, "the probe was not added")
probe:activate()

local meter = ARDOUR.LuaAPI.new_luaproc(session, "Tamblor Probe Balance Meter")
assert(not meter:isnil(), "Ardour did not find the balance meter")
assert(track:add_processor_by_index(meter, 1, nil, true) == 0, "the balance meter was not added")
meter:activate()

-- The smallest and largest left-right balance (dB) the meter saw in the
-- blocks of `microseconds`. Its memory is looked up afresh: Ardour sets the
-- processor up again when the chain changes.
local function balance_range(microseconds)
  local balance = meter:to_insert():plugin(0):to_luaproc():shmem():to_float(0):array()
  balance[1], balance[2] = 1000, -1000
  ARDOUR.LuaAPI.usleep(microseconds)
  return balance[1], balance[2]
end

-- Until the chain runs as it now stands, with the plug-in deactivated: a
-- change reaches the engine some blocks later, so the balance is read in
-- short windows until one shows the probe's 6 dB alone (within 0.05 dB), for
-- at most twenty seconds.
local function settled()
  for _ = 1, 200 do
    local low, high = balance_range(100000)
    if math.abs(low - 6.02) < 0.05 and math.abs(high - 6.02) < 0.05 then return end
  end
  error("the chain did not settle at the probe's balance")
end

-- How far the balance strays from the input's with the named plug-in on
-- the track after the probe.
local function balance_drift(name)
  local processor = ARDOUR.LuaAPI.new_plugin(session, name, ARDOUR.PluginType[arg[2]], "")
  assert(not processor:isnil(), "Ardour did not find " .. name)
  assert(track:add_processor_by_index(processor, 1, nil, true) == 0, name .. " was not added")
  assert(ARDOUR.LuaAPI.set_processor_param(processor, control_named(processor, "Threshold"), -6), "no Threshold")
  processor:deactivate()
  settled()
  local input_low, input_high = balance_range(3000000)
  processor:activate()
  local low, high = balance_range(3000000)
  track:remove_processor(processor, nil, true)
  return math.max(math.abs(high - input_low), math.abs(input_high - low), input_high - input_low),
         (input_low + input_high) / 2
end

local linked_drift, input_balance = balance_drift("Tamblor Stereo")
local unlinked_drift = balance_drift("Tamblor")
print(string.format("check\tthe probe's input balance is 6 dB (within 0.1 dB)\t%s",
                    tostring(math.abs(input_balance - 6.02) < 0.1)))
print(string.format("check\tTamblor Stereo keeps the balance within 0.1 dB\t%s", tostring(linked_drift < 0.1)))
print(string.format("check\tthe mono plug-in moves it by more than 1 dB\t%s", tostring(unlinked_drift > 1)))
close_session()
