// The animation graph's nodes: timing on advance, poses on evaluate.
#include "engine/anim/blend_graph.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds a tree of nodes in one flat vector and runs it in two passes: advance moves clip times
// and one-shot states down from the output node, then evaluate walks the same nodes to mix poses
// without changing any time. Children are stored as indices into nodes_, with -1 for no input, and
// by_name_ maps names to those indices. An input must exist before the node that uses it, so a
// child's index is lower than its parent's and the recursive walks end. The skeleton and the clip
// player are held by pointer and must outlive the graph.
BlendGraph::BlendGraph(const Skeleton& skeleton, const ClipPlayer& clips)
    : skeleton_(&skeleton), clips_(&clips) {}

int BlendGraph::index(std::string_view name) const {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : it->second;
}

// The pointer goes into nodes_, so adding a node can invalidate it; use it at once and don't store
// it.
BlendGraph::Node* BlendGraph::kind_node(std::string_view name, Kind kind) {
  const int i = index(name);
  return i >= 0 && nodes_[std::size_t(i)].kind == kind ? &nodes_[std::size_t(i)] : nullptr;
}

const BlendGraph::Node* BlendGraph::kind_node(std::string_view name, Kind kind) const {
  const int i = index(name);
  return i >= 0 && nodes_[std::size_t(i)].kind == kind ? &nodes_[std::size_t(i)] : nullptr;
}

// Only tests the child. The builders set has_parent themselves once every check has passed, which
// keeps a refused call from changing the graph.
bool BlendGraph::adopt(int child) {
  return child >= 0 && !nodes_[std::size_t(child)].has_parent;
}

bool BlendGraph::add_clip(const std::string& name, std::string_view clip) {
  if (has(name)) return false;
  auto c = clips_->find(clip);
  if (!c) return false;
  Node n;
  n.kind = Kind::CLIP;
  n.name = name;
  n.bones = bind_tracks(*c, *skeleton_);
  n.clip = std::move(c);
  // The index is the size before push_back, which is the slot the new node is about to take.
  by_name_[name] = int(nodes_.size());
  nodes_.push_back(std::move(n));
  return true;
}

bool BlendGraph::add_blend2(const std::string& name, std::string_view in0, std::string_view in1) {
  const int a = index(in0), b = index(in1);
  // The a == b test keeps one node from feeding both inputs, where step would advance it twice a
  // frame.
  if (has(name) || a == b || !adopt(a) || !adopt(b)) return false;
  nodes_[std::size_t(a)].has_parent = nodes_[std::size_t(b)].has_parent = true;
  Node n;
  n.kind = Kind::BLEND2;
  n.name = name;
  n.in0 = a;
  n.in1 = b;
  by_name_[name] = int(nodes_.size());
  nodes_.push_back(std::move(n));
  return true;
}

bool BlendGraph::add_time_scale(const std::string& name, std::string_view input, float scale) {
  const int a = index(input);
  if (has(name) || !adopt(a)) return false;
  nodes_[std::size_t(a)].has_parent = true;
  Node n;
  n.kind = Kind::TIME_SCALE;
  n.name = name;
  n.in0 = a;
  n.value = scale;
  by_name_[name] = int(nodes_.size());
  nodes_.push_back(std::move(n));
  return true;
}

bool BlendGraph::add_one_shot(const std::string& name, std::string_view base, std::string_view shot,
                              float fade_in, float fade_out) {
  const int a = index(base), b = index(shot);
  if (has(name) || a == b || !adopt(a) || !adopt(b)) return false;
  nodes_[std::size_t(a)].has_parent = nodes_[std::size_t(b)].has_parent = true;
  // Turns looping off below the shot, since a looping clip has FOREVER left and the shot would
  // neither fade out nor end.
  play_once(b);
  Node n;
  n.kind = Kind::ONE_SHOT;
  n.name = name;
  n.in0 = a;
  n.in1 = b;
  n.fade_in = std::max(0.0f, fade_in);
  n.fade_out = std::max(0.0f, fade_out);
  by_name_[name] = int(nodes_.size());
  nodes_.push_back(std::move(n));
  return true;
}

bool BlendGraph::set_filter(std::string_view one_shot, const std::vector<std::string>& bones) {
  Node* n = kind_node(one_shot, Kind::ONE_SHOT);
  if (!n) return false;
  n->filter.clear();
  for (const std::string& b : bones)
    if (const int i = skeleton_->find(b); i >= 0) n->filter.push_back(i);
  // Sorted and made unique because sample blends once per entry: a bone listed twice at weight 0.5
  // would end up 0.75 of the way to the shot.
  std::sort(n->filter.begin(), n->filter.end());
  n->filter.erase(std::unique(n->filter.begin(), n->filter.end()), n->filter.end());
  return true;
}

bool BlendGraph::set_output(std::string_view name) {
  const int i = index(name);
  if (i < 0) return false;
  output_ = i;
  output_name_ = std::string(name);
  return true;
}

void BlendGraph::set_blend(std::string_view blend2, float amount) {
  if (Node* n = kind_node(blend2, Kind::BLEND2)) n->value = std::clamp(amount, 0.0f, 1.0f);
}

float BlendGraph::blend_amount(std::string_view blend2) const {
  const Node* n = kind_node(blend2, Kind::BLEND2);
  return n ? n->value : 0.0f;
}

void BlendGraph::set_scale(std::string_view time_scale, float scale) {
  if (Node* n = kind_node(time_scale, Kind::TIME_SCALE)) n->value = scale;
}

float BlendGraph::scale(std::string_view time_scale) const {
  const Node* n = kind_node(time_scale, Kind::TIME_SCALE);
  return n ? n->value : 0.0f;
}

void BlendGraph::fire(std::string_view one_shot) {
  Node* n = kind_node(one_shot, Kind::ONE_SHOT);
  if (!n) return;
  // The input is rewound before remaining is asked, otherwise a shot that had already played to
  // its end would count as empty.
  restart(n->in1);
  n->active = true;
  n->elapsed = 0.0f;
  // A shot with nothing to play ends at once rather than holding its base forever.
  if (remaining(n->in1) <= 0.0f) n->active = false;
}

void BlendGraph::abort(std::string_view one_shot) {
  // Cuts the shot at once with no fade out; the base shows alone from the next evaluate.
  if (Node* n = kind_node(one_shot, Kind::ONE_SHOT)) n->active = false;
}

bool BlendGraph::firing(std::string_view one_shot) const {
  const Node* n = kind_node(one_shot, Kind::ONE_SHOT);
  return n && n->active;
}

float BlendGraph::shot_weight(std::string_view one_shot) const {
  const Node* n = kind_node(one_shot, Kind::ONE_SHOT);
  return n && n->active ? weight(*n) : 0.0f;
}

void BlendGraph::restart(int node) {
  if (node < 0) return;
  Node& n = nodes_[std::size_t(node)];
  n.time = 0.0f;
  // A one-shot nested in the restarted branch goes idle and needs its own fire to play again.
  if (n.kind == Kind::ONE_SHOT) n.active = false;
  restart(n.in0);
  restart(n.in1);
}

void BlendGraph::play_once(int node) {
  if (node < 0) return;
  Node& n = nodes_[std::size_t(node)];
  n.loop = false;
  play_once(n.in0);
  // The shot input of a nested one-shot was already made non-looping when that one-shot was added,
  // so only its base is followed.
  if (n.kind != Kind::ONE_SHOT) play_once(n.in1);
}

float BlendGraph::remaining(int node) const {
  if (node < 0) return 0.0f;
  const Node& n = nodes_[std::size_t(node)];
  switch (n.kind) {
    case Kind::CLIP:
      return n.loop ? FOREVER : std::max(0.0f, n.clip->length - n.time);
    case Kind::BLEND2:
      // The longer input decides; the shorter one holds its last frame until then.
      return std::max(remaining(n.in0), remaining(n.in1));
    case Kind::TIME_SCALE:
      // Converts to time as seen above the scale: 2 seconds left at scale 2 last 1 second. A scale
      // of zero or less never reaches the end, and the test also avoids dividing by zero.
      return n.value > 0.0f ? remaining(n.in0) / n.value : FOREVER;
    case Kind::ONE_SHOT:
      return remaining(n.in0);
  }
  return 0.0f;
}

// Takes the lower of the two ramps. With fade_in 0.2 and elapsed 0.1 the first is 0.5; with
// fade_out 0.4 and 0.1 seconds left the second is 0.25, so the weight is 0.25. A shot shorter than
// its fades together never reaches 1.
float BlendGraph::weight(const Node& shot) const {
  const float in = shot.fade_in > 0.0f ? std::min(1.0f, shot.elapsed / shot.fade_in) : 1.0f;
  const float left = remaining(shot.in1);
  const float out = shot.fade_out > 0.0f ? std::min(1.0f, left / shot.fade_out) : 1.0f;
  return std::max(0.0f, std::min(in, out));
}

void BlendGraph::step(int node, float dt) {
  if (node < 0) return;
  Node& n = nodes_[std::size_t(node)];
  switch (n.kind) {
    case Kind::CLIP: {
      const float len = n.clip->length;
      if (len <= 0.0f) {
        n.time = 0.0f;
      } else if (n.loop) {
        n.time = std::fmod(n.time + dt, len);
        // fmod keeps the sign of its first argument, so a backward step to -0.2 in a 1 second clip
        // becomes 0.8.
        if (n.time < 0.0f) n.time += len;
      } else {
        n.time = std::clamp(n.time + dt, 0.0f, len);
      }
      break;
    }
    case Kind::BLEND2:
      step(n.in0, dt);
      step(n.in1, dt);
      break;
    case Kind::TIME_SCALE:
      step(n.in0, dt * n.value);
      break;
    case Kind::ONE_SHOT:
      step(n.in0, dt);
      if (n.active) {
        step(n.in1, dt);
        n.elapsed += dt;
        // Checked after the input has moved, so the shot goes idle in the same advance that
        // reaches its end.
        if (remaining(n.in1) <= 0.0f) n.active = false;
      }
      break;
  }
}

void BlendGraph::advance(float dt) {
  // Only what hangs under the output runs; loose nodes keep their time.
  if (output_ >= 0) step(output_, dt);
}

void BlendGraph::sample(int node, std::vector<Xform>& locals) const {
  if (node < 0) return;
  const Node& n = nodes_[std::size_t(node)];
  switch (n.kind) {
    case Kind::CLIP:
      sample_clip(*n.clip, n.time, n.bones, locals);
      break;
    case Kind::BLEND2: {
      // At either end only the visible input is sampled, straight into locals, which saves the
      // copy and the blend.
      if (n.value <= 0.0f) {
        sample(n.in0, locals);
        break;
      }
      if (n.value >= 1.0f) {
        sample(n.in1, locals);
        break;
      }
      // Both inputs start from the same incoming pose, so a bone neither of them moves blends with
      // itself. The buffer belongs to the node, so nested blends don't overwrite each other's.
      n.scratch = locals;
      sample(n.in0, locals);
      sample(n.in1, n.scratch);
      for (std::size_t i = 0; i < locals.size(); ++i)
        locals[i] = blend(locals[i], n.scratch[i], n.value);
      break;
    }
    case Kind::TIME_SCALE:
      sample(n.in0, locals);
      break;
    case Kind::ONE_SHOT: {
      sample(n.in0, locals);
      const float w = n.active ? weight(n) : 0.0f;
      if (w <= 0.0f) break;
      n.scratch = locals;
      sample(n.in1, n.scratch);
      if (n.filter.empty()) {
        for (std::size_t i = 0; i < locals.size(); ++i)
          locals[i] = blend(locals[i], n.scratch[i], w);
      } else {
        for (const int b : n.filter)
          if (std::size_t(b) < locals.size())
            locals[std::size_t(b)] = blend(locals[std::size_t(b)], n.scratch[std::size_t(b)], w);
      }
      break;
    }
  }
}

// With no output set the index is -1 and sample returns at once, leaving locals as they came.
void BlendGraph::evaluate(std::vector<Xform>& locals) const { sample(output_, locals); }

}  // namespace engine
