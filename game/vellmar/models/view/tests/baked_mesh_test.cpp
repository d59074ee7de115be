// Baked meshes: the packaged town houses are the mesh the plan builds; damaged files of any kind
// are refused with a reason, and the map then builds the houses itself and says so.
#include "game/vellmar/models/view/baked_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/mesh.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/model_view.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar::view {
namespace {

namespace fs = std::filesystem;

// A weighted sum over every number of every vertex, in order: a vertex moved, swapped or
// recoloured moves it.
double fingerprint(const Mesh& mesh) {
  double sum = 0.0;
  std::size_t n = 0;
  for (const MeshSurface& s : mesh.surfaces) {
    for (const MeshVertex& v : s.vertices) {
      const double w = 1.0 + double(n++ % 13) / 13.0;
      sum += w * (v.position.x + 3.0 * v.position.y + 7.0 * v.position.z + 0.5 * v.normal.x +
                  0.25 * v.normal.y + 0.125 * v.normal.z + v.color.r + 2.0 * v.color.g +
                  4.0 * v.color.b + 8.0 * v.color.a);
    }
    for (const glm::vec2& t : s.uv) sum += t.x + 2.0 * t.y;
    for (const glm::vec2& t : s.uv2) sum += 3.0 * t.x + 4.0 * t.y;
  }
  return sum;
}

// The same mesh as far as the renderer and the eye can tell: surfaces, materials, counts,
// bounds and the fingerprint (to rounding of the maths library, for a file baked by another
// compiler).
void expect_same_mesh(const Mesh& got, const Mesh& want) {
  ASSERT_EQ(got.surfaces.size(), want.surfaces.size());
  for (std::size_t i = 0; i < want.surfaces.size(); ++i) {
    EXPECT_EQ(got.surfaces[i].vertices.size(), want.surfaces[i].vertices.size()) << i;
    EXPECT_EQ(got.surfaces[i].uv.size(), want.surfaces[i].uv.size()) << i;
    EXPECT_EQ(got.surfaces[i].uv2.size(), want.surfaces[i].uv2.size()) << i;
    EXPECT_TRUE(got.surfaces[i].material == want.surfaces[i].material) << i;
  }
  const engine::MeshData a = mesh_data(got), b = mesh_data(want);
  EXPECT_EQ(a.positions.size(), b.positions.size());
  EXPECT_EQ(a.indices.size(), b.indices.size());
  EXPECT_EQ(a.surfaces.size(), b.surfaces.size());
  const engine::Aabb ba = engine::mesh_bounds(a), bb = engine::mesh_bounds(b);
  ASSERT_FALSE(bb.empty());
  for (const auto& [got_at, want_at] : {std::pair{ba.min, bb.min}, std::pair{ba.max, bb.max}}) {
    EXPECT_NEAR(got_at.x, want_at.x, 1e-5f);
    EXPECT_NEAR(got_at.y, want_at.y, 1e-5f);
    EXPECT_NEAR(got_at.z, want_at.z, 1e-5f);
  }
  EXPECT_NEAR(fingerprint(got), fingerprint(want), 1e-5 * double(a.positions.size()));
}

struct LogLines {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  LogLines() {
    engine::set_log_sink([this](engine::LogLevel level, std::string_view text) {
      lines.emplace_back(level, std::string(text));
    });
    engine::set_log_quiet(true);
  }
  ~LogLines() {
    engine::set_log_sink({});
    engine::set_log_quiet(false);
  }
};

// A content root of its own, searched before the others, for the length of a test.
struct OwnRoot {
  std::vector<std::string> saved = engine::resource_roots();
  fs::path dir = fs::temp_directory_path() / "baked_mesh_test";
  explicit OwnRoot(bool only) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> roots = {dir.string()};
    if (!only) roots.insert(roots.end(), saved.begin(), saved.end());
    engine::set_resource_roots(roots);
  }
  ~OwnRoot() {
    engine::set_resource_roots(saved);
    fs::remove_all(dir);
  }
  void write(const std::string& path, const std::string& bytes) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }
};

std::string packaged_city() {
  std::string bytes;
  EXPECT_EQ(engine::read_resource(baked_house_path("atlas_city"), bytes), engine::Error::OK)
      << "the content tool bakes " << baked_house_path("atlas_city");
  return bytes;
}

// The file with its checksum made right again, to reach the checks behind it.
std::string resealed(std::string bytes) {
  const std::uint64_t sum = baked_mesh_checksum(std::string_view(bytes).substr(24));
  for (int i = 0; i < 8; ++i) bytes[std::size_t(16 + i)] = char((sum >> (8 * i)) & 0xFFu);
  return bytes;
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFFu);
}

TEST(BakedCity, ThePackagedFileIsTheMeshThePlanBuilds) {
  testing::VillageScope config;  // the building table, as the game has it
  const TownLayout town;
  const Mesh built = bake_house("atlas_city", town);
  ASSERT_GT(built.triangle_count(), 0u);
  Mesh read;
  std::string why;
  ASSERT_TRUE(decode_baked_mesh(packaged_city(), house_plan_hash(town), read, &why)) << why;
  expect_same_mesh(read, built);

  LogLines log;
  expect_same_mesh(baked_house("atlas_city", town), built);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
  EXPECT_TRUE(baked_house("atlas_village", town).surfaces.empty()) << "no such baked mesh";
}

TEST(BakedMesh, KeepsEverySurfaceMaterialAndUvExactly) {
  VillageMesh kit;
  kit.start();
  kit.box(0, 0, 0, 1, 2, 3, VillageMesh::STONE);
  Mesh mesh = kit.commit();
  kit.uv_vertex({0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, {0.25f, 0.5f}, {1, 2});
  kit.uv_vertex({1, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, {0.75f, -0.0f}, {3, 4});
  kit.uv_vertex({0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, {0.25f, 0.5f}, {1, 2});
  MaterialDescription grass = grass_material();
  grass.values["wave"] = {0.5f, -1.0f};
  grass.both_faces = false;
  grass.shared = false;
  kit.commit_into(mesh, grass);
  mesh.surfaces.push_back({});  // an empty surface stays, in its place

  const std::string bytes = encode_baked_mesh(mesh, 77);
  EXPECT_EQ(bytes, encode_baked_mesh(mesh, 77)) << "the same mesh gives the same bytes";
  Mesh read;
  std::string why;
  ASSERT_TRUE(decode_baked_mesh(bytes, 77, read, &why)) << why;
  ASSERT_EQ(read.surfaces.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const MeshSurface &a = read.surfaces[i], &b = mesh.surfaces[i];
    EXPECT_TRUE(a.material == b.material) << i;
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << i;
    EXPECT_EQ(a.uv, b.uv) << i;
    EXPECT_EQ(a.uv2, b.uv2) << i;
    for (std::size_t v = 0; v < a.vertices.size(); ++v) {
      EXPECT_EQ(a.vertices[v].position, b.vertices[v].position);
      EXPECT_EQ(a.vertices[v].normal, b.vertices[v].normal);
      EXPECT_EQ(a.vertices[v].color, b.vertices[v].color);
    }
  }
  EXPECT_TRUE(std::signbit(read.surfaces[1].uv[1].y)) << "bits kept, -0 included";
}

TEST(BakedMesh, RefusesEveryDamagedFileAndLeavesTheMeshAlone) {
  testing::VillageScope config;
  const TownLayout town;
  const std::uint32_t plan = house_plan_hash(town);
  const std::string good = encode_baked_mesh(bake_house("atlas_city", town), plan);
  const std::size_t n = good.size();
  const auto flipped = [&](std::size_t at) {
    std::string b = good;
    b[at] = char(b[at] ^ 0x40);
    return b;
  };
  std::string bad_index = good;
  put_u32(bad_index, n - 4, 0xFFFFFFu);
  std::string bad_count = good;
  put_u32(bad_count, 24, 0x7FFFFFFFu);
  // A mesh of the plain material: its first position follows the surface count, the empty
  // shader text, the value and texture counts, four flags and the vertex count.
  VillageMesh kit;
  kit.start();
  kit.box(0, 0, 0, 1, 1, 1, VillageMesh::WOOD);
  std::string not_finite = encode_baked_mesh(kit.commit(MaterialDescription{}), plan);
  put_u32(not_finite, 24 + 4 + 4 + 4 + 4 + 4 + 4, 0x7FC00000u);
  const struct {
    const char* what;
    std::string bytes;
    std::uint32_t plan;
  } CASES[] = {
      {"empty", "", plan},
      {"magic only", good.substr(0, 4), plan},
      {"header cut", good.substr(0, 23), plan},
      {"header only", good.substr(0, 24), plan},
      {"half", good.substr(0, n / 2), plan},
      {"last byte lost", good.substr(0, n - 1), plan},
      {"a byte more", good + '\0', plan},
      {"not ours", "PNG\r" + good.substr(4), plan},
      {"another version", flipped(4), plan},
      {"another plan", good, plan + 1},
      {"a body byte flipped", flipped(n / 2), plan},
      {"the checksum flipped", flipped(22), plan},
      {"an index past the vertices", resealed(bad_index), plan},
      {"a surface count no file holds", resealed(bad_count), plan},
      {"a position not a number", resealed(not_finite), plan},
  };
  for (const auto& c : CASES) {
    Mesh out;
    out.surfaces.resize(1);
    std::string why;
    EXPECT_FALSE(decode_baked_mesh(c.bytes, c.plan, out, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(out.surfaces.size(), 1u) << c.what << ": the mesh is left as it was";
  }
}

TEST(BakedCity, AMissingOrDamagedFileIsBuiltNowAndLogged) {
  testing::VillageScope config;
  const TownLayout town;
  const Mesh built = bake_house("atlas_city", town);
  const std::string good = packaged_city();
  const struct {
    const char* what;
    bool only_root;  // false: the file is found, damaged, before the packaged one
    std::string bytes;
    engine::LogLevel level;
  } CASES[] = {
      {"missing", true, "", engine::LogLevel::WARNING},
      {"truncated", false, good.substr(0, good.size() - 9), engine::LogLevel::ERROR},
      {"corrupted", false, std::string(good).replace(30, 3, "\xff\xff\xff"),
       engine::LogLevel::ERROR},
  };
  for (const auto& c : CASES) {
    OwnRoot root(c.only_root);
    if (!c.only_root) root.write(baked_house_path("atlas_city"), c.bytes);
    LogLines log;
    expect_same_mesh(baked_house("atlas_city", town), built);
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0].first, c.level) << c.what;
    EXPECT_NE(log.lines[0].second.find("BAKED_HOUSE"), std::string::npos) << c.what;
  }
}

// The kit draws a kind the building table does not list as scenery: with another table the
// packaged houses are not what the plan builds, and the file says so.
TEST(BakedCity, AnotherBuildingTableRefusesTheFile) {
  testing::VillageScope config([](std::string_view base, nlohmann::json& rows) {
    if (base != "vl_tbbuilding") return;
    for (auto it = rows.begin(); it != rows.end();)
      it = it->value("id", "") == "kiln" ? rows.erase(it) : it + 1;  // the pottery's kind
  });
  const TownLayout town;
  LogLines log;
  expect_same_mesh(baked_house("atlas_city", town), bake_house("atlas_city", town));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].second.find("another source"), std::string::npos) << log.lines[0].second;
}

}  // namespace
}  // namespace vellmar::view
