// Files on disk written, read, listed, removed, quarantined and restored by the document store.
#include "framework/storage/document_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "test_support.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;
using testing::folder_state;
using testing::slurp;

// Each test gets a fresh fixture and so its own folder. The order of the members matters: user
// must exist before store, whose folder lies below user.path.
struct StoreTest : ::testing::Test {
  testing::TempUserData user;
  DocumentStore store;
  std::string dir() const { return store.folder(); }
  // Places raw text under any file name without going through the store, which is how the tests
  // make damaged or foreign files. A failed ASSERT here leaves only this helper; the test that
  // called it goes on.
  void put(const std::string& name, const std::string& text) {
    engine::make_dirs(dir());
    ASSERT_EQ(engine::write_file_atomic(dir() + "/" + name, text), Error::OK);
  }
};

// The result holds levels + 1 objects, because the innermost one is empty: nested(0) is {} and
// nested(2) is {"n":{"n":{}}}.
Value nested(int levels) {
  Value v = Value::object();
  for (int i = 0; i < levels; ++i) v = Value{{"n", v}};
  return v;
}

TEST_F(StoreTest, WritesCanonicalTextInTheFrameworkFolder) {
  EXPECT_EQ(store.folder(), user.path + "/framework");
  ASSERT_EQ(store.write("doc", 1, Value{{"b", 1}, {"a", true}}), Error::OK);
  // The members were given as b, a and come out sorted and without spaces, so equal data gives
  // equal bytes.
  EXPECT_EQ(slurp(dir() + "/doc.json"), R"({"data":{"a":true,"b":1},"version":1})");
  // The exact listing also shows that no staging file was left behind.
  EXPECT_EQ(engine::list_dir(dir()), std::vector<std::string>{"doc.json"});

  auto rec = store.read("doc");
  ASSERT_EQ(rec.error, Error::OK);
  EXPECT_EQ(rec.version, 1);
  EXPECT_EQ(*rec.data, (Value{{"a", true}, {"b", 1}}));
  // The second argument asks for the backup, and a first write has none to keep.
  EXPECT_EQ(store.read("doc", true).error, Error::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(store.read("absent").error, Error::ERR_FILE_NOT_FOUND);
}

// The document and its backup start with different data, keep 2 and keep 1. A refused write that
// had already renewed the backup would therefore show up as a change in the folder.
TEST_F(StoreTest, RefusedWritesLeaveEveryFileAsItWas) {
  ASSERT_EQ(store.write("doc", 2, Value{{"keep", 1}}, false), Error::OK);
  ASSERT_EQ(store.write("doc", 2, Value{{"keep", 2}}, true), Error::OK);
  const auto before = folder_state(dir());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    // Printed when a check fails, since all cases run through the same two lines.
    const char* name;
    std::string key;
    std::int64_t version;
    Value data;
  } cases[] = {
      {"empty key", "", 1, Value::object()},
      {"leading digit", "1doc", 1, Value::object()},
      {"climbs out", "../doc", 1, Value::object()},
      {"slash", "a/doc", 1, Value::object()},
      {"dot", "doc.json", 1, Value::object()},
      {"non-ascii", "文档", 1, Value::object()},
      {"version 0", "doc", 0, Value::object()},
      {"version beyond 2^53-1", "doc", MAX_JSON_INTEGER + 1, Value::object()},
      {"data not an object", "doc", 1, Value::array({1, 2})},
      {"NaN", "doc", 1, Value{{"x", nan}}},
      {"infinity", "doc", 1, Value{{"x", Value::array({-inf})}}},
      {"integer 2^53", "doc", 1, Value{{"x", MAX_JSON_INTEGER + 1}}},
      {"integer -2^53", "doc", 1, Value{{"x", -MAX_JSON_INTEGER - 1}}},
      {"unsigned 2^63", "doc", 1, Value{{"x", std::uint64_t{1} << 63}}},
      {"binary", "doc", 1, Value{{"x", Value::binary({1, 2})}}},
      {"65 levels deep", "doc", 1, nested(65)},
  };
  // Each case asks to keep the previous copy, so the checks on key, version and data must all come
  // before the backup is touched.
  for (const auto& c : cases) {
    EXPECT_EQ(store.write(c.key, c.version, c.data, true), Error::ERR_INVALID_PARAMETER) << c.name;
    EXPECT_EQ(folder_state(dir()), before) << c.name;
  }
  // The limits themselves are allowed.
  EXPECT_EQ(
      store.write("edge", MAX_JSON_INTEGER,
                  Value{{"max", MAX_JSON_INTEGER}, {"min", -MAX_JSON_INTEGER}, {"d", nested(63)}}),
      Error::OK);
  // The accepted document is 65 objects deep: the data itself plus the 64 of nested(63). The
  // refused nested(65) has 66.
  EXPECT_EQ(store.read("edge").version, MAX_JSON_INTEGER);
}

// Damaged or foreign files read as errors; valid files beside them are never touched.
TEST_F(StoreTest, BadInputReadsAsTheRightErrorAndTouchesNothing) {
  ASSERT_EQ(store.write("good", 1, Value{{"a", 1}}), Error::OK);
  // This second write gives "good" a backup as well, so the test can watch both of its files.
  ASSERT_EQ(store.write("good", 1, Value{{"a", 2}}, true), Error::OK);
  struct Case {
    const char* key;
    const char* text;
    Error expected;
  } cases[] = {
      {"truncated", R"({"data":{"a":1},"vers)", Error::ERR_FILE_CORRUPT},
      {"empty", "", Error::ERR_FILE_CORRUPT},
      {"top_array", R"([{"data":{},"version":1}])", Error::ERR_FILE_CORRUPT},
      {"top_text", R"("doc")", Error::ERR_FILE_CORRUPT},
      {"no_version", R"({"data":{}})", Error::ERR_FILE_CORRUPT},
      {"version_text", R"({"data":{},"version":"1"})", Error::ERR_FILE_CORRUPT},
      {"version_zero", R"({"data":{},"version":0})", Error::ERR_FILE_CORRUPT},
      {"version_fraction", R"({"data":{},"version":1.5})", Error::ERR_FILE_CORRUPT},
      {"version_huge", R"({"data":{},"version":9007199254740992})", Error::ERR_FILE_CORRUPT},
      {"data_array", R"({"data":[],"version":1})", Error::ERR_FILE_CORRUPT},
      {"no_data", R"({"version":1})", Error::ERR_FILE_CORRUPT},
      {"bad_utf8", "{\"data\":{\"a\":\"\xff\"},\"version\":1}", Error::ERR_FILE_CORRUPT},
  };
  // These keys are all well formed, so each read gets as far as the file's text and fails on that,
  // not on the key.
  for (const auto& c : cases) put(std::string(c.key) + ".json", c.text);
  const auto before = folder_state(dir());
  for (const auto& c : cases) EXPECT_EQ(store.read(c.key).error, c.expected) << c.key;
  // As a path this would lead back to the existing good.json; it is the check of the key that
  // refuses it.
  EXPECT_EQ(store.read("../framework/good").error, Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(store.remove("../good"), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(store.quarantine("../good"), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(store.restore_previous("../good"), Error::ERR_INVALID_PARAMETER);
  // Reading a damaged file must not repair, rename or remove it; setting it aside is left to
  // quarantine and restore_previous.
  EXPECT_EQ(folder_state(dir()), before);
  EXPECT_EQ(*store.read("good").data, (Value{{"a", 2}}));
  EXPECT_EQ(*store.read("good", true).data, (Value{{"a", 1}}));
}

// A version written as 2.0 counts as the integer 2, whereas 1.5 in the test above is damage.
// Unknown members such as "extra" are ignored.
TEST_F(StoreTest, ReadAcceptsWholeRealVersionsAndExtraMembers) {
  put("doc.json", R"({"data":{"n":3},"extra":[1],"version":2.0})");
  auto rec = store.read("doc");
  ASSERT_EQ(rec.error, Error::OK);
  EXPECT_EQ(rec.version, 2);
  EXPECT_EQ(engine::get_int(*rec.data, "n"), 3);
}

// A missing document is an ordinary answer and leaves no log line. Only the folder that cannot be
// read as a file does, so exactly one line is expected from the two reads.
TEST_F(StoreTest, UnreadableDocumentIsLogged) {
  engine::make_dirs(dir() + "/doc.json");  // a folder where the file should be
  testing::LogCapture log;
  EXPECT_NE(store.read("doc").error, Error::OK);
  EXPECT_EQ(store.read("absent").error, Error::ERR_FILE_NOT_FOUND);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("STORE_READ doc previous=false: ERR_FILE_")) << log.lines[0];
}

// The files are placed out of order and mixed with backups, copies set aside, staging files and
// names that are no keys, so that both the filter and the sorting are tested.
TEST_F(StoreTest, KeysListDocumentsAndOptionallyBackups) {
  EXPECT_TRUE(store.keys().empty());  // no folder yet
  put("b.json", "{}");
  put("a.json", "{}");
  put("a.json.bak", "{}");
  put("only_bak.json.bak", "{}");
  put("q.json.invalid-1700000000", "{}");
  put("s.json.123-456.tmp", "{}");
  put("s.json.bak.123-456.tmp", "{}");
  put("bad-name.json", "{}");
  put("notes.txt", "{}");
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
  // "a" has a document and a backup but is listed once; "only_bak" appears only when backups are
  // asked for.
  EXPECT_EQ(store.keys(true), (std::vector<std::string>{"a", "b", "only_bak"}));
}

// The first write finds no document to keep, the second keeps v 1, and the third, which does not
// ask for a backup, leaves that one alone. The backup thus ends at 1, not at 2.
TEST_F(StoreTest, KeepPreviousMakesABackupOnlyOverAnExistingDocument) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}, true), Error::OK);
  EXPECT_FALSE(engine::file_exists(dir() + "/doc.json.bak"));
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 3}}, false), Error::OK);
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 3);
  EXPECT_EQ(engine::get_int(*store.read("doc", true).data, "v"), 1);
  EXPECT_EQ(engine::list_dir(dir()), (std::vector<std::string>{"doc.json", "doc.json.bak"}));
}

// The backup is kept without rewriting the old bytes, yet the two stay separate files: an editor
// that rewrites one of them in place never changes the other.
TEST_F(StoreTest, BackupAndDocumentStaySeparateFiles) {
  // After three saves the document holds v 3 and the backup v 2.
  for (int v = 1; v <= 3; ++v) ASSERT_EQ(store.write("doc", 1, Value{{"v", v}}, true), Error::OK);
  EXPECT_EQ(engine::list_dir(dir()), (std::vector<std::string>{"doc.json", "doc.json.bak"}));
  const std::string before = slurp(dir() + "/doc.json.bak");
  // Opening for both reading and writing does not truncate or replace the file, so the six bytes
  // land in the existing one. If the backup were a second name for it, the backup would change
  // too.
  std::ofstream(dir() + "/doc.json", std::ios::in | std::ios::out) << "edited";
  EXPECT_EQ(slurp(dir() + "/doc.json.bak"), before);
  EXPECT_EQ(engine::get_int(*store.read("doc", true).data, "v"), 2);
  // Replaces the document spoiled above, so that the same check can be made in the other
  // direction.
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 4}}, false), Error::OK);
  std::ofstream(dir() + "/doc.json.bak", std::ios::in | std::ios::out) << "edited";
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 4);
}

// A full disk or power cut at any step leaves the old document (and backup) readable.
TEST_F(StoreTest, FailedWriteStepsLeaveTheOldFiles) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  const auto before = folder_state(dir());
  struct Case {
    const char* stage;
    const char* suffix;
  } cases[] = {
      {"write_staging", ".tmp"},   // the new text cannot be staged
      {"sync", ".tmp"},            // the staged text cannot be flushed
      {"copy", "doc.json.bak"},    // the backup copy fails
      {"rename", "doc.json.bak"},  // the backup cannot be put in place
  };
  // Every case starts from document v 2 and backup v 1 and must leave exactly that, with no
  // staging file added.
  for (const auto& c : cases) {
    testing::fail_files(c.stage, c.suffix);
    // EXPECT rather than ASSERT: an ASSERT that fails would leave the test before the fault is
    // cleared in the next statement.
    EXPECT_EQ(store.write("doc", 1, Value{{"v", 3}}, true), Error::ERR_FILE_CANT_WRITE)
        << c.stage << " " << c.suffix;
    engine::set_file_fault(nullptr);
    EXPECT_EQ(folder_state(dir()), before) << c.stage << " " << c.suffix;
  }
  // When the document itself cannot be replaced the backup has already become a copy of it:
  // both files still hold the current document.
  testing::fail_files("rename", "doc.json");
  EXPECT_EQ(store.write("doc", 1, Value{{"v", 3}}, true), Error::ERR_FILE_CANT_WRITE);
  engine::set_file_fault(nullptr);
  auto after = before;
  // The backup is put in place before the document, so a failure at the last step leaves v 2 in
  // both files and the older v 1 is gone.
  after["doc.json.bak"] = after["doc.json"];
  EXPECT_EQ(folder_state(dir()), after);

  // With the fault cleared the same save goes through, which shows that the failed attempts left
  // nothing in its way.
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 3}}, true), Error::OK);
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 3);
  EXPECT_EQ(engine::get_int(*store.read("doc", true).data, "v"), 2);
}

// The error given to the fault comes back from write unchanged and is logged once with the key,
// while the folder stays as it was.
TEST_F(StoreTest, StagingFileThatCannotBeCreatedIsLogged) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  const auto before = folder_state(dir());
  testing::LogCapture log;
  testing::fail_files("create", ".tmp", Error::ERR_FILE_CANT_OPEN);
  EXPECT_EQ(store.write("doc", 1, Value{{"v", 2}}), Error::ERR_FILE_CANT_OPEN);
  EXPECT_EQ(log.lines, std::vector<std::string>{"STORE_WRITE doc: ERR_FILE_CANT_OPEN"});
  EXPECT_EQ(folder_state(dir()), before);
}

TEST_F(StoreTest, RemoveDeletesBackupThenDocument) {
  EXPECT_EQ(store.remove("doc"), Error::ERR_FILE_NOT_FOUND);
  // A backup on its own is enough for remove to succeed; ERR_FILE_NOT_FOUND is for a key that has
  // neither file.
  put("doc.json.bak", "{}");
  EXPECT_EQ(store.remove("doc"), Error::OK);
  EXPECT_TRUE(engine::list_dir(dir()).empty());
  ASSERT_EQ(store.write("doc", 1, Value::object()), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value::object(), true), Error::OK);
  // A copy set aside is not part of the document, so it must survive the removal of document and
  // backup.
  put("doc.json.invalid-5", "{}");
  EXPECT_EQ(store.remove("doc"), Error::OK);
  EXPECT_EQ(engine::list_dir(dir()), std::vector<std::string>{"doc.json.invalid-5"});
  EXPECT_EQ(store.remove("a.b"), Error::ERR_INVALID_PARAMETER);
}

// The backup set aside goes under a damaged copy's name; the current document stays.
TEST_F(StoreTest, SettingTheBackupAsideKeepsTheCurrentCopy) {
  // The second argument selects the backup instead of the current document.
  EXPECT_EQ(store.quarantine("doc", true), Error::ERR_FILE_NOT_FOUND);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  EXPECT_EQ(store.quarantine("doc", true), Error::OK);
  const std::vector<std::string> names = engine::list_dir(dir());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "doc.json");
  EXPECT_TRUE(names[1].starts_with("doc.json.invalid-")) << names[1];
  // The bytes show which file was moved: v 1 is the backup, v 2 the document that stays.
  EXPECT_EQ(slurp(dir() + "/" + names[1]), R"({"data":{"v":1},"version":1})");
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 2);
  EXPECT_EQ(store.read("doc", true).error, Error::ERR_FILE_NOT_FOUND);
  // The copy set aside no longer counts as a backup and does not appear as a key of its own.
  EXPECT_EQ(store.keys(true), std::vector<std::string>{"doc"});
  EXPECT_EQ(store.quarantine("doc", true), Error::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(store.quarantine("a.b", true), Error::ERR_INVALID_PARAMETER);
}

// A save killed between its two renames leaves the document and its backup as two names of one
// file. The next save keeps that file as the backup and leaves no staging file behind.
TEST_F(StoreTest, ASaveOverADocumentLinkedToItsBackupLeavesTwoFiles) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  std::error_code ec;
  // Builds the interrupted state by hand. With the error_code overload a file system without hard
  // links sets ec instead of throwing, and the test is skipped.
  std::filesystem::create_hard_link(dir() + "/doc.json", dir() + "/doc.json.bak", ec);
  if (ec) GTEST_SKIP() << "no hard links on this file system";
  // The first round starts from the linked pair, the second from the state the first has left. In
  // each the document must hold v and the backup v - 1.
  for (int v = 2; v <= 3; ++v) {
    ASSERT_EQ(store.write("doc", 1, Value{{"v", v}}, true), Error::OK);
    EXPECT_EQ(engine::list_dir(dir()), (std::vector<std::string>{"doc.json", "doc.json.bak"}));
    EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), v);
    EXPECT_EQ(engine::get_int(*store.read("doc", true).data, "v"), v - 1);
  }
  // A count of 1 for each means that the two names no longer share a file and that no further link
  // to either remains.
  EXPECT_EQ(std::filesystem::hard_link_count(dir() + "/doc.json"), 1u);
  EXPECT_EQ(std::filesystem::hard_link_count(dir() + "/doc.json.bak"), 1u);
}

// Every damaged copy set aside is kept, however many fall in one second.
TEST_F(StoreTest, QuarantineNeverOverwritesAnEarlierCopy) {
  EXPECT_EQ(store.quarantine("doc"), Error::ERR_FILE_NOT_FOUND);
  std::vector<std::string> names;
  std::int64_t second = 0;
  // The expected names contain the second, so all three copies must fall in the same one. The
  // clock is read before and after them; if it has moved on, the folder is emptied and the round
  // repeated, up to five times.
  for (int attempt = 0; attempt < 5; ++attempt) {  // retry if the clock ticks over mid-test
    std::filesystem::remove_all(dir());
    second = engine::unix_time();
    for (int i = 0; i < 3; ++i) {
      put("doc.json", "damaged " + std::to_string(i));
      ASSERT_EQ(store.quarantine("doc"), Error::OK);
    }
    if (engine::unix_time() == second) break;
  }
  const std::string base = "doc.json.invalid-" + std::to_string(second);
  // The first copy gets the plain name and later ones in the same second get -1 and -2, so
  // "damaged 0" is in base and "damaged 2" in base-2.
  EXPECT_EQ(engine::list_dir(dir()), (std::vector<std::string>{base, base + "-1", base + "-2"}));
  EXPECT_EQ(slurp(dir() + "/" + base), "damaged 0");
  EXPECT_EQ(slurp(dir() + "/" + base + "-2"), "damaged 2");
}

TEST_F(StoreTest, RestorePreviousSetsTheCurrentCopyAsideFirst) {
  put("doc.json", "damaged");
  // Without a backup the call fails, yet the damaged document has already been copied aside. It is
  // a copy and not a move, so doc.json keeps its text.
  EXPECT_EQ(store.restore_previous("doc"), Error::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(slurp(dir() + "/doc.json"), "damaged");  // unchanged
  auto names = engine::list_dir(dir());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[1].starts_with("doc.json.invalid-"));
  EXPECT_EQ(slurp(dir() + "/" + names[1]), "damaged");

  put("doc.json.bak", R"({"data":{"v":1},"version":1})");
  ASSERT_EQ(store.restore_previous("doc"), Error::OK);
  EXPECT_EQ(slurp(dir() + "/doc.json"), slurp(dir() + "/doc.json.bak"));
  // The four are doc.json, its backup and the two copies set aside, one from the failed call and
  // one from this one.
  EXPECT_EQ(engine::list_dir(dir()).size(), 4u);  // two damaged copies kept, none overwritten

  // Without a current document only the backup is copied back.
  std::filesystem::remove(dir() + "/doc.json");
  ASSERT_EQ(store.restore_previous("doc"), Error::OK);
  // Removing doc.json left three files and the restore brings it back as the fourth; with nothing
  // current to set aside, no new damaged copy appears.
  EXPECT_EQ(engine::list_dir(dir()).size(), 4u);
}

TEST_F(StoreTest, FolderInPlaceOfADocumentReadsAsDamagedAndGivesWayToItsBackup) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  // Only the backup with v 1 is left, and a folder with a file in it then takes the place of the
  // document.
  std::filesystem::remove(dir() + "/doc.json");
  ASSERT_EQ(engine::make_dirs(dir() + "/doc.json"), Error::OK);
  put("doc.json/inside.txt", "kept");
  EXPECT_EQ(store.read("doc").error, Error::ERR_FILE_CORRUPT);
  EXPECT_EQ(store.read("doc", true).error, Error::OK);

  ASSERT_EQ(store.restore_previous("doc"), Error::OK);
  EXPECT_EQ(*store.read("doc").data, (Value{{"v", 1}}));
  EXPECT_EQ(slurp(dir() + "/doc.json"), slurp(dir() + "/doc.json.bak"));
  // The folder is set aside whole, as a damaged copy.
  auto names = engine::list_dir(dir());
  // The three are the restored document, the backup and the folder under its new name.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(names[2].starts_with("doc.json.invalid-")) << names[2];
  EXPECT_EQ(slurp(dir() + "/" + names[2] + "/inside.txt"), "kept");

  // Without a backup to take its place the folder stays where it is.
  ASSERT_EQ(engine::make_dirs(dir() + "/lone.json"), Error::OK);
  put("lone.json/inside.txt", "kept");
  // This differs from a damaged file, which is copied aside even when there is no backup: here
  // nothing is set aside, and lone.json is the only entry added to the three above.
  EXPECT_EQ(store.restore_previous("lone"), Error::ERR_FILE_NOT_FOUND);
  EXPECT_EQ(slurp(dir() + "/lone.json/inside.txt"), "kept");
  EXPECT_EQ(engine::list_dir(dir()).size(), 4u);
}

// A process that does not exist: beyond the largest process id a system hands out.
constexpr std::int64_t ENDED_PID = 2147483000;

// The fixture's store was opened before these files existed, so only opening a second store on the
// same folder can clear them. A staging name carries the document's file name, the writer's
// process id and one more number.
TEST_F(StoreTest, OpeningAFolderRemovesStagingFilesOfEndedWrites) {
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
  ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  const std::string ended = std::to_string(ENDED_PID);
  const std::string live = std::to_string(engine::process_id());
  const std::vector<std::string> stale = {
      "doc.json." + ended + "-1234567.tmp",
      "doc.json.bak." + ended + "-88.tmp",
      "doc.json.invalid-1700000000-2." + ended + "-9.tmp",
      "slot_vellmar_2.json." + ended + "-15.tmp",
      "_9doc.json." + ended + "-1.tmp",
  };
  // Each name misses the pattern in one way: a running writer, no second number, an ending the
  // store does not use, a file that is no document, or a number too many.
  const std::vector<std::string> kept = {
      "doc.json",
      "doc.json." + live + "-77.tmp",  // its writer still runs
      "doc.json." + ended + ".tmp",
      "doc.json.bak",
      "doc.json.invalid-1700000000",
      "doc.json.old." + ended + "-1.tmp",
      "notes.txt." + ended + "-1.tmp",  // not a document of the store
      "x9.json." + ended + "-1-2.tmp",
  };
  for (const auto& name : stale) put(name, "half");
  for (const auto& name : kept)
    if (!engine::file_exists(dir() + "/" + name)) put(name, "other");
  // A key may not begin with a digit, so this file is not the store's and stays, whereas "_9doc"
  // above is a valid key and its staging file goes.
  put("9doc.json." + ended + "-1.tmp", "not a key");

  DocumentStore reopened(dir());
  auto want = kept;
  want.push_back("9doc.json." + ended + "-1.tmp");
  // The listing comes back in sorted order, so the expected names are sorted before they are
  // compared.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(engine::list_dir(dir()), want);
  EXPECT_EQ(*reopened.read("doc").data, (Value{{"v", 2}}));
  EXPECT_EQ(*reopened.read("doc", true).data, (Value{{"v", 1}}));
  // A folder that does not exist yet is fine too.
  DocumentStore absent(dir() + "/none");
  // Opening the store on a missing folder gives an empty list of keys, not an error.
  EXPECT_TRUE(absent.keys().empty());
}

TEST_F(StoreTest, TenMegabyteDocumentRoundTrips) {
  Value data = Value::object();
  Value rows = Value::array();
  const std::string text(1000, 'x');
  // The text alone makes 10000 times 1000 bytes, which already reaches the 10 million checked
  // below. Halves are exact in binary, so the numbers can be compared for equality after the round
  // trip.
  for (int i = 0; i < 10000; ++i) rows.push_back(Value{{"i", i}, {"t", text}, {"r", i * 0.5}});
  data["rows"] = std::move(rows);
  ASSERT_EQ(store.write("big", 3, data, true), Error::OK);
  // Saving the same data again makes the first file the backup, so the two must be equal byte for
  // byte at the end.
  ASSERT_EQ(store.write("big", 3, data, true), Error::OK);
  EXPECT_GT(std::filesystem::file_size(dir() + "/big.json"), 10'000'000u);
  auto rec = store.read("big");
  ASSERT_EQ(rec.error, Error::OK);
  EXPECT_EQ(*rec.data, data);
  EXPECT_EQ(slurp(dir() + "/big.json"), slurp(dir() + "/big.json.bak"));
}

}  // namespace
}  // namespace framework
