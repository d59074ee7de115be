// The reward chest and the boon cards on a real floor: the chest's place and tap test, the
// offer's ranks and badges, taking a card, the owned list, the panel's keys, gamepad and layout
// down to a tiny box, and the whole path from the last enemy to a boon with the minimap beside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/tests/floor_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/ui/range_expedition/trail_choices.hpp"

namespace vellmar::testing {
namespace {

using vec2 = engine::ui::vec2;

struct BoonTest : FloorTest {
  TrailAction& trail() { return *screen->trail_action; }
  // Beats every enemy of the floor the way a fight does, the last one bringing the chest.
  void win_floor() {
    while (!screen->tracks.empty()) {
      RangeExpedition::FloorEnemyRecord last = screen->tracks.back();
      screen->_defeat(last);
    }
  }
  // The screen is the scene's book and the hero stands beside the waiting chest, so it may be
  // opened; without a chest the hero stays put.
  void at_chest() {
    scene->village_book = screen;
    if (screen->chest.available())
      screen->pos = {screen->chest.point.x, screen->chest.point.y + 1.0};
  }
  // Ranks held today from floors far above (one floor per rank).
  void hold(const std::vector<std::pair<std::string, int>>& ranks) {
    engine::Value boons = engine::Value::object();
    int floor = 101;
    for (const auto& [key, rank] : ranks)
      for (int i = 0; i < rank; ++i) boons[std::to_string(floor++)] = key;
    Mining::survey(sim())["boons"] = boons;
    trail().refresh();
  }
  // Frames until the dialogue box has slid away and the panel is freed.
  void settle() {
    for (int i = 0; i < 40 && screen->dialogue->visible(); ++i) frame(0.05);
    frame(0.05);
  }
  static std::string badge(const TrailChoices& p, std::size_t i) {
    return p.parts[i].badge_text->text();
  }
};

TEST_F(BoonTest, CardTotalsDropTrailingZeros) {
  climb_to(1);
  struct Case {
    const char* key;
    int rank;
    const char* total;
  };
  const Case cases[] = {{"stride", 1, "3"},    {"reach", 3, "0.6"},  {"resolve", 3, "0.15"},
                        {"grace", 1, "0.02"},  {"guard", 1, "10"},   {"edge", 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const BoonCardRecord card = trail()._card(c.key, c.rank);
    std::string upper = c.key;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(card.title, engine::tr("TRAIL_GIFT_" + upper + "_NAME"));
    EXPECT_NE(card.title, "TRAIL_GIFT_" + upper + "_NAME") << "translated";
    EXPECT_EQ(card.hint, engine::format(engine::tr("TRAIL_BOON_" + upper), {std::string(c.total)}));
    EXPECT_EQ(card.text, card.title + "  " + card.hint);
    EXPECT_EQ(card.rank, c.rank);
  }
}

TEST_F(BoonTest, TheOfferShowsTheRankAfterTakingAndUniqueBoonsOneOfOne) {
  climb_to(1);
  // Every boon that can climb held at rank 3; the two unique ones not held.
  std::vector<std::pair<std::string, int>> ranks;
  for (const auto& b : TrailBoons::STEP)
    if (TrailBoons::limit(b.key) > 1) ranks.emplace_back(std::string(b.key), 3);
  hold(ranks);
  // Nothing before the floor is won.
  at_chest();
  trail().open_chest();
  EXPECT_EQ(trail().panel(), nullptr) << "no three cards on an unwon floor";
  win_floor();
  ASSERT_TRUE(screen->chest.available());
  at_chest();
  trail().open_chest();
  TrailChoices* offer = trail().panel();
  ASSERT_NE(offer, nullptr);
  ASSERT_EQ(offer->cards.size(), 3u);
  EXPECT_EQ(offer->actions.size(), 4u) << "three cards and the closing button";
  EXPECT_EQ(screen->dialogue->entries().size(), 4u);
  EXPECT_EQ(screen->dialogue->entries().back().text, engine::tr("TRAIL_CARD_STAY"));
  EXPECT_EQ(screen->dialogue->heading(), engine::tr("TRAIL_BOON_CHOOSE"));
  const std::vector<std::string> offered =
      TrailBoons::offers(Mining::survey(sim()), screen->depth);
  for (std::size_t i = 0; i < 3; ++i) {
    const BoonCardRecord& card = offer->cards[i];
    SCOPED_TRACE(card.key);
    EXPECT_EQ(card.key, offered[i]) << "in the offer's order";
    EXPECT_EQ(offer->actions[i]->name(), "TrailChoice" + std::to_string(i));
    if (TrailBoons::limit(card.key) == 1) {
      EXPECT_EQ(card.rank, 1);
      EXPECT_EQ(badge(*offer, i), engine::tr("TRAIL_BOON_NEW") + "  1/1");
    } else {
      EXPECT_EQ(card.rank, 4);
      EXPECT_EQ(badge(*offer, i), engine::format(engine::tr("TRAIL_BOON_UP"), {3, 4}));
      EXPECT_EQ(card.hint, trail()._card(card.key, 4).hint) << "the rank-4 total";
    }
  }
}

TEST_F(BoonTest, TakingACardClaimsItNotesItAndTakesTheChest) {
  climb_to(1);
  win_floor();
  ASSERT_TRUE(screen->minimap->chest_waiting);
  EXPECT_FALSE(trail().visible()) << "no boon yet today";
  at_chest();
  trail().open_chest();
  TrailChoices* offer = trail().panel();
  ASSERT_NE(offer, nullptr);
  const std::string key = offer->cards[0].key;
  offer->choose(0);
  EXPECT_EQ(engine::get_int(trail().levels, key), 1);
  EXPECT_TRUE(trail().claimed(screen->depth));
  EXPECT_TRUE(trail().visible());
  EXPECT_EQ(trail().text(), engine::format(engine::tr("TRAIL_BOON_COUNT"), {1}));
  EXPECT_EQ(screen->note->text(),
            trail()._card(key, 1).text + "\n" + engine::tr("TRAIL_BOON_DURATION"));
  EXPECT_FALSE(screen->chest.available());
  EXPECT_FALSE(screen->minimap->chest_waiting);
  EXPECT_TRUE(screen->dialogue->closing());
  // A second choice while the box closes does nothing.
  offer->choose(1);
  EXPECT_EQ(engine::get_int(trail().levels, offer->cards[1].key),
            offer->cards[1].key == key ? 1 : 0);
  settle();
  EXPECT_EQ(trail().panel(), nullptr) << "freed with the box";
  // The chest's mesh shrinks away.
  for (int i = 0; i < 10; ++i) screen->tick_floor(0.05);
  int chests = 0;
  screen->viewport3->world.each(
      [&](engine::NodeId, const engine::Node3D& n) { chests += n.name == "TrailChest"; });
  EXPECT_EQ(chests, 0);
}

TEST_F(BoonTest, LeavingTheOfferKeepsTheChestAndStaleChoicesDoNothing) {
  climb_to(1);
  win_floor();
  at_chest();
  struct Case {
    const char* name;
    std::function<void(TrailChoices&)> leave;
  };
  const Case cases[] = {
      {"stay button", [](TrailChoices& p) { p.actions.back()->pressed.emit(); }},
      {"pad B", [](TrailChoices& p) { EXPECT_TRUE(p.handle_pad_button(engine::PAD_BUTTON_B, true)); }},
      {"cancel", [](TrailChoices& p) { p.cancel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trail().open_chest();
    TrailChoices* offer = trail().panel();
    ASSERT_NE(offer, nullptr);
    c.leave(*offer);
    settle();
    EXPECT_TRUE(screen->chest.available());
    EXPECT_FALSE(trail().claimed(screen->depth));
  }
  // A card chosen after the hero walked out of reach does nothing and keeps the panel.
  trail().open_chest();
  TrailChoices* offer = trail().panel();
  ASSERT_NE(offer, nullptr);
  screen->pos = {screen->chest.point.x, screen->chest.point.y + 6.0};  // out of reach
  offer->choose(0);
  EXPECT_FALSE(trail().claimed(screen->depth));
  EXPECT_TRUE(screen->dialogue->visible());
  EXPECT_FALSE(screen->dialogue->closing());
}

TEST_F(BoonTest, TheOwnedListRunsInKeyOrderAndGrowsFrom282To598) {
  climb_to(1);
  hold({{"boss", 2}, {"dodge", 1}, {"stride", 4}});
  trail().open_choices();
  TrailChoices* list = trail().panel();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->review);
  ASSERT_EQ(list->cards.size(), 3u);
  EXPECT_EQ(list->cards[0].key, "stride");
  EXPECT_EQ(list->cards[1].key, "dodge");
  EXPECT_EQ(list->cards[2].key, "boss");
  EXPECT_EQ(list->cards[0].rank, 4);
  EXPECT_EQ(screen->dialogue->entries().size(), 1u) << "only the closing entry";
  const auto level = [&](std::size_t row) {
    return static_cast<engine::ui::Label*>(
               list->rows->child(row)->find_child("Level", true))->text();
  };
  EXPECT_EQ(level(0), engine::format(engine::tr("TRAIL_BOON_LEVEL"), {4}));
  EXPECT_EQ(level(1), "1/1");
  EXPECT_EQ(list->actions.front(), list->actions.back()) << "the closing button alone";
  screen->dialogue->dismiss();
  settle();
  // The sheet's height by the number of rows.
  struct Case {
    int rows;
    float height;
  };
  const Case cases[] = {{1, 282.0f}, {2, 354.0f}, {5, 570.0f}, {6, 598.0f}, {17, 598.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    std::vector<std::pair<std::string, int>> ranks;
    for (int i = 0; i < c.rows; ++i) ranks.emplace_back(std::string(TrailBoons::STEP[i].key), 1);
    hold(ranks);
    trail().open_choices();
    ASSERT_NE(trail().panel(), nullptr);
    EXPECT_FLOAT_EQ(trail().panel()->sheet->size().y, c.height);
    screen->dialogue->dismiss();
    settle();
  }
}

TEST_F(BoonTest, ThePanelAnswersKeysAndPadAndTheHintFollowsTheInputMode) {
  climb_to(1);
  win_floor();
  at_chest();
  trail().open_chest();
  TrailChoices* offer = trail().panel();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->actions[0]->has_focus()) << "the first card";
  // Right and down go on, left and up back, wrapping over the closing button.
  struct Step {
    int button;
    int focus;
  };
  const Step steps[] = {{engine::PAD_BUTTON_DPAD_RIGHT, 1}, {engine::PAD_BUTTON_DPAD_DOWN, 2},
                        {engine::PAD_BUTTON_DPAD_RIGHT, 3}, {engine::PAD_BUTTON_DPAD_RIGHT, 0},
                        {engine::PAD_BUTTON_DPAD_LEFT, 3},  {engine::PAD_BUTTON_DPAD_UP, 2}};
  for (const Step& s : steps) {
    EXPECT_TRUE(offer->handle_pad_button(s.button, true));
    EXPECT_TRUE(offer->actions[std::size_t(s.focus)]->has_focus()) << s.focus;
  }
  EXPECT_FALSE(offer->handle_pad_button(engine::PAD_BUTTON_X, true));
  EXPECT_FALSE(offer->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, false)) << "presses only";
  // The hint reads the input mode, and follows a change while the panel is open.
  EXPECT_EQ(offer->hint->text(), engine::tr("TRAIL_CARD_KEYS"));
  game::Controls::state().mode = game::Controls::PAD;
  game::Controls::changed().emit();
  EXPECT_EQ(offer->hint->text(), engine::tr("TRAIL_CARD_PAD"));
  game::Controls::state().mode = game::Controls::TOUCH;
  game::Controls::changed().emit();
  EXPECT_EQ(offer->hint->text(), engine::tr("TRAIL_CARD_TOUCH"));
  game::Controls::state().mode = game::Controls::KEYBOARD;
  game::Controls::changed().emit();
  // A chooses the focused card.
  const std::string key = offer->cards[2].key;
  EXPECT_TRUE(offer->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_EQ(engine::get_int(trail().levels, key), 1);
}

TEST_F(BoonTest, InATinyBoxNothingGoesNegativeAndKeysAndPadStillAnswer) {
  climb_to(1);
  win_floor();
  at_chest();
  gui.set_window_size({300.0f, 200.0f});
  gui.layout();
  ASSERT_LE(screen->dialogue->size().x, 300.0f);
  for (bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "owned" : "offer");
    if (owned) {
      hold({{"stride", 2}, {"grace", 1}});
      trail().open_choices();
    } else {
      trail().open_chest();
    }
    TrailChoices* p = trail().panel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->compact());
    std::vector<const engine::ui::Control*> parts = {p->sheet, p->intro};
    for (auto* b : p->actions) parts.push_back(b);
    for (const auto& c : p->parts) {
      parts.push_back(c.landscape);
      parts.push_back(c.title);
      parts.push_back(c.hint);
      parts.push_back(c.badge);
    }
    if (p->list) parts.push_back(p->list);
    for (const engine::ui::Control* x : parts) {
      EXPECT_GE(x->size().x, 0.0f) << x->name();
      EXPECT_GE(x->size().y, 0.0f) << x->name();
    }
    frame(0.05);  // drawn once at this size
    EXPECT_TRUE(p->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true));
    // Escape cancels.
    engine::InputEvent esc = engine::InputEvent::key(engine::KEY_ESCAPE, true);
    tree.input(esc);
    EXPECT_TRUE(screen->dialogue->closing());
    settle();
  }
  EXPECT_TRUE(screen->chest.available());
}

TEST_F(BoonTest, TheChestStandsAtTheFirstFreePlaceAndIsHitWithin18Pixels) {
  climb_to(1);
  const MapPoint gate = screen->gate;
  const MapPoint places[] = {{gate.x - 1.38, gate.y + 1.08}, {gate.x + 1.38, gate.y + 1.08},
                             {gate.x - 0.78, gate.y + 1.55}, {gate.x + 0.78, gate.y + 1.55}};
  clear_floor(screen->pos);
  // Boulders on the first n places: the chest takes the next, or 1 toward the floor's inside.
  for (int blocked = 0; blocked <= 4; ++blocked) {
    SCOPED_TRACE(blocked);
    screen->boulders.clear();
    for (int i = 0; i < blocked; ++i) {
      RangeExpedition::FloorBoulderRecord b;
      b.p = places[i];
      screen->boulders.push_back(b);
    }
    screen->chest.reset();
    screen->chest.spawn(*screen);
    ASSERT_TRUE(screen->chest.available());
    const MapPoint want = blocked < 4 ? places[blocked] : MapPoint{gate.x, gate.y + 1.0};
    bool free_anyway = false;
    if (blocked < 4 && !(screen->nav_clear(want) && !screen->land.blocked(want, 0.5)))
      free_anyway = true;  // the floor itself blocks that place: skip the exact check
    if (!free_anyway) {
      EXPECT_NEAR(screen->chest.point.x, want.x, 1e-9);
      EXPECT_NEAR(screen->chest.point.y, want.y, 1e-9);
    }
    // A second spawn keeps the chest where it stands.
    const MapPoint at = screen->chest.point;
    screen->chest.spawn(*screen);
    EXPECT_EQ(screen->chest.point, at);
  }
  // Seen from far out, 0.5 along the view is a few pixels, but 18 still hit.
  screen->camera.ortho_height = 400.0f;
  const engine::Node3D* body = screen->viewport3->world.node(screen->chest.body);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->name, "TrailChest");
  const vec2 view = screen->viewport3->size();
  engine::Vec2 c;
  ASSERT_TRUE(engine::world_to_screen(
      screen->camera,
      engine::translation_of(body->transform) + engine::Vec3{0.0f, 0.24f, 0.0f}, view.x, view.y,
      c));
  EXPECT_TRUE(screen->chest.hit(*screen, {c.x + 18.0f, c.y}));
  EXPECT_TRUE(screen->chest.hit(*screen, {c.x, c.y - 17.5f}));
  EXPECT_FALSE(screen->chest.hit(*screen, {c.x + 19.0f, c.y}));
  // Gone, nothing hits and collecting does nothing.
  screen->chest.reset();
  EXPECT_FALSE(screen->chest.hit(*screen, {c.x, c.y}));
  screen->chest.collect(*screen);
  EXPECT_FALSE(screen->chest.available());
}

TEST_F(BoonTest, OnARealFloorTheLastEnemyBringsTheChestAndTheMinimapRevealsTheWalk) {
  climb_to(1);
  RangeMinimap& map = *screen->minimap;
  EXPECT_FALSE(map.chest_waiting);
  EXPECT_FALSE(screen->chest.available());
  const int first = map.percent();
  EXPECT_GT(first, 0) << "the entry's forced reveal";
  // The hero walks up the floor on the frame loop; the fog clears behind.
  scene->village_book = screen;
  screen->pos = screen->retreat;
  const MapPoint goal = screen->gate;
  for (int i = 0; i < 40; ++i) {
    const double t = (i + 1) / 40.0;
    screen->pos = {screen->retreat.x + (goal.x - screen->retreat.x) * t,
                   screen->retreat.y + (goal.y - screen->retreat.y) * t};
    screen->step(1.0 / 60.0);
  }
  EXPECT_GT(map.percent(), first);
  EXPECT_LE(map.percent(), 100);
  EXPECT_TRUE(map.is_revealed(goal, true));
  // The fight ends: the last enemy brings the chest beside the gate, marked on the map.
  win_floor();
  ASSERT_TRUE(screen->chest.available());
  EXPECT_TRUE(map.chest_waiting);
  EXPECT_LT(std::hypot(screen->chest.point.x - goal.x, screen->chest.point.y - goal.y), 2.0);
  // Walk to it, open it, take a boon.
  screen->pos = {screen->chest.point.x, screen->chest.point.y + 1.0};
  ASSERT_TRUE(screen->can_open_chest());
  trail().open_chest();
  ASSERT_NE(trail().panel(), nullptr);
  ASSERT_TRUE(screen->dialogue_visible());
  trail().panel()->choose(0);
  EXPECT_TRUE(trail().claimed(1));
  EXPECT_FALSE(screen->chest.available());
  EXPECT_FALSE(map.chest_waiting);
  settle();
  // Explored ground can be walked to from the expanded map; it then folds away. The exit's side
  // of the rockfall row (the entry lies beyond its unbroken stones, out of a walk's reach).
  screen->toggle_map_size();
  ASSERT_TRUE(map.expanded);
  ASSERT_TRUE(map.is_revealed(screen->gate));
  map.travel_requested(screen->gate);
  EXPECT_TRUE(screen->click_walk.active());
  EXPECT_FALSE(map.expanded);
}

}  // namespace
}  // namespace vellmar::testing
