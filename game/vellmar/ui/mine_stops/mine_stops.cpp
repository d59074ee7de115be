// The picker's pages and tabs: a page per region that offers a station today, tabs that say why
// a region is shut, the panel fitted to the stage, and the pad's way between tabs and cards.
#include "game/vellmar/ui/mine_stops/mine_stops.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/core/value.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/mine_stops/stop_vista.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Without a font the width counts as zero, so _dress_tabs then takes the text as fitting.
float text_width(const std::string& text, float size) {
  const engine::Font* font = engine::fonts().font(engine::FontFace::SANS, size);
  return font ? font->measure(text).width : 0.0f;
}

// Both ends are inclusive: region 0 reads 1–19, region 5 reads 100–120.
std::string span_text(int region) {
  return engine::format("%d–%d", {MineStops::first_floor(region), MineStops::last_floor(region)});
}

}  // namespace

MineStops::MineStops() : LedgerCards("MineStops") {}

// The clamp puts floor 120 (120 / 20 = 6) into region 5 with floors 100 to 119; floor 19 gives 0
// and floor 20 gives 1.
int MineStops::region_of(int floor) { return std::clamp(floor / 20, 0, REGIONS - 1); }
int MineStops::first_floor(int region) { return std::max(1, 20 * region); }
int MineStops::last_floor(int region) {
  return region >= REGIONS - 1 ? TOP_FLOOR : 20 * region + 19;
}

// Falls back to floor 1 while no Village is set or the survey has no such entry.
int MineStops::deepest() const {
  return sim ? int(engine::get_int(Mining::survey(*sim), "deepest", 1)) : 1;
}

// Builds the tree once: sections and pages are only appended to, so a second call would list
// stations twice. The entries and the start are read here and not refreshed, which is why a card
// asks Mining again when it is pressed.
void MineStops::setup(LedgerTown& stage, const LedgerModal& modal) {
  sim = &stage.sim();
  entries = Mining::entry_stops(*sim);
  start = Mining::day_start(*sim);

  // 1. The region tabs, sharing the strip's width.
  strip = add_child(std::make_unique<ui::HBoxContainer>("MineRegions"));
  strip->add_theme_constant_override("separation", 6);
  for (int i = 0; i < REGIONS; ++i) {
    auto* tab = strip->add_child(std::make_unique<ui::Button>("MineRegion" + std::to_string(i)));
    // _dress_tabs sets text that is already translated, or a span of floors.
    tab->set_auto_translate(false);
    tab->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    tab->set_clip_contents(true);
    tab->set_focus_mode(ui::FocusMode::ALL);
    tab->pressed.connect(tracker(), [this, i] { jump_region(i); });
    regions[std::size_t(i)] = tab;
  }
  // Pages hold region numbers, not floors. With entries 25 and 65, sections 1 and 3 are filled and
  // pages becomes {1, 3}, so page 1 shows region 3. Walking the regions upwards keeps the pages in
  // mountain order.
  for (int depth : entries) sections[std::size_t(region_of(depth))].push_back(depth);
  for (int i = 0; i < REGIONS; ++i)
    if (!sections[std::size_t(i)].empty()) pages.push_back(i);

  // 2. The title and the day's rule.
  auto* head = add_child(std::make_unique<ui::HBoxContainer>("MineHead"));
  head->add_theme_constant_override("separation", 14);
  // A negative start means no departure yet today; it picks both the title and the rule beside it.
  const bool first = start < 0;
  title = _label(head, engine::tr(first ? "EAST_MAP_FIRST" : "EAST_MAP_RETURN"), 18,
                 SheetKit::TITLE_INK);
  title->set_name("MineTitle");
  title->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  advice = _label(head,
                  first ? engine::tr("MINE_STOPS_FIRST")
                        : engine::format(engine::tr("MINE_STOPS_LATER"), {start}),
                  15, HudArt::MUTED);
  advice->set_name("MineEntryRule");
  advice->set_autowrap(true);
  advice->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  advice->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);

  // 3. The ropeway carries the cards.
  auto* rope = add_child(std::make_unique<Ropeway>());
  rope->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  rope->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  rope->paint_rail.connect(tracker(), [this](ui::Canvas& c) { _paint_rail(c); });
  rope->resized.connect(tracker(), [this] { _layout_stops(); });
  ropeway = rope;
  rows = rope;
  // Comes last, when the tabs, the pages and the ropeway are already in place.
  setup_cards(stage, modal);
}

// Width and height are judged apart: compact follows the panel's width, tight the stage's height.
// A stage 480 high is tight, so its tabs drop to 40 and the panel to 460. Ending in _show_page
// rebuilds the cards for the new measures.
void MineStops::_fit() {
  if (!is_visible_in_tree() || !town) return;
  const ui::vec2 stage = town->stage_size();
  const float width = std::min(MAX_WIDTH, stage.x - SIDE_ROOM);
  compact = width < COMPACT_BELOW;
  tight = stage.y < TIGHT_BELOW;
  for (ui::Button* tab : regions)
    if (tab) tab->set_custom_minimum_size({0, tight ? 40.0f : 46.0f});
  if (title) {
    // On a compact panel the title gives its place in the row to the day's rule.
    title->set_visible(!compact);
    title->add_theme_font_size_override("font_size", tight ? 16 : 18);
  }
  if (advice) advice->add_theme_font_size_override("font_size", compact ? 13 : 15);
  if (panel) {
    const ui::vec2 size{width, std::min(MAX_HEIGHT, stage.y - 20)};
    // The minimum matters as much as the size: _show_page later shrinks the panel to its combined
    // minimum, and _dress_tabs reads the width back from it.
    panel->set_custom_minimum_size(size);
    panel->set_size(size);
  }
  _show_page();
}

// Needs page already clamped and the sections filled. The tabs show either all names or all floor
// spans, never a mixture.
void MineStops::_dress_tabs() {
  const float width = panel ? panel->custom_minimum_size().x : MAX_WIDTH;
  // The text room in one of six tabs: at the full width of 924 it is (924 - 66) / 6 - 9 = 134.
  const float room = (width - 66) / 6 - 9;
  bool spans = false;
  // Tested at 12, the smallest size a tab falls back to, so a single name too long even there
  // turns the whole strip to spans.
  for (const char* name : REGION_NAMES) spans = spans || text_width(engine::tr(name), 12) > room;
  const int top = deepest();
  const int shown = pages.empty() ? -1 : pages[std::size_t(page)];
  for (int i = 0; i < REGIONS; ++i) {
    ui::Button* tab = regions[std::size_t(i)];
    if (!tab) continue;
    const std::string name = engine::tr(REGION_NAMES[std::size_t(i)]);
    const std::string span = span_text(i);
    const bool shut = sections[std::size_t(i)].empty();
    std::string tip = name + "  " + span;
    if (shut) {
      // Two reasons for a shut region: with floor 35 as the deepest, region 2 starts at 40 and is
      // still closed, while region 1 starts at 20 and merely has no station on offer today.
      const int first = first_floor(i);
      tip += "  " + (first > top ? engine::format(engine::tr("EAST_MAP_CLOSED"), {first})
                                 : engine::tr("MINE_STOPS_AWAY"));
    }
    const std::string text = spans ? span : name;
    float size = compact ? 13 : 15;
    if (text_width(text, size) > room) size = 12;
    HudArt::dress_button(tab, i == shown, {4, 2}, false);
    tab->set_text(text);
    tab->add_theme_font_size_override("font_size", size);
    tab->set_disabled(shut);
    tab->set_tooltip_text(tip);
    tab->set_accessible_name(tip);
  }
}

// Rebuilds the page from nothing. The order counts: page is clamped before area is read from it,
// and area must be set before the tabs are dressed and the cards added, since both the card's
// picture and its place depend on it.
void MineStops::_show_page() {
  if (!ropeway) return;
  SheetKit::clear(ropeway);
  page = pages.empty() ? 0 : std::clamp(page, 0, int(pages.size()) - 1);
  area = pages.empty() ? 0 : pages[std::size_t(page)];
  ropeway->setup(StopVista::PALETTES[std::size_t(area)], false);
  _dress_tabs();
  if (!pages.empty())
    for (int depth : sections[std::size_t(area)]) _add_card(depth);

  const int total = int(pages.size());
  _show_paging(total);

  // Focus goes to the card last focused if this page has it, else to the first card, else to the
  // close button, so the pad has somewhere to start.
  ui::Button* focus = card(exposed);
  if (!focus && ropeway->child_count() > 0) focus = dynamic_cast<ui::Button*>(ropeway->child(0));
  if (focus)
    focus->grab_focus();
  else if (close_button)
    close_button->grab_focus();
  if (panel) panel->set_size(panel->combined_minimum_size());
  // Called directly because a ropeway that keeps its size reports no resize, and the new cards
  // would stay unplaced.
  _layout_stops();
  if (town) town->center_panel();
}

// Takes a region, not a page: with pages {1, 3}, index 3 opens page 1. Shut regions and indexes
// out of range are ignored.
void MineStops::jump_region(int index) {
  if (index < 0 || index >= REGIONS) return;
  const ui::Button* tab = regions[std::size_t(index)];
  if (!tab || tab->disabled()) return;
  const auto it = std::find(pages.begin(), pages.end(), index);
  if (it == pages.end()) return;
  page = int(it - pages.begin());
  _show_page();
}

void MineStops::turn_page(int direction) {
  if (pages.empty()) return;
  // Stops at either end without wrapping; a turn that leads nowhere returns before the rebuild and
  // leaves the focus alone.
  const int target = std::clamp(page + direction, 0, int(pages.size()) - 1);
  if (target == page) return;
  page = target;
  _show_page();
}

// Finds the card by the name _add_card gave it. The initial exposed of -1 yields nullptr.
ui::Button* MineStops::card(int depth) const {
  if (!ropeway || depth < 0) return nullptr;
  return dynamic_cast<ui::Button*>(ropeway->find_child("Stop" + std::to_string(depth), false));
}

bool MineStops::handle_pad_button(int button, bool pressed) {
  if (!pressed) return false;
  const ui::Gui* g = gui();
  ui::Control* f = g ? g->focus_owner() : nullptr;
  const bool left = button == engine::PAD_BUTTON_DPAD_LEFT;
  const bool right = button == engine::PAD_BUTTON_DPAD_RIGHT;

  // On a card: up from the first to its region's tab, sideways to the neighbouring card.
  if (f && ropeway && f->parent() == ropeway) {
    // The child index serves as the card's position, so the ropeway's children have to stay cards
    // only, in station order.
    const int k = int(f->index());
    if (button == engine::PAD_BUTTON_DPAD_UP && k == 0) {
      if (ui::Button* tab = regions[std::size_t(area)]) tab->grab_focus();
      return true;
    }
    if (left || right) {
      // Past either end nothing is taken here, and the press goes on to LedgerCards.
      const int to = k + (right ? 1 : -1);
      if (to >= 0 && to < int(ropeway->child_count())) {
        static_cast<ui::Control*>(ropeway->child(std::size_t(to)))->grab_focus();
        return true;
      }
    }
    return LedgerCards::handle_pad_button(button, pressed);
  }
  // On a tab: down to the cards, sideways to the next open region.
  const auto tab = std::find(regions.begin(), regions.end(), f);
  // The test on f is needed: with no focus, a null f would match any region slot still empty.
  if (f && tab != regions.end()) {
    if (button == engine::PAD_BUTTON_DPAD_DOWN) {
      if (ropeway && ropeway->child_count() > 0)
        static_cast<ui::Control*>(ropeway->child(0))->grab_focus();
      return true;
    }
    if (left || right) {
      const int step = right ? 1 : -1;
      // Steps over shut regions: with only 0 and 3 open, right from tab 0 lands on 3.
      for (int j = int(tab - regions.begin()) + step; j >= 0 && j < REGIONS; j += step) {
        if (regions[std::size_t(j)] && !regions[std::size_t(j)]->disabled()) {
          jump_region(j);
          // jump_region has just moved the focus to a card; handing it back to the tab lets the
          // pad keep walking the strip.
          if (ui::Button* shown = regions[std::size_t(area)]) shown->grab_focus();
          break;
        }
      }
      // Taken even when no open region lies that way, so the base class doesn't act on it.
      return true;
    }
  }
  return LedgerCards::handle_pad_button(button, pressed);
}

}  // namespace vellmar
