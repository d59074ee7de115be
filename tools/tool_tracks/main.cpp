// Samples the right hand through every work clip of the character content at 30 Hz and writes
// the hand tool's tracks: clip name -> samples of position x, y, z and rotation x, y, z, w in the
// figure's own space.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/gltf_model.hpp"
#include "engine/anim/skeleton.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace {

constexpr double RATE = 30.0;

// Rounded to six places, so the file stays small and the same on every build.
double tidy(float v) { return std::round(double(v) * 1e6) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tool_tracks <motions.glb> <tool_tracks.json>\n");
    return 2;
  }
  engine::ModelAsset model;
  std::string error;
  if (!engine::load_model(argv[1], model, &error)) {
    std::fprintf(stderr, "tool_tracks: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const engine::Skeleton& skeleton = *model.skeleton;
  const int hand = skeleton.find("RightHand");
  if (hand < 0 || !model.clips) {
    std::fprintf(stderr, "tool_tracks: %s has no RightHand bone or no clips\n", argv[1]);
    return 1;
  }
  nlohmann::json tracks = nlohmann::json::object();
  for (const std::string_view name : vellmar::figure::WORK_CLIPS) {
    const auto found = model.clips->find(name);
    if (found == model.clips->end()) {
      std::fprintf(stderr, "tool_tracks: the work clip %s is missing\n", std::string(name).c_str());
      return 1;
    }
    const engine::Clip& clip = *found->second;
    const std::vector<int> bones = engine::bind_tracks(clip, skeleton);
    engine::Pose pose(skeleton);
    nlohmann::json samples = nlohmann::json::array();
    const int count = static_cast<int>(std::floor(double(clip.length) * RATE + 1e-6)) + 1;
    for (int i = 0; i < count; ++i) {
      pose.reset_to_rest();
      engine::sample_clip(clip, static_cast<float>(i / RATE), bones, pose.locals());
      const engine::Xform& at = pose.global(hand);
      samples.push_back(nlohmann::json::array(
          {tidy(at.translation.x), tidy(at.translation.y), tidy(at.translation.z),
           tidy(at.rotation.x), tidy(at.rotation.y), tidy(at.rotation.z), tidy(at.rotation.w)}));
    }
    tracks[std::string(name)] = std::move(samples);
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << tracks.dump() << '\n';
  if (!out) {
    std::fprintf(stderr, "tool_tracks: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
