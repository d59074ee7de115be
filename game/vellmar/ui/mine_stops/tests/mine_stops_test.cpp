// The mine-stop picker over a village's real day record: which regions and stations it offers
// before and after today's departure, what the cards and tabs say, the ropeway's room, the
// pad's way between tabs and cards, and presses that only leave while the station is open.
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/ledger/tests/ledger_test_desk.hpp"
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

// Drives a real MineStops picker on the ledger test desk, over a village whose mining record the
// tests write themselves. A test sets the deepest floor, starts a trip and climbs where it needs
// one, then calls open(), which builds the picker and lays it out; desk and picker are null until
// then. After that it reads the picker's cards, tabs and fields, sends pad buttons or emits
// presses, whose departures are gathered in a list. The closing test uses no village and checks
// TrailScene's key table alone.
struct MineStopsTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  testing::LedgerTestDesk* desk = nullptr;
  MineStops* picker = nullptr;
  std::vector<int> departures;

  // The locale outlives a single test, so English is set here and the destructor puts zh_CN back.
  // The fixed seed and day keep the mountain's contents the same from run to run.
  MineStopsTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    v.weather_seed = 4242;
    v.day = 3;
  }
  ~MineStopsTest() override { engine::set_locale("zh_CN"); }

  // Hands out a reference, so an assignment through it, such as to "deepest", changes the
  // village's own record.
  engine::Value& record() { return Mining::survey(v); }
  // Climbs from the floor reached to `to`, opening each gate and taking the first route.
  void climb(int to) {
    // A failed ASSERT in this helper ends only the helper, not the test that called it. With 25
    // reached, climb(31) runs f from 25 to 30 and records 31 as its last arrival.
    engine::Value& data = record();
    for (int f = int(engine::get_int(data, "reached")); f < to; ++f) {
      ASSERT_TRUE(Mining::unlock_gate(v, f)) << f;
      const std::vector<std::string> choices = TrailGraph::options(data, f);
      ASSERT_FALSE(choices.empty()) << f;
      ASSERT_TRUE(Mining::choose_route(v, f, choices.front())) << f;
      ASSERT_TRUE(Mining::record_arrival(v, f + 1)) << f;
    }
  }
  // The record has to be prepared before this call, since the offered pages and cards are built
  // from it during setup. The departed signal is connected before setup, so no departure can be
  // missed.
  void open(ui::vec2 window = {1280, 720}) {
    gui.set_window_size(window);
    desk = add(std::make_unique<testing::LedgerTestDesk>());
    desk->village = &v;
    frame();
    picker = desk->body->add_child(std::make_unique<MineStops>());
    picker->departed.connect([this](int depth) { departures.push_back(depth); });
    picker->setup(*desk, desk->modal());
    // The cards get their places from layout, so frames run before a test reads sizes or focus.
    frame();
    frame();
  }
  // Reads the depths back from the card names in child order: "Stop15" loses its first four
  // characters and gives 15. A ropeway child with a name of another form would make stoi throw.
  std::vector<int> cards() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < picker->ropeway->child_count(); ++i)
      out.push_back(std::stoi(picker->ropeway->child(i)->name().substr(4)));
    return out;
  }
  ui::Button* tab(int i) const { return picker->regions[std::size_t(i)]; }
  // A null card or an absent label gives an empty string, so a comparison with real text fails
  // plainly instead of crashing.
  static std::string text_of(const ui::Control* card, const char* part) {
    const auto* l = card ? card->find_named<ui::Label>(part) : nullptr;
    return l ? l->text() : "";
  }
  std::string focus() const {
    const ui::Control* f = gui.focus_owner();
    return f ? f->name() : "";
  }
  bool has(const std::string& text, const std::string& part) const {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(MineStopsTest, AFreshDayOffersEveryStationUpToTheDeepestFloor) {
  // Regions are 20 floors apart and stations 5 apart, with floor 1 as the trailhead. A deepest
  // floor of 23 therefore gives 1, 5, 10 and 15 in region 0 and only 20 in region 1, as 25 is not
  // yet reached.
  record()["deepest"] = 23;
  open();
  EXPECT_EQ(picker->pages, (std::vector<int>{0, 1}));
  EXPECT_EQ(cards(), (std::vector<int>{1, 5, 10, 15}));
  EXPECT_EQ(focus(), "Stop1");
  EXPECT_FALSE(tab(0)->disabled());
  EXPECT_FALSE(tab(1)->disabled());
  // Regions 2 to 5 begin at floors 40, 60, 80 and 100, all beyond 23. Each shut tab must name both
  // its region and the floor that opens it.
  for (int i = 2; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(tab(i)->disabled());
    EXPECT_TRUE(has(tab(i)->tooltip_text(), engine::format(engine::tr("EAST_MAP_CLOSED"), {20 * i})));
    EXPECT_TRUE(has(tab(i)->tooltip_text(), engine::tr(MineStops::REGION_NAMES[std::size_t(i)])));
  }
  EXPECT_TRUE(has(tab(5)->tooltip_text(), "100–120"));
  EXPECT_EQ(picker->title->text(), engine::tr("EAST_MAP_FIRST"));
  EXPECT_EQ(picker->advice->text(), engine::tr("MINE_STOPS_FIRST"));
  EXPECT_EQ(picker->counter->text(), "1 / 2");
  EXPECT_TRUE(picker->next->visible());

  // The cards: the trailhead's picture and name at the foot, stations above; all say go.
  ui::Button* foot = picker->card(1);
  // An ASSERT, because the lines below dereference the card.
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(text_of(foot, "StopSpan"), "01");
  EXPECT_EQ(text_of(foot, "StopRoute"), engine::tr("MINE_TRAILHEAD"));
  EXPECT_EQ(text_of(foot, "BoardText"), engine::tr("MINE_STOPS_GO"));
  EXPECT_EQ(foot->find_named<StopVista>("StopVista")->section(), StopVista::TRAILHEAD);
  EXPECT_EQ(foot->find_named<StopVista>("StopVista")->key(), "forest");
  EXPECT_EQ(text_of(picker->card(10), "StopRoute"), engine::tr("EAST_MAP_STATION"));
  // A reverse search from position 0 that returns 0 means the tooltip starts with this text; more
  // may follow it.
  EXPECT_TRUE(foot->tooltip_text().rfind(engine::format(engine::tr("EAST_MAP_BOARD"), {1}), 0) == 0);

  // The jump changes the cards, the backdrop's key and the focus together; focus lands on the new
  // page's first card.
  picker->jump_region(1);
  EXPECT_EQ(cards(), (std::vector<int>{20}));
  EXPECT_EQ(picker->area, 1);
  EXPECT_EQ(picker->ropeway->key(), "ore");
  EXPECT_EQ(focus(), "Stop20");
}

TEST_F(MineStopsTest, AfterDepartingOnlyTheDepartureAndStationsClimbedToAreOffered) {
  // The record of 40 is higher than today's climb on purpose: 35 and 40 were reached before but
  // not today, so they must not be offered, and neither may 20, which lies below the departure at
  // 25.
  record()["deepest"] = 40;
  ASSERT_TRUE(Mining::begin_day_trip(v, 25));
  climb(31);
  open();
  EXPECT_EQ(picker->pages, (std::vector<int>{1}));
  EXPECT_EQ(cards(), (std::vector<int>{25, 30}));
  // One page: no turners, no counter.
  EXPECT_FALSE(picker->previous->visible());
  EXPECT_FALSE(picker->next->visible());
  EXPECT_FALSE(picker->counter->visible());
  // Shut tabs give one of two reasons. Regions 0 and 2 begin at or below the deepest floor, 40,
  // and are only out of reach for today's trip, while region 3 begins at 60 and has never been
  // reached.
  EXPECT_TRUE(tab(0)->disabled());
  EXPECT_TRUE(has(tab(0)->tooltip_text(), engine::tr("MINE_STOPS_AWAY")));
  EXPECT_TRUE(has(tab(2)->tooltip_text(), engine::tr("MINE_STOPS_AWAY")));
  EXPECT_TRUE(has(tab(3)->tooltip_text(), engine::format(engine::tr("EAST_MAP_CLOSED"), {60})));
  EXPECT_EQ(text_of(picker->card(25), "StopRoute"), engine::tr("MINE_STOPS_HERE"));
  EXPECT_EQ(text_of(picker->card(25), "BoardText"), engine::tr("MINE_STOPS_BACK"));
  EXPECT_EQ(text_of(picker->card(30), "StopRoute"), Mining::route_name("lift"));
  EXPECT_EQ(picker->title->text(), engine::tr("EAST_MAP_RETURN"));
  EXPECT_EQ(picker->advice->text(), engine::format(engine::tr("MINE_STOPS_LATER"), {25}));
  EXPECT_TRUE(picker->card(30)->tooltip_text().rfind(
                  engine::format(engine::tr("EAST_MAP_RESUME"), {30}), 0) == 0);
}

TEST_F(MineStopsTest, TheOreTextFollowsWhatIsLeftOnTheStretch) {
  // With the summit reached every station is open, so the texts differ only by the lodes left.
  record()["deepest"] = 120;
  // Every lode between floors 5 and 9 is mined out today.
  for (int depth = 5; depth <= 9; ++depth)
    for (int slot = 0; slot < Mining::lode_count(v, depth); ++slot) Mining::mark(v, depth, slot);
  open();
  const std::string cleared = engine::tr("MINE_LODES_CLEARED");
  // The card at 5 speaks for floors 5 to 9, the stretch just emptied, while the card at 10 covers
  // 10 to 14 and must be untouched by it.
  const std::string five = picker->card(5)->tooltip_text();
  EXPECT_TRUE(has(five, cleared)) << five;
  EXPECT_EQ(picker->card(5)->find_named<ui::Control>("Specimens")->child_count(), 0u);
  const std::string ten = picker->card(10)->tooltip_text();
  const std::vector<std::string> ores = Mining::route_lodes(v, 10);
  ASSERT_FALSE(ores.empty());
  EXPECT_TRUE(has(ten, engine::format(engine::tr("MINE_ROUTE_SPAN"), {10, 14}))) << ten;
  EXPECT_FALSE(has(ten, cleared));
  // One specimen is shown for each ore, and each child carries its ore's id as its name.
  EXPECT_EQ(picker->card(10)->find_named<ui::Control>("Specimens")->child_count(), ores.size());
  EXPECT_NE(picker->card(10)->find_named<ui::Control>("Specimens")->find_child(ores.front(), false),
            nullptr);

  picker->jump_region(5);
  // The last region takes the summit as a fifth station: 120 divided by 20 would give region 6,
  // which does not exist.
  EXPECT_EQ(cards(), (std::vector<int>{100, 105, 110, 115, 120}));
  const std::string top = picker->card(120)->tooltip_text();
  EXPECT_FALSE(has(top, cleared)) << top;
  // Nothing lies above 120, so its card gives no span of floors and does not claim to be cleared
  // either.
  EXPECT_FALSE(has(top, engine::format(engine::tr("MINE_ROUTE_SPAN"), {120, 120}))) << top;
  EXPECT_EQ(picker->ropeway->key(), "reach");
  // Five stations on the summit's ropeway, climbing to the right.
  EXPECT_LT(picker->_at(4).y, picker->_at(0).y);
  EXPECT_GT(picker->_at(4).x, picker->_at(3).x);
}

TEST_F(MineStopsTest, ALowRopewayHidesItsCardsAndCableUntilItGrows) {
  record()["deepest"] = 23;
  // Looks for the cable through its colour: any vertex in the freshly drawn list with exactly
  // CABLE counts as drawn.
  auto cable_drawn = [&] {
    draw();
    for (const auto& c : list.commands())
      for (const engine::Color& col : c.point_colors)
        if (col == MineStops::CABLE) return true;
    return false;
  };
  open({1280, 200});
  // Confirms that the small window really brings the ropeway under the limit, without which the
  // hidden cards would prove nothing.
  ASSERT_LT(picker->ropeway->size().y, MineStops::RAIL_MIN);
  EXPECT_FALSE(picker->card(1)->visible());
  EXPECT_FALSE(cable_drawn());
  gui.set_window_size({1280, 720});
  frame();
  frame();
  ASSERT_GE(picker->ropeway->size().y, MineStops::RAIL_MIN);
  EXPECT_TRUE(picker->card(1)->visible());
  EXPECT_GT(picker->card(1)->size().x, 100.0f);
  EXPECT_TRUE(cable_drawn());
}

TEST_F(MineStopsTest, ThePadMovesBetweenTabsAndCardsAndPastShutTabs) {
  // Regions 0 to 3 are open, and region 3 holds a single station, 60.
  record()["deepest"] = 60;
  open();
  ASSERT_EQ(focus(), "Stop1");
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(focus(), "Stop5");
  // Left goes back to the first card, and up then leaves the cards for the tab of the region on
  // show.
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_UP, true);
  EXPECT_EQ(focus(), "MineRegion0");
  // Region 1 shut meanwhile: right from region 0 goes on to region 2.
  tab(1)->set_disabled(true);
  // Moving along the tabs turns the page at once but keeps focus on the tab; the cards are entered
  // only with down.
  EXPECT_TRUE(picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true));
  EXPECT_EQ(picker->area, 2);
  EXPECT_EQ(focus(), "MineRegion2");
  EXPECT_TRUE(picker->handle_pad_button(engine::PAD_BUTTON_DPAD_DOWN, true));
  EXPECT_EQ(focus(), "Stop40");
  // Right past the last card turns the page; left on the first card turns back.
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
  // Region 2 holds 40, 45, 50 and 55, so three presses reach the last card and the fourth turns to
  // region 3.
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(focus(), "Stop55");
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(picker->area, 3);
  EXPECT_EQ(focus(), "Stop60");
  picker->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(picker->area, 2);
  // On the last open tab, right finds nothing and stays.
  picker->jump_region(3);
  // A jump leaves focus on a card, so the tab has to be focused by hand for this case.
  tab(3)->grab_focus();
  // The press is still reported as handled although nothing moves; the release below is not.
  EXPECT_TRUE(picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true));
  EXPECT_EQ(picker->area, 3);
  EXPECT_EQ(focus(), "MineRegion3");
  EXPECT_FALSE(picker->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, false));
}

TEST_F(MineStopsTest, AFocusedStationIsKeptOnARefitAndAPressLeavesOnlyWhileItIsOpen) {
  record()["deepest"] = 23;
  open();
  picker->card(10)->grab_focus();
  // Focusing a card also makes it the exposed one.
  EXPECT_EQ(picker->exposed, 10);
  // A phone held sideways is low (tight); a stage under 834 wide also makes the picker compact.
  gui.set_window_size({844, 390});
  frame();
  EXPECT_FALSE(picker->compact);
  EXPECT_TRUE(picker->tight);
  EXPECT_TRUE(picker->title->visible());
  // The paper follows the window less 24 across and 20 down: 844 by 390 gives 820 by 370, and 800
  // wide gives 776.
  EXPECT_FLOAT_EQ(desk->paper->custom_minimum_size().x, 820);
  EXPECT_FLOAT_EQ(desk->paper->custom_minimum_size().y, 370);
  gui.set_window_size({800, 390});
  frame();
  EXPECT_TRUE(picker->compact);
  EXPECT_FALSE(picker->title->visible());
  EXPECT_FLOAT_EQ(desk->paper->custom_minimum_size().x, 776);
  EXPECT_EQ(focus(), "Stop10");

  // Elsewhere a trip has left from 10 since the list was drawn: 5 stays, 10 leaves.
  ASSERT_TRUE(Mining::begin_day_trip(v, 10));
  // The cards on screen are older than the trip, so a press has to be checked against the record
  // as it stands now. 5 lies below the new departure at 10 and is refused.
  picker->card(5)->pressed.emit();
  EXPECT_TRUE(departures.empty());
  picker->card(10)->pressed.emit();
  EXPECT_EQ(departures, (std::vector<int>{10}));
}

TEST_F(MineStopsTest, StationsAndRegionsOutsideTheMountainAreIgnored) {
  record()["deepest"] = 23;
  open();
  const std::vector<int> before = cards();
  const int page = picker->page;
  // 0 and -5 lie below the trailhead, 125 is a multiple of five past the summit, and 121 is one
  // floor past it.
  for (int depth : {0, -5, 125, 121}) picker->_add_card(depth);
  // -1 and 6 fall outside the six regions; 4 exists but begins at floor 80, which is shut at a
  // deepest of 23.
  for (int region : {-1, 6, 4}) picker->jump_region(region);
  EXPECT_EQ(cards(), before);
  EXPECT_EQ(picker->page, page);
  EXPECT_EQ(picker->card(0), nullptr);
}

TEST(TrailScene, KeysOutsideTheTableFallBackToCamp) {
  struct Case {
    const char* subject;
    const char* key;
    int index;
  };
  // The first and last rows, 0 and 22, bound the table. "lift" and "start" are not in it, nor is
  // the empty key, so they take row 8, "camp".
  const Case cases[] = {{"ore", "ore", 0},       {"stride", "stride", 5}, {"boss", "boss", 22},
                        {"lift", "camp", 8},     {"start", "camp", 8},   {"", "camp", 8}};
  for (const Case& c : cases) {
    TrailScene scene;
    scene.setup(c.subject);
    EXPECT_EQ(scene.key(), c.key) << c.subject;
    EXPECT_EQ(scene.index(), c.index) << c.subject;
  }
  // The table is kept as parallel arrays joined by row number. One known entry in each, at rows 9,
  // 8 and 21, shows whether a column has slipped against the keys.
  EXPECT_EQ(TrailScene::ITEMS[std::size_t(TrailScene::index_of("dodge"))], "travel_shoes");
  EXPECT_EQ(TrailScene::INK[std::size_t(TrailScene::index_of("camp"))],
            engine::Color::rgb8(0x426760));
  EXPECT_EQ(TrailScene::SKY[std::size_t(TrailScene::index_of("charged"))],
            engine::Color::rgb8(0xf2b875));
}

}  // namespace
}  // namespace vellmar
