-- A Lua DSP processor that measures the stereo probe: the smallest and the
-- largest left-right balance (dB) of the blocks whose left peak is above
-- -100 dBFS, kept in its shared memory for the session script to read and
-- reset. The audio passes unchanged.
ardour {
  ["type"] = "dsp",
  name = "Tamblor Probe Balance Meter",
  category = "Utility",
  license = "MIT",
  author = "Corvane",
  description = "Measures the left-right balance of each block",
}

function dsp_ioconfig() return { { audio_in = 2, audio_out = 2 } } end

function dsp_init(rate)
  self:shmem():allocate(2)
  local balance = self:shmem():to_float(0):array()
  balance[1], balance[2] = 1000, -1000
end

function dsp_run(ins, outs, n_samples)
  for c = 1, 2 do
    if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector(outs[c], ins[c], n_samples) end
  end
  local left = ARDOUR.DSP.compute_peak(outs[1], n_samples, 0)
  local right = ARDOUR.DSP.compute_peak(outs[2], n_samples, 0)
  if left < 1e-5 or right <= 0 then return end
  local db = 20 * math.log(left / right, 10)
  local balance = self:shmem():to_float(0):array()
  balance[1] = math.min(balance[1], db)
  balance[2] = math.max(balance[2], db)
end
