// The coastal watch played with a gamepad through the input layer: the buttons each view takes
// and what they do, the roster and the cell cursor of the deployment with its hint, the combat
// inspector's cycle, the layer asked before the village, and the way back to the mouse.
#include "game/vellmar/ui/coastal_watch/coastal_watch_pad.hpp"

#include <cmath>
#include <functional>

#include "engine/core/format.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/math3d.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/controls_overlay.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/ui/coastal_watch/tests/coastal_watch_fixture.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"

namespace vellmar {
namespace {

using engine::Value;
using game::Controls;

// Drives the coastal watch through a real input object: press() dispatches pad 0 events, the sink
// hands them to the tree, and the overlay is asked whether a pad context owned the button. A frame
// follows, so the checks read what the views have become after it. Tests build the scene with
// start(), open the view they need and then call take_pad(), because the focus and hint checks are
// about pad mode. Some case tables carry state from one press to the next, while others write the
// starting cell or index first.
constexpr int A = engine::PAD_BUTTON_A, B = engine::PAD_BUTTON_B, X = engine::PAD_BUTTON_X,
              Y = engine::PAD_BUTTON_Y, LEFT = engine::PAD_BUTTON_DPAD_LEFT,
              RIGHT = engine::PAD_BUTTON_DPAD_RIGHT, UP = engine::PAD_BUTTON_DPAD_UP,
              DOWN = engine::PAD_BUTTON_DPAD_DOWN;

// Declaration order matters: scope comes after input, so it is destroyed before the input it
// refers to. The overlay pointer does not own; the tree's root holds the node.
struct PadWatch : testing::WatchTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  game::ControlsOverlay* overlay = nullptr;
  PadWatch() {
    // Dispatched events take the route through the nodes, so a test also covers who gets a button
    // first, which a direct call to the pad layer would not.
    input.set_sink([this](engine::InputEvent& e) { tree.input(e); });
  }
  ~PadWatch() override {
    // This body runs before the base fixture's members are destroyed, so the tree is still there
    // to give the overlay up.
    if (overlay) tree.root()->remove_child(overlay);
  }
  // The scene with the input layer over it, the pad not yet touched.
  void start(int people, int enlisted) {
    mount_watch_scene();
    overlay = tree.root()->add_child(std::make_unique<game::ControlsOverlay>());
    // A callback instead of a fixed pointer, so the overlay reads the fixture's scene at the
    // moment it asks.
    overlay->set_scene_source([this] { return static_cast<engine::Node*>(scene); });
    add_people(people);
    enlist(enlisted);
    gui.layout();
  }
  // A press and its release from pad 0, then a frame; true when a pad context took it.
  bool press(int button) {
    input.dispatch(engine::InputEvent::pad_button(0, button, true));
    // Ownership is read between press and release, while the button is still down.
    const bool taken = overlay->owns_button(button);
    input.dispatch(engine::InputEvent::pad_button(0, button, false));
    step();
    return taken;
  }
  // The pad becomes the input with a button no view acts on.
  void take_pad() {
    press(Y);
    // A failure here ends only take_pad(); the calling test goes on to its own checks.
    ASSERT_EQ(Controls::mode(), Controls::PAD);
  }
  CoastalWatchPad& pad() { return *watch->pad_controls; }
  int cell_of(std::int64_t id) {
    for (const Value& ally : board()["allies"])
      if (engine::get_int(ally, "id") == id) return int(engine::get_int(ally, "cell"));
    // -1 stands for a resident with no place on the board, which the replace test relies on.
    return -1;
  }
  std::string name(std::int64_t id) { return "乡勇" + std::to_string(id); }
  // Both numbers count from 1. The row is cell / 8, and the column is mirrored because LEFT raises
  // cell % 8. Cell 11 gives row 1 + 1 = 2 and column 8 - 3 = 5.
  std::string cell_hint(std::int64_t id, int cell, const std::string& occupant) {
    return engine::format(engine::tr("COAST_PAD_CELL"),
                          {name(id), 1 + cell / 8, 8 - cell % 8, occupant});
  }
  // The cursor put on a cell as the d-pad would leave it.
  void cursor_to(int cell) {
    // The write bypasses the d-pad's own limits, so callers pass cells of the deployment rows;
    // sync() then brings the hint in line with the new cell.
    pad().cell = cell;
    pad().sync();
  }
  void to_combat() {
    watch->begin();
    // Combat may be some frames away, so the loop runs until the phase changes. The bound of 600
    // makes a stuck start fail at the assertion instead of looping for good.
    for (int i = 0; i < 600 && engine::get_text(board(), "phase") != "combat"; ++i) step();
    ASSERT_EQ(engine::get_text(board(), "phase"), "combat");
  }
};

TEST_F(PadWatch, TheWaitingViewMovesAlongItsCommandsAndGoesHome) {
  start(2, 2);
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  // Reopened after the two writes, so that the view is built with the raid already due.
  reopen();
  take_pad();
  const auto row = pad().commands();
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0]->name(), "COAST_MUSTER");
  EXPECT_TRUE(row[0]->has_focus()) << "in pad mode the first command has the focus";
  struct Case {
    int button;
    std::size_t focused;
  } moves[] = {{LEFT, 0}, {RIGHT, 1}, {RIGHT, 1}, {UP, 1}, {LEFT, 0}};
  // The focus carries over from case to case. LEFT on 0 and RIGHT on 1 stay put instead of
  // wrapping, and UP moves nothing, yet the press still counts as taken.
  for (const Case& c : moves) {
    EXPECT_TRUE(press(c.button));
    EXPECT_TRUE(row[c.focused]->has_focus()) << c.button;
  }
  EXPECT_TRUE(press(B));
  EXPECT_TRUE(scene->travel_fan->visible()) << "B goes home through the trip";
  // The last LEFT left the muster command focused, so an A that slipped past the fan would prepare
  // the board; the next check finds it empty.
  EXPECT_TRUE(press(A)) << "under the fan every button is taken";
  EXPECT_TRUE(board().is_null() || board().empty()) << "and nothing is done";
}

TEST_F(PadWatch, AOnTheWaitingViewPressesTheFocusedCommand) {
  start(2, 2);
  Defense::state(sim())["due"] = sim().day;
  Defense::state(sim())["due_clock"] = 0.0;
  reopen();
  take_pad();
  EXPECT_TRUE(press(A));
  EXPECT_TRUE(board().is_object() && !board().empty()) << "the muster prepared the board";
  // intro_time is negative when no landing plays, which tells the two presses apart: the first A
  // musters and starts the landing, the second ends it.
  EXPECT_GE(watch->intro_time, 0.0);
  EXPECT_TRUE(press(A)) << "A ends the landing";
  EXPECT_LT(watch->intro_time, 0.0);
  EXPECT_TRUE(engine::get_bool(board(), "introduced"));
}

TEST_F(PadWatch, TheWatchingViewsTakeEveryButtonAndDoNothing) {
  start(3, 2);
  open_battle();
  to_deployment();
  settle_runners();
  take_pad();
  struct Case {
    const char* view;
    std::function<void()> set, undo;
  };
  // Each set writes the one thing that selects a view, and undo takes it back so the next case
  // starts from plain deployment. The march from make_march() has had no start(), so its board
  // pointer is null and step() on it would dereference that; no frame may run between set and
  // undo.
  const std::vector<Case> cases = {
      {"prelude", [&] { watch->beacon_time = 1.0; }, [&] { watch->beacon_time = -1.0; }},
      {"reveal", [&] { watch->revealing = true; }, [&] { watch->revealing = false; }},
      {"assembling", [&] { watch->starting_battle = true; },
       [&] { watch->starting_battle = false; }},
      {"homecoming", [&] { watch->parade = make_march(); }, [&] { watch->parade.reset(); }},
      {"report", [&] { board()["phase"] = "report"; }, [&] { board()["phase"] = "deployment"; }},
      {"under the fan", [&] { scene->travel_fan->show(); }, [&] { scene->travel_fan->hide(); }},
  };
  for (const Case& c : cases) {
    c.set();
    // Copied after set(), so the report case's own phase change is not mistaken for one made by a
    // button.
    const Value before = board();
    for (const int button : {A, B, X, Y, LEFT, RIGHT, UP, DOWN}) {
      // Straight to the layer: frames would move the views on.
      EXPECT_TRUE(pad().handle_pad_button(button, true)) << c.view << " " << button;
      EXPECT_TRUE(pad().handle_pad_button(button, false)) << c.view << " release";
    }
    EXPECT_EQ(board(), before) << c.view;
    EXPECT_EQ(pad().cell, -1) << c.view;
    // B is among the buttons sent, so this shows that it did not close the watch.
    EXPECT_NE(scene->coastal_watch, nullptr) << c.view;
    c.undo();
  }
}

TEST_F(PadWatch, TheRosterMovesAlongTheCardsAndToTheButtons) {
  start(3, 1);
  open_battle();
  to_deployment();
  take_pad();
  CoastalWatchPad& p = pad();
  EXPECT_EQ(p.selected_id, 1);
  EXPECT_TRUE(p.hint->visible());
  EXPECT_EQ(p.hint->text(), engine::tr("COAST_PAD_ROSTER"));
  EXPECT_TRUE(watch->card_widgets[1].hit->has_focus());
  step();
  EXPECT_EQ(watch->inspected, "card1") << "the focused card is inspected";
  struct Case {
    int button;
    std::int64_t selected;
    const char* focus;  // "card", "back" or "begin"
  } steps[] = {{LEFT, 1, "card"},  {RIGHT, 2, "card"}, {RIGHT, 3, "card"},  {RIGHT, 3, "card"},
               {DOWN, 3, "begin"}, {LEFT, 3, "back"},  {RIGHT, 3, "begin"}, {UP, 3, "card"}};
  // The selection outlives the trip to the buttons: with 3 selected, DOWN, LEFT and RIGHT move
  // only the focus, so UP returns to card 3. LEFT on card 1 and RIGHT on card 3 stay put.
  for (const Case& c : steps) {
    EXPECT_TRUE(press(c.button));
    EXPECT_EQ(p.selected_id, c.selected) << c.button;
    // Only the selected resident's card counts as "card". Focus on another card, or nowhere, gives
    // an empty string, which matches no case and so fails.
    const std::string focus = watch->back_button->has_focus()                       ? "back"
                              : watch->battle_button->has_focus()                   ? "begin"
                              : watch->card_widgets[p.selected_id].hit->has_focus() ? "card"
                                                                                    : "";
    EXPECT_EQ(focus, c.focus) << c.button;
  }
  EXPECT_FALSE(CoastalWatch::occupant_for_id(board(), 3));
  press(X);
  EXPECT_TRUE(CoastalWatch::occupant_for_id(board(), 3)) << "X sends the resident out";
  press(DOWN);
  press(A);
  // press() has already run a frame, so the fight may still be assembling or be under way; either
  // shows that Begin was pressed.
  EXPECT_TRUE(watch->starting_battle || engine::get_text(board(), "phase") == "combat")
      << "A on Begin begins";
}

TEST_F(PadWatch, BInTheRosterClosesAtOnce) {
  start(2, 1);
  open_battle();
  to_deployment();
  take_pad();
  // B depends on the view: the waiting view opens the travel fan, a cursor on the board is only
  // taken off, and the roster closes the watch directly.
  EXPECT_TRUE(press(B));
  EXPECT_EQ(scene->coastal_watch, nullptr);
  EXPECT_FALSE(scene->travel_fan->visible()) << "no trip";
}

TEST_F(PadWatch, TheCursorStaysOnTheDeploymentRows) {
  start(2, 1);
  open_battle();
  to_deployment();
  take_pad();
  EXPECT_TRUE(press(A));
  CoastalWatchPad& p = pad();
  EXPECT_EQ(p.cell, cell_of(1)) << "on the board: the cursor starts at the resident's cell";
  EXPECT_FALSE(watch->card_frame->visible());
  EXPECT_FALSE(watch->action_row->visible());
  struct Case {
    int from, button, to;
  } moves[] = {{7, LEFT, 7}, {6, LEFT, 7}, {0, RIGHT, 0}, {1, RIGHT, 0},
               {11, UP, 11}, {3, UP, 11},  {3, DOWN, 3},  {11, DOWN, 3}};
  // A cell is row * 8 + column, and the deployment rows are 0 to 7 and 8 to 15. LEFT adds 1, RIGHT
  // takes 1, UP adds 8 and DOWN takes 8, so 3 UP is 11. At an edge the cell is kept: 7 LEFT must
  // not spill into 8 on the next row, and 11 UP must not reach a third row.
  for (const Case& c : moves) {
    cursor_to(c.from);
    EXPECT_TRUE(press(c.button));
    EXPECT_EQ(p.cell, c.to) << c.from << " " << c.button;
    const engine::Node3D* m = watch->world3d.node(p.marker);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->visible);
    EXPECT_EQ(m->parent, watch->field->grid);
    // The transform is relative to the grid, where one unit is one cell, so cell 11 puts the
    // marker at x = 11 % 8 = 3 and z = 11 / 8 = 1.
    const engine::Vec3 at = engine::transform_point(m->transform, {0, 0, 0});
    EXPECT_FLOAT_EQ(at.x, float(c.to % 8));
    EXPECT_FLOAT_EQ(at.y, CoastalWatchPad::MARKER_LIFT);
    EXPECT_FLOAT_EQ(at.z, float(c.to / 8));
  }
  EXPECT_TRUE(press(B));
  EXPECT_EQ(p.cell, -1);
  EXPECT_FALSE(watch->world3d.node(p.marker)->visible);
  EXPECT_TRUE(watch->card_frame->visible());
}

TEST_F(PadWatch, TheCellHintNamesTheCellAndWhatPlacingWouldDo) {
  start(3, 2);
  open_battle();
  to_deployment();
  take_pad();
  CoastalWatchPad& p = pad();
  const int one = cell_of(1), two = cell_of(2);
  // Finds the lowest cell neither resident holds; with two cells taken, that is 2 at the most.
  int vacant = 0;
  while (vacant == one || vacant == two) ++vacant;
  // The wording turns on whether the selected resident already has a cell. Resident 1 has one, so
  // resident 2's cell reads as a swap; resident 3 has none, so the same cell reads as a
  // replacement.
  struct Case {
    std::int64_t selected;
    int cell;
    std::string occupant;
  } cases[] = {
      {1, one, name(1)},
      {1, two, engine::format(engine::tr("COAST_PAD_SWAP"), {name(2)})},
      {1, vacant, engine::tr("COAST_PAD_VACANT")},
      {3, two, engine::format(engine::tr("COAST_PAD_REPLACE"), {name(2)})},
  };
  for (const Case& c : cases) {
    p.selected_id = c.selected;
    cursor_to(c.cell);
    EXPECT_EQ(p.hint->text(), cell_hint(c.selected, c.cell, c.occupant)) << c.cell;
  }
}

TEST_F(PadWatch, ASwapRunsBothStraightAndAReplaceRunsTheNewcomerThroughTheGate) {
  start(3, 2);
  open_battle();
  to_deployment();
  // The run-ins of the deployment have to be over, or the runner entries checked below could be
  // left from them.
  settle_runners();
  take_pad();
  CoastalWatchPad& p = pad();
  const int one = cell_of(1), two = cell_of(2);
  const auto point = [](int cell) { return engine::Vec3{float(cell % 8), 0.0f, float(cell / 8)}; };
  // The straight-line distance between two cells, one unit per cell: from 3 to 11 it is 1.
  const auto span = [&](int a, int b) { return engine::length(point(a) - point(b)); };
  // Resident 1 onto resident 2's cell: they trade, both on straight lines.
  press(A);
  ASSERT_EQ(p.cell, one);
  cursor_to(two);
  EXPECT_TRUE(press(A));
  EXPECT_EQ(p.cell, -1) << "the cursor goes off";
  EXPECT_EQ(cell_of(1), two);
  EXPECT_EQ(cell_of(2), one);
  ASSERT_TRUE(watch->runners.count(1) && watch->runners.count(2));
  EXPECT_NEAR(watch->runners.at(1).length, span(one, two), 0.05);
  EXPECT_NEAR(watch->runners.at(2).length, span(one, two), 0.05);
  // Ends both trade runs, so the later check that resident 1 has no runner is about the
  // replacement alone.
  settle_runners();
  // Resident 3, not on the board, onto resident 1's cell: 1 leaves without a walk-off.
  press(RIGHT);
  press(RIGHT);
  // The trade left resident 1 selected, so two steps to the right reach 3.
  ASSERT_EQ(p.selected_id, 3);
  press(A);
  cursor_to(two);
  EXPECT_TRUE(press(A));
  EXPECT_EQ(cell_of(3), two);
  EXPECT_EQ(cell_of(1), -1);
  EXPECT_FALSE(watch->retreaters.count(1));
  EXPECT_FALSE(watch->runners.count(1));
  ASSERT_TRUE(watch->runners.count(3));
  // The straight line is the shortest way from the spawn point to the cell, so a longer run shows
  // the detour.
  EXPECT_GT(watch->runners.at(3).length, engine::length(CoastalWatch::GATE_SPAWN - point(two)))
      << "through the gate, not straight";
}

TEST_F(PadWatch, AWithEveryCellHeldLeavesTheCursorOffAndTheBoardAlone) {
  start(17, 10);
  open_battle();
  to_deployment();
  // Filled by hand, since the rules let nobody join once fourteen stand. Ten are enlisted, and ids
  // 11 to 16 make sixteen, one for each cell of the two rows, which leaves none for resident 17.
  // The free cell is searched anew each time because the push before it took one.
  for (std::int64_t id = 11; id <= 16; ++id) {
    int free_cell = 0;
    while (std::any_of(board()["allies"].begin(), board()["allies"].end(),
                       [&](const Value& a) { return engine::get_int(a, "cell") == free_cell; }))
      ++free_cell;
    board()["allies"].push_back(Defense::defender(*Residents::find_resident(sim(), id), free_cell));
  }
  ASSERT_EQ(board()["allies"].size(), 16u);
  watch->refresh();
  take_pad();
  pad().selected_id = 17;
  pad().sync();
  const Value before = board();
  EXPECT_TRUE(press(A));
  EXPECT_EQ(pad().cell, -1);
  EXPECT_EQ(board(), before);
  // On a vacant cell of a full board the rules refuse: the toast, and the cursor stays.
  board()["allies"].erase(board()["allies"].begin() + 15);
  // Index 15 went first, so 14 is now the last entry; the other way round, begin() + 15 would
  // already be the end of the list.
  board()["allies"].erase(board()["allies"].begin() + 14);
  watch->refresh();
  press(A);
  ASSERT_GE(pad().cell, 0);
  const int at = pad().cell;
  EXPECT_TRUE(press(A)) << "fourteen stand: nobody more may join";
  EXPECT_EQ(pad().cell, at);
  EXPECT_EQ(watch->toast_label->text(), engine::tr("COAST_FULL"));
}

TEST_F(PadWatch, CombatCyclesTheInspectorThroughAlliesThenRaiders) {
  start(3, 2);
  open_battle();
  to_deployment();
  settle_runners();
  take_pad();
  to_combat();
  CoastalWatchPad& p = pad();
  EXPECT_TRUE(p.combat_hint->visible());
  EXPECT_EQ(p.combat_hint->text(), engine::tr("COAST_PAD_COMBAT"));
  const int allies = int(board()["allies"].size()), foes = int(board()["foes"].size());
  ASSERT_EQ(allies, 2);
  ASSERT_GT(foes, 0);
  const int count = allies + foes;
  // The index runs through the allies and then the raiders: with two allies, index 3 is foes[1].
  const auto tag = [&](int index) {
    const bool foe = index >= allies;
    const Value& piece =
        board()[foe ? "foes" : "allies"][std::size_t(foe ? index - allies : index)];
    return BattleShapes::troop_key(foe, engine::get_int(piece, "id"));
  };
  struct Case {
    int from, button, to;
  } cases[] = {{-1, RIGHT, 0},       {-1, LEFT, count - 1}, {count - 1, RIGHT, 0},
               {0, LEFT, count - 1}, {0, RIGHT, 1},         {2, B, -1},
               {-1, A, -1}};
  // The index is written before each press, so the cases do not depend on their order. -1 means
  // nothing is chosen: RIGHT then enters at 0 and LEFT at count - 1, and a step past either end
  // wraps to the other.
  for (const Case& c : cases) {
    p.inspected_index = c.from;
    EXPECT_TRUE(press(c.button));
    EXPECT_EQ(p.inspected_index, c.to) << c.from << " " << c.button;
    if (c.to >= 0) {
      EXPECT_EQ(watch->inspected, tag(c.to)) << c.to;
    }
  }
  // Cleared, the inspector follows the pointer again.
  EXPECT_FALSE(p.inspect_selection(board()));
  // A fallen raider stays in the cycle.
  board()["foes"][std::size_t(foes - 1)]["hp"] = 0;
  // LEFT from -1 lands on the last index, the raider just brought to 0 hp; if the fallen were
  // skipped, the tag would be another piece's.
  p.inspected_index = -1;
  press(LEFT);
  EXPECT_EQ(watch->inspected, tag(count - 1));
}

TEST_F(PadWatch, APadAReachesTheLayerFirstAndAHiddenLayerTakesNothing) {
  start(2, 1);
  open_battle();
  to_deployment();
  ASSERT_EQ(watch->child(watch->child_count() - 1), watch->pad_controls) << "the last child";
  take_pad();
  EXPECT_TRUE(press(A));
  EXPECT_EQ(pad().cell, cell_of(1)) << "the layer's A, not the village's";
  press(B);
  to_combat();
  pad().hide();
  // The hidden layer is asked directly and then through the whole input route. The index stays at
  // -1 both times, so the first RIGHT after show() enters at 0.
  EXPECT_FALSE(pad().handle_pad_button(RIGHT, true));
  press(RIGHT);
  EXPECT_EQ(pad().inspected_index, -1);
  pad().show();
  press(RIGHT);
  EXPECT_EQ(pad().inspected_index, 0);
}

TEST_F(PadWatch, TheMouseTurnsTheCursorOffAndBringsTheStripBack) {
  start(2, 1);
  open_battle();
  to_deployment();
  take_pad();
  press(A);
  ASSERT_GE(pad().cell, 0);
  ASSERT_FALSE(watch->action_row->visible());
  // Motion alone is enough to leave pad mode; KEYBOARD is also the mode for the mouse. The checks
  // come after a frame in the new mode.
  input.dispatch(engine::InputEvent::mouse_motion({300, 300}, {4, 4}));
  step();
  ASSERT_EQ(Controls::mode(), Controls::KEYBOARD);
  EXPECT_EQ(pad().cell, -1);
  EXPECT_FALSE(watch->world3d.node(pad().marker)->visible);
  EXPECT_TRUE(watch->card_frame->visible());
  EXPECT_TRUE(watch->action_row->visible());
  EXPECT_FALSE(pad().hint->visible());
  EXPECT_FALSE(pad().inspect_selection(board())) << "the pointer inspects";
}

}  // namespace
}  // namespace vellmar
