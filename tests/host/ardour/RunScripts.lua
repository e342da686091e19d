-- Run by ardour7-lua with a folder, the plug-in type ("VST3" or "LV2") and
-- the check scripts: runs each script in turn in this one Ardour, with a
-- session folder of its own under the folder and the plug-in type as its
-- arguments, after a line "script<tab><path>" that marks where its
-- findings start. It defines control_named for them.
local folder, plugin_type = arg[1], arg[2]

-- For the scripts: the control index of a plug-in's parameter, as the Lua
-- parameter calls count them.
function control_named(processor, name)
  local plugin = processor:to_plugininsert():plugin(0)
  local control = 0
  for i = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_input(i) and plugin:parameter_is_control(i) then
      if plugin:parameter_label(i) == name then return control end
      control = control + 1
    end
  end
  error("no parameter " .. name)
end

local scripts = {}
for i = 3, #arg do scripts[#scripts + 1] = arg[i] end
for n, script in ipairs(scripts) do
  print("script\t" .. script)
  arg = { folder .. "/" .. n, plugin_type }
  dofile(script)
end
