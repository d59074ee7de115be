// The background music: one track at a time from the pool that fits the screen, shuffled, faded,
// separated by silence, loaded in the background and ducked under dialogue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.hpp"

namespace vellmar {

// Where the tracks go: one plain stream player on the "Music" bus and a background loader.
class MusicOutput {
 public:
  enum class LoadStatus { LOADING, LOADED, FAILED };
  virtual ~MusicOutput() = default;
  virtual bool has_audio_output() const = 0;
  // False in builds without threads: tracks then load in the frame with load_now.
  virtual bool threaded() const = 0;
  // Starts loading a track file in the background; false when the request is refused.
  virtual bool request_load(const std::string& path) = 0;
  // The state of the requested load. LOADED keeps the stream aside for use_loaded or drop_load.
  virtual LoadStatus poll_load() = 0;
  virtual LoadStatus load_now(const std::string& path) = 0;
  virtual void use_loaded() = 0;
  virtual void drop_load() = 0;
  virtual void clear_stream() = 0;
  // Plays the stream from its start.
  virtual void play() = 0;
  virtual void stop() = 0;
  // False once the stream has played to its end or was stopped.
  virtual bool playing() const = 0;
  virtual double length() const = 0;
  virtual double position() const = 0;
  virtual void set_volume_linear(double linear) = 0;
};

// A function naming the wanted pool ("" for silence), asked while its owner lives.
struct MusicCue {
  std::function<std::string()> ask;
  std::weak_ptr<void> owner;  // e.g. a node's Tracker token
  bool valid() const { return ask && !owner.expired(); }
};

class MusicPlayer {
 public:
  // Pool name to track ids, in table order.
  static const std::map<std::string, std::vector<std::string>, std::less<>>& POOLS;
  // Each track's loudness trim in dB.
  static const std::map<std::string, double, std::less<>>& TRIM_DB;
  static constexpr double GAP = 5.0;
  static constexpr double FADE_OUT = 1.6;
  static constexpr double FADE_IN = 2.2;
  static constexpr double DUCK_DB = -4.0;
  static constexpr double DUCK_DOWN_DB_PER_S = 16.0;
  static constexpr double DUCK_UP_DB_PER_S = 4.0;
  // "assets/vellmar/music/<id>.ogg".
  static std::string track_path(std::string_view track);
  static double smoothstep(double x) { return x * x * (3.0 - 2.0 * x); }

  explicit MusicPlayer(MusicOutput& output);

  MusicCue menu_cue;
  MusicCue scene_cue;
  // Dialogue boxes on screen, by identity (kept by the sounds module): the music ducks meanwhile.
  std::set<std::uint64_t> dialogues;

  // Every frame, also while paused: asks the cues and takes one step.
  void frame(double delta);
  // The pool the cues want now: the scene cue while valid, else the menu cue, else "".
  std::string wanted_pool() const;
  void advance(std::string_view wanted, double delta);
  bool start_stream(std::string_view wanted);
  void finish_track();
  std::string take_track(std::string_view pool);

  const std::string& current_pool() const { return current_pool_; }
  const std::string& current_track() const { return current_track_; }
  double gain() const { return gain_; }
  double dialogue_db() const { return dialogue_db_; }
  double gap_left() const { return gap_left_; }
  const std::string& pending_path() const { return pending_path_; }
  // The last volume handed to the output.
  double volume() const { return volume_; }
  engine::Rng& rng() { return rng_; }

 private:
  MusicOutput& output_;
  std::string current_pool_, current_track_;
  double gain_ = 0.0;
  double dialogue_db_ = 0.0;
  double gap_left_ = 0.0;
  double volume_ = 0.0;
  std::map<std::string, std::vector<std::string>, std::less<>> bags_;
  std::map<std::string, std::string, std::less<>> previous_;
  engine::Rng rng_;
  std::string pending_pool_, pending_track_, pending_path_;
};

}  // namespace vellmar
