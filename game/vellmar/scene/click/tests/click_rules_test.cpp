// What a click on the village means, rule by rule, on a running village seen through a flat fake
// view: the target's kind, its place and verb, and the hotbar slot it would switch to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_orders.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/click/tests/click_test_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/village/crops.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;

// A target keeps its place as a two-element array, x first, so the index order matters here. Check
// the kind before calling this, as an empty target has no point to read.
MapPoint point_of(const Value& t) {
  return {engine::to_real(t["point"][0]), engine::to_real(t["point"][1])};
}

// One rule: the set-up, and the check of the target a click then resolves to.
struct RuleCase {
  const char* name;
  // Takes the fixture by reference so that a plain lambda with no captures can move the view, fill
  // the hotbar and build on the same village that the click is resolved on.
  std::function<void(ClickTest&)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the rule's name in its messages;
// without it the parameter would be dumped as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
struct ClickRules : ClickTest, ::testing::WithParamInterface<RuleCase> {};

// begin_clicks must run first, because the checks rely on t.open, on the flat view being attached
// and on a hotbar that is empty with slot 0 selected.
TEST_P(ClickRules, TheFirstRuleThatAppliesGivesTheTarget) {
  begin_clicks();
  GetParam().check(*this);
}

// A field on the quarter lot at the point, planted with wheat at a growth.
int field_at(ClickTest& t, MapPoint p, double growth) {
  // The lot under the point is the field's id throughout: the house is added, planted and looked
  // up by it, and callers compare it with the target's id.
  const int site = Land::quarter_at(p);
  t.sim().add_house(site, "farm");
  // Growth is written after planting so that the caller's value is the one that stands, for
  // example 0.3 for a growing field or 1.0 for a ripe one.
  plant_field(t.sim(), *t.sim().house(site), "wheat", site);
  (*t.sim().house(site))["growth"] = growth;
  return site;
}

// Each entry runs as a test of its own with a fresh fixture, so no entry can rely on state left by
// another. Within an entry the steps do build on each other.
const RuleCase RULES[] = {
    {"mailbox",
     [](ClickTest& t) {
       const MapPoint box = t.scene->manor_mailbox_point();
       // The pointer is put 5 by 4 pixels off the box's projected point at height 0.28, so the
       // rule has to accept a near hit and not just an exact one.
       const Value got = t.click().resolve(t.on_screen(box, 0.28) + engine::ui::vec2{5.0f, 4.0f});
       EXPECT_EQ(engine::get_text(got, "kind"), "mailbox");
       EXPECT_EQ(engine::get_text(got, "verb"), tr("MAILBOX_PROMPT"));
     }},
    {"living_resident_then_dead_one",
     [](ClickTest& t) {
       ResidentRecord& r = add_resident(t.sim(), "阿福");
       r["x"] = t.open.x + 1.0;
       r["y"] = t.open.y;
       // The view is told by hand which resident is under the pointer. She stands one cell east of
       // the clicked point, so the target's x shows whether her record or the pointer was used.
       t.view.under.person = engine::get_int(r, "id");
       Value got = t.resolve_at(t.open);
       EXPECT_EQ(engine::get_text(got, "kind"), "person");
       EXPECT_DOUBLE_EQ(point_of(got).x, t.open.x + 1.0) << "at the resident, not the pointer";
       // The view still reports her id after this, so it is the resolver that has to notice hp 0
       // and fall through to the walk rule.
       t.sim().people.back()["hp"] = 0;
       got = t.resolve_at(t.open);
       EXPECT_EQ(engine::get_text(got, "kind"), "walk") << "a dead resident gives nothing";
     }},
    {"town_path_walks_to_the_centre_line",
     [](ClickTest& t) {
       // A click at x -4.3 is drawn to the path's centre line at -4.0, with an arrival radius of
       // 0.08, tighter than the 0.12 of plain ground.
       const Value got = t.resolve_at({-4.3, 8.2});
       ASSERT_EQ(engine::get_text(got, "kind"), "walk");
       EXPECT_DOUBLE_EQ(point_of(got).x, -4.0);
       EXPECT_DOUBLE_EQ(engine::get_real(got, "radius"), 0.08);
       EXPECT_TRUE(t.resolve_at({-8.0, 20.0}).empty()) << "off the land and off the paths";
     }},
    {"buildings",
     [](ClickTest& t) {
       t.view.under.site = t.sim().manor_site;
       Value got = t.resolve_at(Land::lot_point(t.sim().manor_site));
       EXPECT_EQ(engine::get_text(got, "kind"), "manor_entry");
       EXPECT_DOUBLE_EQ(engine::get_real(got, "radius"), 0.38);
       const int cell = Land::index(click_geo::cell_of(t.open));
       t.sim().add_house(cell, "warehouse");
       t.view.under.site = cell;
       got = t.resolve_at(t.open);
       EXPECT_EQ(engine::get_text(got, "kind"), "details");
       EXPECT_TRUE(engine::get_text(got, "verb").starts_with(tr("WORLD_WORK_DETAILS") + "  "));
       // Quarter-lot ids start at CELL_COUNT, above the plain cell indices. Three cells east keeps
       // the chest off the cell where the warehouse was just added.
       const int chest = Land::CELL_COUNT + Land::index({int(t.open.x) + 3, int(t.open.y)});
       t.sim().add_house(chest, "locker");
       // With no site reported by the view, the chest can only be found from the point on the
       // land.
       t.view.under.site = -1;
       got = t.resolve_at(Land::lot_point(chest));
       EXPECT_EQ(engine::get_text(got, "kind"), "locker") << "found on the quarter lot";
     }},
    {"order_then_pile",
     [](ClickTest& t) {
       const int cell = Land::index(click_geo::cell_of(t.open));
       ASSERT_TRUE(place_order(t.sim(), "warehouse", {cell}).ok);
       EXPECT_EQ(engine::get_text(t.resolve_at(t.open), "kind"), "order_sheet");
       // The order is cleared before the pile is laid on the same cell, so the second click has
       // only the pile to find.
       t.sim().orders = Value::array();
       t.sim().ground_piles =
           Value::array({Value{{"cell", cell}, {"item", "wood"}, {"amount", 1}, {"settle", 0.0}}});
       EXPECT_EQ(engine::get_text(t.resolve_at(t.open), "kind"), "pile");
     }},
    {"treetop_selects_the_tree",
     [](ClickTest& t) {
       const int tree = t.tree();
       ASSERT_GE(tree, 0);
       t.hold(0, "wood_axe");
       const MapPoint spot = FieldNodes::deposit_point(tree);
       // At height 1.2 the pointer is over the crown, where the ground seen behind it belongs to
       // another cell. tree() picks a tree with open grass to the north, so nothing else there can
       // claim the click.
       const Value got = t.click().resolve(t.on_screen(spot, 1.2));
       EXPECT_EQ(engine::get_text(got, "kind"), "tool");
       EXPECT_EQ(engine::get_int(got, "id"), tree) << "the crown, not the ground behind it";
       EXPECT_EQ(engine::get_text(got, "required_tool"), "axe");
       EXPECT_FALSE(engine::find(got, "select_slot")) << "the axe is in hand";
     }},
    {"tool_slot_search_and_need_text",
     [](ClickTest& t) {
       const int tree = t.tree();
       ASSERT_GE(tree, 0);
       const MapPoint spot = FieldNodes::deposit_point(tree);
       Value got = t.resolve_at(spot);
       EXPECT_EQ(engine::get_text(got, "kind"), "warning");
       EXPECT_EQ(engine::get_text(got, "verb"), tr("ACTION_NEED_AXE"));
       // Seeds in slot 2 come before the axe in slot 4, so a search that took the first filled
       // slot would give 2. The selected slot 0 is still empty.
       t.hold(2, "seed_wheat");
       t.hold(4, "wood_axe");
       got = t.resolve_at(spot);
       EXPECT_EQ(engine::get_text(got, "kind"), "tool");
       EXPECT_EQ(engine::get_int(got, "select_slot"), 4);
       EXPECT_EQ(engine::get_text(got, "verb"),
                 t.scene->pioneer.resource_action(tree) + "  " + Economy::result_name("wood_axe"));
     }},
    {"water_refills_only_the_can_in_hand",
     [](ClickTest& t) {
       const int river = t.water();
       ASSERT_GE(river, 0);
       const Cell c = Land::cell(river);
       const MapPoint p{double(c.x), double(c.y)};
       t.hold(0, "watering_can", {{"water", Homestead::can_capacity()}});
       Value got = t.resolve_at(p);
       EXPECT_EQ(engine::get_text(got, "kind"), "tool");
       EXPECT_EQ(engine::get_text(got, "effect"), "refill") << "a full can in hand still refills";
       EXPECT_DOUBLE_EQ(engine::get_real(got, "radius"), 1.0);
       // Slot 1 is empty while the full can stays in slot 0, so a refill target or a select_slot
       // here would mean that the can was picked from the belt.
       t.select(1);  // the bare hand: the full can in slot 0 is never switched to
       got = t.resolve_at(p);
       EXPECT_FALSE(engine::find(got, "select_slot"));
       EXPECT_NE(engine::get_text(got, "effect"), "refill");
       t.hold(3, "fishing_rod");
       got = t.resolve_at(p);
       EXPECT_EQ(engine::get_text(got, "kind"), "fish") << "a rod on the hotbar fishes";
       EXPECT_EQ(engine::get_int(got, "select_slot"), 3);
     }},
    {"seeds_over_a_field_never_switch_to_a_can",
     [](ClickTest& t) {
       field_at(t, t.open, 0.3);
       t.hold(0, "seed_wheat");
       // The can is full and one slot away, and the field at growth 0.3 is unripe. The seeds in
       // hand still decide the result, which is a warning with no slot to switch to.
       t.hold(1, "watering_can", {{"water", Homestead::can_capacity()}});
       const Value got = t.resolve_at(t.open);
       EXPECT_FALSE(engine::find(got, "select_slot")) << engine::get_text(got, "kind");
       EXPECT_EQ(engine::get_text(got, "kind"), "warning");
     }},
    {"ripe_field_by_hand_or_scythe",
     [](ClickTest& t) {
       const int site = field_at(t, t.open, 1.0);
       // Guards the premise: if growth 1.0 stopped counting as ripe, the harvest checks below
       // would fail for the wrong reason.
       ASSERT_TRUE(Crops::ripe(*t.sim().house(site)));
       for (const char* item : {"seed_wheat", "scythe"}) {
         // hold removes the piece already in slot 0, so the second pass has the scythe alone in
         // hand, not beside the seeds.
         t.hold(0, item);
         const Value got = t.resolve_at(t.open);
         EXPECT_EQ(engine::get_text(got, "kind"), "harvest") << item;
         EXPECT_EQ(engine::get_int(got, "id"), site) << item;
         EXPECT_EQ(VillageClick::action_lot(got), site);
       }
     }},
    {"plain_ground_walks",
     [](ClickTest& t) {
       const Value got = t.resolve_at({t.open.x + 0.3, t.open.y - 0.2});
       EXPECT_EQ(engine::get_text(got, "kind"), "walk");
       EXPECT_DOUBLE_EQ(engine::get_real(got, "radius"), 0.12);
       EXPECT_EQ(engine::get_text(got, "verb"), tr("CLICK_WALK"));
       t.view.has_ground = false;
       EXPECT_TRUE(t.resolve_at(t.open).empty()) << "no ground, nothing";
     }},
};

// The rule's name becomes the end of the test's name, so names in the table must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rule, ClickRules, ::testing::ValuesIn(RULES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellmar::testing
