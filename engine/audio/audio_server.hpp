// Buses, players and listeners over an audio back end; everything above it stays device-free.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_types.hpp"

namespace engine {

// PAUSABLE players stop while the game is paused and go on after; ALWAYS players ignore pause.
enum class PauseMode { PAUSABLE, ALWAYS };

// A player's fixed set-up. A positional player is heard through one listener (that of the view it
// sounds in): its level falls off as reference / distance beyond `reference_distance`, it is
// silent beyond `max_distance` (when above 0) and never louder than `max_db`, and its highs are cut
// by up to `lowpass_db` as the distance attenuation grows (`lowpass_hz` 0: no filter).
struct PlayerDesc {
  Bus bus = Bus::MASTER;
  ClipRef clip;
  double volume_db = 0.0;
  float pitch = 1.0f;
  PauseMode pause_mode = PauseMode::PAUSABLE;
  bool free_when_finished = false;  // the player frees itself when its clip ends
  bool positional = false;
  ListenerId listener = 0;
  glm::vec3 position{0.0f};
  float reference_distance = 1.0f;
  float max_distance = 0.0f;
  double max_db = 0.0;
  float lowpass_hz = 0.0f;
  float lowpass_db = -24.0f;
};

class AudioServer {
 public:
  // Without a back end the server runs on the silent driver.
  explicit AudioServer(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  // The program's server. Silent until the platform opens a device with open_default_device().
  static AudioServer& shared();
  // Opens the system's default output through OpenAL Soft; when none opens, keeps the silent
  // driver and logs one "AUDIO_DEVICE" line. Answers whether a device opened.
  bool open_default_device();
  // Replaces the back end; every player and listener is dropped first.
  void set_backend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  bool has_output() const { return backend_->has_output(); }
  std::string_view driver_name() const { return backend_->driver_name(); }

  // Bus levels: volume in dB and mute; a bus's sound passes its own gain and Master's.
  void set_bus_volume_db(Bus bus, double db);
  double bus_volume_db(Bus bus) const;
  void set_bus_mute(Bus bus, bool mute);
  bool bus_mute(Bus bus) const;
  // The linear factor a player on `bus` gets from the buses (its own and Master).
  double bus_gain(Bus bus) const;

  // Players are created stopped. 0 when there is no clip or the back end has no source left.
  PlayerId create_player(const PlayerDesc& desc);
  // A plain stream player (music); it owns the stream.
  PlayerId create_stream_player(Bus bus, std::unique_ptr<MusicStream> stream,
                                PauseMode mode = PauseMode::ALWAYS);
  bool exists(PlayerId id) const;
  void free_player(PlayerId id);
  void play(PlayerId id);
  void stop(PlayerId id);
  bool playing(PlayerId id) const;
  // Volume as a linear factor on top of the set-up's volume_db.
  void set_volume_linear(PlayerId id, double linear);
  void set_position(PlayerId id, const glm::vec3& position);
  std::optional<glm::vec3> position(PlayerId id) const;
  double playback_seconds(PlayerId id) const;
  // Length of the clip or stream, in seconds.
  double length_seconds(PlayerId id) const;
  const PlayerDesc* desc(PlayerId id) const;
  // The final linear gain sent to the back end in the last update (tests and meters).
  double effective_gain(PlayerId id) const;

  ListenerId create_listener();
  void free_listener(ListenerId id);
  bool listener_exists(ListenerId id) const;
  void set_listener_pose(ListenerId id, const SoundPose& pose);
  std::optional<SoundPose> listener_pose(ListenerId id) const;

  // The game's pause: PAUSABLE players hold still while set.
  void set_paused(bool paused);
  bool paused() const { return paused_; }

  // Once a frame: frees players that finished and asked for it, and sends every player's final
  // gain, pitch, position and filter to the back end.
  void update();

  std::size_t player_count() const { return players_.size(); }

 private:
  struct Player;
  void _push(PlayerId id, Player& p);
  void _clear();

  std::unique_ptr<AudioBackend> backend_;
  std::array<double, BUS_COUNT> bus_db_{};
  std::array<bool, BUS_COUNT> bus_muted_{};
  std::map<PlayerId, std::unique_ptr<Player>> players_;
  std::map<ListenerId, SoundPose> listeners_;
  PlayerId next_id_ = 1;
  bool paused_ = false;
};

}  // namespace engine
