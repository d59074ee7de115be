// The settings module against a real document store: loading, normalising, setting aside a
// damaged document, writing only changed values and signalling in order.
#include "framework/settings/framework_settings.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fake_browser.hpp"
#include "framework/settings/menu_settings.hpp"
#include "framework/storage/document_store.hpp"
#include "test_support.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;
using testing::slurp;

// Members are built in the order declared and destroyed in reverse, so the temporary user data
// exists before the store and outlives it. services holds a pointer to the store, which therefore
// has to be declared first.
struct SettingsTest : ::testing::Test {
  testing::TempUserData user;
  DocumentStore store;
  Services services{{"storage", &store}};

  std::string file() const { return store.folder() + "/preferences.json"; }
  // A failed ASSERT here leaves only this helper. The calling test records the failure but runs
  // on.
  void put(const std::string& text) {
    engine::make_dirs(store.folder());
    ASSERT_EQ(engine::write_file_atomic(file(), text), Error::OK);
  }
  std::vector<std::string> files() const { return engine::list_dir(store.folder()); }
  bool has_quarantined() const {
    for (const auto& f : files())
      if (f.starts_with("preferences.json.invalid-")) return true;
    return false;
  }
};

// Starting without a file is no error and creates none. An unknown key reads as null instead of
// failing.
TEST_F(SettingsTest, MissingDocumentGivesDefaultsAndWritesNothing) {
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  EXPECT_EQ(settings.recovery_error(), Error::OK);
  EXPECT_EQ(settings.value("master_volume"), 80);
  EXPECT_EQ(settings.value("language"), "zh_CN");
  EXPECT_TRUE(settings.value("nothing").is_null());
  EXPECT_TRUE(files().empty());
  // Only the changed value is written, as canonical JSON.
  ASSERT_EQ(settings.set_value("muted", true), Error::OK);
  EXPECT_EQ(slurp(file()), R"({"data":{"muted":true},"version":1})");
}

// Loading is more lenient than setting: a stored 55.0 becomes the integer 55 because the default
// is an integer, whereas set_values refuses 50.0 for an integer default. A stored 55.5 has no
// integer form and counts as damage.
TEST_F(SettingsTest, WholeRealLoadsAsInteger) {
  put(R"({"data":{"master_volume":55.0},"version":1})");
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  EXPECT_EQ(settings.recovery_error(), Error::OK);
  const Value v = settings.value("master_volume");
  EXPECT_TRUE(v.is_number_integer());
  EXPECT_EQ(v, 55);
}

// Covers a fractional and a wrongly typed value, an unknown version and cut-off JSON. In each case
// start still returns OK and recovery_error carries the reason, so a damaged file does not keep
// the module from starting.
TEST_F(SettingsTest, DamagedDocumentsAreSetAsideUntilTheNextWrite) {
  struct Case {
    const char* text;
    Error expected;
  };
  const Case cases[] = {
      {R"({"data":{"master_volume":55.5,"muted":true},"version":1})", Error::ERR_INVALID_DATA},
      {R"({"data":{"master_volume":"loud","muted":true},"version":1})", Error::ERR_INVALID_DATA},
      {R"({"data":{"muted":1},"version":1})", Error::ERR_INVALID_DATA},
      {R"({"data":{"muted":true},"version":2})", Error::ERR_FILE_UNRECOGNIZED},
      {R"({"data":{"muted":tr)", Error::ERR_FILE_CORRUPT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases share one folder. Without this the file set aside by the previous case would make
    // has_quarantined true before the first write.
    for (const auto& f : files()) engine::remove_file(store.folder() + "/" + f);
    put(c.text);
    FrameworkSettings settings(MenuSettings::DEFAULTS());
    ASSERT_EQ(settings.start(services), Error::OK);
    EXPECT_EQ(settings.recovery_error(), c.expected);
    // Every value, not only the bad one, is back at its default.
    EXPECT_EQ(settings.value("muted"), false);
    EXPECT_EQ(settings.value("master_volume"), 80);
    // The damaged file stays until the first change, which moves it aside first.
    EXPECT_EQ(slurp(file()), c.text);
    EXPECT_FALSE(has_quarantined());
    ASSERT_EQ(settings.set_value("music_volume", 30), Error::OK);
    EXPECT_TRUE(has_quarantined());
    // Nothing is salvaged from the damaged text: even the valid "muted":true of the first case is
    // missing from the new document.
    EXPECT_EQ(slurp(file()), R"({"data":{"music_volume":30},"version":1})");
    // Only the first write quarantines.
    ASSERT_EQ(settings.set_value("music_volume", 31), Error::OK);
    int aside = 0;
    for (const auto& f : files()) aside += f.starts_with("preferences.json.invalid-");
    EXPECT_EQ(aside, 1);
  }
}

// A stored key that has no default can be read and survives rewriting, although set_values refuses
// to change such a key. The document is written with its keys sorted, so old_key moves behind
// muted.
TEST_F(SettingsTest, KeysWithoutDefaultStayAndAreWrittenBack) {
  put(R"({"data":{"old_key":"kept","music_volume":40},"version":1})");
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  EXPECT_EQ(settings.value("old_key"), "kept");
  ASSERT_EQ(settings.set_value("muted", true), Error::OK);
  EXPECT_EQ(slurp(file()),
            R"({"data":{"music_volume":40,"muted":true,"old_key":"kept"},"version":1})");
}

TEST_F(SettingsTest, RefusedChangesWriteAndSignalNothing) {
  // One default of each accepted type: integer, real, text and flag. The type of the default
  // decides what a change may hold, with no conversion between integer and real in either
  // direction.
  FrameworkSettings settings(Value{{"volume", 5}, {"ratio", 0.5}, {"name", "a"}, {"on", false}});
  ASSERT_EQ(settings.start(services), Error::OK);
  int signals = 0;
  settings.changed.connect([&](const std::string&, const Value&) { ++signals; });
  const SettingsChanges refused[] = {
      {{"volume", 50.0}},                          // a real for an integer default
      {{"ratio", 1}},                              // an integer for a real default
      {{"name", 3}},                               // a number for a text
      {{"on", "yes"}},                             // a text for a flag
      {{"missing", 1}},                            // no default
      {{"on", true}, {"volume", Value::array()}},  // one bad change spoils the whole set
  };
  for (const auto& changes : refused)
    EXPECT_EQ(settings.set_values(changes), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(signals, 0);
  EXPECT_TRUE(files().empty());
  // The last set held a valid change for this key ahead of the bad one, so a value still false
  // shows that the whole set is checked before any of it is applied.
  EXPECT_EQ(settings.value("on"), false);
}

TEST_F(SettingsTest, SetValuesWritesOnceThenSignalsInTheGivenOrder) {
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  std::vector<std::string> order;
  std::vector<std::string> file_at_signal;
  // Reading the file inside the handler shows what was on disk at each signal. If the keys were
  // written one by one, the first entry would lack master_volume. Both entries hold the full
  // document, so the write is complete before the first signal.
  settings.changed.connect([&](const std::string& key, const Value&) {
    order.push_back(key);
    file_at_signal.push_back(slurp(file()));
  });
  ASSERT_EQ(settings.set_values({{"muted", true}, {"master_volume", 0}}), Error::OK);
  // Signals follow the order of the call, while the document is sorted by key. The two orders
  // differ here on purpose of the check: muted is signalled first but written second.
  EXPECT_EQ(order, (std::vector<std::string>{"muted", "master_volume"}));
  const std::string written = R"({"data":{"master_volume":0,"muted":true},"version":1})";
  EXPECT_EQ(file_at_signal, (std::vector<std::string>{written, written}));
  // Unchanged values signal too.
  order.clear();
  ASSERT_EQ(settings.set_value("muted", true), Error::OK);
  EXPECT_EQ(order, std::vector<std::string>{"muted"});
}

TEST_F(SettingsTest, FailedWriteKeepsValuesAndSignalsNothing) {
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  int signals = 0;
  settings.changed.connect([&](const std::string&, const Value&) { ++signals; });
  // The fault hits the rename that puts the new document in place, so the write fails at its last
  // step. The value must then stay at its old state, because memory is changed only after a
  // successful write.
  testing::fail_files("rename", "preferences.json");
  EXPECT_NE(settings.set_value("muted", true), Error::OK);
  // The fault stays installed until it is cleared. The check before it is an EXPECT, not an
  // ASSERT, so this line is reached even when that check fails.
  engine::set_file_fault(nullptr);
  EXPECT_EQ(settings.value("muted"), false);
  EXPECT_EQ(signals, 0);
}

TEST_F(SettingsTest, ConfirmedChangesWriteApplyAndReportOnce) {
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start(services), Error::OK);
  std::vector<std::string> order;
  settings.changed.connect([&](const std::string& key, const Value&) { order.push_back(key); });
  std::vector<Error> results;
  // With a store that has no durability object the callback runs before this call returns, so the
  // results can be checked at once and confirming() is already false.
  settings.set_values_confirmed({{"language", "en"}, {"fullscreen", true}},
                                [&](Error e) { results.push_back(e); });
  EXPECT_EQ(results, std::vector<Error>{Error::OK});
  EXPECT_EQ(order, (std::vector<std::string>{"language", "fullscreen"}));
  EXPECT_FALSE(settings.confirming());
  EXPECT_EQ(slurp(file()), R"({"data":{"fullscreen":true,"language":"en"},"version":1})");

  // A change refused inside the confirmed write reports its code and applies nothing.
  results.clear();
  settings.set_values_confirmed({{"language", 1}}, [&](Error e) { results.push_back(e); });
  EXPECT_EQ(results, std::vector<Error>{Error::ERR_INVALID_PARAMETER});
  EXPECT_EQ(settings.value("language"), "en");
}

// In a browser a confirmed change waits for storage; meanwhile both set operations are busy.
TEST(SettingsWebTest, ChangesWaitForTheConfirmedOneAndApplyWhenItLands) {
  // Each object refers to ones declared above it: browser to clock, durability to both, store to
  // durability, settings to store. Reordering them would leave references to objects not yet built
  // or already destroyed.
  testing::TempUserData user;
  ManualClock clock;
  testing::FakeBrowser browser{clock, user.path};
  WebDurability durability{browser, clock};
  DocumentStore store{engine::user_path("framework"), &durability};
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  ASSERT_EQ(settings.start({{"storage", &store}}), Error::OK);
  std::vector<Error> results;
  settings.set_values_confirmed({{"music_volume", 10}}, [&](Error e) { results.push_back(e); });
  // An empty list proves that the call returned while the change was still pending. The busy
  // checks below mean nothing otherwise, hence ASSERT.
  ASSERT_TRUE(results.empty());
  EXPECT_TRUE(settings.confirming());
  EXPECT_EQ(settings.set_value("muted", true), Error::ERR_BUSY);
  // The refused change is answered at once and leaves the pending one alone. That is why ERR_BUSY
  // comes before OK in results, although its call came second.
  settings.set_values_confirmed({{"muted", true}}, [&](Error e) { results.push_back(e); });
  EXPECT_EQ(results, std::vector<Error>{Error::ERR_BUSY});
  EXPECT_EQ(settings.value("music_volume"), 80);  // applied only once durable
  // Up to 120 steps of 1/60 s make 2 s, well past the 0.5 s sync delay. The loop ends early once
  // the second result is in, and the bound keeps a lost callback from hanging the test.
  for (int i = 0; i < 120 && results.size() < 2; ++i) clock.advance(1.0 / 60);
  EXPECT_EQ(results, (std::vector<Error>{Error::ERR_BUSY, Error::OK}));
  EXPECT_EQ(settings.value("music_volume"), 10);
  EXPECT_EQ(settings.set_value("muted", true), Error::OK);
}

TEST_F(SettingsTest, StartRefusesBadDefaultsAndMissingStore) {
  // A list is no accepted type for a default. The constructor takes it without complaint and start
  // reports it.
  FrameworkSettings bad(Value{{"list", Value::array()}});
  EXPECT_EQ(bad.start(services), Error::ERR_INVALID_DATA);
  FrameworkSettings lonely(MenuSettings::DEFAULTS());
  EXPECT_EQ(lonely.start({}), Error::ERR_UNCONFIGURED);
  EXPECT_EQ(lonely.set_value("muted", true), Error::ERR_UNCONFIGURED);
  // Starts as OK so that a callback that is never called fails the check below.
  Error confirmed = Error::OK;
  lonely.set_values_confirmed({{"muted", true}}, [&](Error e) { confirmed = e; });
  EXPECT_EQ(confirmed, Error::ERR_UNCONFIGURED);
  // Until start every value is its default; after stop the values are forgotten.
  put(R"({"data":{"music_volume":12},"version":1})");
  // The file already holds 12, yet the value reads 80 until start: construction does not load
  // anything. After stop it is 80 again although the file is unchanged.
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  EXPECT_EQ(settings.value("music_volume"), 80);
  ASSERT_EQ(settings.start(services), Error::OK);
  EXPECT_EQ(settings.value("music_volume"), 12);
  settings.stop();
  EXPECT_EQ(settings.value("music_volume"), 80);
}

}  // namespace
}  // namespace framework
