// Baked meshes: the packaged town houses are the mesh the plan builds; damaged files of any kind
// are refused with a reason, and the map then builds the houses itself and says so; a plot's
// pre-baked house is read at once or loaded in the background while frames go on.
#include "game/vellmar/models/view/baked_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/mesh.hpp"
#include "engine/core/thread_pool.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/model_view.hpp"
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
  // Tests of one program run in parallel processes, so each has a folder of its own.
  fs::path dir =
      fs::temp_directory_path() / ("baked_mesh_test-" + std::to_string(engine::process_id()));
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
  const TownLayout town;
  const Mesh built = town_houses(town);
  ASSERT_GT(built.triangle_count(), 0u);
  Mesh read;
  std::string why;
  ASSERT_TRUE(decode_baked_mesh(packaged_city(), baked_house_source(), read, &why)) << why;
  expect_same_mesh(read, built);
  EXPECT_EQ(baked_house_path("atlas_city"), "assets/vellmar/town_houses/atlas_city");

  LogLines log;
  expect_same_mesh(atlas_city_houses(town), built);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
  // No plot house ships baked: each is built from the kit.
  for (const PlotRecord& p : town.plots) {
    if (p.kind.empty()) continue;
    EXPECT_FALSE(baked_house(p.id, &why).has_value()) << p.id;
    EXPECT_EQ(why, "missing or unreadable") << p.id;
  }
  for (std::string_view id : {"", "../town_houses/atlas_city", "atlas_city/", "Atlas_city"})
    EXPECT_FALSE(baked_house(id).has_value()) << id;
  EXPECT_TRUE(log.lines.empty()) << "nothing is reported for a house that is not there";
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
  const TownLayout town;
  const std::uint32_t plan = baked_house_source();
  const std::string good = encode_baked_mesh(town_houses(town), plan);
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
  const TownLayout town;
  const Mesh built = town_houses(town);
  const std::string good = packaged_city();
  const struct {
    const char* what;
    bool only_root;  // false: the file is found, damaged, before the packaged one
    std::string bytes;
    engine::LogLevel level;
    const char* says;
  } CASES[] = {
      {"missing", true, "", engine::LogLevel::WARNING, "missing"},
      {"truncated", false, good.substr(0, good.size() - 9), engine::LogLevel::ERROR, "refused"},
      {"corrupted", false, std::string(good).replace(30, 3, "\xff\xff\xff"),
       engine::LogLevel::ERROR, "refused"},
      {"of another source", false, resealed(encode_baked_mesh(built, baked_house_source() + 1)),
       engine::LogLevel::ERROR, "another source"},
  };
  for (const auto& c : CASES) {
    OwnRoot root(c.only_root);
    if (!c.only_root) root.write(baked_house_path("atlas_city"), c.bytes);
    EXPECT_FALSE(baked_house("atlas_city").has_value()) << c.what;
    LogLines log;
    expect_same_mesh(atlas_city_houses(town), built);
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0].first, c.level) << c.what;
    EXPECT_NE(log.lines[0].second.find("BAKED_HOUSE"), std::string::npos) << c.what;
    EXPECT_NE(log.lines[0].second.find(c.says), std::string::npos) << log.lines[0].second;
  }
}

// A plot's own pre-baked house, as a packaged file would give one.
struct BakedHome {
  OwnRoot root{false};
  Mesh mesh;
  BakedHome() {
    VillageMesh kit;
    kit.start();
    kit.box(0, 0, 0, 3, 1.2f, 2, VillageMesh::PLASTER);
    kit.roof(3.2f, 2.2f, 1.2f, 0.5f, VillageMesh::TILE);
    mesh = kit.commit();
    root.write(baked_house_path("home05"), encode_baked_mesh(mesh, baked_house_source()));
    root.write(baked_house_path("home06"), "VMSH and nothing more");
  }
};

// Holds the pool's one worker until released, so a load queued behind it takes frames.
struct HeldWorker {
  engine::ThreadPool pool{1};
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  HeldWorker() {
    pool.submit([this] {
      std::unique_lock lock(m);
      cv.wait(lock, [this] { return open; });
    });
  }
  void release() {
    {
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
  }
  ~HeldWorker() { release(); }
};

struct Answer {
  bool called = false;
  std::optional<Mesh> mesh;
  std::function<void(std::optional<Mesh>)> done() {
    return [this](std::optional<Mesh> m) {
      EXPECT_FALSE(called) << "answered once";
      called = true;
      mesh = std::move(m);
    };
  }
};

TEST(BakedHouse, WithoutAClockOrThreadsItIsReadAtOnce) {
  BakedHome home;
  engine::ThreadPool none(0);
  engine::ResourceLoader unthreaded(&none);
  framework::ManualClock clock;
  for (auto [clock_given, loader] : {std::pair{false, &engine::ResourceLoader::shared()},
                                     std::pair{true, &unthreaded}}) {
    for (auto [id, found] : {std::pair{"home05", true}, std::pair{"home06", false},
                             std::pair{"home07", false}}) {
      Answer a;
      baked_house(id, clock_given ? &clock : nullptr, a.done(), *loader);
      ASSERT_TRUE(a.called) << id << ": before it returns";
      EXPECT_EQ(a.mesh.has_value(), found) << id;
      if (found) expect_same_mesh(*a.mesh, home.mesh);
    }
  }
  EXPECT_TRUE(clock.idle()) << "nothing waits on the clock";
}

TEST(BakedHouse, OnAFrameClockItLoadsInTheBackgroundAndAnswersAfterTheLoadsFrames) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads: every load is read at once";
#endif
  BakedHome home;
  LogLines log;
  HeldWorker worker;
  engine::ResourceLoader loader(&worker.pool);
  framework::ManualClock clock;
  Answer found, damaged;
  baked_house("home05", &clock, found.done(), loader);
  baked_house("home06", &clock, damaged.done(), loader);
  for (int frame = 0; frame < 5; ++frame) clock.advance(0.016);
  EXPECT_FALSE(found.called) << "the load is still waiting for the worker";
  EXPECT_FALSE(damaged.called);
  // A second request for a house already loading is refused, and gives none at once.
  Answer again;
  baked_house("home05", &clock, again.done(), loader);
  EXPECT_TRUE(again.called);
  EXPECT_FALSE(again.mesh.has_value());
  worker.release();
  // Both reads are done once a job queued behind them on the one worker ends, however busy the
  // machine; the answers then come on the frames' polls.
  worker.pool.submit([] {}).wait();
  int frames = 0;
  while ((!found.called || !damaged.called) && frames < 100) {
    clock.advance(0.016);
    ++frames;
  }
  ASSERT_TRUE(found.called);
  ASSERT_TRUE(found.mesh.has_value());
  expect_same_mesh(*found.mesh, home.mesh);
  ASSERT_TRUE(damaged.called);
  EXPECT_FALSE(damaged.mesh.has_value()) << "a file that does not decode gives none";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].second.find("home06"), std::string::npos) << log.lines[0].second;
  EXPECT_GE(frames, 1);
  // A house with no file is refused before any load starts.
  Answer missing;
  baked_house("home07", &clock, missing.done(), loader);
  EXPECT_TRUE(missing.called);
  EXPECT_FALSE(missing.mesh.has_value());
}

}  // namespace
}  // namespace vellmar::view
