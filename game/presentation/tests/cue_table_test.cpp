// The packaged cue table holds every cue the game asks for; damaged tables keep their good cues.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "fake_scene.hpp"
#include "game/presentation/foley_cues.hpp"

namespace {
// Loads the packaged cue table and small damaged ones, then compares the cues that survive and the
// lines that get logged. LogCapture takes over the log for its lifetime: its constructor sends log
// text to lines, and its destructor removes the sink, which points at the object and must not
// outlive it. The tests create it after their files are written and before the loads whose
// messages they count. The damaged tables come from ContentDir, which swaps the resource roots;
// the packaged test does without it and reads the real content.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::set_log_quiet(true);
    engine::set_log_sink([this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
  }
  ~LogCapture() {
    engine::set_log_sink(nullptr);
    engine::set_log_quiet(false);
  }
};
const char* REQUIRED[] = {
    "amb_rain",     "amb_river",   "amb_sea",      "amb_wind",      "armor_hit",
    "blade_swing",  "body_hit",    "bow_draw",     "bow_release",   "bow_release_alt",
    "brush_dash",   "build_done",  "build_hammer", "camp_fire",     "cannon_fire",
    "cannon_hit",   "chop_wood",   "cloth",        "cloth_handle",  "coin",
    "cricket",      "crossbow",    "door_close",   "door_open",     "field_water",
    "forge_hit",    "frog",        "grass_cut",    "hoe_weed",      "hoof",
    "kiln_work",    "land_thud",   "loom_beat",    "loot",          "metal_tap",
    "milestone",    "oar",         "page",         "pestle_hit",    "pick_rock",
    "place",        "pot_break",   "rally_gong",   "rooster_dawn",  "root_crack",
    "scythe_swing", "seed_sow",    "soil_hit",     "soil_till",     "stone_hit",
    "tree_fall",    "wheel_creak", "wheel_splash", "wheel_water",   "wolf_warn",
    "wood_break",   "wood_hit",    "wood_tap",     "workshop_tool", "wounded_f",
    "wounded_m"};
}  // namespace

TEST(CueTable, PackagedTableHasEveryRequiredCueWithItsClip) {
  // The fixed count catches an id dropped from the list by accident, which the loop below could
  // not notice.
  ASSERT_EQ(std::size(REQUIRED), 61u);
  LogCapture log;
  game::FoleyCueTable table = game::load_foley_cues();
  // The streamed text is evaluated only when the check fails, that is when there is at least one
  // line, so front() is never called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  for (const char* id : REQUIRED) {
    auto it = table.find(id);
    // Leaves the test before it->second is read through end(). It also covers the at() calls
    // further down, since the looping cues and coin are all in the required list.
    ASSERT_NE(it, table.end()) << id;
    EXPECT_TRUE(engine::resource_exists(game::cue_clip_path(id, it->second))) << id;
  }
  for (const char* loop :
       {"amb_rain", "amb_river", "amb_sea", "amb_wind", "camp_fire", "wheel_water"}) {
    EXPECT_EQ(table.at(loop).bus, "Ambience") << loop;
    auto clip = engine::load_clip(game::cue_clip_path(loop, table.at(loop)));
    ASSERT_NE(clip, nullptr) << loop;
    EXPECT_TRUE(clip->loop) << loop;  // ambience clips loop by themselves
  }
  EXPECT_FALSE(engine::load_clip(game::cue_clip_path("coin", table.at("coin")))->loop);
}

TEST(CueTable, BadCuesAreReportedAndTheRestLoads) {
  soundtest::ContentDir content;
  // Files are made for three of the cues that are kept. The fourth, no_clip, points at a file that
  // does not exist, and the rejected cues get none either.
  content.clip("assets/vellmar/audio/foley/good.wav");
  content.clip("assets/vellmar/audio/foley/whole.wav");
  content.clip("assets/vellmar/audio/foley/odd_bus.wav");
  content.write("t/cues.json", R"({
    "good": {"bus": "Foley", "priority": 2, "limit": 3, "range": 12.5, "db": -6, "cooldown_ms": 65},
    "whole": {"bus": "Combat", "priority": 2.0, "limit": 3.0, "range": 0, "db": 0,
              "cooldown_ms": 65.0},
    "no_limit": {"bus": "Foley", "priority": 2, "range": 0, "db": 0, "cooldown_ms": 65},
    "text_db": {"bus": "Foley", "priority": 2, "limit": 3, "range": 0, "db": "-6",
                "cooldown_ms": 65},
    "half_limit": {"bus": "Foley", "priority": 2, "limit": 2.5, "range": 0, "db": 0,
                   "cooldown_ms": 65},
    "odd_bus": {"bus": "Drums", "priority": 2, "limit": 3, "range": 0, "db": 0, "cooldown_ms": 65},
    "no_clip": {"path": "assets/none.wav", "bus": "Foley", "priority": 2, "limit": 3, "range": 0,
                "db": 0, "cooldown_ms": 65},
    "not_object": 5
  })");
  LogCapture log;
  game::FoleyCueTable table = game::load_foley_cues("t/cues.json");
  std::vector<std::string> ids;
  for (auto& [id, rec] : table) ids.push_back(id);
  // A missing, wrongly typed or fractional field costs the whole cue, while an unknown bus or a
  // missing clip is merely reported. The comparison also needs the table to iterate in id order.
  EXPECT_EQ(ids, (std::vector<std::string>{"good", "no_clip", "odd_bus", "whole"}));
  EXPECT_EQ(table.at("good").range, 12.5);
  // Written as 3.0 and 65.0 in the table: a number without a fraction counts as whole, whereas 2.5
  // is refused.
  EXPECT_EQ(table.at("whole").limit, 3);
  EXPECT_EQ(table.at("whole").cooldown_ms, 65);
  // The unknown bus "Drums" is replaced by Foley.
  EXPECT_EQ(table.at("odd_bus").bus, "Foley");
  EXPECT_EQ(game::cue_clip_path("good", table.at("good")), "assets/vellmar/audio/foley/good.wav");

  // Looks for part of a line, so the checks below do not depend on what a message puts in front.
  auto logged = [&](std::string_view needle) {
    for (auto& l : log.lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  };
  // Six bad cues, one line each. The rejected ones have no clip file either, and the count shows
  // that they are not reported a second time for that.
  EXPECT_EQ(log.lines.size(), 6u);
  EXPECT_TRUE(logged("FOLEY_CUES t/cues.json cue \"no_limit\" field \"limit\": missing"));
  EXPECT_TRUE(logged("cue \"text_db\" field \"db\": must be a number, not a text"));
  EXPECT_TRUE(logged("cue \"half_limit\" field \"limit\": must be a whole number, not 2.5"));
  EXPECT_TRUE(logged("cue \"odd_bus\" field \"bus\": \"Drums\" is none of"));
  EXPECT_TRUE(logged("cue \"no_clip\" field \"path\": clip \"assets/none.wav\" is not packaged"));
  EXPECT_TRUE(logged("cue \"not_object\": must be an object, not a number"));
}

TEST(CueTable, WholeTableFailures) {
  soundtest::ContentDir content;
  // This file is cut off and cannot be parsed; the next one is valid JSON but has a list where an
  // object is needed.
  content.write("t/broken.json", "{\"a\": ");
  content.write("t/list.json", "[1, 2]");
  LogCapture log;
  EXPECT_TRUE(game::load_foley_cues("t/missing.json").empty());
  EXPECT_TRUE(log.lines.empty());  // a missing table is silent
  EXPECT_TRUE(game::load_foley_cues("t/broken.json").empty());
  EXPECT_TRUE(game::load_foley_cues("t/list.json").empty());
  EXPECT_EQ(log.lines.size(), 2u);
}
