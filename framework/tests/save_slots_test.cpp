// Save slots on disk: merging sections, version refusal, backups and validators.
#include "framework/save/save_slots.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "test_support.hpp"

namespace framework {
namespace {

using engine::Error;
using engine::Value;
using testing::folder_state;
using testing::slurp;

// Builds the stored shape of one section. The default data is an empty object and not null,
// because commit refuses a section whose data is no object.
Value section(int version, Value data = Value::object()) {
  return Value{{"version", version}, {"data", std::move(data)}};
}

// The order of the members matters: the temporary folder is set up before the store is built, and
// removed only after the slots and the store are gone.
struct SlotsTest : ::testing::Test {
  testing::TempUserData user;
  DocumentStore store;
  SaveSlots slots;
  void SetUp() override {
    Services services{{"storage", &store}};
    ASSERT_EQ(slots.start(services), Error::OK);
  }
  std::string file(const char* name) const { return store.folder() + "/" + name; }
};

TEST_F(SlotsTest, CommitMergesOverTheStoredSections) {
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"x", 1}})}, {"b", section(1, {{"y", 1}})}}),
            Error::OK);
  Value village = section(1, {{"y", 2}});
  village["checksum"] = "abc";
  village["summary"] = Value{{"day", 3}};
  // Only b is passed, so a must come from the stored document. The given section replaces the old
  // b whole, including its members beside version and data.
  ASSERT_EQ(slots.commit("v", Value{{"b", village}}), Error::OK);
  auto rec = slots.read_slot("v");
  ASSERT_EQ(rec.error, Error::OK);
  EXPECT_EQ((*rec.sections)["a"], section(1, {{"x", 1}}));
  EXPECT_EQ((*rec.sections)["b"], village);  // extra members kept as written
  EXPECT_TRUE(engine::file_exists(file("slot_v.json")));
  EXPECT_FALSE(engine::file_exists(file("slot_v.json.bak")));  // no validator, no backup
}

TEST_F(SlotsTest, ASectionFromANewerBuildIsNeverReplaced) {
  ASSERT_EQ(slots.commit("v", Value{{"b", section(3)}}), Error::OK);
  const auto before = folder_state(store.folder());
  // Section a would be fine alone, but b would go from version 3 back to 2. One refused section
  // refuses the whole commit, so a is not written either.
  EXPECT_EQ(slots.commit("v", Value{{"a", section(1)}, {"b", section(2)}}),
            Error::ERR_FILE_UNRECOGNIZED);
  EXPECT_EQ(folder_state(store.folder()), before);
  // An equal version may replace the stored one; only a lower one is refused.
  EXPECT_EQ(slots.commit("v", Value{{"b", section(3, {{"n", 1}})}}), Error::OK);
  ASSERT_EQ(slots.commit("w", Value{{"b", section(2)}}), Error::OK);
  EXPECT_EQ(slots.commit("w", Value{{"b", section(2, {{"n", 2}})}}), Error::OK);
  EXPECT_EQ((*slots.read_slot("w").sections)["b"]["data"]["n"], 2);
}

TEST_F(SlotsTest, ValidatorGuardsWhatBecomesTheBackup) {
  int calls = 0;
  Value seen;
  // The comma operator counts the call, keeps the sections and then returns its last operand,
  // true.
  auto accept = [&](const Value& s) { return ++calls, seen = s, true; };
  auto refuse = [&](const Value&) { return ++calls, false; };

  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 1}})}}, accept), Error::OK);
  EXPECT_EQ(calls, 0);  // nothing stored yet
  EXPECT_FALSE(engine::file_exists(file("slot_v.json.bak")));
  const std::string first = slurp(file("slot_v.json"));
  // The validator judges the stored sections, here n 1, and not the incoming n 2. Once accepted,
  // the old document becomes the backup byte for byte.
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 2}})}}, accept), Error::OK);
  EXPECT_EQ(seen, Value({{"a", section(1, {{"n", 1}})}}));
  EXPECT_EQ(slurp(file("slot_v.json.bak")), first);

  const auto before = folder_state(store.folder());
  // The validator now turns down the stored n 2, so neither the backup nor the document may change
  // and n 3 is dropped.
  EXPECT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 3}})}}, refuse),
            Error::ERR_INVALID_DATA);
  EXPECT_EQ(folder_state(store.folder()), before);
  // Without a validator, n 4 overwrites n 2 directly. The backup still holds n 1, so n 2 is in
  // neither file afterwards.
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 4}})}}), Error::OK);
  EXPECT_EQ(slurp(file("slot_v.json.bak")), first);  // untouched without a validator
}

TEST_F(SlotsTest, MissingDocumentMergesOverTheBackup) {
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1)}, {"b", section(1)}}), Error::OK);
  // This commit moves the first document, with empty data in a and b, into the backup. Removing
  // the current file then leaves the backup as the only source.
  ASSERT_EQ(
      slots.commit("v", Value{{"a", section(1, {{"n", 1}})}}, [](const Value&) { return true; }),
      Error::OK);
  std::filesystem::remove(file("slot_v.json"));
  const std::string backup = slurp(file("slot_v.json.bak"));
  Value seen;
  // With no current document, the backup is what the validator sees and what b is merged over. The
  // n 1 in a went with the removed file, so a comes out empty.
  ASSERT_EQ(slots.commit("v", Value{{"b", section(1, {{"m", 1}})}},
                         [&](const Value& s) { return seen = s, true; }),
            Error::OK);
  EXPECT_EQ(seen, Value({{"a", section(1)}, {"b", section(1)}}));
  EXPECT_EQ(slurp(file("slot_v.json.bak")), backup);
  auto rec = slots.read_slot("v");
  EXPECT_EQ(*rec.sections, Value({{"a", section(1)}, {"b", section(1, {{"m", 1}})}}));
}

TEST_F(SlotsTest, DamagedCurrentCopyRefusesEveryCommit) {
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1)}}), Error::OK);
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1)}}, [](const Value&) { return true; }),
            Error::OK);
  // In order: text cut short, a newer document version, a section that is an array, data that is
  // an array, a version given as text, a missing version and a section id with a space. Only the
  // newer document is reported as unrecognized; the others count as corrupt.
  struct Case {
    const char* text;
    Error expected;
  } cases[] = {
      {R"({"data":{"a":{"data":{},"ver)", Error::ERR_FILE_CORRUPT},
      {R"({"data":{"a":{"data":{},"version":1}},"version":2})", Error::ERR_FILE_UNRECOGNIZED},
      {R"({"data":{"a":[]},"version":1})", Error::ERR_FILE_CORRUPT},
      {R"({"data":{"a":{"data":[],"version":1}},"version":1})", Error::ERR_FILE_CORRUPT},
      {R"({"data":{"a":{"data":{},"version":"1"}},"version":1})", Error::ERR_FILE_CORRUPT},
      {R"({"data":{"a":{"data":{}}},"version":1})", Error::ERR_FILE_CORRUPT},
      {R"({"data":{"a b":{"data":{},"version":1}},"version":1})", Error::ERR_FILE_CORRUPT},
  };
  for (const auto& c : cases) {
    // A good backup lies beside each damaged text. The refusal therefore shows that commit uses
    // the backup only when the document is missing, not when it is damaged.
    ASSERT_EQ(engine::write_file_atomic(file("slot_v.json"), c.text), Error::OK);
    const auto before = folder_state(store.folder());
    bool called = false;
    EXPECT_EQ(slots.read_slot("v").error, c.expected) << c.text;
    EXPECT_EQ(
        slots.commit("v", Value{{"a", section(1)}}, [&](const Value&) { return called = true; }),
        c.expected)
        << c.text;
    // There are no readable sections to judge, so the validator must not be asked.
    EXPECT_FALSE(called);
    EXPECT_EQ(folder_state(store.folder()), before) << c.text;
  }
}

// A slot document that cannot be read as a document, whether its text is damaged or a folder
// has taken its name, reads as damaged and gives way to its backup, after which commits go on.
TEST_F(SlotsTest, UnreadableCurrentCopyGivesWayToItsBackupLikeADamagedOne) {
  auto ok = [](const Value&) { return true; };
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "damaged text");
    // The first round starts with nothing stored, hence the not found. The second has to clear the
    // document that the first round left at n 3.
    ASSERT_EQ(store.remove("slot_v"), folder ? Error::OK : Error::ERR_FILE_NOT_FOUND);
    ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 1}})}}, ok), Error::OK);
    // From here the document holds n 2 and the backup n 1, so the value read later tells which
    // copy it came from.
    ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 2}})}}, ok), Error::OK);
    std::filesystem::remove(file("slot_v.json"));
    if (folder) {
      // Creating a folder below this path turns slot_v.json itself into a folder that is not
      // empty.
      ASSERT_EQ(engine::make_dirs(file("slot_v.json") + "/sub"), Error::OK);
    } else {
      ASSERT_EQ(engine::write_file_atomic(file("slot_v.json"), R"({"data":{"a":)"), Error::OK);
    }
    EXPECT_EQ(slots.read_slot("v").error, Error::ERR_FILE_CORRUPT);
    EXPECT_EQ(slots.commit("v", Value{{"a", section(1)}}, ok), Error::ERR_FILE_CORRUPT);
    // The second argument selects the backup, which stays readable while the current copy is not.
    ASSERT_EQ(slots.read_slot("v", true).error, Error::OK);
    ASSERT_EQ(slots.restore_previous("v"), Error::OK);
    const auto rec = slots.read_slot("v");
    ASSERT_EQ(rec.error, Error::OK);
    EXPECT_EQ((*rec.sections)["a"]["data"]["n"], 1);
    // The validated commit makes the restored n 1 the backup again and n 3 the document, so the
    // slot is back to its normal cycle.
    EXPECT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 3}})}}, ok), Error::OK);
    EXPECT_EQ((*slots.read_slot("v").sections)["a"]["data"]["n"], 3);
    EXPECT_EQ((*slots.read_slot("v", true).sections)["a"]["data"]["n"], 1);
  }
  // Each round sets one unreadable copy aside. The count of two also shows that the remove at the
  // start of the second round left the first one alone.
  std::size_t aside = 0;
  for (const auto& name : engine::list_dir(store.folder()))
    aside += name.starts_with("slot_v.json.invalid-");
  EXPECT_EQ(aside, 2u);  // the damaged text and the folder, both kept
}

TEST_F(SlotsTest, RefusalsOfIdsSectionsAndAMissingStore) {
  EXPECT_EQ(slots.read_slot("../x").error, Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(slots.commit("../x", Value{{"a", section(1)}}), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(slots.remove_slot("9x"), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(slots.quarantine_slot(""), Error::ERR_INVALID_PARAMETER);
  // Refused in turn: no sections at all, an array, version 0, data that is a number, and a section
  // id with a hyphen.
  for (const Value& bad :
       {Value::object(), Value::array(), Value{{"a", section(0)}},
        Value{{"a", Value{{"data", 1}, {"version", 1}}}}, Value{{"a-b", section(1)}}})
    EXPECT_EQ(slots.commit("v", bad), Error::ERR_INVALID_DATA) << bad.dump();
  // The refused calls must not even have created the store's folder.
  EXPECT_FALSE(engine::dir_exists(store.folder()));

  SaveSlots loose;
  // Without a storage service the start fails, and the object must still answer each call below
  // with an error or an empty list. The same holds for remove_slot after stop.
  EXPECT_EQ(loose.start(Services{}), Error::ERR_UNCONFIGURED);
  EXPECT_TRUE(loose.list_slots().empty());
  EXPECT_EQ(loose.read_slot("v").error, Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(loose.commit("v", Value{{"a", section(1)}}), Error::ERR_INVALID_PARAMETER);
  slots.stop();
  EXPECT_EQ(slots.remove_slot("v"), Error::ERR_INVALID_PARAMETER);
}

TEST_F(SlotsTest, ListsSlotsWithADocumentOrOnlyABackup) {
  engine::make_dirs(store.folder());
  // Slot x has only a backup and y only a document. The quarantined q, the preferences and
  // slots.json, which lacks the slot_ prefix, must not be listed.
  for (const char* name : {"slot_x.json.bak", "slot_y.json", "slot_q.json.invalid-1700000000",
                           "preferences.json", "slots.json"})
    ASSERT_EQ(engine::write_file_atomic(file(name), "{}"), Error::OK);
  EXPECT_EQ(slots.list_slots(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(SlotsTest, RemoveQuarantineAndRestoreActOnTheSlotDocument) {
  auto ok = [](const Value&) { return true; };
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 1}})}}), Error::OK);
  ASSERT_EQ(slots.commit("v", Value{{"a", section(1, {{"n", 2}})}}, ok), Error::OK);
  ASSERT_EQ(slots.quarantine_slot("v"), Error::OK);
  // Quarantine takes the current document away, and a plain read does not fall back to the backup.
  // It takes restore_previous to bring n 1 back.
  EXPECT_EQ(slots.read_slot("v").error, Error::ERR_FILE_NOT_FOUND);
  ASSERT_EQ(slots.restore_previous("v"), Error::OK);
  EXPECT_EQ((*slots.read_slot("v").sections)["a"]["data"]["n"], 1);
  std::optional<Error> done;
  slots.remove_slot_confirmed("v", [&](Error e) { done = e; });
  // The store was built without a durability check, so the answer has to arrive before the call
  // returns.
  EXPECT_EQ(done, Error::OK);
  EXPECT_TRUE(slots.list_slots().empty());
}

}  // namespace
}  // namespace framework
