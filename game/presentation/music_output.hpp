// The music player's output on the audio server: a stream player on "Music" and a track loader.
#pragma once

#include <memory>

#include "engine/audio/audio_types.hpp"
#include "game/vellmar/life/music.hpp"

namespace engine {
// Declares the music output that holds one pending load, one loaded track and one server player,
// with the engine classes only forward declared.
class AudioServer;
class MusicStream;
class StreamLoad;
}  // namespace engine

namespace game {

class ServerMusicOutput final : public vellmar::MusicOutput {
 public:
  explicit ServerMusicOutput(engine::AudioServer& server);
  // Defined in the source file, because the unique_ptr member needs the complete MusicStream to
  // delete it.
  ~ServerMusicOutput() override;

  bool has_audio_output() const override;
  bool threaded() const override;
  bool request_load(const std::string& path) override;
  LoadStatus poll_load() override;
  LoadStatus load_now(const std::string& path) override;
  void use_loaded() override;
  void drop_load() override;
  void clear_stream() override;
  void play() override;
  void stop() override;
  bool playing() const override;
  double length() const override;
  double position() const override;
  void set_volume_linear(double linear) override;

  engine::PlayerId player() const { return player_; }

 private:
  // Must outlive this object, whose destructor may still free a player on it.
  engine::AudioServer& server_;
  // Null unless a request awaits its outcome from poll_load.
  std::shared_ptr<engine::StreamLoad> load_;
  // A loaded track waiting for use_loaded.
  std::unique_ptr<engine::MusicStream> loaded_;
  engine::PlayerId player_ = 0;
};

}  // namespace game
