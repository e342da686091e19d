-- A Lua DSP processor for the stereo probe: the left channel as it comes,
-- the right 6 dB below it.
ardour {
  ["type"] = "dsp",
  name = "Tamblor Probe Right -6 dB",
  category = "Utility",
  license = "MIT",
  author = "Corvane",
  description = "Passes the left channel and the right channel 6 dB down",
}

function dsp_ioconfig() return { { audio_in = 2, audio_out = 2 } } end

function dsp_run(ins, outs, n_samples)
  for c = 1, 2 do
    if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector(outs[c], ins[c], n_samples) end
  end
  ARDOUR.DSP.apply_gain_to_buffer(outs[2], n_samples, 0.5)
end
