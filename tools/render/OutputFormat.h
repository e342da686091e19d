// The container and encoding of an output file: named by its extension or by
// --format, among those the installed libsndfile can write.
#pragma once

#include <filesystem>
#include <string>

#include "tools/render/AudioFile.h"
#include "tools/render/RenderOptions.h"

namespace tamblor::render {

// The input's encoding when the container can hold it, else the container's
// usual one (24-bit for WAV, AIFF and FLAC); 32-bit float when asked for.
// Throws RenderError naming the supported extensions when neither the
// request nor the extension names a container, and when the container cannot
// hold float samples that were asked for.
AudioFileFormat choose_output_format(const std::filesystem::path& output, const OutputRequest& request,
                                     const AudioFileFormat& input, int channels);

// ".wav, .flac, ..." for the containers this libsndfile writes.
std::string supported_extensions();

}  // namespace tamblor::render
