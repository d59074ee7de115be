// The world modal and its pause, the touch questions, zoom, the book's page turning, the sheet's
// size and the touch sizes per input mode.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar::testing {
namespace {

using nlohmann::json;
using Setter = std::function<void(InputScene&, bool)>;

// Adds controls of its own to the input scene, which the cases lend to the scene by raw pointer.
// Members of a derived struct are destroyed before those of its base, so a case that lends one
// takes the pointer back before it ends.
struct WorldPause : InputTest {
  // A screen that is open (set on the scene) but drawn hidden until a case shows it.
  engine::ui::Control dummy{"Dummy"};
  PeopleBook people;
  std::unique_ptr<CoastalWatch> watch;

  // Hidden so that the demolish, order sheet, village book and fitting cases test the pointer
  // alone: for these four a set pointer must count as modal even when its control is not visible.
  WorldPause() { dummy.hide(); }

  // Turning it on writes a won battle into the village's defence state and then opens the report
  // from it; turning it off goes through the scene's own close.
  void battle_report(bool on) {
    if (!on) return s->close_battle_report();
    const json outcome = {{"won", true},
                          {"wave", 1},
                          {"gate", 100},
                          {"gate_max", 100},
                          {"coins", 60},
                          {"people", json::object()},
                          {"sites", json::array()},
                          {"rewards", {{"helm", 1}}}};
    // The same outcome goes in twice before the report opens: bare as the pending report, and
    // wrapped with the day and the injured as the last one.
    Defense::state(sim())["pending_report"] = outcome;
    Defense::state(sim())["last_report"] = {
        {"day", sim().day}, {"battle", outcome}, {"injured", json::array()}};
    s->open_battle_report();
  }
};

// Runs a table of switches on one scene. Each is turned on alone, asked about under three flag
// combinations and turned off again, so a failure names the condition that caused it.
TEST_F(WorldPause, EachOfTheTwentyConditionsIsAWorldModalAndTheIgnoreFlagsDropTheirs) {
  start();
  watch = std::make_unique<CoastalWatch>();
  struct Case {
    const char* name;
    Setter set;
    // True means the matching flag must hide this condition. The coastal watch, for example, is
    // modal for (false, false) and (false, true) but not for (true, false).
    bool ignored_with_coast = false, ignored_with_drawer = false;
  };
  const Case cases[] = {
      {"mailbox", [](InputScene& x, bool on) { x.mailbox_view->set_visible(on); }},
      {"lesson picks a slot",
       [](InputScene& x, bool on) {
         x.hotbar_tutorial->step =
             on ? HotbarTutorialOverlay::SELECT_HOTBAR : HotbarTutorialOverlay::NONE;
       }},
      {"demolish", [this](InputScene& x, bool on) { x.demolish_modal = on ? &dummy : nullptr; }},
      {"order sheet", [this](InputScene& x, bool on) { x.order_modal = on ? &dummy : nullptr; }},
      {"pet", [](InputScene& x, bool on) { x.pet_dialogue->set_visible(on); }},
      {"page in the drawer",
       [](InputScene& x, bool on) {
         // Both halves are needed: a drawer opened with an empty tab is not modal, as the end of
         // this test checks.
         x.tab = on ? "任务" : "";
         x.drawer_panel->opened = on;
       },
       false, true},
      {"story", [](InputScene& x, bool on) { x.story_director->active = on; }},
      {"story fade", [](InputScene& x, bool on) { x.story_director->fading = on; }},
      {"hunter leaves", [](InputScene& x, bool on) { x.guest_fading = on; }},
      {"hunter", [](InputScene& x, bool on) { x.hunter_dialogue->set_visible(on); }},
      {"battle report", [this](InputScene&, bool on) { battle_report(on); }},
      {"fishing", [](InputScene& x, bool on) { x.fishing_panel->set_visible(on); }},
      {"dock cut-scene", [](InputScene& x, bool on) { on ? x.cinema->enter({}) : x.cinema->leave(); }},
      {"coastal watch",
       [this](InputScene& x, bool on) { x.coastal_watch = on ? watch.get() : nullptr; }, true},
      {"village book", [this](InputScene& x, bool on) { x.village_book = on ? &dummy : nullptr; }},
      {"controls guide",
       [](InputScene& x, bool on) { on ? x.control_guide->open() : x.control_guide->dismiss(); }},
      {"full guide", [](InputScene& x, bool on) { x.full_guide->set_visible(on); }},
      {"merchant", [](InputScene& x, bool on) { x.merchant_dialogue->set_visible(on); }},
      {"building book", [](InputScene& x, bool on) { x.building_book->set_visible(on); }},
      {"ship trade", [](InputScene& x, bool on) { x.ship_trade->set_visible(on); }},
      {"people book",
       [this](InputScene& x, bool on) {
         // Lending the pointer is not enough here, unlike the cases that use the dummy: the people
         // book must also be visible to count.
         people.set_visible(on);
         x.people_book = on ? &people : nullptr;
       }},
      {"fitting", [this](InputScene& x, bool on) { x.fitting = on ? &dummy : nullptr; }},
      {"ending", [](InputScene& x, bool on) { x.ended = on; }},
  };
  // The scene must start with nothing modal, or the expectations of true below would pass whatever
  // the setters did.
  ASSERT_FALSE(s->has_world_modal(false, false));
  for (const Case& c : cases) {
    c.set(*s, true);
    EXPECT_TRUE(s->has_world_modal(false, false)) << c.name;
    EXPECT_EQ(s->has_world_modal(true, false), !c.ignored_with_coast) << c.name;
    EXPECT_EQ(s->has_world_modal(false, true), !c.ignored_with_drawer) << c.name;
    // Off must undo all that on did, because the next case runs in the same scene; a leftover
    // fails the last check of this pass under its own name.
    c.set(*s, false);
    dummy.hide();
    people.hide();
    EXPECT_FALSE(s->has_world_modal(false, false)) << c.name << " off";
  }
  // Not modal: an open drawer without a page, a hidden people book, the fan, the atlas.
  s->drawer_panel->opened = true;
  // The loop left this book hidden, so only the pointer is set here.
  s->people_book = &people;
  s->atlas_overlay = &dummy;
  s->travel_fan->show();
  EXPECT_FALSE(s->has_world_modal(false, false));
  s->people_book = nullptr;
  s->atlas_overlay = nullptr;
}

TEST_F(WorldPause, OpeningAPageStopsTheAvatarAndTheMapAtOnceAndClosingItRestoresBoth) {
  start();
  // The avatar is walking when the page opens.
  const MapPoint at = s->pioneer._free_near({12.0, 20.0});
  // Written straight into the player's record, on a free cell near (12, 20), so that the step
  // below has room to pick up speed.
  sim().player["x"] = at.x;
  sim().player["y"] = at.y;
  s->pioneer.movement = [] { return MapPoint{0.5, 0.5}; };
  s->pioneer.step(0.05);
  // One step is enough. The velocity outlasts the cleared movement source, so any stop seen later
  // comes from the pause and not from a lack of input.
  s->pioneer.movement = nullptr;
  ASSERT_GT(std::hypot(s->pioneer.velocity().x, s->pioneer.velocity().y), 0.0);
  s->tab = "任务";
  s->drawer_panel->opened = true;
  // Stands for a prompt that is still showing; the pause must clear its timer as well as hide its
  // label.
  s->prompt_timer = 0.7;
  s->action_label->show();
  // Called directly with no frame in between, so the checks below see what the call itself does at
  // once.
  s->sync_world_pause();
  EXPECT_EQ(s->pioneer.velocity().x, 0.0);
  EXPECT_EQ(s->pioneer.velocity().y, 0.0);
  EXPECT_EQ(s->pioneer.travel_speed(), 0.0);
  EXPECT_FALSE(s->map_frame->input_enabled());
  EXPECT_FALSE(s->map_frame->can_process());
  EXPECT_FALSE(s->view3d->can_process()) << "the view goes with its frame";
  EXPECT_TRUE(s->toolbar->world_modal());
  EXPECT_FALSE(s->view_progress_shown);
  // A cast to a reference throws if the view is of another kind, where a pointer cast would give
  // null. The pointer taken here is read again after the page closes.
  const WorkProgress* progress = dynamic_cast<VillageView&>(*s->view3d).work_progress;
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->visible()) << "the work bars and bubbles go under the page";
  EXPECT_FALSE(s->action_label->visible());
  EXPECT_EQ(s->prompt_timer, 0.0);
  // The pointer over the map reaches nothing while the page is open.
  s->pointer_order = 4;
  click(engine::MOUSE_BUTTON_RIGHT, {700, 400});
  EXPECT_TRUE(s->take().empty());

  s->tab.clear();
  s->drawer_panel->opened = false;
  // The avatar gets its speed back before the sync, since the claim is that a sync with no page
  // open leaves a moving avatar alone.
  s->pioneer.movement = [] { return MapPoint{0.5, 0.5}; };
  s->pioneer.step(0.05);
  s->pioneer.movement = nullptr;
  const MapPoint walking = s->pioneer.velocity();
  s->sync_world_pause();
  EXPECT_EQ(s->pioneer.velocity().x, walking.x) << "closing the page does not stop the avatar";
  EXPECT_TRUE(s->map_frame->input_enabled());
  EXPECT_TRUE(s->map_frame->can_process());
  EXPECT_FALSE(s->toolbar->world_modal());
  EXPECT_TRUE(s->view_progress_shown);
  EXPECT_TRUE(progress->visible());
  click(engine::MOUSE_BUTTON_RIGHT, {700, 400});
  // The same click that reached nothing under the page now records a hold on order 4, which
  // pointer_order still names, and then the release.
  EXPECT_EQ(s->take(), (std::vector<std::string>{"hold order 4 2 tap", "release 2"}));
}

TEST_F(WorldPause, TheBookSheetKeepsItsSizeWithinTheWindowLessMargins) {
  start();
  // The margins take 32 from the width and 42 from the height: 900 by 600 gives 868 by 558. In the
  // larger window 1248 by 678 would be left, but the sheet stops at 1016 by 596. A window smaller
  // than its margins gives 1 by 1, never a negative size.
  EXPECT_EQ(VillageScene::management_sheet_size({900, 600}), engine::ui::vec2(868, 558));
  EXPECT_EQ(VillageScene::management_sheet_size({1280, 720}), engine::ui::vec2(1016, 596));
  EXPECT_EQ(VillageScene::management_sheet_size({20, 30}), engine::ui::vec2(1, 1));
  // The drawer follows a resize, centred.
  gui.set_window_size({900, 600});
  gui.layout();
  EXPECT_EQ(s->drawer_panel->size(), engine::ui::vec2(868, 558));
  // Half of what is left over on each axis: (900 - 868) / 2 = 16 and (600 - 558) / 2 = 21.
  EXPECT_EQ(s->drawer_panel->global_position(), engine::ui::vec2(16, 21));
  gui.set_window_size({1280, 720});
  gui.layout();
  EXPECT_EQ(s->drawer_panel->size(), engine::ui::vec2(1016, 596));
}

TEST_F(WorldPause, ShouldersTurnTheVisiblePagesWithWrapAround) {
  start();
  int shown = 0;
  for (auto& [id, b] : s->page_tabs) {
    const bool keep = id == "营造" || id == "任务" || id == "乡民" || id == "地图" || id == "日报";
    b->set_visible(keep);
    shown += keep;
  }
  // Guards the names above: if one were no longer a page tab, the count would fall short and the
  // wrap-around below would be tested on another list.
  ASSERT_EQ(shown, 5);
  s->drawer_panel->opened = true;
  s->drawer_panel->show();
  s->tab = "设置";  // open, but not among the visible tabs
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, false);
  EXPECT_EQ(s->take(), (std::vector<std::string>{"tab 营造"}));
  // Set again because the turn before has moved the scene to another tab.
  s->tab = "设置";
  pad(engine::PAD_BUTTON_LEFT_SHOULDER, true);
  pad(engine::PAD_BUTTON_LEFT_SHOULDER, false);
  // An unlisted tab acts as index -1 among the five. Right gives 0, the first; left gives (-1 - 1
  // + 5) % 5 = 3, which is the fourth and not the last.
  EXPECT_EQ(s->take(), (std::vector<std::string>{"tab 地图"}));
  // From the last page the right shoulder comes round to the first.
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, false);
  EXPECT_EQ(s->take(), (std::vector<std::string>{"tab 日报"}));
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  EXPECT_EQ(s->take(), (std::vector<std::string>{"tab 营造"}));
  // The controls guide holds the shoulders still.
  s->control_guide->open();
  // The drawer is still open with its tabs, so only the guide can be what stops this turn.
  pad(engine::PAD_BUTTON_RIGHT_SHOULDER, true);
  EXPECT_TRUE(s->take().empty());
}

TEST_F(WorldPause, TheGuideTogglesButNotOpenDuringADragAndClearingTheSelectionForgetsIt) {
  start();
  s->dragging = true;
  s->toggle_control_guide();
  EXPECT_FALSE(s->control_guide->opened);
  s->dragging = false;
  s->toggle_control_guide();
  EXPECT_TRUE(s->control_guide->opened);
  EXPECT_EQ(s->child(s->child_count() - 1), s->control_guide) << "raised above the rest";
  // The drag blocks opening only; a guide that is already open must still close during one.
  s->dragging = true;
  s->toggle_control_guide();
  EXPECT_FALSE(s->control_guide->opened) << "closing needs no check";

  // The scene and the world layer each keep a selection, with -1 for none, and clearing must reset
  // both along with the person and the open book.
  s->selected = 12;
  s->selected_person = 4;
  s->world->selected = 12;
  s->building_book->show();
  s->building_book->mode = "details";
  s->clear_selection();
  EXPECT_EQ(s->selected, -1);
  EXPECT_EQ(s->selected_person, -1);
  EXPECT_EQ(s->world->selected, -1);
  EXPECT_FALSE(s->building_book->visible());
}

TEST_F(WorldPause, ZoomClampsAndKeepsTheFocalPointOnlyWithATool) {
  start();
  // Where a point of the world layer falls on screen: the layer's position plus the point times
  // its scale.
  auto screen = [this](engine::ui::vec2 local) {
    return engine::ui::vec2{float(s->world->position.x + local.x * s->world->scale),
                            float(s->world->position.y + local.y * s->world->scale)};
  };
  s->world->zoom = 2.9;
  EXPECT_TRUE(s->touch_zoom_by(1.12f));
  // 2.9 * 1.12 is about 3.25, so the upper limit of 3.0 applies; the step out from 0.8 below meets
  // the lower limit of 0.75.
  EXPECT_DOUBLE_EQ(s->world->zoom, 3.0);
  s->world->zoom = 0.8;
  s->touch_zoom(false);
  EXPECT_DOUBLE_EQ(s->world->zoom, 0.75);

  // Without a tool the camera comes back to the player: no pan, the fitted position.
  s->world->zoom = 1.4;
  s->refit();
  s->zoom_village(0.3, engine::ui::vec2{40.0f, 25.0f});
  EXPECT_EQ(s->pan, engine::ui::vec2(0.0f));
  const MapPoint kept = s->world->position;
  // Fitting again at the same zoom must change nothing, which shows that the zoom had already left
  // the layer at its fitted position despite the focal point it was given.
  s->world->fit({s->map_frame->size().x, s->map_frame->size().y});
  EXPECT_NEAR(s->world->position.x, kept.x, 1e-6);
  EXPECT_NEAR(s->world->position.y, kept.y, 1e-6);

  // With one the point under the pointer stays put.
  s->set_tool("house");
  const engine::ui::vec2 focal{40.0f, 25.0f};
  // Taken once and compared after both zooms, so a drift that builds up from one to the next would
  // show too.
  const engine::ui::vec2 before = screen(focal);
  s->zoom_village(0.45, focal);
  EXPECT_NEAR(screen(focal).x, before.x, 1.0);
  EXPECT_NEAR(screen(focal).y, before.y, 1.0);
  EXPECT_NE(s->pan, engine::ui::vec2(0.0f));
  s->zoom_village(-0.9, focal);
  EXPECT_NEAR(screen(focal).x, before.x, 1.0);
  EXPECT_NEAR(screen(focal).y, before.y, 1.0);
  // No pinch zoom under a page.
  s->tab = "任务";
  EXPECT_FALSE(s->touch_zoom_by(1.5f));
}

TEST_F(WorldPause, TouchSizesFollowTheModeAndTheWelcomeCardRewritesItsControls) {
  start();
  engine::ui::Button* nav = s->nav_buttons.at("任务");
  EXPECT_EQ(nav->custom_minimum_size(), engine::ui::vec2(38, 36));
  EXPECT_EQ(s->page_tabs.at("任务")->custom_minimum_size().y, 34);
  EXPECT_EQ(s->drawer_close_button->custom_minimum_size(), engine::ui::vec2(72, 34));
  EXPECT_EQ(nav->theme_constant("icon_max_width"), 24);
  // Opened before the mode changes, so the checks below see a card already on screen being
  // rewritten, not a new one.
  s->_show_welcome();
  const std::string keyboard_text = s->field_guide->line()->text();
  EXPECT_NE(keyboard_text.find(engine::tr("WELCOME_KEYBOARD")), std::string::npos);

  game::Controls::state().mode = game::Controls::TOUCH;
  // Writing the mode tells no one by itself; the signal is what makes the scene resize its buttons
  // and rewrite the card.
  game::Controls::changed().emit();
  EXPECT_EQ(nav->custom_minimum_size(), engine::ui::vec2(48, 44));
  EXPECT_EQ(nav->theme_constant("icon_max_width"), 28);
  EXPECT_EQ(s->nav_dock->offset(engine::ui::SIDE_TOP), -170);
  EXPECT_EQ(
      s->nav_dock->offset(engine::ui::SIDE_RIGHT) - s->nav_dock->offset(engine::ui::SIDE_LEFT), 58);
  EXPECT_EQ(s->page_tabs.at("任务")->custom_minimum_size().y, 44);
  EXPECT_EQ(s->drawer_close_button->custom_minimum_size(), engine::ui::vec2(92, 44));
  EXPECT_EQ(s->field_guide->current_id(), "welcome");
  const std::string touch_text = s->field_guide->line()->text();
  EXPECT_NE(touch_text.find(engine::tr("WELCOME_TOUCH")), std::string::npos) << touch_text;

  game::Controls::state().mode = game::Controls::PAD;
  game::Controls::changed().emit();
  // The pad shares the small button sizes of the keyboard but has a welcome text of its own.
  EXPECT_EQ(nav->custom_minimum_size(), engine::ui::vec2(38, 36));
  EXPECT_EQ(s->nav_dock->offset(engine::ui::SIDE_TOP), -150);
  EXPECT_NE(s->field_guide->line()->text().find(engine::tr("WELCOME_PAD")), std::string::npos);
}

}  // namespace
}  // namespace vellmar::testing
