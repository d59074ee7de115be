// Atomic replacement leaves the old or the new file, never neither; listing and copying.
#include "engine/core/files.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_dir.hpp"

using engine::Error;

namespace {
// Exercises the file functions on real files in a temporary folder: atomic replacement, staging
// names, copying, renaming, removal and change reports. The fault hook, the change listener and
// the user data folder are set for the whole process, so a test that sets one also puts it back.
// The contents helper drops the read's error code, so checks for a missing file call read_file
// directly.
std::string contents(const std::string& path) {
  std::string s;
  engine::read_file(path, s);
  return s;
}
// Clears the hook however the test ends. A hook left behind would make later writes fail and would
// refer to a loop variable that no longer exists.
struct FaultGuard {
  ~FaultGuard() { engine::set_file_fault(nullptr); }
};
}  // namespace

TEST(AtomicWrite, ReplacesAndLeavesNoStagingFile) {
  TempDir dir;
  // The test never creates "sub" itself, so the first write also shows that the parent folder is
  // made on demand.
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
  // Only the chosen stage fails and the others answer OK, so each pass gets as far as that stage.
  // By "rename" the new text is already staged, which makes the listing below a check of the
  // cleanup.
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
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // target path, a dot, the process id and a dash.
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
  // The trailing slash is deliberate: the joined path below must still have a single slash.
  engine::set_user_data_dir(dir.path + "/");
  EXPECT_EQ(engine::user_path("framework/x.json"), dir.path + "/framework/x.json");
  engine::set_user_data_dir(before);
  EXPECT_GT(engine::unix_time(), 1600000000);
  auto t0 = engine::micros_since_start();
  // Equality is allowed because both calls can fall within the same microsecond.
  EXPECT_GE(engine::micros_since_start(), t0);
  EXPECT_GT(engine::process_id(), 0);
}

TEST(Files, EveryChangeIsReportedToTheListenerAndFailuresAreNot) {
  TempDir dir;
  std::vector<std::string> seen;
  engine::set_file_change_listener([&](const std::string& path) { seen.push_back(path); });
  std::string a = dir.path + "/a", b = dir.path + "/b", c = dir.path + "/c";
  // The steps share files, so their order matters. The copy creates c, the rename moves it over b
  // and reports the source before the target, and the first remove deletes b. That leaves b
  // missing for the second remove and c missing for the last rename.
  struct Step {
    const char* what;
    std::function<Error()> run;
    std::vector<std::string> want;
  } steps[] = {
      {"atomic write", [&] { return engine::write_file_atomic(a, "1"); }, {a}},
      {"new file", [&] { return engine::write_new_file(b, "2"); }, {b}},
      {"copy", [&] { return engine::copy_file(a, c); }, {c}},
      {"rename", [&] { return engine::rename_file(c, b); }, {c, b}},
      {"remove", [&] { return engine::remove_file(b); }, {b}},
      {"remove a missing file", [&] { return engine::remove_file(b); }, {}},
      {"new file over an old one", [&] { return engine::write_new_file(a, "3"); }, {}},
      {"rename of a missing file", [&] { return engine::rename_file(c, b); }, {}},
  };
  for (auto& s : steps) {
    seen.clear();
    // The result is ignored because some steps are meant to fail; only the reported paths count.
    s.run();
    EXPECT_EQ(seen, s.want) << s.what;
  }
  // The listener holds a reference to the local list, so it has to be removed before the test
  // returns.
  engine::set_file_change_listener(nullptr);
  seen.clear();
  ASSERT_EQ(engine::write_file_atomic(a, "4"), Error::OK);
  EXPECT_TRUE(seen.empty()) << "no listener after it is removed";
}

TEST(Files, ARemovedFileStaysGoneAfterBeingReplaced) {
  // Replacing by rename must not leave the replaced file findable under the name.
  TempDir dir;
  const std::string path = dir.path + "/doc.json";
  ASSERT_EQ(engine::write_file_atomic(path, "first"), Error::OK);
  // The second write puts a replaced file behind the name, which is the state the removal below
  // has to cope with.
  ASSERT_EQ(engine::write_file_atomic(path, "second"), Error::OK);
  ASSERT_EQ(engine::rename_file(dir.path + "/absent", path), Error::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(contents(path), "second") << "a failed rename keeps the target";
  ASSERT_EQ(engine::remove_file(path), Error::OK);
  std::string out;
  EXPECT_FALSE(engine::file_exists(path));
  EXPECT_EQ(engine::read_file(path, out), Error::ERR_FILE_NOT_FOUND) << out;
  // The listing is checked as well as the lookup by name, so a leftover under another name would
  // also show.
  EXPECT_TRUE(engine::list_dir(dir.path).empty());
}
