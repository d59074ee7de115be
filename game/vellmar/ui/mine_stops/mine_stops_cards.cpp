// The picker's stop cards and its ropeway: each card's picture, floor badge, station name, the
// ores still in its stretch and its board label; the cable climbing through the stations, their
// knobs and the seals of the stations not open today; the cards hung under their stations.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

constexpr Color BADGE = Color::rgb8(0x3E3532);
// MARGIN is the inset from the card's edge, GAP the space between its stacked blocks.
constexpr float MARGIN = 6, GAP = 4;

// An item the catalog doesn't name shows its own key.
std::string item_name(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() ? item : it->second;
}

// The text cut with an ellipsis to fit `width` at `size`.
std::string fitted(const std::string& text, float size, float width) {
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  if (!font || font->measure(text).width <= width) return text;
  // Where each character starts, so a cut never splits one.
  std::vector<std::size_t> starts;
  // Steps by the UTF-8 lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three, otherwise
  // four. This relies on the text being valid UTF-8.
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    starts.push_back(i);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  // Drops one character at a time from the end, so the first cut that fits is the longest. The
  // bare ellipsis is returned even when it is too wide itself.
  for (std::size_t keep = starts.size(); keep-- > 0;) {
    const std::string cut = text.substr(0, starts[keep]) + "…";
    if (font->measure(cut).width <= width || keep == 0) return cut;
  }
  return "…";
}

// Labels ignore the mouse, so a press on the text still reaches the card's button beneath.
ui::Label* card_label(ui::Control* parent, const char* name, const std::string& text, Color ink) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name, text));
  l->set_auto_translate(false);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  l->set_vertical_alignment(ui::VAlign::CENTER);
  l->add_theme_color_override("font_color", ink);
  // The uncut text is kept because _layout_stops overwrites the shown one with a shortened
  // version.
  l->set_meta("full_text", std::make_shared<std::string>(text));
  return l;
}

}  // namespace

// Builds one card without placing it; _layout_stops does that afterwards. The name "Stop" plus the
// floor is a contract: card() searches by it, and the layout reads the floor back out of it.
void MineStops::_add_card(int depth) {
  if (!ropeway || !sim || depth < 1 || depth > TOP_FLOOR) return;
  const bool before = start < 0;
  auto* button = ropeway->add_child(std::make_unique<ui::Button>("Stop" + std::to_string(depth)));
  button->set_focus_mode(ui::FocusMode::ALL);
  button->set_cursor_shape(engine::CursorShape::POINTING_HAND);
  const auto paper = SheetKit::flat_box(PAPER, EDGE, 10, {MARGIN, MARGIN}, 2);
  const auto warm = SheetKit::flat_box(WARM, WARM_EDGE, 10, {MARGIN, MARGIN}, 2);
  button->add_theme_stylebox_override("normal", paper);
  button->add_theme_stylebox_override("disabled", paper);
  for (const char* look : {"hover", "pressed", "hover_pressed"})
    button->add_theme_stylebox_override(look, warm);
  // The fill is transparent, so focus adds only an outline and the card's own paper isn't hidden
  // by it.
  button->add_theme_stylebox_override(
      "focus", SheetKit::flat_box(engine::TRANSPARENT, SheetKit::TITLE_INK, 11, {0, 0}, 3));
  HudArt::card_shadow(button);

  // The picture: the trailhead at the foot, a cable-car station above.
  auto* vista = button->add_child(std::make_unique<StopVista>());
  // Uses the area that _show_page sets before it adds cards.
  vista->station(depth == 1 ? StopVista::TRAILHEAD : StopVista::CABLE_CAR, area);

  // The header: floor badge and the station's name.
  auto* badge = button->add_child(std::make_unique<ui::PanelContainer>("SpanBadge"));
  badge->set_mouse_filter(ui::MouseFilter::IGNORE);
  badge->add_theme_stylebox_override("panel", SheetKit::flat_box(BADGE, BADGE, 7, {2, 0}, 1));
  // At least two digits: floor 5 reads 05, floor 120 stays 120.
  auto* span = card_label(badge, "StopSpan", engine::format("%02d", {depth}), HudArt::PEARL);
  span->set_horizontal_alignment(ui::HAlign::CENTER);
  // The general name stands unless something better is known: today's departure station comes
  // first, then the route name of a visited floor. An empty route name leaves the general one.
  std::string station = engine::tr(depth == 1 ? "MINE_TRAILHEAD" : "EAST_MAP_STATION");
  if (depth == start) {
    station = engine::tr("MINE_STOPS_HERE");
  } else if (TrailGraph::visited(Mining::survey(*sim), depth)) {
    const std::string route = Mining::route_name(Mining::branch_at(*sim, depth));
    if (!route.empty()) station = route;
  }
  card_label(button, "StopRoute", station, SheetKit::TITLE_INK);

  // The ores still in the stretch above the station.
  const std::vector<std::string> ores = Mining::route_lodes(*sim, depth);
  auto* tray = button->add_child(std::make_unique<ui::Control>("Specimens"));
  tray->set_mouse_filter(ui::MouseFilter::IGNORE);
  std::string ore_names;
  for (const std::string& ore : ores) {
    auto* sample = tray->add_child(std::make_unique<ui::TextureRect>(ore));
    sample->set_texture(HudArt::item_icon(ore));
    sample->set_ignore_texture_size(true);
    sample->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
    sample->set_mouse_filter(ui::MouseFilter::IGNORE);
    ore_names += (ore_names.empty() ? "" : ", ") + item_name(ore);
  }

  // The board label on the jade frame.
  auto* board = button->add_child(std::make_unique<ui::PanelContainer>("Board"));
  board->set_mouse_filter(ui::MouseFilter::IGNORE);
  board->add_theme_stylebox_override("panel", HudArt::frame(HudArt::JADE, {4, 2}));
  auto* go = card_label(board, "BoardText", engine::tr(before ? "MINE_STOPS_GO" : "MINE_STOPS_BACK"),
                        HudArt::PEARL);
  go->set_horizontal_alignment(ui::HAlign::CENTER);

  // The tooltip, also the accessible name, carries in full what a small card may cut or hide: the
  // station's name and the ores.
  std::string tip =
      engine::format(engine::tr(before ? "EAST_MAP_BOARD" : "EAST_MAP_RESUME"), {depth}) + "  " +
      station;
  // Without ores the stretch is reported as cleared, except at floor 120, which has no stretch
  // above it.
  if (!ores.empty())
    tip += "  " +
           engine::format(engine::tr("MINE_ROUTE_SPAN"), {depth, Mining::route_end(depth)}) +
           "  " + ore_names;
  else if (depth < TOP_FLOOR)
    tip += "  " + engine::tr("MINE_LODES_CLEARED");
  button->set_tooltip_text(tip);
  button->set_accessible_name(tip);
  HudArt::pad_badge(button, "A", true);

  // Remembered after the focus leaves: _show_page uses it to choose the card to focus, and
  // _paint_rail to find the one to light.
  button->focus_entered.connect(button->tracker(), [this, depth] { exposed = depth; });
  button->pressed.connect(button->tracker(), [this, depth] {
    // The day may have turned or the trip moved on since the list was drawn.
    if (sim && Mining::can_depart(*sim, depth)) departed.emit(depth);
  });
}

// Each station sits in the middle of an equal column, and the line climbs from the first to the
// last. On a ropeway 800 by 302 with four stations, index 0 is at (100, 96), index 1 at (300, 67)
// and index 3 at (700, 10).
ui::vec2 MineStops::_at(int index) const {
  const ui::vec2 size = ropeway ? ropeway->size() : ui::vec2{0.0f};
  const int c = stations();
  const float x = (float(index) + 0.5f) * size.x / float(c);
  // Below a height of 102 the climb is cut to zero and the stations all sit at y = 10.
  const float y = 10.0f + (1.0f - float(index) / float(c - 1)) *
                              std::max(0.0f, (size.y - 102.0f) * 0.43f);
  return {std::round(x), std::round(y)};
}

// Runs after each page rebuild and on each resize, and works everything out afresh from the
// ropeway's size. Under RAIL_MIN the cards are hidden; the loop below shows them again once there
// is room.
void MineStops::_layout_stops() {
  if (!ropeway || ropeway->size().y < RAIL_MIN) {
    if (ropeway)
      for (std::size_t i = 0; i < ropeway->child_count(); ++i)
        static_cast<ui::Control*>(ropeway->child(i))->set_visible(false);
    return;
  }
  const ui::vec2 size = ropeway->size();
  const int c = stations();
  // The column's width less the space between cards: 800 / 4 - 20 = 180, or 188 when tight.
  const float w = std::floor(size.x / float(c)) - (tight ? 12.0f : 20.0f);
  // Measured from station 0, the lowest, so one height suits every card. At 302 high it is 302 -
  // 96 - 24 = 182; with the 15 of the hanger the lowest card ends at 293, 9 above the edge.
  const float h = std::max(0.0f, std::min(210.0f, size.y - _at(0).y - 24.0f));
  const bool low = h < 124, narrow = w < 145;
  const float header = low ? 26 : 36, board_h = low ? 25 : 36, badge_w = narrow ? 33 : 46;
  const float route_size = narrow ? 12 : 14, badge_size = narrow ? 12 : 15;
  const float inner_w = w - 2 * MARGIN, inner_h = h - 2 * MARGIN;
  for (std::size_t i = 0; i < ropeway->child_count(); ++i) {
    auto* card = dynamic_cast<ui::Button*>(ropeway->child(i));
    if (!card) continue;
    card->set_visible(true);
    // std::stoi throws on a name without a number, so any button added to the ropeway needs the
    // "Stop" name with its floor.
    const int depth = std::stoi(card->name().substr(4));
    // The index counts steps of five floors within the region: floor 25 in area 1 gives 5 - 4 = 1,
    // and floor 1 gives 0.
    const ui::vec2 at = _at(index_of(depth));
    card->set_position({at.x - w / 2, at.y + 15});
    card->set_size({w, h});

    auto* vista = card->find_named<ui::Control>("StopVista");
    auto* badge = card->find_named<ui::Control>("SpanBadge");
    auto* route = card->find_named<ui::Label>("StopRoute");
    auto* tray = card->find_named<ui::Control>("Specimens");
    auto* board = card->find_named<ui::Control>("Board");
    // Ore samples appear only if the card can spare the height; otherwise the picture gets their
    // share.
    const bool samples = tray && tray->child_count() > 0 && h >= header + board_h + 29;
    // For a card 182 high: 170 inside, less 36 for the header, 36 for the board and 12 for gaps,
    // leaves 86. The tray takes 30 percent, 25 after rounding down, and the picture the other 61.
    const float rest = std::max(0.0f, inner_h - header - board_h - 3 * GAP);
    const float tray_h = samples ? std::clamp(std::floor(rest * 0.3f), 17.0f, 38.0f) : 0.0f;
    const float vista_h = std::max(0.0f, rest - tray_h);
    float y = MARGIN;
    if (vista) {
      vista->set_visible(vista_h >= 30);
      vista->set_position({MARGIN, y});
      vista->set_size({inner_w, vista_h});
    }
    // A picture under 30 high is hidden and takes no space, so the header moves up into its place.
    if (vista_h >= 30) y += vista_h + GAP;
    if (badge) {
      badge->set_position({MARGIN, y + 3});
      badge->set_size({badge_w, header - 6});
      badge->set_custom_minimum_size({badge_w, header - 6});
      if (auto* l = badge->find_named<ui::Label>("StopSpan"))
        l->add_theme_font_size_override("font_size", badge_size);
    }
    if (route) {
      const float room = inner_w - badge_w - 6;
      const auto full = std::static_pointer_cast<std::string>(route->meta("full_text"));
      route->add_theme_font_size_override("font_size", route_size);
      // Cut from the stored full text rather than the shown one, so a card that grows wider gets
      // its letters back.
      route->set_text(fitted(full ? *full : route->text(), route_size, room));
      route->set_position({MARGIN + badge_w + 6, y});
      route->set_size({room, header});
    }
    y += header + GAP;
    if (tray) {
      tray->set_visible(samples);
      tray->set_position({MARGIN, y});
      tray->set_size({inner_w, tray_h});
      // Square samples, at most a quarter of the card's inner width each.
      const float side = std::min(tray_h, inner_w / 4);
      float x = 0;
      for (std::size_t k = 0; k < tray->child_count(); ++k) {
        auto* sample = static_cast<ui::Control*>(tray->child(k));
        sample->set_position({x, (tray_h - side) / 2});
        sample->set_size({side, side});
        // A sample that would cross the edge is hidden whole. With 168 inside and samples of 25,
        // the fifth ends at 141 and shows, while the sixth would end at 170 and doesn't.
        sample->set_visible(x + side <= inner_w);
        x += side + GAP;
      }
    }
    if (board) {
      // Anchored to the card's foot instead of following y, so the boards line up within their
      // cards whatever is hidden above.
      board->set_position({MARGIN, h - MARGIN - board_h});
      board->set_size({inner_w, board_h});
      board->set_custom_minimum_size({inner_w, board_h});
      if (auto* l = board->find_named<ui::Label>("BoardText"))
        l->add_theme_font_size_override("font_size", narrow ? 13 : 15);
    }
  }
}

// Paints with the same lower limit as _layout_stops, so cable and cards vanish together.
void MineStops::_paint_rail(ui::Canvas& canvas) {
  if (!ropeway || ropeway->size().y < RAIL_MIN) return;
  const ui::vec2 size = ropeway->size();
  const int c = stations();
  // The same line as _at, but for fractional positions and unrounded. The two formulas must change
  // together, or the cable's ends would kink away from its stations.
  auto rail = [&](float i) {
    return ui::vec2{(i + 0.5f) * size.x / float(c),
                    10.0f + (1.0f - i / float(c - 1)) * std::max(0.0f, (size.y - 102.0f) * 0.43f)};
  };
  // Half a step before the first station is x = 0, and half a step past the last is the full
  // width, so the cable runs from edge to edge.
  std::vector<ui::vec2> cable = {rail(-0.5f)};
  for (int i = 0; i < c; ++i) cable.push_back(_at(i));
  cable.push_back(rail(float(c) - 0.5f));
  canvas.polyline(cable, CABLE, 5.0f);
  // The thinner gold stroke over the dark one leaves a dark border 1.5 wide on each side.
  canvas.polyline(cable, GOLD, 2.0f);

  const ui::Button* lit = card(exposed);
  // exposed outlives the focus, so the halo also asks whether the card still has it; on a tab, no
  // station is lit.
  const bool lit_focused = lit && lit->has_focus();
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, 13.0f);
  for (int i = 0; i < c; ++i) {
    // The reverse of index_of. Region 0 starts at floor 1 where the formula gives 0; the summit's
    // five stations run from 100 to 120.
    const int floor = std::max(1, 20 * area + 5 * i);
    const ui::vec2 p = _at(i);
    const bool offered = std::find(entries.begin(), entries.end(), floor) != entries.end();
    // Drawn before the knob, which then covers its middle.
    if (lit_focused && floor == exposed) canvas.disc(p, 13.0f, Color{GOLD.r, GOLD.g, GOLD.b, 0.55f});
    // The hanger is 15 long, the same drop _layout_stops leaves between a station and the top of
    // its card.
    canvas.polyline({p, p + ui::vec2{0, 15}}, CABLE, 2.5f);
    canvas.disc(p, 6.5f, CABLE);
    canvas.disc(p, 3.2f, offered ? GOLD : PALE);
    // An offered station has a card hanging here; the seal fills that place only for the others.
    if (offered) continue;
    // A shut station's seal: dark, ringed in cream, its floor and a padlock.
    const ui::vec2 seal = p + ui::vec2{0, 42};
    canvas.disc(seal, 19.0f, CABLE);
    canvas.ring(seal, 15.5f, 1.5f, TrailScene::CREAM);
    if (font) {
      engine::TextStyle style;
      style.size = 13.0f;
      style.color = TrailScene::CREAM;
      const std::string number = std::to_string(floor);
      const engine::TextSize ts = font->measure(number);
      // Centred across, but raised by 4 to leave room for the padlock below. Without a font the
      // seal still gets its ring and padlock.
      canvas.text({std::round(seal.x - ts.width / 2), std::round(seal.y - ts.height / 2 - 4)},
                  number, style);
    }
    canvas.rect({seal + ui::vec2{-4.0f, 5.0f}, {8.0f, 6.0f}}, TrailScene::CREAM);
    // The shackle: a half turn from minus pi to 0, which with y pointing down is the upper half,
    // resting on the middle of the body's top edge.
    canvas.arc(seal + ui::vec2{0.0f, 5.0f}, 2.6f, -3.1416f, 0.0f, 8, TrailScene::CREAM, 1.4f);
  }
}

}  // namespace vellmar
