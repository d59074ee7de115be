// The construction catalogue's page: sectors and offers, the columns, the yard's hotspots and
// plaques, and the fan's reveal and page turns.
#include "game/vellmar/scene/book/settlement_catalog.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/scene/tween.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/polygon.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/models/scenery/sector_yards.hpp"
#include "game/vellmar/models/village_view/yards/sector_stage.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;

namespace {

// Shows one sector's yard with a clickable silhouette and plaque for each building on offer, and
// swaps yards behind a fan-shaped cover. A tab calls request_sector, which shuts the fan;
// _cover_loop then builds the requested yard as a candidate, lets a frame be drawn, swaps it in
// and repeats until the shown district equals the requested one. Only then does the fan open, and
// _finish_turn gives input back to the sites. The flag checking marks a reveal or turn under way,
// so that _process can abandon it when the page closes, while preparing marks the stretch in which
// a new request is only recorded.
constexpr const char* PAGE = "营造";

// The cover over the sheet: the fan shader at the page's amount; it takes every pointer event,
// the wheel too, while it shows.
class CatalogFan final : public ui::Control {
 public:
  // Keeps a reference to the page's amount, not a copy, so the next draw sees whatever the tween
  // last wrote.
  explicit CatalogFan(const float& amount) : Control("CatalogFan"), amount_(amount) {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    set_mouse_filter(ui::MouseFilter::STOP);
  }

 protected:
  void _draw(ui::Canvas& c) override {
    std::vector<engine::UiShaderParam> params(4);
    params[0].name = "preview_size";
    params[0].size = 2;
    params[0].v[0] = size().x;
    params[0].v[1] = size().y;
    params[1].name = "openness";
    params[1].v[0] = amount_;
    params[2].name = "reading_fan";
    params[2].v[0] = 0.0f;
    params[3].name = "silk";
    params[3].size = 3;
    const Color silk = Color::rgb8(0xE9DDBC);
    params[3].v[0] = silk.r;
    params[3].v[1] = silk.g;
    params[3].v[2] = silk.b;
    const ui::vec2 o = c.origin(), s = size();
    Color fallback = silk;
    // The fallback is the same silk with the amount as its alpha: at 0.25 it is a quarter opaque,
    // at 1 it hides the sheet.
    fallback.a = amount_;
    c.list().add_shader_rect({o.x, o.y, s.x, s.y}, engine::ui_shaders().get(TravelFan::SHADER),
                             std::move(params), fallback);
  }
  void _gui_input(engine::InputEvent& event) override { accept_event(), (void)event; }

 private:
  const float& amount_;
};

ui::StyleBoxRef nothing() {
  auto box = std::make_shared<ui::StyleBox>();
  box->draw_center = false;
  return box;
}

}  // namespace

// --- Sectors and offers -------------------------------------------------------------------

const std::vector<std::pair<std::string, std::vector<std::string>>>& SettlementCatalog::SECTORS() {
  // Built once, on the first call, so the config tables must be loaded by then and later changes
  // to them are not seen.
  static const auto table = [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>, std::less<>> grouped;
    for (const VlBuilding& row : ConfigDB::tables().tbBuilding.get_data_list())
      if (!row.sector.empty()) grouped[row.sector].emplace_back(row.sector_order, row.id);
    // The yards' own list sets the order of the tabs. A sector without buildings still gets an
    // entry with no kinds, and a building whose sector is not in the list is dropped.
    for (const std::string& sector : SectorYards::sectors()) {
      auto& rows = grouped[sector];
      // Equal orders keep their table order: rows a, b, c with orders 2, 1, 1 come out as b, c, a.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<std::string> kinds;
      for (const auto& [order, id] : rows) kinds.push_back(id);
      out.emplace_back(sector, std::move(kinds));
    }
    return out;
  }();
  return table;
}

const std::vector<std::string>& SettlementCatalog::kinds_of(const std::string& sector) {
  // Static, so the reference returned for an unknown sector stays valid after the call.
  static const std::vector<std::string> none;
  for (const auto& [s, kinds] : SECTORS())
    if (s == sector) return kinds;
  return none;
}

// _build_columns looks titles up with at(), so a sector added to the yards without a row here
// throws when the page is built.
const std::map<std::string, std::string, std::less<>>& SettlementCatalog::SECTOR_TITLES() {
  static const std::map<std::string, std::string, std::less<>> t = {
      {"生活", "YARD_LIVING"}, {"经营", "YARD_BUSINESS"}, {"水动力", "YARD_WATER"},
      {"种植", "YARD_FARMING"}, {"纺织", "YARD_WEAVING"}, {"铁匠", "YARD_SMITH"},
      {"林务", "YARD_FORESTRY"}, {"河工", "YARD_RIVER"}};
  return t;
}

// Not a full set: 种植 has no row, so a lookup has to allow for a miss.
const std::map<std::string, std::string, std::less<>>& SettlementCatalog::LOCK_TEXTS() {
  static const std::map<std::string, std::string, std::less<>> t = {
      {"生活", "YARD_LOCKED_LIVING_2"}, {"经营", "YARD_LOCKED_BUSINESS"},
      {"水动力", "YARD_LOCKED_WATER"},  {"纺织", "YARD_LOCKED_WEAVING"},
      {"铁匠", "YARD_LOCKED_SMITH"},    {"林务", "YARD_LOCKED_FORESTRY"},
      {"河工", "YARD_LOCKED_RIVER"}};
  return t;
}

// Lists the unlocked kinds of the sector, each with whether the village can pay for it now. A kind
// that costs too much stays in the list with false; a locked or uncatalogued one is left out.
std::vector<std::pair<std::string, bool>> SettlementCatalog::offers_of(Village& sim,
                                                                       const std::string& sector) {
  std::vector<std::pair<std::string, bool>> out;
  const auto& build = Catalog::BUILD();
  for (const std::string& kind : kinds_of(sector)) {
    if (!build.contains(kind) || !building_unlocked(sim, kind)) continue;
    const engine::Value quote = construction_quote(sim, kind).to_value();
    bool covered = true;
    for (const auto& [item, need] : Materials::amounts(quote)) {
      // Copper is read from the village's own count and other items from the construction stock.
      // One shortage settles it: with 50 copper for a need of 30 but 4 of an item for a need of
      // 10, the kind is not covered.
      const std::int64_t held = item == "copper" ? sim.copper : construction_stock(sim, item);
      covered = covered && held >= need;
    }
    out.emplace_back(kind, covered);
  }
  return out;
}

// A partial move takes its share of the full time, so the fan keeps one speed: from 0.25 to 1
// takes three quarters of FAN_SECONDS. The floor keeps the length above zero when the fan is
// already at its goal.
double SettlementCatalog::fan_seconds(double from, double to) {
  return std::max(0.01, std::abs(to - from) * FAN_SECONDS);
}

// Tries the spot centred under the box, then steps one row down, one up, two down and so on, and
// takes the first that clears the plaques already placed. With a row step of 34 and a wanted top
// of 100, the tops tried are 100, 134, 66, 168, 32, 202 and -2, which the clamp raises to 0.
ui::Rect2 SettlementCatalog::place_plaque(ui::Rect2 box, vec2 plaque, vec2 sheet,
                                          const std::vector<ui::Rect2>& placed) {
  const vec2 centre{box.center().x, box.end().y + plaque.y / 2.0f + PLAQUE_GAP};
  auto clamped = [&](vec2 corner) {
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow. A plaque wider than the sheet is then pinned to the left edge.
    corner.x = std::clamp(corner.x, 0.0f, std::max(0.0f, sheet.x - plaque.x));
    corner.y = std::clamp(corner.y, 0.0f, std::max(0.0f, sheet.y - plaque.y));
    return ui::Rect2{corner, plaque};
  };
  const vec2 wanted = centre - plaque * 0.5f;
  ui::Rect2 taken;
  for (int k : {0, 1, -1, 2, -2, 3, -3}) {
    taken = clamped({wanted.x, wanted.y + float(k) * (plaque.y + PLAQUE_GAP)});
    bool clear = true;
    for (const ui::Rect2& r : placed) {
      // Only the placed plaque is grown, so PLAQUE_CLEAR is the whole distance kept between two
      // plaques. Touching at an edge is not an overlap.
      const ui::Rect2 grown = r.grown(PLAQUE_CLEAR);
      const ui::Rect2 overlap = grown.intersection(taken);
      if (overlap.size.x > 0.0f && overlap.size.y > 0.0f) clear = false;
    }
    if (clear) return taken;
  }
  // No spot was clear, so the last one tried is used and may overlap; each site gets a plaque even
  // on a crowded sheet.
  return taken;
}

// --- Site buttons ----------------------------------------------------------------------------

SiteButton::SiteButton(SettlementCatalog& page, std::string k, std::string title, bool pays)
    : Button("SiteButton", title), kind(std::move(k)), affordable(pays), page_(page) {
  // All the faces and inks are blanked, so the button itself draws nothing visible and the
  // plaque's label is the one readable copy of the title.
  for (const char* face : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
    add_theme_stylebox_override(face, nothing());
  for (const char* ink : {"font_color", "font_hover_color", "font_pressed_color",
                          "font_hover_pressed_color", "font_disabled_color", "font_focus_color"})
    add_theme_color_override(ink, Color{0.0f, 0.0f, 0.0f, 0.0f});
  set_auto_translate(false);
  set_cursor_shape(engine::CursorShape::POINTING_HAND);
  set_focus_mode(ui::FocusMode::ALL);
  set_accessible_name(title);
  plaque = add_child(std::make_unique<ui::PanelContainer>("Plaque"));
  plaque->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {8, 3}));
  plaque->set_mouse_filter(ui::MouseFilter::IGNORE);
  plaque->set_custom_minimum_size(PLAQUE_LEAST);
  // The title is moved away here, so anything else that needs it, such as the accessible name,
  // must come earlier.
  plaque_label = plaque->add_child(std::make_unique<ui::Label>("PlaqueTitle", std::move(title)));
  plaque_label->set_auto_translate(false);
  plaque_label->add_theme_font_size_override("font_size", PLAQUE_POINTS);
  plaque_label->set_horizontal_alignment(ui::HAlign::CENTER);
  plaque_label->set_vertical_alignment(ui::VAlign::CENTER);
  plaque_label->set_mouse_filter(ui::MouseFilter::IGNORE);
  // Has to follow the creation of the plaque and its label, which tint writes to.
  tint(false);
}

// Two separate signals: the ink tells whether the site is the one described, the plaque's shade
// whether it can be paid for.
void SiteButton::tint(bool described) {
  Color ink = described ? Color::rgb8(0xEECD81) : HudArt::PEARL;
  plaque_label->add_theme_color_override("font_color", ink);
  plaque->set_self_modulate(affordable ? engine::WHITE : Color::rgb8(0xC4BFAE));
}

// Buttons overlap, because each one's rectangle spans a silhouette and a plaque. A button's own
// plaque comes first, then its silhouette, except where another site's plaque lies over it.
bool SiteButton::has_point(vec2 local) const {
  const ui::Rect2 own{plaque->position(), plaque->size()};
  if (own.has_point(local)) return true;
  if (!ui::polygon_has_point(silhouette, local)) return false;
  for (const SiteButton* other : page_.sites) {
    if (other == this) continue;
    // Both buttons share the hotspots parent, so positions convert directly: with this one at
    // (100, 50) and the other at (140, 60), local (50, 20) becomes (10, 10) there.
    const vec2 there = local + position() - other->position();
    if (ui::Rect2{other->plaque->position(), other->plaque->size()}.has_point(there)) return false;
  }
  return true;
}

std::any SiteButton::get_drag_data(vec2 at) {
  // An empty result means there is nothing to drag.
  if (!affordable) return {};
  return page_.drag_site(at + global_position(), kind);
}

// --- The page --------------------------------------------------------------------------------

SettlementCatalog::SettlementCatalog() : HBoxContainer("SettlementCatalog") {
  add_theme_constant_override("separation", COLUMN_GAP);
  set_process(true);
}

SettlementCatalog::~SettlementCatalog() {
  // The tween's steps and callback hold a pointer to this page, so it must not run on after the
  // page is gone.
  if (fan_tween_) fan_tween_->kill();
}

void SettlementCatalog::_enter_tree() {
  HBoxContainer::_enter_tree();
  // This tracker lives only while the page is in the tree. _exit_tree drops it and with it the
  // focus connection, so entering again does not connect twice.
  focus_links_ = std::make_unique<engine::Tracker>();
  // The details column follows the focus: a pad or the keys reaching its note button or an
  // order's buttons scroll them into view.
  if (ui::Gui* g = gui()) {
    g->focus_changed.connect(*focus_links_, [this](ui::Control* c) {
      if (c && details_scroll && details_scroll->is_ancestor_of(c)) ui::ScrollContainer::reveal(c);
    });
  }
}

void SettlementCatalog::_exit_tree() {
  focus_links_.reset();
  HBoxContainer::_exit_tree();
}

// The test that delayed steps repeat before touching the page, since the tab may change or the
// drawer close while they wait. Before mount it is false, as game_ is not yet set.
bool SettlementCatalog::page_open() const {
  return game_ && is_inside_tree() && game_->tab == PAGE && game_->drawer_panel &&
         game_->drawer_panel->opened;
}

bool SettlementCatalog::fan_up() const { return fan && fan->visible(); }

// The order matters: the columns create the sheet that _make_yard adds to, _make_yard fills the
// offers that _show_offers turns into buttons, and _arrange needs both yard and buttons. An
// unknown sector falls back to 生活.
void SettlementCatalog::mount(VillageScene& game, std::string sector, bool reveal_on_open) {
  game_ = &game;
  if (!SectorYards::yard(sector)) sector = "生活";
  district = requested = sector;
  _build_columns();
  yard = _make_yard(district, offers);
  _show_offers();
  sheet->resized.connect(tracker(), [this] { _arrange(); });
  _arrange();
  if (!reveal_on_open) {
    fan_amount = 0.0f;
    fan->hide();
    return;
  }
  fan_amount = 1.0f;
  fan->show();
  // Set before the delayed reveal starts, so _process can clear up if the page closes first.
  checking = true;
  _take_input(false);
  _first_reveal();
}

void SettlementCatalog::_build_columns() {
  // Left: the return caption on the coast, the sector tabs and the two tools.
  tabs_column = add_child(std::make_unique<ui::VBoxContainer>("SectorTabs"));
  tabs_column->add_theme_constant_override("separation", 6);
  if (!game_->coast_hud_slots.empty()) VillageScene::text_line(tabs_column, "BUILD_RETURN_TO_VILLAGE", 13);
  for (const auto& [sector, kinds] : SECTORS()) {
    const std::string s = sector;
    ui::Button* b = SheetKit::tab(tabs_column, SECTOR_TITLES().at(s), s == district,
                                  [this, s] { request_sector(s); });
    b->set_name("Sector_" + s);
    if (s == "经营") {
      ui::TextureInfo coin = HudArt::item_icon("copper");
      // Both sides shrink by the same factor: a 40 by 30 icon becomes 20 by 15.
      if (coin.size.x > 20.0f) coin.size *= 20.0f / coin.size.x;  // at most 20 pixels wide
      b->set_icon(coin);
    }
    tabs[s] = b;
  }
  ui::Button* relocate = VillageScene::button(tabs_column, "RELOCATE_ACTION", [this] {
    if (game_) game_->choose("relocate");
  });
  relocate->set_name("Relocate");
  HudArt::dress_gold_button(relocate);
  ui::Button* demolish = VillageScene::button(tabs_column, "DEMOLISH_ACTION", [this] {
    if (game_) game_->choose("demolish");
  });
  demolish->set_name("Demolish");
  HudArt::dress_close_button(demolish);

  // Centre: the dark board with the yard sheet.
  const float drawer_height = game_->drawer_panel ? game_->drawer_panel->size().y : 600.0f;
  // Worked out once, while the columns are built; 600 stands in for the drawer's height when there
  // is no drawer panel.
  const float height = std::clamp(drawer_height - SHEET_HEIGHT_LESS, SHEET_LEAST, SHEET_MOST);
  auto* board = add_child(std::make_unique<ui::PanelContainer>("YardBoard"));
  board->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {6, 6}));
  board->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  sheet = board->add_child(std::make_unique<ui::Control>("YardSheet"));
  sheet->set_custom_minimum_size({SHEET_LEAST_WIDTH, height});
  sheet->set_clip_contents(true);
  hotspots = sheet->add_child(std::make_unique<ui::Control>("Hotspots"));
  hotspots->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  hotspots->set_mouse_filter(ui::MouseFilter::IGNORE);
  // Added after the hotspots so that it draws over them and takes the pointer before they do.
  fan = sheet->add_child(std::make_unique<CatalogFan>(fan_amount));

  // Right: the leaf-framed details.
  auto* panel = add_child(std::make_unique<ui::PanelContainer>("YardDetails"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {12, 10}));
  panel->set_custom_minimum_size({DETAILS_LEAST_WIDTH, height});
  details_scroll = panel->add_child(std::make_unique<ui::ScrollContainer>("DetailsScroll"));
  details_scroll->set_horizontal_enabled(false);

  details = details_scroll->add_child(std::make_unique<ui::VBoxContainer>("Details"));
  details->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  details->add_theme_constant_override("separation", 6);
}

// Fills out with the sector's offers and returns a stage owned by the sheet. It leaves yard and
// offers alone, so the caller decides when the new stage becomes the shown one.
SectorStage* SettlementCatalog::_make_yard(const std::string& sector,
                                           std::vector<std::pair<std::string, bool>>& out) {
  out = offers_of(game_->sim(), sector);
  auto stage = std::make_unique<SectorStage>();
  stage->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  SectorStage* made = sheet->add_child(std::move(stage));
  // Index 0 also puts a candidate behind the yard still on show.
  sheet->move_child(made, 0);  // behind the hotspots and the fan
  made->set_size(sheet->size());
  made->build(sector);
  // The hotspots follow the yard once it has a real size.
  made->resized.connect(made->tracker(), [this, made] {
    // A candidate's resize is ignored, because the buttons still belong to the old yard until the
    // swap.
    if (made == yard) _arrange();
  });
  for (const auto& [kind, pays] : out) made->add_site(kind, pays);
  return made;
}

void SettlementCatalog::_show_offers() {
  for (SiteButton* b : sites) {
    // remove_child hands back ownership, and the reset destroys the button at once; the pointers
    // left in sites are cleared right after the loop.
    if (auto owned = hotspots->remove_child(b)) owned.reset();
  }
  sites.clear();
  selected_kind.clear();
  note_button = nullptr;
  const auto& build = Catalog::BUILD();
  for (const auto& [kind, pays] : offers) {
    const auto row = build.find(kind);
    // A kind missing from the catalogue shows its id as its title.
    const std::string title = row == build.end() ? kind : row->second.title;
    SiteButton* b = hotspots->add_child(std::make_unique<SiteButton>(*this, kind, title, pays));
    const std::string k = kind;
    // A click starts building only when the site can be paid for; otherwise it just describes the
    // site, as hover and focus do.
    b->pressed.connect(b->tracker(), [this, k, pays = pays] {
      if (pays) choose_site(k);
      else describe(k);
    });
    b->mouse_entered.connect(b->tracker(), [this, k] { describe(k); });
    b->focus_entered.connect(b->tracker(), [this, k] { describe(k); });
    sites.push_back(b);
  }
  // Gamepad neighbours: tabs to the first site, sites back to the shown tab, sites in a chain.
  for (auto& [s, tab] : tabs)
    tab->set_focus_neighbor_control(ui::SIDE_RIGHT, sites.empty() ? nullptr : sites.front());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    sites[i]->set_focus_neighbor_control(ui::SIDE_LEFT, tabs[district]);
    sites[i]->set_focus_neighbor_control(ui::SIDE_TOP, i > 0 ? sites[i - 1] : nullptr);
    sites[i]->set_focus_neighbor_control(ui::SIDE_BOTTOM, i + 1 < sites.size() ? sites[i + 1] : nullptr);
  }
  if (!fan_up()) _take_input(true);
  else _take_input(false);
  if (sites.empty())
    _empty_sector();
  else
    describe(sites.front()->kind);
}

void SettlementCatalog::_arrange() {
  // Before layout the yard has no usable size; its resized signal brings the call back once it
  // has.
  if (!yard || yard->size().x < 2.0f || yard->size().y < 2.0f) return;
  yard->frame();
  const vec2 area = sheet->size();
  std::vector<ui::Rect2> placed;
  // Earlier sites choose first, so the order of the offers decides which plaques keep the spot
  // under their building.
  for (SiteButton* b : sites) {
    std::vector<vec2> polygon = yard->hit_polygon(b->kind);
    const ui::Rect2 box = ui::bounding_rect(polygon);
    const vec2 least = glm::max(b->plaque->combined_minimum_size(), SiteButton::PLAQUE_LEAST);
    const ui::Rect2 plaque = place_plaque(box, least, area, placed);
    placed.push_back(plaque);
    // The button's rectangle joins the silhouette's box and the plaque, cut to the sheet. For a
    // box from (100, 80) to (180, 140) and a plaque from (90, 144) to (190, 170), the button sits
    // at (90, 80), is 100 by 90, and holds its plaque at (0, 64).
    vec2 lo = glm::min(box.position, plaque.position), hi = glm::max(box.end(), plaque.end());
    lo = glm::max(lo, vec2(0.0f));
    hi = glm::min(hi, area);
    b->set_position(lo);
    // A silhouette lying off the sheet could give a negative size here, hence the least of 1.
    b->set_size(glm::max(hi - lo, vec2(1.0f)));
    // has_point tests in the button's own coordinates, so the outline moves with the button's
    // corner.
    for (vec2& p : polygon) p -= lo;
    b->silhouette = std::move(polygon);
    b->plaque->set_position(plaque.position - lo);
    b->plaque->set_size(least);
  }
}

// Focus is switched along with the pointer, so keys and gamepad cannot reach a site under the fan
// either. New buttons start focusable, so this must be called again after they are made.
void SettlementCatalog::_take_input(bool on) {
  for (SiteButton* b : sites) {
    b->set_mouse_filter(on ? ui::MouseFilter::STOP : ui::MouseFilter::IGNORE);
    b->set_focus_mode(on ? ui::FocusMode::ALL : ui::FocusMode::NONE);
  }
}

void SettlementCatalog::_dress_tabs() {
  for (auto& [s, b] : tabs) HudArt::dress_button(b, s == district, {16, 7});
}

// --- Reveal and page turns ----------------------------------------------------------------------

void SettlementCatalog::_first_reveal() {
  // Keeps request_sector from starting a fan move of its own; a tab pressed now only changes
  // requested, which _cover_loop picks up.
  preparing = true;
  tasks_.after_frames(1, [this] {
    // Returning here leaves the flags set on purpose: checking is still true, so _process does the
    // clearing up.
    if (!page_open()) return;
    _arrange();
    game::when_frame_drawn(tasks_, [this] {
      if (!page_open()) return;
      _under_cover();
    });
  });
}

// Records the wanted sector and shuts the fan, without building anything yet. A press during
// preparation needs no new move, because the fan is already shut and the loop compares requested
// again.
void SettlementCatalog::request_sector(const std::string& sector) {
  if (!page_open() || sector == requested || !SectorYards::yard(sector)) return;
  requested = sector;
  _take_input(false);
  fan->show();
  checking = true;
  if (!preparing) _move_fan(1.0, [this] { _under_cover(); });
}

// Starts from the present amount, so a turn can reverse without a jump: a tab pressed while the
// fan is opening at 0.4 shuts it from 0.4. The old tween is killed first, so its callback does not
// fire as well.
void SettlementCatalog::_move_fan(double goal, std::function<void()> then) {
  if (fan_tween_) fan_tween_->kill();
  const double from = fan_amount;
  fan_tween_ = create_tween();
  fan_tween_->tween_method([this](double k) { fan_amount = float(k); }, from, goal,
                           fan_seconds(from, goal));
  fan_tween_->tween_callback(std::move(then));
}

void SettlementCatalog::_under_cover() {
  preparing = true;
  // Lets a frame with the fan fully shut reach the screen before the new yard is built.
  game::when_frame_drawn(tasks_, [this] { _cover_loop(); });
}

void SettlementCatalog::_cover_loop() {
  // Pressing B and then A again while A is shown ends with the two equal, so the fan reopens
  // without a swap.
  if (page_open() && district != requested) {
    const std::string next = requested;
    std::vector<std::pair<std::string, bool>> next_offers;
    candidate = _make_yard(next, next_offers);
    // The candidate gets one drawn frame under the cover before it replaces the yard.
    game::when_frame_drawn(tasks_, [this, next, next_offers] {
      if (!candidate) return;
      // The choice changed during that frame or the page closed. If B was being built and C is now
      // wanted, B is destroyed and the loop builds C.
      if (!page_open() || requested != next) {
        if (auto owned = sheet->remove_child(candidate)) owned.reset();
        candidate = nullptr;
        _cover_loop();
        return;
      }
      if (auto owned = sheet->remove_child(yard)) owned.reset();
      yard = candidate;
      candidate = nullptr;
      // District, offers and yard must be set before the calls below: the tabs' look and the focus
      // links read district, the buttons come from offers, and _arrange measures yard.
      district = next;
      offers = next_offers;
      if (game_) game_->category = next;
      ++swaps;
      _dress_tabs();
      _show_offers();
      _arrange();
      // Goes round once more, since a callback above may have changed the request; if nothing
      // changed, this call opens the fan.
      _cover_loop();
    });
    return;
  }
  preparing = false;
  if (page_open())
    _move_fan(0.0, [this] { _finish_turn(); });
  else
    _finish_turn();
}

// The common end of a turn, whether the fan finished opening or the page closed part way.
void SettlementCatalog::_finish_turn() {
  if (fan_tween_) fan_tween_->kill();
  fan_tween_.reset();
  fan_amount = 0.0f;
  fan->hide();
  checking = false;
  _take_input(true);
}

void SettlementCatalog::_process(double) {
  if (!checking || page_open()) return;
  // The page went while a reveal or turn was under way: the shown yard stays, the fan goes.
  preparing = false;
  // Drops the waiting frame callbacks first, so none of them runs against the candidate destroyed
  // below.
  tasks_.clear();
  if (candidate) {
    if (auto owned = sheet->remove_child(candidate)) owned.reset();
    candidate = nullptr;
  }
  _finish_turn();
}

void SettlementCatalog::choose_site(const std::string& kind) {
  if (fan_up() || !page_open() || !game_) return;
  game_->choose(kind);
}

// Returns the scene's drag record, or an empty value when the fan is up, the page is closed or
// start_drag gives no record. The point is in global coordinates, as SiteButton passes it.
std::any SettlementCatalog::drag_site(vec2 at, const std::string& kind) {
  if (fan_up() || !page_open() || !game_) return {};
  engine::Value record = game_->start_drag(at, kind);
  if (record.is_null()) return {};
  auto card = std::make_unique<ui::PanelContainer>("BuildDragPreview");
  card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::PAPER, {12, 8}));
  HudArt::floating_shadow(card.get());
  const auto row = Catalog::BUILD().find(kind);
  ui::Label* title = VillageScene::text_line(card.get(), row == Catalog::BUILD().end() ? kind : row->second.title, 16);
  title->set_auto_translate(false);
  // Ownership of the card passes on here, so its title and shadow must be set before this call.
  set_drag_preview(std::move(card));
  return std::any(record);
}

}  // namespace vellmar
