// The heads-up widgets' cost per frame: all four asked to update on a frame where nothing changed
// (the owners call them every frame), one draw of the edge compass with its nameplate, and the
// pointer's shape the program asks the interface for each frame, over the card's switch.
#include <benchmark/benchmark.h>

#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/testing/config_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/hud/quest_waypoint.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/tracked_quest_hud.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace {

using engine::ui::vec2;

// A quest card host in open play over one village.
struct Host : vellmar::QuestCardHost {
  // Held by reference, so the village must be declared before the host and outlive it.
  vellmar::Village& sim;
  vellmar::QuestBookRules rules;
  vellmar::QuestCardScene scene;
  explicit Host(vellmar::Village& v) : sim(v) {
    scene.size = {1280, 720};
    scene.vitals = engine::ui::Rect2{{18, 16}, {228, 66}};
  }
  vellmar::Village* quest_sim() override { return &sim; }
  const vellmar::QuestRules& quest_rules() const override { return rules; }
  // Returned by value, so each call copies the scene. The contents stay as the constructor set
  // them, which gives the card the same answer every frame.
  vellmar::QuestCardScene quest_card_scene() const override { return scene; }
  std::string homestead_tutorial() const override { return {}; }
  std::string current_guide_objective() const override { return {}; }
  // The actions below do nothing, so nothing the card asks of its host can change the village
  // during a run.
  void claim_story(const std::string&) override {}
  void set_waypoint_time(double) override {}
  void open_town_shortcut(const std::string&) override {}
  void change_tab(const std::string&) override {}
};

// The using line makes _draw public here, which lets a benchmark call it directly without a tree
// or a gui.
struct Open : vellmar::QuestWaypoint {
  using QuestWaypoint::_draw;
};

void BM_HudUnchangedFrame(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  vellmar::testing::load_shipped_translations();
  vellmar::Village v(5);
  v.player["training"] = "free";
  Host host(v);
  vellmar::VitalHud vitals;
  vellmar::SundialClock clock;
  vellmar::TrackedQuestHud card;
  card.mount(host);
  Open waypoint;
  // A first update outside the loop takes in the village's state, so the timed calls find nothing
  // new.
  vitals.update_state(v);
  clock.update_state(v);
  card.sync(0);
  for (auto _ : state) {
    vitals.update_state(v);
    clock.update_state(v);
    card.sync(1.0 / 60);
    // The marker is cleared and presented again in every pass with the same target. (400, 300)
    // lies inside the 1280 by 720 window, unlike the target in BM_CompassDraw.
    waypoint.clear_marker();
    waypoint.present_in({1280, 720}, {400, 300}, false, "Seed", 1.0 / 60);
  }
  // A hidden card may have less to do than a shown one, so compare timings only between runs with
  // the same label.
  state.SetLabel(card.visible() ? "card shown" : "card hidden");
}
BENCHMARK(BM_HudUnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_CompassDraw(benchmark::State& state) {
  vellmar::testing::load_shipped_translations();
  Open waypoint;
  // The first rectangle repeats the vitals' place in Host. The second ends at 994 + 268 = 1262,
  // which leaves 18 units to the right edge, as the first leaves on the left.
  std::vector<engine::ui::Rect2> avoid = {{{18, 16}, {228, 66}}, {{994, 14}, {268, 108}}};
  // A target at x = 2000 is past the right edge of a 1280 wide window, which calls for the edge
  // compass. It is presented once, so the loop times only the drawing.
  waypoint.present_in({1280, 720}, {2000, 100}, false, "一粒种子", 0.016, avoid);
  engine::DrawList list;
  for (auto _ : state) {
    // Without this the commands of every pass would pile up in the list, and the cost would grow
    // with the number of passes.
    list.clear();
    engine::ui::Canvas c(list);
    waypoint._draw(c);
    benchmark::DoNotOptimize(list.commands().size());
  }
}
BENCHMARK(BM_CompassDraw)->Unit(benchmark::kMicrosecond);

void BM_PointerShapeOverTheSwitch(benchmark::State& state) {
  vellmar::testing::VillageScope config;
  vellmar::testing::load_shipped_translations();
  vellmar::Village v(5);
  v.player["training"] = "free";
  // book is a reference into the village, so the lines below change v itself. They must come
  // before the card's sync, which then finds a tracked letter to show.
  engine::Value& book = vellmar::Quests::state(v);
  book["mail"]["survey"] = "Survey the shore.";
  book["tracked"] = "survey";
  book["tracked_manual"] = true;
  Host host(v);
  engine::SceneTree tree;
  engine::ui::Gui gui{tree};
  game::Controls::drive_pointer_shape(gui);
  gui.set_window_size({1280, 720});
  auto* card = tree.root()->add_child(std::make_unique<vellmar::TrackedQuestHud>());
  card->mount(host);
  card->sync(0);
  // The switch needs its place before the next line aims the pointer at its centre; the motion
  // would otherwise go to wherever the button stood before layout.
  gui.layout();
  auto m = engine::InputEvent::mouse_motion(card->switch_button->global_drawn_rect().center(), {});
  // Sent once. The loop then asks for the shape with the pointer at rest, as on a frame with no
  // input.
  tree.input(m);
  for (auto _ : state) benchmark::DoNotOptimize(gui.cursor_shape());
  // "hand" shows that the pointer did land on the switch; "arrow" stands for every other shape, so
  // a run with that label did not measure the intended case.
  state.SetLabel(gui.cursor_shape() == engine::CursorShape::POINTING_HAND ? "hand" : "arrow");
}
BENCHMARK(BM_PointerShapeOverTheSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
