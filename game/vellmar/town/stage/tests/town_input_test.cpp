// The player's pointer, keys and wheel on a real town stage: short clicks walk and drags do not,
// the rod casts at water outdoors only, right-button picks of residents (too far, the nearer of
// two), every shop's keeper met across the counter once a click has walked there, the dialogue's
// and the panel's keys, the pack and book keys, the hotbar keys and wheel,
// and the street camera's zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/input_event.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/tests/started_town.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar {
namespace {

using engine::InputEvent;
using engine::InputType;
using engine::tr;

struct TownInput : StartedTown {
  // The open square east of the well.
  static constexpr MapPoint OPEN{66.0, 37.0};
  std::vector<engine::Value> casts;
  // The game's commands bound to their keys, as the program binds them.
  engine::Input input;
  engine::Input::Scope input_scope{input};

  TownInput() {
    game::Controls::add_game_actions(input.map());
    town.host.begin_fishing = [this](const engine::Value& offer, engine::Vec3) {
      casts.push_back(offer);
    };
    stand(OPEN);
  }
  void stand(MapPoint p) {
    town.position_2d = p;
    town.click_walk.clear();
    town.camera_pose(true);
  }
  engine::ui::vec2 picture_size() const { return layer->map_view->size(); }
  // Where a world point shows on the picture.
  engine::ui::vec2 pixel_of(engine::Vec3 at) const {
    const engine::ui::vec2 s = picture_size();
    engine::Vec2 out;
    EXPECT_TRUE(engine::world_to_screen(town.lens(), at, s.x, s.y, out));
    return {out.x, out.y};
  }
  engine::ui::vec2 pixel_of(MapPoint p) const {
    return pixel_of(engine::Vec3{float(p.x), float(town.room ? 0.0 : town.height_at(p)), float(p.y)});
  }
  bool mouse(int button, bool pressed, engine::ui::vec2 at, bool ctrl = false) {
    InputEvent e;
    e.type = InputType::MOUSE_BUTTON;
    e.button = button;
    e.pressed = pressed;
    e.position = at;
    e.ctrl = ctrl;
    return town.on_map_input(e);
  }
  bool click(engine::ui::vec2 press, engine::ui::vec2 release) {
    mouse(engine::MOUSE_BUTTON_LEFT, true, press);
    return mouse(engine::MOUSE_BUTTON_LEFT, false, release);
  }
  bool key(int code) {
    InputEvent e;
    e.type = InputType::KEY;
    e.keycode = e.physical_keycode = code;
    e.pressed = true;
    return town.handle_input(e);
  }
  bool wheel(bool down, bool ctrl) {
    InputEvent e;
    e.type = InputType::MOUSE_BUTTON;
    e.button = down ? engine::MOUSE_BUTTON_WHEEL_DOWN : engine::MOUSE_BUTTON_WHEEL_UP;
    e.pressed = true;
    e.ctrl = ctrl;
    return town.handle_input(e);
  }
  void hold_rod() {
    ItemGridRecord& bar = v.player["hotbar"];
    ASSERT_TRUE(Grid::place(bar, "fishing_rod", Grid::next_id(bar), Grid::empty_cell(bar)));
    hotbar_select(v, 0);
    ASSERT_EQ(engine::get_text(hotbar_item(v), "item"), "fishing_rod");
  }
  // A walkable bank point with river water 1.2 to 2 units off, on the plane.
  std::optional<std::pair<MapPoint, MapPoint>> river_bank() const {
    for (double x = 2.0; x < 86.0; x += 0.5)
      for (double y = 2.0; y < 62.0; y += 0.5) {
        const MapPoint b{x, y};
        if (!walkable(town, b)) continue;
        for (const MapPoint d : {MapPoint{1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}}) {
          const MapPoint w{x + d.x, y + d.y};
          if (!walkable(town, w) && town.terrain->bed_height(w, true) < Terrain::WATERLINE - 0.05)
            return std::pair{b, w};
        }
      }
    return std::nullopt;
  }
};

TEST_F(TownInput, AShortClickWalksAndADragOfNinePixelsDoesNot) {
  // From the gate a step or two along the street.
  stand(TownStage::ARRIVAL);
  MapPoint goal = TownStage::ARRIVAL;
  for (double dx = 0.8; dx < 3.0 && !walkable(town, goal); dx += 0.2)
    goal = {TownStage::ARRIVAL.x - dx, TownStage::ARRIVAL.y};
  ASSERT_TRUE(walkable(town, goal));
  const engine::ui::vec2 at = pixel_of(goal);
  click(at, at + engine::ui::vec2{9.0f, 0.0f});
  EXPECT_FALSE(town.click_walk.active()) << "a drag of 9 px";
  click(at, at + engine::ui::vec2{6.0f, 0.0f});
  EXPECT_TRUE(town.click_walk.active());
  // Into a wall: no route, and the player is told.
  ASSERT_FALSE(town.structures.empty());
  const MapRect& house = town.structures.front();
  stand({house.left() - 1.0, house.top() + house.size.y / 2.0});
  const MapPoint inside{house.left() + 0.6, house.top() + house.size.y / 2.0};
  if (!walkable(town, inside)) {
    const engine::ui::vec2 p = pixel_of(inside);
    click(p, p);
    EXPECT_FALSE(town.click_walk.active());
    EXPECT_EQ(layer->message->text(), tr("CLICK_UNREACHABLE"));
  }
  // Held controls: no walking at all.
  town.panel_id = "ledger";
  stand(TownStage::ARRIVAL);
  EXPECT_FALSE(click(at, at));
  EXPECT_FALSE(town.click_walk.active());
}

TEST_F(TownInput, TheRodCastsAtWaterOnThePressAndOnlyOutdoors) {
  const auto bank = river_bank();
  ASSERT_TRUE(bank.has_value()) << "the river runs through the town";
  hold_rod();
  stand(bank->first);
  const engine::ui::vec2 water = pixel_of(engine::Vec3{float(bank->second.x), float(Terrain::WATERLINE),
                                                       float(bank->second.y)});
  mouse(engine::MOUSE_BUTTON_LEFT, true, water);
  ASSERT_EQ(casts.size(), 1u) << layer->message->text();
  EXPECT_FALSE(casts.front().contains("error"));
  mouse(engine::MOUSE_BUTTON_LEFT, false, water);
  EXPECT_FALSE(town.click_walk.active()) << "the release over water does not walk";
  // Walkable ground with the rod walks.
  casts.clear();
  const engine::ui::vec2 ground = pixel_of(bank->first);
  click(ground + engine::ui::vec2{0.0f, 30.0f}, ground + engine::ui::vec2{0.0f, 30.0f});
  EXPECT_TRUE(casts.empty());
  // In a room the rod never casts: every short click asks for a walk.
  ASSERT_TRUE(town.enter_room("home01"));
  town.camera_pose(true);
  const engine::ui::vec2 corner{4.0f, 4.0f};
  click(corner, corner);
  EXPECT_TRUE(casts.empty());
  EXPECT_EQ(layer->message->text(), tr("CLICK_UNREACHABLE"));
}

TEST_F(TownInput, ARightClickPicksTheNearerResidentAndRefusesOneTooFar) {
  ASSERT_TRUE(town.residents && town.residents->people.size() >= 2);
  // Grown-ups, so both stand equally tall.
  std::vector<int> adults;
  for (const TownResidentRecord& r : town.residents->people) {
    const auto& pupils = TownResidents::PUPILS();
    if (std::find(pupils.begin(), pupils.end(), r.id) == pupils.end()) adults.push_back(r.index);
  }
  ASSERT_GE(adults.size(), 2u);
  const auto mid = [this](MapPoint p) {
    const double h = town.height_at(p);
    const engine::ui::vec2 a = pixel_of(engine::Vec3{float(p.x), float(h), float(p.y)});
    const engine::ui::vec2 b =
        pixel_of(engine::Vec3{float(p.x), float(h + ResidentsView::FIGURE_HEIGHT), float(p.y)});
    return (a + b) * 0.5f;
  };
  // Two cells off and not across a stall: told to come closer, no talk.
  town.actor_points = {{adults[0], {OPEN.x + 2.0, OPEN.y}}};
  EXPECT_TRUE(mouse(engine::MOUSE_BUTTON_RIGHT, true, mid(town.actor_points.at(adults[0]))));
  EXPECT_EQ(layer->message->text(), tr("TOWN_WALK_CLOSER"));
  EXPECT_EQ(town.speaker_id, -1);
  // Two overlapping on the screen: the one whose feet are nearer the camera.
  const MapPoint front{OPEN.x + 0.6, OPEN.y + 0.6}, behind{OPEN.x + 0.5, OPEN.y + 0.5};
  town.actor_points = {{adults[0], behind}, {adults[1], front}};
  EXPECT_TRUE(mouse(engine::MOUSE_BUTTON_RIGHT, true, mid(front)));
  EXPECT_EQ(town.speaker_id, adults[1]);
}

TEST_F(TownInput, EveryCounterKeeperIsMetByAClickBeforeTheCounterThenTheRightButtonOrTheKey) {
  v.player["received_rod"] = true;  // the fish shop's keeper browses only after the first rod
  int shops = 0;
  for (const PlotRecord& plot : town.layout->plots) {
    if (plot.keeper.empty()) continue;
    SCOPED_TRACE(plot.id);
    // A minute of its hours with its keeper behind the counter.
    const auto [opens, closes] = town.shop_hours(plot.id);
    const auto minutes = [](const std::string& hhmm) {
      return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
    };
    int keeper = -1;
    for (int m = minutes(opens) + 15; m < minutes(closes) && keeper < 0; m += 30) {
      at_minute(m);
      if (town.room) town.leave_room(false);
      ASSERT_TRUE(town.enter_room(plot.id));
      refresh_residents(town, 0.0);
      keeper = town.shopkeeper();
    }
    if (keeper < 0 || !behind_counter(town, keeper)) continue;
    ++shops;
    stand(TownRoom::ENTRY);
    town.tick(1.0 / 60.0);
    const MapRect counter = town.room->counter_bounds;
    const MapPoint k = town.actor_points.at(keeper);
    const engine::ui::vec2 waist =
        pixel_of(engine::Vec3{float(k.x), float(ResidentsView::FIGURE_HEIGHT / 2), float(k.y)});
    const auto walk_on = [&] {
      for (int i = 0; i < 900 && town.click_walk.active(); ++i) town.tick(1.0 / 60.0);
      EXPECT_FALSE(town.click_walk.active());
    };
    // From the door the keeper is out of reach: the right button asks the player to come closer,
    // and a left click on the keeper walks toward the floor there, opening no talk.
    EXPECT_TRUE(mouse(engine::MOUSE_BUTTON_RIGHT, true, waist));
    EXPECT_EQ(layer->message->text(), tr("TOWN_WALK_CLOSER"));
    EXPECT_EQ(town.speaker_id, -1);
    EXPECT_TRUE(click(waist, waist));
    walk_on();
    EXPECT_EQ(town.speaker_id, -1) << "a walk opens no talk";
    // A click on the floor before the counter, at the keeper's place along it, walks there.
    stand(TownRoom::ENTRY);
    std::optional<MapPoint> front;
    for (const double gap : {0.4, 0.6, 0.8}) {
      const double x =
          std::clamp(k.x, counter.left() + TownRoom::FOOT, counter.right() - TownRoom::FOOT);
      const MapPoint p{x, counter.bottom() + gap};
      if (walkable(town, p)) {
        front = p;
        break;
      }
    }
    ASSERT_TRUE(front) << "the counter has a front to stand at";
    EXPECT_TRUE(click(pixel_of(*front), pixel_of(*front)));
    ASSERT_TRUE(town.click_walk.active());
    walk_on();
    EXPECT_LT(std::hypot(town.position_2d.x - front->x, town.position_2d.y - front->y), 0.2);
    // There the right button on the keeper talks across the counter, with the shop to browse.
    town.camera_pose(true);
    const MapPoint k2 = town.actor_points.at(keeper);
    const engine::ui::vec2 waist2 =
        pixel_of(engine::Vec3{float(k2.x), float(ResidentsView::FIGURE_HEIGHT / 2), float(k2.y)});
    EXPECT_TRUE(mouse(engine::MOUSE_BUTTON_RIGHT, true, waist2));
    EXPECT_EQ(town.speaker_id, keeper);
    EXPECT_EQ(town.speaker_shop, plot.id);
    town.end_conversation();
    box->dismiss();
    for (int i = 0; i < 60 && box->visible(); ++i) frame();
    // And the prompt names the keeper, whom the interact key talks to.
    town.tick(1.0 / 60.0);
    EXPECT_EQ(engine::get_text(town.old_prompt, "kind"), "talk");
    EXPECT_EQ(engine::get_int(town.old_prompt, "id", -1), keeper);
    EXPECT_TRUE(key(engine::KEY_X));
    EXPECT_EQ(town.speaker_id, keeper);
    town.end_conversation();
    box->dismiss();
    for (int i = 0; i < 60 && box->visible(); ++i) frame();
    town.leave_room(false);
  }
  EXPECT_GE(shops, 6) << "the shops with a keeper on duty behind the counter";
}

TEST_F(TownInput, TheDialoguesKeysThePanelsEscapeAndTheInteractKeyInAFade) {
  // The interact key in a story's fade with no page yet: nothing.
  town.old_prompt = target("quest_board");
  town._story_in_fade = true;
  EXPECT_FALSE(key(engine::KEY_X));
  EXPECT_TRUE(town.panel_id.empty());
  town._story_in_fade = false;
  // Esc on a desk's page closes it.
  town.hunter_desk({}, true);
  ASSERT_TRUE(box->visible());
  EXPECT_TRUE(key(engine::KEY_ESCAPE));
  EXPECT_TRUE(!box->visible() || box->closing());
  for (int i = 0; i < 120 && box->visible(); ++i) frame();
  ASSERT_FALSE(box->visible());
  // Esc on a sheet closes the panel; E does too.
  for (const int k : {int(engine::KEY_ESCAPE), int(engine::KEY_E)}) {
    town.visit(target("door", "yard"));
    ASSERT_FALSE(town.panel_id.empty());
    EXPECT_TRUE(key(k));
    EXPECT_TRUE(town.panel_id.empty());
  }
  // Esc on a story's page goes on to its next page.
  v.player["training"] = "guided";
  town.play_town_story("S21");
  for (int i = 0; i < 200 && !(box->visible() && box->line()); ++i) frame();
  ASSERT_TRUE(town.playing_story);
  ASSERT_TRUE(box->visible());
  const std::size_t left = box->pending().size();
  EXPECT_TRUE(key(engine::KEY_ESCAPE));
  EXPECT_TRUE(box->pending().size() < left || !town.playing_story || box->closing());
  for (int i = 0; i < 60 && town.playing_story; ++i) {
    box->finish_reveal();
    box->advance();
    for (int f = 0; f < 40 && town.playing_story && !box->visible(); ++f) frame();
  }
  for (int i = 0; i < 200 && (town.playing_story || box->visible()); ++i) frame();
  ASSERT_FALSE(town.playing_story);
  // Esc on a talk's page ends the talk.
  town.speak(0, false);
  frame();
  ASSERT_EQ(town.speaker_id, 0);
  ASSERT_TRUE(box->visible());
  EXPECT_TRUE(key(engine::KEY_ESCAPE));
  frame();
  EXPECT_EQ(town.speaker_id, -1);
}

TEST_F(TownInput, PackAndBookKeysHotbarKeysAndTheWheel) {
  // E and B: the pack with no page open, and close an open page.
  for (const int k : {int(engine::KEY_E), int(engine::KEY_B)}) {
    packs = 0;
    page.clear();
    EXPECT_TRUE(key(k));
    EXPECT_EQ(packs, 1);
    page = "科技";
    tabs.clear();
    EXPECT_TRUE(key(k));
    EXPECT_EQ(tabs, std::vector<std::string>{""});
  }
  // The shortcut keys.
  const struct {
    int key;
    const char* page;
  } shortcuts[] = {{engine::KEY_J, "任务"}, {engine::KEY_F, "任务"}, {engine::KEY_M, "地图"},
                   {engine::KEY_T, "科技"}};
  for (const auto& s : shortcuts) {
    page.clear();
    tabs.clear();
    EXPECT_TRUE(key(s.key));
    EXPECT_EQ(tabs, std::vector<std::string>{s.page});
  }
  page.clear();
  // 0, minus and equals: the tenth to twelfth slots, an empty hand told.
  const struct {
    int key, slot;
  } slots[] = {{engine::KEY_1, 0}, {engine::KEY_0, 9}, {engine::KEY_MINUS, 10}, {engine::KEY_EQUAL, 11}};
  for (const auto& s : slots) {
    EXPECT_TRUE(key(s.key));
    EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), s.slot);
    EXPECT_EQ(layer->message->text(), tr("TOWN_EMPTY_HAND"));
  }
  // The wheel turns the hotbar, wrapping; with Ctrl outdoors it zooms within its bounds.
  EXPECT_TRUE(wheel(true, false));
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 0);
  EXPECT_TRUE(wheel(false, false));
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 11);
  const double zoom = town.zoom;
  EXPECT_TRUE(wheel(true, true));
  EXPECT_NEAR(town.zoom, zoom + 0.8, 1e-9);
  for (int i = 0; i < 20; ++i) wheel(true, true);
  EXPECT_DOUBLE_EQ(town.zoom, TownStage::MAX_ZOOM);
  for (int i = 0; i < 20; ++i) wheel(false, true);
  EXPECT_DOUBLE_EQ(town.zoom, TownStage::MIN_ZOOM);
  // In a room Ctrl with the wheel still turns the hotbar.
  ASSERT_TRUE(town.enter_room("home01"));
  EXPECT_TRUE(wheel(true, true));
  EXPECT_DOUBLE_EQ(town.zoom, TownStage::MIN_ZOOM);
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 0);
}

}  // namespace
}  // namespace vellmar
