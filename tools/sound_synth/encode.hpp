// Writing the tool's output: 16-bit WAV (optionally looping) and Ogg Vorbis.
#pragma once

#include <string>

#include "dsp.hpp"

namespace synth {

// Peaks above 1 are clipped. Both answer false when the file cannot be written.
bool write_wav_file(const std::string& path, const Buf& samples, bool loop);
bool write_ogg_file(const std::string& path, const Buf& samples, float quality);

}  // namespace synth
