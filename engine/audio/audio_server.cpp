// Bus levels, player bookkeeping, pause and the distance model of positional players.
#include "engine/audio/audio_server.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/music_stream.hpp"
#include "engine/audio/openal_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Keeps players and listeners by id and turns their settings into final source parameters for the
// back end. Setters for volume, position, buses and listener poses only store values; update()
// carries them over by running _push on each player. Starting, stopping and pausing reach the back
// end at once. A player's wants_play records what was asked for, and update() clears it when the
// back end reports the source stopped. Calls with an unknown id do nothing or answer an empty
// value, so callers may hold ids of players already freed.
struct AudioServer::Player {
  PlayerDesc desc;
  SourceId source = 0;
  double volume = 1.0;  // linear, on top of desc.volume_db
  // Kept here because a stream's ownership passes to the back end, after which its length can no
  // longer be asked for.
  double length = 0.0;
  bool wants_play = false;  // started and not yet finished or stopped
  // Written by _push and read by effective_gain, so a volume change shows there only after the
  // next push.
  double last_gain = 0.0;
};

AudioServer::AudioServer(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : make_silent_backend()) {}

// Player does not release its source itself, so the sources are given back here while the back end
// still exists.
AudioServer::~AudioServer() { _clear(); }

AudioServer& AudioServer::shared() {
  static AudioServer server;
  return server;
}

bool AudioServer::open_default_device() {
  auto device = open_openal_device();
  // Returning before set_backend leaves the current back end with its players and listeners in
  // place; success drops them all.
  if (!device) {
    log_warning("AUDIO_DEVICE: no audio device could be opened; the game runs without sound.");
    return false;
  }
  set_backend(std::move(device));
  return true;
}

void AudioServer::set_backend(std::unique_ptr<AudioBackend> backend) {
  // Source ids belong to the back end that made them, so they are destroyed before it is replaced.
  // Bus levels, the pause flag and the id counter carry over, so an old player id never comes to
  // mean a new player.
  _clear();
  backend_ = backend ? std::move(backend) : make_silent_backend();
}

void AudioServer::_clear() {
  for (auto& [id, p] : players_) backend_->destroy_source(p->source);
  players_.clear();
  listeners_.clear();
}

void AudioServer::set_bus_volume_db(Bus bus, double db) { bus_db_[std::size_t(bus)] = db; }
double AudioServer::bus_volume_db(Bus bus) const { return bus_db_[std::size_t(bus)]; }
void AudioServer::set_bus_mute(Bus bus, bool mute) { bus_muted_[std::size_t(bus)] = mute; }
bool AudioServer::bus_mute(Bus bus) const { return bus_muted_[std::size_t(bus)]; }

double AudioServer::bus_gain(Bus bus) const {
  auto one = [&](Bus b) {
    return bus_muted_[std::size_t(b)] ? 0.0 : db_to_linear(bus_db_[std::size_t(b)]);
  };
  // Master is applied once, also for its own players. With Music and Master both at -6 dB, a music
  // player gets about 0.5 x 0.5 = 0.25; a mute on either gives 0.
  return bus == Bus::MASTER ? one(Bus::MASTER) : one(bus) * one(Bus::MASTER);
}

PlayerId AudioServer::create_player(const PlayerDesc& desc) {
  if (!desc.clip) return 0;
  SourceId source = backend_->create_source(desc.clip);
  if (!source) return 0;
  auto p = std::make_unique<Player>();
  p->desc = desc;
  p->source = source;
  p->length = desc.clip->length_seconds();
  PlayerId id = next_id_++;
  // Pushed before anything can play, so that the source does not start with default gain and
  // pitch.
  _push(id, *p);
  players_.emplace(id, std::move(p));
  return id;
}

PlayerId AudioServer::create_stream_player(Bus bus, std::unique_ptr<MusicStream> stream,
                                           PauseMode mode) {
  if (!stream) return 0;
  // Read before the move, which leaves `stream` empty. The caller's stream is used up even when no
  // source can be made.
  double length = stream->length_seconds();
  SourceId source = backend_->create_stream_source(std::move(stream));
  if (!source) return 0;
  auto p = std::make_unique<Player>();
  p->desc.bus = bus;
  p->desc.pause_mode = mode;
  p->source = source;
  p->length = length;
  PlayerId id = next_id_++;
  _push(id, *p);
  players_.emplace(id, std::move(p));
  return id;
}

bool AudioServer::exists(PlayerId id) const { return players_.count(id) != 0; }

void AudioServer::free_player(PlayerId id) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  backend_->destroy_source(it->second->source);
  players_.erase(it);
}

void AudioServer::play(PlayerId id) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  Player& p = *it->second;
  p.wants_play = true;
  _push(id, p);
  // Stopping first rewinds, so playing a player that already sounds restarts it. A PAUSABLE player
  // asked for during a pause only gets wants_play, and set_paused(false) starts it.
  backend_->stop(p.source);
  if (!(paused_ && p.desc.pause_mode == PauseMode::PAUSABLE)) backend_->play(p.source);
}

void AudioServer::stop(PlayerId id) {
  auto it = players_.find(id);
  if (it == players_.end()) return;
  it->second->wants_play = false;
  backend_->stop(it->second->source);
}

bool AudioServer::playing(PlayerId id) const {
  auto it = players_.find(id);
  return it != players_.end() && it->second->wants_play;
}

void AudioServer::set_volume_linear(PlayerId id, double linear) {
  auto it = players_.find(id);
  if (it != players_.end()) it->second->volume = std::max(0.0, linear);
}

void AudioServer::set_position(PlayerId id, const glm::vec3& position) {
  auto it = players_.find(id);
  if (it != players_.end()) it->second->desc.position = position;
}

std::optional<glm::vec3> AudioServer::position(PlayerId id) const {
  auto it = players_.find(id);
  if (it == players_.end()) return std::nullopt;
  return it->second->desc.position;
}

double AudioServer::playback_seconds(PlayerId id) const {
  auto it = players_.find(id);
  return it == players_.end() ? 0.0 : backend_->position_seconds(it->second->source);
}

double AudioServer::length_seconds(PlayerId id) const {
  auto it = players_.find(id);
  return it == players_.end() ? 0.0 : it->second->length;
}

const PlayerDesc* AudioServer::desc(PlayerId id) const {
  auto it = players_.find(id);
  // The pointer leads into the player itself and is valid only until that player is freed.
  return it == players_.end() ? nullptr : &it->second->desc;
}

double AudioServer::effective_gain(PlayerId id) const {
  auto it = players_.find(id);
  return it == players_.end() ? 0.0 : it->second->last_gain;
}

ListenerId AudioServer::create_listener() {
  ListenerId id = next_id_++;
  listeners_.emplace(id, SoundPose{});
  return id;
}

void AudioServer::free_listener(ListenerId id) { listeners_.erase(id); }
bool AudioServer::listener_exists(ListenerId id) const { return listeners_.count(id) != 0; }

void AudioServer::set_listener_pose(ListenerId id, const SoundPose& pose) {
  auto it = listeners_.find(id);
  if (it != listeners_.end()) it->second = pose;
}

std::optional<SoundPose> AudioServer::listener_pose(ListenerId id) const {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return std::nullopt;
  return it->second;
}

void AudioServer::set_paused(bool paused) {
  // Repeated calls with the same value must not reach the sources, since play() would be sent
  // again to players already sounding.
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& [id, p] : players_) {
    if (!p->wants_play || p->desc.pause_mode != PauseMode::PAUSABLE) continue;
    if (paused)
      backend_->pause(p->source);
    else
      backend_->play(p->source);
  }
}

void AudioServer::_push(PlayerId, Player& p) {
  SourceParams params;
  const PlayerDesc& d = p.desc;
  double gain = db_to_linear(d.volume_db) * p.volume;
  params.pitch = d.pitch;
  if (d.positional) {
    auto pose = listener_pose(d.listener);
    // Stays 0 when the listener is gone or the player is beyond max_distance, which makes it
    // silent.
    double attenuation = 0.0;
    if (pose) {
      params.spatial = true;
      params.relative = pose->to_local(d.position);
      double dist = glm::length(d.position - pose->origin);
      if (d.max_distance <= 0.0f || dist <= d.max_distance) {
        // With a reference of 2, a distance of 8 gives 2 / 8 = 0.25. The near case also keeps a
        // distance of 0 from being divided by.
        attenuation = dist <= d.reference_distance ? 1.0 : d.reference_distance / dist;
      }
    }
    // The cap applies before the bus gain, so lowering a bus still quietens a player that sits at
    // its cap.
    gain = std::min(gain * attenuation, db_to_linear(d.max_db));
    if (d.lowpass_hz > 0.0f)
      params.hf_gain = float(db_to_linear((1.0 - std::min(1.0, attenuation)) * d.lowpass_db));
  }
  gain *= bus_gain(d.bus);
  params.gain = float(gain);
  p.last_gain = gain;
  backend_->set_params(p.source, params);
}

void AudioServer::update() {
  // Ids are gathered first because free_player erases from the map being walked. Freeing comes
  // before the push, so finished players get no more parameters.
  std::vector<PlayerId> finished;
  for (auto& [id, p] : players_) {
    if (p->wants_play && backend_->state(p->source) == SourceState::STOPPED) {
      p->wants_play = false;
      if (p->desc.free_when_finished) finished.push_back(id);
    }
  }
  for (PlayerId id : finished) free_player(id);
  for (auto& [id, p] : players_) _push(id, *p);
  backend_->update();
}

}  // namespace engine
