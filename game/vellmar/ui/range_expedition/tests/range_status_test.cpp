// The expedition's status card: biome and floor by band, the station pictograms (the summit
// before the camp), the arrows and a draw that never reads past 100, the route row, and the
// context row that hides with nothing to say.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/range_expedition/range_status.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/player_items.hpp"

namespace vellmar::testing {
namespace {

// The card over a screen that is never opened: the card reads only the screen's floor, hand,
// draw, enemies and trail.
struct CardTest : ::testing::Test {
  RangeExpedition stage;
  RangeStatusCard card;
  TrailAction trail;
  CardTest() { stage.trail_action = &trail; }
  void on(int floor, std::string route = "") {
    stage.depth = floor;
    trail.route = std::move(route);
    card.refresh(stage, 7);
  }
};

TEST_F(CardTest, BiomeFloorAndPictogramFollowTheFloor) {
  struct Case {
    int floor;
    const char* biome;
    const char* kind;  // "" for no pictogram
    const char* description;
  };
  const Case cases[] = {
      {1, "RANGE_UI_BIOMES_BAMBOO", "", ""},
      {20, "RANGE_UI_BIOMES_BAMBOO", "camp", "MINE_CAMP"},
      {21, "RANGE_UI_BIOMES_RED_ROCK", "", ""},
      {110, "RANGE_UI_BIOMES_SUMMIT", "camp", "MINE_CAMP"},
      {115, "RANGE_UI_BIOMES_SUMMIT", "ropeway", "MINE_ROPEWAY"},
      {120, "RANGE_UI_BIOMES_SUMMIT", "summit", "RANGE_SUMMIT_TITLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    on(c.floor);
    EXPECT_EQ(card.biome->text(), engine::tr(c.biome));
    EXPECT_EQ(card.floor->text(), engine::format(engine::tr("MINE_STATUS_FLOOR"), {c.floor}));
    EXPECT_EQ(card.landmark->visible(), *c.kind != '\0');
    if (*c.kind) {
      EXPECT_EQ(card.landmark->kind(), c.kind);
      EXPECT_EQ(card.landmark->description(), engine::tr(c.description));
    }
  }
  // The pictogram redraws only when its kind changes.
  on(115);
  const int redraws = card.landmark->redraws;
  on(115);
  EXPECT_EQ(card.landmark->redraws, redraws);
}

// The card's and the minimap's lines read in both languages, never as their keys.
TEST(RangeStatusTexts, TheFloorAndItsCountsReadInBothLanguages) {
  if (engine::translation_locales().empty()) engine::load_translations();
  for (const char* lang : {"zh_CN", "en"})
    for (const char* key :
         {"MINE_STATUS_FLOOR", "MINE_STATUS_ARROWS", "RANGE_UI_ENEMIES", "RANGE_UI_CHARGE"})
      EXPECT_NE(engine::tr_in(lang, key), key) << lang;
  EXPECT_EQ(engine::format(engine::tr_in("zh_CN", "MINE_STATUS_FLOOR"), {1}), "第1层");
  EXPECT_EQ(engine::format(engine::tr_in("en", "MINE_STATUS_FLOOR"), {1}), "Floor 1");
}

TEST_F(CardTest, TheAmmunitionRowShowsWithTheBowAndTheDrawStopsAtFull) {
  on(3);
  EXPECT_FALSE(card.ammo_row->visible()) << "no bow in hand";
  stage.weapon = "bow";
  struct Case {
    double draw_time;
    bool shown;
    int percent;
  };
  const Case cases[] = {{-1.0, false, 0}, {0.0, true, 0}, {0.425, true, 50},
                        {0.84, true, 98}, {3.0, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw_time);
    stage.draw_time = c.draw_time;
    card.refresh(stage, 7);
    EXPECT_TRUE(card.ammo_row->visible());
    EXPECT_TRUE(card.arrow_icon->visible());
    EXPECT_EQ(card.arrows->text(), engine::format(engine::tr("MINE_STATUS_ARROWS"), {7}));
    EXPECT_EQ(card.draw->visible(), c.shown);
    if (c.shown)
      EXPECT_EQ(card.draw->text(), engine::format(engine::tr("RANGE_UI_CHARGE"), {c.percent}));
  }
}

TEST_F(CardTest, TheRouteRowShowsARouteButNoLiftAndLooksTheIconUpOnce) {
  on(2, "ore");
  ASSERT_TRUE(card.route_row->visible());
  EXPECT_EQ(card.route_label->text(), Mining::route_name("ore"));
  EXPECT_EQ(card._branch_key, "ore");
  const int lookups = card.icon_lookups;
  on(3, "ore");
  EXPECT_EQ(card.icon_lookups, lookups);
  on(4, "hunt");
  EXPECT_EQ(card.icon_lookups, lookups + 1);
  EXPECT_EQ(card.route_label->text(), Mining::route_name("hunt"));
  on(5, "lift");
  EXPECT_FALSE(card.route_row->visible());
  on(1, "");
  EXPECT_FALSE(card.route_row->visible());
}

TEST_F(CardTest, TheContextRowHoldsTheCampAndTheEnemiesAndHidesWithNeither) {
  int camp_floor = 0;
  for (int d = 1; d < Mining::FLOOR_COUNT && !camp_floor; ++d)
    if (Encounters::camp(d) > 0) camp_floor = d;
  ASSERT_GT(camp_floor, 0);
  const int tier = Encounters::camp(camp_floor);
  on(camp_floor);
  EXPECT_TRUE(card.context_row->visible());
  EXPECT_EQ(card.camp->text(), engine::tr(std::string(Encounters::CAMPS()[std::size_t(tier)])));
  EXPECT_FALSE(card.enemies->visible());
  // An ordinary floor with two enemies left, then none.
  stage.tracks.resize(2);
  on(1);
  EXPECT_TRUE(card.context_row->visible());
  EXPECT_FALSE(card.camp->visible());
  EXPECT_EQ(card.enemies->text(), engine::format(engine::tr("RANGE_UI_ENEMIES"), {2}));
  stage.tracks.clear();
  on(1);
  EXPECT_FALSE(card.context_row->visible());
}

// On the real screen the HUD refresh counts both kinds of arrow in the pack and on the belt.
TEST_F(FloorTest, TheScreensCardCountsReedAndFangArrowsWithTheBowInHand) {
  fixed_village(2);
  climb_to(2);
  RangeExpedition& s = *screen;
  ASSERT_NE(s.header, nullptr);
  ASSERT_TRUE(player_add_item(sim(), "reed_arrow"));
  ASSERT_TRUE(player_add_item(sim(), "fang_arrow"));
  s.weapon = "bow";
  s.refresh_hud();
  EXPECT_TRUE(s.header->ammo_row->visible());
  EXPECT_EQ(s.header->arrows->text(), engine::format(engine::tr("MINE_STATUS_ARROWS"), {2}));
  EXPECT_EQ(s.header->floor->text(), engine::format(engine::tr("MINE_STATUS_FLOOR"), {2}));
  EXPECT_EQ(s.header->route_row->visible(), !s.trail_action->route.empty());
  s.weapon = "sword";
  s.refresh_hud();
  EXPECT_FALSE(s.header->ammo_row->visible());
}

}  // namespace
}  // namespace vellmar::testing
