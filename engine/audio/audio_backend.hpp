// The device side of the audio layer: sources with final gains, so the server's logic tests on a
// fake back end and the real one stays a thin wrapper over OpenAL Soft.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class MusicStream;

using SourceId = std::uint64_t;

enum class SourceState { INITIAL, PLAYING, PAUSED, STOPPED };

// Everything the server decided for one source this frame.
struct SourceParams {
  float gain = 1.0f;   // final linear gain: player volume x distance x bus x master
  float pitch = 1.0f;  // playback rate factor
  bool spatial = false;
  glm::vec3 relative{0.0f};  // spatial sources: position in the listener's frame
  float hf_gain = 1.0f;      // high-frequency gain of the distance low-pass, 1 = unfiltered
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // False for the silent driver that runs when no device could be opened.
  virtual bool has_output() const = 0;
  // "OpenAL", "Loopback", "Dummy", ...
  virtual std::string_view driver_name() const = 0;
  // A stopped source for a clip, or for a stream it then owns. 0 when none can be made.
  virtual SourceId create_source(ClipRef clip) = 0;
  virtual SourceId create_stream_source(std::unique_ptr<MusicStream> stream) = 0;
  virtual void destroy_source(SourceId id) = 0;
  virtual void set_params(SourceId id, const SourceParams& params) = 0;
  // From the start (or from where a pause left off).
  virtual void play(SourceId id) = 0;
  virtual void pause(SourceId id) = 0;
  // Stops and rewinds.
  virtual void stop(SourceId id) = 0;
  // STOPPED once a clip that does not loop, or a stream, has played to its end.
  virtual SourceState state(SourceId id) const = 0;
  virtual double position_seconds(SourceId id) const = 0;
  // Once a frame: keeps streams fed.
  virtual void update() = 0;
};

// The silent driver: sources exist but never sound, and report themselves stopped at once.
std::unique_ptr<AudioBackend> make_silent_backend();

}  // namespace engine
