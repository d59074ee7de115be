// The belt: what a refresh redraws, the slots' captions, counts and can hint, the meal button and
// eating, the toast line's repeats, notices and reading, and the touch sizes.
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "game/presentation/touch_marks.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_news.hpp"

namespace vellmar {
namespace {

using engine::Value;
using game::Controls;
using testing::KitTest;
namespace ui = engine::ui;

// A belt on a village with a host whose answers each case sets, counting what the belt asks of it.
struct BeltTest : KitTest {
  engine::Input input;
  engine::Input::Scope scope{input};
  testing::VillageScope config;
  Village v{1};
  // Null until `mount()` runs, so a case may fill the hotbar first but must mount before it
  // touches the belt. `add` takes over the control and hands back a plain pointer.
  ActiveToolbar* belt = nullptr;
  ui::Control* mailbox = nullptr;
  ui::Control* book = nullptr;
  // The host's callbacks read these at each call, so a case can flip one after mounting and the
  // next press or refresh sees the new answer.
  bool meal_allowed = true, village_context = true, ready = true, in_town = false;
  std::vector<std::string> results, tabs;
  int ui_refreshes = 0, vitals = 0, held_dropped = 0;

  // The locale is fixed because some cases compare Chinese text. Stamina starts full at 100, so a
  // case that needs a tired player lowers it itself.
  BeltTest() {
    testing::load_shipped_translations();
    Controls::add_game_actions(input.map());
    engine::set_locale("zh_CN");
    gui.set_window_size({1280, 720});
    mailbox = add(std::make_unique<ui::Control>("Mailbox"));
    mailbox->hide();
    book = add(std::make_unique<ui::Control>("Book"));
    book->hide();
    v.player["stamina"] = 100.0;
  }
  // One case switches to English; setting the locale back here keeps that from reaching the cases
  // after it.
  ~BeltTest() override { engine::set_locale("zh_CN"); }

  // Each callback captures the fixture and either answers from its fields or counts the call.
  // Whatever was put in the hotbar beforehand is part of the first draw, and the closing frame
  // lays the belt out so that presses can aim at its rects.
  void mount(ActiveToolbar::Kind kind = ActiveToolbar::Kind::VILLAGE) {
    belt = add(std::make_unique<ActiveToolbar>(kind));
    BeltHost h;
    h.sim = [this] { return &v; };
    h.meal_belt = [this]() -> const ActiveToolbar* { return meal_allowed ? belt : nullptr; };
    h.village_context = [this] { return village_context; };
    h.tool_ready = [this] { return ready; };
    h.drop_held_work = [this] { ++held_dropped; };
    // Every message is recorded, but only one marked as a tip goes on to the toast line, so
    // `results` and the toast can be checked apart.
    h.show_tool_result = [this](const std::string& m, bool tip) {
      results.push_back(m);
      if (tip) belt->show_tip(m);
    };
    // Besides counting, this really refreshes the belt, as a host would, so a case sees the
    // redrawn slots after eating.
    h.refresh_ui = [this] { ++ui_refreshes, belt->refresh(); };
    h.visiting_town = [this] { return in_town; };
    h.change_tab = [this](const std::string& page) { tabs.push_back(page); };
    h.update_vitals = [this] { ++vitals; };
    h.mailbox = mailbox;
    h.book = book;
    belt->mount(std::move(h));
    frame();
  }
  // Writes straight into the grid's first row, so the inventory revision is raised by hand to mark
  // the content as changed. A failed placement is reported with the item's name, and the new
  // piece's id is returned.
  int put(const char* item, int column, int amount = 1, Value marks = Value::object()) {
    ItemGridRecord& bar = v.player["hotbar"];
    const int id = Grid::next_id(bar);
    EXPECT_TRUE(Grid::put_at(bar, item, marks, amount, {column, 0}, id)) << item;
    ++v.inventory_revision;
    return id;
  }
  // Slot redraws caused by `act`.
  template <class F>
  int redraws(F act) {
    // `slots_drawn` is a running total, so only the difference across the act tells what it
    // redrew.
    const int before = belt->slots_drawn;
    act();
    return belt->slots_drawn - before;
  }
  // Advances in frames of 0.05 s. The small slack absorbs the rounding of the repeated additions,
  // which could otherwise add one frame too many: 1.0 s is meant to be 20 frames.
  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.05) frame(0.05);
  }
  int food_left(const char* item) { return Grid::count(v.player["hotbar"], item); }
};

TEST_F(BeltTest, ARefreshRedrawsOnlyWhatChanged) {
  // Both pieces go in before mounting, so the first full draw is not counted. Stamina 50 gives the
  // rice in slot 7 something to restore, which lets the meal offer hold it.
  put("wood", 0);
  put("steamed_rice", 7, 2);
  v.player["stamina"] = 50.0;
  mount();
  struct Step {
    const char* what;
    std::function<void()> act;
    int slots;
  };
  // The steps build on one another, so their order matters. A moved selection costs two slots, the
  // one left and the one entered, and anything that touches the whole belt costs all 12.
  const std::vector<Step> steps = {
      {"nothing changed", [] {}, 0},
      {"another slot selected", [this] { hotbar_select(v, 3); }, 2},
      {"the same slot again", [this] { hotbar_select(v, 3); }, 0},
      {"the bowl selected, which its offer holds", [this] { hotbar_select(v, 7); }, 2},
      {"back again", [this] { hotbar_select(v, 3); }, 2},
      {"content changed", [this] { put("rock", 5, 3); }, 12},
      {"nothing changed after it", [] {}, 0},
      {"locale changed", [] { engine::set_locale("en"); }, 12},
      {"a forced redraw", [this] { belt->stamp = 0; }, 12},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(redraws([&] {
                s.act();
                belt->refresh();
              }),
              s.slots);
  }
  EXPECT_EQ(belt->selected_slot, 3);
  EXPECT_TRUE(belt->slots[3]->ring->visible());
  EXPECT_FALSE(belt->slots[0]->ring->visible());
}

TEST_F(BeltTest, SlotsShowCaptionsCountsRodLevelsAndTheCanMeter) {
  // The first rod carries no level mark and is expected to read as level 1; the second carries
  // level 3. The single piece of wood should show no count at all.
  put("wood", 0);
  put("rock", 1, 4);
  put("fishing_rod", 2);
  put("fishing_rod", 3, 1, {{"rod_level", 3}});
  put("watering_can", 4, 1, {{"water", 5}});
  mount();
  struct Case {
    int column;
    std::string count;
    bool meter;
  };
  for (const Case& c : std::vector<Case>{{0, "", false},
                                         {1, "4", false},
                                         {2, "Lv.1", false},
                                         {3, "Lv.3", false},
                                         {4, "", true},
                                         {5, "", false}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(belt->slots[std::size_t(c.column)]->count->text(), c.count);
    EXPECT_EQ(belt->slots[std::size_t(c.column)]->meter->visible(), c.meter);
  }
  // The meter takes its value from the can's own `water` mark and its top from the homestead's
  // capacity, so a changed capacity needs no new number here.
  EXPECT_DOUBLE_EQ(belt->slots[4]->meter->value, 5.0);
  EXPECT_DOUBLE_EQ(belt->slots[4]->meter->max, Homestead::can_capacity());
  EXPECT_EQ(belt->slots[0]->caption->text(), "1");
  EXPECT_EQ(belt->slots[10]->caption->text(), "-");
  EXPECT_EQ(belt->slots[11]->caption->text(), "=");
  // The accessible name is the slot's caption, an ideographic space, then the item's name or the
  // word for an empty slot. Column 5 has caption 6 because captions count from one.
  EXPECT_EQ(belt->slots[5]->accessible_name(), "6\u3000空格");
  EXPECT_EQ(belt->slots[1]->accessible_name(), "2\u3000" + Catalog::NAMES().at("rock"));
  EXPECT_TRUE(belt->slots[0]->caption->visible());
  switch_to(Controls::PAD);
  EXPECT_FALSE(belt->slots[0]->caption->visible()) << "captions are for the keyboard only";
}

TEST_F(BeltTest, TheEmptyCanHintFollowsTheSelection) {
  put("watering_can", 2, 1, {{"water", 0}});
  put("watering_can", 3, 1, {{"water", 6}});
  mount();
  EXPECT_FALSE(belt->hint->visible());
  hotbar_select(v, 2);
  EXPECT_TRUE(belt->hint->visible());
  EXPECT_EQ(belt->hint->text(), engine::tr("HUD_EMPTY_CAN"));
  hotbar_select(v, 3);
  EXPECT_FALSE(belt->hint->visible()) << "a can with water";
  // The empty can is selected again first, so the hint is up and the next check proves that moving
  // to an empty slot takes it down.
  hotbar_select(v, 2);
  hotbar_select(v, 0);
  EXPECT_FALSE(belt->hint->visible());
}

TEST_F(BeltTest, TheMealButtonReadsGainOrHealAndBadgesOnlyTheSelectedPiece) {
  // With stamina full and health at 80, healing is all the soup can offer, so the button must use
  // the healing text.
  put("fish_soup", 0, 2);
  put("wood", 1);
  v.player["hp"] = 80.0;
  mount();
  ASSERT_TRUE(belt->meal->visible());
  const std::string soup = Catalog::NAMES().at("fish_soup");
  EXPECT_EQ(belt->meal->text(), engine::format(engine::tr("MEAL_HEAL"), {soup})) << "full stamina";
  EXPECT_EQ(belt->meal_badge->text(), "C");

  ItemGridRecord& bar = v.player["hotbar"];
  // Swaps the item inside the existing piece, keeping its id, place and amount, so the revision
  // must be raised by hand.
  bar["pieces"][0]["item"] = "steamed_rice";
  ++v.inventory_revision;
  const std::string name = Catalog::NAMES().at("steamed_rice");
  v.player["stamina"] = 90.0;  // ten short of full: the gain is the room left
  belt->refresh();
  EXPECT_EQ(belt->meal->text(), engine::format(engine::tr("MEAL_STAMINA"), {name, 10}));
  v.player["stamina"] = 20.0;
  belt->refresh();
  // The rice carries no quality mark, so the first multiplier applies. At stamina 20 there is room
  // for 80; the gain is the scaled food value or that room, whichever is less, rounded up.
  const double scale = Crops::QUALITY_MULTIPLIERS()[0];
  const int gain =
      int(std::ceil(std::min(80.0, Rural::FOOD_ENERGY.at("steamed_rice").stamina * scale)));
  EXPECT_EQ(belt->meal->text(), engine::format(engine::tr("MEAL_STAMINA"), {name, gain}));
  switch_to(Controls::PAD);
  EXPECT_EQ(belt->meal_badge->text(), "X");
  switch_to(Controls::TOUCH);
  EXPECT_FALSE(belt->meal_badge->visible());
  // Back to the keyboard before the next part, so that a missing badge there is due to the
  // selection and not to touch.
  switch_to(Controls::KEYBOARD);

  // A tired player is offered rice from another slot: no badge, the key eats the selected piece.
  hotbar_select(v, 1);
  ASSERT_TRUE(belt->meal->visible());
  // Column 0 still holds the offered rice although slot 1 is selected, which is the state where a
  // badge would mislead.
  EXPECT_EQ(engine::get_int(belt->offered_meal()["piece"], "x"), 0);
  EXPECT_FALSE(belt->meal_badge->visible());
  EXPECT_GE(belt->meal->size().y, ActiveToolbar::MEAL_MIN_HEIGHT);
  // The button's lower edge stays 6 above its layer's origin whatever its height, so taller text
  // grows upwards, away from the belt.
  EXPECT_FLOAT_EQ(belt->meal->position().y + belt->meal->size().y, -6.0f);
}

TEST_F(BeltTest, PressingTheMealEatsInTheVillageThroughTheToolResult) {
  put("steamed_rice", 0, 2);
  v.player["stamina"] = 40.0;
  mount();
  ASSERT_TRUE(belt->meal->visible());
  press_at(belt->meal->global_rect().center());
  EXPECT_EQ(food_left("steamed_rice"), 1);
  EXPECT_GT(engine::get_real(v.player, "stamina"), 40.0);
  EXPECT_EQ(held_dropped, 1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0],
            engine::format(engine::tr("FARM_ATE"), {Economy::result_name("steamed_rice")}));
  // The host passes a message to the toast only when it is marked as a tip, so this also checks
  // the mark.
  EXPECT_EQ(belt->toast->text(), results[0]);
  EXPECT_EQ(ui_refreshes, 1);
  EXPECT_EQ(vitals, 0) << "the host's refresh repaints the vitals in the village";
}

TEST_F(BeltTest, RefusedMealsLeaveThePieceWhereItWas) {
  put("steamed_rice", 0, 2);
  v.player["stamina"] = 40.0;
  mount();
  // During a swing or its cool-down nothing happens, held work included.
  ready = false;
  press_at(belt->meal->global_rect().center());
  EXPECT_EQ(food_left("steamed_rice"), 2);
  EXPECT_EQ(held_dropped, 0);
  EXPECT_TRUE(results.empty());
  ready = true;

  // The offer went stale between drawing and pressing (the stack moved): the belt redraws.
  ItemGridRecord& bar = v.player["hotbar"];
  // The stack moves to column 6 without a refresh, so the button still offers the piece as it was
  // drawn in column 0.
  const int id = int(engine::get_int(bar["pieces"][0], "id"));
  ASSERT_TRUE(Pack::transfer(bar, bar, id, true, {6, 0}));
  ++v.inventory_revision;
  const int drawn = belt->slots_drawn;
  press_at(belt->meal->global_rect().center());
  EXPECT_EQ(food_left("steamed_rice"), 2);
  EXPECT_TRUE(results.empty());
  // The stale press eats nothing, yet redraws the full 12 slots, so the next press works from the
  // true position.
  EXPECT_EQ(belt->slots_drawn - drawn, 12);

  // Not the meal belt any more: the button does nothing.
  meal_allowed = false;
  press_at(belt->meal->global_rect().center());
  EXPECT_EQ(food_left("steamed_rice"), 2);
}

TEST_F(BeltTest, EatSelectedEatsFoodOnlyOnTheMealBelt) {
  put("steamed_rice", 0, 2);
  put("wood", 1);
  v.player["stamina"] = 40.0;
  village_context = false;  // the coast road: the belt redraws and toasts itself
  mount();
  hotbar_select(v, 1);
  EXPECT_FALSE(belt->eat_selected()) << "wood is no food";
  hotbar_select(v, 0);
  // The rice stays selected while the host's answer goes from no to yes, so the two results below
  // can differ only because of that answer.
  meal_allowed = false;
  EXPECT_FALSE(belt->eat_selected());
  meal_allowed = true;
  EXPECT_TRUE(belt->eat_selected());
  EXPECT_EQ(food_left("steamed_rice"), 1);
  // Outside the village the belt asks for the vitals itself, where the village case above expects
  // no such call.
  EXPECT_EQ(vitals, 1);
  EXPECT_EQ(belt->toast_log.back(),
            engine::format(engine::tr("FARM_ATE"), {Economy::result_name("steamed_rice")}));
  EXPECT_EQ(belt->slots[0]->count->text(), "") << "redrawn: one bowl left";
}

TEST_F(BeltTest, TheExpeditionBeltNeverEats) {
  put("steamed_rice", 0, 2);
  // The player is tired and has food, so on a village belt the meal would be offered; only the
  // belt's kind holds it back.
  v.player["stamina"] = 20.0;
  mount(ActiveToolbar::Kind::EXPEDITION);
  EXPECT_FALSE(belt->meal->visible());
  EXPECT_FALSE(belt->eat_selected());
  EXPECT_EQ(food_left("steamed_rice"), 2);
}

TEST_F(BeltTest, ARepeatWithinTheGuardFromWhenItWasLastShownIsDropped) {
  mount();
  belt->show_tip("河水涨了", 5.0);
  run(1.0);
  // This dropped request must not restart the guard. It shows that the guard is longer than 1.0 s,
  // so if it ran from here the request 0.85 s later would be dropped too.
  belt->show_tip("河水涨了", 5.0);
  EXPECT_EQ(belt->toast_log.size(), 1u) << "dropped: 1.0 s after it was shown";
  run(0.85);
  belt->show_tip("河水涨了", 5.0);
  EXPECT_EQ(belt->toast_log.size(), 2u) << "1.85 s after shown, though 0.85 s after asked";
  belt->show_tip("", 5.0);
  EXPECT_EQ(belt->toast_log.size(), 2u);

  // Once the toast has gone the same text shows again at once.
  belt->show_tip("风停了", 0.5);
  // The pause is 0.6 s, inside the guard, but the toast lasted only 0.5 s. The guard therefore
  // counts only while the text is still up, and the log goes from two entries to four.
  run(0.6);
  EXPECT_FALSE(belt->toast_up());
  belt->show_tip("风停了", 0.5);
  EXPECT_EQ(belt->toast_log.size(), 4u);
  EXPECT_TRUE(belt->toast_up());
}

TEST_F(BeltTest, ToastsWaitWhileHiddenAndKeepTheirTime) {
  mount();
  // A notice under a dialogue waits with its whole time; a plain tip shows over it.
  belt->set_world_modal(true);
  belt->show_notice("信到了");
  EXPECT_FALSE(belt->toast_layer->visible());
  run(3.0);
  // Compared exactly because no time may pass at all while the notice waits; the checks after a
  // running countdown allow for the rounding of many small frames.
  EXPECT_DOUBLE_EQ(belt->toast_left(), ActiveToolbar::TIP_SECONDS);
  belt->set_world_modal(false);
  EXPECT_TRUE(belt->toast_layer->visible());
  run(1.0);
  EXPECT_NEAR(belt->toast_left(), ActiveToolbar::TIP_SECONDS - 1.0, 1e-6);
  belt->set_world_modal(true);
  belt->show_tip("路修好了");
  EXPECT_TRUE(belt->toast_layer->visible());
  run(0.5);
  EXPECT_NEAR(belt->toast_left(), ActiveToolbar::TIP_SECONDS - 0.5, 1e-6);
  belt->set_world_modal(false);

  // The mailbox and the book hide the toast and the meal button and freeze the countdown.
  put("steamed_rice", 0);
  v.player["stamina"] = 50.0;
  belt->refresh();
  ASSERT_TRUE(belt->meal->visible());
  // The control's name is part of the text, so the second round is a new message. Each round ends
  // with its toast run out, which leaves the next one a clear line.
  for (ui::Control* reading : {mailbox, book}) {
    SCOPED_TRACE(reading->name());
    belt->show_tip(std::string("读") + reading->name(), 1.9);
    reading->show();
    EXPECT_FALSE(belt->toast_layer->is_visible_in_tree());
    EXPECT_FALSE(belt->meal_layer->is_visible_in_tree());
    // Longer than the toast's 1.9 s, so a countdown that was not frozen would have ended by now.
    run(2.5);
    EXPECT_DOUBLE_EQ(belt->toast_left(), 1.9);
    reading->hide();
    EXPECT_TRUE(belt->toast_layer->is_visible_in_tree());
    EXPECT_TRUE(belt->meal_layer->is_visible_in_tree());
    run(2.0);
    EXPECT_FALSE(belt->toast_up());
  }
}

TEST_F(BeltTest, AnActionableToastOpensTheResidentsPageButNotInTheTown) {
  mount();
  v.report_line = Value::parse(R"({"day":2,"key":"HOUSEHOLD_MOVED_IN","args":[]})");
  const std::string moved_in = News::body(v.report_line);
  // The town comes first because its press leaves the toast to run out, while the village's press
  // closes it. Either way the line is empty before the same text is shown again.
  for (const bool town : {true, false}) {
    SCOPED_TRACE(town ? "town" : "village");
    in_town = town;
    tabs.clear();
    // The toast counts as actionable because its text equals the body of the current report line.
    // The 1.0 s asked for gives way to the longer actionable time.
    belt->show_tip(moved_in, 1.0);
    EXPECT_TRUE(belt->toast_actionable());
    EXPECT_DOUBLE_EQ(belt->toast_left(), ActiveToolbar::ACTIONABLE_SECONDS);
    run(0.3);  // slid in
    press_at(belt->toast->global_rect().center());
    if (town) {
      EXPECT_TRUE(tabs.empty()) << "the town's toast lets the press through";
      // With the 0.3 s above this makes 4.9 s, just short of the end, and the next 0.2 s carries
      // it past 5.0 s.
      run(4.6);
      EXPECT_TRUE(belt->toast_up()) << "it lasts 5.0 s";
      run(0.2);
      EXPECT_FALSE(belt->toast_up());
      run(2.0);
    } else {
      EXPECT_EQ(tabs, std::vector<std::string>{"乡民"});
      EXPECT_FALSE(belt->toast->visible());
    }
  }
  // Another text is a plain tip, which lets presses through.
  belt->show_tip("别的消息");
  EXPECT_FALSE(belt->toast_actionable());
  EXPECT_EQ(belt->toast->mouse_filter(), ui::MouseFilter::IGNORE);
}

TEST_F(BeltTest, ToastWidthFollowsTheLineWithinTheBelt) {
  mount();
  belt->show_tip("好");
  EXPECT_FLOAT_EQ(belt->toast->size().x, ActiveToolbar::TOAST_MIN_WIDTH);
  const std::string long_line(400, 'a');
  belt->show_tip(long_line + " " + long_line);
  EXPECT_FLOAT_EQ(belt->toast->size().x, belt->row_width());
  EXPECT_FLOAT_EQ(belt->row_width(), belt->size().x);
  EXPECT_GT(belt->toast->size().y, 30.0f) << "wrapped onto more lines";
  // The lower edge stays 7 above the layer's origin, so a wrapped toast grows upwards and does not
  // run into the belt.
  EXPECT_FLOAT_EQ(belt->toast->position().y + belt->toast->size().y, -7.0f);
}

TEST_F(BeltTest, TouchSizesRaiseTheBeltAndFingersActOnRelease) {
  mount();
  EXPECT_FLOAT_EQ(belt->offset(ui::SIDE_TOP), -70.0f);
  EXPECT_FLOAT_EQ(belt->slots[0]->size().x, 45.0f);
  switch_to(Controls::TOUCH);
  frame();
  EXPECT_FLOAT_EQ(belt->offset(ui::SIDE_TOP), -78.0f);
  EXPECT_FLOAT_EQ(belt->offset(ui::SIDE_BOTTOM) - belt->offset(ui::SIDE_TOP), 60.0f);
  EXPECT_EQ(belt->slots[1]->size(), (ui::vec2{58, 60}));
  // One slot of 58 and a gap of 6 put the second slot at 64; twelve slots and eleven gaps make the
  // whole row 762 wide.
  EXPECT_FLOAT_EQ(belt->slots[1]->position().x, 64.0f);
  EXPECT_FLOAT_EQ(belt->size().x, 12 * 58 + 11 * 6);

  const game::DirectTouch* hook = game::direct_touch(*belt->slots[4]);
  ASSERT_TRUE(hook);
  // Calls the slot's touch hook directly with points local to the slot, which is 58 by 60 here:
  // (10, 10) lies inside and (90, 10) beyond its right edge.
  auto finger = [&](bool pressed, ui::vec2 at, bool cancelled = false) {
    engine::InputEvent e = engine::InputEvent::touch(0, pressed, at);
    e.canceled = cancelled;
    (*hook)(e);
  };
  finger(true, {10, 10});
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 0) << "nothing on the press";
  finger(false, {10, 10}, true);
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 0) << "a cancelled touch";
  finger(false, {90, 10});
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 0) << "lifted outside the slot";
  // No new press comes before this release, so it is the lift inside the slot that selects.
  finger(false, {10, 10});
  EXPECT_EQ(engine::get_int(v.player, "hotbar_slot"), 4);
  switch_to(Controls::KEYBOARD);
  EXPECT_FLOAT_EQ(belt->offset(ui::SIDE_TOP), -70.0f);
}

TEST_F(BeltTest, ItemDetailsResolveThePieceOfEachSlot) {
  put("rock", 2, 3);
  mount();
  std::vector<std::pair<ui::Control*, std::function<Value(ui::vec2)>>> watched;
  // The callback keeps each slot's resolver instead of installing it, so the case can ask what
  // piece a slot would report at a given point.
  belt->bind_item_details(
      [&](ui::Control& c, Village&, std::function<Value(ui::vec2)> r) {
        watched.emplace_back(&c, std::move(r));
      },
      v);
  ASSERT_EQ(watched.size(), 12u);
  EXPECT_EQ(watched[2].first, belt->slots[2]);
  EXPECT_EQ(engine::get_text(watched[2].second({40, 40}), "item"), "rock");
  EXPECT_TRUE(watched[3].second({0, 0}).empty());
}

}  // namespace
}  // namespace vellmar
