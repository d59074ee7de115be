// The town's planting and the merging of its pieces into scenery blocks (see town_planting.hpp).
#include "game/vellmar/town/stage/town_planting.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <map>
#include <numbers>

#include "engine/core/hash.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/terrain_sampler.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_world.hpp"

namespace vellmar {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

engine::Mat4 to_engine(const glm::mat4& m) {
  engine::Mat4 out;
  std::memcpy(out.m, &m[0][0], sizeof out.m);
  return out;
}

double wrap(double turn) { return std::fmod(turn, TAU); }

// Appends the mesh's first surface under the transform; colours multiplied by the tint when it
// is not white (alpha kept, so glowing parts keep glowing).
void append_first_surface(std::vector<MeshVertex>& into, const Mesh& mesh, const glm::mat4& m,
                          glm::vec4 tint = glm::vec4(1.0f)) {
  if (mesh.surfaces.empty()) return;
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool tinted = tint != glm::vec4(1.0f);
  for (const MeshVertex& v : mesh.surfaces.front().vertices) {
    MeshVertex w = v;
    w.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normals * v.normal;
    const float len = glm::length(n);
    w.normal = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    if (tinted) {
      w.color.r *= tint.r;
      w.color.g *= tint.g;
      w.color.b *= tint.b;
    }
    into.push_back(w);
  }
}

std::shared_ptr<engine::Mesh> merged_mesh(std::vector<MeshVertex> vertices,
                                          std::shared_ptr<const engine::Material> material) {
  Mesh m;
  m.surfaces.emplace_back();
  m.surfaces.back().vertices = std::move(vertices);
  auto mesh = engine_mesh(m, std::move(material));
  // In parts, so a block the view only crosses is drawn in part.
  if (mesh) {
    engine::MeshData data = mesh->data();
    engine::split_into_parts(data, GROUND_PART_CELLS);
    mesh->set(std::move(data));
  }
  return mesh;
}

}  // namespace

namespace {

// The town camera's fixed axes: toward the camera, and right and up on the view plane.
struct ViewAxes {
  glm::vec3 eye, right, up;
};

const ViewAxes& view_axes() {
  static const ViewAxes axes{glm::vec3(glm::normalize(TownCamera::OFFSET)), glm::vec3(TownCamera::right()),
                             glm::vec3(TownCamera::up())};
  return axes;
}

}  // namespace

FaceCover::FaceCover(const MeshVertex* v, std::size_t count) {
  for (std::size_t k = 0; k + 2 < count; k += 3)
    if (turned(v + k) > 1e-3f) toward_.push_back(flat(v + k));
  if (toward_.empty()) return;
  // Nearest to the camera first, so each cell's run is in that order too and a point's search
  // ends at the first face lying wholly behind it.
  std::stable_sort(toward_.begin(), toward_.end(), [](const Flat& a, const Flat& b) { return a.top > b.top; });
  lo_ = toward_.front().lo, hi_ = toward_.front().hi;
  for (const Flat& f : toward_) lo_ = glm::min(lo_, f.lo), hi_ = glm::max(hi_, f.hi);
  // Cells of about a tenth of a unit on the view plane.
  n_ = glm::clamp(glm::ivec2(glm::ceil((hi_ - lo_) / 0.1f)), glm::ivec2(1), glm::ivec2(512));
  cell_ = glm::max((hi_ - lo_) / glm::vec2(n_), glm::vec2(1e-6f));
  // The faces by cell, in one array: each cell's run starts at `first_`.
  first_.assign(std::size_t(n_.x * n_.y) + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::uint32_t> at;
    if (pass == 1) {
      for (std::size_t c = 1; c < first_.size(); ++c) first_[c] += first_[c - 1];
      faces_.resize(first_.back());
      at.assign(first_.begin(), first_.end() - 1);
    }
    for (std::uint32_t i = 0; i < toward_.size(); ++i) {
      const glm::ivec2 a = cell_of(toward_[i].lo), b = cell_of(toward_[i].hi);
      for (int y = a.y; y <= b.y; ++y) {
        for (int x = a.x; x <= b.x; ++x) {
          const std::size_t c = std::size_t(y * n_.x + x);
          if (pass == 0) ++first_[c + 1];
          else faces_[at[c]++] = {toward_[i].top, toward_[i].near_lo, toward_[i].near_hi, i};
        }
      }
    }
  }
}

float FaceCover::turned(const MeshVertex* v) {
  const glm::vec3 n = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
  const float len = glm::length(n);
  if (!(len > 1e-12f)) return 0.0f;
  // The kit's normals point out of the piece; the corners' order may run either way.
  const glm::vec3 out = v[0].normal + v[1].normal + v[2].normal;
  const glm::vec3 eye = view_axes().eye;
  return glm::dot(glm::dot(n, out) < 0.0f ? -n : n, eye) / len;
}

FaceCover::Flat FaceCover::flat(const MeshVertex* v) {
  const glm::vec3 eye = view_axes().eye, right = view_axes().right, up = view_axes().up;
  Flat f;
  glm::vec2* corner[3] = {&f.a, &f.b, &f.c};
  for (int j = 0; j < 3; ++j) {
    *corner[j] = {glm::dot(v[j].position, right), glm::dot(v[j].position, up)};
    f.depth[j] = glm::dot(v[j].position, eye);
  }
  f.lo = glm::min(f.a, glm::min(f.b, f.c));
  f.hi = glm::max(f.a, glm::max(f.b, f.c));
  f.e0 = f.b - f.a;
  f.e1 = f.c - f.a;
  f.cross = f.e0.x * f.e1.y - f.e0.y * f.e1.x;
  // The inside test lets a point a hundred-thousandth past an edge count, and rounds: the
  // refusals leave a margin well beyond both, so they never refuse what the full test accepts.
  const glm::vec2 size = f.hi - f.lo;
  const float grow = 1e-4f * std::max(size.x, size.y) + 1e-4f;
  f.near_lo = f.lo - grow;
  f.near_hi = f.hi + grow;
  const float deepest = std::min({f.depth.x, f.depth.y, f.depth.z});
  const float nearest = std::max({f.depth.x, f.depth.y, f.depth.z});
  f.top = nearest + 1e-4f * (nearest - deepest) + 1e-4f;
  return f;
}

glm::ivec2 FaceCover::cell_of(glm::vec2 p) const {
  return glm::clamp(glm::ivec2(glm::floor((p - lo_) / cell_)), glm::ivec2(0), n_ - 1);
}

bool FaceCover::covers(const Flat& f, glm::vec2 p, float depth) const {
  if (f.top <= depth || p.x < f.near_lo.x || p.y < f.near_lo.y || p.x > f.near_hi.x ||
      p.y > f.near_hi.y)
    return false;
  const float d = f.cross;
  if (std::abs(d) < 1e-12f) return false;
  const glm::vec2 e0 = f.e0, e1 = f.e1, q = p - f.a;
  const float s = (q.x * e1.y - q.y * e1.x) / d, t = (e0.x * q.y - e0.y * q.x) / d;
  if (s < -1e-5f || t < -1e-5f || s + t > 1.0f + 1e-5f) return false;
  const float over = f.depth.x + s * (f.depth.y - f.depth.x) + t * (f.depth.z - f.depth.x);
  return over > depth;
}

void FaceCover::Recent::found(std::uint32_t face) {
  auto at = std::find(faces.begin(), faces.end(), face);
  if (at == faces.end()) at = faces.end() - 1;
  std::rotate(faces.begin(), at, at + 1);
  faces[0] = face;
}

bool FaceCover::covered(glm::vec2 p, float depth, Recent& recent) const {
  if (toward_.empty() || p.x < lo_.x || p.y < lo_.y || p.x > hi_.x || p.y > hi_.y) return false;
  for (std::size_t k = 0; k < recent.faces.size(); ++k) {
    const std::uint32_t face = recent.faces[k];
    if (face == Recent::NONE) break;
    if (!covers(toward_[face], p, depth)) continue;
    if (k > 0) recent.found(face);
    return true;
  }
  const glm::ivec2 c = cell_of(p);
  const std::size_t cell = std::size_t(c.y * n_.x + c.x);
  for (std::uint32_t k = first_[cell]; k < first_[cell + 1]; ++k) {
    const Entry& e = faces_[k];
    if (e.top <= depth) break;
    if (p.x < e.lo.x || p.y < e.lo.y || p.x > e.hi.x || p.y > e.hi.y) continue;
    if (!covers(toward_[e.face], p, depth)) continue;
    recent.found(e.face);
    return true;
  }
  return false;
}

bool FaceCover::hidden(const MeshVertex* v) const {
  Recent recent;
  return hidden(v, recent);
}

bool FaceCover::hidden(const MeshVertex* v, Recent& recent) const {
  if (toward_.empty()) return false;
  // A face turned toward the camera needs its cover clearly in front: one lying on another (a
  // paving stone on its pad, a plank on a wall) stays.
  const float margin = turned(v) >= -1e-3f ? NEAR_COVER : 1e-4f;
  const Flat f = flat(v);
  const glm::vec2 mid = (f.a + f.b + f.c) / 3.0f;
  const float deep = (f.depth.x + f.depth.y + f.depth.z) / 3.0f;
  // Points over the whole face, a grid of SAMPLES steps a side, drawn in a little toward the
  // middle, so a face seen through gaps (behind a lattice, between posts) stays.
  const auto point_covered = [&](int i, int j) {
    const float s = float(i) / float(SAMPLES), t = float(j) / float(SAMPLES), r = 1.0f - s - t;
    const glm::vec2 p = f.a * s + f.b * t + f.c * r;
    const float depth = f.depth.x * s + f.depth.y * t + f.depth.z * r;
    return covered(p + (mid - p) * 0.1f, depth + (deep - depth) * 0.1f + margin, recent);
  };
  // The corners first: when one face covers all three, it covers every point between them (the
  // points and their depths are blends of the corners', and the cover is flat), so the rest of
  // the grid need not be tried.
  bool one_cover = true;
  std::uint32_t first = 0;
  const std::array<std::array<int, 2>, 3> corners = {{{SAMPLES, 0}, {0, SAMPLES}, {0, 0}}};
  for (std::size_t k = 0; k < corners.size(); ++k) {
    if (!point_covered(corners[k][0], corners[k][1])) return false;
    if (k == 0) first = recent.faces[0];
    one_cover = one_cover && recent.faces[0] == first;
  }
  if (one_cover) return true;
  for (int i = 0; i <= SAMPLES; ++i) {
    for (int j = 0; i + j <= SAMPLES; ++j) {
      if ((i == 0 || j == 0) && (i + j == 0 || i + j == SAMPLES)) continue;  // a corner, done
      if (!point_covered(i, j)) return false;
    }
  }
  return true;
}

void FaceCover::keep_seen(const MeshVertex* v, std::size_t count, std::vector<MeshVertex>& into) const {
  // The faces of a run lie together: the cover of one is tried first for the next.
  Recent recent;
  for (std::size_t k = 0; k + 2 < count; k += 3)
    if (!hidden(v + k, recent)) into.insert(into.end(), v + k, v + k + 3);
}

std::vector<MeshVertex> seen_faces(const MeshVertex* v, std::size_t count) {
  std::vector<MeshVertex> out;
  FaceCover(v, count).keep_seen(v, count, out);
  return out;
}

namespace {

std::string block_name(std::string_view prefix, Cell block) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*s_%d_%d", int(prefix.size()), prefix.data(), block.x, block.y);
  return buf;
}

bool lane_or_plot(const TownStage& town, Cell c) {
  return town.layout->lanes.count(c) > 0 || town.layout->occupied.count(c) > 0;
}

bool grass(const TownStage& town, Cell c) { return town.terrain->sample_cell(c) == Land::GRASS; }

// The generators of one build, shared by its row units.
struct Generators {
  engine::Rng main{TOWN_PLANTING_SEED};
  engine::Rng pass{PASS_PLANTING_SEED};
};

double smoothstep(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

void grove_row(TownStage& town, Generators& g, int y) {
  for (int x = 2; x <= 92; ++x) {
    const Cell c{x, y};
    if (lane_or_plot(town, c) || !grass(town, c)) continue;
    bool garden = false;
    for (const CellRect& r : TownLayout::GARDENS) garden = garden || r.contains(c);
    if (garden) {
      plant_quarters(town, c);
      continue;
    }
    if (near_wall_or_gate({double(x), double(y)})) continue;
    engine::Rng& rng = x < 80 ? g.main : g.pass;
    for (const TownLayout::Grove& grove : TownLayout::GROVES) {
      const double u = (x - grove.x) / double(grove.a), v = (y - grove.y) / double(grove.b);
      if (u * u + v * v >= 1.0) continue;
      if (rng.fraction() > 0.28) continue;
      const std::shared_ptr<const Mesh> mesh =
          x % 3 == 0 ? town_mesh(town, "bamboo", 1, 0) : town_mesh(town, "tree", 1, y % 2);
      const MapPoint p{x + rng.range_real(-0.25, 0.25), y + rng.range_real(-0.25, 0.25)};
      if (!near_wall_or_gate(p)) {
        const double turn = rng.fraction() * TAU;
        const double scale = rng.range_real(0.82, 1.45);
        add_stand_pose(town, mesh, p, turn, glm::dvec3(scale));
      }
      break;
    }
  }
}

void thicket_row(TownStage& town, Generators& g, int y) {
  static constexpr std::array<std::string_view, 5> KINDS = {"tree", "tree", "bamboo", "bush",
                                                           "outcrop"};
  engine::Rng& rng = g.main;
  const CellRect clearing = TownLayout::MINE_CLEARING;
  for (int x = -24; x <= 102; x += 2) {
    const int edge = std::min({x, 79 - x, y, 63 - y});
    if (edge > 5) continue;
    const MapPoint p{x + rng.range_real(-0.8, 0.8), y + rng.range_real(-0.8, 0.8)};
    const Cell c = TownLayout::cell_from(p.x, p.y);
    if (lane_or_plot(town, c) || !grass(town, c)) continue;
    if (c.x >= clearing.position.x - 2 && c.x < clearing.position.x + clearing.size.x + 2 &&
        c.y >= clearing.position.y - 2 && c.y < clearing.position.y + clearing.size.y + 2) {
      continue;
    }
    if (c.x >= 52 && c.x < 58 && c.y >= -12 && c.y < 2) continue;  // the mine road's approach
    if (std::abs(p.y - 44.0) < 2.9 && p.x >= 76.0) continue;       // the east gate's road
    if (near_wall_or_gate(p)) continue;
    const double density =
        0.54 + 0.24 * std::sin(0.31 * p.x + 0.17 * p.y) + 0.22 * std::cos(0.44 * p.y);
    if (rng.fraction() > density * (1.0 - smoothstep(-3.0, 6.0, edge))) continue;
    const std::string_view kind = KINDS[std::size_t(rng.range_int(0, 4))];
    const double turn = rng.fraction() * TAU;
    const double scale = rng.range_real(1.0, 2.3);
    if (kind == "outcrop") {
      TownProp& rock = add_detail_prop(town, town_mesh(town, kind, 1, 0), p);
      rock.turn = turn;
      rock.scale = glm::dvec3(scale);
    } else {
      add_stand_pose(town, town_mesh(town, kind, 1, 0), p, turn, glm::dvec3(scale),
                     glm::vec4(1.0f), kind != "bush");
    }
  }
}

// What the stand batching gathers across its units.
struct Batching {
  std::map<Cell, std::vector<MeshVertex>> foliage;  // small foliage by block
  std::map<const Mesh*, std::shared_ptr<engine::Mesh>> meshes;
  std::map<const Mesh*, std::shared_ptr<engine::Mesh>> light;  // the same, lighter
};

// A lighter copy of a stand's mesh for the low graphics quality: the vertices snapped together
// on a grid of LIGHT_STEPS cells across the mesh's largest side, each cell keeping the first
// vertex that falls in it (an original vertex, so the copy stays within the mesh's bounds), and
// the triangles that collapse dropped. The surfaces and their materials stay, so the foliage
// cut-away's overrides fit both meshes.
constexpr float LIGHT_STEPS = 6.0f;

std::shared_ptr<engine::Mesh> lighter(const engine::Mesh& mesh) {
  const engine::MeshData& d = mesh.data();
  const engine::Vec3 size = mesh.bounds().size();
  const float cell = std::max({size.x, size.y, size.z}) / LIGHT_STEPS;
  if (!(cell > 0.0f)) return nullptr;
  engine::MeshData out;
  out.winding = d.winding;
  const auto keep = [&d](const auto& from, auto& to, std::uint32_t i) {
    if (!from.empty()) to.push_back(from[i]);
  };
  const engine::Vec3 origin = mesh.bounds().min;
  for (const engine::MeshSurface& s : d.surfaces) {
    std::map<std::array<int, 3>, std::uint32_t> chosen;
    engine::MeshSurface light{std::uint32_t(out.indices.size()), 0, s.material, {}};
    const auto vertex = [&](std::uint32_t i) {
      const engine::Vec3 p = d.positions[i];
      const std::array<int, 3> key{int(std::floor((p.x - origin.x) / cell)),
                                   int(std::floor((p.y - origin.y) / cell)),
                                   int(std::floor((p.z - origin.z) / cell))};
      const auto [at, made] = chosen.try_emplace(key, std::uint32_t(out.positions.size()));
      if (made) {
        out.positions.push_back(p);
        keep(d.normals, out.normals, i);
        keep(d.colors, out.colors, i);
        keep(d.uvs, out.uvs, i);
        keep(d.uv2s, out.uv2s, i);
        keep(d.tangents, out.tangents, i);
        keep(d.custom, out.custom, i);
      }
      return at->second;
    };
    for (std::uint32_t k = s.first; k + 2 < s.first + s.count; k += 3) {
      const auto at = [&d](std::uint32_t k) { return d.indices.empty() ? k : d.indices[k]; };
      const std::uint32_t a = vertex(at(k)), b = vertex(at(k + 1)), c = vertex(at(k + 2));
      if (a == b || b == c || a == c) continue;
      out.indices.insert(out.indices.end(), {a, b, c});
      light.count += 3;
    }
    out.surfaces.push_back(std::move(light));
  }
  if (out.indices.empty()) return nullptr;
  return engine::Mesh::make(std::move(out));
}

// The same for a crop merged into a street block: its first surface, each vertex snapped to the
// first one of its cell, the triangles that collapse dropped.
Mesh lighter_plant(const Mesh& mesh) {
  Mesh out;
  if (mesh.surfaces.empty()) return out;
  const std::vector<MeshVertex>& from = mesh.surfaces.front().vertices;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const MeshVertex& v : from) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  const glm::vec3 size = hi - lo;
  const float cell = std::max({size.x, size.y, size.z}) / LIGHT_STEPS;
  out.surfaces.emplace_back();
  out.surfaces.back().material = mesh.surfaces.front().material;
  if (!(cell > 0.0f)) return out;
  std::map<std::array<int, 3>, std::size_t> chosen;
  const auto snapped = [&](std::size_t i) {
    const glm::vec3 p = (from[i].position - lo) / cell;
    const std::array<int, 3> key{int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z))};
    return chosen.try_emplace(key, i).first->second;
  };
  std::vector<MeshVertex>& into = out.surfaces.back().vertices;
  for (std::size_t k = 0; k + 2 < from.size(); k += 3) {
    const std::size_t a = snapped(k), b = snapped(k + 1), c = snapped(k + 2);
    if (a == b || b == c || a == c) continue;
    into.insert(into.end(), {from[a], from[b], from[c]});
  }
  return out;
}

// A building piece for the low quality: its first surface without the slivers narrower than
// THIN (the ribs between roof tiles, the drip edges, lattice bars, thin trims), which the low
// quality's smaller picture barely shows; its boards, walls and roof tiles stay.
constexpr float THIN = 0.03f;

Mesh lighter_building(const Mesh& mesh) {
  Mesh out;
  if (mesh.surfaces.empty()) return out;
  const std::vector<MeshVertex>& from = mesh.surfaces.front().vertices;
  out.surfaces.emplace_back();
  out.surfaces.back().material = mesh.surfaces.front().material;
  std::vector<MeshVertex>& into = out.surfaces.back().vertices;
  for (std::size_t k = 0; k + 2 < from.size(); k += 3) {
    const glm::vec3 a = from[k].position, b = from[k + 1].position, c = from[k + 2].position;
    const float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
    // The triangle's height over its longest side.
    if (longest > 0.0f && glm::length(glm::cross(b - a, c - a)) / longest < THIN) continue;
    into.insert(into.end(), from.begin() + std::ptrdiff_t(k), from.begin() + std::ptrdiff_t(k + 3));
  }
  return out;
}

// The light copies of one merge, by the piece's model (many pieces share a kit model).
using LightCopies = std::map<const Mesh*, Mesh>;

const Mesh& light_copy(LightCopies& light, const TownStage::StreetPiece& piece) {
  auto [it, made] = light.try_emplace(piece.mesh.get());
  if (made) it->second = piece.plant ? lighter_plant(*piece.mesh) : lighter_building(*piece.mesh);
  return it->second;
}

// One street block merged at one quality: its pieces whole, then the cover of the whole, what
// the camera sees of it (in runs of SEE_RUN vertices, each a unit of a spread build), and the two
// meshes.
struct BlockMerge {
  static constexpr std::size_t SEE_RUN = 3 * 1500;
  std::vector<MeshVertex> whole, seen;
  std::unique_ptr<FaceCover> cover;
  std::shared_ptr<engine::Mesh> whole_mesh;

  void add(const Mesh& mesh, const glm::mat4& m) { append_first_surface(whole, mesh, m); }
  void make_cover() { cover = std::make_unique<FaceCover>(whole.data(), whole.size()); }
  std::size_t runs() const { return (whole.size() + SEE_RUN - 1) / SEE_RUN; }
  void see(std::size_t run) {
    const std::size_t from = run * SEE_RUN, to = std::min(whole.size(), from + SEE_RUN);
    cover->keep_seen(whole.data() + from, to - from, seen);
  }
  void make_whole(TownStage& town) {
    cover.reset();
    whole_mesh = merged_mesh(std::move(whole), town.paints->model(architecture_material()));
  }
};

// The merge's meshes as the block's meshes at that quality.
void store_quality(TownStage& town, TownStage::StreetBlock& block, bool low, BlockMerge& m) {
  if (!m.whole_mesh) m.make_whole(town);
  std::shared_ptr<engine::Mesh> front = merged_mesh(std::move(m.seen), town.paints->model(architecture_material()));
  if (!front) front = m.whole_mesh;
  (low ? block.light_whole : block.whole) = std::move(m.whole_mesh);
  (low ? block.light_front : block.front) = std::move(front);
  m = BlockMerge{};
}

// Merges the block at one quality in one go (the quality switch, or a block the spread build
// finished after a switch). A block the low quality would leave empty keeps its full pieces.
void merge_quality(TownStage& town, TownStage::StreetBlock& block, bool low, LightCopies& light) {
  BlockMerge m;
  for (const TownStage::StreetPiece& piece : block.pieces) m.add(low ? light_copy(light, piece) : *piece.mesh, piece.transform);
  if (low && m.whole.empty())
    for (const TownStage::StreetPiece& piece : block.pieces) m.add(*piece.mesh, piece.transform);
  m.make_cover();
  for (std::size_t run = 0; run < m.runs(); ++run) m.see(run);
  store_quality(town, block, low, m);
}

void show_quality(TownStage& town, TownStage::StreetBlock& b, LightCopies& light) {
  const bool low = town.low_detail();
  if (!(low ? b.light_whole : b.whole)) merge_quality(town, b, low, light);
  const std::shared_ptr<engine::Mesh>& whole = low ? b.light_whole : b.whole;
  // The cut-away tests people against the whole building and opens it whole, inner faces and
  // all. Registering again gives back a cut block's own look first (the mesh it showed before),
  // so the new meshes go on after it.
  if (b.shadow) town.occlusion.register_blocker(b.node, 0, whole);
  if (engine::Node3D* n = town.world.node(b.node)) n->mesh = low ? b.light_front : b.front;
  if (engine::Node3D* n = b.shadow ? town.world.node(b.shadow) : nullptr) n->mesh = whole;
}

void batch_key(TownStage& town, Batching& b, const TownStands::Entry& e) {
  if (!e.shadow && int(e.poses.size()) < FOLIAGE_DETAIL_LIMIT) {
    auto& into = b.foliage[e.block];
    for (const StandPose& pose : e.poses) append_first_surface(into, *e.mesh, pose.transform, pose.color);
    return;
  }
  auto& mesh = b.meshes[e.mesh.get()];
  if (!mesh) mesh = engine_mesh(*e.mesh, *town.paints);
  if (!mesh) return;
  auto batch = std::make_shared<engine::MultiMesh>(mesh, int(e.poses.size()));
  engine::Aabb bounds;
  for (std::size_t i = 0; i < e.poses.size(); ++i) {
    const engine::Mat4 m = to_engine(e.poses[i].transform);
    batch->set_transform(int(i), m);
    const glm::vec4 t = e.poses[i].color;
    batch->set_color(int(i), {t.r, t.g, t.b, t.a});
    const engine::Aabb box = engine::transform_aabb(m, mesh->bounds());
    bounds.add(box.min);
    bounds.add(box.max);
  }
  batch->fixed_bounds = bounds;
  batch->split_into_parts(GROUND_PART_CELLS);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MULTIMESH;
  n.parent = scenery_block(town, e.block);
  n.multimesh = batch;
  n.shadow = e.shadow ? engine::ShadowCasting::ON : engine::ShadowCasting::OFF;
  n.visible = e.shadow || !town.low_detail();
  auto& light = b.light[e.mesh.get()];
  if (!light && e.shadow) light = lighter(*mesh);
  if (light && town.low_detail()) n.multimesh->mesh = light;
  const engine::NodeId id = town.world.add(std::move(n));
  town.foliage_cutaway.bind(town.world, id, mesh);
  if (!e.shadow) town.fine_scenery.push_back(id);
  if (light) town.light_stands.push_back({id, mesh, light});
}

}  // namespace

void plant_fixed(TownStage& town) {
  auto bush0 = town_mesh(town, "bush", 1, 0);
  const std::array<MapPoint, 5> gate = {{{76, 42}, {79, 47}, {80, 42}, {83, 46}, {70, 46}}};
  for (const MapPoint& p : gate) {
    add_stand_pose(town, bush0, p, wrap(1.7 * p.x + p.y), glm::dvec3(1.0),
                   glm::vec4(1.0f, 1.0f, 0.96f, 1.0f), false);
  }
  struct Bush {
    MapPoint p;
    int variant;
  };
  static constexpr std::array<Bush, 19> BUSHES = {
      {{{81.5, 41.6}, 10}, {{84.2, 46.8}, 10}, {{74.8, 41.8}, 0},  {{72.5, 46.5}, 0},
       {{62.2, 34.4}, 10}, {{57.8, 34.4}, 10}, {{61, 42}, 10},     {{65.9, 34.4}, 0},
       {{68.8, 34.4}, 0},  {{21.4, 5.4}, 10},  {{10.8, 9.2}, 11},  {{13.2, 28.8}, 10},
       {{22.4, 30.6}, 11}, {{31.4, 24.8}, 10}, {{34.6, 41.6}, 11}, {{41.2, 46.4}, 10},
       {{41.2, 17.2}, 11}, {{34.6, 17.2}, 10}, {{46.2, 37.8}, 11}}};
  for (const Bush& b : BUSHES) {
    if (near_wall_or_gate(b.p)) continue;
    add_stand_pose(town, town_mesh(town, "bush", 1, b.variant), b.p, wrap(2.1 * b.p.x + b.p.y),
                   glm::dvec3(0.92), glm::vec4(1.0f), false);
  }
  struct Tree {
    MapPoint p;
    int variant;
    double scale;
  };
  static constexpr std::array<Tree, 5> TREES = {{{{10.8, 7.2}, 10, 1.18},
                                                 {{31.2, 24.5}, 11, 1.15},
                                                 {{18.5, 41.2}, 10, 1.12},
                                                 {{44.8, 52.5}, 11, 1.16},
                                                 {{76.4, 41.2}, 10, 1.1}}};
  for (const Tree& t : TREES) {
    if (near_wall_or_gate(t.p)) continue;
    add_stand_pose(town, town_mesh(town, "tree", 1, t.variant), t.p, wrap(1.3 * t.p.x + t.p.y),
                   glm::dvec3(t.scale));
  }
}

void plant_reeds(TownStage& town) {
  auto reeds = town_mesh(town, "reeds", 1, 0);
  const glm::vec4 toward = color_hex("b6c496");
  for (int y = 2; y <= 62; ++y) {
    const auto [left, right] = TownLayout::river_span(y);
    const bool open = y >= 16 && y <= 52 && std::abs(y - 19) > 1.8 && std::abs(y - 44) > 1.8;
    const std::uint32_t limit = open ? 3 : 1;
    for (const Cell c : {Cell{left - 1, y}, Cell{right, y}}) {
      if (lane_or_plot(town, c)) continue;
      const std::uint32_t hash = town_cell_hash(c);
      if (hash % 7 > limit) continue;
      const MapPoint p{double(c.x), double(c.y)};
      if (town.terrain->bed_height(p) <= -0.13) continue;
      glm::vec4 tint = mix(glm::vec4(1.0f), toward, 0.12f * float(y % 5));
      tint.a = 1.0f;
      add_stand_pose(town, reeds, p, double(hash % 16) * TAU / 16.0, glm::dvec3(1.24), tint,
                     false);
    }
  }
}

void plant_groves_and_thicket(TownStage& town, WorkSlices& work) {
  auto g = std::make_shared<Generators>();
  for (int y = 2; y <= 62; ++y) work.add([&town, g, y] { grove_row(town, *g, y); });
  for (int y = -24; y <= 86; y += 2) work.add([&town, g, y] { thicket_row(town, *g, y); });
}

engine::NodeId scenery_block(TownStage& town, Cell block) {
  auto it = town.scenery_blocks.find(block);
  if (it != town.scenery_blocks.end() && town.world.alive(it->second)) return it->second;
  engine::Node3D n;
  n.name = block_name("Block", block);
  n.parent = town.outdoors;
  const engine::NodeId id = town.world.add(std::move(n));
  town.scenery_blocks[block] = id;
  return id;
}

void batch_stands(TownStage& town, WorkSlices& work) {
  auto b = std::make_shared<Batching>();
  const std::size_t keys = town.stands.entries().size();
  for (std::size_t i = 0; i < keys; ++i) {
    work.add([&town, b, i] { batch_key(town, *b, town.stands.entries()[i]); });
  }
  work.add([&town, b, &work] {
    const auto material = town.paints->model(foliage_material());
    for (auto& [block, vertices] : b->foliage) {
      if (vertices.empty()) continue;
      engine::Node3D n;
      n.kind = engine::Node3D::Kind::MESH;
      n.name = block_name("FoliageDetail", block);
      n.parent = scenery_block(town, block);
      n.mesh = merged_mesh(std::move(vertices), material);
      n.shadow = engine::ShadowCasting::OFF;
      n.visible = !town.low_detail();
      if (n.mesh) town.fine_scenery.push_back(town.world.add(std::move(n)));
    }
    town.stands.clear();
    batch_street(town, work);
  });
}

void batch_street(TownStage& town, WorkSlices& work) {
  batch_bucket(town, true, "StreetOcclude", work);
  batch_bucket(town, false, "StreetDetail", work);
}

void batch_bucket(TownStage& town, bool occlude, std::string_view prefix, WorkSlices& work) {
  // Each block's pieces, merged at the quality in use (the other waits for the switch to it),
  // then, the block's cover made, what the camera sees of each piece.
  struct Block {
    std::vector<TownStage::StreetPiece> pieces;
    BlockMerge merge;
  };
  struct Merged {
    bool low = false;
    std::map<Cell, Block> blocks;
    LightCopies light;
  };
  auto merged = std::make_shared<Merged>();
  merged->low = town.low_detail();
  std::deque<TownProp>& bucket = occlude ? town.street_occlude : town.street_detail;
  const std::size_t count = bucket.size();
  for (std::size_t i = 0; i < count; ++i) {
    work.add([&bucket, merged] {
      const TownProp& piece = bucket.front();
      const Cell at{int(std::floor(piece.position.x / 16.0)), int(std::floor(piece.position.z / 16.0))};
      if (piece.mesh) {
        TownStage::StreetPiece p{piece.mesh, piece.transform(), piece.plant};
        Block& b = merged->blocks[at];
        b.merge.add(merged->low ? light_copy(merged->light, p) : *p.mesh, p.transform);
        b.pieces.push_back(std::move(p));
      }
      bucket.pop_front();
    });
  }
  const std::string name(prefix);
  work.add([&town, &work, merged, occlude, name] {
    for (auto& [cell, block] : merged->blocks) {
      const Cell at = cell;
      Block* b = &block;
      // A block the low quality leaves empty keeps its full pieces (merged whole at its end).
      const bool empty = b->merge.whole.empty();
      if (!empty) {
        work.add([b] { b->merge.make_cover(); });
        for (std::size_t run = 0; run < b->merge.runs(); ++run) work.add([b, run] { b->merge.see(run); });
        work.add([&town, b] { b->merge.make_whole(town); });
      }
      work.add([&town, merged, at, b, empty, occlude, name] {
        TownStage::StreetBlock s;
        s.pieces = std::move(b->pieces);
        if (empty && merged->low) merge_quality(town, s, true, merged->light);
        else store_quality(town, s, merged->low, b->merge);
        if (!(merged->low ? s.light_whole : s.whole)) return;
        engine::Node3D n;
        n.kind = engine::Node3D::Kind::MESH;
        n.name = block_name(name, at);
        n.parent = scenery_block(town, at);
        // Its shadow, if any, comes from the whole mesh on the shadow node.
        n.shadow = engine::ShadowCasting::OFF;
        s.node = town.world.add(std::move(n));
        if (occlude) {
          engine::Node3D shadow;
          shadow.kind = engine::Node3D::Kind::MESH;
          shadow.name = block_name("StreetShadow", at);
          shadow.parent = scenery_block(town, at);
          shadow.shadow = engine::ShadowCasting::SHADOWS_ONLY;
          s.shadow = town.world.add(std::move(shadow));
        }
        town.street_blocks.push_back(std::move(s));
        show_street_block(town, town.street_blocks.size() - 1);
      });
    }
  });
}

void show_street_block(TownStage& town, std::size_t index) {
  LightCopies light;
  show_quality(town, town.street_blocks[index], light);
}

void show_street_blocks(TownStage& town) {
  LightCopies light;
  for (TownStage::StreetBlock& b : town.street_blocks) show_quality(town, b, light);
}

void queue_quality_switch(TownStage& town, WorkSlices& work) {
  const bool low = town.low_detail();
  // Shared by the units: the light copies made once per piece mesh, and the merges under way.
  struct Switch {
    LightCopies light;
    std::map<std::size_t, BlockMerge> merges;
  };
  auto state = std::make_shared<Switch>();
  for (std::size_t i = 0; i < town.street_blocks.size(); ++i) {
    const TownStage::StreetBlock& b = town.street_blocks[i];
    if (low ? b.light_whole : b.whole) continue;
    work.add([&town, &work, state, i, low] {
      BlockMerge& m = state->merges[i];
      const TownStage::StreetBlock& block = town.street_blocks[i];
      for (const TownStage::StreetPiece& piece : block.pieces)
        m.add(low ? light_copy(state->light, piece) : *piece.mesh, piece.transform);
      // A block the low quality would leave empty keeps its full pieces.
      if (low && m.whole.empty())
        for (const TownStage::StreetPiece& piece : block.pieces) m.add(*piece.mesh, piece.transform);
      work.add([state, i] { state->merges[i].make_cover(); });
      for (std::size_t run = 0; run < m.runs(); ++run)
        work.add([state, i, run] { state->merges[i].see(run); });
      work.add([&town, state, i, low] {
        store_quality(town, town.street_blocks[i], low, state->merges[i]);
        state->merges.erase(i);
      });
    });
  }
  // Last, once every block's merge has run (their later units queue behind this one, so it
  // waits its turn again while any is left): the town's look changes in one frame.
  auto show = std::make_shared<std::function<void()>>();
  // The unit knows itself only weakly: the queue holding it is what keeps it.
  *show = [&town, &work, self = std::weak_ptr<std::function<void()>>(show), low] {
    const bool merged = std::all_of(town.street_blocks.begin(), town.street_blocks.end(),
                                    [low](const TownStage::StreetBlock& b) {
                                      return bool(low ? b.light_whole : b.whole);
                                    });
    if (!merged) {
      work.add([again = self.lock()] { (*again)(); });
      return;
    }
    for (const engine::NodeId id : town.fine_scenery)
      if (engine::Node3D* n = town.world.node(id)) n->visible = !low;
    for (const TownStage::LightStand& s : town.light_stands)
      if (engine::Node3D* n = town.world.node(s.node); n && n->multimesh)
        n->multimesh->mesh = low ? s.light : s.full;
    show_street_blocks(town);
  };
  work.add([show] { (*show)(); });
}

}  // namespace vellmar
