// What the avatar offers to act on: reach, the score of looking ahead, the preferred tile, ties,
// clear lines past corners, the manor, resource tools and the giants' warnings.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/translation.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::AvatarVillage;

// Places people, resources and piles around the avatar and checks what it offers and which offer
// it picks. targets lists the offers with their scores, and nearest_target picks one from the
// lowest score, the preferred tile, the requested action and the tool in hand. in_reach and
// _clear_path decide whether a thing counts at all. The fixture's avatar stands at (22, 30) facing
// +y, and the distances and directions here are laid out from there.
void person(AvatarVillage& w, std::int64_t id, MapPoint at) {
  if (!w.v.people.is_array()) w.v.people = Value::array();
  w.v.people.push_back({{"id", id}, {"name", "阿" + std::to_string(id)}, {"x", at.x}, {"y", at.y}});
}

// The pointer leads into the vector passed in, so that vector must outlive it. Callers that read
// the offer keep the list in a variable; a temporary list will do only for a test against null.
const Value* offer_of(const std::vector<Value>& offers, const char* kind, std::int64_t id) {
  for (const Value& o : offers)
    if (engine::get_text(o, "kind") == kind && engine::get_int(o, "id") == id) return &o;
  return nullptr;
}

TEST(PioneerTargets, ReachScoresAndTheChoiceAmongOffers) {
  AvatarVillage w;
  w.v.people = Value::array();
  person(w, 801, {22.0, 31.24});
  person(w, 802, {22.0, 31.25});
  // The limit itself is out of reach: 1.24 passes and 1.25 does not.
  EXPECT_TRUE(w.avatar.in_reach("person", 801)) << "1.24 away";
  EXPECT_FALSE(w.avatar.in_reach("person", 802)) << "1.25 away";

  // Facing +y: one straight ahead scores 0.24 better than one straight behind.
  w.v.people = Value::array();
  person(w, 803, {22.0, 29.0});
  person(w, 804, {22.0, 31.0});
  const std::vector<Value> offers = w.avatar.targets();
  const Value* behind = offer_of(offers, "person", 803);
  const Value* ahead = offer_of(offers, "person", 804);
  ASSERT_TRUE(behind && ahead);
  // Both stand exactly 1 cell away, so distance cancels out and only the facing is left. Lower
  // scores are better, hence behind minus ahead.
  EXPECT_NEAR(engine::get_real(*behind, "score") - engine::get_real(*ahead, "score"), 0.24, 1e-9);
  EXPECT_EQ(engine::get_text(*ahead, "text"),
            engine::format(engine::tr("ACTION_TALK_TO"), {"阿804"}));
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(), "id"), 804);
  // The preferred tile wins against an offer less than 3 better.
  const int tile_behind = Land::index({22, 29});
  // The person behind is 0.24 worse, well within the margin of 3, so naming that tile turns the
  // choice around.
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(tile_behind), "id"), 803);
  // Nobody here offers anything to build, so the result carries no id and the default -1 comes
  // back.
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(-1, "build"), "id", -1), -1) << "no order";

  // Exactly equal scores: the first offer made wins.
  w.v.people = Value::array();
  // The same spot gives both the same distance and direction, so only their order in the people
  // list can decide.
  person(w, 805, {22.5, 30.5});
  person(w, 806, {22.5, 30.5});
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(), "id"), 805);
}

TEST(PioneerTargets, ALinePastTheCornerOfTwoBlockedCellsIsNotClear) {
  AvatarVillage w;
  w.put({22.3, 30.3});
  const MapPoint target{23.0, 31.0};
  // Checked before the walls go up, so the refusal below can only come from them. The line crosses
  // x = 22.5 at y = 30.5, the very point where the two walls will touch.
  EXPECT_TRUE(w.avatar._clear_path(target));
  w.wall({23, 30});
  w.wall({22, 31});
  // Both ends stay walkable, so testing the ends alone would miss the block.
  EXPECT_TRUE(w.avatar._walkable({22.3, 30.3}) && w.avatar._walkable(target));
  EXPECT_FALSE(w.avatar._clear_path(target)) << "through the corner between the two walls";
  w.v.people = Value::array();
  person(w, 807, target);
  // The person is 0.99 away, inside the 1.25 limit; the missing clear line is what puts them out
  // of reach.
  EXPECT_FALSE(w.avatar.in_reach("person", 807));
  // A line into a blocked cell is clear only when it is the work cell or the body's own.
  w.put({22.0, 30.0});
  EXPECT_FALSE(w.avatar._clear_path({23.0, 30.0}));
  // Naming the wall's cell as the work cell lets the line end in it, as is needed for working on
  // something that fills its own cell.
  EXPECT_TRUE(w.avatar._clear_path({23.0, 30.0}, -1, Land::index({23, 30})));
}

TEST(PioneerTargets, TheManorIsInReachButNeverChosen) {
  AvatarVillage w;
  const int manor = w.v.manor_site;
  ASSERT_NE(w.v.house(manor), nullptr);
  bool placed = false;
  for (int tile = 0; tile < Land::CELL_COUNT && !placed; ++tile) {
    if (w.v.building_at(tile) != manor) continue;
    // Tries the cells next to each manor cell until the body fits and the manor is in reach.
    // Without such a place the checks below would pass merely because the manor is too far away.
    for (const Cell d : Land::NEIGHBORS) {
      const Cell c = Land::cell(tile);
      const MapPoint p{double(c.x + d.x), double(c.y + d.y)};
      if (!w.avatar._fits(p)) continue;
      w.put(p);
      if (w.avatar.in_reach("site", manor)) {
        placed = true;
        break;
      }
    }
  }
  ASSERT_TRUE(placed) << "a standing place beside the manor";
  for (const char* action : {"any", "interact"}) {
    const Value best = w.avatar.nearest_target(-1, action);
    // Another target or none at all is acceptable; only the manor itself may not be the answer.
    EXPECT_FALSE(engine::get_text(best, "kind") == "site" && engine::get_int(best, "id") == manor)
        << action;
  }
}

TEST(PioneerTargets, ResourceSpotsTheirToolsAndTheGiantsWarnings) {
  AvatarVillage w;
  // One spot on each side of the avatar, all at the same cell distance, so the choice below rests
  // on the tool and not on who is nearest.
  const int tree = Land::index({22, 31}), rock = Land::index({23, 30}),
            weed = Land::index({21, 30}), bush = Land::index({22, 29});
  FieldNodes::set_spot(tree, "tree");
  FieldNodes::set_spot(rock, "outcrop");
  FieldNodes::set_spot(weed, "weed");
  FieldNodes::set_spot(bush, "bush");
  w.v.player["nodes"][std::to_string(bush)] = 0;  // worked out
  const std::vector<Value> offers = w.avatar.targets();
  EXPECT_TRUE(offer_of(offers, "resource", tree));
  EXPECT_FALSE(offer_of(offers, "resource", bush)) << "a worked-out bush";
  EXPECT_EQ(w.avatar.resource_tool(tree), "axe");
  EXPECT_EQ(w.avatar.resource_tool(rock), "pick");
  EXPECT_EQ(w.avatar.resource_tool(weed), "hoe");
  EXPECT_EQ(w.avatar.resource_tool(bush), "");
  w.hold("wood_axe");
  // The last argument limits the choice to resources the held tool can work.
  const Value chosen = w.avatar.nearest_target(-1, "any", true);
  EXPECT_EQ(engine::get_int(chosen, "id"), tree) << "an axe never takes the outcrop";
  // The tool limit comes before the preferred tile: asking for the outcrop with an axe in hand
  // still yields the tree.
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(rock, "any", true), "id"), tree);
  for (const char* item : {"hoe", "scythe"}) {
    EXPECT_TRUE(Pioneer::matches_resource_tool(item, "hoe")) << item;
  }
  // A spot that names no tool is not matched by holding one.
  EXPECT_FALSE(Pioneer::matches_resource_tool("wood_axe", ""));
  EXPECT_TRUE(Pioneer::matches_resource_tool("iron_pick", "pick"));
  // A felled tree leaves a stump, offered as such and needing a pick.
  w.v.player["nodes"][std::to_string(tree)] = 0;
  ASSERT_TRUE(is_stump(w.v, tree));
  // A new list, because the text and the tool of an offer depend on the node's state when the list
  // is made.
  const std::vector<Value> after = w.avatar.targets();
  const Value* stump = offer_of(after, "resource", tree);
  ASSERT_TRUE(stump);
  EXPECT_EQ(engine::get_text(*stump, "text"), engine::tr("ACTION_STUMP"));
  EXPECT_EQ(w.avatar.resource_tool(tree), "pick");

  // A giant tree: a tier-1 axe is warned, a tier-2 axe is not; an outcrop giant asks for steel.
  int giant = -1;
  // The cell must grow a giant of either kind, so that the same place serves the tree checks and
  // then the outcrop checks.
  for (int t = 208; t < Land::CELL_COUNT && giant < 0; ++t)
    if (FieldNodes::giant(t, "tree") && FieldNodes::giant(t, "outcrop")) giant = t;
  ASSERT_GE(giant, 0);
  w.v.land.ground[giant] = Land::GRASS;
  w.v.land.refresh();
  FieldNodes::set_spot(giant, "tree");
  if (!deposit_ground(w.v, giant)) GTEST_SKIP() << "the giant's cell is built on";
  EXPECT_EQ(w.avatar.resource_tool_warning(giant, "wood_axe"),
            engine::tr("ACTION_NEED_BRONZE_AXE"));
  EXPECT_EQ(w.avatar.resource_tool_warning(giant, "iron_axe"), "");
  // The warning speaks only about a tool of the right kind but too low a tier; a pick on a tree
  // gets no text.
  EXPECT_EQ(w.avatar.resource_tool_warning(giant, "iron_pick"), "") << "no use here at all";
  EXPECT_EQ(w.avatar.resource_action(giant), engine::tr("ACTION_GIANT_TREE"));
  FieldNodes::set_spot(giant, "outcrop");
  // The second argument is the tool's tier: 3 still meets the barrier, 4 passes it.
  EXPECT_EQ(w.avatar.giant_barrier(giant, 3), engine::tr("ACTION_NEED_STEEL_PICK"));
  EXPECT_EQ(w.avatar.giant_barrier(giant, 4), "");
}

TEST(PioneerTargets, PilesSettleBeforeTheyAreOfferedExceptForPickingUp) {
  AvatarVillage w;
  const int cell = Land::index({23, 30});
  w.v.ground_piles = Value::array();
  w.v.ground_piles.push_back({{"cell", cell}, {"item", "wood"}, {"amount", 1}, {"settle", 0.5}});
  // With 0.5 left to settle the pile is missing from the ordinary list, while an explicit pickup
  // finds it at once.
  EXPECT_FALSE(offer_of(w.avatar.targets(), "pile", cell));
  EXPECT_EQ(engine::get_int(w.avatar.nearest_target(-1, "pickup"), "id"), cell);
  w.v.ground_piles.push_back({{"cell", cell}, {"item", "rock"}, {"amount", 1}, {"settle", 0.0}});
  // Passing true includes the pile still settling. Both lie in one cell and are joined in a single
  // offer, whose text therefore says 2.
  const std::vector<Value> all = w.avatar.targets(true);
  const Value* pile = offer_of(all, "pile", cell);
  ASSERT_TRUE(pile);
  EXPECT_EQ(engine::get_text(*pile, "text"), engine::format(engine::tr("ACTION_PICK_PILES"), {2}));
}

}  // namespace
}  // namespace vellmar
