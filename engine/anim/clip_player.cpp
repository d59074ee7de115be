// Clip playback with cross-fades and markers.
#include "engine/anim/clip_player.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Plays one clip at a time, with at most one outgoing clip kept for a cross-fade. play looks the
// clip up and moves the current state into previous_, advance moves both times and shortens the
// fade, and evaluate mixes the two poses. Clips are shared pointers, so one that is playing stays
// alive after its library is removed.
void ClipPlayer::add_library(const std::string& name, std::shared_ptr<const ClipLibrary> library) {
  libraries_[name] = std::move(library);
}

void ClipPlayer::remove_library(std::string_view name) {
  const auto it = libraries_.find(name);
  if (it != libraries_.end()) libraries_.erase(it);
}

bool ClipPlayer::has_library(std::string_view name) const { return libraries_.count(name) > 0; }

std::shared_ptr<const ClipLibrary> ClipPlayer::library(std::string_view name) const {
  const auto it = libraries_.find(name);
  return it == libraries_.end() ? nullptr : it->second;
}

std::shared_ptr<const Clip> ClipPlayer::find(std::string_view name) const {
  std::string_view lib, clip = name;
  // Only the first slash splits: "a/b/c" is clip "b/c" in library "a". Without a slash, lib stays
  // empty and selects the default library.
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    lib = name.substr(0, slash);
    clip = name.substr(slash + 1);
  }
  const auto l = libraries_.find(lib);
  if (l == libraries_.end() || !l->second) return nullptr;
  const auto c = l->second->find(clip);
  return c == l->second->end() ? nullptr : c->second;
}

bool ClipPlayer::play(std::string_view name, float blend) {
  auto clip = find(name);
  if (!clip) return false;
  if (blend > 0.0f && current_.clip) {
    // There is room for one outgoing clip, so a play in the middle of a fade drops the older one.
    previous_ = current_;
    blend_total_ = blend_left_ = blend;
  } else {
    previous_ = {};
    blend_total_ = blend_left_ = 0.0f;
  }
  current_ = {std::string(name), std::move(clip), 0.0f};
  ended_ = false;
  passed_.clear();
  return true;
}

void ClipPlayer::stop() {
  current_ = previous_ = {};
  blend_left_ = blend_total_ = 0.0f;
  ended_ = false;
}

void ClipPlayer::seek(float seconds) {
  if (!current_.clip) return;
  current_.time = std::clamp(seconds, 0.0f, current_.clip->length);
  // Lets a clip that had stopped at its end run again from the new position.
  ended_ = false;
}

float ClipPlayer::step(State& s, float dt, bool report) {
  if (!s.clip) return 0.0f;
  const float len = s.clip->length;
  const float from = s.time;
  float to = from + dt;
  if (report && dt > 0.0f) {
    // Markers in (from, to]; a looping clip passes them again on each wrap (at most a few
    // cycles are reported for one long step).
    const int cycles = loop_ && len > 0.0f ? std::min(4, static_cast<int>(to / len) + 1) : 1;
    for (int c = 0; c < cycles; ++c) {
      for (const Marker& m : s.clip->markers) {
        // Places the marker on an unwrapped time line. In a 1 second clip going from 0.8 to 1.3, a
        // marker at 0.1 is tested as 0.1 and then as 1.1, and the second one is reported.
        const float t = static_cast<float>(c) * len + m.time;
        if (t > from && t <= to) passed_.push_back(m.name);
      }
    }
  }
  // Keeps a zero length away from fmod, which would give NaN.
  if (len <= 0.0f) {
    s.time = 0.0f;
  } else if (loop_) {
    s.time = std::fmod(to, len);
    if (s.time < 0.0f) s.time += len;
  } else {
    s.time = std::clamp(to, 0.0f, len);
    // Playing backwards ends at the start. The dt test keeps a zero step at time 0 from ending the
    // clip.
    if (report && (to >= len || to <= 0.0f) && dt != 0.0f) ended_ = true;
  }
  return s.time;
}

void ClipPlayer::advance(float dt) {
  passed_.clear();
  if (paused_ || !current_.clip || ended_) return;
  const float d = dt * speed_;
  step(current_, d, true);
  if (blend_left_ > 0.0f) {
    step(previous_, d, false);
    // The fade uses unscaled dt: at speed 2 with dt 0.1 the clips move 0.2 seconds, but a 0.4
    // second fade drops to 0.3.
    blend_left_ = std::max(0.0f, blend_left_ - dt);
    if (blend_left_ <= 0.0f) previous_ = {};
  }
}

const std::vector<int>& ClipPlayer::bones_of(const Clip& clip) const {
  auto it = bound_.find(&clip);
  if (it == bound_.end()) it = bound_.emplace(&clip, bind_tracks(clip, *skeleton_)).first;
  return it->second;
}

void ClipPlayer::evaluate(std::vector<Xform>& locals) const {
  if (!current_.clip) return;
  if (blend_left_ > 0.0f && previous_.clip) {
    // Both poses start from the same locals, so a bone without a track in either clip comes out of
    // the blend as it went in.
    std::vector<Xform> before = locals;
    sample_clip(*previous_.clip, previous_.time, bones_of(*previous_.clip), before);
    std::vector<Xform> after = locals;
    sample_clip(*current_.clip, current_.time, bones_of(*current_.clip), after);
    const float w = 1.0f - blend_left_ / blend_total_;
    for (std::size_t i = 0; i < locals.size(); ++i) locals[i] = blend(before[i], after[i], w);
    return;
  }
  sample_clip(*current_.clip, current_.time, bones_of(*current_.clip), locals);
}

}  // namespace engine
