// The village's answers to the touch layer: the pointer-only menu, the touch context, which touch
// buttons show, and the tool button's caption, each from seeded scene states.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/containers.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/scene/tests/avatar_stand.hpp"
#include "game/vellmar/scene/tests/input_fixture.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"

namespace vellmar::testing {
namespace {

using State = std::function<void(InputScene&)>;

// Each case starts from a new scene, pushes it into one state by writing a few fields, then
// compares the scene's touch answers with a row of expected values. The helpers below set the
// fields that those answers branch on, so a row needs no play to reach its state. The fixture
// keeps the dummy screen and the watch alive while the scene holds plain pointers to them, so
// fresh() has to run before a seed and a seed before the questions. The craft test differs: it
// walks one scene through several states in turn.
struct TouchQuestions : InputTest {
  // A screen that is open (set on the scene) but drawn hidden, like the book before it shows.
  engine::ui::Control dummy{"Dummy"};
  // The scene is handed watch.get(), a plain pointer, so the object has to stay here for as long
  // as a case asks questions. It is not attached until a seed assigns it.
  std::unique_ptr<CoastalWatch> watch;

  TouchQuestions() { dummy.hide(); }

  // A fresh scene per case: the seeded state cannot leak into the next row.
  InputScene& fresh() {
    // The overlay is removed before the scene's parent, and both pointers are cleared so that
    // nothing refers to the previous row. The null checks let the first row through, when there
    // may be nothing to remove.
    if (overlay) tree.root()->remove_child(overlay), overlay = nullptr;
    if (s) tree.root()->remove_child(s->parent());
    s = nullptr;
    start();
    // Replacing the watch destroys the previous one, so this waits until the scene that pointed at
    // it has been taken out of the tree.
    watch = std::make_unique<CoastalWatch>();
    return *s;
  }
  // A watch with a road counts as walking the coast, while the same watch without one counts as a
  // battle screen. Several rows differ in nothing but this.
  void road(InputScene& x) {
    watch->road = std::make_shared<CoastRoad>();
    x.coastal_watch = watch.get();
  }
  // Depth is written after open(), so the row's number is the one that stands. Depth 0 is the stop
  // at the mine, where the pointer menu rules, and a positive depth is a floor with its own
  // context and roll button.
  void expedition(InputScene& x, int depth) {
    x.village_book = &dummy;
    x.expedition = x.add_child(std::make_unique<RangeExpedition>());
  x.expedition->open(x, "井下", 0);
    x.expedition->depth = depth;
  }
  // Leaves controls_enabled alone, so a row that expects zoom in the manor has to set it itself.
  void manor(InputScene& x, const std::string& mode) {
    x.setup_homestead_stage();
    x.manor_stage->mode = mode;
    x.manor_stage->show();
  }
  // Builds a new stage instead of reusing one, so blocked and room hold their defaults unless the
  // row changes them.
  void town(InputScene& x) {
    x.town = std::make_unique<TownStage>();
    x.town->visible = true;
  }
};

TEST_F(TouchQuestions, PointerOnlyMenuTakesTheFirstRuleThatMatches) {
  struct Case {
    const char* name;
    State seed;
    bool menu;
  };
  // The table is built before any scene or watch exists. That works because the lambdas capture
  // this and read watch when they run, so each sees the watch made by the latest fresh().
  const Case cases[] = {
      {"free play", [](InputScene&) {}, false},
      {"travel fan", [](InputScene& x) { x.travel_fan->show(); }, true},
      {"mailbox", [](InputScene& x) { x.mailbox_view->show(); }, true},
      {"court walk",
       [this](InputScene& x) {
         // The walk is answered with false ahead of the open tab, which by itself gives true in
         // the "book page" row. Moving the tab rule up in pointer_only_menu would break this row.
         manor(x, "court");
         x.manor_stage->prologue.walking = true;
         x.tab = "任务";  // the walk wins over a later rule
       },
       false},
      {"stage speech",
       [this](InputScene& x) {
         manor(x, "home");
         x.manor_stage->speech->show();
       },
       true},
      {"bed rest", [this](InputScene& x) { manor(x, "bed_rest"); }, true},
      {"book page", [](InputScene& x) { x.tab = "任务"; }, true},
      {"atlas", [this](InputScene& x) { x.atlas_overlay = &dummy; }, true},
      {"controls guide", [](InputScene& x) { x.control_guide->open(); }, true},
      {"battle screen", [this](InputScene& x) { x.coastal_watch = watch.get(); }, true},
      {"coast road", [this](InputScene& x) { road(x); }, false},
      {"coast gate panel",
       [this](InputScene& x) {
         // The watch's tree takes ownership of the panel and the road keeps the pointer that
         // add_child returns. The road row above has no panel and expects false, so the panel
         // alone flips the answer.
         road(x);
         auto panel = std::make_unique<engine::ui::PanelContainer>("GatePanel");
         x.coastal_watch->road->panel = x.coastal_watch->add_child(std::move(panel));
       },
       true},
      {"mine stop", [this](InputScene& x) { expedition(x, 0); }, true},
      {"floor", [this](InputScene& x) { expedition(x, 3); }, false},
      {"floor dialogue",
       [this](InputScene& x) {
         // The same depth without dialogue expects false in the row before, which pins the change
         // on the dialogue.
         expedition(x, 3);
         x.expedition->dialogue->show();
       },
       true},
      {"world modal", [](InputScene& x) { x.ship_trade->show(); }, true},
      {"town free", [this](InputScene& x) { town(x); }, false},
      {"town blocked",
       [this](InputScene& x) {
         town(x);
         x.town->blocked = true;
       },
       true},
  };
  for (const Case& c : cases) {
    // The expectations do not abort the loop, so one wrong row still lets the others run, and its
    // name tells which one failed.
    InputScene& x = fresh();
    c.seed(x);
    EXPECT_EQ(x.pointer_only_menu(), c.menu) << c.name;
  }
}

TEST_F(TouchQuestions, ContextAndButtonsFollowTheViewAndTheTool) {
  struct Case {
    const char* name;
    State seed;
    const char* context;
    // Expected values come in this order in the table. The "floor" row reads true, true, false,
    // false, true: zoom and roll show, flip and cast do not, and the menu does.
    bool zoom, roll, flip, cast, menu;
  };
  const Case cases[] = {
      {"village", [](InputScene&) {}, "village", true, false, false, false, true},
      {"rod in the village", [this](InputScene&) { hold("fishing_rod"); }, "village", true, false,
       false, true, true},
      {"build tool", [](InputScene& x) { x.set_tool("house"); }, "build", true, false, true, false,
       true},
      {"build tool that cannot turn",
       [](InputScene& x) {
         // The context stays "build" because a tool is chosen. Flip also asks whether the building
         // can turn, so it goes while zoom remains.
         x.set_tool("earth");
         x.flippable = false;
       },
       "build", true, false, false, false, true},
      {"court", [this](InputScene& x) { manor(x, "court"); }, "roam", false, false, false, false,
       false},
      {"manor home",
       [this](InputScene& x) {
         // Zoom in the manor needs both the "home" mode and enabled controls. The court row has
         // neither and expects no zoom.
         manor(x, "home");
         x.manor_stage->controls_enabled = true;
       },
       "roam", true, false, false, false, true},
      {"floor", [this](InputScene& x) { expedition(x, 5); }, "expedition", true, true, false, false,
       true},
      {"mine stop", [this](InputScene& x) { expedition(x, 0); }, "village", false, false, false,
       false, true},
      {"town with the rod",
       [this](InputScene& x) {
         // The context is "roam", which the general rule for casting would refuse. The town is
         // asked earlier, and outdoors it allows the rod.
         town(x);
         hold("fishing_rod");
       },
       "roam", true, false, false, true, true},
      {"town room with the rod",
       [this](InputScene& x) {
         town(x);
         // Static storage keeps the paints alive after this lambda returns, while the room that
         // was given them is still in use.
         static WorldPaints paints;
         x.town->room = std::make_unique<TownRoom>(x.town->world, 0, paints);
         hold("fishing_rod");
       },
       "roam", true, false, false, false, true},
      {"coast road with the rod",
       [this](InputScene& x) {
         road(x);
         hold("fishing_rod");
       },
       "roam", true, false, false, true, true},
      {"battle screen intro",
       [this](InputScene& x) {
         // An intro_time of 0.5 is not below zero, so zoom is withheld, and a watch without a road
         // offers no cast.
         x.coastal_watch = watch.get();
         watch->intro_time = 0.5;
       },
       "roam", false, false, false, false, true},
      {"opening to play", [](InputScene& x) { x.play_opening_on_mount = true; }, "village", true,
       false, false, false, false},
      {"mailbox", [](InputScene& x) { x.mailbox_view->show(); }, "village", false, false, false,
       false, true},
  };
  for (const Case& c : cases) {
    InputScene& x = fresh();
    c.seed(x);
    // The answers are optionals compared with plain values. An empty optional equals no value, so
    // a question left unanswered fails here too.
    EXPECT_EQ(x.touch_context(), c.context) << c.name;
    EXPECT_EQ(x.touch_has_zoom(), c.zoom) << c.name;
    EXPECT_EQ(x.touch_has_roll(), c.roll) << c.name;
    EXPECT_EQ(x.touch_has_flip(), c.flip) << c.name;
    EXPECT_EQ(x.touch_has_cast(), c.cast) << c.name;
    EXPECT_EQ(x.touch_has_menu(), c.menu) << c.name;
  }
}

// The steps share one scene and build on each other, so their order matters: what one step leaves
// in held_work_source or in the yard is the starting point of the next.
TEST_F(TouchQuestions, CraftShowsForAHeldStationOrAStationWithWorkAndNeverBesideAPile) {
  InputScene& x = fresh();
  EXPECT_EQ(x.touch_has_craft(), false) << "no station within reach";
  x.held_work_kind = "station";
  x.held_work_source = engine::KEY_F;
  EXPECT_EQ(x.touch_has_craft(), true) << "the F key holds a station's work";
  // With the right button as the source, the held-work rule no longer applies and the answer falls
  // through to a search for a station, which finds none yet.
  x.held_work_source = engine::MOUSE_BUTTON_RIGHT;
  EXPECT_EQ(x.touch_has_craft(), false);
  // A station in reach shows it when it has something to make; a pile in reach as well hides it.
  const int yard = testing::stand_at_station(x.sim(), x.pioneer);
  // Stops the test when no station was found, since the next lines dereference the house with this
  // id.
  ASSERT_GE(yard, 0);
  x.held_work_source = engine::MOUSE_BUTTON_RIGHT;
  // Compares with the queue itself instead of a fixed true, so the check holds whether or not the
  // station has work.
  EXPECT_EQ(x.touch_has_craft(),
            !Economy::effective_queue(x.sim(), *x.sim().house(yard)).empty());
  x.sim().houses[std::to_string(yard)]["ruined"] = true;
  EXPECT_EQ(x.touch_has_craft(), false) << "a ruin is no station";
  // The ruin is undone first, so that it cannot be the cause of the refusal in the next step.
  x.sim().houses[std::to_string(yard)]["ruined"] = false;
  testing::pile_at_player(x.sim());
  EXPECT_EQ(x.touch_has_craft(), false);
  // The F key source would grant the button on its own. Setting it here shows that the check for a
  // build tool comes first.
  x.set_tool("house");
  x.held_work_source = engine::KEY_F;
  EXPECT_EQ(x.touch_has_craft(), false) << "never with a build tool";
}

TEST_F(TouchQuestions, TheToolCaptionNamesWhatTheItemInHandWouldDo) {
  struct Case {
    const char* name;
    const char* item;
    State seed;
    const char* caption;
  };
  // Rows for one item differ in their surroundings. At ripe plot 40 the hoe turns to harvesting
  // but the can still waters. Seeds near order 12 lose their caption unless applies is set, while
  // food keeps its own.
  const Case cases[] = {
      {"empty hand", "", [](InputScene&) {}, "INPUT_TOOL_BUTTON"},
      {"empty hand at a ripe field", "", [](InputScene& x) { x.ripe = true, x.front_plot = 40; },
       "CLICK_HARVEST"},
      {"hoe", "hoe", [](InputScene&) {}, "INPUT_TILL"},
      {"hoe at a ripe field", "hoe", [](InputScene& x) { x.ripe = true, x.front_plot = 40; },
       "CLICK_HARVEST"},
      {"can", "watering_can", [](InputScene&) {}, "INPUT_WATER"},
      {"can at a ripe field", "watering_can",
       [](InputScene& x) { x.ripe = true, x.front_plot = 40; }, "INPUT_WATER"},
      {"pick", "wood_pick", [](InputScene&) {}, "INPUT_MINE"},
      {"axe", "wood_axe", [](InputScene&) {}, "INPUT_CHOP"},
      {"seeds", "seed_wheat", [](InputScene&) {}, "INPUT_SOW"},
      {"seeds beside an order", "seed_wheat", [](InputScene& x) { x.nearby_order = 12; },
       "INPUT_TOOL_BUTTON"},
      {"seeds beside an order they can sow by", "seed_wheat",
       [](InputScene& x) { x.nearby_order = 12, x.applies = true; }, "INPUT_SOW"},
      {"food", "ration", [](InputScene& x) { x.nearby_order = 12; }, "INPUT_EAT_MEAL"},
      {"rod", "fishing_rod", [](InputScene&) {}, "INPUT_TOOL_BUTTON"},
      {"seeds on a floor", "seed_wheat", [this](InputScene& x) { expedition(x, 4); },
       "INPUT_ATTACK_BUTTON"},
      {"pick on a floor", "wood_pick", [this](InputScene& x) { expedition(x, 4); }, "INPUT_MINE"},
      {"hoe in the town", "hoe", [this](InputScene& x) { town(x); }, "INPUT_TOOL_BUTTON"},
  };
  for (const Case& c : cases) {
    InputScene& x = fresh();
    // The item goes in hand after fresh(), because it belongs to the scene just made.
    hold(c.item);
    c.seed(x);
    EXPECT_EQ(x.touch_tool_caption(), c.caption) << c.name;
  }
}

}  // namespace
}  // namespace vellmar::testing
