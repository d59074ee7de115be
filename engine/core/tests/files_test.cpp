// Atomic replacement leaves the old or the new file, never neither; listing and copying.
#include <gtest/gtest.h>

#include "engine/core/files.hpp"
#include "test_dir.hpp"

using engine::Error;

namespace {
std::string contents(const std::string& path) {
  std::string s;
  engine::read_file(path, s);
  return s;
}
struct FaultGuard {
  ~FaultGuard() { engine::set_file_fault(nullptr); }
};
}  // namespace

TEST(AtomicWrite, ReplacesAndLeavesNoStagingFile) {
  TempDir dir;
  std::string path = dir.path + "/sub/doc.json";
  ASSERT_EQ(engine::write_file_atomic(path, "old"), Error::OK);
  ASSERT_EQ(engine::write_file_atomic(path, "new"), Error::OK);
  EXPECT_EQ(contents(path), "new");
  EXPECT_EQ(engine::list_dir(dir.path + "/sub"), std::vector<std::string>{"doc.json"});
}

TEST(AtomicWrite, AFailureAtAnyStepKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.path + "/doc.json";
  ASSERT_EQ(engine::write_file_atomic(path, "old"), Error::OK);
  FaultGuard guard;
  for (const char* stage : {"write_staging", "sync", "rename"}) {
    engine::set_file_fault([&](std::string_view s, const std::string&) {
      return s == stage ? Error::ERR_FILE_CANT_WRITE : Error::OK;
    });
    EXPECT_EQ(engine::write_file_atomic(path, "new"), Error::ERR_FILE_CANT_WRITE) << stage;
    EXPECT_EQ(contents(path), "old") << stage;
    EXPECT_EQ(engine::list_dir(dir.path), std::vector<std::string>{"doc.json"})
        << "no staging file left after failing at " << stage;
  }
}

TEST(AtomicWrite, StagingNamesAreUnique) {
  std::string a = engine::staging_name("/x/doc.json");
  std::string b = engine::staging_name("/x/doc.json");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("/x/doc.json." + std::to_string(engine::process_id()) + "-", 0), 0u);
  EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
}

TEST(Files, CopyRenameRemoveAndMissingFiles) {
  TempDir dir;
  std::string a = dir.path + "/a", b = dir.path + "/b", c = dir.path + "/c";
  std::string out;
  EXPECT_EQ(engine::read_file(a, out), Error::ERR_FILE_NOT_FOUND);
  ASSERT_EQ(engine::write_file_atomic(a, "text"), Error::OK);
  EXPECT_EQ(engine::copy_file(a, b), Error::OK);
  EXPECT_EQ(contents(b), "text");
  EXPECT_EQ(engine::rename_file(b, c), Error::OK);
  EXPECT_FALSE(engine::file_exists(b));
  EXPECT_EQ(contents(c), "text");
  EXPECT_EQ(engine::remove_file(c), Error::OK);
  EXPECT_EQ(engine::remove_file(c), Error::OK) << "removing a missing file is fine";
  EXPECT_EQ(engine::rename_file(b, c), Error::ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(engine::list_dir(dir.path + "/absent").empty());
}

TEST(Files, UserDataFolderAndClocks) {
  TempDir dir;
  std::string before = engine::user_data_dir();
  engine::set_user_data_dir(dir.path + "/");
  EXPECT_EQ(engine::user_path("framework/x.json"), dir.path + "/framework/x.json");
  engine::set_user_data_dir(before);
  EXPECT_GT(engine::unix_time(), 1600000000);
  auto t0 = engine::micros_since_start();
  EXPECT_GE(engine::micros_since_start(), t0);
  EXPECT_GT(engine::process_id(), 0);
}
