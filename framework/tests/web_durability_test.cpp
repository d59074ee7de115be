// Confirmed mutations against a scripted browser: late, never and failing confirmation, rollback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "fake_browser.hpp"
#include "framework/storage/document_store.hpp"
#include "test_support.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;
using testing::FakeBrowser;
using testing::folder_state;

// Time moves in whole frames, so a poll asked for after 0.08 s cannot come before the fifth frame,
// at about 0.083 s.
constexpr double FRAME = 1.0 / 60.0;

// Each member is built on the ones above it, so the order must stay: the store uses the durability
// check, which uses the browser and the clock. Destruction runs the other way, so the store goes
// first.
struct DurabilityTest : ::testing::Test {
  testing::TempUserData user;
  ManualClock clock;
  FakeBrowser browser{clock, user.path};
  WebDurability durability{browser, clock};
  DocumentStore store{engine::user_path("framework"), &durability};
  std::optional<Error> result;
  double finished_at = -1;

  // The answer and its time on the manual clock land in the fixture. Reset result before reusing
  // it for another operation, because run stops as soon as it is set.
  Completion record() {
    return [this](Error e) {
      result = e;
      finished_at = clock.now_seconds();
    };
  }
  // The last argument of write keeps the stored copy as the backup, so a confirmed write changes
  // two files.
  Mutation write_v(int v) {
    return [this, v] { return store.write("doc", 1, Value{{"v", v}}, true); };
  }
  // Frames until the pending operation answers (or 20 s pass).
  void run() {
    // 1200 frames make 20 s, well beyond the 8 s deadline, so a missing answer ends the loop and
    // fails the test instead of hanging it.
    for (int i = 0; i < 20 * 60 && !result; ++i) clock.advance(FRAME);
  }
  // Leaves v 2 in the document and v 1 in the backup.
  void seed_files() {
    ASSERT_EQ(store.write("doc", 1, Value{{"v", 1}}), Error::OK);
    ASSERT_EQ(store.write("doc", 1, Value{{"v", 2}}, true), Error::OK);
  }
};

TEST_F(DurabilityTest, LateConfirmationSucceedsPollingEveryEightyMilliseconds) {
  seed_files();
  browser.sync_delay = 0.5;
  // The write itself happens at once, giving v 3 with v 2 as the backup. Only the answer waits for
  // the browser.
  store.mutate_confirmed("doc", write_v(3), record());
  EXPECT_FALSE(result);  // waits for the browser
  EXPECT_TRUE(store.pending("doc"));
  run();
  ASSERT_EQ(result, Error::OK);
  EXPECT_FALSE(store.pending("doc"));
  EXPECT_GE(finished_at, 0.5);
  // Two polls of slack after the sync at 0.5 s put the answer before 0.66 s.
  EXPECT_LT(finished_at, 0.5 + 2 * WebDurability::POLL_SECONDS);
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 3);
  EXPECT_EQ(engine::get_int(*store.read("doc", true).data, "v"), 2);
  // Both files were confirmed, the document first; no poll came sooner than 0.08 s after another
  // of the same file.
  ASSERT_GE(browser.lookups.size(), 2u);
  EXPECT_EQ(browser.lookups.back().second, store.backup_path_of("doc"));
  // Each lookup is a pair of time and path. Only neighbours with the same path are compared, since
  // moving on to the backup need not wait; the 1e-9 absorbs rounding in the summed frame times.
  for (std::size_t i = 1; i < browser.lookups.size(); ++i) {
    if (browser.lookups[i].second == browser.lookups[i - 1].second) {
      EXPECT_GE(browser.lookups[i].first - browser.lookups[i - 1].first,
                WebDurability::POLL_SECONDS - 1e-9);
    }
  }
  EXPECT_EQ(browser.syncs, 2);
  // Each database connection that was opened must have been closed again.
  EXPECT_EQ(browser.closes, browser.opens);
}

// Bytes that never reach the database: after 8000 ms the change is undone.
TEST_F(DurabilityTest, NeverConfirmedRollsBackAfterTheDeadline) {
  for (bool with_files : {true, false}) {
    SCOPED_TRACE(with_files ? "document and backup existed" : "nothing existed");
    // Clears what the previous round left, so the second round really starts without a document or
    // a backup.
    std::filesystem::remove_all(store.folder());
    if (with_files) seed_files();
    engine::make_dirs(store.folder());
    const auto before = folder_state(store.folder());
    browser.sync_delay = FakeBrowser::NEVER;
    browser.lookups.clear();
    // Without this the second round would see the old answer and run would return at once.
    result.reset();
    const double start = clock.now_seconds();
    store.mutate_confirmed("doc", write_v(3), record());
    run();
    ASSERT_EQ(result, Error::ERR_FILE_CANT_WRITE);
    EXPECT_GE(finished_at - start, WebDurability::TIMEOUT_MS / 1000.0);
    EXPECT_LT(finished_at - start, WebDurability::TIMEOUT_MS / 1000.0 + 0.2);
    // The rollback has to restore both files byte for byte, or remove both where none existed
    // before.
    EXPECT_EQ(folder_state(store.folder()), before);
    // The document is looked up first and is never confirmed, so the check must not get as far as
    // the backup.
    for (const auto& [t, path] : browser.lookups) EXPECT_EQ(path, store.path_of("doc"));
    EXPECT_FALSE(store.pending("doc"));
  }
}

TEST_F(DurabilityTest, FailingBrowserRequestsRollBack) {
  struct Case {
    const char* name;
    // A plain function pointer is enough here because the scripts capture nothing.
    void (*script)(FakeBrowser&);
    Error expected;
    // The shortest wait before the answer. A database that never opens uses up the full 8 s, while
    // the other failures may be reported at once.
    double at_least;
  } cases[] = {
      {"database never opens", [](FakeBrowser& b) { b.open_delay = FakeBrowser::NEVER; },
       Error::ERR_FILE_CANT_OPEN, 8.0},
      {"database open fails", [](FakeBrowser& b) { b.open_fails = true; },
       Error::ERR_FILE_CANT_OPEN, 0.0},
      {"cursor fails", [](FakeBrowser& b) { b.lookup_fails = true; }, Error::ERR_FILE_CANT_WRITE,
       0.0},
      {"no object store", [](FakeBrowser& b) { b.object_store = false; },
       Error::ERR_FILE_CANT_WRITE, 0.0},
  };
  seed_files();
  const auto before = folder_state(store.folder());
  for (const auto& c : cases) {
    // A new browser, check and store for each row keep one script from affecting the next. The
    // clock and the folder are shared, which works because each row must roll back to the same
    // files.
    FakeBrowser fresh(clock, user.path);
    c.script(fresh);
    WebDurability web(fresh, clock);
    DocumentStore s(store.folder(), &web);
    result.reset();
    const double start = clock.now_seconds();
    s.mutate_confirmed(
        "doc",
        [&] {
          return s.write("doc", 1, Value{{"v", 9}}, true);
        },
        record());
    run();
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_GE(finished_at - start, c.at_least) << c.name;
    EXPECT_EQ(folder_state(store.folder()), before) << c.name;
  }
}

TEST_F(DurabilityTest, OneConfirmedMutationPerKeyAtATime) {
  store.mutate_confirmed("doc", write_v(1), record());
  std::optional<Error> second, other;
  bool ran = false;
  // Same key, so it is refused before its mutation runs. The operation on another key below is
  // accepted while the first is still waiting.
  store.mutate_confirmed(
      "doc", [&] { return ran = true, Error::OK; }, [&](Error e) { second = e; });
  EXPECT_EQ(second, Error::ERR_BUSY);
  EXPECT_FALSE(ran);
  store.mutate_confirmed(
      "other", [&] { return store.write("other", 1, Value::object()); },
      [&](Error e) { other = e; });
  EXPECT_FALSE(other);
  run();
  EXPECT_EQ(result, Error::OK);
  // The loop in run ends when doc answers, so other must have its answer by that frame too.
  EXPECT_EQ(other, Error::OK);
}

TEST_F(DurabilityTest, RefusalsBeforeAnythingRuns) {
  bool ran = false;
  // All three refused mutations share this flag, so a single check shows that none of them ran.
  auto mutation = [&] { return ran = true, Error::OK; };
  std::optional<Error> e;
  auto keep = [&](Error r) { e = r; };

  store.mutate_confirmed("../doc", mutation, keep);
  EXPECT_EQ(e, Error::ERR_INVALID_PARAMETER);
  store.mutate_confirmed("doc", nullptr, keep);
  EXPECT_EQ(e, Error::ERR_INVALID_PARAMETER);
  // Without a persistent file system nothing could be confirmed, so the mutation is refused up
  // front instead of being run and undone.
  browser.persistent_fs = false;
  store.mutate_confirmed("doc", mutation, keep);
  EXPECT_EQ(e, Error::ERR_UNAVAILABLE);
  EXPECT_FALSE(ran);
  store.confirm_durable("doc", keep);
  EXPECT_EQ(e, Error::ERR_UNAVAILABLE);
  browser.persistent_fs = true;

  // The browser would be able to confirm now, but there is no document whose bytes could be
  // compared.
  store.confirm_durable("doc", keep);  // nothing written yet
  EXPECT_EQ(e, Error::ERR_FILE_CANT_READ);
  browser.indexed_db = false;
  store.confirm_durable("doc", keep);
  EXPECT_EQ(e, Error::ERR_UNAVAILABLE);
  browser.indexed_db = true;

  // A document outside the persistent mount can never be confirmed.
  DocumentStore outside("/tmp/village-outside-mount", &durability);
  outside.confirm_durable("doc", keep);
  EXPECT_EQ(e, Error::ERR_UNAVAILABLE);
  // None of these refusals may have asked the browser for a sync.
  EXPECT_EQ(browser.syncs, 0);
}

// A mutation that fails is neither confirmed nor undone.
TEST_F(DurabilityTest, FailedMutationIsReturnedAsIs) {
  seed_files();
  store.mutate_confirmed(
      "doc",
      [&] {
        // The mutation changes the file and then reports an error. The v 5 must stay, since only a
        // mutation that returned OK is confirmed or rolled back.
        store.write("doc", 1, Value{{"v", 5}});
        return Error::ERR_FILE_CANT_WRITE;
      },
      record());
  EXPECT_EQ(result, Error::ERR_FILE_CANT_WRITE);
  EXPECT_EQ(engine::get_int(*store.read("doc").data, "v"), 5);
  EXPECT_EQ(browser.syncs, 0);
  EXPECT_FALSE(store.pending("doc"));
}

TEST_F(DurabilityTest, RemoveConfirmedExpectsBothFilesGone) {
  seed_files();
  browser.sync_delay = 0.2;
  // Fills the database first. If it were empty, the files would be missing there from the start
  // and the removal would prove nothing.
  browser.request_sync();
  clock.advance(0.3);  // the database holds both files now
  ASSERT_EQ(browser.persisted.size(), 2u);
  store.remove_confirmed("doc", record());
  run();
  EXPECT_EQ(result, Error::OK);
  EXPECT_TRUE(engine::list_dir(store.folder()).empty());
  EXPECT_TRUE(browser.persisted.empty());

  result.reset();
  store.remove_confirmed("doc", record());  // nothing left: still a success
  run();
  EXPECT_EQ(result, Error::OK);
}

TEST_F(DurabilityTest, StoreDestroyedWhileWaitingStillAnswers) {
  auto s = std::make_unique<DocumentStore>(store.folder(), &durability);
  s->mutate_confirmed(
      "doc", [&] { return s->write("doc", 1, Value::object()); }, record());
  // The mutation uses s, so it must have run before this reset. Only the confirmation is still
  // open, and it has to reach the callback without the store.
  s.reset();
  run();
  EXPECT_EQ(result, Error::OK);
}

TEST(DesktopDurability, ConfirmedOperationsAnswerAtOnce) {
  testing::TempUserData user;
  // No durability check is given, so each callback must have run before its call returns and no
  // clock is needed. Resetting e in between keeps an earlier OK from passing for a new one.
  DocumentStore store;
  std::optional<Error> e;
  store.mutate_confirmed(
      "doc", [&] { return store.write("doc", 1, Value::object()); }, [&](Error r) { e = r; });
  EXPECT_EQ(e, Error::OK);
  e.reset();
  store.confirm_durable("doc", [&](Error r) { e = r; });
  EXPECT_EQ(e, Error::OK);
  e.reset();
  store.remove_confirmed("doc", [&](Error r) { e = r; });
  EXPECT_EQ(e, Error::OK);
  e.reset();
  // Removing a document that is already gone still counts as a success.
  store.remove_confirmed("doc", [&](Error r) { e = r; });
  EXPECT_EQ(e, Error::OK);
  EXPECT_TRUE(engine::list_dir(store.folder()).empty());
}

}  // namespace
}  // namespace framework
