// The expedition's status card: four rows refreshed with the HUD, and the station pictogram.
#include "game/vellmar/ui/range_expedition/range_status.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/expedition/floors/range_landscape.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/mine_stops/trail_scene.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using ui::vec2;

// --- The pictogram -----------------------------------------------------------------------------

Landmark::Landmark() : Control("Landmark") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_custom_minimum_size({W, H});
  set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
}

void Landmark::update_stop(const std::string& next, const std::string& description) {
  tooltip_text_ = description;
  if (next == kind_) return;
  kind_ = next;
  ++redraws;
}

void Landmark::_draw(ui::Canvas& c) {
  // Every shape is filled and then traced in ink, so the small drawing reads on the dark card.
  const auto shape = [&c](const std::vector<vec2>& points, Color fill) {
    c.polygon(points, fill);
    c.polyline(points, INK, 1.4f, true);
  };
  const auto box = [&shape](float x0, float y0, float x1, float y1, Color fill) {
    shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, fill);
  };
  if (kind_ == "camp") {
    box(7.0f, 14.0f, 27.0f, 28.0f, CREAM);              // the pavilion
    box(8.0f, 15.0f, 11.0f, 28.0f, RED);                // its posts
    box(23.0f, 15.0f, 26.0f, 28.0f, RED);
    box(14.0f, 19.0f, 20.0f, 28.0f, INK);               // the doorway
    shape({{1.5f, 13.0f}, {17.0f, 3.0f}, {32.5f, 13.0f}}, ROOF);
    box(4.5f, 12.5f, 29.5f, 15.0f, BRASS);              // the beam
    box(15.5f, 1.0f, 18.5f, 4.0f, BRASS);               // the ridge knob
  } else if (kind_ == "summit") {
    shape({{1.5f, 28.5f}, {14.0f, 8.0f}, {18.5f, 14.0f}, {23.0f, 10.0f}, {32.5f, 28.5f}}, PEAK);
    shape({{10.5f, 14.0f}, {14.0f, 8.0f}, {17.6f, 12.8f}, {15.5f, 14.5f}, {13.0f, 13.0f}}, CREAM);
    box(13.4f, 1.0f, 15.0f, 9.0f, CREAM);               // the pole
    shape({{15.0f, 1.0f}, {23.5f, 3.5f}, {15.0f, 6.0f}}, RED);
  } else {
    // The cable rises to the right; the car hangs from it by a short arm.
    c.polyline({{1.0f, 9.0f}, {33.0f, 2.0f}}, INK, 3.2f);
    c.polyline({{1.0f, 9.0f}, {33.0f, 2.0f}}, CREAM, 1.4f);
    box(16.0f, 5.5f, 18.0f, 11.0f, BRASS);
    box(7.0f, 11.0f, 27.0f, 28.0f, RED);
    box(9.0f, 14.0f, 25.0f, 19.5f, CREAM);              // the window band
    c.polyline({{17.0f, 14.0f}, {17.0f, 19.5f}}, INK, 1.2f);
    box(6.0f, 10.0f, 28.0f, 12.5f, BRASS);              // the roof trim
    box(8.0f, 25.0f, 26.0f, 27.0f, BRASS);              // the sill trim
  }
}

// --- The card ----------------------------------------------------------------------------------

namespace {

ui::HBoxContainer* add_row(ui::VBoxContainer& card, const char* name, int gap) {
  auto* row = card.add_child(std::make_unique<ui::HBoxContainer>(name));
  row->set_mouse_filter(ui::MouseFilter::IGNORE);
  row->add_theme_constant_override("separation", gap);
  return row;
}

ui::Label* add_label(ui::HBoxContainer& row, const char* name, int size, Color colour) {
  auto* label = row.add_child(std::make_unique<ui::Label>(name));
  label->set_auto_translate(false);
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  label->set_vertical_alignment(ui::VAlign::CENTER);
  label->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  label->add_theme_font_size_override("font_size", size);
  label->add_theme_color_override("font_color", colour);
  return label;
}

ui::TextureRect* add_icon(ui::HBoxContainer& row, const char* name, float side) {
  auto* icon = row.add_child(std::make_unique<ui::TextureRect>(name));
  icon->set_mouse_filter(ui::MouseFilter::IGNORE);
  icon->set_ignore_texture_size(true);
  icon->set_stretch_mode(ui::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_custom_minimum_size({side, side});
  icon->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  return icon;
}

// The item a route kind's vignette shows ("" for a kind without one).
std::string_view route_item(const std::string& kind) {
  const int at = TrailScene::index_of(kind);
  return at >= 0 ? TrailScene::ITEMS[std::size_t(at)] : std::string_view();
}

}  // namespace

RangeStatusCard::RangeStatusCard() : VBoxContainer("RangeStatusCard") {
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_theme_constant_override("separation", 2);
  top = add_row(*this, "Top", 9);
  biome = add_label(*top, "Biome", 17, HudArt::PEARL);
  floor = add_label(*top, "Floor", 17, HONEY);
  landmark = top->add_child(std::make_unique<Landmark>());
  landmark->hide();
  route_row = add_row(*this, "Route", 5);
  route_icon = add_icon(*route_row, "RouteIcon", ROUTE_ICON);
  route_label = add_label(*route_row, "RouteName", 14, SAGE);
  route_row->hide();
  ammo_row = add_row(*this, "Ammunition", 6);
  arrow_icon = add_icon(*ammo_row, "ArrowIcon", 22.0f);
  arrows = add_label(*ammo_row, "Arrows", 14, HudArt::PEARL);
  draw = add_label(*ammo_row, "Draw", 14, HONEY);
  ammo_row->hide();
  context_row = add_row(*this, "Context", 10);
  camp = add_label(*context_row, "Camp", 14, HONEY);
  enemies = add_label(*context_row, "Enemies", 14, ENEMY);
  context_row->hide();
}

void RangeStatusCard::refresh(const RangeExpedition& stage, int count) {
  const int d = stage.depth;
  // 1-2. The biome of the floor's band of twenty, and the floor.
  const std::size_t band = std::size_t(std::clamp((d - 1) / 20, 0, 5));
  biome->set_text(engine::tr(std::string(RangeLandscape::BIOMES[band])));
  floor->set_text(engine::format(engine::tr("MINE_STATUS_FLOOR"), {d}));
  // 3. The station's pictogram: the summit is a tenth floor too, and wins.
  const bool station = Encounters::is_elevator(d);
  if (station) {
    if (d == Mining::FLOOR_COUNT) landmark->update_stop("summit", engine::tr("RANGE_SUMMIT_TITLE"));
    else if (d % 10 == 0) landmark->update_stop("camp", engine::tr("MINE_CAMP"));
    else landmark->update_stop("ropeway", engine::tr("MINE_ROPEWAY"));
  }
  landmark->set_visible(station);
  // 4. The arrows and the draw while the bow is in hand; the draw never reads past full.
  const bool bow = stage.weapon == "bow";
  if (bow) {
    if (!arrow_icon->texture()) arrow_icon->set_texture(HudArt::item_icon("reed_arrow"));
    arrows->set_text(engine::format(engine::tr("MINE_STATUS_ARROWS"), {count}));
    const bool drawing = stage.draw_time >= 0.0;
    if (drawing) {
      const int share = int(std::min(100.0, std::floor(stage.draw_time / RangeExpedition::FULL_DRAW * 100.0)));
      draw->set_text(engine::format(engine::tr("RANGE_UI_CHARGE"), {share}));
    }
    draw->set_visible(drawing);
  }
  ammo_row->set_visible(bow);
  // 5. The raider camp's tier.
  const int tier = Encounters::camp(d);
  if (tier > 0 && tier < int(Encounters::CAMPS().size()))
    camp->set_text(engine::tr(std::string(Encounters::CAMPS()[std::size_t(tier)])));
  camp->set_visible(tier > 0);
  // 6. The enemies left.
  const int left = int(stage.tracks.size());
  if (left > 0) enemies->set_text(engine::format(engine::tr("RANGE_UI_ENEMIES"), {left}));
  enemies->set_visible(left > 0);
  // 7. The floor's route kind; a station's lift is no route to show.
  const std::string kind = stage.trail_action ? stage.trail_action->route : std::string();
  const bool routed = !kind.empty() && kind != "lift";
  if (routed) {
    if (kind != _branch_key) {
      const std::string_view item = route_item(kind);
      route_icon->set_texture(item.empty() ? ui::TextureInfo{} : HudArt::item_icon(item));
      _branch_key = kind;
      ++icon_lookups;
    }
    route_label->set_text(Mining::route_name(kind));
  }
  route_row->set_visible(routed);
  // 8. The context row holds the camp and the enemies.
  context_row->set_visible(camp->visible() || enemies->visible());
}

}  // namespace vellmar
