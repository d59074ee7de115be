// The crowd's baked library as the crowd reads it: part meshes by key, the pose table, the hands'
// grip per pose row, the clip table, the dye table with its outfit order, the iris picture, and
// the two work markers and the walk's stride from the figure's clip files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.hpp"

namespace vellmar {

struct CrowdClip {
  int first = 0, rows = 1;
  double seconds = 1.0;
};

struct CrowdBake {
  // Part key ("Base0/1", "Hair_F02/0", "hammer", ...) to mesh; each vertex's custom floats are
  // (bone, bone, weight of the first, surface code).
  std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes;
  std::map<std::string, CrowdClip, std::less<>> clips;
  std::vector<float> poses;  // pose_rows x floats_per_row
  int pose_rows = 0, floats_per_row = 0;
  std::vector<engine::Vec3> grips;  // one per pose row, model units
  std::vector<float> dyes;          // dye_rows x 12 (four linear colour ratios)
  int dye_rows = 0;
  std::vector<std::string> outfits;  // dye-table order, six rows each
  std::vector<std::uint8_t> iris_png;
  // Seconds into "BuildHammer" of the strike and into "PickUp" of the lift; negative when the
  // clip file has none.
  double contact_seconds = -1.0, lift_seconds = -1.0;
  double walk_stride = 1.0;  // model units a walk cycle covers

  bool has(std::string_view key) const { return meshes.find(key) != meshes.end(); }
  const engine::Mesh* mesh(std::string_view key) const;
  const CrowdClip* clip(std::string_view name) const;

  // The process's library: read once from the content files. A missing file leaves the library
  // empty (logged once): nobody is drawn, the rules still run.
  static const CrowdBake& shared();
  // A library from the bytes of the bake file (no markers); empty with `error` set
  // when they cannot be read.
  static CrowdBake read(const std::vector<std::uint8_t>& bytes, std::string* error);
};

}  // namespace vellmar
