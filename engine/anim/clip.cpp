// Sampling keyframed tracks.
#include "engine/anim/clip.hpp"

#include <algorithm>

namespace engine {

// Turns a clip and a time into bone transforms, with lookups for markers and metadata beside it.
// bind_tracks resolves bone names to indices once, and sample_clip then uses that list by track
// position, so both must be given the same clip. Times outside a track's keys hold its first or
// last key.
float Clip::marker_time(std::string_view marker) const {
  for (const Marker& m : markers)
    if (m.name == marker) return m.time;
  return -1.0f;
}

double Clip::meta(std::string_view key, double fallback) const {
  // This map's comparator takes only std::string keys, hence the copy of the view.
  const auto it = metadata.find(std::string(key));
  return it == metadata.end() ? fallback : it->second;
}

namespace {

// The key pair around `time` and the blend between them.
void locate(const std::vector<float>& times, float time, std::size_t& a, std::size_t& b, float& t) {
  if (times.size() < 2 || time <= times.front()) {
    a = b = 0;
    t = 0.0f;
    return;
  }
  if (time >= times.back()) {
    a = b = times.size() - 1;
    t = 0.0f;
    return;
  }
  // Finds the first key later than time. With keys at 0, 1 and 3 and time 2, b is 2, a is 1 and t
  // is 0.5.
  b = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  a = b - 1;
  const float span = times[b] - times[a];
  t = span > 0.0f ? (time - times[a]) / span : 0.0f;
}

}  // namespace

void sample_clip(const Clip& clip, float time, const std::vector<int>& bones,
                 std::vector<Xform>& locals) {
  for (std::size_t i = 0; i < clip.tracks.size() && i < bones.size(); ++i) {
    const int bone = bones[i];
    if (bone < 0 || static_cast<std::size_t>(bone) >= locals.size()) continue;
    const Track& tr = clip.tracks[i];
    // locate would answer index 0 here, which an empty track does not have.
    if (tr.times.empty()) continue;
    std::size_t a, b;
    float t;
    locate(tr.times, time, a, b, t);
    Xform& out = locals[static_cast<std::size_t>(bone)];
    if (tr.path == TrackPath::ROTATION) {
      // a and b index the times, so the values must match them one for one; otherwise the track is
      // skipped.
      if (tr.rotations.size() != tr.times.size()) continue;
      out.rotation = slerp(tr.rotations[a], tr.rotations[b], t);
    } else {
      if (tr.vectors.size() != tr.times.size()) continue;
      const Vec3 v = tr.vectors[a] + (tr.vectors[b] - tr.vectors[a]) * t;
      (tr.path == TrackPath::TRANSLATION ? out.translation : out.scale) = v;
    }
  }
}

std::vector<int> bind_tracks(const Clip& clip, const Skeleton& skeleton) {
  std::vector<int> out;
  out.reserve(clip.tracks.size());
  for (const Track& t : clip.tracks) out.push_back(skeleton.find(t.bone));
  return out;
}

}  // namespace engine
