// The crowd's baked library: every part at two detail tiers with per-vertex bone pairs and
// surface codes, the gear pieces unsuffixed, a pose table of skinning matrices for every frame of
// the crowd's clips, the hands' grip point per frame, the dye table and the outfit order.
#include <cmath>

#include "game/vellmar/models/crowd/crowd_gear.hpp"
#include "tools/character_content/content.hpp"
#include "tools/character_content/crowd_trade_gear.hpp"
#include "tools/character_content/figure.hpp"
#include "tools/character_content/glb.hpp"
#include "tools/character_content/motions.hpp"
#include "tools/character_content/pictures.hpp"
#include "tools/character_content/wardrobe.hpp"

namespace character_content {

namespace f = vellmar::figure;

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

Part renamed(Part p, const std::string& name) {
  p.name = name;
  return p;
}

// The body with the head of one eye shape: skin, ears and the face meshes merged.
Part base_part(int eyes, int lod) {
  std::map<std::string, float> shape;
  if (eyes > 0) shape[std::string(f::EYE_SHAPES[static_cast<std::size_t>(eyes - 1)])] = 1.0f;
  Part p = build_body(lod);
  p.append(build_ears(lod));
  p.append(with_shapes(build_face(lod), shape));
  p.append(with_shapes(build_lids(lod), shape));
  p.append(with_shapes(build_eyes(lod), shape));
  p.shapes.clear();
  return p;
}

// A gear piece of the models as a crowd part: every vertex bound to the one bone it rides on.
Part gear_part(const std::string& key, const engine::MeshData& d) {
  Part p;
  p.name = key;
  for (std::size_t i = 0; i < d.positions.size(); ++i) {
    Vertex v;
    v.p = d.positions[i];
    v.n = i < d.normals.size() ? d.normals[i] : Vec3{0, 1, 0};
    v.c = i < d.colors.size() ? d.colors[i] : engine::WHITE;
    const engine::Color c = i < d.custom.size() ? d.custom[i] : engine::Color{0, 0, 1, 0};
    v.wt = {static_cast<int>(c.r), static_cast<int>(c.g), 1.0f};
    v.code = c.a;
    p.v.push_back(v);
    p.idx.push_back(static_cast<std::uint32_t>(i));
  }
  return p;
}

const engine::Clip* find_clip(const std::vector<engine::Clip>& clips, std::string_view name) {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

bool write_crowd_bake(const f::WardrobeCatalog& cat, const std::string& root, std::string* error) {
  GlbWriter w;
  const int material = w.add_material("Crowd", engine::WHITE);
  for (int lod = 0; lod < 2; ++lod) {
    const std::string tier = "/" + std::to_string(lod);
    for (int e = 0; e < cat.eyes; ++e) w.add_part(renamed(base_part(e, lod), std::string(f::BASE_KEY) + std::to_string(e) + tier), -1, material, true);
    for (const auto& h : cat.hair) {
      if (lod == 0) w.add_part(renamed(build_hair(h, false, 0), h.id + tier), -1, material, true);
      const Part covered = build_hair(h, true, lod);
      w.add_part(renamed(covered, covered.name + tier), -1, material, true);
    }
    for (const auto& o : cat.outfits) w.add_part(renamed(build_outfit(o, lod), o.id + tier), -1, material, true);
    for (const auto& id : cat.brow_ids()) {
      const int index = std::stoi(id.substr(f::BROW_PREFIX.size())) - 1;
      w.add_part(renamed(build_brow(index, lod), id + tier), -1, material, true);
    }
    for (const auto& id : cat.headwear)
      if (!id.empty()) w.add_part(renamed(build_headwear(id, lod), id + tier), -1, material, true);
  }
  // The gear the crowd holds and wears, rigid on its bone, the same at both tiers.
  const auto& sk = rest_skeleton();
  std::vector<engine::Mat4> rest;
  for (std::size_t b = 0; b < sk.size(); ++b) rest.push_back(engine::to_matrix(sk.rest_global(static_cast<int>(b))));
  for (const auto& [key, mesh] : vellmar::crowd_gear(rest)) w.add_part(gear_part(key, mesh), -1, material, true);
  // The town trades' headpieces and work gear, by key.
  for (const Part& p : crowd_trade_gear()) w.add_part(p, -1, material, true);
  // The pose table: rows of skinning matrices (pose times inverse bind, first three rows).
  std::vector<engine::Clip> clips = build_gaits();
  for (auto& c : build_motions()) clips.push_back(std::move(c));
  std::vector<float> poses, grips;
  nlohmann::json table = nlohmann::json::object();
  int row = 0;
  std::vector<engine::Mat4> binds;
  for (std::size_t b = 0; b < sk.size(); ++b) binds.push_back(engine::inverse(engine::to_matrix(sk.rest_global(static_cast<int>(b)))));
  for (std::string_view key : f::CROWD_CLIPS) {
    const std::string_view name = key.substr(key.find('/') == std::string_view::npos ? 0 : key.find('/') + 1);
    const engine::Clip* clip = find_clip(clips, name);
    if (!clip) {
      if (error) *error = "no clip " + std::string(name) + " for the crowd";
      return false;
    }
    const int rows = std::max(2, static_cast<int>(std::lround(clip->length * f::CROWD_FRAMES_PER_SECOND)));
    const auto bones = engine::bind_tracks(*clip, sk);
    for (int r = 0; r < rows; ++r) {
      engine::Pose p(sk);
      engine::sample_clip(*clip, clip->length * static_cast<float>(r) / static_cast<float>(rows), bones, p.locals());
      for (std::size_t b = 0; b < sk.size(); ++b) {
        const engine::Mat4 m = engine::multiply(engine::to_matrix(p.global(static_cast<int>(b))), binds[b]);
        for (int i = 0; i < 3; ++i)
          for (int c = 0; c < 4; ++c) poses.push_back(m.m[c * 4 + i]);
      }
      Vec3 grip{};
      for (const char* hand : {"LeftHand", "RightHand"}) {
        const auto& g = p.global(bone_index(hand));
        grip = grip + engine::apply(g, {0, 0.05f, 0.02f}) * 0.5f;
      }
      grips.insert(grips.end(), {grip.x, grip.y, grip.z});
    }
    table[std::string(key)] = {row, rows, clip->length};
    row += rows;
  }
  // Dye ratios against palette 0, linear, per channel; six rows an outfit.
  std::vector<float> dyes;
  nlohmann::json outfits = nlohmann::json::array();
  for (const auto& o : cat.outfits) {
    outfits.push_back(o.id);
    for (int slot = 0; slot < f::DYE_ROWS_PER_OUTFIT; ++slot) {
      const auto& pal = o.palettes[static_cast<std::size_t>(slot) < o.palettes.size() ? static_cast<std::size_t>(slot) : 0];
      for (std::size_t ch = 0; ch < 4; ++ch) {
        const engine::Color c = hex(pal.colors[ch]), base = hex(o.palettes[0].colors[ch]);
        dyes.insert(dyes.end(), {linear(c.r) / linear(base.r), linear(c.g) / linear(base.g), linear(c.b) / linear(base.b)});
      }
    }
  }
  const Picture iris = default_iris();
  nlohmann::json bones = nlohmann::json::array();
  for (std::string_view b : f::BONES) bones.push_back(b);
  nlohmann::json extras = {
      {"poses", {{"bufferView", w.add_floats(poses)}, {"rows", row}, {"floats_per_row", f::POSE_FLOATS_PER_BONE * static_cast<int>(sk.size())}}},
      {"grips", {{"bufferView", w.add_floats(grips)}, {"rows", row}}},
      {"clips", table},
      {"iris", w.add_image("iris", encode_png(iris.width, iris.height, iris.rgba))},
      {"dyes", {{"bufferView", w.add_floats(dyes)}, {"rows", static_cast<int>(cat.outfits.size()) * f::DYE_ROWS_PER_OUTFIT}, {"floats_per_row", 12}}},
      {"outfits", outfits},
      {"bones", bones},
      {"frames_per_second", f::CROWD_FRAMES_PER_SECOND}};
  w.set_extras(extras);
  return w.write(root + "/" + std::string(f::CROWD_BAKE), error);
}

}  // namespace character_content
