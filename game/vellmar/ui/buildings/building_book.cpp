// The building window's shell: the dimmed backdrop and the sheet, opening on a page, fitting the
// sheet to the window, the change stamps, the upgrade page, going back and closing.
#include "game/vellmar/ui/buildings/building_book.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/format.hpp"
#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/gui.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/construction/construction_relocate.hpp"
#include "game/vellmar/construction/upgrades.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"
#include "game/vellmar/ui/grid/item_detail_card.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/ui/kit/model_thumbnail.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/construction_budget.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// Shows one building in a modal sheet with a details, upgrade or orders page. open checks the
// site, frees the old page, builds the new one and lets refresh fill in the parts that change;
// refresh then runs against the village record, and the upgrade page is rebuilt only when its
// figures differ. An empty mode means the book is closed, and close, refresh and the handler that
// frees the page all rely on that. The page hangs under one column node, so removing that node
// drops everything the page pointers refer to. The sheet's size follows from the window and the
// content's minimum height, and is worked out again when either changes.
bool is_waterworks(std::string_view kind) { return kind == "water_pestle" || kind == "irrigator"; }

}  // namespace

BuildingBook::BuildingBook() : Control("BuildingBook") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  hide();
  _build_shell();
  // Frees the page once the book is hidden and mode is empty. During the closing motion the book
  // is still visible, so the page stays drawn until the end; hiding an open book leaves its page
  // in place.
  visibility_changed.connect(tracker(), [this] {
    if (!visible() && mode.empty()) _free_page();
  });
  resized.connect(tracker(), [this] { fit_window(); });
}

BuildingBook::~BuildingBook() = default;

// Built once and kept for the book's lifetime; pages come and go inside the sheet. The backdrop is
// added first so that it lies beneath the sheet, and it stops the mouse from reaching what is
// behind.
void BuildingBook::_build_shell() {
  set_theme(HudArt::theme());
  auto* dim = add_child(
      std::make_unique<ui::ColorRect>("Backdrop", engine::Color{0.09f, 0.07f, 0.05f, 0.45f}));
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  dim->set_mouse_filter(ui::MouseFilter::STOP);
  backdrop = dim;
  sheet = add_child(std::make_unique<ui::PanelContainer>("Sheet"));
  sheet->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEDGER, {16, 12}));
  HudArt::modal_shadow(sheet);
  HudArt::attach_paper_grain(sheet, 0.92f);
  sheet->set_anchors_preset(ui::LayoutPreset::CENTER);
  // The second callback allows a dismissing click only while a page is open, so clicks during the
  // closing motion do nothing.
  HudArt::bind_backdrop_dismiss(backdrop, sheet, [this] { close(); },
                                [this] { return !mode.empty(); });
}

// Looked up afresh on each call instead of being stored, since the building can disappear while
// the book is open. Null before the first open and when the site has no building.
BuildingRecord* BuildingBook::record() const {
  if (!game || site < 0) return nullptr;
  return game->sim().house(site);
}

void BuildingBook::clear_children(ui::Control* parent) {
  if (parent) SheetKit::clear(parent);
}

// Does nothing harmful when no page exists, so open can call it every time.
void BuildingBook::_free_page() {
  if (column) {
    // remove_child hands over ownership, and the column with all its children is destroyed when
    // this pointer goes out of scope. The members below point into that subtree and must be
    // cleared along with it.
    std::unique_ptr<engine::Node> gone = sheet->remove_child(column);
    (void)gone;
  }
  column = nullptr;
  scroll = nullptr;
  content = guide_host = details = nullptr;
  action_grid = nullptr;
  action_notice = stock_summary = nullptr;
  stock_column = material_rows = nullptr;
  stock_board = nullptr;
  confirm_button = back_button = nullptr;
  thumbnails.clear();
  cards = nullptr;
}

// Also serves to change pages while the book is open. A null host, an empty site or the manor
// leaves the current state as it was, because those tests come before any member is set.
void BuildingBook::open(BuildingBookHost* host, int at_site, const std::string& page) {
  if (!host) return;
  Village& v = host->sim();
  BuildingRecord* house = v.house(at_site);
  if (!house) return;
  const std::string kind = engine::get_text(*house, "kind");
  if (kind == "manor") return;
  // Only an opening from the closed state records the focus. On a page change the focus owner
  // could be a button of the page about to be freed, and close would have nothing to return to.
  if (mode.empty()) {
    ui::Gui* g = gui();
    return_focus = g ? g->focus_owner() : nullptr;
  }
  game = host;
  site = at_site;
  const bool ruined = engine::get_bool(*house, "ruined");
  const std::int64_t level = engine::get_int(*house, "level", 1);
  mode = page;
  // A page that does not suit the building becomes the details page instead of failing: a ruin or
  // a building at TOP_LEVEL has no upgrade to show. Past this point the upgrade page can rely on a
  // standing building with a next level.
  if (mode == "upgrade" && (ruined || level >= TOP_LEVEL || at_site == v.manor_site)) {
    mode = "details";
  }
  if (mode != "upgrade" && mode != "orders") mode = "details";
  set_mouse_filter(ui::MouseFilter::IGNORE);
  set_focus_mode(ui::FocusMode::NONE);
  _free_page();
  // Forgets what the previous orders page had shown, so a new one is not compared with another
  // building's state.
  order_stamp_ = REBUILD;
  order_booking_ = engine::Value();

  column = sheet->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", 6);
  const std::string subtitle = mode == "upgrade" ? "BUILD_PAGE_UPGRADE"
                               : mode == "orders" ? "DINING_ORDERS"
                                                  : "WORLD_WORK_DETAILS";
  CurvedModalHeader* header =
      HudArt::modal_header(column, Catalog::building_name(*house), engine::tr(subtitle));
  if (mode == "details") {
    // Offers the next level by number: a level 2 building gets a button that names level 3.
    if (level < TOP_LEVEL && !ruined) {
      ui::Button* up = header->right_slot->add_child(std::make_unique<ui::Button>(
          "BuildingUpgrade", engine::format(engine::tr("BUILD_UP_TO"), {level + 1})));
      HudArt::dress_button(up, true, {12, 5});
      up->pressed.connect(up->tracker(), [this] { open(game, site, "upgrade"); });
    }
    // The button exists only if the move is allowed when the page is built; demolition below works
    // the same way.
    if (can_relocate_building(v, at_site).ok) {
      ui::Button* move = header->right_slot->add_child(
          std::make_unique<ui::Button>("BuildingRelocate", engine::tr("BUILD_RELOCATE_ACTION")));
      HudArt::dress_gold_button(move, {12, 5});
      move->pressed.connect(move->tracker(), [this] {
        // The site is copied first and the book closes without its motion, so it is already hidden
        // when the host starts the relocation.
        const int at = site;
        close(true);
        game->begin_relocate(at);
      });
    }
    if (demolition_check(v, DemolitionTargetRecord{at_site, kind, {}}).ok) {
      ui::Button* raze = header->right_slot->add_child(
          std::make_unique<ui::Button>("BuildingDemolish", engine::tr("DEMOLISH_ACTION")));
      HudArt::dress_close_button(raze, {12, 5});
      raze->pressed.connect(raze->tracker(), [this] {
        const int at = site;
        close(true);
        game->prompt_demolish(at);
      });
    }
  }
  back_button = header->right_slot->add_child(
      std::make_unique<ui::Button>(mode == "orders" ? "OrderBack" : "BookBack",
                                   engine::tr("NAV_BACK")));
  HudArt::dress_close_button(back_button, {12, 5});
  HudArt::pad_badge(back_button, "B");
  back_button->pressed.connect(back_button->tracker(), [this] { go_back(); });

  scroll = column->add_child(std::make_unique<ui::ScrollContainer>("Scroll"));
  scroll->set_horizontal_enabled(false);
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll, 8);
  content = scroll->add_child(std::make_unique<ui::VBoxContainer>("Content"));
  content->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  content->add_theme_constant_override("separation", 8);
  guide_host = content->add_child(std::make_unique<ui::VBoxContainer>("GuideHost"));
  // Text that wraps or rows that are added change the content's height; the sheet then grows or
  // shrinks to match, up to its limit.
  content->minimum_size_changed.connect(content->tracker(), [this] { _fit_later(); });

  // The common end of all three pages. Resetting the stamp makes the first refresh build its rows
  // even if the figures equal those last shown, and the fit comes after it because the rows decide
  // the height.
  const auto finish = [this] {
    stamp = REBUILD;
    refresh();
    _fit_later();
    motion_.enter(this, sheet);
    if (back_button) back_button->grab_focus(false);
  };
  // The orders page needs only an empty container here; _refresh_orders fills it, and the model,
  // stock and upgrade members stay null.
  if (mode == "orders") {
    details = content->add_child(std::make_unique<ui::VBoxContainer>("Details"));
    return finish();
  }
  if (mode == "details" && !ruined) _mount_guide(kind);

  auto* row = content->add_child(std::make_unique<ui::HBoxContainer>("ModelRow"));
  row->add_theme_constant_override("separation", 10);
  // Shared by both pictures on the upgrade page, so they differ by level alone.
  const int style = is_waterworks(kind) ? -1
                    : (kind == "warehouse" && engine::get_bool(*house, "granary"))
                        ? VillageMesh::GRANARY_VARIANT
                        : 0;
  const bool pictures = game->draws_models();
  // Stays empty when the host draws no models, which is why each later use of the mesh tests
  // pictures before dereferencing it.
  std::optional<Mesh> now;
  if (pictures && ruined) {
    // A ruin is drawn the size of its lot, as the village shows it.
    glm::vec2 lot{0.5f, 0.5f};
    // Sites from CELL_COUNT upwards have no lot size looked up and keep the half by half default.
    if (site < Land::CELL_COUNT) {
      const Extent e = game->sim().lot_size(site, kind, false);
      lot = {float(e.w), float(e.h)};
    }
    now = make_ruin(lot);
  } else if (pictures) {
    now = VillageMesh::make(kind, int(level), style);
  }

  if (mode == "upgrade") {
    std::optional<Mesh> next;
    if (pictures) next = VillageMesh::make(kind, int(level) + 1, style);
    // One framing computed over both meshes and given to both thumbnails, so that a larger next
    // level also looks larger; separate framings could hide the growth.
    const ui::Rect2 framing = pictures ? ModelThumbnail::framing({&*now, &*next}) : ui::Rect2{};
    add_model(row, pictures ? *now : Mesh{}, framing,
              engine::format(engine::tr("BUILD_CURRENT_LEVEL"), {level}));
    add_model(row, pictures ? *next : Mesh{}, framing,
              engine::format(engine::tr("BUILD_AFTER_LEVEL"), {level + 1}));
    std::string benefit;
    if (kind == "freight") {
      benefit = engine::format(engine::tr("BUILD_FREIGHT_BENEFIT"),
                               {level, level + 1, Residents::freight_load(level),
                                Residents::freight_load(level + 1)});
    } else if (kind == "mine") {
      benefit = engine::format(engine::tr("BUILD_MINE_BENEFIT"), {level, level + 1});
    } else if (Village::uses_local_stock(kind)) {
      const Extent a = Village::storage_size(kind, level);
      const Extent b = Village::storage_size(kind, level + 1);
      // Compares cell counts: going from 6 by 4 to 6 by 5 announces 24 and 30, while an unchanged
      // size leaves the benefit line out.
      if (b.w * b.h > a.w * a.h) {
        benefit = engine::format(engine::tr("BUILD_STORE_BENEFIT"), {a.w * a.h, b.w * b.h});
      }
    }
    if (!benefit.empty()) {
      ui::Label* line = SheetKit::label(content, benefit, 15, SheetKit::TITLE_INK);
      line->set_name("UpgradeBenefit");
      line->set_autowrap(true);
      line->set_horizontal_alignment(ui::HAlign::CENTER);
    }
    ui::VBoxContainer* needed = SheetKit::card(content, engine::tr("BUILD_NEEDED_MATERIALS"));
    material_rows = needed->add_child(std::make_unique<ui::VBoxContainer>("MaterialRows"));
    // Placed in the column and not in the scrolled content, so it stays in view however long the
    // material list is. _refresh_upgrade decides whether it can be pressed.
    confirm_button = column->add_child(std::make_unique<ui::Button>(
        "ConfirmUpgrade", engine::tr("BUILD_CONFIRM_UPGRADE")));
    HudArt::dress_button(confirm_button, true, {14, 6});
    confirm_button->pressed.connect(confirm_button->tracker(), [this] { confirm_upgrade(); });
    return finish();
  }

  stock_column = row->add_child(std::make_unique<ui::VBoxContainer>("StockColumn"));
  stock_column->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  stock_column->set_stretch_ratio(0.8f);
  add_model(stock_column, pictures ? *now : Mesh{},
            pictures ? ModelThumbnail::framing({&*now}) : ui::Rect2{},
            engine::format(engine::tr("BUILD_NAMED_LEVEL"),
                           {Catalog::building_name(*house), level,
                            level >= TOP_LEVEL ? engine::tr("SIDEBAR_MAX") : std::string()}));
  cards = ResidentCards::mount(column, v);  // freed with the page
  details = SheetKit::card(row, {}, false);
  details->set_name("Details");
  if (ui::Control* frame = details->parent_control()) {
    frame->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  }
  // Buildings without local stock get no board, and the null stock_board makes _fit_board return
  // at once.
  if (Village::uses_local_stock(kind)) {
    static const std::map<std::string, std::string, std::less<>> titles = {
        {"warehouse", "BUILD_WAREHOUSE_STOCK"}, {"locker", "PACK_STORAGE"},
        {"mine", "BUILD_MINE_STOCK"},           {"market", "BUILD_DOCK_STOCK"},
        {"armory", "BUILD_ARMORY_STOCK"},       {"canteen", "BUILD_CANTEEN_STOCK"},
        {"restaurant", "BUILD_CANTEEN_STOCK"},  {"inn", "INN_SHELF"},
        {"weaver", "WEAVER_RACK"}};
    // A kind without an entry falls back to the general output title, so a new stock building
    // works before it has a title of its own.
    const auto t = titles.find(kind);
    ui::VBoxContainer* card =
        SheetKit::card(stock_column, engine::tr(t != titles.end() ? t->second : "BUILD_OUTPUT_STOCK"));
    card->set_name("StockCard");
    stock_summary = SheetKit::label(card, {}, 14, HudArt::MUTED);
    stock_summary->set_name("StockSummary");
    stock_board = card->add_child(std::make_unique<Board>());
    stock_board->set_name("StockBoard");
    stock_board->pack_finish = true;
    stock_board->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
    if (ItemDetailCard* item_card = game->item_card()) item_card->watch_grid(stock_board, v);
    // The board's cell size depends on the column's width, which is known only after layout, so it
    // is worked out on each resize.
    stock_column->resized.connect(stock_column->tracker(), [this] { _fit_board(); });
  }
  finish();
}

// When the host draws no models the card holds just the caption, and the mesh and bounds passed in
// are not used.
void BuildingBook::add_model(ui::Control* row, const Mesh& mesh, ui::Rect2 bounds,
                             const std::string& label) {
  ui::VBoxContainer* card = SheetKit::card(row, {}, true);
  if (ui::Control* frame = card->parent_control()) {
    if (auto* panel = dynamic_cast<ui::PanelContainer*>(frame)) {
      panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {10, 8}));
    }
    frame->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    frame->set_name("ModelCard");
  }
  if (game && game->draws_models()) {
    auto* thumb = card->add_child(std::make_unique<ModelThumbnail>());
    thumb->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    thumb->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
    thumb->setup(mesh, bounds);
    // Plain pointers to nodes owned by the page; _free_page empties the list when they are
    // destroyed.
    thumbnails.push_back(thumb);
  }
  ui::Label* caption = SheetKit::label(card, label, 14, HudArt::PEARL);
  caption->set_name("ModelCaption");
  caption->set_horizontal_alignment(ui::HAlign::CENTER);
  caption->set_autowrap(true);
}

// A column 400 wide leaves 376 after the 24 set aside, so 13 columns would fit and the limit is
// capped at 12. A board that needs 8 columns gets 376 / 8 = 47, cut to 38; one that needs 12 gets
// 31. At least one column is assumed, so the division cannot be by zero.
BuildingBook::BoardFit BuildingBook::board_fit(const ItemGridRecord& board, float column_width) {
  const int width = std::max(160, int(column_width) - 24);
  const int limit = std::clamp(width / 28, 4, 12);
  BoardFit fit;
  fit.columns = std::max(1, Board::storage_columns(board, limit));
  fit.cell = std::clamp(width / fit.columns, 22, 38);
  return fit;
}

void BuildingBook::_fit_board() {
  if (!stock_board || !stock_column) return;
  const BoardFit fit = board_fit(stock_board->board, stock_column->size().x);
  stock_board->display_columns = fit.columns;
  stock_board->set_cell_size(fit.cell);
  stock_board->relayout();
}

// Works in half sizes because the sheet is anchored at its centre and reaches equally far to each
// side. The lower bound of 1 keeps a window smaller than the margin from giving a negative size.
void BuildingBook::fit_window() {
  if (!sheet) return;
  vec2 most = mode == "orders" ? MOST_ORDERS : MOST;
  vec2 half = glm::clamp(size() - vec2{SCREEN_MARGIN}, vec2{1.0f}, most) * 0.5f;
  if (content && content->is_inside_tree() && column) {
    // The sheet's own height is everything around the scroll area: frame, header, confirm.
    const float own = sheet->combined_minimum_size().y - scroll->combined_minimum_size().y;
    // Short content shrinks the sheet: with 120 of its own height and 300 of content, the total is
    // 442 and the half 221, unless the window allows less. Taller content scrolls.
    half.y = std::min(half.y, (own + content->combined_minimum_size().y + 22.0f) * 0.5f);
  }
  // Left and top mirror right and bottom, so two comparisons are enough. Stopping here also ends
  // the round in which a new size changes the content's minimum and asks for another fit.
  if (sheet->offset(ui::SIDE_RIGHT) == half.x && sheet->offset(ui::SIDE_BOTTOM) == half.y) return;
  sheet->set_offset(ui::SIDE_LEFT, -half.x);
  sheet->set_offset(ui::SIDE_TOP, -half.y);
  sheet->set_offset(ui::SIDE_RIGHT, half.x);
  sheet->set_offset(ui::SIDE_BOTTOM, half.y);
}

void BuildingBook::_fit_later() {
  if (engine::SceneTree* t = tree()) {
    // The book may be destroyed before the deferred call runs, so the call holds a reference that
    // is tested and not a bare this.
    t->call_deferred([ref = ui::ControlRef(this)] {
      if (auto* book = static_cast<BuildingBook*>(ref.get())) book->fit_window();
    });
  } else {
    fit_window();
  }
}

// Can be called at any time: a closed book ignores it, and a building that no longer exists closes
// the book. Orders and upgrade are tested before the ruin, which has its own version of the
// details page.
void BuildingBook::refresh() {
  if (mode.empty() || !game) return;
  BuildingRecord* house = record();
  if (!house) return close();
  if (mode == "orders") return _refresh_orders(*house);
  if (mode == "upgrade") return _refresh_upgrade(*house);
  if (engine::get_bool(*house, "ruined")) return _refresh_ruin(*house);
  _refresh_details(*house);
}

void BuildingBook::_refresh_upgrade(BuildingRecord& house) {
  Village& v = game->sim();
  const engine::Value quote =
      upgrade_quote(engine::get_text(house, "kind"), engine::get_int(house, "level", 1));
  // One budget plan feeds the stamp, the rows and the button, so the three agree with each other.
  const Budget::Plan report = Budget::plan(v, quote);
  engine::Value need = engine::Value::object(), have = engine::Value::object();
  for (const auto& [k, n] : report.need) need[k] = n;
  for (const auto& [k, n] : report.have) have[k] = n;
  // Hashes both what is needed and what is at hand, so stock going from 7 to 8 planks rebuilds the
  // rows while a refresh without changes returns before touching any node.
  const std::int64_t now = engine::stable_hash_of({need, have});
  if (now == stamp) return;
  stamp = now;
  ++rebuilds;
  if (!material_rows) return;
  clear_children(material_rows);
  Materials::list_rows(material_rows, v, quote, false, false, &report);
  ui::Label* local = Materials::caption(material_rows, engine::tr("BUDGET_LOCAL"), 13, HudArt::MUTED);
  local->set_autowrap(true);
  // The button works only when no material is missing, and changes together with the rows.
  if (confirm_button) confirm_button->set_disabled(!report.missing.empty());
}

// Only the orders page has a page to return to; from details and upgrade, going back closes the
// book.
void BuildingBook::go_back() {
  if (mode == "orders" && game) return open(game, site, "details");
  close();
}

void BuildingBook::close(bool immediate) {
  // A second call while the book is closing ends here, so the motion is not restarted and the
  // focus is not moved twice.
  if (mode.empty()) return;
  // Cleared before hiding, because the visibility handler frees the page only when it finds mode
  // empty. game and site keep their values, and the relocate and demolish buttons still use game
  // after closing.
  mode.clear();
  set_focus_mode(ui::FocusMode::NONE);
  // Outside the tree the book is hidden directly, without the leaving motion.
  if (immediate || !is_inside_tree()) {
    hide();
  } else {
    motion_.leave(this, sheet);
  }
  // The control that had the focus may have been removed or hidden in the meantime, in which case
  // the focus is not handed back. The reference is dropped either way, and the next opening
  // records a new one.
  if (return_focus && return_focus->is_inside_tree() && return_focus->is_visible_in_tree()) {
    return_focus->grab_focus(false);
  }
  return_focus = nullptr;
}

}  // namespace vellmar
