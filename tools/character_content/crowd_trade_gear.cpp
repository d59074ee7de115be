// The town trades' gear for the crowd's library. The gear's builders wind their lathes one way
// and their sheets the other and light them from the side seen; the crowd culls back faces, so
// each triangle is turned to agree with its normal, and a flat sheet facing into the body is
// turned round to face out.
#include "tools/character_content/crowd_trade_gear.hpp"

#include <cmath>

#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/models/profession_gear/profession_gear.hpp"
#include "tools/character_content/rig.hpp"

namespace character_content {

namespace {

namespace PG = vellmar::ProfessionGear;

// The crowd's shader decodes vertex colours by a 2.2 power, so the gear's linear colours go
// back by its inverse.
float to_srgb(float c) { return std::pow(std::max(c, 0.0f), 1.0f / 2.2f); }

bool same(Vec3 a, Vec3 b) { return engine::length(a - b) < 1e-5f; }

Part as_part(const std::string& key, const engine::MeshData& d) {
  Part p;
  p.name = key;
  for (std::size_t t = 0; t + 2 < d.positions.size(); t += 3) {
    std::size_t corner[3] = {t, t + 1, t + 2};
    const Vec3 a = d.positions[t], b = d.positions[t + 1], c = d.positions[t + 2];
    const Vec3 n = d.normals[t] + d.normals[t + 1] + d.normals[t + 2];
    const Vec3 face = engine::cross(b - a, c - a);
    if (engine::dot(face, n) < 0.0f) std::swap(corner[1], corner[2]);
    // A flat sheet whose normal points at the body's centre line is seen from outside.
    bool flip = false;
    if (same(d.normals[t], d.normals[t + 1]) && same(d.normals[t], d.normals[t + 2])) {
      const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
      const Vec3 out{centre.x, 0.0f, centre.z - 0.03f};
      const float reach = engine::length(out);
      flip = reach > 0.05f && engine::dot(d.normals[t], out) < -0.3f * reach;
    }
    if (flip) std::swap(corner[1], corner[2]);
    for (std::size_t i : corner) {
      Vertex v;
      v.p = d.positions[i];
      v.n = flip ? -d.normals[i] : d.normals[i];
      const engine::Color col = d.colors[i];
      v.c = {to_srgb(col.r), to_srgb(col.g), to_srgb(col.b), 1.0f};
      v.wt = {static_cast<int>(d.custom[i].r), static_cast<int>(d.custom[i].g), 1.0f};
      v.code = vellmar::figure::surface_code::PROP;
      p.idx.push_back(static_cast<std::uint32_t>(p.v.size()));
      p.v.push_back(v);
    }
  }
  return p;
}

}  // namespace

std::vector<Part> crowd_trade_gear() {
  const int head = bone_index("Head"), chest = bone_index("Chest"), hips = bone_index("Hips");
  std::vector<Part> parts;
  for (const std::string& key : PG::head_keys())
    parts.push_back(as_part(key, PG::build_headpiece(key, head)));
  for (const std::string& key : PG::gear_keys())
    parts.push_back(as_part(key, PG::build_gear(key, chest, hips)));
  return parts;
}

}  // namespace character_content
