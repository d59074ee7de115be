// Streamed Ogg Vorbis music: a decoder over the file's bytes, and its background load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// Decodes one Ogg Vorbis file piece by piece as it plays. Not thread-safe: after its load one
// thread at a time uses it (the audio server, on the main thread).
class MusicStream {
 public:
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // A stream over a whole file's bytes, or nullptr when they are not Ogg Vorbis.
  static std::unique_ptr<MusicStream> open(std::string bytes, std::string name = {});

  const std::string& name() const { return name_; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  std::int64_t length_frames() const { return length_frames_; }
  double length_seconds() const { return rate_ > 0 ? double(length_frames_) / rate_ : 0.0; }

  // Decodes up to `frames` frames (interleaved) into `out`; answers the frames written, 0 at the
  // end of the file.
  int read(std::int16_t* out, int frames);
  // Back to the first sample.
  void rewind();

 private:
  MusicStream() = default;
  struct Decoder;
  std::string name_;
  std::string bytes_;
  Decoder* decoder_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  std::int64_t length_frames_ = 0;
};

// The whole track, from its first sample, as one clip named after the stream: how music plays where
// nothing can keep a stream's buffers filled (the browser). The stream is left at its end.
ClipRef decode_whole_stream(MusicStream& stream);

// A background load of a music file, polled from the main thread.
class StreamLoad {
 public:
  enum class Status { LOADING, LOADED, FAILED };

  // Starts loading the resource on the shared worker pool (or at once in builds without threads).
  // Answers nullptr when the request is refused: an empty path or one no content root has.
  static std::shared_ptr<StreamLoad> request(std::string_view resource_path);

  Status status() const;
  // The stream once LOADED (taken once; later calls answer nullptr).
  std::unique_ptr<MusicStream> take();
  const std::string& path() const { return path_; }

  explicit StreamLoad(std::string path) : path_(std::move(path)) {}

 private:
  struct Shared;
  std::string path_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace engine
