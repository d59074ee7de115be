// A headless fishing run in the village scene: a cast at a water tile, the bite, a reel played
// with the pad through the input layer, the landed fish in the bag with its journal entry,
// counters and experience, and the village saved and loaded with them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/keys.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/save/village_migration.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

struct FishingRun : InputTest {
  // A water tile of the village and a standing point two cells east of it.
  int water_tile() {
    for (int y = 30; y < Land::H; ++y)
      for (int x = 0; x < Land::W; ++x)
        if (sim().land.ground[std::size_t(Land::index({x, y}))] == Land::WATER)
          return Land::index({x, y});
    return -1;
  }
  void step(double dt = 1.0 / 60) {
    frame(dt);
    input.end_frame();
  }
};

TEST_F(FishingRun, ACastAtAWaterTileLandsAFishThatIsSavedAndLoaded) {
  start();
  const int tile = water_tile();
  ASSERT_GE(tile, 0);
  const Cell c = Land::cell(tile);
  place_player(c.x + 2.0, double(c.y));
  sim().player["inside_manor"] = false;
  sim().clock = 0.5;  // noon in spring: the easy river fish bite
  hold("fishing_rod");
  step();
  const std::int64_t xp = Skills::experience(sim().player, "fish");
  const double stamina = engine::get_real(sim().player, "stamina");

  const engine::Value offer = s->start_fishing(tile);
  ASSERT_FALSE(offer.contains("error")) << offer.dump();
  ASSERT_TRUE(s->fishing_panel->open());
  EXPECT_TRUE(s->has_world_modal());
  EXPECT_LT(engine::get_real(sim().player, "stamina"), stamina);
  const std::string fish = offer["item"];
  ASSERT_TRUE(Fishing::DIFFICULTY().contains(fish)) << "the first cast is never driftwood";

  // Wait for the bite, strike with X, then reel: hold X while the zone is left of the fish.
  double t = 0.0;
  while (s->fishing_panel->age() < offer["delay"].get<double>() + 0.1 && t < 20)
    step(), t += 1.0 / 60;
  pad(engine::PAD_BUTTON_X, true);
  ASSERT_TRUE(s->fishing_panel->hooked());
  bool held = true;
  while (s->fishing_panel->open() && t < 60) {
    const bool want = s->fishing_panel->position_on_line() < s->fishing_panel->fish_pos();
    if (want != held) pad(engine::PAD_BUTTON_X, held = want);
    step();
    t += 1.0 / 60;
  }
  if (held) pad(engine::PAD_BUTTON_X, false);
  ASSERT_FALSE(s->fishing_panel->open());
  EXPECT_FALSE(s->has_world_modal());

  const std::string message = s->alert_text();
  EXPECT_NE(message.find(" cm"), std::string::npos) << message;
  EXPECT_NE(message.find(engine::tr("FISH_DISCOVERED")), std::string::npos) << message;
  int stars = -1;
  for (const engine::Value& p : sim().player["bag"]["pieces"])
    if (p["item"] == fish) stars = int(engine::get_int(p, "stars"));
  EXPECT_GE(stars, 1) << "a good fight earns stars";
  EXPECT_EQ(Quests::state(sim())["guide"][fish]["river"], 1);
  for (const std::string& key :
       {std::string("catch"), "fresh_" + fish, std::string("river"), "river_" + fish})
    EXPECT_EQ(Quests::count(sim(), key), 1) << key;
  EXPECT_GT(Quests::count(sim(), "length_cm_" + fish), 0);
  EXPECT_EQ(Skills::experience(sim().player, "fish"),
            xp + ConfigDB::cfg().catch_base_xp + stars * ConfigDB::cfg().catch_star_xp);
  EXPECT_EQ(engine::get_int(sim().player, "fishing_casts"), 1);

  // Saved and loaded, the catch and its records stay. The test scene's own village does not
  // pass the save checks (its hotbar and position are the fixture's), so what fishing wrote
  // moves into a fresh village that does.
  Village home(0);
  for (const char* key : {"bag", "quests", "proficiency", "fishing_casts", "stamina"})
    home.player[key] = sim().player[key];
  const engine::Value data = Snapshot::build_data(home, {});
  Snapshot::DecodedSectionRecord decoded = Snapshot::decode_section(Snapshot::make_section(data));
  ASSERT_EQ(decoded.error, engine::Error::OK);
  Village loaded(0);
  ASSERT_TRUE(Migration::restore_sim(loaded, decoded, "vellmar"));
  EXPECT_EQ(Snapshot::build_data(loaded, {}), data);
  EXPECT_EQ(Grid::count(loaded.player["bag"], fish), 1);
  EXPECT_EQ(Quests::state(loaded)["guide"][fish]["river"], 1);
  EXPECT_EQ(Quests::count(loaded, "catch"), 1);
  EXPECT_EQ(Skills::experience(loaded.player, "fish"), Skills::experience(sim().player, "fish"));
  EXPECT_EQ(engine::get_int(loaded.player, "fishing_casts"), 1);
}

TEST_F(FishingRun, ATileOutOfReachOrDryIsRefusedWithTheToolMessage) {
  start();
  const int tile = water_tile();
  const Cell c = Land::cell(tile);
  place_player(c.x + 5.0, double(c.y));
  hold("fishing_rod");
  EXPECT_EQ(s->start_fishing(tile)["error"], engine::tr("FISH_MOVE_CLOSER"));
  EXPECT_FALSE(s->fishing_panel->open());
  EXPECT_EQ(s->alert_text(), engine::tr("FISH_MOVE_CLOSER"));
  EXPECT_EQ(s->start_fishing(-1)["error"], engine::tr("FISH_PICK_WATER"));
}

TEST_F(FishingRun, UiCancelFinishesTheCastAsCancelled) {
  start();
  const int tile = water_tile();
  const Cell c = Land::cell(tile);
  place_player(c.x + 2.0, double(c.y));
  sim().clock = 0.5;
  hold("fishing_rod");
  ASSERT_FALSE(s->start_fishing(tile).contains("error"));
  step();
  tap(engine::KEY_ESCAPE);
  EXPECT_FALSE(s->fishing_panel->open());
  EXPECT_EQ(s->alert_text(), engine::tr("FISH_CANCELLED"));
}

}  // namespace
}  // namespace vellmar::testing
