// The tilling hand guide: each rule of its per-frame decision (released, or hidden with the lot
// kept), the lot moving on when it can no longer be tilled, the captions per input mode, the
// lesson's end, and the drawing with and without a caption.
#include "game/vellmar/ui/hud/till_hand_guide.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::ui::vec2;

// A scene with a view 1280 x 720 whose camera maps the land's x, y to pixels 40 per unit.
struct FakeHost final : TillGuideHost {
  // The defaults describe a scene in which nothing blocks the hand, so a test changes just the
  // field its rule reads. For lots and fields, -1 means none.
  Village* village = nullptr;
  World* w = nullptr;
  bool view = true, tutorial = false, town = false, modal = false, manor = false, atlas = false;
  bool camera = true, behind = false;
  std::string chosen_tool, open_tab;
  vec2 viewport{1280, 720}, frame{1280, 720}, origin{0, 0}, shift{0, 0};
  int field = -1, pending = -1, tip_lot = -1;
  std::vector<engine::ui::Rect2> widgets;

  Village* sim() const override { return village; }
  World* world() const override { return w; }
  bool has_view() const override { return view; }
  bool hotbar_tutorial_active() const override { return tutorial; }
  std::string tool() const override { return chosen_tool; }
  std::string tab() const override { return open_tab; }
  bool visiting_town() const override { return town; }
  bool has_world_modal() const override { return modal; }
  bool outdoor_blocked() const override { return manor; }
  bool atlas_overlay() const override { return atlas; }
  bool camera_ready() const override { return camera; }
  double actor_height(MapPoint) const override { return 0.0; }
  // The height is dropped, so a lot's pixel position depends on its map coordinates alone. With
  // frame and viewport the same size, the guide's scaling leaves it unchanged, and `shift` moves
  // it without touching the lot.
  std::optional<vec2> project(double x, double, double y) const override {
    if (behind) return std::nullopt;
    return vec2(float(x) * 40.0f, float(y) * 40.0f) + shift;
  }
  vec2 viewport_size() const override { return viewport; }
  vec2 map_frame_size() const override { return frame; }
  vec2 map_frame_origin() const override { return origin; }
  int field_target() const override { return field; }
  int pending_field() const override { return pending; }
  int click_tip_lot() const override { return tip_lot; }
  std::vector<engine::ui::Rect2> widget_rects() const override { return widgets; }
};

struct HandGuideTest : testing::KitTest {
  // Declared ahead of the village so that it is in place when the village is built and outlives
  // it.
  testing::VillageScope config;
  Village v{1};
  World world;
  FakeHost host;
  // A borrowed pointer: ownership goes to the fixture through add().
  TillHandGuide* guide = nullptr;

  HandGuideTest() {
    gui.set_window_size({1280, 720});
    Homestead::supplies(v);
    v.player["training"] = "guided";
    world.sim = &v;
    host.village = &v;
    host.w = &world;
    guide = add(std::make_unique<TillHandGuide>());
    guide->mount(&host);
    frame();
  }
  // Pulling the hoe out only empties the chest of it; it is not put in the hotbar. The lesson can
  // then open while the caption still asks for the hoe. The return type is void because ASSERT_EQ
  // requires it.
  void take_hoe() {
    for (int site : v.sites("locker")) {
      BuildingRecord& chest = *v.house(site);
      if (engine::get_bool(chest, "starter")) ASSERT_EQ(pull(v, chest, "hoe", 1), 1);
    }
  }
  // Places the hoe in the first hotbar cell and selects slot 0, since the caption looks at the
  // selected hotbar item only.
  void hold_hoe() {
    ItemGridRecord& bar = v.player["hotbar"];
    ASSERT_TRUE(Grid::put_at(bar, "hoe", engine::Value::object(), 1, {0, 0}, Grid::next_id(bar)));
    v.player["hotbar_slot"] = 0;
  }
  // Both flags are checked because the guide sets them separately, and the hand is drawn only when
  // they agree.
  bool shows() const { return guide->visible() && guide->is_active(); }
};

TEST_F(HandGuideTest, TheHandAppearsOnceTheHoeLeavesTheChest) {
  guide->sync(0.016);
  EXPECT_FALSE(shows()) << "the hoe is still in the starter chest";
  EXPECT_EQ(world.guide_lot, -1);
  take_hoe();
  // The same call that notices the missing hoe moves the player to guide step 1 and shows the
  // hand, so no second frame is needed.
  guide->sync(0.016);
  EXPECT_TRUE(shows());
  EXPECT_EQ(guide->last_step, 17);
  EXPECT_EQ(engine::get_int(v.player, "guide_step"), 1);
  EXPECT_EQ(guide->target_lot, Homestead::preferred_till_lot(v));
  EXPECT_EQ(world.guide_lot, guide->target_lot);
  const MapPoint c = Land::lot_point(guide->target_lot);
  EXPECT_FLOAT_EQ(guide->point.x, float(c.x) * 40.0f);
  EXPECT_FLOAT_EQ(guide->point.y, float(c.y) * 40.0f);
}

TEST_F(HandGuideTest, EachRuleReleasesTheLotOrHidesTheHandAndKeepsIt) {
  take_hoe();
  // One way to stop the hand: the change to make, whether the world's guide lot must survive it,
  // and the step number sync must record.
  struct Rule {
    const char* what;
    std::function<void(HandGuideTest&)> set;
    bool keeps_lot;
    int step;
  };
  // Rules that fail before a position is worked out let the lot go; those about where the hand
  // would land keep it. A row changes one condition, because sync stops at the first rule that
  // fails and would report an earlier step.
  const std::vector<Rule> rules{
      {"unguided", [](HandGuideTest& t) { t.v.player["training"] = "free"; }, false, 2},
      {"step 2", [](HandGuideTest& t) { t.v.player["guide_step"] = 2; }, false, 4},
      {"lesson", [](HandGuideTest& t) { t.host.tutorial = true; }, false, 5},
      {"tool", [](HandGuideTest& t) { t.host.chosen_tool = "farm"; }, false, 6},
      {"tab", [](HandGuideTest& t) { t.host.open_tab = "营造"; }, false, 6},
      {"town", [](HandGuideTest& t) { t.host.town = true; }, false, 6},
      {"modal", [](HandGuideTest& t) { t.host.modal = true; }, false, 6},
      {"manor", [](HandGuideTest& t) { t.host.manor = true; }, false, 6},
      {"atlas", [](HandGuideTest& t) { t.host.atlas = true; }, false, 6},
      {"no view", [](HandGuideTest& t) { t.host.view = false; }, false, 1},
      {"behind the camera", [](HandGuideTest& t) { t.host.behind = true; }, true, 10},
      {"pending field", [](HandGuideTest& t) { t.host.pending = 5; }, true, 13},
      {"field action", [](HandGuideTest& t) { t.host.field = 5; }, true, 13},
      {"tip on the lot", [](HandGuideTest& t) { t.host.tip_lot = t.guide->target_lot; }, true, 13},
      {"outside the safe rect",
       [](HandGuideTest& t) {
         // Moves the projected point 300 px up, past the upper limit of 116 px, while the lot
         // itself stays the same.
         t.host.shift = {0, -300};
       },
       true, 15},
      {"touch corner",
       [](HandGuideTest& t) {
         t.switch_to(game::Controls::TOUCH);
         const vec2 p = t.guide->point;
         // The frame ends 200 px beyond the point on both axes. That clears the safe margins of 48
         // and 94 px, so step 15 passes, but lies inside the 270 by 320 px touch corner. The
         // viewport is set to the same size to keep the scale at 1.
         t.host.frame = {p.x + 200, p.y + 200};
         t.host.viewport = t.host.frame;
       },
       true, 16},
      {"under a widget",
       [](HandGuideTest& t) {
         const vec2 p = t.guide->point;
         // The rectangle begins 10 px right of and below the point; grown by 14 px it begins 4 px
         // before it and so contains it.
         t.host.widgets = {{p + vec2(10, 10), {100, 40}}};  // 14 px of margin reach the point
       },
       true, 16},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.what);
    FakeHost fresh;
    fresh.village = &v;
    fresh.w = &world;
    // Assigning into the existing host keeps the address that the guide stored in mount() valid.
    host = fresh;
    v.player["training"] = "guided";
    v.player["guide_step"] = 1;
    switch_to(game::Controls::KEYBOARD);
    // A passing sync first proves that the hand was showing, so the later hiding can only come
    // from the rule. It also gives the rules a current point and target lot to work from.
    guide->sync(0.016);
    ASSERT_TRUE(shows());
    const int lot = world.guide_lot;
    ASSERT_GE(lot, 0);
    r.set(*this);
    guide->sync(0.016);
    EXPECT_FALSE(shows());
    EXPECT_FALSE(guide->visible());
    EXPECT_EQ(world.guide_lot, r.keeps_lot ? lot : -1);
    EXPECT_EQ(guide->last_step, r.step);
  }
}

TEST_F(HandGuideTest, AnUntillableLotMovesTheHandToTheNextOne) {
  take_hoe();
  guide->sync(0.016);
  const int first = guide->target_lot;
  ASSERT_GE(first, 0);
  // A construction order placed over it.
  engine::Value order{{"id", 900}, {"kind", "home"}, {"anchor", first % Land::CELL_COUNT}};
  order["cells"] = engine::Value::array();
  // The remainder turns the lot number into the cell that the order occupies, which makes
  // till_error reject the lot.
  order["cells"].push_back(first % Land::CELL_COUNT);
  v.orders.push_back(order);
  ASSERT_FALSE(till_error(v, first).empty());
  // The guide still holds the old lot here. It asks for another only because till_error now
  // reports a reason.
  guide->sync(0.016);
  EXPECT_TRUE(shows());
  EXPECT_NE(guide->target_lot, first);
  EXPECT_TRUE(till_error(v, guide->target_lot).empty());
  EXPECT_EQ(world.guide_lot, guide->target_lot);
}

TEST_F(HandGuideTest, CaptionsFollowTheHoeTheTargetAndTheInputMode) {
  take_hoe();
  guide->sync(0.016);
  EXPECT_EQ(guide->shown_caption, "TUTORIAL_TILL_EQUIP_HOE");
  hold_hoe();
  const std::vector<std::pair<game::Controls::Mode, std::string>> modes{
      {game::Controls::KEYBOARD, "MOUSE"},
      {game::Controls::PAD, "PAD"},
      {game::Controls::TOUCH, "TOUCH"}};
  for (const auto& [mode, word] : modes) {
    switch_to(mode);
    // From the second mode on, tool_valid is still true from the pass before, so this also shows
    // that a valid tool without the right target is not enough.
    world.tool_target = -1;
    guide->sync(0.016);
    EXPECT_EQ(guide->shown_caption, "TUTORIAL_TILL_APPROACH_" + word);
    world.tool_target = guide->target_lot;
    // The right lot with an invalid tool must still give the approach caption; both conditions are
    // needed for the ready one.
    world.tool_valid = false;
    guide->sync(0.016);
    EXPECT_EQ(guide->shown_caption, "TUTORIAL_TILL_APPROACH_" + word);
    world.tool_valid = true;
    guide->sync(0.016);
    EXPECT_EQ(guide->shown_caption, "TUTORIAL_TILL_READY_" + word);
  }
}

TEST_F(HandGuideTest, TillingEndsTheLessonForGood) {
  take_hoe();
  guide->sync(0.016);
  ASSERT_TRUE(shows());
  v.player["guide_step"] = 2;  // what tilling a lot does
  // Sync looks for the taken hoe each time before it reads the step, so several frames are run to
  // show that this does not set the step back to 1.
  for (int i = 0; i < 3; ++i) guide->sync(0.016);
  EXPECT_FALSE(shows());
  EXPECT_EQ(world.guide_lot, -1);
}

TEST_F(HandGuideTest, WithoutACaptionNoPillIsDrawn) {
  // This guide is never mounted and has no host, as when it serves as a plain marker. The
  // fixture's own guide stays hidden and adds no text to the list.
  TillHandGuide* marker = add(std::make_unique<TillHandGuide>());
  marker->point_at({300, 300}, 0.2);
  marker->point_at({300, 300}, -1.0);  // a negative frame time counts as nothing
  EXPECT_DOUBLE_EQ(marker->clock, 0.2);
  EXPECT_TRUE(marker->is_active());
  draw();
  std::size_t without = list.commands().size();
  int texts = 0;
  for (const auto& c : list.commands()) texts += c.kind == engine::DrawKind::TEXT;
  EXPECT_EQ(texts, 0);
  // Zero frame time keeps the tap at the same phase, so the hand and ripple are drawn as before
  // and the extra commands come from the pill.
  marker->point_at({300, 300}, 0.0, "TUTORIAL_TILL_EQUIP_HOE");
  EXPECT_EQ(drawn_texts(engine::tr("TUTORIAL_TILL_EQUIP_HOE")), 1);
  EXPECT_GT(list.commands().size(), without);
}

}  // namespace
}  // namespace vellmar
