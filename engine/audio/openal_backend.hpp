// OpenAL Soft back ends: the system's default output, and the loopback device that renders the
// mix into memory (tests, captures). No OpenAL header leaks out of this file's implementation.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class OpenALBackend final : public AudioBackend {
 public:
  // The default output device, or nullptr when none opens.
  static std::unique_ptr<OpenALBackend> open_device();
  // A loopback device rendering stereo float frames at `rate`, or nullptr without the extension.
  static std::unique_ptr<OpenALBackend> open_loopback(int rate);
  ~OpenALBackend() override;

  bool has_output() const override { return true; }
  std::string_view driver_name() const override;
  SourceId create_source(ClipRef clip) override;
  SourceId create_stream_source(std::unique_ptr<MusicStream> stream) override;
  void destroy_source(SourceId id) override;
  void set_params(SourceId id, const SourceParams& params) override;
  void play(SourceId id) override;
  void pause(SourceId id) override;
  void stop(SourceId id) override;
  SourceState state(SourceId id) const override;
  double position_seconds(SourceId id) const override;
  void update() override;

  // Loopback only: mixes the next `frames` frames into `out` (2 floats a frame, left first).
  void render(float* out, int frames);
  int rate() const;

 private:
  struct Impl;
  explicit OpenALBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The default device as a back end, or nullptr (the server then keeps the silent driver).
inline std::unique_ptr<AudioBackend> open_openal_device() { return OpenALBackend::open_device(); }

}  // namespace engine
