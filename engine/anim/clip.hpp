// Animation clips: keyframed bone tracks with linear (spherical for rotations) interpolation,
// named time markers and numeric metadata, gathered in named libraries.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton.hpp"

namespace engine {

enum class TrackPath : std::uint8_t { TRANSLATION, ROTATION, SCALE };

struct Track {
  std::string bone;
  TrackPath path = TrackPath::ROTATION;
  std::vector<float> times;      // increasing seconds
  std::vector<Vec3> vectors;     // TRANSLATION and SCALE keys
  std::vector<Quat> rotations;   // ROTATION keys
};

struct Marker {
  std::string name;
  float time = 0.0f;  // seconds into the clip
};

struct Clip {
  std::string name;
  float length = 0.0f;  // seconds
  std::vector<Track> tracks;
  std::vector<Marker> markers;  // by time
  std::map<std::string, double> metadata;

  // The time of a marker, or a negative number when the clip has none of that name.
  float marker_time(std::string_view marker) const;
  double meta(std::string_view key, double fallback = 0.0) const;
};

// Writes the tracks' values at `time` into `locals` (bones without a track keep theirs);
// `bones` maps each track to its bone (-1 skips it), see bind_tracks.
void sample_clip(const Clip& clip, float time, const std::vector<int>& bones,
                 std::vector<Xform>& locals);
std::vector<int> bind_tracks(const Clip& clip, const Skeleton& skeleton);

// Clips by name.
using ClipLibrary = std::map<std::string, std::shared_ptr<const Clip>, std::less<>>;

}  // namespace engine
