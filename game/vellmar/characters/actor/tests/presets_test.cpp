// The saved-looks document over a real store in a temporary folder: labels, latest, older
// versions, damaged documents and a browser that confirms late or never.
#include "game/vellmar/characters/presets.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "framework/storage/document_store.hpp"
#include "framework/storage/web_durability.hpp"
#include "framework/tests/fake_browser.hpp"
#include "framework/tests/test_support.hpp"
#include "game/vellmar/characters/actor/document_looks.hpp"

namespace vellmar {
namespace {

using engine::Error;
using engine::Value;

// Presets::save and Presets::remove report through a callback, and the helpers here turn that into
// a return value. This works because a store built without a durability object calls back before
// the call returns.
class PresetsTest : public ::testing::Test {
 protected:
  // Declaration order matters: files takes its folder from user, and store is built on files, so
  // each member must be constructed after the one it uses and destroyed before it.
  framework::testing::TempUserData user;
  framework::DocumentStore files{user.path + "/docs"};
  DocumentLooks store{files};

  Error save(std::string_view label, const Value& look, bool workshop = false) {
    // Starts as FAILED so that a callback that has not run by the time save returns cannot pass
    // for a success.
    Error out = Error::FAILED;
    Presets::save(store, label, look, workshop, [&](Error e) { out = e; });
    return out;
  }
  Error remove(std::string_view label) {
    Error out = Error::FAILED;
    Presets::remove(store, label, [&](Error e) { out = e; });
    return out;
  }
  // Reads past Presets to the raw document, so it shows what was written before any repair on
  // reading. The result is dereferenced unchecked, so a document must already exist.
  Value stored() const { return *files.read(Presets::KEY).data; }
  // The file's exact text, compared before and after a call to show that a refused or needless
  // change left the document as it was.
  std::string bytes() const { return framework::testing::slurp(files.path_of(Presets::KEY)); }
};

TEST_F(PresetsTest, ANewPlayerReadsNothingSaved) {
  // A missing document is no error: the result is OK and its keys are filled with empty values,
  // unlike a damaged document, whose result has no looks at all.
  const Value r = Presets::read(store);
  EXPECT_EQ(r["error"], static_cast<int>(Error::OK));
  EXPECT_EQ(r["looks"], Value::object());
  EXPECT_EQ(r["latest"], "");
  EXPECT_EQ(r["workshop"], Value::object());
}

TEST_F(PresetsTest, LabelsAreTrimmedAndCountedInCharacters) {
  EXPECT_EQ(save("  春日  ", {{"sex", "M"}}), Error::OK);
  EXPECT_TRUE(stored()["looks"].contains("春日"));
  EXPECT_EQ(stored()["latest"], "春日");
  const std::string before = bytes();
  std::string twenty_four, twenty_five;
  // Each of these characters takes three bytes in UTF-8, so 24 of them make 72 bytes. A limit
  // counted in bytes would treat this label quite differently from 24 Latin letters.
  for (int i = 0; i < 24; ++i) twenty_four += "青";
  twenty_five = twenty_four + "青";
  EXPECT_EQ(save(twenty_five, Value::object()), Error::ERR_INVALID_PARAMETER);
  // Trimming leaves nothing of this label, and an empty label is refused just like one of 25
  // characters.
  EXPECT_EQ(save(" \t ", Value::object()), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(save(twenty_four, Value::object()), Error::OK);
  EXPECT_TRUE(stored()["looks"].contains(twenty_four));
  EXPECT_EQ(files.read(Presets::KEY).version, 3);
}

TEST_F(PresetsTest, SavingAndRemovingMoveTheLatestLabel) {
  ASSERT_EQ(save("a", {{"sex", "M"}}), Error::OK);
  ASSERT_EQ(save("c", Value::object()), Error::OK);
  ASSERT_EQ(save("b", Value::object()), Error::OK);
  // The overwrite makes c the latest again although b was saved after it, so the next removal hits
  // the latest label.
  ASSERT_EQ(save("c", {{"sex", "M"}, {"palette", 1}}), Error::OK);  // an overwrite
  EXPECT_EQ(stored()["latest"], "c");
  EXPECT_EQ(stored()["looks"]["c"]["palette"], 1);
  // With c gone, a and b remain and the latest moves to b. Removing a then changes nothing there,
  // and removing b, the last look, empties it.
  EXPECT_EQ(remove("c"), Error::OK);
  EXPECT_EQ(stored()["latest"], "b");
  EXPECT_EQ(remove("a"), Error::OK);
  EXPECT_EQ(stored()["latest"], "b");  // not the latest: it stays
  // The label is trimmed on removal too, so the padded form finds the look stored as b.
  EXPECT_EQ(remove(" b "), Error::OK);
  EXPECT_EQ(stored()["latest"], "");
  EXPECT_EQ(stored()["looks"], Value::object());
  const std::string before = bytes();
  // Removing an unknown label succeeds without altering the document.
  EXPECT_EQ(remove("never"), Error::OK);
  EXPECT_EQ(bytes(), before);
}

TEST_F(PresetsTest, LooksAreStoredAndReadBackNormalAndBareHeaded) {
  // The last argument also keeps the look as the workshop's, so one call fills both places checked
  // below.
  ASSERT_EQ(save("hat", {{"sex", "M"}, {"headwear", "Headwear_H01"}, {"palette", 40}}, true),
            Error::OK);
  EXPECT_EQ(stored()["looks"]["hat"]["headwear"], "");
  EXPECT_EQ(stored()["workshop"]["sex"], "M");
  // A look written by hand with a hat and numbers out of range reads back repaired.
  Value data = stored();
  data["looks"]["odd"] = {{"sex", "F"}, {"headwear", "Headwear_S01"}, {"iris", 12}, {"eyes", -3}};
  data["workshop"] = {{"headwear", "Headwear_H02"}, {"brows", 77.0}};
  // Written straight through the document store, since Presets::save would normalise the look
  // first and leave nothing for the read to repair.
  ASSERT_EQ(files.write(Presets::KEY, 3, data), Error::OK);
  const Value r = Presets::read(store);
  EXPECT_EQ(r["looks"]["odd"]["headwear"], "");
  // Numbers out of range go to the nearest end: iris 12 comes back as 3 and eyes -3 as 0.
  EXPECT_EQ(r["looks"]["odd"]["iris"], 3);
  EXPECT_EQ(r["looks"]["odd"]["eyes"], 0);
  // The four keys written by hand come back as twelve, because reading fills in the fields a look
  // lacks.
  EXPECT_EQ(r["looks"]["odd"].size(), 12u);
  EXPECT_EQ(r["workshop"]["headwear"], "");
  EXPECT_EQ(r["workshop"]["brows"], 3);
}

TEST_F(PresetsTest, AnOlderDocumentReadsAndTheNextSaveWritesTheCurrentVersion) {
  // This version 2 document has neither a latest label nor a workshop look, so the read must
  // supply both as empty.
  ASSERT_EQ(files.write(Presets::KEY, 2, {{"looks", {{"old", {{"sex", "M"}}}}}}), Error::OK);
  const Value r = Presets::read(store);
  EXPECT_EQ(r["error"], static_cast<int>(Error::OK));
  EXPECT_EQ(r["latest"], "");
  EXPECT_EQ(r["workshop"], Value::object());
  EXPECT_EQ(r["looks"]["old"]["sex"], "M");
  ASSERT_EQ(save("new", Value::object()), Error::OK);
  EXPECT_EQ(files.read(Presets::KEY).version, 3);
  // The save carries the older looks over into the version 3 document instead of starting afresh.
  EXPECT_TRUE(stored()["looks"].contains("old"));
  EXPECT_EQ(stored()["workshop"], Value::object());
}

TEST_F(PresetsTest, ADamagedDocumentIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    std::int64_t version;
    Value data;
    Error want;
  };
  // A version above the current 3, or looks of the wrong type, makes the whole document
  // unrecognised. A wrong type further in, in a single look or the workshop, counts as invalid
  // data.
  const std::vector<Case> cases = {
      {"version 4", 4, {{"looks", Value::object()}}, Error::ERR_FILE_UNRECOGNIZED},
      {"looks a list", 3, {{"looks", Value::array()}}, Error::ERR_FILE_UNRECOGNIZED},
      {"a look that is a number", 3, {{"looks", {{"x", 5}}}}, Error::ERR_INVALID_DATA},
      {"workshop a text",
       3,
       {{"looks", Value::object()}, {"workshop", "me"}},
       Error::ERR_INVALID_DATA},
  };
  for (const Case& c : cases) {
    // Each case overwrites the document of the one before, so the cases do not depend on each
    // other.
    ASSERT_EQ(files.write(Presets::KEY, c.version, c.data), Error::OK) << c.name;
    const std::string before = bytes();
    const Value r = Presets::read(store);
    EXPECT_EQ(r["error"], static_cast<int>(c.want)) << c.name;
    EXPECT_FALSE(r.contains("looks")) << c.name;
    // Saving and removing return the same error as reading and write nothing, so a document that
    // cannot be understood is never replaced by a fresh one.
    EXPECT_EQ(save("fresh", Value::object()), c.want) << c.name;
    EXPECT_EQ(remove("x"), c.want) << c.name;
    EXPECT_EQ(bytes(), before) << c.name;
  }
}

TEST_F(PresetsTest, NumberedNamesSkipTakenLabelsInEachLanguage) {
  engine::add_translation("zh_CN", "LOOK_NUMBERED_PRESET", "造型 %d");
  engine::add_translation("en", "LOOK_NUMBERED_PRESET", "Look %d");
  // The locale is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  const std::string was = engine::locale();
  engine::set_locale("zh_CN");
  EXPECT_EQ(Presets::next_name(Value::object()), "造型 1");
  // The lowest free number wins: with 1 and 3 taken the answer is 2, not 4.
  EXPECT_EQ(Presets::next_name({{"造型 1", Value::object()}, {"造型 3", Value::object()}}),
            "造型 2");
  engine::set_locale("en");
  EXPECT_EQ(Presets::next_name({{"Look 1", Value::object()}}), "Look 2");
  engine::set_locale(was);
}

// In a browser a change counts only once the browser's storage holds it.
class PresetsWebTest : public ::testing::Test {
 protected:
  // Each member is built from those above it: the browser uses the clock and folder, durability
  // uses both browser and clock, and files holds a pointer to durability. Reordering them would
  // hand out objects not yet constructed.
  framework::testing::TempUserData user;
  framework::ManualClock clock;
  framework::testing::FakeBrowser browser{clock, user.path};
  framework::WebDurability durability{browser, clock};
  framework::DocumentStore files{user.path + "/docs", &durability};
  DocumentLooks store{files};
};

TEST_F(PresetsWebTest, AChangeWaitsForTheBrowserAndOneNeverConfirmedIsTakenBack) {
  std::vector<Error> results;
  Presets::save(store, "first", Value::object(), false, [&](Error e) { results.push_back(e); });
  Presets::save(store, "second", Value::object(), false, [&](Error e) { results.push_back(e); });
  // The second save is refused at once while the first is still waiting, so its answer arrives
  // first although it was asked last.
  EXPECT_EQ(results, std::vector<Error>{Error::ERR_BUSY});
  clock.run_until_idle(1.0 / 60, 20);
  EXPECT_EQ(results, (std::vector<Error>{Error::ERR_BUSY, Error::OK}));
  // The confirmed state, holding just the first look, which the unconfirmed changes below must
  // return to.
  const std::string kept = framework::testing::slurp(files.path_of(Presets::KEY));

  browser.sync_delay = framework::testing::FakeBrowser::NEVER;
  // Starts as OK, so the error expected below can only come from the callback.
  Error code = Error::OK;
  Presets::save(store, "third", Value::object(), false, [&](Error e) { code = e; });
  clock.run_until_idle(1.0 / 60, 20);
  EXPECT_EQ(code, Error::ERR_FILE_CANT_WRITE);
  // The change is undone on disk as well as reported as failed, so the file does not hold a look
  // the player was told was not saved.
  EXPECT_EQ(framework::testing::slurp(files.path_of(Presets::KEY)), kept);
  Presets::remove(store, "first", [&](Error e) { code = e; });
  clock.run_until_idle(1.0 / 60, 20);
  EXPECT_EQ(code, Error::ERR_FILE_CANT_WRITE);
  // Reading through Presets agrees with the file: the first look survived its unconfirmed removal
  // and is still the latest.
  const Value r = Presets::read(store);
  EXPECT_TRUE(r["looks"].contains("first"));
  EXPECT_EQ(r["latest"], "first");
}

}  // namespace
}  // namespace vellmar
