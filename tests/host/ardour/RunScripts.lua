-- Run by ardour7-lua with a folder, the plug-in type ("VST3" or "LV2") and
-- the check scripts: runs each script in turn in this one Ardour, with a
-- session folder of its own under the folder and the plug-in type as its
-- arguments, after a line "script<tab><path>" that marks where its
-- findings start.
local folder, plugin_type = arg[1], arg[2]
local scripts = {}
for i = 3, #arg do scripts[#scripts + 1] = arg[i] end
for n, script in ipairs(scripts) do
  print("script\t" .. script)
  arg = { folder .. "/" .. n, plugin_type }
  dofile(script)
end
