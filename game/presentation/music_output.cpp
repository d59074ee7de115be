// Background track loads and the one music stream player.
#include "game/presentation/music_output.hpp"

#include "engine/audio/audio_server.hpp"
#include "engine/audio/music_stream.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/thread_pool.hpp"

namespace game {

// Loads a music track, in the background or at once, and plays it through a single server player.
// Both ways leave the track in loaded_, and use_loaded moves it into a new player, so a load has
// to report LOADED first. The playback calls then address that player by its id.
ServerMusicOutput::ServerMusicOutput(engine::AudioServer& server) : server_(server) {}

ServerMusicOutput::~ServerMusicOutput() { clear_stream(); }

bool ServerMusicOutput::has_audio_output() const { return server_.has_output(); }

bool ServerMusicOutput::threaded() const { return engine::ThreadPool::shared().workers() > 0; }

bool ServerMusicOutput::request_load(const std::string& path) {
  load_ = engine::StreamLoad::request(path);
  return load_ != nullptr;
}

vellmar::MusicOutput::LoadStatus ServerMusicOutput::poll_load() {
  if (!load_) return LoadStatus::FAILED;
  switch (load_->status()) {
    case engine::StreamLoad::Status::LOADING:
      return LoadStatus::LOADING;
    case engine::StreamLoad::Status::LOADED:
      // The result can be taken once: load_ is dropped with it, so a further poll reports FAILED
      // and the caller must act on the first LOADED.
      loaded_ = load_->take();
      load_.reset();
      return loaded_ ? LoadStatus::LOADED : LoadStatus::FAILED;
    default:
      load_.reset();
      return LoadStatus::FAILED;
  }
}

vellmar::MusicOutput::LoadStatus ServerMusicOutput::load_now(const std::string& path) {
  std::string bytes;
  if (engine::read_resource(path, bytes) != engine::Error::OK) return LoadStatus::FAILED;
  loaded_ = engine::MusicStream::open(std::move(bytes), path);
  return loaded_ ? LoadStatus::LOADED : LoadStatus::FAILED;
}

void ServerMusicOutput::use_loaded() {
  // The old player is freed before player_ is overwritten, since its id is kept nowhere else.
  clear_stream();
  player_ = server_.create_stream_player(engine::Bus::MUSIC, std::move(loaded_),
                                         engine::PauseMode::ALWAYS);
}

void ServerMusicOutput::drop_load() { loaded_.reset(); }

void ServerMusicOutput::clear_stream() {
  if (player_) server_.free_player(player_);
  // Zero means no player, so the destructor or a repeated call does not free the same id twice.
  player_ = 0;
}

void ServerMusicOutput::play() { server_.play(player_); }
void ServerMusicOutput::stop() { server_.stop(player_); }
bool ServerMusicOutput::playing() const { return server_.playing(player_); }
double ServerMusicOutput::length() const { return server_.length_seconds(player_); }
double ServerMusicOutput::position() const { return server_.playback_seconds(player_); }
void ServerMusicOutput::set_volume_linear(double linear) {
  server_.set_volume_linear(player_, linear);
}

}  // namespace game
