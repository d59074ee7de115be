// The HUD refresh: the action label's words by target kind and input mode, its lookups, its
// place on screen, the manor's selection, the backdrop's tint; the ending and the fitting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

using game::Controls;
using nlohmann::json;

struct HudRefresh : SceneTest {
  // A building site of the given kind other than the manor, or -1.
  int site_of_kind(bool farm) {
    for (const auto& [key, house] : sim().houses.items()) {
      const int site = std::stoi(key);
      if (site == sim().manor_site) continue;
      if ((engine::get_text(house, "kind") == "farm") == farm) return site;
    }
    return -1;
  }
  void offer(const std::string& kind, json id, const std::string& text = "") {
    const MapPoint p = scene->pioneer.point();
    scene->offered = json{{"kind", kind}, {"id", id}, {"point", {p.x, p.y}}, {"text", text}};
    scene->prompt_timer = 0.0;
  }
  std::string label() const { return scene->action_label->text(); }
};

TEST_F(HudRefresh, TheActionLabelNamesTheVerbByKindAndInputMode) {
  mount();
  const int station = site_of_kind(false);
  ASSERT_GE(station, 0);
  const std::string name =
      engine::tr("data.building." +
                 engine::get_text(sim().houses[std::to_string(station)], "kind") + ".title");
  struct Case {
    const char* kind;
    Controls::Mode mode;
    std::string expected;
  };
  const std::string pick = engine::tr("WORLD_PICK_PILE"), build = engine::tr("WORLD_BUILD_ORDER");
  const std::string consign = engine::tr("WORLD_CONSIGN");
  const Case cases[] = {
      {"pile", Controls::KEYBOARD, engine::tr("PICK_MOUSE") + " " + pick},
      {"pile", Controls::PAD, "Y " + pick},
      {"pile", Controls::TOUCH, pick},  // the touch prefix says the verb already
      {"order", Controls::KEYBOARD, engine::tr("BUILD_MOUSE") + " " + build},
      {"order", Controls::TOUCH, engine::tr("BUILD_TOUCH") + " " + build},
      {"ship", Controls::PAD, "A " + consign},
      {"ship", Controls::KEYBOARD, engine::tr("INPUT_RIGHT") + " " + consign},
      {"station", Controls::KEYBOARD,
       engine::tr("INPUT_RIGHT") + " " + engine::tr("WORLD_WORK_DETAILS")},
      {"site", Controls::PAD, "A " + engine::format(engine::tr("WORLD_INSPECT_SITE"), {name})},
      {"coast_road", Controls::KEYBOARD, "ROAD_HOME"},
  };
  for (const Case& c : cases) {
    Controls::state().mode = c.mode;
    offer(c.kind, station, c.kind == std::string("coast_road") ? "ROAD_HOME" : "");
    scene->update_action_label(0.016);
    EXPECT_EQ(label(), c.expected) << c.kind << " in mode " << int(c.mode);
  }
  // A ruined site offers its repair; a building gone takes the label away.
  Controls::state().mode = Controls::KEYBOARD;
  sim().houses[std::to_string(station)]["ruined"] = true;
  offer("site", station);
  scene->update_action_label(0.016);
  EXPECT_EQ(label(), engine::tr("INPUT_RIGHT") + " " + engine::tr("WORLD_SITE_REPAIR"));
  offer("station", 9999);
  scene->update_action_label(0.016);
  EXPECT_FALSE(scene->action_label->visible());
  EXPECT_TRUE(scene->prompt_target.empty());
}

TEST_F(HudRefresh, AHotbarChangeLooksAgainInTheSameFrameAndAProgressHidesTheLabel) {
  mount();
  offer("pile", 1);
  scene->update_action_label(0.016);
  ASSERT_EQ(engine::get_text(scene->prompt_target, "kind"), "pile");
  // Within 0.08 s the cached target stays, unless the equipped item changes.
  offer("ship", 1);
  scene->prompt_timer = 0.05;
  scene->update_action_label(0.016);
  EXPECT_EQ(engine::get_text(scene->prompt_target, "kind"), "pile");
  scene->prompt_item = "not_the_equipped_piece";
  scene->update_action_label(0.016);
  EXPECT_EQ(engine::get_text(scene->prompt_target, "kind"), "ship");
  EXPECT_EQ(label(), engine::tr("INPUT_RIGHT") + " " + engine::tr("WORLD_CONSIGN"));
  EXPECT_NEAR(scene->prompt_timer, 0.08, 1e-9);

  // A harvest swing: the label hides and the hint line empties.
  scene->harvest_progress_shown = true;
  scene->hint->set_text("HINT_PLAY_KEYBOARD");
  scene->update_action_label(0.016);
  EXPECT_FALSE(scene->action_label->visible());
  EXPECT_EQ(scene->hint->text(), "");
  EXPECT_EQ(scene->prompt_timer, 0.0);
}

TEST_F(HudRefresh, TheLabelShowsOnlyWhollyInsideTheMapFrame) {
  mount();
  gui.layout();
  scene->view3d->sync_camera();
  offer("pile", 1);
  scene->update_action_label(0.016);
  const bool centred = scene->action_label->visible();
  const engine::ui::vec2 at = scene->action_label->position();
  EXPECT_TRUE(centred) << "over the avatar in the middle of the map";
  EXPECT_GT(scene->action_label->parent_control()->z_index(), scene->view3d->z_index())
      << "its motion layer draws above the view";
  // Far off to the side: hidden where it would be, not pulled back onto the screen.
  const MapPoint p = scene->pioneer.point();
  scene->offered = json{{"kind", "pile"}, {"id", 2}, {"point", {p.x - 40.0, p.y + 40.0}}, {"text", ""}};
  scene->prompt_timer = 0.0;
  scene->update_action_label(0.016);
  EXPECT_FALSE(scene->action_label->visible());
  EXPECT_NE(scene->action_label->position(), at);
}

TEST_F(HudRefresh, TheRefreshDropsTheManorAndTintsTheBackdropByTheClock) {
  mount();
  scene->selected = sim().manor_site;
  scene->world->selected = sim().manor_site;
  scene->refresh_ui();
  EXPECT_EQ(scene->selected, -1);
  EXPECT_EQ(scene->world->selected, -1);
  const engine::Color night = engine::Color::rgb8(0x506278);
  struct Case {
    double hour;
    engine::Color colour;
  };
  for (const Case& c : {Case{0, night}, Case{6, engine::WHITE}, Case{12, engine::WHITE}}) {
    sim().clock = c.hour / 24.0;
    scene->update_backdrop();
    const engine::Color m = scene->wash->modulate();
    EXPECT_NEAR(m.r, c.colour.r, 1e-4) << c.hour;
    EXPECT_NEAR(m.g, c.colour.g, 1e-4) << c.hour;
    EXPECT_NEAR(m.b, c.colour.b, 1e-4) << c.hour;
  }
  // No tool and no target: the play hint of the input mode.
  scene->offered = engine::Value();
  Controls::state().mode = Controls::TOUCH;
  scene->refresh_ui();
  EXPECT_EQ(scene->hint->text(), "HINT_PLAY_TOUCH");
}

TEST_F(HudRefresh, TheEndingShowsOnceAndItsWaysOutLeaveWithoutAShellBySwitchingScenes) {
  mount();
  sim().victory = "海晏河清";
  sim().wave = 3;
  frame(0.016);
  ASSERT_NE(scene->ending, nullptr);
  EXPECT_TRUE(scene->ended);
  EXPECT_TRUE(scene->has_world_modal());
  EXPECT_EQ(scene->ending->z_index(), 90);
  const std::size_t children = scene->child_count();
  engine::ui::Control* first = scene->ending;
  frame(0.016);
  scene->show_ending();
  EXPECT_EQ(scene->ending, first);
  EXPECT_EQ(scene->child_count(), children);
  auto* restart = scene->ending->find_named<engine::ui::Button>("EndingRestart");
  ASSERT_NE(restart, nullptr);
  EXPECT_TRUE(restart->has_focus());
  std::vector<std::string> switched;
  VillageScene::scene_switcher = [&switched](const std::string& path) { switched.push_back(path); };
  scene->ending->find_named<engine::ui::Button>("EndingTitle")->pressed.emit();
  restart->pressed.emit();
  VillageScene::scene_switcher = nullptr;
  EXPECT_EQ(switched, (std::vector<std::string>{"game/presentation/main", ""}));
}

TEST_F(HudRefresh, TheFittingShowsACopyGivesTheFocusBackAndStacksOverTheCoast) {
  mount();
  sim().people = json::array({json{{"id", 7},
                                   {"name", "阿禾"},
                                   {"status", "STATUS_IDLE"},
                                   {"cargo", "wood"},
                                   {"load", 3},
                                   {"moving", true}}});
  const json before = sim().people;
  auto* holder = scene->add_child(std::make_unique<engine::ui::Button>("Holder"));
  holder->grab_focus();
  scene->show_fitting(7);
  ASSERT_NE(scene->fitting, nullptr);
  EXPECT_EQ(sim().people, before) << "the village's record is untouched";
  EXPECT_EQ(engine::get_text(scene->sample, "status"), "RESIDENT_INSPECTION");
  EXPECT_EQ(engine::get_text(scene->sample, "cargo"), "");
  EXPECT_EQ(engine::get_int(scene->sample, "load"), 0);
  EXPECT_EQ(scene->fitting->z_index(), 22);
  EXPECT_TRUE(scene->has_world_modal());
  engine::ui::Control* first = scene->fitting;
  scene->show_fitting(7);  // a second open does nothing
  EXPECT_EQ(scene->fitting, first);
  scene->fitting->find_named<engine::ui::Button>("FittingBack")->pressed.emit();
  EXPECT_EQ(scene->fitting, nullptr);
  EXPECT_TRUE(holder->has_focus());
  EXPECT_FALSE(first->input_enabled()) << "a window sliding out takes no input";
  const std::weak_ptr<void> veil = first->tracker().token();
  for (int i = 0; i < 20; ++i) frame(0.05);
  EXPECT_TRUE(veil.expired()) << "freed once it has slid out";
  // With the coast HUD mounted it opens above the coastal screen; with no one it stays shut.
  scene->coast_hud_mounted = true;
  scene->show_fitting();
  ASSERT_NE(scene->fitting, nullptr);
  EXPECT_EQ(scene->fitting->z_index(), 90);
  scene->close_fitting();
  sim().people = json::array();
  scene->show_fitting();
  EXPECT_EQ(scene->fitting, nullptr);
}

}  // namespace
}  // namespace vellmar::testing
