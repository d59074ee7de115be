// The floor minimap: the projection both ways, the fog remembered per floor and its percent, the
// marks each fog state lets through, the sizes and what a click does in each size.
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/translation.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "game/vellmar/expedition/floors/map_gen.hpp"
#include "game/vellmar/expedition/trips.hpp"

namespace vellmar::testing {
namespace {

using vec2 = engine::ui::vec2;
constexpr double INF = RangeExpedition::INF;

// Opens the drawing and the input for the tests.
struct OpenMap : RangeMinimap {
  using RangeMinimap::_draw;
  using RangeMinimap::_gui_input;
};

// A square floor of open cells from -half to half on both axes.
std::vector<Cell> square(int half) {
  std::vector<Cell> cells;
  for (int y = -half; y <= half; ++y)
    for (int x = -half; x <= half; ++x) cells.push_back({x, y});
  return cells;
}

void open_floor(RangeMinimap& map, int depth, int half = 12, bool camp = false) {
  map.setup_floor(depth, 0, camp, nullptr, square(half), {}, false, {}, {0.0, 10.0},
                  {0.0, -10.0}, {INF, INF});
}

// Drawn commands whose fill (or first corner colour) has this rgb, and their alphas.
std::vector<float> drawn(OpenMap& map, std::uint32_t rgb) {
  engine::DrawList list;
  engine::ui::Canvas c(list);
  map._draw(c);
  const engine::Color want = engine::Color::rgb8(rgb);
  const auto same = [&](engine::Color x) {
    return std::abs(x.r - want.r) < 0.003f && std::abs(x.g - want.g) < 0.003f &&
           std::abs(x.b - want.b) < 0.003f;
  };
  std::vector<float> alphas;
  for (const engine::DrawCommand& d : list.commands()) {
    if (d.kind == engine::DrawKind::RECT && same(d.style.fill)) alphas.push_back(d.style.fill.a);
    if (d.kind == engine::DrawKind::TRIANGLES && !d.point_colors.empty() &&
        same(d.point_colors.front()))
      alphas.push_back(d.point_colors.front().a);
  }
  return alphas;
}

void click(OpenMap& map, vec2 at) {
  engine::InputEvent e = engine::InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, at);
  map._gui_input(e);
}

TEST(RangeMinimap, ProjectionRoundTripsAndSpansTheDiamond) {
  struct Case {
    MapPoint p;
    vec2 uv;
  };
  const Case cases[] = {
      {{0.0, 0.0}, {0.5f, 0.5f}},
      {{41.012, 0.0}, {1.0f, 1.0f}},     // the diamond's corners lie 41 units out on the axes
      {{-41.012, 0.0}, {0.0f, 0.0f}},
      {{0.0, 41.012}, {0.0f, 1.0f}},
      {{0.0, -41.012}, {1.0f, 0.0f}},
      {{20.5, 20.5}, {0.5f, 1.0f}},      // the inscribed circle's radius is 29
  };
  for (const Case& c : cases) {
    const vec2 uv = RangeMinimap::world_to_iso_uv(c.p);
    EXPECT_NEAR(uv.x, c.uv.x, 2e-3) << c.p.x << ", " << c.p.y;
    EXPECT_NEAR(uv.y, c.uv.y, 2e-3) << c.p.x << ", " << c.p.y;
    const MapPoint back = RangeMinimap::iso_uv_to_world(uv);
    EXPECT_NEAR(back.x, c.p.x, 1e-4);
    EXPECT_NEAR(back.y, c.p.y, 1e-4);
  }
}

TEST(RangeMinimap, ARevisitedFloorIsDimmedAtOnceAndItsPercentRecounted) {
  RangeMinimap map;
  EXPECT_FALSE(map.is_revealed({0.0, 0.0})) << "before the first floor";
  map.reveal_around({0.0, 0.0}, true);  // does nothing before a floor
  open_floor(map, 3);
  EXPECT_EQ(map.percent_text(), "0%") << "until the forced reveal";
  map.reveal_around({0.0, 8.0}, true);
  const int seen = map.explored_total;
  ASSERT_GT(seen, 0);
  EXPECT_TRUE(map.is_revealed({0.0, 8.0}, true));
  EXPECT_FALSE(map.is_revealed({0.0, -10.0}));
  // A step shorter than the reveal step looks at nothing.
  const int updates = map.fog_updates;
  map.reveal_around({0.1, 8.0});
  EXPECT_EQ(map.fog_updates, updates);
  // Another floor starts unexplored; back on floor 3 the ground seen is dimmed, nothing in sight.
  open_floor(map, 4);
  EXPECT_FALSE(map.is_revealed({0.0, 8.0}));
  open_floor(map, 3);
  EXPECT_TRUE(map.is_revealed({0.0, 8.0}));
  EXPECT_FALSE(map.is_revealed({0.0, 8.0}, true));
  for (std::uint8_t f : map.fog) EXPECT_LE(f, RangeMinimap::EXPLORED);
  EXPECT_EQ(map.percent_text(), "0%");
  map.reveal_around({0.0, -8.0}, true);
  EXPECT_GT(map.explored_total, seen) << "recounted with the earlier ground";
  // The count is of walkable image pixels, and the percent its rounded share.
  int walkable = 0, explored = 0;
  for (int py = 0; py < RangeMinimap::TEX_SIZE; ++py)
    for (int px = 0; px < RangeMinimap::TEX_SIZE; ++px) {
      const MapPoint w = RangeMinimap::iso_uv_to_world(
          {float((px + 0.5) / RangeMinimap::TEX_SIZE), float((py + 0.5) / RangeMinimap::TEX_SIZE)});
      const bool open = std::abs(std::lround(w.x)) <= 12 && std::abs(std::lround(w.y)) <= 12;
      walkable += open;
      explored += open && map.fog_at(px, py) != RangeMinimap::UNEXPLORED;
    }
  EXPECT_EQ(map.walkable_total, walkable);
  EXPECT_EQ(map.explored_total, explored);
  EXPECT_EQ(map.percent(), int(std::lround(100.0 * explored / walkable)));
  // Seen everywhere: never above 100.
  for (double x = -12.0; x <= 12.0; x += 6.0)
    for (double y = -12.0; y <= 12.0; y += 6.0) map.reveal_around({x, y}, true);
  EXPECT_EQ(map.percent(), 100);
}

TEST(RangeMinimap, MarksShowByTheFogAndTheChestWhateverTheFog) {
  constexpr std::uint32_t BOULDER = 0xa3a19b, ENEMY = 0xee5244, FIND = 0xffe98a,
                          GATE = 0xffd15c, CHEST = 0xf0b845, LODE = 0x63b7ff;
  OpenMap map;
  open_floor(map, 2);
  RangeExpedition::FloorBoulderRecord stone;
  stone.p = {0.0, 8.0};
  RangeExpedition::FloorLodeRecord lode;
  lode.p = {1.0, 8.0};
  lode.mineral = "magnetite";
  RangeExpedition::FloorEnemyRecord wolf;
  wolf.p = {-1.0, 8.0};
  RangeExpedition::FloorFindRecord find;
  find.p = {0.0, 7.0};
  const auto sync = [&](MapPoint hero, bool unlocked) {
    map.sync_state(0.1, hero, {0.0, -1.0}, unlocked, {stone}, {lode}, {}, {find}, {wolf});
  };
  // In sight: everything shows, the boulder and the lode at full strength.
  sync({0.0, 9.0}, false);
  EXPECT_EQ(drawn(map, BOULDER), (std::vector<float>{0.72f}));
  EXPECT_EQ(drawn(map, LODE), (std::vector<float>{0.98f}));
  EXPECT_EQ(drawn(map, ENEMY).size(), 1u);
  EXPECT_EQ(drawn(map, FIND).size(), 1u);
  EXPECT_TRUE(drawn(map, GATE).empty()) << "the gate is shut";
  // Out of sight: the stones stay, dimmed; the enemy and the find go.
  sync({0.0, -10.0}, true);
  EXPECT_EQ(drawn(map, BOULDER), (std::vector<float>{0.36f}));
  EXPECT_EQ(drawn(map, LODE), (std::vector<float>{0.55f}));
  EXPECT_TRUE(drawn(map, ENEMY).empty());
  EXPECT_TRUE(drawn(map, FIND).empty());
  EXPECT_EQ(drawn(map, GATE).size(), 1u) << "unlocked and explored";
  // The waiting chest replaces the gate's mark, and shows in unexplored fog too.
  map.chest_waiting = true;
  EXPECT_TRUE(drawn(map, GATE).size() == 1u) << "only the chest's glow, in the gate's gold";
  EXPECT_EQ(drawn(map, CHEST).size(), 1u);
  open_floor(map, 5);
  map.chest_waiting = true;
  sync({0.0, 10.0}, true);
  ASSERT_FALSE(map.is_revealed({0.0, -10.0}));
  EXPECT_EQ(drawn(map, CHEST).size(), 1u);
  map.chest_waiting = false;
  EXPECT_TRUE(drawn(map, GATE).empty()) << "an unexplored gate has no mark";
}

TEST(RangeMinimap, SizesAndClicks) {
  OpenMap map;
  open_floor(map, 1);
  int travels = 0, changes = 0;
  MapPoint asked{INF, INF};
  map.travel_requested = [&](MapPoint p) {
    ++travels;
    asked = p;
  };
  map.size_changed = [&] { ++changes; };
  EXPECT_EQ(map.size(), RangeMinimap::COMPACT_SIZE);
  // Compact: every click toggles, wherever it lands.
  click(map, map.map_square().center());
  EXPECT_TRUE(map.expanded);
  EXPECT_EQ(map.size(), RangeMinimap::EXPANDED_SIZE);
  EXPECT_EQ(travels, 0);
  // Expanded: a click on the square asks for the point under it, a click beside it collapses.
  const engine::ui::Rect2 sq = map.map_square();
  const vec2 at = sq.position + sq.size * vec2{0.25f, 0.75f};
  click(map, at);
  EXPECT_EQ(travels, 1);
  const MapPoint want = RangeMinimap::iso_uv_to_world({0.25f, 0.75f});
  EXPECT_NEAR(asked.x, want.x, 1e-3);
  EXPECT_NEAR(asked.y, want.y, 1e-3);
  EXPECT_TRUE(map.expanded);
  click(map, {sq.position.x + 2.0f, 3.0f});
  EXPECT_FALSE(map.expanded);
  EXPECT_EQ(changes, 2);
  // The short touch screen's sizes; the top row goes only while compact there.
  map.fit_short_screen(true);
  EXPECT_EQ(map.size(), RangeMinimap::SHORT_COMPACT_SIZE);
  EXPECT_EQ(map.size(), (vec2{86.0f, 82.0f}));
  EXPECT_LT(map.map_square().position.y, RangeMinimap::TOP_ROW);
  map.toggle_size();
  EXPECT_EQ(map.size(), (vec2{204.0f, 218.0f}));
  EXPECT_GE(map.map_square().position.y, RangeMinimap::TOP_ROW);
}

TEST(RangeMinimap, ACampFloorIsTheRestCampWithItsRoadDisc) {
  RangeMinimap map;
  open_floor(map, 10, 6, true);
  EXPECT_EQ(map.title_text(), engine::tr("RANGE_UI_SUPPLY"));
  const auto colour_at = [&](MapPoint p) {
    const vec2 uv = RangeMinimap::world_to_iso_uv(p);
    const std::uint8_t* px = map.terrain_image().pixel(int(uv.x * RangeMinimap::TEX_SIZE),
                                                       int(uv.y * RangeMinimap::TEX_SIZE));
    return (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
  };
  EXPECT_EQ(colour_at({2.0, 2.0}), 0xcbb88du) << "inside the disc";
  EXPECT_EQ(colour_at({0.5, 5.5}), 0xcbb88du) << "on the band";
  EXPECT_EQ(colour_at({4.5, 4.5}), 0x7d906bu) << "the valley";
  EXPECT_EQ(colour_at({20.0, 0.0}), 0x232b29u) << "the wall";
  EXPECT_EQ(colour_at({7.0, 0.0}), 0x9d8358u) << "the rim beside the floor";
  RangeMinimap summit;
  open_floor(summit, Mining::FLOOR_COUNT, 6, true);
  EXPECT_EQ(summit.title_text(), engine::tr("RANGE_SUMMIT_TITLE"));
}

// The map's title is the floor layout's name, which English players read in English.
TEST(RangeMinimap, EveryLayoutNameReadsInBothLanguages) {
  if (engine::translation_locales().empty()) engine::load_translations();
  for (const MapGen::Archetype& a : MapGen::ARCHETYPES) {
    const std::string en = engine::tr_in("en", a.style);
    EXPECT_NE(en, a.style);
    EXPECT_TRUE(std::all_of(en.begin(), en.end(), [](char c) { return (unsigned char)c < 0x80; }))
        << en;
    EXPECT_EQ(engine::tr_in("zh_CN", a.style), a.style);
  }
}

}  // namespace
}  // namespace vellmar::testing
