// The route chart's geometry and texts over hand-made rows, and the route map over a village's
// real day record in an action dialogue box: its cards and hint, centring, keys and gamepad,
// choices that no longer travel and a dialogue box too small for the sheet.
#include "game/vellmar/ui/trail_map/trail_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/ui/trail_map/trail_chart.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;
using engine::Value;

// A row of `lanes` rooms; `visited` marks the lane taken (-1 for none).
Value row(int depth, int lanes, int visited = -1, bool current = false, bool selectable = false,
          const std::string& key = "ore") {
  Value nodes = Value::array();
  for (int i = 0; i < lanes; ++i) {
    const bool taken = i == visited;
    nodes.push_back({{"lane", i},
                     {"key", taken || selectable ? key : ""},
                     {"visited", taken},
                     {"current", taken && current},
                     {"selectable", selectable},
                     {"links", Value::array({0})}});
  }
  return {{"depth", depth}, {"nodes", nodes}};
}

struct RouteChartTest : testing::KitTest {
  ui::ScrollContainer* view = nullptr;
  TrailChart* chart = nullptr;
  RouteChartTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
  }
  ~RouteChartTest() override { engine::set_locale("zh_CN"); }
  void build(std::vector<Value> rows, int current, int departure, ui::vec2 size = {900, 560}) {
    gui.set_window_size({size.x + 40, size.y + 40});
    view = add(std::make_unique<ui::ScrollContainer>("View"));
    view->set_horizontal_enabled(false);
    view->set_position({0, 0});
    view->set_size(size);
    chart = view->add_child(std::make_unique<TrailChart>());
    chart->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    chart->setup(view, std::move(rows), current, departure);
    frame();
    chart->fit();
    frame();
  }
};

TEST_F(RouteChartTest, RowsAreSizedToTheViewAndCompactBelowTheirThresholds) {
  struct Case {
    ui::vec2 view;
    float pitch;
    bool compact;
  };
  const std::vector<Case> cases = {
      {{900, 300}, 90, true},    // floor(300 / 4.15) = 72, raised to 90
      {{900, 415}, 100, true},   // a pitch under 113 is compact
      {{900, 500}, 120, false},  //
      {{900, 700}, 142, false},  // 168, kept at 142
      {{700, 700}, 142, true},   // narrower than 748
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.x * 10000 + c.view.y);
    root->remove_child(view);
    build({row(1, 1, 0, true), row(2, 2), row(3, 3)}, 1, 1, c.view);
    EXPECT_EQ(chart->pitch, c.pitch);
    EXPECT_EQ(chart->compact, c.compact);
    EXPECT_EQ(chart->custom_minimum_size().y, 3 * c.pitch);
  }
}

TEST_F(RouteChartTest, TheDepartureRowIsAtTheBottomAndStationsAndThreeLanesShareTheWidth) {
  // The day began at floor 5: its row is the first, drawn lowest.
  build({row(5, 1, 0), row(6, 3, 1, true), row(7, 3, -1, false, true), row(8, 3), row(9, 2)}, 6, 5);
  const float p = chart->pitch, g = chart->gutter(), w = chart->size().x - g;
  EXPECT_EQ(chart->y_at(5), 4.5f * p);
  EXPECT_EQ(chart->y_at(9), 0.5f * p);
  EXPECT_GT(chart->y_at(5), chart->y_at(6));
  // A station's one room stands centred, without wobble.
  EXPECT_EQ(chart->node_point(5, 0).x, std::round(g + 0.5f * w));
  // The next floor's three lanes sit in thirds exactly; the floor above wobbles a little.
  for (int lane = 0; lane < 3; ++lane) {
    SCOPED_TRACE(lane);
    EXPECT_EQ(chart->node_point(7, lane).x, std::round(g + w * (lane + 0.5f) / 3.0f));
    const float drift = std::min(0.09f * w / 3.0f, 26.0f);
    EXPECT_LE(std::abs(chart->node_point(8, lane).x - (g + w * (lane + 0.5f) / 3.0f)), drift + 0.5f);
  }
  EXPECT_NE(chart->node_point(8, 0).x, std::round(g + w / 6.0f)) << "floor 8 wobbles";
}

TEST_F(RouteChartTest, LinkRadiiFollowTheRoomsState) {
  build({row(1, 1, 0), row(2, 2, 0, true), row(3, 2, -1, false, true), row(4, 2)}, 2, 1);
  const Value& nodes2 = chart->rows[1]["nodes"];
  const Value& nodes3 = chart->rows[2]["nodes"];
  const Value& nodes4 = chart->rows[3]["nodes"];
  EXPECT_EQ(chart->link_radius(nodes3[0], 3), 0.5f * chart->card_size().y);  // a card
  EXPECT_EQ(chart->link_radius(nodes2[0], 2), 33.0f);                         // here
  EXPECT_EQ(chart->link_radius(chart->rows[0]["nodes"][0], 1), 26.0f);       // visited
  EXPECT_EQ(chart->link_radius(nodes4[0], 4), TrailChart::UNKNOWN_RADIUS);
  EXPECT_EQ(chart->link_radius(nodes2[1], 2), TrailChart::UNKNOWN_RADIUS);
  // Cards: the next row's column less 10, at most 188, 110 high.
  const float column = std::floor((chart->size().x - chart->gutter()) / 2.0f);
  EXPECT_EQ(chart->card_size(), (ui::vec2{std::min(column - 10.0f, 188.0f), 110.0f}));
}

TEST_F(RouteChartTest, FloorsBelowTenReadWithTwoDigitsAndOnlyRowsNearTheViewAreDrawn) {
  std::vector<Value> rows;
  for (int d = 1; d <= 9; ++d) rows.push_back(row(d, 1, 0, d == 1));
  build(rows, 1, 1, {900, 1300});
  for (int d = 1; d <= 9; ++d) EXPECT_EQ(drawn_texts(engine::format("%02d", {d})), 1) << d;
  EXPECT_EQ(drawn_texts(engine::tr("EAST_MAP_HERE")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("EAST_MAP_NEXT")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("MINE_ROPEWAY")), 1) << "floor 5";

  // The whole mountain in a view of about four rows: the rows in view and one either side.
  root->remove_child(view);
  rows.clear();
  for (int d = 1; d <= 120; ++d) rows.push_back(row(d, 2, d <= 3 ? 0 : -1, d == 3));
  build(rows, 3, 1, {900, 415});
  view->set_scroll_vertical(chart->y_at(3) - 200.0f);
  draw();
  EXPECT_LE(chart->rows_drawn, 7);
  EXPECT_GE(chart->rows_drawn, 5);
  EXPECT_EQ(drawn_texts("03"), 1);
  EXPECT_EQ(drawn_texts("60"), 0);
  EXPECT_EQ(drawn_texts("120"), 0);
}

TEST_F(RouteChartTest, CardTextsLookAtTheNextFloor) {
  struct Case {
    int current;
    std::string key, title, detail;
  };
  const std::vector<Case> cases = {
      {9, "lift", "MINE_CAMP", "EAST_MAP_REST"},       // floor 10 is a camp
      {4, "lift", "TRAIL_NAME_LIFT", "EAST_MAP_LIFT"},  // floor 5 a station
      {2, "ore", "TRAIL_NAME_ORE", "EAST_MAP_ORE"},
      {2, "hunt", "TRAIL_NAME_HUNT", "EAST_MAP_HUNT"},
      {2, "coins", "TRAIL_NAME_COINS", "EAST_MAP_COINS"},
      {2, "forest", "TRAIL_NAME_FOREST", "EAST_MAP_FOREST"},
      {2, "supply", "TRAIL_NAME_SUPPLY", "EAST_MAP_SUPPLY"},
      {0, "start", "EAST_MAP_PATH", "TRAIL_CARD_CONTINUE"},
  };
  build({row(1, 1, 0, true)}, 1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::to_string(c.current));
    chart->current = c.current;
    EXPECT_EQ(chart->title_for(c.key), engine::tr(c.title));
    EXPECT_EQ(chart->detail_for(c.key), engine::tr(c.detail));
    EXPECT_FALSE(engine::tr(c.detail).empty());
    EXPECT_NE(engine::tr(c.detail), c.detail) << "translated";
  }
}

TEST_F(RouteChartTest, PlatesNameTheDepartureAndCampsAndCardsShowTheirLines) {
  // The day left from the camp on floor 10: its lift reads as today's start, the camp on 20 as
  // a camp; floor 19's next-floor card is a camp lift card.
  std::vector<Value> rows;
  for (int d = 10; d <= 20; ++d) rows.push_back(row(d, 1, d <= 19 ? 0 : -1, d == 19, d == 20, "lift"));
  build(rows, 19, 10, {900, 1800});
  chart->add_step(chart->rows.back()["nodes"][0], "camp");
  frame();
  EXPECT_EQ(drawn_texts(engine::tr("MINE_STOPS_HERE")), 1);
  EXPECT_EQ(drawn_texts(engine::tr("MINE_CAMP")), 1) << "the card's title; floor 20 is a card";
  EXPECT_EQ(drawn_texts(engine::tr("EAST_MAP_REST")), 1);
  EXPECT_EQ(chart->steps.front()->name(), "TrailChoice0");
  EXPECT_EQ(chart->lanes, (std::vector<int>{0}));
}

// ---- The map over a real day record ----------------------------------------------------------

struct RouteMapTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  ActionDialogue* box = nullptr;
  TrailMap* map = nullptr;
  std::vector<std::string> chosen;

  RouteMapTest() {
    testing::load_shipped_translations();
    engine::set_locale("en");
    v.weather_seed = 4242;
    v.day = 3;
    Mining::survey(v)["deepest"] = 120;
  }
  ~RouteMapTest() override { engine::set_locale("zh_CN"); }

  // Climbs today's trip from floor 1 to `to`, taking the first route, and opens its gate.
  void climb(int to) {
    ASSERT_TRUE(Mining::begin_day_trip(v, 1));
    engine::Value& data = Mining::survey(v);
    for (int f = 1; f < to; ++f) {
      ASSERT_TRUE(Mining::unlock_gate(v, f)) << f;
      const std::vector<std::string> choices = TrailGraph::options(data, f);
      ASSERT_FALSE(choices.empty()) << f;
      ASSERT_TRUE(Mining::choose_route(v, f, choices.front())) << f;
      ASSERT_TRUE(Mining::record_arrival(v, f + 1)) << f;
    }
    ASSERT_TRUE(Mining::unlock_gate(v, to));
  }
  void open(int depth, ui::vec2 window = {1280, 720}) {
    gui.set_window_size(window);
    if (!box) {
      box = add(std::make_unique<ActionDialogue>());
      box->show_world = true;
      box->styles = HudArt::dialogue_styles();
      box->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
      box->hide();
      frame();
    }
    map = box->add_child(std::make_unique<TrailMap>());
    map->present(*box, v, depth, [this](const std::string& key) { chosen.push_back(key); });
    frame();
    frame();
  }
  // Climbs from floor 1 to the first floor whose open gate offers at least two routes.
  int fork() {
    EXPECT_TRUE(Mining::begin_day_trip(v, 1));
    engine::Value& data = Mining::survey(v);
    for (int f = 1; f < 40; ++f) {
      EXPECT_TRUE(Mining::unlock_gate(v, f)) << f;
      const std::vector<std::string> choices = TrailGraph::options(data, f);
      if (choices.size() >= 2) return f;
      EXPECT_TRUE(Mining::choose_route(v, f, choices.front())) << f;
      EXPECT_TRUE(Mining::record_arrival(v, f + 1)) << f;
    }
    return -1;
  }
  // A key pressed and let go; answers whether the press was taken.
  bool key(int code) {
    auto down = engine::InputEvent::key(code, true);
    const bool taken = tree.input(down);
    auto up = engine::InputEvent::key(code, false);
    tree.input(up);
    return taken;
  }
  // The centred offset, as far as the view can scroll.
  float centred() const {
    const ui::ScrollContainer* s = map->scroll;
    const float raw = std::round(map->chart->y_at(map->depth) - 0.5f * map->chart->pitch -
                                 0.5f * s->size().y);
    return std::clamp(raw, 0.0f, s->max_scroll().y);
  }
  std::string focus() const {
    const ui::Control* f = gui.focus_owner();
    return f ? f->name() : "";
  }
  int cards() const { return int(map->chart->steps.size()); }
};

TEST_F(RouteMapTest, TheHintTellsWhyThereIsOneCard) {
  // Floor 4's only way is the station's lift; floor 1 was routed earlier today.
  climb(4);
  open(4);
  ASSERT_EQ(cards(), 1);
  EXPECT_EQ(map->hint->text(), engine::tr("EAST_MAP_ONLY"));
  EXPECT_EQ(map->chart->steps[0]->key, "lift");
  EXPECT_EQ(box->heading(), engine::tr("EAST_MAP_TITLE"));
  EXPECT_EQ(box->words(), engine::format(engine::tr("EAST_MAP_CHOOSE"), {5}));
  // Entries: the card, then cancel with an empty key.
  ASSERT_EQ(box->entries().size(), 2u);
  EXPECT_EQ(box->entries()[0].key, "lift");
  EXPECT_EQ(box->entries()[0].text,
            engine::tr("TRAIL_NAME_LIFT") + "  " + engine::tr("EAST_MAP_LIFT"));
  EXPECT_EQ(box->entries()[1].key, "");
  EXPECT_EQ(focus(), "TrailChoice0");
  box->dismiss();
  for (int i = 0; i < 60; ++i) frame();

  // Back at floor 1 (visited today, its route chosen): one card, the route already set.
  open(1);
  ASSERT_EQ(cards(), 1);
  EXPECT_EQ(map->hint->text(), engine::tr("EAST_MAP_LOCKED"));
}

TEST_F(RouteMapTest, AForkOffersACardPerRouteAndAChoiceCallsBack) {
  const int f = fork();
  ASSERT_GT(f, 0);
  open(f);
  const std::vector<std::string> options = TrailGraph::options(Mining::survey(v), f);
  ASSERT_EQ(cards(), int(options.size()));
  EXPECT_EQ(map->hint->text(), engine::tr("TRAIL_CARD_COMMIT"));
  EXPECT_EQ(map->actions.back(), map->cancel_button);
  EXPECT_EQ(map->locate->name(), "Recenter");
  // The focus ring: cards, locate, cancel, around again.
  std::vector<std::string> ring;
  for (int i = 0; i < cards() + 3; ++i) {
    ring.push_back(focus());
    key(engine::KEY_RIGHT);
  }
  EXPECT_EQ(ring[std::size_t(cards())], "Recenter");
  EXPECT_EQ(ring[std::size_t(cards() + 1)], "Cancel");
  EXPECT_EQ(ring[std::size_t(cards() + 2)], "TrailChoice0");
  // Tab goes the same way round, and Shift+Tab back from the first card to cancel.
  key(engine::KEY_TAB);
  EXPECT_EQ(focus(), cards() > 2 ? "TrailChoice2" : "Recenter");
  auto back = engine::InputEvent::key(engine::KEY_TAB, true);
  back.shift = true;
  map->chart->steps[0]->grab_focus();
  tree.input(back);
  EXPECT_EQ(focus(), "Cancel");
  map->chart->steps[1]->grab_focus();
  // Enter on the focused first card chooses it.
  EXPECT_EQ(focus(), "TrailChoice1");
  key(engine::KEY_LEFT);
  key(engine::KEY_ENTER);
  EXPECT_EQ(chosen, (std::vector<std::string>{map->chart->steps[0]->key}));
}

TEST_F(RouteMapTest, KeysScrollAndCentreAndACardOutOfViewOnlyCentres) {
  const int f = fork();
  ASSERT_GT(f, 0);
  open(f);
  ui::ScrollContainer* s = map->scroll;
  const float centre = centred();
  EXPECT_EQ(s->scroll_vertical(), centre) << "centred after the layout";
  const float p = map->chart->pitch;
  ASSERT_GT(centre, 5 * p) << "room to scroll up";
  key(engine::KEY_UP);
  EXPECT_EQ(s->scroll_vertical(), centre - p);
  key(engine::KEY_PAGE_UP);
  EXPECT_EQ(s->scroll_vertical(), centre - 5 * p);
  key(engine::KEY_HOME);
  EXPECT_EQ(s->scroll_vertical(), centre);
  // Scrolled far up, the focused card is out of sight: Enter brings it back and chooses nothing.
  s->set_scroll_vertical(0);
  ASSERT_FALSE(map->chart->in_view(map->chart->steps[0]));
  EXPECT_TRUE(key(engine::KEY_ENTER));
  EXPECT_EQ(s->scroll_vertical(), centre);
  EXPECT_TRUE(chosen.empty());
  // Focus moving onto a card partly out of view centres too.
  map->cancel_button->grab_focus();
  const ui::Control* card = map->chart->steps[0];
  s->set_scroll_vertical(card->position().y + 0.5f * card->size().y - s->size().y);
  ASSERT_FALSE(map->chart->in_view(map->chart->steps[0]));
  map->chart->steps[0]->grab_focus();
  EXPECT_EQ(s->scroll_vertical(), centre);
  // Escape cancels: the box closes and nothing is chosen.
  EXPECT_TRUE(key(engine::KEY_ESCAPE));
  EXPECT_TRUE(box->closing());
  EXPECT_TRUE(chosen.empty());
}

TEST_F(RouteMapTest, TheGamepadMovesChoosesAndCentres) {
  const int f = fork();
  ASSERT_GT(f, 0);
  open(f);
  ui::ScrollContainer* s = map->scroll;
  const float centre = s->scroll_vertical();
  EXPECT_TRUE(map->pad_stick_navigation());
  // Left from the first card wraps to cancel; right from cancel to the first card.
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true));
  EXPECT_EQ(focus(), "Cancel");
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true));
  EXPECT_EQ(focus(), "TrailChoice0");
  // From locate: right to the first card, left to the last.
  map->locate->grab_focus();
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_DPAD_LEFT, true));
  EXPECT_EQ(focus(), "TrailChoice" + std::to_string(cards() - 1));
  // A on locate centres; scrolling by the d-pad and shoulders.
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_DPAD_UP, true));
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_LEFT_SHOULDER, true));
  EXPECT_EQ(s->scroll_vertical(), centre - 5 * map->chart->pitch);
  map->locate->grab_focus();
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_EQ(s->scroll_vertical(), centre);
  EXPECT_TRUE(chosen.empty());
  // Releases and other buttons are left alone; with the pointer steered, A is the input layer's.
  EXPECT_FALSE(map->handle_pad_button(engine::PAD_BUTTON_A, false));
  EXPECT_FALSE(map->handle_pad_button(engine::PAD_BUTTON_X, true));
  game::Controls::state().pad_pointer_active = true;
  map->chart->steps[0]->grab_focus();
  EXPECT_FALSE(map->handle_pad_button(engine::PAD_BUTTON_A, true));
  game::Controls::state().pad_pointer_active = false;
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_EQ(chosen.size(), 1u);
  // B cancels.
  EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_B, true));
  EXPECT_TRUE(box->closing());
}

TEST_F(RouteMapTest, ChoicesAfterMidnightOrWhileClosingDoNotTravel) {
  const int f = fork();
  ASSERT_GT(f, 0);
  open(f);
  v.day += 1;
  map->choose(0);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(box->closing()) << "the map closes";
  // While it closes, nothing more is acted on.
  v.day -= 1;
  map->choose(0);
  EXPECT_FALSE(map->handle_pad_button(engine::PAD_BUTTON_A, true));
  EXPECT_FALSE(key(engine::KEY_ESCAPE));
  EXPECT_TRUE(chosen.empty());
  // Once the box has hidden, the map frees itself.
  for (int i = 0; i < 90 && box->visible(); ++i) frame();
  EXPECT_FALSE(box->visible());
  frame();
  EXPECT_EQ(box->find_named<TrailMap>("TrailMap"), nullptr);
}

TEST_F(RouteMapTest, ClicksOnTheSheetKeepTheMapAndOnTheBackdropCancel) {
  const int f = fork();
  ASSERT_GT(f, 0);
  open(f);
  const ui::Rect2 sheet = map->sheet->global_rect();
  // The header, the chart between its rows, the footer's hint: the map stays open.
  for (const ui::vec2 at : {sheet.position + ui::vec2{sheet.size.x * 0.5f, 30.0f},
                            sheet.position + ui::vec2{sheet.size.x - 30.0f, 100.0f},
                            sheet.position + ui::vec2{40.0f, sheet.size.y - 30.0f}}) {
    SCOPED_TRACE(at.x * 10000 + at.y);
    press_at(at);
    frame();
    EXPECT_FALSE(box->closing());
  }
  EXPECT_TRUE(chosen.empty());
  // Outside the sheet: cancel.
  press_at({sheet.position.x * 0.5f, sheet.position.y + 100.0f});
  EXPECT_TRUE(box->closing());
  EXPECT_TRUE(chosen.empty());
}

TEST_F(RouteMapTest, NarrowAndTinyBoxesKeepTheirControls) {
  struct Case {
    ui::vec2 window;
    bool compact, hint;
  };
  const std::vector<Case> cases = {
      {{1280, 720}, false, true}, {{844, 390}, true, true}, {{450, 600}, true, false},
      {{300, 200}, true, false},  {{10, 10}, true, false},
  };
  const int f = fork();
  ASSERT_GT(f, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.x);
    open(f, c.window);
    EXPECT_EQ(map->compact, c.compact);
    EXPECT_EQ(map->hint->visible(), c.hint);
    EXPECT_TRUE(map->locate->visible());
    EXPECT_TRUE(map->cancel_button->visible());
    for (const ui::Control* part : {static_cast<const ui::Control*>(map->sheet),
                                    static_cast<const ui::Control*>(map->scroll),
                                    static_cast<const ui::Control*>(map->hint)}) {
      EXPECT_GE(part->size().x, 0.0f) << part->name();
      EXPECT_GE(part->size().y, 0.0f) << part->name();
    }
    draw();
    // Keys and the pad still answer.
    EXPECT_TRUE(map->handle_pad_button(engine::PAD_BUTTON_DPAD_RIGHT, true));
    EXPECT_TRUE(key(engine::KEY_PAGE_DOWN));
    EXPECT_TRUE(key(engine::KEY_ESCAPE));
    EXPECT_TRUE(box->closing());
    for (int i = 0; i < 90 && box->visible(); ++i) frame();
    frame();
  }
}

}  // namespace
}  // namespace vellmar
