// Sound clips: 16-bit samples in memory, read from WAV or Ogg Vorbis files or made at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"

namespace engine {

struct AudioClip {
  std::string name;  // the clip's id: its file name without folder and extension
  int rate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved when channels > 1
  bool loop = false;                  // plays again from the start when it ends

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double length_seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// A mono clip from samples made at run time (the mail chime, synthesised cries).
ClipRef make_clip(std::string name, std::vector<std::int16_t> samples, int rate, bool loop = false);

// The clip id of a resource path: "assets/x/run_step.wav" -> "run_step".
std::string clip_id_of(std::string_view path);

// Decodes a RIFF WAV file of 16-bit PCM (any rate, 1 or 2 channels); a sampler ("smpl") chunk
// with a loop marks the clip as looping whole. ERR_FILE_UNRECOGNIZED for anything else,
// ERR_FILE_CORRUPT for a truncated file.
Error decode_wav(std::string_view bytes, AudioClip& out);
// Decodes a whole Ogg Vorbis file into samples.
Error decode_ogg(std::string_view bytes, AudioClip& out);
// Loads a packaged clip by resource path, choosing the decoder by the ".wav" or ".ogg" suffix.
// `loop` marks the clip as one that plays again from its start when it ends. Answers nullptr (and
// the reason in `error` when given) when the file is absent or unreadable.
ClipRef load_clip(std::string_view resource_path, bool loop = false, Error* error = nullptr);

// Writes 16-bit PCM WAV bytes; `loop` adds a sampler chunk that loops the whole clip.
std::string encode_wav(const std::int16_t* samples, std::size_t count, int rate, int channels,
                       bool loop = false);
Error write_wav(const std::string& path, const std::vector<std::int16_t>& samples, int rate,
                int channels, bool loop = false);

}  // namespace engine
