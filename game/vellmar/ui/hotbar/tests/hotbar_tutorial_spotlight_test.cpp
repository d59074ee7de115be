// The hotbar lesson's spotlight: holes clipped to the pack's scroll area and kept on the boards
// of the real pack screen, the veil's parameters, the hit test, where the card goes and what the
// guides draw (bow or arch, no guide when the cells nearly meet, the dimmed guide while dragging).
#include "game/vellmar/ui/hotbar/hotbar_tutorial_spotlight.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "game/vellmar/ui/pack/tests/pack_fixture.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using Rect2 = ui::Rect2;
using vec2 = ui::vec2;
using Spot = HotbarTutorialSpotlight;
using Step = Spot::Step;

// A scroll area at (100, 100), 400 x 300, over a tall column holding a board at `board_y` of the
// content, and a belt board at the foot of the screen, outside the scroll area.
struct SpotTest : testing::GridTest {
  // Plain pointers into the control tree, which owns the controls. `spot` and `mask` are handed to
  // each other only through `sync`.
  ui::Control* overlay = nullptr;
  ui::ScrollContainer* holder = nullptr;
  ui::Control* content = nullptr;
  Board* shelf = nullptr;
  Board* belt = nullptr;
  Spot spot;
  SpotlightMask* mask = nullptr;

  SpotTest() {
    gui.set_window_size({1280, 720});
    auto o = std::make_unique<ui::Control>("Overlay");
    o->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    overlay = add(std::move(o));
    mask = add(std::make_unique<SpotlightMask>(), overlay);
    holder = add(std::make_unique<ui::ScrollContainer>("Holder"));
    holder->set_horizontal_enabled(false);
    holder->set_position({100, 100});
    holder->set_size({400, 300});
    auto c = std::make_unique<ui::Control>("Column");
    // Far taller than the 300 high scroll area, so the column can scroll by hundreds of pixels.
    c->set_custom_minimum_size({400, 1200});
    content = holder->add_child(std::move(c));
    shelf = add(std::make_unique<Board>("Shelf"), content);
    shelf->set_cell_size(40);
    // Six by four cells of 40 make the shelf 240 by 160; most expected rects below follow from
    // that and its place on the screen.
    shelf->set_grid(Grid::create(6, 4));
    belt = board_at({100, 600}, 12, 1, 40);
    frame();
  }

  // Puts the shelf at x 120 and y `board_y` + 100 on the screen, then runs a frame so that `sync`
  // measures the new place. The cells are (1, 0) on the shelf and (3, 0) on the belt.
  Spot::Inputs step_one(float board_y) {
    shelf->set_position({20, board_y});
    frame();
    Spot::Inputs in;
    in.step = Step::PLACE_IN_HOTBAR;
    in.overlay = overlay;
    in.pack_open = true;
    in.holder = holder;
    in.source_board = shelf;
    in.source_cell = {1, 0};
    in.belt_board = belt;
    in.dest_cell = {3, 0};
    return in;
  }
};

TEST_F(SpotTest, BoardHolesAreClippedToTheScrollAreaGrownByTwo) {
  // The scroll area grown by 2 spans y 98 to 402; the shelf is 160 high.
  struct Case {
    const char* what;
    float board_y;  // in the content: the screen y is 100 more
    bool lit;
    float visual_top, visual_bottom;
  };
  // The visual hole is the board grown by 6 and then cut to the clip. At `board_y` 200 the shelf
  // spans y 300 to 460, so its hole would reach 466 but ends at 402; at 400 it starts at 500, past
  // the clip.
  const std::vector<Case> cases{
      {"wholly inside", 40, true, 140 - 6, 300 + 6},
      {"cut at the bottom", 200, true, 300 - 6, 402},
      {"wholly below", 400, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same spotlight is synced for every case, so the counts also show that holes from the
    // case before do not linger.
    spot.sync(step_one(c.board_y), mask);
    const Spot::Geometry& g = spot.geometry();
    ASSERT_EQ(g.visual_holes.size(), c.lit ? 1u : 0u) << "the belt lies outside the clip";
    ASSERT_EQ(g.hit_holes.size(), g.visual_holes.size());
    if (c.lit) {
      EXPECT_FLOAT_EQ(g.visual_holes[0].position.y, c.visual_top);
      EXPECT_FLOAT_EQ(g.visual_holes[0].end().y, c.visual_bottom);
      EXPECT_FLOAT_EQ(g.visual_holes[0].position.x, 120 - 6);
      // The hit hole grows by only 2 where the drawn one grows by 6, so the lit edge is wider than
      // the part that lets the pointer through.
      EXPECT_FLOAT_EQ(g.hit_holes[0].position.x, 120 - 2);
    }
    EXPECT_EQ(g.dest_hole, -1);
    EXPECT_EQ(mask->hole_count, int(g.visual_holes.size()));
  }
}

TEST_F(SpotTest, ScrollingEitherAreaAwaySnapsBackOnTheNextSync) {
  // This second scroll area sits inside the first one's column and can itself scroll by up to 300,
  // so both positions set below are within range.
  auto* bag = add(std::make_unique<ui::ScrollContainer>("Bag"), content);
  bag->set_position({0, 300});
  bag->set_size({200, 100});
  auto tall = std::make_unique<ui::Control>("Pockets");
  tall->set_custom_minimum_size({200, 400});
  bag->add_child(std::move(tall));
  Spot::Inputs in = step_one(40);
  in.bag_scroll = bag;
  spot.sync(in);
  // A copy, since the next `sync` rebuilds the geometry it came from.
  const Rect2 lit = spot.geometry().visual_holes.at(0);
  holder->set_scroll_vertical(250);
  bag->set_scroll_vertical(120);
  // Checks that both areas really moved; otherwise the zeros after the sync would prove nothing.
  ASSERT_EQ(holder->scroll_vertical(), 250.0f);
  ASSERT_EQ(bag->scroll_vertical(), 120.0f);
  spot.sync(in);
  EXPECT_EQ(holder->scroll_vertical(), 0.0f);
  EXPECT_EQ(bag->scroll_vertical(), 0.0f);
  EXPECT_EQ(spot.geometry().visual_holes.at(0), lit) << "taken where the board lies at the top";
}

TEST_F(SpotTest, TheBeltLiesOutsideTheClipSoItsHoleGoesWithoutAScrollArea) {
  // Outside the pack's scroll area the belt grid is cut away; without one it is whole.
  Spot::Inputs in = step_one(40);
  spot.sync(in);
  EXPECT_EQ(spot.geometry().visual_holes.size(), 1u);
  in.holder = nullptr;
  spot.sync(in);
  ASSERT_EQ(spot.geometry().visual_holes.size(), 2u);
  // The belt covers (100, 600) with size 480 by 40. Grown by 6 for drawing it becomes 492 by 52,
  // and grown by 2 for hits 484 by 44.
  EXPECT_EQ(spot.geometry().visual_holes[1], (Rect2{{94, 594}, {492, 52}}));
  EXPECT_EQ(spot.geometry().hit_holes[1], (Rect2{{98, 598}, {484, 44}}));
  // An index into the holes, not a count: the shelf's hole is 0 and the belt's is 1.
  EXPECT_EQ(spot.geometry().dest_hole, 1);
}

TEST_F(SpotTest, CellsAndTheDragLineFollowTheDrawnCells) {
  Spot::Inputs in = step_one(40);
  in.holder = nullptr;
  shelf->display_columns = 3;  // stored (4, 0) is drawn at (1, 1)
  // The grid is handed over again and a frame run before the sync, so the folded three-column
  // layout is the one measured.
  shelf->set_grid(shelf->board);
  in.source_cell = {4, 0};
  frame();
  spot.sync(in);
  const Spot::Geometry& g = spot.geometry();
  EXPECT_EQ(g.source_cell, (Rect2{{120 + 40, 140 + 40}, {40, 40}}));
  EXPECT_EQ(g.dest_cell, (Rect2{{100 + 120, 600}, {40, 40}}));
  // The line joins the cells' centres: (160, 180) plus half of 40 gives (180, 200), and the belt's
  // cell at (220, 600) gives (240, 620).
  EXPECT_EQ(g.line_start, vec2(180, 200));
  EXPECT_EQ(g.line_end, vec2(240, 620));
  // A hidden belt: no destination, no cells, no line.
  belt->hide();
  spot.sync(in);
  EXPECT_EQ(spot.geometry().dest_hole, -1);
  EXPECT_FALSE(spot.geometry().has_line());
  EXPECT_EQ(spot.geometry().visual_holes.size(), 1u);
}

TEST_F(SpotTest, OneHoleForTheSlotAndTheDockButtonAndNoneWithoutThem) {
  auto* button = add(std::make_unique<ui::Control>("Slot"));
  button->set_position({600, 640});
  button->set_size({48, 48});
  struct Case {
    Step step;
    float hit_pad, visual_pad;
  };
  // The slot's hit area is its exact rect, while the dock button's grows by 2; both are drawn 5
  // larger. The single hole is also the destination, hence index 0.
  for (const Case& c : {Case{Step::SELECT_HOTBAR, 0, 5}, Case{Step::OPEN_TAB, 2, 5}}) {
    Spot::Inputs in;
    in.step = c.step;
    in.overlay = overlay;
    (c.step == Step::SELECT_HOTBAR ? in.slot_button : in.tab_button) = button;
    spot.sync(in, mask);
    const Spot::Geometry& g = spot.geometry();
    ASSERT_EQ(g.visual_holes.size(), 1u);
    EXPECT_EQ(g.hit_holes[0], (Rect2{{600, 640}, {48, 48}}).grown(c.hit_pad));
    EXPECT_EQ(g.visual_holes[0], (Rect2{{600, 640}, {48, 48}}).grown(c.visual_pad));
    EXPECT_EQ(g.dest_hole, 0);
    EXPECT_EQ(mask->visible(), c.step == Step::SELECT_HOTBAR) << "no veil in a tab guide";
    // A hidden or too thin control gives no hole.
    button->hide();
    spot.sync(in, mask);
    EXPECT_TRUE(spot.geometry().visual_holes.empty());
    EXPECT_EQ(mask->hole_count, 0);
    button->show();
    // The button is shown but only half a pixel high, so this hole is dropped for its size and not
    // for being hidden.
    button->set_size({48, 0.5f});
    spot.sync(in);
    EXPECT_TRUE(spot.geometry().visual_holes.empty());
    // The button is shared by both cases, so it must get its full size back before the second one.
    button->set_size({48, 48});
  }
}

TEST_F(SpotTest, TheHitTestLetsThePointerThroughTheHolesOnlyWhileAStepRuns) {
  Spot::Inputs in = step_one(40);
  in.holder = nullptr;
  spot.sync(in);
  const vec2 view{1280, 720};
  // The shelf covers x 120 to 360, its hit hole starts at 118 and its drawn hole at 114. So 118.5
  // passes through, while 116 is lit but still caught by the overlay.
  EXPECT_FALSE(spot.takes_point({150, 160}, view)) << "inside the shelf's hole";
  EXPECT_FALSE(spot.takes_point({118.5f, 160}, view)) << "the hit hole grows by 2";
  EXPECT_TRUE(spot.takes_point({116, 160}, view)) << "the visual pad is not reachable";
  EXPECT_TRUE(spot.takes_point({700, 300}, view));
  EXPECT_FALSE(spot.takes_point({1300, 300}, view)) << "outside the overlay";
  // Without a step the overlay catches nothing, not even a point that it took a moment ago, so the
  // screen is usable once the lesson stops.
  in.step = Step::NONE;
  spot.sync(in);
  EXPECT_FALSE(spot.takes_point({700, 300}, view));
}

TEST_F(SpotTest, TheMaskTakesThreeHolesAtMostAndZeroFillsTheRest) {
  SpotlightMask m;
  m.set_holes({(Rect2{{1, 2}, {3, 4}})}, {0, 0});
  // A view size of zero is raised to 1 by 1 in the mask.
  EXPECT_EQ(m.view_size, vec2(1, 1));
  EXPECT_EQ(m.hole_count, 1);
  std::vector<engine::UiShaderParam> p = m.shader_params();
  // Holds `p` by reference, so it still works after `p` is filled again below. The result is
  // dereferenced at once, so ask only for names the mask does give.
  const auto find = [&p](const std::string& name) {
    return *std::find_if(p.begin(), p.end(), [&](const auto& q) { return q.name == name; });
  };
  // The fourth number is the hole's height; a lower edge would have been 6.
  EXPECT_EQ(find("hole_0").v[3], 4.0f);
  for (const char* empty : {"hole_1", "hole_2"}) {
    const engine::UiShaderParam h = find(empty);
    EXPECT_EQ(h.size, 4);
    EXPECT_TRUE(h.v[0] == 0 && h.v[1] == 0 && h.v[2] == 0 && h.v[3] == 0) << empty;
  }
  const engine::UiShaderParam colour = find("mask_color");
  EXPECT_FLOAT_EQ(colour.v[3], 0.68f);
  EXPECT_FLOAT_EQ(find("corner_radius").v[0], 10.0f);
  EXPECT_FLOAT_EQ(find("feather").v[0], 2.5f);
  const Rect2 r{{5, 5}, {5, 5}};
  // The fourth hole differs from the others, so its numbers would show up if it took a place among
  // the three.
  m.set_holes({r, r, r, Rect2{{9, 9}, {9, 9}}}, {640, 360});
  p = m.shader_params();
  EXPECT_EQ(m.hole_count, 3);
  EXPECT_EQ(find("hole_count").v[0], 3.0f);
  EXPECT_EQ(find("view_size").v[0], 640.0f);
  EXPECT_EQ(find("hole_2").v[0], 5.0f);
}

// --- The card ------------------------------------------------------------------------------------

TEST(SpotlightCard, WidthKeepsToTheScreenAndToItsLeastWidth) {
  struct Case {
    float view, content, width, body;
  };
  // A card takes its content's width, at least 380 and at most 468, but never more than the view
  // less 32: a 390 wide view gives 358. The body gets 40 less than the widest card allowed, so 468
  // gives 428, with 200 as its floor.
  const std::vector<Case> cases{
      {1280, 200, 380, 428},                        // raised to 380
      {1280, 500, 468, 428},                        // capped at the widest card
      {1280, 420, 420, 428}, {390, 200, 358, 318},  // narrow: W - 32 is under 380
      {390, 600, 358, 318},  {220, 100, 188, 200},  // the body never asks less than 200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.view << " " << c.content);
    const float w = Spot::card_width(c.content, c.view);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_LE(w, c.view - 32);
    EXPECT_GE(w, std::min(380.0f, c.view - 32));
    EXPECT_FLOAT_EQ(Spot::body_min_width(c.view), c.body);
  }
}

TEST(SpotlightCard, PlacesBesideTheHolesBelowFirstThenAboveThenTheEdges) {
  const vec2 card{400, 150}, view{1280, 720};
  struct Case {
    const char* what;
    Step step;
    std::vector<Rect2> holes;
    vec2 at;
  };
  // Below means centred on the hole and 18 under it: the hole's centre is x 250, so the card
  // starts at 50, and 300 + 18 is 318. For the hole ending at 600 the card would reach 768, past
  // the screen, so it goes above, at 400 - 18 - 150 = 232. The screen's edges keep a margin of 16,
  // so the foot is 720 - 150 - 16 = 554.
  const std::vector<Case> cases{
      {"below", Step::PLACE_IN_HOTBAR, {(Rect2{{100, 100}, {300, 200}})}, {50, 318}},
      {"above", Step::PLACE_IN_HOTBAR, {(Rect2{{500, 400}, {300, 200}})}, {450, 232}},
      // Holes above and below leave no room in their union's band: the screen's foot.
      {"bottom",
       Step::PLACE_IN_HOTBAR,
       {(Rect2{{100, 50}, {300, 170}}), (Rect2{{100, 520}, {300, 80}})},
       {440, 554}},
      {"top",
       Step::PLACE_IN_HOTBAR,
       {(Rect2{{100, 100}, {300, 400}}), (Rect2{{500, 600}, {300, 100}})},
       {440, 16}},
      // Everything covered: the earliest of the least overlaps, the bottom.
      {"least overlap",
       Step::PLACE_IN_HOTBAR,
       {(Rect2{{0, 0}, {1280, 600}}), (Rect2{{0, 640}, {1280, 80}})},
       {440, 554}},
      {"no hole", Step::PLACE_IN_HOTBAR, {}, {440, 16}},
      {"slot", Step::SELECT_HOTBAR, {(Rect2{{600, 640}, {58, 58}})}, {429, 444}},
      {"slot at the top", Step::SELECT_HOTBAR, {(Rect2{{1250, 60}, {20, 20}})}, {864, 16}},
      {"tab", Step::OPEN_TAB, {(Rect2{{20, 300}, {60, 60}})}, {118, 255}},
      {"tab at the edge", Step::OPEN_TAB, {(Rect2{{1200, 690}, {60, 20}})}, {864, 554}},
  };
  // A slot's card is centred over it and ends 46 above it: 640 - 46 - 150 = 444. A tab's card
  // starts 38 to the right of the button and is centred on its height: 80 + 38 = 118 and 330 - 75
  // = 255. Both are then kept 16 inside the screen, which limits x to 864 here.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<vec2> at = Spot::place_card(c.step, c.holes, card, view);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->x, c.at.x);
    EXPECT_FLOAT_EQ(at->y, c.at.y);
  }
  // The result is optional: an `OPEN_TAB` step with no hole in a view 9 wide gives no position, so
  // a caller has to test it before use.
  EXPECT_FALSE(Spot::place_card(Step::OPEN_TAB, {}, card, {9, 720}));
}

TEST_F(SpotTest, TheSyncFitsTheCardToItsBodyAndPlacesItBelowTheHoles) {
  auto* card = add(std::make_unique<ui::PanelContainer>("Card"), overlay);
  auto* body = add(std::make_unique<ui::Label>("Body", "Drag the hoe to the belt."), card);
  // With wrapping on, the width comes from the minimum that `sync` sets and the text only adds
  // height.
  body->set_autowrap(true);
  Spot::Inputs in = step_one(40);
  in.card = card;
  in.card_body = body;
  spot.sync(in);
  EXPECT_FLOAT_EQ(body->custom_minimum_size().x, 428);
  EXPECT_GE(card->size().x, 428);
  EXPECT_LE(card->size().x, 468);
  // Below the shelf's visible hole (its bottom at 306) by 18.
  EXPECT_FLOAT_EQ(card->position().y, 306 + 18);
}

// --- What is drawn -------------------------------------------------------------------------------

struct Drawn {
  int shapes = 0;  // triangle commands: dashes, heads, arrows, discs
  int outlines = 0;
  std::vector<float> alphas;  // of each triangle command's most opaque corner
  std::vector<float> borders;
};

// Entries keep the drawing order, so an index into `alphas` names a certain shape. Rects without a
// border, such as the destination cell's fill, are not counted.
Drawn drawn(const engine::DrawList& list) {
  Drawn d;
  for (const engine::DrawCommand& c : list.commands()) {
    if (c.kind == engine::DrawKind::TRIANGLES) {
      ++d.shapes;
      float a = 0;
      for (const engine::Color& k : c.point_colors) a = std::max(a, k.a);
      d.alphas.push_back(a);
    } else if (c.kind == engine::DrawKind::RECT && c.style.border_width > 0) {
      ++d.outlines;
      d.borders.push_back(c.style.border_width);
    }
  }
  return d;
}

TEST(SpotlightGuide, BowsRightWhenTheCellsStandAboveEachOtherElseArches) {
  struct Case {
    vec2 start, end, control;
  };
  // The third pair is 48 apart in x and must arch, so the limit for bowing lies above 30 and no
  // higher than 48. Its span of about 205.7 gives a rise of 49.4, between both clamps, which
  // checks the factor itself.
  const std::vector<Case> cases{
      {{100, 100}, {130, 400}, {115 + 68, 250}},  // 30 apart in x: bow, at most 68
      {{100, 100}, {100, 200}, {100 + 32, 150}},  // short: at least 32
      {{100, 100}, {148, 300}, {124, 200 - 0.24f * glm::distance(vec2(100, 100), vec2(148, 300))}},
      {{100, 100}, {900, 100}, {500, 100 - 96}},  // long: at most 96
      {{100, 100}, {160, 100}, {130, 100 - 34}},  // short: at least 34
  };
  for (const Case& c : cases) {
    const vec2 k = Spot::guide_control(c.start, c.end);
    EXPECT_NEAR(k.x, c.control.x, 1e-3) << c.end.x;
    EXPECT_NEAR(k.y, c.control.y, 1e-3) << c.end.x;
  }
  // At the middle the ends weigh a quarter each and the control a half: x is 0 + 5 + 10 and y is 0
  // + 10 + 0.
  EXPECT_EQ(Spot::_quad_bezier({0, 0}, {10, 20}, {40, 0}, 0.5f), vec2(15, 10));
}

TEST(SpotlightGuide, TheOrbTravelsInUnderASecondAndFadesAtTheEnd) {
  const vec2 a{0, 0}, b{400, 0};
  EXPECT_EQ(Spot::orb(a, b, 0.0).at, a);
  EXPECT_FLOAT_EQ(Spot::orb(a, b, 0.0).alpha, 1.0f);
  // Dividing by 0.72 turns a point of the cycle back into seconds. At 1.0 the orb has just
  // arrived, and the fade begins only at 1.05, so it is still opaque.
  const Spot::Orb resting = Spot::orb(a, b, 1.0 / 0.72);
  EXPECT_NEAR(resting.at.x, 400, 1e-3);
  EXPECT_FLOAT_EQ(resting.alpha, 1.0f);
  EXPECT_FLOAT_EQ(Spot::orb(a, b, 1.32 / 0.72).alpha, 0.0f);
  // Just past the wrap at 1.35, so the orb is back at the start, give or take a hair's breadth of
  // travel.
  EXPECT_NEAR(Spot::orb(a, b, 1.35 / 0.72 + 1e-4).at.x, 0, 0.01) << "and starts again";
}

TEST_F(SpotTest, StepOneDrawsDashesHeadOrbAndCellsAndDimsWhileDragging) {
  Spot::Inputs in = step_one(40);
  in.holder = nullptr;
  in.elapsed = 0.3;  // the orb is on its way
  spot.sync(in);
  engine::DrawList list;
  ui::Canvas canvas(list);
  spot._draw_decor(canvas);
  Drawn d = drawn(list);
  EXPECT_EQ(d.shapes, 13 + 1 + 3) << "13 dashes, the head, the orb's three discs";
  // Two rings per hole, the source cell, the destination cell's outline.
  EXPECT_EQ(d.outlines, 2 * 2 + 1 + 1);
  // The 13 dashes come first, so index 13 is the arrow head, which has the guide's full strength.
  // The dashes have 0.85 of it.
  EXPECT_NEAR(d.alphas[13], 0.92f, 1e-3);
  EXPECT_NEAR(d.alphas[0], 0.85f * 0.92f, 1e-3);

  in.dragging = true;
  spot.sync(in);
  // The canvas goes on drawing into the same list, so it must be emptied for the second count to
  // stand alone.
  list.clear();
  spot._draw_decor(canvas);
  d = drawn(list);
  EXPECT_EQ(d.shapes, 13 + 1) << "no orb while dragging";
  EXPECT_EQ(d.outlines, 2 * 2 + 1) << "no source outline";
  EXPECT_NEAR(d.alphas[13], 0.42f, 1e-3);
  EXPECT_NEAR(d.alphas[0], 0.85f * 0.42f, 1e-3);
  // The destination hole's border glows in full: GOLD_BORDER 85 % of the way to GOLD_BRIGHT.
  const engine::DrawCommand* dest_border = nullptr;
  // Each hole draws a halo and then its border, shelf before belt, so the fourth outlined rect is
  // the belt's border. A change in the drawing order must change this number.
  int rects = 0;
  for (const auto& c : list.commands())
    if (c.kind == engine::DrawKind::RECT && c.style.border_width > 0 && ++rects == 4)
      dest_border = &c;
  ASSERT_TRUE(dest_border);
  EXPECT_FLOAT_EQ(dest_border->style.border_width, 3.0f) << "2.5 draws 3 px";
  const float g = Spot::GOLD_BORDER.g + (Spot::GOLD_BRIGHT.g - Spot::GOLD_BORDER.g) * 0.85f;
  EXPECT_NEAR(dest_border->style.border_color.g, g, 1e-4);
}

TEST_F(SpotTest, NoDragGuideWhenTheCellsLieSixteenOrLessApart) {
  // Source and destination share this board, so the three cases put the centres 0, 16 and 32
  // apart. The one at exactly 16 shows that the limit itself still draws no guide.
  Board* small = board_at({100, 500}, 12, 1, 16);  // neighbouring centres lie 16 apart
  Spot::Inputs in = step_one(40);
  in.holder = nullptr;
  in.source_board = in.belt_board = small;
  in.source_cell = {3, 0};
  struct Case {
    Grid::Cell dest;
    bool guided;
  };
  for (const Case& c : {Case{{3, 0}, false}, Case{{4, 0}, false}, Case{{5, 0}, true}}) {
    in.dest_cell = c.dest;
    spot.sync(in);
    engine::DrawList list;
    ui::Canvas canvas(list);
    spot._draw_decor(canvas);
    // Only triangle shapes count here, so the rings and cell outlines, drawn in all three cases,
    // do not disturb the check.
    EXPECT_EQ(drawn(list).shapes > 0, c.guided) << c.dest.x;
  }
}

TEST_F(SpotTest, ArrowsBobOverTheSlotAndBesideTheDockButton) {
  auto* button = add(std::make_unique<ui::Control>("Slot"));
  button->set_position({600, 640});
  button->set_size({40, 40});
  struct Case {
    Step step;
    double t;
    int shapes;
    vec2 tip;
  };
  const float bob = 5.0f * std::sin(5.2f * 0.2f);
  // The drawn hole is the button grown by 5, so its top is 635 and its right edge 645. The tips
  // rest 10 above and 8 to the right of those, and after 0.2 s the bob adds about 4.3.
  const std::vector<Case> cases{
      {Step::SELECT_HOTBAR, 0.0, 2, {620, 635 - 10}},  // shadow, then the arrow
      {Step::SELECT_HOTBAR, 0.2, 2, {620, 635 - 10 + bob}},
      {Step::OPEN_TAB, 0.2, 1, {645 + 8 + bob, 660}},
  };
  for (const Case& c : cases) {
    Spot::Inputs in;
    in.step = c.step;
    in.overlay = overlay;
    in.elapsed = c.t;
    in.slot_button = in.tab_button = button;
    spot.sync(in);
    engine::DrawList list;
    ui::Canvas canvas(list);
    spot._draw_decor(canvas);
    const Drawn d = drawn(list);
    ASSERT_EQ(d.shapes, c.shapes);
    // The last shape is the gold arrow; its fan starts at the tip.
    const engine::DrawCommand* arrow = nullptr;
    // Keeps overwriting until the last triangle command, so for the down arrow the shadow drawn
    // before it is passed over.
    for (const auto& k : list.commands())
      if (k.kind == engine::DrawKind::TRIANGLES) arrow = &k;
    EXPECT_NEAR(arrow->points[0].x, c.tip.x, 1e-3);
    EXPECT_NEAR(arrow->points[0].y, c.tip.y, 1e-3);
    EXPECT_EQ(d.outlines, 2);
  }
}

TEST(SpotlightOutline, WidthsRoundHalfAwayFromZeroAndNeverUnderOne) {
  // The halves matter: 2.5 must give 3, where rounding to the nearest even number would give 2.
  // The last pair rounds to 0 and is raised to 1.
  for (const auto& [width, drawn] :
       {std::pair{2.5f, 3.0f}, {2.0f, 2.0f}, {1.5f, 2.0f}, {5.0f, 5.0f}, {0.3f, 1.0f}}) {
    EXPECT_FLOAT_EQ(Spot::outline_width(width), drawn) << width;
  }
}

// --- Over the real pack screen -------------------------------------------------------------------

struct PackSpotTest : testing::PackTest {
  Spot spot;
  // Builds the inputs anew at each call, so they match the pack as it stands. The board and the
  // cells are set after `read_pack`, and so have the last word.
  Spot::Inputs inputs() {
    Spot::Inputs in;
    in.step = Step::PLACE_IN_HOTBAR;
    in.overlay = root;
    Spot::read_pack(in, pack);
    in.source_board = pack->shelf;
    in.source_cell = {0, 0};
    in.dest_cell = {0, 0};
    return in;
  }
};

TEST_F(PackSpotTest, HolesSitOnTheShelfAndTheBeltAndScrollingAwaySnapsBack) {
  put(stock(locker), "hoe");
  gui.set_window_size({844, 390});
  pack->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  pack->open(&game, locker);
  frame();
  frame();  // the screen settles its columns for the size
  spot.sync(inputs());
  ASSERT_EQ(spot.geometry().visual_holes.size(), 2u);
  // Copied before the scrolling, to be compared with where the shelf lies afterwards.
  const Rect2 shelf = pack->shelf->global_drawn_rect();
  EXPECT_EQ(spot.geometry().source_cell.position, shelf.position);
  EXPECT_EQ(spot.geometry().dest_cell.position, pack->hotbar->global_drawn_rect().position);
  // The window is only 390 high so that the pack has something to scroll; without that the snap
  // back could not be seen.
  ASSERT_GT(pack->holder()->max_scroll().y, 0.0f) << "a short screen scrolls";
  pack->holder()->set_scroll_vertical(120);
  frame();
  spot.sync(inputs());
  // The sync resets the scroll position, and this frame lets the layout follow before the shelf is
  // measured again.
  frame();
  EXPECT_EQ(pack->holder()->scroll_vertical(), 0.0f);
  EXPECT_EQ(pack->shelf->global_drawn_rect(), shelf) << "the boards are back where they were";
  EXPECT_EQ(spot.geometry().source_cell.position, shelf.position);
}

}  // namespace
}  // namespace vellmar
