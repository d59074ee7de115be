// The work overlay over a small village: who gets a bar, a bubble or neither, how often the
// village is sampled, and how the drawing keeps speech, bars and bubbles apart; and the drawing
// of one intent bubble.
#include "game/vellmar/models/village_view/overlays/work_progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/draw_list.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::Value;
using engine::ui::Rect2;
using engine::ui::vec2;

std::vector<const DrawCommand*> of_kind(const engine::DrawList& list, DrawKind kind) {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : list.commands())
    if (c.kind == kind) out.push_back(&c);
  return out;
}

bool has_text(const engine::DrawList& list, std::string_view text) {
  const auto texts = of_kind(list, DrawKind::TEXT);
  return std::any_of(texts.begin(), texts.end(),
                     [&](const DrawCommand* c) { return c->text == text; });
}

TEST(DrawBubble, PlacesTheBoxAndDrawsIconGlyphAndBadge) {
  const Rect2 screen{{0, 0}, {400, 300}};
  {
    // An icon without a picture falls back to the glyph; the badge sits on the corner.
    engine::DrawList list;
    engine::ui::Canvas canvas(list);
    std::vector<Rect2> occupied;
    const Value record{
        {"icon", "no_such_item"}, {"glyph", "Zzz"}, {"badge", "!"}, {"tone", "alert"}};
    const Rect2 r = IntentBubble::draw_bubble(canvas, {100, 100}, record, occupied, screen, 0.0);
    EXPECT_EQ(r, (Rect2{{85, 65}, {30, 28}}));  // no bob at time 0, 7 px above the anchor
    ASSERT_EQ(occupied.size(), 1u);
    EXPECT_TRUE(of_kind(list, DrawKind::TEXTURE).empty());
    EXPECT_TRUE(has_text(list, "Zzz"));
    EXPECT_TRUE(has_text(list, "!"));
    // The two badge discs of radius 8 and 7 about (box right - 1, box top + 2), cream then red.
    std::vector<float> radii;
    for (const DrawCommand* c : of_kind(list, DrawKind::TRIANGLES)) {
      float reach = 0.0f;
      for (const engine::Vec2& p : c->points)
        reach = std::max(reach, std::hypot(p.x - 114.0f, p.y - 67.0f));
      if (reach > 6.0f && reach < 10.0f) radii.push_back(reach);
    }
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_GT(radii[0], radii[1]);
    const int discs = int(radii.size());
    EXPECT_EQ(discs, 2);
  }
  {
    // A resident's record has an empty glyph: an empty bubble that keeps its badge.
    engine::DrawList list;
    engine::ui::Canvas canvas(list);
    std::vector<Rect2> occupied;
    const Value record = IntentBubble::make("no_such_item", "?", "quest", 86);
    IntentBubble::draw_bubble(canvas, {100, 100}, record, occupied, screen, 0.0);
    const auto texts = of_kind(list, DrawKind::TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "?");
  }
  // The bob: alert and quest 2.4 px, the others 1.5 px.
  std::vector<Rect2> none;
  engine::DrawList list;
  engine::ui::Canvas canvas(list);
  const double quarter = (3.14159265358979 / 2.0) / 3.1;
  EXPECT_EQ(IntentBubble::draw_bubble(canvas, {100, 100}, IntentBubble::make("", "", "quest", 1),
                                      none, screen, quarter)
                .position.y,
            std::round(65.0f + 2.4f));
  none.clear();
  EXPECT_EQ(IntentBubble::draw_bubble(canvas, {100, 100}, IntentBubble::make("", "", "eat", 1),
                                      none, screen, quarter)
                .position.y,
            std::round(65.0f + 1.5f));
}

TEST(DrawBubble, AvoidsEarlierBoxesOrDropsItself) {
  const Rect2 screen{{0, 0}, {400, 300}};
  const Value record = IntentBubble::make("", "!", "work", 60, "…");
  engine::DrawList list;
  engine::ui::Canvas canvas(list);
  // Lifted 4 px above the box it would overlap.
  std::vector<Rect2> occupied{{{80, 80}, {40, 20}}};
  Rect2 r = IntentBubble::draw_bubble(canvas, {100, 100}, record, occupied, screen, 0.0);
  EXPECT_EQ(r, (Rect2{{85, 80 - 4 - 28}, {30, 28}}));
  EXPECT_EQ(occupied.size(), 2u);
  // Lifted off the top of the screen: dropped.
  occupied = {{{80, 10}, {40, 20}}};
  const std::size_t drawn = list.commands().size();
  r = IntentBubble::draw_bubble(canvas, {100, 40}, record, occupied, screen, 0.0);
  EXPECT_EQ(r.size, vec2(0.0f));
  EXPECT_EQ(list.commands().size(), drawn);
  // Lifted into a box earlier in the list, which the one pass has gone by: dropped as well.
  occupied = {{{60, 40}, {100, 10}}, {{80, 80}, {40, 20}}};
  r = IntentBubble::draw_bubble(canvas, {100, 100}, record, occupied, screen, 0.0);
  EXPECT_EQ(r.size, vec2(0.0f));
  EXPECT_EQ(occupied.size(), 2u);
  // Partly off the screen to begin with.
  occupied.clear();
  EXPECT_EQ(IntentBubble::draw_bubble(canvas, {5, 100}, record, occupied, screen, 0.0).size,
            vec2(0.0f));
}

class WorkProgressTest : public testing::StockTest {
 protected:
  WorkProgressTest() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    overlay().set_size({1280.0f, 720.0f});
    aim({12.0, 20.0});
  }
  WorkProgress& overlay() { return *view.work_progress; }
  void aim(MapPoint p, double scale = 1.0) {
    const MapPoint iso = Land::iso(p);
    world.scale = scale;
    world.position = {640.0 - iso.x * scale, 360.0 - iso.y * scale};
    view.sync_camera();
  }
  // Samples at once.
  void sample() {
    overlay().sample_in = 0.0;
    view.sync(0.016);
  }
  Value& add_resident(std::int64_t id, MapPoint p, Value extra) {
    Value r{{"id", id},  {"x", p.x},     {"y", p.y},
            {"hp", 100}, {"hunger", 90}, {"status", "RESIDENT_IDLE"}};
    for (auto& [k, v] : extra.items()) r[k] = v;
    village.people.push_back(r);
    return village.people.back();
  }
  void chat(std::int64_t a, std::int64_t b) {
    VillageLife::of(village).pairs.push_back({*find_person(a), *find_person(b), 1e12, {"CHAT_A", "CHAT_B"}});
  }
  const Value* find_person(std::int64_t id) {
    for (const Value& r : village.people)
      if (engine::get_int(r, "id") == id) return &r;
    return nullptr;
  }
  engine::DrawList draw() {
    engine::DrawList list;
    engine::ui::Canvas canvas(list);
    overlay().draw_overlay(canvas);
    return list;
  }
  World world;
  VillageView view;
};

TEST_F(WorkProgressTest, SpeechBarsAndBubblesTakeTurns) {
  const Value working{{"status", "RESIDENT_WORKING"},
                      {"work_kind", "timber"},
                      {"act", Village::PRODUCTION_WORK * 0.4}};
  add_resident(41, {10, 20}, working);           // a bar
  add_resident(42, {14, 20}, working);           // speaking: nothing
  add_resident(43, {16, 20}, {{"hunger", 20}});  // a bubble
  add_resident(44, {12, 22},
               {{"status", "RESIDENT_PICKUP"},
                {"work_kind", "timber"},
                {"work_action", "pickup"},
                {"act", 1.0}});                             // gesture: a bubble
  add_resident(45, {12, 24}, {{"hp", 0}, {"hunger", 10}});  // fallen: nothing
  add_resident(46, {12, 18},
               {{"status", "RESIDENT_WORKING"},
                {"work_kind", "timber"},
                {"moving", true},
                {"act", 2.0}});  // walking: its bubble
  add_resident(47, {18, 20}, {});
  chat(42, 47);
  sample();
  const WorkProgress& o = overlay();
  ASSERT_EQ(o.bars.size(), 1u);
  EXPECT_DOUBLE_EQ(o.bars[0].ratio, 0.4);
  EXPECT_EQ(o.bars[0].icon, "workshop");
  EXPECT_DOUBLE_EQ(o.bars[0].point.x, 10.0);
  ASSERT_EQ(o.speech.size(), 1u);
  EXPECT_EQ(o.speech[0].speaker, 42);
  std::vector<std::int64_t> with_bubbles;
  for (const WorkProgress::Intent& in : o.intents)
    with_bubbles.push_back(std::llround(in.seed / 0.73));
  EXPECT_EQ(with_bubbles, (std::vector<std::int64_t>{43, 44, 46}));  // 94, 68, 65: by priority
  EXPECT_DOUBLE_EQ(o.intents[0].lift, 0.56);
  EXPECT_EQ(o.samples, 2);  // the one at start and this one
}

TEST_F(WorkProgressTest, SamplesEveryFewFramesAndEmptiesWithoutAPlayer) {
  add_resident(43, {12, 20}, {{"hunger", 20}});
  sample();
  const int first = overlay().samples;
  for (int i = 0; i < 10; ++i) view.sync(0.016);  // 0.16 s: two more samples, not ten
  EXPECT_EQ(overlay().samples, first + 2);
  EXPECT_EQ(overlay().intents.size(), 1u);
  EXPECT_TRUE(overlay().redraw_wanted);
  EXPECT_NEAR(overlay().bubble_clock, 0.016 * 11, 1e-9);
  village.player = Value();
  sample();
  EXPECT_TRUE(overlay().intents.empty());
  EXPECT_TRUE(overlay().redraw_wanted);  // the bubble shown before is taken away
  sample();
  EXPECT_FALSE(overlay().redraw_wanted);
}

TEST_F(WorkProgressTest, BarOverSpeechIsLiftedAndBubblesGoWhereRoomIsLeft) {
  add_resident(51, {12, 20}, {});
  add_resident(52, {30, 40}, {});
  add_resident(53, {12, 20},
               {{"status", "RESIDENT_WORKING"},
                {"work_kind", "timber"},
                {"act", Village::PRODUCTION_WORK * 0.5}});
  add_resident(54, {12, 20}, {{"hunger", 20}});
  chat(51, 52);
  sample();
  ASSERT_EQ(overlay().speech.size(), 1u);
  ASSERT_EQ(overlay().bars.size(), 1u);
  ASSERT_EQ(overlay().intents.size(), 1u);
  const engine::DrawList list = draw();
  EXPECT_TRUE(has_text(list, overlay().speech[0].text));
  EXPECT_TRUE(has_text(list, overlay().bars[0].text));
  // The bar's track and its half-filled part.
  const DrawCommand* track = nullptr;
  const DrawCommand* fill = nullptr;
  for (const DrawCommand* c : of_kind(list, DrawKind::RECT)) {
    if (c->style.fill == engine::Color::rgb8(0x60585a)) track = c;
    if (c->style.fill == engine::Color::rgb8(0xaad29c)) fill = c;
  }
  ASSERT_TRUE(track && fill);
  EXPECT_FLOAT_EQ(fill->rect.w, track->rect.w * 0.5f);
  // Speech: 27 above the anchor, 23 high; the bar ends 2 px above it (its track 18 px below the
  // bar's top), and the bubble stacks 4 px above the bar.
  const auto head = view.project({12.0, view.actor_height({12, 20}) + 0.64, 20.0});
  ASSERT_TRUE(head);
  const float speech_top = std::round(head->y - 27.0f);
  const float bar_top = speech_top - 2.0f - 25.0f;
  EXPECT_FLOAT_EQ(track->rect.y, bar_top + 18.0f);
  int bubble_boxes = 0;
  for (const DrawCommand* c : of_kind(list, DrawKind::RECT))
    if (c->style.corner_radius == 12.0f && c->rect.h == 28.0f) {
      ++bubble_boxes;
      EXPECT_LE(c->rect.y + 28.0f, bar_top - 4.0f);
    }
  EXPECT_EQ(bubble_boxes, 1);
}

TEST_F(WorkProgressTest, MerchantOfficialTableHouseholdAndGuide) {
  // A dock on the river bank with a ship moored at its berth today.
  village.MARKET = testing::at(9, 13);
  village.add_house(village.MARKET, "market");
  village.clock = 0.5;
  village.fleet = Value::array({Value{{"phase", "moored"},
                                      {"site", village.MARKET},
                                      {"mooring", Harbor::berth(village, village.MARKET)},
                                      {"voyage_day", village.day}}});
  ASSERT_TRUE(Harbor::merchant_at_dock(village));
  village.dock_merchant = {{"id", 902}, {"x", 20.0}, {"y", 31.0}};
  village.official = {{"id", 901}, {"x", 8.0}, {"y", 9.0}};
  const int site = testing::at(6, 12);
  build(6, 12, "restaurant");
  village.player["table_order"] = {{"site", site}, {"dish", "bean_stew"}};
  village.player["guide_step"] = 4;
  engine::Node3D gate;
  gate.name = "Household";
  gate.transform = engine::translation({14.0f, 0.0f, 15.0f});
  overlay().household_node = view.world3d.add(gate);
  engine::Node3D guide;
  guide.name = "Duvivo";
  guide.transform = engine::translation({16.0f, 0.0f, 17.0f});
  overlay().duvivo_node = view.world3d.add(guide);
  world.display(0.016);
  sample();
  auto find = [&](double seed) -> const WorkProgress::Intent* {
    for (const WorkProgress::Intent& in : overlay().intents)
      if (in.seed == seed && in.point.x != 0.0) return &in;
    return nullptr;
  };
  const WorkProgress::Intent* merchant = find(9.02);
  ASSERT_NE(merchant, nullptr);
  EXPECT_EQ(IntentBubble::icon(merchant->record), "market");
  EXPECT_DOUBLE_EQ(merchant->lift, 0.58);
  const WorkProgress::Intent* official = find(9.01);
  ASSERT_NE(official, nullptr);
  EXPECT_EQ(IntentBubble::icon(official->record), "manor");
  const WorkProgress::Intent* guide_bubble = find(4.2);
  ASSERT_NE(guide_bubble, nullptr);
  EXPECT_DOUBLE_EQ(guide_bubble->point.x, 16.0);
  EXPECT_DOUBLE_EQ(guide_bubble->point.y, 17.0);
  // The booking over its model's top, and the household at its node: "!" at 100, first.
  int exclaims = 0;
  for (const WorkProgress::Intent& in : overlay().intents) {
    if (IntentBubble::priority(in.record) != 100) continue;
    EXPECT_EQ(&in - overlay().intents.data(), exclaims);  // sorted to the front
    ++exclaims;
    EXPECT_EQ(IntentBubble::glyph(in.record), "!");
    EXPECT_EQ(IntentBubble::tone(in.record), "quest");
    if (in.order_site == site) {
      const auto box = view.model_bounds(site);
      ASSERT_TRUE(box.has_value());
      EXPECT_NEAR(in.point.x, box->center().x, 1e-5);
      EXPECT_NEAR(in.lift + view.actor_height(in.point), box->max.y + 0.12, 1e-5);
    } else {
      EXPECT_DOUBLE_EQ(in.point.x, 14.0);
      EXPECT_DOUBLE_EQ(in.lift, 0.62);
    }
  }
  EXPECT_EQ(exclaims, 2);
  // In a raid the official has other things to do; a hidden guide, a moved-off merchant and a
  // gone household show nothing.
  village.battle = 1.0;
  view.world3d.node(overlay().duvivo_node)->visible = false;
  village.fleet = Value::array();
  view.world3d.remove(overlay().household_node);
  sample();
  EXPECT_EQ(find(9.01), nullptr);
  EXPECT_EQ(find(9.02), nullptr);
  EXPECT_EQ(find(4.2), nullptr);
  EXPECT_EQ(overlay().intents.size(), 1u);  // the booking alone
}

TEST_F(WorkProgressTest, DryFieldsShowAMarkThatShrinksWithTheZoomToItsFloor) {
  const int site = testing::at(12, 20);
  BuildingRecord& field = build(12, 20, "farm");
  field["crop"] = "rice";
  field["growth"] = 0.4;
  field["moisture"] = 0;
  sample();
  ASSERT_EQ(overlay().dry_crops.size(), 1u);
  const MapPoint lot = Land::lot_point(site);
  EXPECT_NEAR(overlay().dry_crops[0].y, view.actor_height(lot) + 0.09, 1e-5);
  if (!HudArt::texture(WorkProgress::DRY_CROP_ICON)) GTEST_SKIP() << "the mark is not packaged";
  auto mark = [&] {
    const engine::DrawList list = draw();
    const auto pictures = of_kind(list, DrawKind::TEXTURE);
    return pictures.empty() ? engine::Rect{} : pictures[0]->rect;
  };
  aim({12, 20}, 1.0);  // 720 / 15.9 x 0.27: 12.2 high
  EXPECT_NEAR(mark().h, 720.0 / view.camera.ortho_height * 0.27, 1e-3);
  aim({12, 20}, 0.65);  // the formula gives 7.9: held at 11
  EXPECT_FLOAT_EQ(mark().h, 11.0f);
  EXPECT_FLOAT_EQ(mark().w, 9.625f);
  aim({12, 20}, 4.0);
  EXPECT_FLOAT_EQ(mark().h, 25.0f);
}

}  // namespace
}  // namespace vellmar
