// The town as the player sees it from the village scene: the trip puts the town's layer over the
// covered village with its picture, its belt, its vitals and its shortcut dock; the quest pin in
// the streets lands on the town's picture through the town's lens; the gift picker's goods named
// by the item card and one given; diners and pupils seated; the way home hides it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "framework/runtime/frame_clock.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/scene/tests/offscreen_gl.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/scene/hud/scene_quest_target.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/pack/gift_picker.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

struct TownView : SceneTest {
  void SetUp() override {
    mount();
    sim().player["training"] = "skip";
    sim().player["stamina"] = 63.0;
    frame(0.0);
    scene->VillageScene::enter_town(false);
    frame(0.05);
  }
  // Where the town's lens puts a point at a height on the town's picture.
  engine::ui::vec2 on_picture(MapPoint p, double height) const {
    const TownStage& town = *scene->town;
    const engine::ui::vec2 s = town.map_view()->size();
    const engine::Mat4 vp = engine::multiply(engine::projection_matrix(town.lens(), s.x / s.y),
                                             engine::view_matrix(town.lens()));
    const float* a = vp.m;
    const float x = float(p.x), y = float(height), z = float(p.y);
    const float w = a[3] * x + a[7] * y + a[11] * z + a[15];
    const float nx = (a[0] * x + a[4] * y + a[8] * z + a[12]) / w;
    const float ny = (a[1] * x + a[5] * y + a[9] * z + a[13]) / w;
    return {(nx + 1.0f) * 0.5f * s.x, (1.0f - ny) * 0.5f * s.y};
  }
};

TEST_F(TownView, TheTripShowsTheTownsLayerWithItsPictureBeltVitalsAndDock) {
  TownStage& town = *scene->town;
  TownLayer* layer = town.layer;
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->is_visible_in_tree());
  EXPECT_EQ(layer->z_index(), TownLayer::LEVEL);
  EXPECT_EQ(layer->parent(), static_cast<engine::Node*>(scene)) << "over the covered village";
  EXPECT_TRUE(layer->map_view->is_visible_in_tree());
  // The ground around the gate is in the town's world, the hero standing on it.
  ASSERT_NE(town.terrain_nodes, nullptr);
  EXPECT_GE(town.terrain_nodes->ground_nodes(), 9);
  EXPECT_TRUE(town.terrain_nodes->chunk_visible({5, 2}));
  // The belt lays itself out in the town's layer; the vitals tell the player's stamina.
  ASSERT_NE(town.belt, nullptr);
  EXPECT_EQ(town.belt->parent(), layer);
  EXPECT_TRUE(town.belt->is_visible_in_tree());
  EXPECT_TRUE(layer->vital_hud->is_visible_in_tree());
  EXPECT_EQ(layer->vital_hud->painted_stamina(), 63);
  // The scene's notice dots find the town's books on its dock.
  ASSERT_EQ(scene->town_dock, layer->shortcut_dock);
  EXPECT_EQ(scene->town_dock->child_count(), 5u);
  EXPECT_TRUE(layer->shortcut_dock->is_visible_in_tree());

  // The tracked quest's card stays over the town's picture.
  frame(0.05);
  EXPECT_GT(scene->tracked_quest_hud->z_index(), layer->z_index());

  // A spread arrival's pre-baked houses load in the background, polled on the tree's frames.
  ASSERT_NE(town.frame_clock, nullptr);
  bool polled = false;
  town.frame_clock->next_frame([&] { polled = true; });
  frame(0.016);
  EXPECT_TRUE(polled);

  // Walking the streets, the hero's steps are heard; standing, none.
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  const int before = scene->town_footsteps;
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_EQ(scene->town_footsteps, before) << "no steps while standing";
  scene->movement = [] { return engine::ui::vec2{0.0f, -1.0f}; };
  for (int i = 0; i < 40; ++i) frame(0.05);
  scene->movement = nullptr;
  EXPECT_GE(scene->town_footsteps, before + 2) << "two seconds of walking";

  scene->return_from_town();
  EXPECT_FALSE(layer->is_visible_in_tree());
  EXPECT_FALSE(town.belt->is_visible_in_tree());
}

TEST_F(TownView, TheTownsPictureHandsItsCutAwaysToTheRendererThatDrawsIt) {
  // The trees and houses before the hero open only once their circles are on the GPU.
  OffscreenGl gl;
  if (!gl) GTEST_SKIP() << "no GL ES 3 context here: " << gl.error;
  TownStage& town = *scene->town;
  ASSERT_FALSE(town.arriving());
  gui.layout();
  frame(0.05);
  ASSERT_GT(town.layer->map_view->size().x, 2.0f);
  town.layer->map_view->render_picture(gl.renderer());
  ASSERT_FALSE(town.foliage_cutaway.bound().empty()) << "the town's trees and bamboo see through";
  ASSERT_FALSE(town.foliage_cutaway.circles().empty()) << "a circle round the hero";
  const engine::TextureId circles = town.foliage_cutaway.texture().id();
  EXPECT_NE(circles, 0u);
  const engine::NodeId tree = town.foliage_cutaway.bound().front();
  const engine::Node3D* n = town.world.node(tree);
  ASSERT_NE(n, nullptr);
  int reading = 0;
  for (const auto& copy : n->surface_overrides) {
    if (!copy) continue;
    const auto at = copy->textures.find("actor_circles");
    ASSERT_NE(at, copy->textures.end());
    EXPECT_EQ(at->second, circles);
    ++reading;
  }
  EXPECT_GT(reading, 0);
}

TEST_F(TownView, TheWayHomeComesBackWithThePlayerInTheMiddleOfTheVillageView) {
  // A pan left over from before the trip, and the return spot west of the land on the town path.
  scene->pan = {-260.0f, 140.0f};
  scene->return_from_town();
  ASSERT_NE(scene->world, nullptr);
  const auto off_centre = [&] {
    const MapPoint at = Land::iso({engine::get_real(sim().player, "x"),
                                   engine::get_real(sim().player, "y")});
    const double s = scene->world->scale;
    // Where the village view frames the player: across the middle, a little above it.
    const engine::ui::vec2 area = scene->map_frame->size();
    return std::hypot(scene->world->position.x + at.x * s - 0.5 * area.x,
                      scene->world->position.y + at.y * s - 0.47 * area.y);
  };
  ASSERT_LT(engine::get_real(sim().player, "x"), 0.0) << "the return spot is off the land";
  EXPECT_LT(off_centre(), 1.0);
  // The camera stays on him as the frames follow.
  for (int i = 0; i < 10; ++i) frame(0.05);
  EXPECT_LT(off_centre(), 1.0);
}

TEST_F(TownView, AQuestPinInTheStreetsLandsOnTheTownsPicture) {
  TownStage& town = *scene->town;
  town.layer->layout({1280.0f, 720.0f});  // as the window lays the scene out
  ASSERT_EQ(town.map_view()->size(), engine::ui::vec2(1280.0f, 720.0f));
  QuestPin pin;
  pin.region = "city";
  pin.p = {80.0, 44.0};
  pin.title = "Quest";
  scene->quest_target = [pin](Village&) { return pin; };
  scene->quest_card->waypoint_time = 0.0;
  scene->update_waypoint(0.02);
  ASSERT_TRUE(scene->waypoint->active);
  EXPECT_EQ(scene->waypoint_shown.host, town.map_view());
  EXPECT_EQ(scene->waypoint->z_index(), TownLayer::LEVEL + 1);
  // Where the town's lens puts the point on the picture, the ground's height included.
  const engine::ui::vec2 expected = on_picture(pin.p, town.height_at(pin.p) + pin.height);
  EXPECT_NEAR(scene->waypoint_shown.point.x, expected.x, 0.5f);
  EXPECT_NEAR(scene->waypoint_shown.point.y, expected.y, 0.5f);
}

TEST_F(TownView, AResidentsPinFollowsHerDayAndInTheRoomPointsAtHer) {
  TownStage& town = *scene->town;
  town.layer->layout({1280.0f, 720.0f});
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  ASSERT_NE(town.residents, nullptr);
  const TownResidentRecord* who = town.residents->find("home02_0");
  ASSERT_NE(who, nullptr);
  // The middle of her time in the fishing hut.
  int first = -1, last = -1;
  for (int m = 0; m < 1440; ++m) {
    const std::optional<TownPoseRecord> pose = TownResidents::position(*who, m);
    if (pose && pose->room == "fish") {
      if (first < 0) first = m;
      last = m;
    }
  }
  ASSERT_GE(first, 0) << "she works at the fishing hut";
  sim().clock = std::floor(sim().clock) + (first + last) / 2.0 / 1440.0;
  // Her weekly commission tracked: the pin goes to her.
  Quests::state(sim())["active"]["weekly"] = {{"id", "weekly_radish"}, {"due", sim().day},
                                              {"start", 0}};
  Quests::state(sim())["tracked"] = "weekly";
  Quests::state(sim())["tracked_manual"] = true;
  const std::optional<QuestPin> pin = scene_quest_target(*scene);
  ASSERT_TRUE(pin.has_value());
  EXPECT_EQ(pin->npc, "home02_0");
  EXPECT_EQ(pin->site, "fish") << "where she is, not her home";
  const PlotRecord* hut = town.layout->plots.find("fish");
  ASSERT_NE(hut, nullptr);
  EXPECT_EQ(pin->p, (MapPoint{double(hut->door.x), double(hut->door.y)}));
  // In the hut the marker stands over her, not at the way out.
  ASSERT_TRUE(town.enter_room("fish"));
  scene->quest_card->waypoint_time = 0.0;
  frame(0.02);
  frame(0.02);
  const auto drawn = town.actor_points.find(who->index);
  ASSERT_NE(drawn, town.actor_points.end()) << "she is drawn in the room";
  ASSERT_TRUE(scene->waypoint->active);
  EXPECT_EQ(scene->waypoint_shown.title, pin->label);
  EXPECT_NE(scene->waypoint_shown.title, engine::tr("TOWN_LEAVE_ROOM"));
  const engine::ui::vec2 expected = on_picture(drawn->second, 1.0);
  EXPECT_NEAR(scene->waypoint_shown.point.x, expected.x, 0.5f);
  EXPECT_NEAR(scene->waypoint_shown.point.y, expected.y, 0.5f);
}


TEST_F(TownView, AShopsDoorCounterAndClosedHoursReachThePlayer) {
  TownStage& town = *scene->town;
  TownLayer& layer = *town.layer;
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  const auto heard = [&](const char* id) {
    return std::count_if(scene->heard.begin(), scene->heard.end(),
                         [id](const ProbeScene::Heard& h) { return h.id == id; });
  };
  const auto at_minute = [&](double m) { sim().clock = std::floor(sim().clock) + m / 1440.0; };
  const PlotRecord* smith = town.layout->plots.find("smith");
  ASSERT_NE(smith, nullptr);
  // Before the smith opens: his door is named, and going in tells the hours.
  at_minute(420);
  town.position_2d = {double(smith->door.x), double(smith->door.y)};
  frame(0.02);
  EXPECT_TRUE(layer.prompt->is_visible_in_tree());
  EXPECT_NE(layer.prompt->text().find(plot_title("smith")), std::string::npos);
  EXPECT_EQ(layer.prompt->text().rfind(engine::tr("INPUT_RIGHT"), 0), 0u) << "the hint first";
  EXPECT_TRUE(layer.heading->is_visible_in_tree());
  EXPECT_FALSE(town.enter_room("smith"));
  EXPECT_EQ(town.room, nullptr);
  EXPECT_TRUE(layer.message->is_visible_in_tree());
  EXPECT_EQ(layer.message->text(),
            engine::format(engine::tr("SHOP_CLOSED_HOURS"), {"08:00", "17:30"}));
  for (int i = 0; i < 70; ++i) frame(0.05);
  EXPECT_FALSE(layer.message->is_visible_in_tree()) << "the message goes after three seconds";
  // Open: in by the door, a hoe bought from the keeper, out by the door.
  at_minute(600);
  const MapPoint street = town.position_2d;
  ASSERT_TRUE(town.enter_room("smith"));
  EXPECT_EQ(heard("door_open"), 1);
  frame(0.02);
  EXPECT_NE(layer.heading->text().find(plot_title("smith")), std::string::npos);
  town.speaker_id = town.shopkeeper();
  ASSERT_GE(town.speaker_id, 0);
  town.active_shop = "smith";
  sim().copper = 200;
  const std::int64_t price = town.asking_price("smith", "hoe");
  EXPECT_EQ(town.purchase("smith", "hoe"),
            engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name("hoe")}));
  EXPECT_EQ(sim().copper, 200 - price);
  EXPECT_EQ(heard("coin"), 1);
  town.close_panel();
  town.leave_room();
  EXPECT_EQ(heard("door_close"), 1);
  EXPECT_EQ(town.room, nullptr);
  EXPECT_EQ(town.position_2d, street);
  frame(0.02);
  EXPECT_EQ(town.speaker_id, -1);
  EXPECT_TRUE(layer.prompt->is_visible_in_tree()) << "the door is named again";
}

TEST_F(TownView, AShopPageBuysWithTheCoinHeardAndTheCopperShown) {
  TownStage& town = *scene->town;
  TownLayer& layer = *town.layer;
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  const auto heard = [&](const char* id) {
    return std::count_if(scene->heard.begin(), scene->heard.end(),
                         [id](const ProbeScene::Heard& h) { return h.id == id; });
  };
  sim().clock = std::floor(sim().clock) + 600.0 / 1440.0;
  sim().copper = 200;
  ASSERT_TRUE(town.enter_room("smith"));
  frame(0.02);
  town.speaker_id = town.shopkeeper();
  ASSERT_GE(town.speaker_id, 0);
  town.speaker_shop = "smith";
  // The keeper's "browse" opens the page over the town, holding the controls.
  town.open_shop("smith");
  frame(0.02);
  EXPECT_EQ(town.active_shop, "smith");
  EXPECT_TRUE(layer.panel->is_visible_in_tree());
  EXPECT_TRUE(town.controls_blocked());
  const auto* amount = layer.panel->find_named<engine::ui::Label>("AmountLabel");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->text(), engine::format(engine::tr("SAVE_COPPER"), {std::int64_t(200)}));
  auto* buy = layer.panel->find_named<engine::ui::Button>("Purchase_hoe");
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(buy->is_visible_in_tree());
  ASSERT_FALSE(buy->disabled());
  const std::int64_t price = town.asking_price("smith", "hoe");
  buy->pressed.emit();
  frame(0.02);
  EXPECT_EQ(heard("coin"), 1);
  EXPECT_EQ(sim().copper, 200 - price);
  EXPECT_EQ(amount->text(), engine::format(engine::tr("SAVE_COPPER"), {200 - price}));
  const auto* said = layer.panel->find_named<engine::ui::Label>("FeedbackText");
  ASSERT_NE(said, nullptr);
  EXPECT_TRUE(said->is_visible_in_tree());
  EXPECT_EQ(said->text(),
            engine::format(engine::tr("TRADE_ITEM_BOUGHT"), {Economy::result_name("hoe")}));
  // Closing the page gives the controls back and forgets the shop.
  layer.panel->find_named<engine::ui::Button>("Close")->pressed.emit();
  frame(0.02);
  EXPECT_EQ(town.active_shop, "");
  EXPECT_FALSE(layer.panel->is_visible_in_tree());
}

TEST_F(TownView, TheGiftPickerNamesThePieceUnderThePointerAndGivesOneUnitWithAReply) {
  TownStage& town = *scene->town;
  TownLayer& layer = *town.layer;
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  ItemDetailCard& card = *scene->dock_item_detail;
  ItemGridRecord& bag = sim().player["bag"];
  ASSERT_TRUE(Grid::put_at(bag, "cloth", engine::Value::object(), 3, {1, 0}, 801));
  ++sim().inventory_revision;
  const std::size_t watches = card.watch_count();
  const TownResidentRecord* who = town.residents->find("home05_0");
  ASSERT_NE(who, nullptr);
  town.speak(who->index, false);
  town.dialogue_choice("bag_gifts");
  gui.layout();
  frame(0.02);
  ASSERT_TRUE(town.bag_gift_picker);
  ASSERT_NE(town.gift_picker, nullptr);
  GiftGrid* grid = town.gift_picker->grid;
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->is_visible_in_tree());
  EXPECT_EQ(card.watch_count(), watches + 1) << "the card watches the picker's grid";
  // Resting the pointer on the cloth names it, as over every grid of goods.
  gui.layout();
  const Grid::Cell at = grid->visual_cell({1, 0});
  const float c = float(grid->cell_size());
  const engine::ui::vec2 centre =
      grid->global_rect().position + engine::ui::vec2(float(at.x) + 0.5f, float(at.y) + 0.5f) * c;
  engine::InputEvent hover = engine::InputEvent::mouse_motion(centre, {1.0f, 0.0f});
  tree.input(hover);
  frame(0.02);
  EXPECT_TRUE(card.visible());
  EXPECT_EQ(card.shown_item(), "cloth");
  // Chosen and confirmed: one unit goes and the partner's reply is the talk's next page.
  engine::InputEvent press =
      engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, centre);
  press.button_mask = 1;
  tree.input(press);
  engine::InputEvent release =
      engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, false, centre);
  tree.input(release);
  frame(0.02);
  ASSERT_EQ(town.gift_picker ? town.gift_picker->selected_item : "", "cloth");
  ASSERT_NE(town.gift_picker->confirm_button, nullptr);
  town.gift_picker->confirm_button->pressed.emit();
  frame(0.02);
  EXPECT_EQ(Grid::count(bag, "cloth"), 2) << "one unit given";
  EXPECT_EQ(engine::get_int(sim().player["town_bonds"]["home05_0"], "gift_day"), sim().day);
  EXPECT_FALSE(town.bag_gift_picker);
  EXPECT_FALSE(layer.panel->is_visible_in_tree());
  ActionDialogue& box = *town.dialogue;
  ASSERT_TRUE(box.visible()) << "the reply is shown";
  EXPECT_EQ(town.speaker_id, who->index) << "the talk goes on to its farewell";
  box.finish_reveal();
  const std::string cloth = Catalog::NAMES().at("cloth");
  const std::string reply = box.line()->text();
  const auto says = [&](const char* key) {
    return reply.find(engine::format(engine::tr(key), {cloth})) != std::string::npos;
  };
  EXPECT_TRUE(says("TOWN_GIFT_THANKS") || says("TOWN_GIFT_FAVORITE")) << reply;
  ASSERT_EQ(box.choice_count(), 1);
  EXPECT_EQ(box.choice_button(0)->choice_id(), "farewell");
  EXPECT_EQ(card.watch_count(), watches) << "the card lets the grid go with the picker";
  // A second gift the same day is refused with nothing taken: the picker opens again and the
  // partner says so.
  town.dialogue_choice("bag_gifts");
  gui.layout();
  frame(0.02);
  ASSERT_NE(town.gift_picker, nullptr);
  town.gift_picker->select(801);
  town.gift_picker->confirm_button->pressed.emit();
  frame(0.02);
  EXPECT_EQ(Grid::count(bag, "cloth"), 2);
  ASSERT_TRUE(box.visible());
  box.finish_reveal();
  EXPECT_NE(box.line()->text().find(engine::tr("TOWN_GIFT_ALREADY")), std::string::npos);
}

TEST_F(TownView, TheEaterysDinersAndTheAcademysPupilsSitOnStoolsInThePlayedTown) {
  TownStage& town = *scene->town;
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  const auto& pupils = TownResidents::PUPILS();
  const auto sits_in = [&](const std::string& room, const TownResidentRecord& r,
                           const TownPoseRecord& pose) {
    if (pose.room != room) return false;
    return room == "food" ? pose.activity == "meal"
                          : std::find(pupils.begin(), pupils.end(), r.id) != pupils.end();
  };
  for (const std::string room : {"food", "hall"}) {
    SCOPED_TRACE(room);
    // The first minute of the day with someone seated there, a little into it.
    double minute = -1.0;
    for (double m = 480.0; m < 1260.0 && minute < 0.0; m += 5.0)
      for (const TownResidentRecord& r : town.residents->people)
        if (const auto pose = TownResidents::position(r, m);
            pose && !pose->moving && sits_in(room, r, *pose))
          minute = m + 1.0;
    ASSERT_GE(minute, 0.0);
    sim().clock = minute / 1440.0;
    ASSERT_TRUE(town.enter_room(room));
    for (int i = 0; i < 10; ++i) frame(0.05);
    int seated = 0;
    for (const auto& [index, marker] : town.actor_nodes) {
      const TownResidentRecord& r = town.residents->people[std::size_t(index)];
      const auto pose = TownResidents::position(r, sim().clock * 1440.0);
      ASSERT_TRUE(pose);
      const CrowdMember* m = town.crowd->member(marker);
      ASSERT_NE(m, nullptr) << r.id;
      EXPECT_EQ(m->seated, sits_in(room, r, *pose)) << r.id;
      EXPECT_EQ(m->seat, m->seated ? "stool" : "") << r.id;
      seated += m->seated;
    }
    EXPECT_GE(seated, 1);
    town.leave_room(false);
    frame(0.05);
  }
}

// The tracked quest card's click in the town is the town's quest shortcut: the book's page opens
// while the town runs as usual, and nothing opens while a town sheet holds the controls; the
// shortcut dock's books do the same.
TEST_F(TownView, TheQuestCardAndTheDockOpenTheTownsShortcutsOnlyWithTheControlsFree) {
  TownStage& town = *scene->town;
  for (int i = 0; i < 120 && town.arriving(); ++i) frame(0.05);
  ASSERT_FALSE(town.arriving());
  for (int i = 0; i < 60 && town.controls_blocked(); ++i) frame(0.05);
  ASSERT_FALSE(town.controls_blocked());
  ASSERT_NE(scene->quest_card, nullptr);
  // Held by the well yard's sheet: the card opens nothing, nor does the dock.
  town.visit(engine::Value{{"kind", "door"}, {"id", "yard"}});
  ASSERT_TRUE(town.controls_blocked());
  scene->quest_card->open_town_shortcut("任务");
  town.layer->shortcuts[3]->pressed.emit();
  EXPECT_EQ(scene->calls["tab 任务"], 0);
  EXPECT_EQ(scene->calls["tab 科技"], 0);
  town.close_panel();
  frame(0.05);
  ASSERT_FALSE(town.controls_blocked());
  // Free: the card's "任务", then the dock's "科技".
  scene->quest_card->open_town_shortcut("任务");
  EXPECT_EQ(scene->calls["tab 任务"], 1);
  town.layer->shortcuts[3]->pressed.emit();
  EXPECT_EQ(scene->calls["tab 科技"], 1);
}

}  // namespace
}  // namespace vellmar::testing
