// The village profile: slot numbering, the opening reservation, loading with the backup, saving
// with the stored copy checked, retries of a start, templates and a corpus of damaged slots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/json.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/node.hpp"
#include "framework/save/save_slots.hpp"
#include "framework/storage/document_store.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/profile/template_villages.hpp"
#include "game/vellmar/profile/village_profile.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/testing/snapshot_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"

namespace vellmar {
namespace {

namespace fs = std::filesystem;
using engine::Error;
using nlohmann::json;
using testing::VillageScope;

// A scene stand-in: its own village, its message line.
class FakeGame : public engine::Node, public VillageGame {
 public:
  FakeGame() : Node("FakeGame"), village_(std::make_unique<Village>(9)) {}
  Village& sim() override { return *village_; }
  void install(std::unique_ptr<Village> v) override { village_ = std::move(v); }
  void alert(const std::string& text) override { message = text; }
  std::string message;

 private:
  std::unique_ptr<Village> village_;
};

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest()
      : folder_(fs::temp_directory_path() /
                ("vellmar_profile_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        store_((fs::remove_all(folder_), fs::create_directories(folder_), folder_.string())) {
    slots_.attach(&store_);
  }
  ~ProfileTest() override { fs::remove_all(folder_); }

  std::string path(std::string_view slot, bool backup = false) const {
    const std::string key = framework::SaveSlots::key_of(slot);
    return backup ? store_.backup_path_of(key) : store_.path_of(key);
  }
  // A slot document holding only a placeholder section.
  void touch(std::string_view slot) {
    ASSERT_EQ(slots_.commit(slot, json{{"note", {{"version", 1}, {"data", json::object()}}}}),
              Error::OK);
  }
  // Saved twice, so that the slot has a current copy and a backup that both load.
  void save_twice(VillageProfile& profile, FakeGame& game) {
    ASSERT_EQ(profile.save(game), Error::OK);
    game.sim().copper += 5;
    ASSERT_EQ(profile.save(game), Error::OK);
    ASSERT_TRUE(fs::exists(path(profile.slot, true)));
  }
  // The bytes of every copy of `slot` set aside, in name order.
  std::vector<std::string> set_aside(std::string_view slot) const {
    std::vector<std::string> names;
    const std::string stem = fs::path(path(slot)).filename().string() + ".invalid-";
    for (const auto& e : fs::directory_iterator(folder_)) {
      if (e.path().filename().string().starts_with(stem)) names.push_back(e.path().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> out;
    for (const std::string& n : names) out.push_back(read_bytes(n));
    return out;
  }
  std::size_t quarantined(std::string_view slot) const {
    std::size_t n = 0;
    const std::string stem = fs::path(path(slot)).filename().string() + ".invalid-";
    for (const auto& e : fs::directory_iterator(folder_)) {
      n += e.path().filename().string().starts_with(stem);
    }
    return n;
  }

  VillageScope config_;
  fs::path folder_;
  framework::DocumentStore store_;
  framework::SaveSlots slots_;
};

TEST(ProfileNumbers, VillageNumberTable) {
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"vellmar", 1},    {"vellmar_2", 2},     {"vellmar_10", 10}, {"vellmar_1", 0},
      {"vellmar_02", 0}, {"vellmar_birth", 0}, {"other", 0},       {"vellmar_", 0},
      {"vellmar_-3", 0}, {"vellmar_3x", 0}};
  for (const auto& [key, n] : cases) EXPECT_EQ(VillageProfile::village_number(key), n) << key;
}

// A save on the town path puts the player back where that row meets the land, or a row lower
// when a wall stands on that cell.
TEST(VillageGameTrailRow, FirstPathRowUnlessItsLandCellIsBlocked) {
  VillageScope config;
  FakeGame game;
  EXPECT_EQ(game.town_trail_row(), 7.0);
  Land& land = game.sim().land;
  land.walls.push_back(Land::index({0, 7}));
  land.refresh();
  EXPECT_EQ(game.town_trail_row(), 8.0);
}

TEST_F(ProfileTest, NextSlotNeverFillsAGap) {
  VillageProfile profile(slots_);
  EXPECT_EQ(profile.next_slot(), "vellmar");
  touch("vellmar");
  EXPECT_EQ(profile.next_slot(), "vellmar_2");
  touch("vellmar_3");
  touch("vellmar_birth");
  EXPECT_EQ(profile.next_slot(), "vellmar_4");
  EXPECT_EQ(profile.next_slot("vellmar_9"), "vellmar_10");
  EXPECT_EQ(profile.villages(), (std::vector<std::string>{"vellmar_3", "vellmar"}));
}

TEST_F(ProfileTest, SaveThenContinueLoadsTheSameVillage) {
  VillageProfile profile(slots_);
  FakeGame game;
  game.sim().copper = 4321;
  EXPECT_FALSE(profile.checkpoint_allowed());
  ASSERT_EQ(profile.save(game), Error::OK);
  EXPECT_TRUE(profile.checkpoint_allowed());
  EXPECT_EQ(profile.continue_status(), Error::OK);
  const json summary = profile.slot_summary();
  EXPECT_EQ(summary["copper"], 4321);

  VillageProfile fresh(slots_);
  FakeGame loaded;
  Error code = Error::FAILED;
  fresh.prepare_confirmed(loaded, true, [&](Error e) { code = e; });
  ASSERT_EQ(code, Error::OK);
  EXPECT_EQ(loaded.sim().copper, 4321);
  EXPECT_FALSE(fresh.recovered_previous);
  EXPECT_TRUE(fresh.checkpoint_allowed());
  // Saving the loaded village again gives the same data.
  const json first = json::parse(read_bytes(path("vellmar")));
  ASSERT_EQ(fresh.save(loaded), Error::OK);
  const json second = json::parse(read_bytes(path("vellmar")));
  EXPECT_EQ(first["data"]["village"]["data"], second["data"]["village"]["data"]);
  EXPECT_EQ(first["data"]["village"]["checksum"], second["data"]["village"]["checksum"]);
}

// A current copy that cannot be loaded, whether its data fails its checksum or a folder has
// taken its name, gives way to the backup, which is promoted; the unreadable copy is kept aside.
TEST_F(ProfileTest, UnreadableCurrentCopyLoadsFromTheBackupPromotesItAndSaysSo) {
  engine::set_locale("en");
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder in the slot's place" : "data that fails its checksum");
    VillageProfile profile(slots_);
    FakeGame game;
    save_twice(profile, game);
    if (folder) {
      fs::remove(path("vellmar"));
      fs::create_directories(path("vellmar") + "/inside");
      write_bytes(path("vellmar") + "/inside/note.txt", "kept");
    } else {
      // The current copy keeps a well-formed summary but its data no longer matches its checksum.
      json doc = json::parse(read_bytes(path("vellmar")));
      doc["data"]["village"]["data"]["copper"] = 1;
      write_bytes(path("vellmar"), doc.dump());
    }
    const std::string backup = read_bytes(path("vellmar", true));
    const std::size_t aside = quarantined("vellmar");

    EXPECT_EQ(profile.continue_status(), Error::OK);  // the summary of one copy or the other
    VillageProfile fresh(slots_);
    fresh.display_real = false;
    auto owned = std::make_unique<FakeGame>();
    FakeGame& loaded = *owned;
    Error code = Error::FAILED;
    fresh.prepare_confirmed(loaded, true, [&](Error e) { code = e; });
    ASSERT_EQ(code, Error::OK);
    EXPECT_EQ(loaded.sim().copper, game.sim().copper - 5) << "the backup's village";
    EXPECT_TRUE(fresh.recovered_previous);
    EXPECT_TRUE(fresh.checkpoint_allowed());
    engine::Node host("World");
    engine::Node* placed = nullptr;
    fresh.mount(std::move(owned), &host, [&](engine::Node* n) { placed = n; });
    EXPECT_EQ(placed, &loaded);
    EXPECT_EQ(loaded.message, engine::tr("SAVE_PREVIOUS_RESTORED"));
    // Promoted: the current copy is the backup's, which loads.
    ASSERT_TRUE(fs::is_regular_file(path("vellmar")));
    EXPECT_EQ(read_bytes(path("vellmar")), backup);
    EXPECT_EQ(fresh.load(false).error, Error::OK);
    EXPECT_EQ(quarantined("vellmar"), aside + 1);
    if (folder) {
      std::size_t kept = 0;
      const std::string stem = fs::path(path("vellmar")).filename().string() + ".invalid-";
      for (const auto& e : fs::directory_iterator(folder_)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(stem) && e.is_directory())
          kept += read_bytes((e.path() / "inside" / "note.txt").string()) == "kept";
      }
      EXPECT_EQ(kept, 1u) << "the folder is set aside whole";
    }
    // Saving goes on from the promoted copy.
    loaded.sim().copper += 7;
    EXPECT_EQ(fresh.save(loaded), Error::OK);
    EXPECT_EQ(fresh.load(false).world->copper, loaded.sim().copper);
  }
}

// A copy of version 59 (the builds between wrote it) is of a newer format. With a backup that
// loads, the slot continues from the backup and the newer copy is set aside whole, never written
// over; with both copies newer, the slot reports it and nothing on disk changes.
TEST_F(ProfileTest, ANewerCopyGivesWayToTheBackupAndIsSetAsideWhole) {
  const auto newer = [&](bool previous) {
    json doc = json::parse(read_bytes(path("vellmar", previous)));
    doc["data"]["village"]["version"] = 59;
    write_bytes(path("vellmar", previous), doc.dump());
    return doc.dump();
  };
  VillageProfile profile(slots_);
  FakeGame game;
  save_twice(profile, game);
  const std::string newer_current = newer(false);
  const std::string backup = read_bytes(path("vellmar", true));
  EXPECT_EQ(profile.continue_status(), Error::OK);
  EXPECT_EQ(profile.slot_summary()["copper"], game.sim().copper - 5) << "the backup's summary";
  VillageProfile fresh(slots_);
  FakeGame loaded;
  Error code = Error::FAILED;
  fresh.prepare_confirmed(loaded, true, [&](Error e) { code = e; });
  ASSERT_EQ(code, Error::OK);
  EXPECT_EQ(loaded.sim().copper, game.sim().copper - 5);
  EXPECT_TRUE(fresh.recovered_previous);
  EXPECT_TRUE(fresh.checkpoint_allowed());
  EXPECT_EQ(read_bytes(path("vellmar")), backup);
  EXPECT_EQ(set_aside("vellmar"), std::vector<std::string>{newer_current});
  loaded.sim().copper += 3;
  EXPECT_EQ(fresh.save(loaded), Error::OK) << "saving goes on over the promoted copy";

  // Both copies newer: nothing to fall back to.
  newer(false);
  const std::string newer_backup = newer(true);
  const std::string newer_now = read_bytes(path("vellmar"));
  EXPECT_EQ(profile.continue_status(), Error::ERR_FILE_UNRECOGNIZED);
  fresh.prepare_confirmed(loaded, true, [&](Error e) { code = e; });
  EXPECT_EQ(code, Error::ERR_FILE_UNRECOGNIZED);
  EXPECT_FALSE(fresh.recovered_previous);
  EXPECT_EQ(read_bytes(path("vellmar")), newer_now);
  EXPECT_EQ(read_bytes(path("vellmar", true)), newer_backup);
  EXPECT_EQ(set_aside("vellmar").size(), 1u);
}

// Deleting a slot removes the copies the game reads and sets aside, byte for byte, every copy it
// cannot read: damaged, of a newer build, or one whose summary reads but whose data does not.
TEST_F(ProfileTest, DeletingASlotSetsAsideEveryCopyTheGameCannotRead) {
  struct Case {
    const char* name;
    const char* current;  // "good", "newer", "corrupt", "unloadable" or "" (no such copy)
    const char* backup;
  };
  for (const Case& c :
       {Case{"both good", "good", "good"}, Case{"newer over good", "newer", "good"},
        Case{"both newer", "newer", "newer"}, Case{"corrupt over good", "corrupt", "good"},
        Case{"good over newer", "good", "newer"},
        Case{"summary without its data, no backup", "unloadable", ""},
        Case{"only a backup", "", "good"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    VillageProfile profile(slots_);
    FakeGame game;
    save_twice(profile, game);
    std::vector<std::string> kept;
    for (const bool previous : {false, true}) {
      const std::string kind = previous ? c.backup : c.current;
      json doc = json::parse(read_bytes(path("vellmar", previous)));
      if (kind.empty()) {
        fs::remove(path("vellmar", previous));
        continue;
      }
      if (kind == "good") continue;
      if (kind == "newer") doc["data"]["village"]["version"] = 59;
      if (kind == "unloadable") {
        doc["data"]["village"]["data"]["consignment"] = json::array();
        doc["data"]["village"]["checksum"] = Snapshot::checksum(doc["data"]["village"]["data"]);
      }
      const std::string bytes = kind == "corrupt" ? std::string("{\"data\":{\"vil") : doc.dump();
      write_bytes(path("vellmar", previous), bytes);
      kept.push_back(bytes);
    }
    Error code = Error::FAILED;
    profile.delete_slot([&](Error e) { code = e; });
    EXPECT_EQ(code, Error::OK);
    EXPECT_TRUE(slots_.list_slots().empty());
    std::vector<std::string> aside = set_aside("vellmar");
    std::sort(aside.begin(), aside.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(aside, kept);
  }
}

TEST_F(ProfileTest, OpeningReservationIsCreatedSpentAndQuarantined) {
  VillageProfile profile(slots_);
  profile.slot.clear();
  profile.new_appearance = json{{"sex", "M"}};
  FakeGame game;
  Error code = Error::FAILED;
  profile.prepare_confirmed(game, false, [&](Error e) { code = e; });
  ASSERT_EQ(code, Error::OK);
  EXPECT_EQ(profile.slot, "vellmar");
  EXPECT_EQ(profile.opening_record()["slot"], "vellmar");
  EXPECT_FALSE(profile.checkpoint_allowed());
  EXPECT_EQ(engine::get_text(game.sim().player, "name"), "阿禾");

  // A second new village while the reservation is pending is refused.
  VillageProfile other(slots_);
  other.slot.clear();
  other.prepare_confirmed(game, false, [&](Error e) { code = e; });
  EXPECT_EQ(code, Error::ERR_ALREADY_EXISTS);
  EXPECT_TRUE(other.slot.empty());

  // The first save spends it; the next new village moves the old record aside.
  ASSERT_EQ(profile.save(game), Error::OK);
  EXPECT_TRUE(profile.opening_record().empty());
  other.slot.clear();
  other.prepare_confirmed(game, false, [&](Error e) { code = e; });
  ASSERT_EQ(code, Error::OK);
  EXPECT_EQ(other.slot, "vellmar_2");
  EXPECT_EQ(other.opening_record()["slot"], "vellmar_2");
  EXPECT_EQ(quarantined("vellmar_birth"), 1u);
}

TEST_F(ProfileTest, AlwaysFailingOpenIsTriedFourTimesOver073Seconds) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "Emscripten's memory file system reports a link to itself as missing, so a "
                  "file that exists but cannot be opened cannot be made there";
#endif
  // A file that exists but cannot be opened: a link to itself.
  fs::create_symlink(fs::path(path("vellmar")).filename(), path("vellmar"));
  std::vector<double> waits;
  VillageProfile profile(slots_, [&](double s, std::function<void()> then) {
    waits.push_back(s);
    then();
  });
  FakeGame game;
  Error code = Error::FAILED;
  profile.prepare_confirmed(game, true, [&](Error e) { code = e; });
  EXPECT_EQ(code, Error::ERR_FILE_CANT_OPEN);
  ASSERT_EQ(waits.size(), 3u);  // four attempts
  EXPECT_NEAR(waits[0] + waits[1] + waits[2], 0.73, 1e-9);

  // Any other failure is reported after the first attempt; on the web nothing is retried.
  fs::remove(path("vellmar"));
  waits.clear();
  profile.prepare_confirmed(game, true, [&](Error e) { code = e; });
  EXPECT_EQ(code, Error::ERR_FILE_NOT_FOUND);
  EXPECT_TRUE(waits.empty());
}

TEST_F(ProfileTest, StoredCopyThatFailsTheValidatorIsQuarantinedAndTheSaveGoesThrough) {
  VillageProfile profile(slots_);
  FakeGame game;
  save_twice(profile, game);
  json doc = json::parse(read_bytes(path("vellmar")));
  doc["data"]["village"]["data"]["copper"] = 7;  // no longer matches its checksum
  const std::string damaged = doc.dump();
  write_bytes(path("vellmar"), damaged);
  const std::string backup = read_bytes(path("vellmar", true));

  // The slots still refuse to rotate a damaged copy into the backup themselves.
  game.sim().copper = 999;
  ASSERT_EQ(profile.save(game), Error::OK);
  EXPECT_EQ(quarantined("vellmar"), 1u);
  EXPECT_EQ(read_bytes(path("vellmar", true)), backup);  // the good backup is kept
  EXPECT_EQ(profile.load(false).world->copper, 999);

  // A current copy that is not even JSON is set aside the same way.
  write_bytes(path("vellmar"), "{\"data\":{\"vil");
  ASSERT_EQ(profile.save(game), Error::OK);
  EXPECT_EQ(quarantined("vellmar"), 2u);
  EXPECT_EQ(profile.load(false).error, Error::OK);
}

// Damaged slots and sections, each with the code it gives; the other copy is never touched.
TEST_F(ProfileTest, CorpusOfDamagedSlots) {
  VillageProfile profile(slots_);
  FakeGame game;
  // A dock on the river, for the saved ships to serve.
  const int dock = Land::index({9, 13});
  game.sim().add_house(dock, "market");
  save_twice(profile, game);
  const std::string good = read_bytes(path("vellmar"));
  const std::string backup = read_bytes(path("vellmar", true));
  const json doc = json::parse(good);
  auto with_section = [&](const std::function<void(json&)>& edit, bool reseal) {
    json d = doc;
    edit(d["data"]["village"]["data"]);
    if (reseal) {
      d["data"]["village"]["checksum"] = Snapshot::checksum(d["data"]["village"]["data"]);
    }
    return d.dump();
  };
  struct Case {
    const char* name;
    std::string bytes;
    Error want;
  };
  const std::vector<Case> cases = {
      {"truncated file", good.substr(0, good.size() / 2), Error::ERR_FILE_CORRUPT},
      {"empty file", "", Error::ERR_FILE_CORRUPT},
      {"edited without a fresh checksum", with_section([](json& d) { d["day"] = 2; }, false),
       Error::ERR_INVALID_DATA},
      {"copper as text", with_section([](json& d) { d["copper"] = "lots"; }, true),
       Error::ERR_INVALID_DATA},
      {"people as an object", with_section([](json& d) { d["people"] = json::object(); }, true),
       Error::ERR_INVALID_DATA},
      {"negative pile count",
       with_section(
           [](json& d) {
             d["ground_piles"] = json::array({json{{"id", 1},
                                                   {"cell", 3},
                                                   {"destination", 0},
                                                   {"amount", -2},
                                                   {"item", "wood"},
                                                   {"settle", 0}}});
           },
           true),
       Error::ERR_INVALID_DATA},
      {"unknown building kind",
       with_section(
           [](json& d) {
             d["houses"]["40"] = json{{"kind", "../../etc/passwd"}, {"level", 1}};
           },
           true),
       Error::ERR_INVALID_DATA},
      {"unknown item in the bag",
       with_section(
           [](json& d) {
             d["player"]["bag"]["pieces"] = json::array(
                 {json{{"id", 1}, {"item", "dragon_egg"}, {"x", 0}, {"y", 0}, {"rot", 0}}});
           },
           true),
       Error::ERR_INVALID_DATA},
      {"a claim of a story the game does not have",
       with_section([](json& d) { d["player"]["quests"]["claimed"]["no_such_story"] = 3; }, true),
       Error::ERR_INVALID_DATA},
      {"deep nesting",
       with_section(
           [](json& d) {
             json deep = json::object();
             for (int i = 0; i < 80; ++i) deep = json{{"n", deep}};
             d["player"]["heard_reports"] = deep;
           },
           true),
       Error::ERR_INVALID_DATA},
      {"day out of range", with_section([](json& d) { d["day"] = -4; }, true),
       Error::ERR_INVALID_DATA},
      {"a ship past its path's end",
       with_section(
           [&](json& d) {
             d["fleet"] = json::array({json{{"site", dock},
                                            {"path", json::array({json::array({9, 14})})},
                                            {"phase", "inbound"},
                                            {"distance", 3.0},
                                            {"yaw", 0.0},
                                            {"delay", 0.0},
                                            {"mooring", Land::index({9, 14})},
                                            {"voyage_day", 1}}});
           },
           true),
       Error::ERR_INVALID_DATA},
      {"a consignment crate of 6 by 2",
       with_section([](json& d) { d["consignment"]["box"]["h"] = 2; }, true),
       Error::ERR_INVALID_DATA},
      {"a consignment balance below 0",
       with_section([](json& d) { d["consignment"]["balance"] = -5; }, true),
       Error::ERR_INVALID_DATA},
      {"hp out of range", with_section([](json& d) { d["player"]["hp"] = 500; }, true),
       Error::ERR_INVALID_DATA},
      {"a town bond of half a point",
       with_section(
           [](json& d) {
             d["player"]["town_bonds"]["home03_0"] = {{"points", 2.5}, {"gift_day", -1}};
           },
           true),
       Error::ERR_INVALID_DATA},
      {"a town bond past the ceiling",
       with_section(
           [](json& d) {
             d["player"]["town_bonds"]["home03_0"] = {{"points", 100000}, {"gift_day", -1}};
           },
           true),
       Error::ERR_INVALID_DATA},
      {"newer version",
       [&] {
         json d = doc;
         d["data"]["village"]["version"] = 59;
         return d.dump();
       }(),
       Error::ERR_FILE_UNRECOGNIZED},
      {"no village section",
       [&] {
         json d = doc;
         d["data"].erase("village");
         d["data"]["note"] = {{"version", 1}, {"data", json::object()}};
         return d.dump();
       }(),
       Error::ERR_FILE_UNRECOGNIZED},
  };
  for (const Case& c : cases) {
    write_bytes(path("vellmar"), c.bytes);
    EXPECT_EQ(profile.load(false).error, c.want) << c.name;
    EXPECT_EQ(read_bytes(path("vellmar")), c.bytes) << c.name << ": the refused copy stays";
    EXPECT_EQ(read_bytes(path("vellmar", true)), backup) << c.name;
    EXPECT_EQ(profile.load(true).error, Error::OK) << c.name;
  }
}

TEST_F(ProfileTest, TemplatesAreCheckedAndCopiedIntoTheNextFreeSlot) {
  VillageProfile profile(slots_);
  Error code = Error::FAILED;
  profile.open_trial("castle", [&](Error e) { code = e; });
  EXPECT_EQ(code, Error::ERR_INVALID_PARAMETER);
  for (const std::string_view key : VillageProfile::TEMPLATE_IDS) {
    profile.open_trial(key, [&](Error e) { code = e; });
    ASSERT_EQ(code, Error::OK) << key;
    EXPECT_EQ(profile.load(false).error, Error::OK) << key;
  }
  EXPECT_EQ(profile.slot, "vellmar_6");
  EXPECT_EQ(profile.continue_status(), Error::OK);
}

TEST_F(ProfileTest, TemplateSkipsTheNumberOfAPendingReservation) {
  touch("vellmar");
  ASSERT_EQ(
      slots_.commit("vellmar_birth",
                    json{{"birth",
                          {{"version", 1},
                           {"data", {{"appearance", json::object()}, {"slot", "vellmar_2"}}}}}}),
      Error::OK);
  VillageProfile profile(slots_);
  EXPECT_EQ(profile.opening_record()["slot"], "vellmar_2");
  Error code = Error::FAILED;
  profile.open_trial("farm", [&](Error e) { code = e; });
  ASSERT_EQ(code, Error::OK);
  EXPECT_EQ(profile.slot, "vellmar_3");
}

// The checked-in templates are exactly what the builder makes now, so they cannot drift from the
// rules; regenerate them with the village_presets tool.
TEST(TemplateVillagesContent, CheckedInFilesMatchTheBuilder) {
  VillageScope config;
  for (const std::string_view key : VillageProfile::TEMPLATE_IDS) {
    std::string stored;
    ASSERT_EQ(engine::read_resource(VillageProfile::template_path(key), stored), Error::OK) << key;
    const json built = TemplateVillages::build(key);
    ASSERT_FALSE(built.empty()) << key;
    EXPECT_EQ(engine::canonical(built) + "\n", stored) << key << ": run village_presets";
    EXPECT_EQ(Snapshot::decode_section(built["village"]).error, Error::OK) << key;
  }
  EXPECT_TRUE(TemplateVillages::build("castle").empty());
}

// A template as a player gets it: its file decoded and restored into a fresh village.
std::unique_ptr<Village> opened_template(std::string_view key) {
  std::string stored;
  if (engine::read_resource(VillageProfile::template_path(key), stored) != Error::OK) return {};
  json file;
  if (engine::parse_json(stored, file) != Error::OK) return {};
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(file["village"]);
  if (decoded.error != Error::OK) return {};
  auto v = std::make_unique<Village>(0);
  if (!Migration::restore_sim(*v, decoded, "vellmar")) return {};
  return v;
}

int count_kinds(const Village& v, std::initializer_list<std::string_view> kinds) {
  int n = 0;
  for (const auto& [key, house] : v.houses.items())
    for (const std::string_view k : kinds) n += engine::get_text(house, "kind") == k;
  return n;
}

// Each template card promises a village; the village it opens keeps that promise.
TEST(TemplateVillagesContent, EachTemplateIsTheVillageItsCardDescribes) {
  VillageScope config;
  for (const std::string_view key : VillageProfile::TEMPLATE_IDS) {
    SCOPED_TRACE(std::string(key));
    const auto v = opened_template(key);
    ASSERT_NE(v, nullptr);
    // Whoever opens a template has the opening and the first lessons behind them.
    EXPECT_EQ(engine::get_text(v->player, "training"), "done");
    EXPECT_TRUE(engine::get_bool(v->player, "hotbar_guided"));
    const json& claimed = v->player["quests"]["claimed"];
    for (const char* id :
         {"seed", "plant_crop", "woodcraft", "storehouse", "market", "dock", "first_home"})
      EXPECT_TRUE(claimed.contains(id)) << id;
  }
  {
    // Thriving estate: many workshops and a dozen residents at work.
    const auto v = opened_template("estate");
    EXPECT_GE(count_kinds(*v, {"workshop", "weaver", "kiln", "timber", "canteen", "smith",
                               "quarry", "pasture", "clinic", "restaurant", "freight", "inn"}),
              10);
    EXPECT_GE(v->people.size(), 12u);
    int at_work = 0;
    for (const json& p : v->people) at_work += engine::get_int(p, "contract", -1) >= 0;
    EXPECT_GE(at_work, 12);
  }
  {
    // Before the climb: a pack of food and tools, the mountain open.
    const auto v = opened_template("summit");
    const json& bag = v->player["bag"];
    int food = 0;
    for (const char* item : {"ration", "wheat_bun", "steamed_rice", "wild_fruit"})
      food += Grid::count(bag, item);
    EXPECT_GE(food, 30);
    EXPECT_EQ(Grid::count(bag, "iron_pick"), 1);
    EXPECT_EQ(Grid::count(bag, "iron_axe"), 1);
    EXPECT_TRUE(engine::get_bool(v->player, "visited_town"));
    EXPECT_TRUE(Mining::can_depart(*v, 1));
  }
  {
    // Farmstead: seed in the store.
    const auto v = opened_template("farm");
    EXPECT_GE(count_item(*v, "seed_rice") + count_item(*v, "seed_wheat"), 20);
    EXPECT_EQ(count_kinds(*v, {"farm"}), 4);
  }
  {
    // Coast watch: the militia on the roster and some of it on guard.
    const auto v = opened_template("defense");
    const json& d = Defense::state(*v);
    EXPECT_GE(d["roster"].size(), 4u);
    int guards = 0;
    for (const json& p : v->people) guards += engine::has(p, "guard_site");
    EXPECT_GE(guards, 2);
  }
}

// The coastal fort template: raiders due within the first day, the militia enlisted and posted;
// left to run on its own, the village reaches the alarm before its first day is out.
TEST(TemplateVillagesContent, TheFortTemplateReachesTheAlarmOnItsFirstDay) {
  VillageScope config;
  const auto v = opened_template("battle");
  ASSERT_NE(v, nullptr);
  const json& d = Defense::state(*v);
  ASSERT_GE(d["roster"].size(), 4u);
  for (const json& p : v->people)
    EXPECT_TRUE(engine::has(p, "guard_site")) << engine::get_text(p, "name") << " is posted";
  EXPECT_FALSE(can_answer_alarm(*v)) << "the day opens before the alarm";
  const std::int64_t first_day = v->day;
  double seconds = 0.0;
  while (!can_answer_alarm(*v) && v->day == first_day && seconds < Calendar::DAY) {
    update(*v, 0.25);
    seconds += 0.25;
  }
  EXPECT_TRUE(can_answer_alarm(*v)) << "after " << seconds << " s";
  EXPECT_EQ(v->day, first_day);
}

}  // namespace
}  // namespace vellmar
