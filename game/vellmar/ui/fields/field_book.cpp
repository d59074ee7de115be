// The field window's pages: the block with its lots, tools, plan and job; the worker list; the
// confirmations before a change that lets workers go and before a fill that loses something.
#include "game/vellmar/ui/fields/field_book.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/activities/fields.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/labour/field_groups.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/part_bar.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/fields/field_shortcuts.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/field_lots.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using engine::get_bool;
using engine::get_int;
using engine::get_real;
using engine::get_text;

namespace {

// JADE_INK is used for a seed count above zero; RED_INK for a count of zero and for the note that
// a block has several workers.
constexpr Color JADE_INK = Color::rgb8(0x2C623D);
constexpr Color RED_INK = Color::rgb8(0x8A3A2A);

// Callers pass finished text, either already translated or a name, so automatic translation is
// turned off to keep the label from treating it as a key.
ui::Label* text(ui::Control* parent, std::string s, float points = 15,
                Color ink = HudArt::INK) {
  ui::Label* l = SheetKit::label(parent, std::move(s), points, ink);
  l->set_auto_translate(false);
  return l;
}

// The key is translated first and the arguments are filled in afterwards, so names and numbers go
// in as they are.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// The clamp bounds the loop: a negative count gives an empty string and anything above 10 gives
// ten stars.
std::string stars(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < std::clamp<std::int64_t>(n, 0, 10); ++i) s += "★";
  return s;
}

// An id without a variety is shown as it is, so the caller gets some text for it.
std::string crop_name(const std::string& crop) {
  const Crops::Variety* v = Crops::variety(crop);
  return v ? v->name : crop;
}

// A value that is not an array counts as an empty list.
bool listed(const engine::Value& ids, std::int64_t id) {
  if (!ids.is_array()) return false;
  return std::any_of(ids.begin(), ids.end(),
                     [id](const engine::Value& v) { return engine::to_int(v) == id; });
}

// Whether the resident could take the field work now: no workplace, fit for service, and not
// away on an errand, a building job or a load.
bool free_for_fields(const Village& v, const ResidentRecord& p) {
  // A missing contract or job reads as -1, meaning none. guard_site and short_gather are tested
  // for presence, so a stored value of 0 or -1 still rules the resident out.
  return get_int(p, "contract", -1) < 0 && !engine::has(p, "guard_site") &&
         Mining::site_for(v, p) < 0 && Defense::eligible(v, p) && !engine::has(p, "short_gather") &&
         get_int(p, "job", -1) < 0 && get_text(p, "cargo").empty();
}

}  // namespace

// Fills the whole window and stops the mouse, so a click beside the sheet does not reach what lies
// under it. The sheet itself is built in open().
FieldBook::FieldBook() : Control("FieldBook") {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_mouse_filter(ui::MouseFilter::STOP);
}

void FieldBook::_draw(ui::Canvas& c) { c.rect({{0, 0}, size()}, Color::rgba8(0x1A141078)); }

// Builds the frame that stays for the window's life, then hands over to show_main(). The scene and
// the site are set first because list_blocks() reads both. Each call adds a new sheet to this
// control.
void FieldBook::open(VillageScene& scene, const std::string& page, int at_site) {
  (void)page;  // every page name opens the same window
  scene_ = &scene;
  // A lot's index is its cell plus a multiple of CELL_COUNT, so the remainder turns a lot or a
  // cell into the block's cell. Adding CELL_COUNT and taking the remainder again brings a negative
  // index into range: -1 becomes CELL_COUNT - 1.
  site = ((at_site % Land::CELL_COUNT) + Land::CELL_COUNT) % Land::CELL_COUNT;
  list_blocks();
  auto* panel = add_child(std::make_unique<ui::PanelContainer>("FieldSheet"));
  HudArt::paper_card(panel, {18, 14});
  panel->set_mouse_filter(ui::MouseFilter::STOP);
  sheet = panel;
  auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("SheetColumn"));
  column->add_theme_constant_override("separation", 8);
  header = HudArt::modal_header(column, engine::tr("FARMS_MANAGE"));
  close_button = SheetKit::small_button(header->right_slot, engine::tr("BOOK_CLOSE"),
                                        [this] { close_pressed(); }, "close");
  close_button->set_name("FieldClose");
  close_button->set_auto_translate(false);
  close_button->set_focus_mode(ui::FocusMode::ALL);
  banner = SheetKit::banner(column);
  banner->set_auto_translate(false);
  scroll = column->add_child(std::make_unique<ui::ScrollContainer>("FieldScroll"));
  scroll->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  scroll->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  HudArt::scroll_gutter(scroll);
  // Pages are built inside this box, and clear_body() empties just this. The header, banner and
  // close button lie outside it and are updated in place.
  body = scroll->add_child(std::make_unique<ui::VBoxContainer>("FieldBody"));
  body->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  body->add_theme_constant_override("separation", 10);
  cards = ResidentCards::mount(this, scene.sim());
  // The sheet needs its size before the first page is built, since show_main() picks one or two
  // columns by the sheet's width.
  fit();
  show_main();
  show();
}

void FieldBook::fit() {
  if (!sheet) return;
  const ui::vec2 window = size();
  // Remembering the window size handled here is what lets _process() skip the frames in which
  // nothing changed.
  fitted_ = window;
  // The sheet takes the window less the margin, up to MAX_SHEET, and is then centred. The lower
  // bound of 1 keeps the size positive when the window is smaller than the margin.
  const ui::vec2 s{std::max(1.0f, std::min(MAX_SHEET.x, window.x - MARGIN.x)),
                   std::max(1.0f, std::min(MAX_SHEET.y, window.y - MARGIN.y))};
  sheet->set_position(0.5f * (window - s));
  sheet->set_size(s);
  sheet->set_custom_minimum_size(s);
}

// A change of window size refits the sheet, but the page is rebuilt only when the width crosses
// STACK_BELOW. The banner's text is passed on so that a message survives the rebuild. A subpage is
// left standing, because show_main() would throw the player out of it; the next main page reads
// the new width anyway.
void FieldBook::_process(double) {
  if (size() == fitted_) return;
  const bool stacked_before = sheet && sheet->size().x < STACK_BELOW;
  fit();
  const bool stacked_now = sheet && sheet->size().x < STACK_BELOW;
  if (stacked_before != stacked_now && !subpage) show_main(banner ? banner->text() : "");
}

// Collects the blocks the paging buttons step through: the opened one first, then those with a
// farm lot near the player, then the one the hoe points at for removal. It reflects where the
// player stands when the window opens.
void FieldBook::list_blocks() {
  blocks.clear();
  auto add = [this](int s) {
    if (s < 0) return;
    // Lots of one block share the same remainder, so a block with four fields is listed once.
    // Negative indices are turned away before this.
    const int cell = s % Land::CELL_COUNT;
    if (std::find(blocks.begin(), blocks.end(), cell) == blocks.end()) blocks.push_back(cell);
  };
  add(site);
  Village& v = scene_->sim();
  const MapPoint at = scene_->pioneer.point();
  for (const int lot : v.sites("farm")) {
    const MapPoint c = Land::lot_point(lot);
    const double dx = c.x - at.x, dy = c.y - at.y;
    // Squared distances are compared, which saves the root; a lot exactly NEAR away is left out.
    if (dx * dx + dy * dy < NEAR * NEAR) add(lot);
  }
  if (scene_->field_removal) add(scene_->field_removal->hoe_target());
}

void FieldBook::clear_body() {
  if (body) SheetKit::clear(body);
}

// One button serves both purposes: on a subpage back() handles the press and returns true, and on
// the main page it returns false and the book closes.
void FieldBook::close_pressed() {
  if (!back() && scene_) scene_->close_village_book();
}

// The return value tells the caller whether the press was used up. Focus goes to the close button
// because the control that had it may have gone with the subpage's body.
bool FieldBook::back() {
  if (!subpage) return false;
  show_main();
  if (close_button) close_button->grab_focus();
  return true;
}

void FieldBook::page_by(int step) {
  if (blocks.size() < 2) return;
  const auto at = std::find(blocks.begin(), blocks.end(), site);
  const int n = int(blocks.size());
  // A site that is not in the list counts as position 0. The double remainder wraps both ways:
  // with three blocks, a step of -1 from position 0 gives (-1 + 3) % 3 = 2, the last one.
  const int i = at == blocks.end() ? 0 : int(at - blocks.begin());
  site = blocks[std::size_t(((i + step) % n + n) % n)];
  show_main();
}

// --- The main page ---------------------------------------------------------------------------

void FieldBook::show_main(const std::string& message) {
  if (!scene_) return;
  Village& v = scene_->sim();
  // Cleared here so that whichever way leads to the main page, the close button closes again and
  // _process() may rebuild.
  subpage = false;
  // Read again on each build, so the page shows the state after a change. plan_card() and
  // job_card() take their values from this same copy and must run after it.
  info = Fields::info(v, site);
  clear_body();
  // The worker list and the confirmation turn this caption into "back", so it has to be restored.
  close_button->set_text(engine::tr("BOOK_CLOSE"));
  const Cell at = Land::cell(site);
  header->subtitle = line("FARMS_FIELD", {std::int64_t(at.x), std::int64_t(at.y)});
  if (header->subtitle_label) header->subtitle_label->set_text(header->subtitle);
  SheetKit::set_banner(banner, message);
  // This must be the same test as in _process(), which rebuilds the page only when the answer
  // changes. Both kinds of box are then handled through their common base.
  const bool stacked = sheet && sheet->size().x < STACK_BELOW;
  ui::BoxContainer* columns =
      stacked ? static_cast<ui::BoxContainer*>(
                    body->add_child(std::make_unique<ui::VBoxContainer>("FieldColumns")))
              : static_cast<ui::BoxContainer*>(
                    body->add_child(std::make_unique<ui::HBoxContainer>("FieldColumns")));
  columns->add_theme_constant_override("separation", 12);
  columns->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);

  // Left: the group, its lots and the tools.
  const engine::Value& fields = info["fields"];
  const std::int64_t field_count = fields.is_array() ? std::int64_t(fields.size()) : 0;
  ui::VBoxContainer* left = SheetKit::card(columns, line("FARMS_GROUP", {field_count}));
  left->parent_control()->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  left->set_name("GroupCard");
  // Matches page_by(), which does nothing with fewer than two blocks.
  if (blocks.size() > 1) {
    auto* paging = left->add_child(std::make_unique<ui::HBoxContainer>("Paging"));
    paging->add_theme_constant_override("separation", 8);
    SheetKit::small_button(paging, engine::tr("FARMS_PREV"), [this] { page_by(-1); })
        ->set_name("FieldPrev");
    SheetKit::small_button(paging, engine::tr("FARMS_NEXT"), [this] { page_by(1); })
        ->set_name("FieldNext");
  }
  auto* grid = left->add_child(std::make_unique<ui::GridContainer>("FieldPlots", 2));
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  grid->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  for (const int lot : Fields::lots(site)) lot_tile(grid, lot);
  const engine::Value& tillable = info["tillable"];
  const std::int64_t till_count = tillable.is_array() ? std::int64_t(tillable.size()) : 0;
  if (till_count > 0) {
    auto* tools = left->add_child(std::make_unique<ui::HBoxContainer>("TillTools"));
    tools->add_theme_constant_override("separation", 8);
    // Tilling depends on the item now selected in the hotbar. Without a hoe the button stays
    // visible but disabled, and a note below says what is needed.
    const bool hoe = Rural::is_hoe(get_text(hotbar_item(v), "item"));
    ui::Button* till = SheetKit::small_button(
        tools, line("FIELD_PLOTS_TILL", {till_count}), [this] { till_block(); }, "jade");
    till->set_name("TillBlock");
    till->set_auto_translate(false);
    till->set_disabled(!hoe);
    // The cost is shown to one decimal by the text's own "%.1f".
    SheetKit::pill(tools, line("FIELD_TILL_COST", {get_real(info, "cost")}), "muted")
        ->set_name("TillCost");
    if (!hoe) text(left, engine::tr("FARMS_NEED_HOE"), 13, HudArt::MUTED)->set_name("NeedHoe");
  }
  if (field_count > 0) {
    ui::Button* fill = SheetKit::small_button(left, engine::tr("FARMS_FILL"),
                                              [this] { fill_block(); });
    fill->set_name("FillBlock");
    fill->set_auto_translate(false);
    fill->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  }

  // Right: the plan and the job, or the empty block's card.
  auto* right = columns->add_child(std::make_unique<ui::VBoxContainer>("RightColumn"));
  right->add_theme_constant_override("separation", 10);
  right->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  // A block without a field has no crop plan or job to set, so a starting hint takes the place of
  // both cards and the build ends here.
  if (field_count == 0) {
    ui::VBoxContainer* empty = SheetKit::card(right, engine::tr("FARMS_TILL"));
    empty->set_name("EmptyBlockCard");
    SheetKit::empty_state(empty, "hoe", engine::tr("FARMS_START"), engine::tr("FARMS_STOCK_HELP"));
    return;
  }
  plan_card(right);
  job_card(right);
}

// Settles the tile's wording, tone and growth first and builds the controls afterwards. Later
// checks override earlier ones: the general status gives way to seed on its way or a hold for
// today, and a planted crop replaces either with ripe, dry or watered.
void FieldBook::lot_tile(ui::Control* grid, int lot) {
  Village& v = scene_->sim();
  auto* tile = grid->add_child(std::make_unique<ui::PanelContainer>("Plot" + std::to_string(lot)));
  tile->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* row = tile->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  row->add_theme_constant_override("separation", 8);
  const BuildingRecord* house = v.house(lot);
  const bool field = house && get_text(*house, "kind") == "farm";
  std::string tone = "muted";
  std::string icon, name, detail;
  // A negative growth means no percentage and no bar. Zero is a real value and still draws an
  // empty bar at 0%.
  double growth = -1.0;
  if (!field) {
    // till_error() returns an empty text when the lot can be tilled, so a reason of any kind shows
    // the lot as blocked.
    detail = engine::tr(till_error(v, lot).empty() ? "FARMS_IDLE" : "FARMS_BLOCKED");
  } else {
    const std::string crop = get_text(*house, "crop");
    detail = Crops::status(*house);
    // Seed under way takes precedence over the hold. The hold counts only on the day stored in
    // hand_day and while nothing is planted, so a leftover from an earlier day has no effect.
    if (engine::has(*house, "seed_trip")) {
      detail = engine::tr("FARMS_IN_TRANSIT");
    } else if (crop.empty() && engine::has(*house, "hand_day") &&
               get_int(*house, "hand_day") == v.day) {
      detail = engine::tr("FARMS_HELD");
    }
    if (!crop.empty()) {
      const Crops::Variety* variety = Crops::variety(crop);
      icon = variety ? variety->product : std::string();
      name = crop_name(crop);
      // Ripeness is checked before water: a ripe lot that is dry reads as ripe, and without a
      // growth bar.
      if (Crops::ripe(*house)) {
        detail = engine::tr("FARMS_RIPE");
        tone = "amber";
      } else {
        detail = engine::tr(Crops::needs_water(*house) ? "FIELD_DRY" : "FIELD_WATERED");
        tone = Crops::needs_water(*house) ? "red" : "jade";
        growth = std::clamp(get_real(*house, "growth"), 0.0, 1.0);
      }
    }
  }
  const SheetKit::Tone& t = SheetKit::tone(tone);
  tile->add_theme_stylebox_override("panel", SheetKit::flat_box(t[0], t[1], 8, {8, 6}));
  SheetKit::icon_tile(row, icon, 40, 28, icon.empty());
  auto* lines = row->add_child(std::make_unique<ui::VBoxContainer>("Lines"));
  lines->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  lines->add_theme_constant_override("separation", 2);
  if (!name.empty()) text(lines, name, 15, HudArt::INK)->set_name("CropName");
  auto* second = lines->add_child(std::make_unique<ui::HBoxContainer>("DetailLine"));
  second->add_theme_constant_override("separation", 6);
  text(second, detail, 13, t[2])->set_name("Detail");
  if (growth >= 0.0) {
    // Rounding down keeps 100% for full growth: 0.996 shows as 99%.
    text(second, engine::format("%d%%", {std::int64_t(std::floor(growth * 100.0))}), 13,
         HudArt::MUTED)
        ->set_name("Percent");
    lines->add_child(std::make_unique<PartBar>("Growth", growth, 5.0f, 2.5f));
  }
}

void FieldBook::plan_card(ui::Control* column) {
  Village& v = scene_->sim();
  ui::VBoxContainer* card = SheetKit::card(column, engine::tr("FARMS_NEXT_CROP"));
  card->set_name("PlanCard");
  const std::string current = get_text(info, "crop");
  const std::int64_t worker = get_int(info, "worker", -1);
  const bool paused = get_bool(info, "paused");
  std::vector<std::string> choices = Crops::available(v.day);
  // The current crop may be missing from today's available ones; it is added so that the plan in
  // force stays visible. The empty string comes last and stands for tending without a crop. Two
  // available crops plus a different current one make four buttons.
  if (!current.empty() && std::find(choices.begin(), choices.end(), current) == choices.end())
    choices.push_back(current);
  choices.push_back("");
  auto* flow = card->add_child(std::make_unique<ui::HFlowContainer>("CropChoices"));
  flow->add_theme_constant_override("h_separation", 6);
  flow->add_theme_constant_override("v_separation", 6);
  flow->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  for (const std::string& crop : choices) {
    const bool chosen = crop == current;
    const bool usable = crop.empty() || Crops::in_season(crop, v.day);
    // A press changes just the crop: the worker and the pause state are captured as they were when
    // the page was built and handed back unchanged.
    ui::Button* b = SheetKit::small_button(
        flow, crop.empty() ? engine::tr("FARMS_TEND_ONLY") : crop_name(crop),
        [this, crop, worker, paused] { configure(crop, worker, paused); }, chosen ? "jade" : "");
    b->set_name("Crop_" + crop);
    b->set_auto_translate(false);
    if (!crop.empty()) {
      ui::TextureInfo seed = HudArt::item_icon("seed_" + crop);
      // Tall icons are scaled to a height of 20 with their proportions kept, so 32 by 40 becomes
      // 16 by 20. Smaller ones are not enlarged.
      if (seed && seed.size.y > 20.0f) seed.size = seed.size * (20.0f / seed.size.y);
      b->set_icon(seed);
    }
    // The empty choice can be pressed in any season; a crop only in its own.
    b->set_disabled(!usable);
    if (chosen) {
      // The current choice reads as chosen even while out of season.
      b->add_theme_stylebox_override("disabled", SheetKit::flat_box(SheetKit::SELECTED_JADE,
                                                                    SheetKit::SELECTED_JADE, 8,
                                                                    {12, 5}));
      b->add_theme_color_override("font_disabled_color", SheetKit::SELECTED_INK);
    }
  }
  // A plan without a crop uses no seed, so it shows neither the count nor the help on stocking up.
  if (!current.empty()) {
    const std::int64_t seeds = get_int(info, "seeds");
    text(card, line("FARMS_STOCK", {crop_name(current), seeds}), 14, seeds > 0 ? JADE_INK : RED_INK)
        ->set_name("FarmSeedCount");
    if (seeds <= 0) text(card, engine::tr("FARMS_STOCK_HELP"), 13, HudArt::MUTED)->set_autowrap(true);
  }
  ui::Label* hint = text(card, engine::tr("FARMS_NOTE"), 13, HudArt::MUTED);
  hint->set_name("FarmManualHint");
  hint->set_autowrap(true);
}

void FieldBook::job_card(ui::Control* column) {
  Village& v = scene_->sim();
  ui::VBoxContainer* card = SheetKit::card(column);
  card->set_name("JobCard");
  ui::HBoxContainer* title = SheetKit::section_title(card, engine::tr("FARMS_JOB"));
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  SheetKit::pill(title,
                 engine::format("%02d:00–%02d:00", {std::int64_t(cfg.shift_start_hour),
                                                    std::int64_t(cfg.shift_end_hour)}),
                 "muted")
      ->set_name("ShiftHours");
  text(card, line("FARMS_WAGE", {Economy::operating(v, "farm")}), 14, HudArt::INK)->set_name("FarmWages");
  const std::int64_t worker = get_int(info, "worker", -1);
  const bool paused = get_bool(info, "paused");
  const std::string crop = get_text(info, "crop");
  // The stored id may be -1 or belong to nobody who is found. The rest of the card goes by this
  // pointer, so in both cases it offers hiring and shows no portrait or pause button.
  const ResidentRecord* person = worker >= 0 ? Residents::find_resident(v, worker) : nullptr;
  if (person) {
    auto* row = card->add_child(std::make_unique<ui::HBoxContainer>("FarmWorker"));
    row->add_theme_constant_override("separation", 8);
    cards->add_portrait(row, worker, ResidentCards::PORTRAIT_SIZE);
    text(row, Militia::label(v, *person), 15, HudArt::INK)->set_name("WorkerName");
    if (get_text(*person, "trait") == "farming")
      SheetKit::pill(row, engine::tr("FARMS_QUALITY_BONUS"), "jade")->set_name("QualityBonus");
    // Sends the same crop and worker with the pause state reversed, which is the one difference
    // configure() will see.
    ui::Button* pause = SheetKit::small_button(
        card, engine::tr(paused ? "FARMS_RESUME" : "FARMS_PAUSE"),
        [this, crop, worker, paused] { configure(crop, worker, !paused); }, paused ? "jade" : "");
    pause->set_name("FarmPause");
    pause->set_auto_translate(false);
    pause->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  }
  ui::Button* staff = SheetKit::small_button(
      card, engine::tr(person ? "FARMS_REASSIGN" : "FARMS_STAFF"), [this] { show_workers(); },
      person ? "" : "jade");
  staff->set_name("FarmStaff");
  staff->set_auto_translate(false);
  staff->set_size_flags_horizontal(ui::SIZE_SHRINK_BEGIN);
  const engine::Value& workers = info["workers"];
  const std::int64_t n = workers.is_array() ? std::int64_t(workers.size()) : 0;
  // A block is meant to have one worker; when info lists more, the count is shown, and configure()
  // asks before the others are let go.
  if (n > 1) text(card, line("FARMS_OLD", {n}), 13, RED_INK)->set_name("FarmOld");
  const std::string status = get_text(info, "status");
  if (!status.empty()) {
    ui::Label* s = text(card, status, 13, HudArt::MUTED);
    s->set_name("FarmStatus");
    s->set_autowrap(true);
  }
}

// --- The worker list ---------------------------------------------------------------------------

void FieldBook::show_workers() {
  Village& v = scene_->sim();
  // Makes the close button go back instead of closing, and keeps _process() from replacing the
  // list when the window is resized.
  subpage = true;
  info = Fields::info(v, site);
  clear_body();
  SheetKit::set_banner(banner, "");
  close_button->set_text(engine::tr("FARMS_BACK"));
  const std::int64_t worker = get_int(info, "worker", -1);
  const engine::Value& workers = info["workers"];
  const std::size_t n = workers.is_array() ? workers.size() : 0;
  const std::string crop = get_text(info, "crop");
  ui::VBoxContainer* card = SheetKit::card(body);
  card->set_name("WorkerList");
  ui::HBoxContainer* title =
      SheetKit::section_title(card, engine::tr(worker >= 0 ? "FARMS_JOB" : "FARMS_FREE"));
  // Releasing is configure() with worker -1 and the crop kept. The caption names the person only
  // when there is exactly one worker and the record is found; otherwise the general wording is
  // used.
  if (worker >= 0) {
    const ResidentRecord* only = Residents::find_resident(v, worker);
    const std::string caption = n == 1 && only ? line("POST_RELEASE", {Militia::label(v, *only)})
                                               : engine::tr("FARMS_REMOVE");
    ui::Button* release = SheetKit::small_button(title, caption,
                                                 [this, crop] { configure(crop, -1, false); });
    release->set_name("FarmRelease");
    release->set_auto_translate(false);
  }
  // Workers first, in their order, then every free resident in people order.
  std::vector<const ResidentRecord*> rows;
  if (v.people.is_array()) {
    for (const engine::Value& id : workers)
      if (const ResidentRecord* p = Residents::find_resident(v, engine::to_int(id))) rows.push_back(p);
    for (const ResidentRecord& p : v.people)
      if (!listed(workers, get_int(p, "id", -1)) && free_for_fields(v, p)) rows.push_back(&p);
  }
  int enabled = 0;
  for (const ResidentRecord* p : rows) {
    // The callback below keeps the id and not the pointer: `rows` points into v.people, and the
    // press comes after this function has returned.
    const std::int64_t id = get_int(*p, "id", -1);
    const bool working = listed(workers, id);
    ui::HBoxContainer* row = SheetKit::row(card, working);
    row->parent_control()->set_name("Worker" + std::to_string(id));
    cards->fill(row, *p, engine::tr(working ? "FARMS_JOB" : "ROSTER_IDLE"),
                line("ROSTER_SKILL", {stars(std::max<std::int64_t>(1, get_int(*p, "skill", 1)))}),
                false);
    if (get_text(*p, "trait") == "farming")
      SheetKit::pill(row, engine::tr("FARMS_QUALITY_BONUS"), "jade");
    // A lone worker has nothing to be assigned to, so the button only states the employment. With
    // two or more workers the buttons stay active, since picking one means keeping that one and
    // releasing the others.
    const bool sole = working && n == 1;
    ui::Button* hire = SheetKit::small_button(
        row, sole ? engine::tr("ROSTER_EMPLOYED") : line("ECON_POST_ASSIGN", {Militia::label(v, *p)}),
        [this, crop, id] { configure(crop, id, false); }, "jade");
    hire->set_name("FarmHire" + std::to_string(id));
    hire->set_auto_translate(false);
    if (sole) {
      hire->set_disabled(true);
      hire->add_theme_stylebox_override("disabled", SheetKit::flat_box(Color::rgba8(0x00000000),
                                                                       Color::rgba8(0x00000000)));
    } else {
      ++enabled;
    }
  }
  // Counts the rows that can be pressed. A block whose lone worker is the only row therefore still
  // gets the note that nobody else is free.
  if (enabled == 0) {
    const bool nobody = !v.people.is_array() || v.people.empty();
    text(card, engine::tr(nobody ? "TUT_POST_EMPTY_BODY" : "FARMS_NONE"), 14, HudArt::MUTED)
        ->set_name("NoWorkers");
  }
  close_button->grab_focus();
}

// --- Actions -----------------------------------------------------------------------------------

void FieldBook::configure(const std::string& crop, std::int64_t worker, bool paused,
                          bool confirmed) {
  Village& v = scene_->sim();
  // The arguments date from when the page was built, so they are compared with the state as it is
  // now.
  info = Fields::info(v, site);
  const bool managed = get_bool(info, "managed");
  // A press that changes nothing ends here and leaves the page alone. A block not yet managed goes
  // on even with equal values, so that its plan gets stored.
  if (managed && get_text(info, "crop") == crop && get_int(info, "worker", -1) == worker &&
      get_bool(info, "paused") == paused) {
    return;
  }
  const engine::Value& workers = info["workers"];
  const std::size_t n = workers.is_array() ? workers.size() : 0;
  const bool legacy = get_bool(info, "legacy");
  // The question comes only when several workers or old plans are involved. On a managed block
  // with one worker and no old plans, replacing or releasing that worker goes through at once.
  if ((n > 1 || legacy) && !confirmed) {
    std::vector<std::string> lines;
    if (legacy) lines.push_back(engine::tr("FARMS_OLD_PLANS"));
    // Reached with one worker only for a block with old plans. Three workers and a valid choice
    // name the one who stays; a choice of -1, or an id that is not found, says that everyone is
    // released.
    if (n > 1 || (n == 1 && worker < 0)) {
      const ResidentRecord* chosen = worker >= 0 ? Residents::find_resident(v, worker) : nullptr;
      lines.push_back(chosen ? line("FARMS_KEEP", {Militia::label(v, *chosen)})
                             : engine::tr("FARMS_RELEASE_ALL"));
    }
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() ? "" : "\n") + l;
    // Nothing has been changed so far. The confirming button calls this method again with the same
    // values and `confirmed` set, which passes the question.
    confirm(engine::tr("FARMS_JOB"), joined, engine::tr("FARMS_MERGE"),
            [this, crop, worker, paused] { configure(crop, worker, paused, true); });
    return;
  }
  const Result r = Fields::configure(v, site, crop, worker, paused);
  // Runs whether or not the change succeeded; the result's message appears in the main page's
  // banner either way.
  scene_->refresh_ui();
  show_main(r.message());
}

// Replaces the page with a question and returns at once; the answer arrives later through the
// buttons. The action is moved into the confirming button and must itself lead to another page or
// close the window. Cancelling returns to the main page, even when the question came from the
// worker list.
void FieldBook::confirm(const std::string& title, const std::string& body_text,
                        const std::string& label, std::function<void()> action) {
  subpage = true;
  clear_body();
  SheetKit::set_banner(banner, "");
  close_button->set_text(engine::tr("FARMS_BACK"));
  auto* center = body->add_child(std::make_unique<ui::CenterContainer>("ConfirmCenter"));
  center->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* card = SheetKit::card(center, title);
  card->set_name("FieldConfirm");
  // The card is 520 wide, or the sheet's width less 60 when that is smaller: a sheet of 500 gives
  // 440.
  card->parent_control()->set_custom_minimum_size({std::min(520.0f, sheet->size().x - 60.0f), 0});
  ui::Label* words = text(card, body_text, 17, HudArt::INK);
  words->set_name("ConfirmText");
  words->set_autowrap(true);
  auto* buttons = card->add_child(std::make_unique<ui::HBoxContainer>("ConfirmButtons"));
  buttons->set_alignment(ui::BoxAlign::CENTER);
  buttons->add_theme_constant_override("separation", 12);
  ui::Button* cancel =
      SheetKit::small_button(buttons, engine::tr("DIALOG_CANCEL"), [this] { back(); });
  cancel->set_name("FarmCancel");
  cancel->set_auto_translate(false);
  cancel->set_focus_mode(ui::FocusMode::ALL);
  ui::Button* ok = SheetKit::small_button(buttons, label, std::move(action), "jade");
  ok->set_name("FarmConfirm");
  ok->set_auto_translate(false);
  ok->set_focus_mode(ui::FocusMode::ALL);
  // Focus starts on cancel, so a hasty press on a pad or keyboard changes nothing.
  cancel->grab_focus();
}

// An empty warning means nothing is lost, and the block is filled without asking. Otherwise the
// first call only shows the question, and the confirming button comes back with `confirmed` set.
void FieldBook::fill_block(bool confirmed) {
  Village& v = scene_->sim();
  const std::string warning = Fields::fill_warning(v, site);
  if (!warning.empty() && !confirmed) {
    const std::int64_t fields = std::int64_t(Fields::plots(v, site).size());
    confirm(line("FARMS_CONFIRM_TITLE", {fields}), warning,
            engine::tr("FARMS_CONFIRM_FILL"), [this] { fill_block(true); });
    return;
  }
  const Result r = Fields::fill(v, site);
  // A refusal keeps the window open and puts the reason in its banner.
  if (!r.ok) return show_main(r.message());
  // After success the window goes away and its banner with it, so the message is shown by the
  // toolbar if there is one.
  VillageScene& s = *scene_;
  s.play_cue("soil_till");
  s.clear_selection();
  s.close_village_book();  // frees this window at the end of the frame
  if (s.toolbar) s.toolbar->show_tip(r.message());
  s.refresh_ui();
}

// Unlike filling, tilling keeps the window open, since the new fields can be planned right away.
// Sound and view updates follow success only, while the refresh and the rebuilt page also run
// after a failure to show its message.
void FieldBook::till_block() {
  VillageScene& s = *scene_;
  const Result r = Fields::till(s.sim(), site);
  if (r.ok) {
    s.play_cue("soil_till");
    // The world and the 3D view are each checked for null, so tilling also works in a scene that
    // lacks one of them.
    if (s.world) s.world->display(0.0);
    if (s.view3d) s.view3d->sync(0.0, 0.0);
  }
  s.refresh_ui();
  show_main(r.message());
}

}  // namespace vellmar
