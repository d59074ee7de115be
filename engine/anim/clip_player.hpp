// The clip player: named libraries of clips ("" is the default one; others are reached as
// "library/clip"), one clip playing with a cross-fade from the previous one, loop, speed,
// pause, seek, and the markers passed while advancing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/clip.hpp"

namespace engine {

class ClipPlayer {
 public:
  explicit ClipPlayer(const Skeleton& skeleton) : skeleton_(&skeleton) {}

  // Adds or replaces a library ("" is the default library).
  void add_library(const std::string& name, std::shared_ptr<const ClipLibrary> library);
  void remove_library(std::string_view name);
  bool has_library(std::string_view name) const;
  std::shared_ptr<const ClipLibrary> library(std::string_view name) const;
  // "clip" from the default library, "library/clip" from a named one; nullptr when missing.
  std::shared_ptr<const Clip> find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // Starts a clip from its start, fading over `blend` seconds from what played before. False
  // (and nothing changed) for an unknown name.
  bool play(std::string_view name, float blend = 0.0f);
  void stop();
  const std::string& current() const { return current_.name; }
  // True while a clip plays (a clip that does not loop stops at its end).
  bool playing() const { return current_.clip != nullptr && !ended_; }

  void set_loop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  void set_speed_scale(float speed) { speed_ = speed; }
  float speed_scale() const { return speed_; }
  void set_paused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Puts the clip at `seconds` (clamped to its length); markers are not reported for a seek.
  void seek(float seconds);
  float position() const { return current_.time; }
  float length() const { return current_.clip ? current_.clip->length : 0.0f; }

  // Moves the clips on by dt times the speed scale (unless paused).
  void advance(float dt);
  // Markers of the current clip passed by the last advance, in order.
  const std::vector<std::string>& passed_markers() const { return passed_; }
  // The pose of the playing clips over `locals` (bones without a track keep what they have).
  void evaluate(std::vector<Xform>& locals) const;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const Clip> clip;
    float time = 0.0f;
  };
  float step(State& s, float dt, bool report);
  const std::vector<int>& bones_of(const Clip& clip) const;

  const Skeleton* skeleton_;
  std::map<std::string, std::shared_ptr<const ClipLibrary>, std::less<>> libraries_;
  State current_, previous_;
  float blend_total_ = 0.0f, blend_left_ = 0.0f;
  bool loop_ = true, paused_ = false, ended_ = false;
  float speed_ = 1.0f;
  std::vector<std::string> passed_;
  mutable std::unordered_map<const Clip*, std::vector<int>> bound_;
};

}  // namespace engine
