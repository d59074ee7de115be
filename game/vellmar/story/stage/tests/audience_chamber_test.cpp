// The baked audience chamber: the packaged file is the chamber the code builds, read without a
// word; a missing, damaged or stale file is refused with a log line and the chamber built.
#include "game/vellmar/story/stage/audience_chamber.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/models/story_sets/manor_sets.hpp"
#include "game/vellmar/models/view/baked_mesh.hpp"

namespace vellmar {
namespace {

namespace fs = std::filesystem;

void expect_same_mesh(const Mesh& got, const Mesh& want) {
  ASSERT_EQ(got.surfaces.size(), want.surfaces.size());
  for (std::size_t s = 0; s < want.surfaces.size(); ++s) {
    const auto &a = got.surfaces[s].vertices, &b = want.surfaces[s].vertices;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].position, b[i].position) << i;
      ASSERT_EQ(a[i].normal, b[i].normal) << i;
      ASSERT_EQ(a[i].color, b[i].color) << i;
    }
    EXPECT_TRUE(got.surfaces[s].material == want.surfaces[s].material);
  }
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

// A content root of its own, the only one searched, for the length of a test.
struct OwnRoot {
  std::vector<std::string> saved = engine::resource_roots();
  // Tests of one program run in parallel processes, so each has a folder of its own.
  fs::path dir =
      fs::temp_directory_path() / ("audience_chamber_test-" + std::to_string(engine::process_id()));
  OwnRoot() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::set_resource_roots({dir.string()});
  }
  ~OwnRoot() {
    engine::set_resource_roots(saved);
    fs::remove_all(dir);
  }
  void write(const std::string& bytes) {
    fs::create_directories((dir / AUDIENCE_BAKED).parent_path());
    std::ofstream(dir / AUDIENCE_BAKED, std::ios::binary) << bytes;
  }
};

TEST(AudienceBaked, ThePackagedFileIsTheChamberTheCodeBuilds) {
  const Mesh built = ManorSets().build("audience");
  std::string bytes;
  ASSERT_EQ(engine::read_resource(AUDIENCE_BAKED, bytes), engine::Error::OK)
      << "the content tool bakes " << AUDIENCE_BAKED;
  Mesh read;
  std::string why;
  ASSERT_TRUE(view::decode_baked_mesh(bytes, audience_source_key(), read, &why)) << why;
  expect_same_mesh(read, built);
  LogLines log;
  expect_same_mesh(audience_chamber(), built);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
}

TEST(AudienceBaked, AMissingDamagedOrStaleFileIsRefusedAndTheChamberBuilt) {
  const Mesh built = ManorSets().build("audience");
  const std::string good = view::encode_baked_mesh(built, audience_source_key());
  std::string damaged = good;
  damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
  const struct {
    const char* name;
    std::string bytes;  // empty: no file at all
    engine::LogLevel level;
  } CASES[] = {
      {"missing", "", engine::LogLevel::WARNING},
      {"damaged", damaged, engine::LogLevel::ERROR},
      {"truncated", good.substr(0, good.size() - 9), engine::LogLevel::ERROR},
      {"stale", view::encode_baked_mesh(built, audience_source_key() + 1), engine::LogLevel::ERROR},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    OwnRoot root;
    if (!c.bytes.empty()) root.write(c.bytes);
    LogLines log;
    expect_same_mesh(audience_chamber(), built);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, c.level);
    EXPECT_NE(log.lines[0].second.find("AUDIENCE_BAKED"), std::string::npos);
    EXPECT_NE(log.lines[0].second.find("building the chamber now"), std::string::npos);
  }
}

}  // namespace
}  // namespace vellmar
