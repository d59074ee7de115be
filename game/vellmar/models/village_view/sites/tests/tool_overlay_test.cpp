// The tools' marks and previews in the view: the stepped flash, irrigation quarters marked
// once, the road preview's colours, the mill's chest markers and rebuilding only on change.
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/models/village_view/sites/tool_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/draw_list.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/village_view/tests/view_stage.hpp"

namespace vellmar {
namespace {

using engine::Color;
using engine::DrawKind;
using engine::Value;

// Sets the tool state in the world (flash, previews, aim, mill chests) or emits fight signals,
// then checks what the overlay makes of it. The results appear in three places: the overlay key
// for marks on lots, a draw list for road and field previews, and scene nodes for the grid, chest
// markers, arrows and hit numbers. update_overlay picks the layers and rebuilds the marks, while
// drawing reads the world as it is at that moment, so some tests change the world and draw again
// without an update. World state lasts through a test, so each step undoes what would hide the
// next one.
class ToolOverlayTest : public testing::ViewStage {
 protected:
  ToolOverlay& tools() { return view.tools; }
  // The colour the overlay's key holds for a lot, or none.
  std::optional<float> alpha_of(int lot) const {
    // The colon is part of the search, so lot 12 does not match the entry of lot 123.
    const std::string head = std::to_string(lot) + ":";
    for (const std::string& k : view.tools.overlay_key) {
      // Searching backwards from position 0 can match at the very start alone, which makes this a
      // prefix test.
      if (k.rfind(head, 0) != 0) continue;
      // The alpha is the last comma-separated part of the entry: one that ends in ",0.88" gives
      // 0.88.
      return std::stof(k.substr(k.rfind(',') + 1));
    }
    return std::nullopt;
  }
  // The draw list the previews draw this frame.
  engine::DrawList drawn() {
    // A new list for each call, so command counts from two calls can be compared directly.
    engine::DrawList list;
    engine::ui::Canvas c(list);
    tools().draw(c);
    return list;
  }
};

TEST_F(ToolOverlayTest, TheFlashFadesInNineStepsAndHidesBehindPlacements) {
  const int cell = dry_cell(12, 22);
  world.flash_cell = cell;
  std::set<float> seen;
  for (int i = 89; i >= 0; --i) {
    // The half keeps samples off the step edges. left / 0.42 * 9 equals (i + 0.5) / 10, so i = 80
    // gives 8.05 and i = 79 gives 7.95, and each of the nine steps gets ten samples.
    const double left = 0.42 * (i + 0.5) / 90.0;
    world.flash_left = left;
    view.update_overlay();
    const auto a = alpha_of(cell);
    ASSERT_TRUE(a.has_value()) << left;
    // Rounding up keeps the flash visible to its last moment. At i = 40 the value 4.05 becomes 5,
    // and 0.88 * 5 / 9 is about 0.489.
    const double steps = std::ceil(left / 0.42 * 9.0) / 9.0;
    EXPECT_NEAR(*a, 0.88 * steps, 2e-3) << left;
    // Steps lie about 0.098 apart, so thousandths tell them apart while tiny float differences
    // vanish.
    seen.insert(std::round(*a * 1000.0f));
  }
  EXPECT_EQ(seen.size(), 9u);
  // Midway through its time the flash would show, so its absence below comes from the preview and
  // then from the invalid flag.
  world.flash_left = 0.2;
  world.preview_cells = {dry_cell(20, 30)};
  view.update_overlay();
  EXPECT_FALSE(alpha_of(cell).has_value());
  world.preview_cells.clear();
  world.flash_invalid = true;
  view.update_overlay();
  EXPECT_FALSE(alpha_of(cell).has_value());
  world.flash_invalid = false;
  world.flash_left = -1.0;  // a spent flash shows nothing
  view.update_overlay();
  EXPECT_FALSE(alpha_of(cell).has_value());
  EXPECT_EQ(tools().overlay, 0u);
}

TEST_F(ToolOverlayTest, OverlappingIrrigatorsMarkSharedQuartersOnceWithRimsOutside) {
  const double radius = ConfigDB::cfg().irrigator_radius;
  ASSERT_GT(radius, 0.0);
  const int a = dry_cell(14, 24, 3.0);
  // One cell to the right, so the two reaches overlap and share quarters.
  const MapPoint ca = Land::lot_point(a), cb{ca.x + 1.0, ca.y};
  // The reach worked out here from the lots themselves.
  std::set<std::pair<int, int>> quarters;
  // Quarter lots fill the four bands from CELL_COUNT to 5 * CELL_COUNT, and the remainder by
  // CELL_COUNT is the cell whose ground they lie on.
  for (int site = Land::CELL_COUNT; site < 5 * Land::CELL_COUNT; ++site) {
    const int g = village.land.ground[std::size_t(site % Land::CELL_COUNT)];
    if (g == Land::WATER || g == Land::DRY) continue;
    const MapPoint p = Land::lot_point(site);
    if (std::hypot(p.x - ca.x, p.y - ca.y) <= radius ||
        std::hypot(p.x - cb.x, p.y - cb.y) <= radius)
      quarters.insert({int(std::lround(2 * p.x + 0.5)), int(std::lround(2 * p.y + 0.5))});
  }
  int rims = 0;
  for (auto [x, y] : quarters)
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      rims += !quarters.contains({x + dx, y + dy});
  const MarkMesh both = tools().make_marks({}, {}, {ca, cb});
  // Fill and rim pieces take two triangles, six points, each; a lone quarter would make 6 * (1 +
  // 4) = 30.
  EXPECT_EQ(both.points.size(), 6 * (quarters.size() + std::size_t(rims)));
  const MarkMesh one = tools().make_marks({}, {}, {ca});
  EXPECT_LT(both.points.size(), 2 * one.points.size());
  // Fills and rims in their colours, every point just over the ground.
  for (std::size_t i = 0; i < both.points.size(); ++i) {
    const Color c = both.colors[i];
    EXPECT_TRUE(c == Color::rgba8(MarkColors::WATER_FILL) ||
                c == Color::rgba8(MarkColors::WATER_RIM));
    const double ground = view.terrain->ground_height({both.points[i].x, both.points[i].z});
    // Marks float 0.018 above the ground under each point, and the 1e-4 allows for float rounding.
    EXPECT_GE(both.points[i].y + 1e-4, ground + 0.018);
  }
}

TEST_F(ToolOverlayTest, ABlockedRoadShowsRedWithACrossAndTheRestAmber) {
  const int a = dry_cell(12, 22), b = a + 1, c = a + 2;
  world.preview_tool = "earth";
  // The preview holds every cell of the stroke, while road.cells holds those the plan uses. They
  // are equal here and differ further down.
  world.preview_cells = {a, b, c};
  world.preview_ok = false;
  world.road.cells = {a, b, c};
  world.road.blocked = b;
  aim(Land::lot_point(b));
  view.update_overlay();
  ASSERT_TRUE(tools().road_overlay);
  EXPECT_FALSE(tools().field_overlay);
  const engine::DrawList list = drawn();
  std::vector<Color> fills;
  int red_discs = 0, crosses = 0;
  for (const engine::DrawCommand& cmd : list.commands()) {
    ASSERT_EQ(cmd.kind, DrawKind::TRIANGLES);
    // Fills are told from the other shapes by their six points, and they come in the order of the
    // preview's cells.
    if (cmd.points.size() == 6) fills.push_back(cmd.point_colors[0]);  // a cell's two triangles
    if (cmd.point_colors[0] == Color::rgb8(0xa72b21)) ++red_discs;
    if (cmd.point_colors[0] == Color::rgb8(0xfff2bc) && cmd.points.size() == 18) ++crosses;
  }
  // Stops the test before the fills are read by index.
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0], Color::rgba8(0xac762ba6));
  EXPECT_EQ(fills[1], Color::rgba8(0xc33729dd));
  EXPECT_EQ(fills[2], Color::rgba8(0xac762ba6));
  EXPECT_EQ(red_discs, 1);
  EXPECT_EQ(crosses, 2);  // two strokes of one segment each
  // Without a blocked cell, cells the plan skips show in blue.
  world.road.blocked = -1;
  // The middle cell stays in the preview but leaves the plan, which makes it the skipped one.
  world.road.cells = {a, c};
  // An accepted plan also changes the colour of the cells it does use, so the first fill is no
  // longer amber.
  world.preview_ok = true;
  const engine::DrawList clear = drawn();
  std::vector<Color> now;
  for (const engine::DrawCommand& cmd : clear.commands())
    if (cmd.points.size() == 6) now.push_back(cmd.point_colors[0]);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0], Color::rgba8(0x157a62ad));
  EXPECT_EQ(now[1], Color::rgba8(0x327a9380));
}

TEST_F(ToolOverlayTest, AFieldAimShowsItsOutlineAndACrossWhenInvalid) {
  const int cell = dry_cell(12, 22);
  village.add_house(cell, "farm");
  aim(Land::lot_point(cell));
  // Adding one band of CELL_COUNT turns the cell into its first quarter lot.
  world.tool_target = cell + Land::CELL_COUNT;  // a quarter, nothing placed: aiming
  world.tool_valid = true;
  view.update_overlay();
  ASSERT_TRUE(tools().field_overlay);
  EXPECT_FALSE(alpha_of(world.tool_target).has_value());  // the layer draws it, not a mark
  const std::size_t valid = drawn().commands().size();
  // Validity is read while drawing, so the cross appears without another update.
  world.tool_valid = false;
  EXPECT_EQ(drawn().commands().size(), valid + 4);  // the cross, inked and edged
  // Clearing the target ends the aim, so the layer checked next comes from the fill_field preview.
  world.tool_target = -1;
  world.preview_tool = "fill_field";
  world.preview_cells = {cell};
  view.update_overlay();
  EXPECT_TRUE(tools().field_overlay);
  EXPECT_EQ(drawn().commands().front().point_colors[0], Color::rgba8(0xb747377a));
}

TEST_F(ToolOverlayTest, AMillWithoutChestsLeavesNoMarkersAndAnUnchangedKeyRebuildsNothing) {
  const int mill = dry_cell(14, 24, 2.0);
  world.mill_chest_site = mill;
  view.update_overlay();
  EXPECT_TRUE(tools().mill_chest_markers.empty());
  EXPECT_EQ(tools().pick_mill_chest_marker({640.0f, 360.0f}), -1);
  ASSERT_TRUE(view.world3d.alive(tools().overlay));  // the reach ring alone
  // Later checks compare with this count, since the number of rebuilds so far does not matter.
  const int made = tools().rebuilds;
  view.update_overlay();
  // A whole frame with nothing changed must not rebuild the marks either.
  frame();
  EXPECT_EQ(tools().rebuilds, made);
  // The grid is built once per land revision.
  world.show_grid = true;
  view.update_overlay();
  EXPECT_EQ(tools().rebuilds, made + 1);
  view.update_overlay();
  EXPECT_EQ(tools().rebuilds, made + 1);
  EXPECT_EQ(tools().grid_revision, village.land.revision);
  world.mill_chest_site = -1;
  world.show_grid = false;
  view.update_overlay();
  // The grid's node is hidden and kept, so it can still be looked up, while the marks' node is
  // gone and its id back to 0.
  EXPECT_FALSE(view.world3d.node(tools().grid)->visible);
  EXPECT_EQ(tools().overlay, 0u);
}

TEST_F(ToolOverlayTest, MillChestsGetMarkersThatPickWithinTwelvePixels) {
  const int mill = dry_cell(14, 24, 2.5);
  const Cell m = Land::cell(mill);
  const int chest = Land::index({m.x + 1, m.y + 1});
  village.add_house(chest, "locker");
  world.refresh_map();
  // The chest's model has to be installed by a frame before a marker is asked for.
  frame();
  ASSERT_TRUE(view.construction_view.installed.contains(chest));
  // Brings the chest into view, so that its marker projects to a point on the screen.
  aim(Land::lot_point(chest));
  tools().sync_mill_chest_markers({chest});
  ASSERT_EQ(tools().mill_chest_markers.size(), 1u);
  // Elements 12 to 14 of the matrix are the marker's position in the world.
  const engine::Mat4 g = view.world3d.global_transform(tools().mill_chest_markers.at(chest));
  const auto at = view.project({g.m[12], g.m[13], g.m[14]});
  ASSERT_TRUE(at.has_value());
  // An offset of (8, 8) is about 11.3 pixels long and (9, 9) about 12.7, one on each side of the
  // limit of twelve.
  EXPECT_EQ(tools().pick_mill_chest_marker(*at + engine::ui::vec2(8.0f, 8.0f)), chest);
  EXPECT_EQ(tools().pick_mill_chest_marker(*at + engine::ui::vec2(9.0f, 9.0f)), -1);
  const engine::Node3D* label = view.world3d.node(tools().mill_chest_markers.at(chest));
  EXPECT_EQ(label->label.text, "◆");
  // Without a depth test the mark shows through models in front of it.
  EXPECT_FALSE(label->label.depth_test);
  tools().sync_mill_chest_markers({});
  EXPECT_TRUE(tools().mill_chest_markers.empty());
}

TEST_F(ToolOverlayTest, ArrowsFlyAnArcAndHitNumbersRiseAndFade) {
  view.set_visible(true);
  Value a = {{"x", 10.0}, {"y", 20.0}}, b = {{"x", 14.0}, {"y", 20.0}, {"body", "armor"}};
  std::vector<std::string> cues;
  tools().cue = [&](std::string_view id, glm::vec3) { cues.emplace_back(id); };
  village.attack.emit(a, b, true);
  village.attack.emit(a, b, false);
  ASSERT_EQ(tools().arrows.size(), 1u);  // melee flies nothing
  EXPECT_EQ(cues, (std::vector<std::string>{"bow_release", "blade_swing"}));
  world.playback = 2.0;  // twice as fast in a faster game
  // At double speed 0.0875 s counts as 0.175 s, half of a flight of 0.35 s.
  frame(0.0875);
  const engine::Mat4 mid = view.world3d.global_transform(tools().arrows[0].node);
  EXPECT_NEAR(mid.m[12], 12.0, 1e-3);  // halfway along
  // The straight line runs from 0.24 above the shooter's ground to 0.2 above the target's; its
  // middle is their mean, and the arc adds 0.46 there.
  const double line = (view.actor_height({10, 20}) + 0.24 + view.actor_height({14, 20}) + 0.2) / 2;
  EXPECT_NEAR(mid.m[13], line + 0.46, 1e-3);  // at the top of its arc
  // Another 0.18 s of flight brings the total to 0.355 s, just past the end.
  frame(0.09);
  EXPECT_TRUE(tools().arrows.empty());
  // Back to normal speed, so the times below are the hit number's own.
  world.playback = 1.0;
  village.impact.emit(b, 7);
  ASSERT_EQ(tools().numbers.size(), 1u);
  EXPECT_EQ(Slash::live(view.world3d), 1u);
  // The target's armor body chooses this cue.
  EXPECT_EQ(cues.back(), "armor_hit");
  const engine::Node3D* n = view.world3d.node(tools().numbers[0].node);
  // The escape is the true minus sign, not a hyphen, followed by the damage of 7.
  EXPECT_EQ(n->label.text, "\u22127");
  frame(0.24);
  // Half faded after 0.24 s; by 0.49 s both the number and the slash have to be gone.
  EXPECT_NEAR(view.world3d.node(tools().numbers[0].node)->label.color.a, 0.5, 0.02);
  frame(0.25);
  EXPECT_TRUE(tools().numbers.empty());
  EXPECT_EQ(Slash::live(view.world3d), 0u);
  // A hidden view shows no fight.
  view.set_visible(false);
  // Both signals are sent while hidden, as the arrow and the number come from separate ones.
  village.attack.emit(a, b, true);
  village.impact.emit(b, 3);
  EXPECT_TRUE(tools().arrows.empty());
  EXPECT_TRUE(tools().numbers.empty());
}

}  // namespace
}  // namespace vellmar
