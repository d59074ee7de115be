// An animation graph that poses a skeleton in place of the clip player: looping clips, a blend of
// two inputs, a time scale, and a one-shot layer that plays its input once over a base pose on a
// chosen set of bones, fading in and out. Nodes are reached by name; one of them is the output.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/anim/skeleton.hpp"

namespace engine {

class BlendGraph {
 public:
  static constexpr float FOREVER = std::numeric_limits<float>::infinity();

  // Clips are looked up through the player's libraries ("clip" or "library/clip").
  BlendGraph(const Skeleton& skeleton, const ClipPlayer& clips);

  // Node builders. Each is false (and the graph unchanged) when the name is taken, an input is
  // unknown or already feeds another node, or the clip is missing: a node has one parent, so
  // every node's time is its own.
  bool add_clip(const std::string& name, std::string_view clip);
  // Shows input 0 at amount 0 and input 1 at amount 1; both keep running.
  bool add_blend2(const std::string& name, std::string_view in0, std::string_view in1);
  // Runs its input `scale` times as fast.
  bool add_time_scale(const std::string& name, std::string_view input, float scale = 1.0f);
  // Shows `base`; once fired, plays `shot` from its start to its end (its clips no longer loop),
  // weighted in over `fade_in` seconds and out over the last `fade_out` seconds.
  bool add_one_shot(const std::string& name, std::string_view base, std::string_view shot,
                    float fade_in, float fade_out);
  // Limits a one-shot to the bones of these names (unknown names are skipped); an empty list
  // lets it act on every bone again. False for a node that is not a one-shot.
  bool set_filter(std::string_view one_shot, const std::vector<std::string>& bones);
  bool set_output(std::string_view name);
  const std::string& output() const { return output_name_; }
  bool has(std::string_view name) const { return index(name) >= 0; }

  // Parameters; an unknown name or a node of another kind changes nothing.
  void set_blend(std::string_view blend2, float amount);  // clamped to 0..1
  float blend_amount(std::string_view blend2) const;
  void set_scale(std::string_view time_scale, float scale);
  float scale(std::string_view time_scale) const;
  // Starts the one-shot over from the start of its input (also while it plays).
  void fire(std::string_view one_shot);
  void abort(std::string_view one_shot);
  bool firing(std::string_view one_shot) const;
  // How much the one-shot's input shows now (0 while idle).
  float shot_weight(std::string_view one_shot) const;

  // Moves every node on by dt seconds (time scales apply to what is below them).
  void advance(float dt);
  // The output's pose over `locals` (bones no clip below the output moves keep theirs).
  void evaluate(std::vector<Xform>& locals) const;

 private:
  enum class Kind : std::uint8_t { CLIP, BLEND2, TIME_SCALE, ONE_SHOT };
  struct Node {
    Kind kind = Kind::CLIP;
    std::string name;
    int in0 = -1, in1 = -1;
    bool has_parent = false;
    // CLIP
    std::shared_ptr<const Clip> clip;
    std::vector<int> bones;
    float time = 0.0f;
    bool loop = true;
    // BLEND2: amount; TIME_SCALE: scale
    float value = 0.0f;
    // ONE_SHOT
    float fade_in = 0.0f, fade_out = 0.0f, elapsed = 0.0f;
    bool active = false;
    std::vector<int> filter;  // bone indices; empty: every bone
    mutable std::vector<Xform> scratch;
  };
  int index(std::string_view name) const;
  Node* kind_node(std::string_view name, Kind kind);
  const Node* kind_node(std::string_view name, Kind kind) const;
  bool adopt(int child);
  void restart(int node);
  void play_once(int node);
  void step(int node, float dt);
  float remaining(int node) const;
  float weight(const Node& shot) const;
  void sample(int node, std::vector<Xform>& locals) const;

  const Skeleton* skeleton_;
  const ClipPlayer* clips_;
  std::vector<Node> nodes_;
  std::map<std::string, int, std::less<>> by_name_;
  int output_ = -1;
  std::string output_name_;
};

}  // namespace engine
