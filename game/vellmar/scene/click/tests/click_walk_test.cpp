// The click controller's taps and jobs on a running village: the tap's slop, a press on the tree
// being felled, a resident followed as she walks, and the tips of targets out of reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/scene/click/tests/click_test_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"

namespace vellmar::testing {
namespace {

using engine::tr;
using engine::Value;
using engine::ui::vec2;

// Drives the controller through its input events, as a real mouse would, or hands a target
// straight to begin when the job matters and not the tap.
struct ClickWalk : ClickTest {
  void mouse(bool pressed, vec2 at) {
    click().input(engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, pressed, at), at);
  }
  void move(vec2 at) { click().input(engine::InputEvent::mouse_motion(at, {0.0f, 0.0f}), at); }
  // The tree target the controller resolves with an axe in hand, the player placed beside it.
  Value chop(int tree) {
    // The axe must be in hand before the click is resolved, since a tree clicked without one gives
    // a warning and not a tool target. The player stands 0.7 north of the tree, on the side that
    // tree() has checked to be open grass.
    hold(0, "wood_axe");
    const MapPoint spot = FieldNodes::deposit_point(tree);
    place_player(spot.x, spot.y - 0.7);
    return click().resolve(on_screen(spot));
  }
  const std::string& last_tip() {
    // The function returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return scene->toolbar->toast_log.empty() ? none : scene->toolbar->toast_log.back();
  }
};

struct SlopCase {
  float drift;
  bool taps;
};
struct ClickSlop : ClickWalk, ::testing::WithParamInterface<SlopCase> {};

// Press, drift and release are checked one by one. At 10 pixels the press is still tracked and the
// release starts a walk; at 11 the move itself drops it, so the release starts nothing.
TEST_P(ClickSlop, ATapMayDriftTenPixelsAndNoMore) {
  begin_clicks();
  // One cell away from the player, so that an accepted tap leaves a walk still pending when it is
  // checked.
  const vec2 at = on_screen({open.x + 1.0, open.y});
  mouse(true, at);
  ASSERT_TRUE(click().tip_shown()) << "the press previews its target";
  const vec2 to = at + vec2{GetParam().drift, 0.0f};
  move(to);
  EXPECT_EQ(click().tracks_press(), GetParam().taps);
  mouse(false, to);
  EXPECT_EQ(click().has_pending(), GetParam().taps);
  EXPECT_FALSE(click().tracks_press());
}

INSTANTIATE_TEST_SUITE_P(Drift, ClickSlop,
                         ::testing::Values(SlopCase{0.0f, true}, SlopCase{10.0f, true},
                                           SlopCase{11.0f, false}),
                         [](const auto& info) {
                           // Test names cannot hold a decimal point, so the drift is cut to a
                           // whole number: 10.0 gives px10.
                           return "px" + std::to_string(int(info.param.drift));
                         });

TEST_F(ClickWalk, APressOnTheTreeBeingFelledKeepsTheStrikesAndAnotherTreeCancelsThem) {
  begin_clicks();
  // tree(1) skips the first match, so the two trees differ. Checking the second is enough, because
  // it is only found if the first was.
  const int tree = this->tree(), other = this->tree(1);
  ASSERT_GE(other, 0);
  const Value target = chop(tree);
  ASSERT_EQ(engine::get_text(target, "kind"), "tool");
  click().begin(target);
  // Waits up to 40 frames of 0.05, two seconds, for before_hit to appear in the job. The press
  // must come after that mark, or it would test a walk and not a felling under way.
  for (int i = 0; i < 40 && !engine::find(click().pending, "before_hit"); ++i) frame(0.05);
  ASSERT_TRUE(engine::find(click().pending, "before_hit")) << "the first strike";
  const vec2 same = on_screen(FieldNodes::deposit_point(tree));
  mouse(true, same);
  EXPECT_TRUE(click().has_pending()) << "pressing the same tree keeps the job";
  mouse(false, same);
  EXPECT_TRUE(click().has_pending());
  EXPECT_FALSE(click().tracks_press());
  // Read after the press and release, so the drop checked below can only come from strikes made
  // since then.
  const int left = scene->pioneer.remaining(tree);
  frames(3.0);
  EXPECT_LT(scene->pioneer.remaining(tree), left) << "the strikes went on";
  // Only the button going down is sent: the old job must end on the press, without waiting for the
  // release.
  mouse(true, on_screen(FieldNodes::deposit_point(other)));
  EXPECT_FALSE(click().has_pending()) << "another tree cancels";
}

TEST_F(ClickWalk, AWalkingResidentIsFollowedAndTalkedToWithinTheBudget) {
  begin_clicks();
  ResidentRecord& r = add_resident(sim(), "秀英");
  const std::int64_t id = engine::get_int(r, "id");
  // Looks her up by id on each call, as a reference held across frames would dangle if the people
  // list moved its records. The last entry is returned only to give the lambda a valid reference
  // when the id is not found.
  auto resident = [&]() -> Value& {
    for (Value& p : sim().people)
      if (engine::get_int(p, "id") == id) return p;
    return sim().people.back();
  };
  const MapPoint start = scene->pioneer._free_near({open.x + 4.0, open.y});
  resident()["x"] = start.x;
  resident()["y"] = start.y;
  view.under.person = id;
  const Value target = click().resolve(on_screen(start));
  ASSERT_EQ(engine::get_text(target, "kind"), "person");
  click().begin(target);
  ASSERT_TRUE(click().has_pending());
  // She stands a moment, then has walked on, away from the player (held there against her
  // own errands).
  const MapPoint moved = scene->pioneer._free_near({start.x + 2.0, start.y + 1.0});
  // Her place is rewritten before each frame, so her own movement cannot add up. For 10 frames,
  // half a second, she is at the start and then at the new place; 200 frames allow ten seconds in
  // all.
  for (int i = 0; i < 200 && click().has_pending(); ++i) {
    const MapPoint stand = i < 10 ? start : moved;
    resident()["x"] = stand.x;
    resident()["y"] = stand.y;
    frame(0.05);
  }
  EXPECT_FALSE(click().has_pending());
  const MapPoint at = scene->pioneer.point();
  // Measured from her new place, so a job that kept walking to the point it was given at the start
  // would fail. The small addition absorbs rounding.
  EXPECT_LE(std::hypot(at.x - moved.x, at.y - moved.y), 0.8 + 1e-6) << "at her new place";
  EXPECT_LE(click().remaining, VillageClick::LIMIT());
}

TEST_F(ClickWalk, BeyondTheLimitIsTooFarAtOnceAndAWalkWithNoWayIsUnreachable) {
  begin_clicks();
  // A chest far beyond the walking budget: refused before a step is taken.
  const MapPoint far{open.x, open.y + VillageClick::LIMIT() + 1.5};
  const MapPoint from = scene->pioneer.point();
  // The goal lies 1.5 beyond LIMIT in a straight line, so no route could fit the budget. The
  // checks follow without a frame between, which shows that begin itself refuses.
  click().begin(VillageClick::target("locker", -1, far, tr("ACTION_CHEST")));
  EXPECT_FALSE(click().has_pending());
  EXPECT_EQ(last_tip(), tr("CLICK_TOO_FAR"));
  EXPECT_EQ(scene->pioneer.point().x, from.x);
  // A walk into a building the avatar cannot stand in.
  const int cell = Land::index(click_geo::cell_of(open)) + 2;
  sim().add_house(cell, "warehouse");
  // The land is given the new house list before the walk is begun, so that the warehouse counts
  // when a way is looked for.
  sim().land.register_lots(sim().houses);
  const Cell c = Land::cell(cell);
  click().begin(
      VillageClick::target("walk", cell, {double(c.x), double(c.y)}, tr("CLICK_WALK"), 0.12));
  EXPECT_FALSE(click().has_pending());
  EXPECT_EQ(last_tip(), tr("CLICK_UNREACHABLE"));
}

TEST_F(ClickWalk, AWalkAroundABuildingArrivesTheLongWayRound) {
  begin_clicks();
  // A warehouse just east of the player, and a goal straight beyond it where the avatar fits.
  const int cell = Land::index(click_geo::cell_of(open)) + 2;
  sim().add_house(cell, "warehouse");
  sim().land.register_lots(sim().houses);
  const MapPoint from = scene->pioneer.point();
  std::optional<MapPoint> goal;
  for (double dx = 4.0; dx <= 7.0 && !goal; dx += 0.5) {
    const MapPoint g{from.x + dx, from.y};
    // Both conditions are needed: the avatar must fit at the goal, and the straight line to it
    // must be blocked. With a clear line the walk would be direct and would show nothing about
    // going round.
    if (scene->pioneer._fits(g) && !scene->segment_clear(from, g)) goal = g;
  }
  ASSERT_TRUE(goal) << "a goal behind the warehouse";
  const int goal_cell = Land::index(click_geo::cell_of(*goal));
  click().begin(VillageClick::target("walk", goal_cell, *goal, tr("CLICK_WALK"), 0.12));
  ASSERT_TRUE(click().has_pending()) << last_tip();
  double walked = 0.0;
  MapPoint at = from;
  // At most 600 frames of a thirtieth of a second, 20 seconds of play. The short frame keeps the
  // steps small, so the fit check below samples the route closely.
  for (int i = 0; i < 600 && click().has_pending(); ++i) {
    frame(1.0 / 30);
    const MapPoint now = scene->pioneer.point();
    // Adds up the distance of each frame, giving the length of the route actually taken for
    // comparison with the straight line.
    walked += std::hypot(now.x - at.x, now.y - at.y);
    at = now;
    ASSERT_TRUE(scene->pioneer._fits(now)) << "never inside the warehouse";
  }
  EXPECT_FALSE(click().has_pending());
  EXPECT_LE(std::hypot(at.x - goal->x, at.y - goal->y), 0.3) << "arrived";
  const double straight = std::hypot(goal->x - from.x, goal->y - from.y);
  EXPECT_GT(walked, straight) << "round the building, not through it";
}

// The far point is six cells off, so a job that walked first would still be pending after begin.
// No frame is run, and each effect must be there as soon as begin returns.
TEST_F(ClickWalk, AWarningOrAPageActsAtOnceWithoutAWalk) {
  begin_clicks();
  const MapPoint far{open.x + 6.0, open.y};
  click().begin(VillageClick::target("warning", 7, far, "这里不行。"));
  EXPECT_FALSE(click().has_pending());
  EXPECT_EQ(last_tip(), "这里不行。") << "the verb is the tip";
  EXPECT_EQ(scene->alert_text(), "这里不行。");
  const int site = Land::index(click_geo::cell_of(far));
  sim().add_house(site, "warehouse");
  click().begin(VillageClick::target("details", site, far, tr("WORLD_WORK_DETAILS")));
  EXPECT_FALSE(click().has_pending());
  EXPECT_EQ(scene->selected, site) << "the building's page opened on it";
  EXPECT_EQ(scene->pioneer.point().x, open.x) << "no step taken";
}

// The new field has the same lot and kind as the old one, so the lot number alone cannot tell them
// apart. The job has to notice the replacement and end without sowing.
TEST_F(ClickWalk, AFieldReplacedWhileWalkedToIsNotWorked) {
  begin_clicks();
  hold(0, "seed_wheat");
  const MapPoint patch{open.x + 0.25, open.y + 0.25};
  const int lot = Land::quarter_at(patch);
  sim().add_house(lot, "farm");
  // The patch is 0.7 away on both axes, about 0.99 in all, which leaves a short walk during which
  // the field can be swapped.
  place_player(open.x - 0.45, open.y - 0.45);
  const Value target = click().resolve(on_screen(patch));
  ASSERT_EQ(engine::get_text(target, "effect"), "sow");
  click().begin(target);
  ASSERT_TRUE(click().has_pending());
  // Houses are keyed by the lot number as text. Erasing the entry first makes the next call build
  // a fresh field and not meet the old one.
  sim().houses.erase(std::to_string(lot));
  sim().add_house(lot, "farm");  // a new field on the same lot
  frames(3.0);
  EXPECT_FALSE(click().has_pending());
  EXPECT_TRUE(engine::get_text(*sim().house(lot), "crop").empty()) << "nothing sown";
}

TEST_F(ClickWalk, HoverPreviewsWithTheMouseOnlyAndTouchWaitsForThePress) {
  begin_clicks();
  const vec2 at = on_screen({open.x + 1.0, open.y});
  move(at);
  ASSERT_TRUE(click().tip_shown());
  EXPECT_EQ(click().tip->text(), tr("CLICK_WALK"));
  // Clears the tip left by the mouse hover, so that the check after the touch move sees only what
  // that move did.
  click().cancel();
  game::Controls::state().mode = game::Controls::TOUCH;
  move(at);
  EXPECT_FALSE(click().tip_shown()) << "no hover on a touch screen";
  mouse(true, at);
  EXPECT_TRUE(click().tip_shown()) << "the touch-down previews";
}

TEST_F(ClickWalk, StorageIsWalkedToByKindOfBuilding) {
  begin_clicks();
  const Cell c = click_geo::cell_of(open);
  // The chest is on a quarter lot in the player's own cell, with the yard three cells east and the
  // warehouse four west, so the three sites have separate ids and ground.
  const int chest = Land::CELL_COUNT + Land::index(c);
  const int yard = Land::index({c.x + 3, c.y});
  const int store = Land::index({c.x - 4, c.y});
  sim().add_house(chest, "locker");
  sim().add_house(yard, "timber");
  sim().add_house(store, "warehouse");
  // Storage is asked for, but the chest's own kind wins and the target comes back as a locker. The
  // verb is a placeholder, as no check reads it.
  Value t = click().storage_target(chest, "storage", "x");
  EXPECT_EQ(engine::get_text(t, "kind"), "locker");
  EXPECT_DOUBLE_EQ(engine::get_real(t, "radius"), 0.8);
  t = click().storage_target(yard, "storage", "x");
  EXPECT_EQ(engine::get_text(t, "kind"), "storage");
  EXPECT_DOUBLE_EQ(engine::get_real(t, "radius"), 0.45);
  ASSERT_TRUE(engine::find(t, "frontage"));
  // The yard can be approached along its whole footprint, so the frontage must have one entry for
  // each cell that it covers.
  EXPECT_EQ(t["frontage"].size(), sim().footprint(yard, "timber").size());
  t = click().storage_target(store, "consignment", "x");
  EXPECT_EQ(engine::get_text(t, "kind"), "consignment");
  EXPECT_DOUBLE_EQ(engine::get_real(t, "radius"), VillageClick::REACH);
  EXPECT_EQ(engine::get_int(t, "body"), store);
  const MapPoint p{engine::to_real(t["point"][0]), engine::to_real(t["point"][1])};
  // Works out the expected distance independently, starting from a value larger than any distance
  // on the land and keeping the smallest over the footprint. The player has stood at open since
  // begin_clicks, so distances are taken from there.
  double nearest = 1e9;
  for (const int cell : sim().footprint(store, "warehouse")) {
    const Cell f = Land::cell(cell);
    nearest = std::min(nearest, std::hypot(f.x - open.x, f.y - open.y));
  }
  EXPECT_DOUBLE_EQ(std::hypot(p.x - open.x, p.y - open.y), nearest)
      << "the cell nearest the player";
}

}  // namespace
}  // namespace vellmar::testing
