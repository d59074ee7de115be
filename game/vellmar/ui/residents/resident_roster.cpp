// The resident roster's shell: the list with its search and filter, the one chosen resident, the
// arrival summary of the residents tab and the detail pane; the drag source of the post roster.
#include "game/vellmar/ui/residents/resident_roster.hpp"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/flow_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/style_box.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/people/resident_dossier.hpp"
#include "game/vellmar/ui/residents/post_slots.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

constexpr std::int64_t INN_SECOND_GUEST = 40;  // the score at which the inn takes a second guest
// A home counts 4 beds per level, so 4, 8 or 12 for levels 1 to 3.
constexpr std::int64_t BEDS_PER_LEVEL = 4;

// Translates the key first and then puts the arguments into the translated text. The result is
// finished text, so labels that show it mostly switch their own translation off.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// Clamped, so a skill of 14 draws ten stars and a negative one gives an empty string.
std::string stars(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < std::clamp<std::int64_t>(n, 0, 10); ++i) s += "★";
  return s;
}

// A missing, zero or negative skill counts as 1, so there is at least one star to show.
std::int64_t skill_of(const ResidentRecord& p) { return std::max<std::int64_t>(1, get_int(p, "skill", 1)); }

// A card of the list: a button that, in a post roster, can be dragged onto a vacant post.
class RosterCard : public ui::Button {
 public:
  // Keeps the id rather than the record, so the card does not depend on where the village stores
  // its people.
  RosterCard(ResidentRoster& roster, std::int64_t id)
      : Button("Resident" + std::to_string(id)), roster_(roster), id_(id) {}
  std::any get_drag_data(ui::vec2 at) override {
    // An empty result means no drag starts, which keeps the cards of the residents tab in place.
    if (!roster_.post_mode()) return {};
    return roster_.start_drag(at, id_);
  }

 private:
  ResidentRoster& roster_;
  std::int64_t id_;
};

// `entry` is the position in the filter list that mount() fills from FILTERS, so the cases here
// and that order have to change together. Entry 0 and unknown numbers let everybody through.
bool passes(Village& sim, int entry, const ResidentRecord& p) {
  const bool employed = RosterTerms::job_site(sim, p) >= 0;
  switch (entry) {
    case 1:
      return !employed;
    case 2:
      return employed;
    case 3:
      return RosterTerms::enlisted(sim, get_int(p, "id", -1));
    default:
      return true;
  }
}

}  // namespace

// --- Terms ---------------------------------------------------------------------------------

int RosterTerms::job_site(const Village& village, const ResidentRecord& person) {
  // A negative result means no workplace; the callers here test for that rather than for one
  // particular value.
  return Militia::job(village, person);
}

// Returns a translation key or the building's display text, not finished text, so callers
// translate it. A guard without a contract is named first, before any workplace is looked up; a
// site without a house, or a kind missing from the building table, falls back to idle.
std::string RosterTerms::title_for(const Village& village, const ResidentRecord& person) {
  if (engine::has(person, "guard_site") && get_int(person, "contract", -1) < 0)
    return "MILITIA_REGULAR";
  const int at = job_site(village, person);
  const BuildingRecord* house = at >= 0 ? village.house(at) : nullptr;
  if (!house) return "ROSTER_IDLE";
  const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(get_text(*house, "kind"));
  return row ? ConfigDB::display_text("building", *row, "title") : "ROSTER_IDLE";
}

bool RosterTerms::available(Village& village, int site, const std::string& kind,
                            const ResidentRecord& person) {
  const std::int64_t id = get_int(person, "id", -1);
  // At a mine the candidate list of Mining alone decides, so the rule below about having no job is
  // not applied there.
  if (site >= 0 && kind == "mine") {
    const std::vector<std::int64_t> c = Mining::candidates(village, site);
    return std::find(c.begin(), c.end(), id) != c.end();
  }
  // Everywhere else the resident must still exist, hold no job and be eligible by the rule of
  // Defense.
  return Residents::find_resident(village, id) && job_site(village, person) < 0 &&
         Defense::eligible(village, person);
}

// Tells what the resident would bring to this kind of workplace. Crafts show stars and skill times
// 12, so skill 3 gives three stars and 36; hauling work looks only at the trait; a kind without a
// branch of its own, the empty one included, gets the plain star line.
std::string RosterTerms::aptitude(const std::string& kind, const ResidentRecord& person) {
  const std::int64_t skill = skill_of(person);
  const bool hauling = get_text(person, "trait") == "hauling";
  static const std::vector<std::string> crafts = {"kiln",    "smith",    "weaver",
                                                  "pasture", "workshop", "armory"};
  if (std::find(crafts.begin(), crafts.end(), kind) != crafts.end())
    return line("ROSTER_CRAFT_SKILL", {stars(skill), skill * 12});
  if (kind == "mine") return engine::tr("ROSTER_MINE_OUTPUT");
  if (kind == "timber" || kind == "quarry")
    return engine::tr(hauling ? "ROSTER_GATHER_FAST" : "ROSTER_GATHER_NORMAL");
  if (kind == "freight") return engine::tr(hauling ? "ROSTER_FAST" : "ROSTER_NORMAL");
  return line("ROSTER_SKILL", {stars(skill)});
}

bool RosterTerms::enlisted(const Village& village, std::int64_t id) {
  const engine::Value& roster = Defense::state(const_cast<Village&>(village))["roster"];
  // A roster that is not an array counts as nobody enlisted.
  return roster.is_array() && std::any_of(roster.begin(), roster.end(), [id](const auto& r) {
           return engine::to_int(r) == id;
         });
}

// --- The page ------------------------------------------------------------------------------

ResidentRoster::ResidentRoster() : VBoxContainer("ResidentRoster") {
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 10);
}

ResidentRoster::~ResidentRoster() = default;

// Goes through the host, so nothing that needs the village may run before mount() has set it.
Village& ResidentRoster::sim() { return host->sim(); }

// Null when the resident has no card, as for the id -1 that stands for no choice.
ui::Button* ResidentRoster::card_of(std::int64_t id) const {
  for (const auto& [who, card] : cards)
    if (who == id) return card;
  return nullptr;
}

bool ResidentRoster::card_visible(std::int64_t id) const {
  const ui::Button* card = card_of(id);
  // Reads the card's own flag as set by apply_filter(), so it also answers while the whole page is
  // hidden.
  return card && card->visible();
}

void ResidentRoster::scroll_to(std::int64_t id) {
  // A card the filter has hidden is left alone, since there is no place in the list to scroll to.
  if (ui::Button* card = card_of(id); card && card->visible()) ui::ScrollContainer::reveal(card);
}

// Builds the page once, and the order matters: the host first because sim() reads it, then the
// studio because reload() fills cards through it, then the kind because titles, staff and
// availability depend on it. List and detail must both exist before reload() runs at the end.
void ResidentRoster::mount(RosterHost& on, int at_site, bool stacked) {
  host = &on;
  site = at_site;
  Village& v = sim();
  studio = ResidentCards::mount(this, v);
  if (post_mode()) {
    set_name("PostRoster");
    if (const BuildingRecord* house = v.house(site)) kind = get_text(*house, "kind");
  }
  const ui::vec2 scene = host->scene_size();
  // The cast gives both branches one common type; the rest of the method then treats a stacked and
  // a side-by-side page alike.
  ui::BoxContainer* columns = stacked ? static_cast<ui::BoxContainer*>(add_child(
                                            std::make_unique<ui::VBoxContainer>("RosterColumns")))
                                      : add_child(std::make_unique<ui::HBoxContainer>("RosterColumns"));
  columns->add_theme_constant_override("separation", 12);
  columns->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  const std::int64_t count = v.people.is_array() ? std::int64_t(v.people.size()) : 0;
  ui::VBoxContainer* list_card = SheetKit::card(columns, line("ROSTER_COUNT", {count}));
  static_cast<ui::Control*>(list_card->parent())->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  static_cast<ui::Control*>(list_card->parent())->set_stretch_ratio(0.8f);
  static_cast<ui::Control*>(list_card->parent())->set_size_flags_vertical(ui::SIZE_SHRINK_BEGIN);
  // Only the tab has these two. In a post roster `organize` stays unset, and reload() tests for
  // that.
  if (!post_mode()) {
    build_arrival(list_card);
    organize = SheetKit::small_button(list_card, "MILITIA_NAMES",
                                      [this] { ResidentDossier::organize(*this); });
    organize->set_name("OrganizeNames");
  }
  auto* tools = list_card->add_child(std::make_unique<ui::HBoxContainer>("RosterTools"));
  tools->add_theme_constant_override("separation", 8);
  search = tools->add_child(std::make_unique<ui::LineEdit>("ResidentSearch"));
  search->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  search->set_placeholder(post_mode() && scene.x < NARROW ? "POST_FIND" : "ROSTER_SEARCH");
  search->set_tooltip_text("ROSTER_SEARCH");
  search->set_accessible_name("ROSTER_SEARCH");
  search->text_changed.connect(tracker(), [this](const std::string&) { apply_filter(); });
  filter = tools->add_child(std::make_unique<ui::OptionButton>("ResidentFilter"));
  // The item id equals its position, which is the number passes() switches on.
  for (int i = 0; i < 4; ++i) filter->add_item(FILTERS[i], i);
  filter->select(0);
  filter->item_selected.connect(tracker(), [this](int) { apply_filter(); });
  // The list scrolls on its own, so that a card low in a long list is chosen with the detail
  // beside it still in sight.
  list_scroll = list_card->add_child(std::make_unique<ui::FollowScrollContainer>("RosterScroll"));
  list_scroll->set_horizontal_enabled(false);
  const bool short_list = stacked || scene.y < LOW;
  // A starting height only. On the residents tab _fit_list_to_page() replaces it once the page is
  // laid out; a post roster keeps it.
  list_scroll->set_custom_minimum_size({0, short_list ? LIST_LEAST : 360.0f});
  list = list_scroll->add_child(std::make_unique<ui::VBoxContainer>("RosterList"));
  list->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  list->add_theme_constant_override("separation", 6);

  std::string title = "ROSTER_DOSSIER";
  if (post_mode()) {
    const VlBuilding* row = ConfigDB::tables().tbBuilding.get_item(kind);
    title = line("ROSTER_POSTS", {row ? engine::tr(ConfigDB::display_text("building", *row, "title"))
                                      : kind});
  }
  detail = SheetKit::card(columns, title);
  static_cast<ui::Control*>(detail->parent())->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  static_cast<ui::Control*>(detail->parent())->set_size_flags_vertical(ui::SIZE_SHRINK_BEGIN);

  // The first choice.
  if (count > 0) {
    // The scene's choice holds if that resident still exists, otherwise the first of the village
    // is taken. A post roster may then move it to somebody its buttons can act on.
    selected = Residents::find_resident(v, host->selected_person())
                   ? host->selected_person()
                   : get_int(v.people[0], "id", -1);
    if (post_mode()) {
      std::vector<std::int64_t> staff = PostSlots::staff(v, site, kind);
      const int capacity = PostSlots::capacity(v, site, kind);
      const bool has = std::find(staff.begin(), staff.end(), selected) != staff.end();
      const ResidentRecord* chosen = Residents::find_resident(v, selected);
      // With every post taken only the staff can be acted on. Three posts, three workers and an
      // outsider chosen: the choice moves to the first worker.
      if (int(staff.size()) >= capacity && !staff.empty() && !has) {
        selected = staff.front();
      } else if (int(staff.size()) < capacity &&
                 !(chosen && RosterTerms::available(v, site, kind, *chosen)) &&
                 (kind == "freight" || !has)) {
        for (const engine::Value& p : v.people)
          if (RosterTerms::available(v, site, kind, p)) {
            selected = get_int(p, "id", -1);
            break;
          }
      }
    }
  }
  // The tab's choice is the scene's: the fitting and the people book open on it.
  if (!post_mode()) host->selected_person() = selected;
  reload();
  if (post_mode()) _show_selection();
}

void ResidentRoster::_layout_children() {
  // The base class places the children first, because the fitting measures their finished
  // rectangles.
  VBoxContainer::_layout_children();
  if (!post_mode()) _fit_list_to_page();
}

// Stretches the list so that its card ends at the bottom of the page's visible area. It measures
// from the nearest scrolling ancestor and does nothing when there is none.
void ResidentRoster::_fit_list_to_page() {
  if (!list_scroll || !list_scroll->is_visible_in_tree()) return;
  ui::ScrollContainer* page = nullptr;
  // The search starts at the roster's own parent, so the list's scroll container, which lies
  // inside the roster, cannot be mistaken for the page.
  for (ui::Control* c = parent_control(); c && !page; c = c->parent_control())
    page = dynamic_cast<ui::ScrollContainer*>(c);
  // Two steps up: the parent is the content box that SheetKit::card() returned, and its parent is
  // the framed card whose lower edge counts.
  auto* card =
      list_scroll->parent_control() ? list_scroll->parent_control()->parent_control() : nullptr;
  if (!page || !card) return;
  const ui::Rect2 view = page->theme_stylebox("panel")->content_rect({{0.0f, 0.0f}, page->size()});
  // Where the list starts in the page, unscrolled, and what the card keeps below it.
  const float top = list_scroll->global_rect().position.y - page->global_rect().position.y +
                    page->scroll_vertical();
  const float below = card->global_rect().end().y - list_scroll->global_rect().end().y;
  // With the view ending at 700, the list starting at 220 and 12 kept below it, this asks for 700
  // - 220 - 12 - 8 = 460. LIST_LEAST wins when the page is too low for that.
  const float want = std::max(LIST_LEAST, std::floor(view.end().y - top - below - 8.0f));
  // A new minimum size brings on another layout, which leads back here; ignoring differences of up
  // to one pixel lets that settle instead of repeating.
  if (std::abs(want - list_scroll->custom_minimum_size().y) > 1.0f)
    list_scroll->set_custom_minimum_size({0.0f, want});
}

void ResidentRoster::_show_selection() {
  // Remembered, so that a choice made during the frame of waiting is not overridden by scrolling
  // to the older one. The wait lets the new cards get their places first.
  const std::int64_t chosen = selected;
  tasks_.after_frames(1, [this, chosen] {
    if (!is_visible_in_tree() || selected != chosen || !card_visible(chosen)) return;
    scroll_to(chosen);
  });
}

// Shows whether a newcomer can arrive and, if not, each reason that applies. mount() calls it for
// the residents tab; reload() does not redraw it.
void ResidentRoster::build_arrival(ui::Control* parent) {
  Village& v = sim();
  const Economy::ArrivalRecord a = Economy::arrival(v);
  auto* pills = parent->add_child(std::make_unique<ui::HBoxContainer>("ArrivalPills"));
  pills->add_theme_constant_override("separation", 6);
  SheetKit::pill(pills, engine::tr("SAVE_PROSPERITY") + " " + std::to_string(a.score), "jade");
  SheetKit::pill(pills, line("ROSTER_VACANCY", {a.beds}), "muted");
  std::vector<std::pair<std::string, bool>> lines;  // text, good
  const std::int64_t residents = v.people.is_array() ? std::int64_t(v.people.size()) : 0;
  if (a.ready) {
    lines.emplace_back(engine::tr("ARRIVAL_READY"), true);
  } else {
    // No free bed has two possible causes, told apart by counting what the unruined homes could
    // hold. Homes of level 1 and 2 give 4 + 8 = 12 beds: with 10 residents the beds exist and
    // access is named, with 12 a house is missing.
    if (a.beds <= 0) {
      std::int64_t beds = 0;
      for (const auto& [key, house] : v.houses.items())
        if (get_text(house, "kind") == "home" && !engine::get_bool(house, "ruined"))
          beds += BEDS_PER_LEVEL * std::clamp<std::int64_t>(get_int(house, "level", 1), 1, 3);
      lines.emplace_back(engine::tr(beds > residents ? "ARRIVAL_ACCESS" : "ARRIVAL_HOUSE"), false);
    }
    // An empty village is not told about prosperity. The line gives the goal and the gap, so 30
    // required at a score of 22 shows 30 and 8.
    if (residents > 0 && a.score < a.required)
      lines.emplace_back(line("ARRIVAL_PROSPERITY", {a.required, a.required - a.score}), false);
    if (a.meals > 0) lines.emplace_back(line("ARRIVAL_FOOD_SHORT", {a.meals}), false);
  }
  for (const auto& [text, good] : lines) {
    ui::Label* l = SheetKit::label(parent, text, 13,
                                   good ? HudArt::ACCENT : SheetKit::tone("red")[2]);
    l->set_auto_translate(false);
    l->set_autowrap(true);
    l->set_name("ArrivalStatus");
  }
  // Made before the button because the button's handler captures it; the move below then puts it
  // under the button again.
  auto* block = parent->add_child(std::make_unique<ui::VBoxContainer>("ArrivalBlock"));
  ui::Button* toggle = SheetKit::small_button(parent, "ARRIVAL_DETAILS", [block] {
    block->set_visible(!block->visible());
  });
  toggle->set_name("ArrivalDetails");
  parent->move_child(block, int(parent->child_count()) - 1);
  block->hide();
  const auto parts = Economy::prosperity_parts(v);
  auto* grid = block->add_child(std::make_unique<ui::GridContainer>("ArrivalParts"));
  grid->set_columns(2);
  const char* names[4] = {"ROSTER_SALES", "ROSTER_FOOD", "ROSTER_TRADES", "ROSTER_SERVICES"};
  // The names stand in the order of the values in `parts`, so the two have to be changed together.
  for (int i = 0; i < 4; ++i) SheetKit::label(grid, line(names[i], {parts[i]}), 13)->set_auto_translate(false);
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  ui::Label* rules = SheetKit::label(
      block,
      line("ARRIVAL_RULES", {cfg.prosperity_arrive_min, cfg.prosperity_alarm_min, INN_SECOND_GUEST}),
      12, HudArt::MUTED);
  rules->set_auto_translate(false);
  rules->set_autowrap(true);
}

// Rebuilds every card from the village's current records, then the detail pane. Call it after a
// change to the people; pointers to cards, slots or labels taken before are stale afterwards.
void ResidentRoster::reload() {
  Village& v = sim();
  const float at = list_scroll ? list_scroll->scroll_vertical() : 0.0f;
  SheetKit::clear(list);
  // `cards` holds plain pointers into the list just cleared, and search_texts_ is matched to it by
  // index, so both are emptied and refilled together.
  cards.clear();
  search_texts_.clear();
  if (organize) {
    organize_pending = false;
    organize->set_text(engine::tr("MILITIA_NAMES"));
    // The button shows only while at least two residents share a name.
    organize->set_visible(Militia::duplicate_names(v) > 0);
  }
  if (v.people.is_array())
    for (const engine::Value& p : v.people) {
      const std::int64_t id = get_int(p, "id", -1);
      auto* card = list->add_child(std::make_unique<RosterCard>(*this, id));
      card->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      auto* row = card->add_child(std::make_unique<ui::HBoxContainer>("CardRow"));
      row->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
      row->set_offset(ui::SIDE_LEFT, 8);
      row->set_offset(ui::SIDE_TOP, 6);
      row->add_theme_constant_override("separation", 8);
      const std::string title = RosterTerms::title_for(v, p);
      const std::string status = Work::status_text(p);
      // A resident with a guard site gets no volunteer badge, even when enlisted.
      const bool volunteer = RosterTerms::enlisted(v, id) && !engine::has(p, "guard_site");
      studio->fill(row, p, status, line("ROSTER_SKILL", {stars(skill_of(p))}), id == selected,
                   title, volunteer);
      card->set_custom_minimum_size({0, 84});
      ResidentCards::set_selected(card, id == selected);
      const std::string label = Militia::label(v, p);
      card->set_accessible_name(label + "\n" + engine::tr(title) + "\n" + status);
      // Pushed in step with `cards`. The search compares it as it stands, so upper and lower case
      // count as different.
      search_texts_.push_back(label + Catalog::trait_name(get_text(p, "trait")));
      card->set_tooltip_text(RosterTerms::aptitude(kind, p));
      // Tied to the card's own tracker, so the connection ends with the card.
      card->pressed.connect(card->tracker(), [this, id] { choose(id); });
      cards.emplace_back(id, card);
    }
  // Made on each reload but shown only when apply_filter() finds no visible card. The text
  // separates a village without people from a filter that matches nobody.
  empty_caption = SheetKit::label(
      list, cards.empty() ? "ROSTER_NO_RESIDENTS" : "ROSTER_NO_MATCH", 14, HudArt::MUTED);
  empty_caption->set_name("RosterEmpty");
  apply_filter();
  // Put back later because the new cards have no height yet, and a position set now could be cut
  // down to the top. The token covers a roster closed in the meantime.
  if (list_scroll && at > 0.0f && tree())
    tree()->call_deferred([alive = tracker().token(), this, at] {
      if (!alive.expired()) list_scroll->set_scroll_vertical(at);
    });
  // Comes after apply_filter(), which may have moved the choice to another resident.
  show_detail();
}

void ResidentRoster::apply_filter() {
  Village& v = sim();
  std::string term = search ? search->text() : std::string();
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!term.empty() && blank(term.front())) term.erase(term.begin());
  while (!term.empty() && blank(term.back())) term.pop_back();
  // No selected entry gives a negative number, which is read as the first one, showing everybody.
  const int entry = filter ? std::max(0, filter->selected()) : 0;
  std::int64_t first = -1, first_available = -1;
  bool any = false;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto& [id, card] = cards[i];
    const ResidentRecord* p = Residents::find_resident(v, id);
    // A resident who is gone while the card still stands gets hidden; the null check also protects
    // the availability test below.
    bool shown = p && passes(v, entry, *p);
    if (shown && !term.empty()) shown = search_texts_[i].find(term) != std::string::npos;
    card->set_visible(shown);
    if (!shown) continue;
    any = true;
    if (first < 0) first = id;
    if (first_available < 0 && post_mode() && RosterTerms::available(v, site, kind, *p))
      first_available = id;
  }
  if (!card_visible(selected)) {
    // The choice must not rest on a hidden card. A post roster prefers the first visible resident
    // who can take the post; with no card left visible this is -1, meaning nobody.
    std::int64_t next = post_mode() && first_available >= 0 ? first_available : first;
    choose(next);
  }
  if (empty_caption) empty_caption->set_visible(!any);
  // Whether the chosen card is visible decides the assign and release buttons.
  if (post_mode() && slots) slots->_update_assign_button();
}

void ResidentRoster::choose(std::int64_t id) {
  // Keeps a repeated press from redrawing the detail and losing what is open there.
  if (id == selected) return;
  const std::int64_t before = selected;
  selected = id;
  duty_view = engine::Value::object();
  if (!post_mode()) host->selected_person() = id;
  ResidentCards::set_selected(card_of(before), false);
  // Either card may be missing, for instance when nobody was chosen before; set_selected() accepts
  // null.
  ResidentCards::set_selected(card_of(id), true);
  if (!detail) return;
  if (post_mode()) {
    // The slots do not depend on the choice, so only the buttons are brought up to date. The tab's
    // dossier shows the chosen person and is drawn anew.
    if (slots) slots->_update_assign_button();
  } else {
    show_detail();
  }
}

engine::Value ResidentRoster::start_drag(ui::vec2, std::int64_t id) {
  if (!post_mode()) return {};
  // Chosen first, so that the list and the buttons agree with the resident being dragged.
  choose(id);
  const ResidentRecord* p = Residents::find_resident(sim(), id);
  // The label on a paper chip, so that it reads over the slots it passes.
  auto preview = std::make_unique<ui::PanelContainer>("DragPreview");
  preview->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 6, {8, 4}));
  ui::Label* name = SheetKit::label(preview.get(), p ? Militia::label(sim(), *p) : "", 15, HudArt::INK);
  name->set_auto_translate(false);
  // The card takes over the preview. Without a card the preview is simply destroyed at the end of
  // the method.
  if (ui::Button* card = card_of(id)) card->set_drag_preview(std::move(preview));
  // Names the site along with the resident, so that a drop target can tell which workplace the
  // drag belongs to.
  return engine::Value{{"staff_site", site}, {"resident", id}};
}

void ResidentRoster::show_detail() {
  if (!detail) return;
  // Everything but the title.
  while (detail->child_count() > 1)
    retired_.push_back(detail->remove_child(detail->child(detail->child_count() - 1)));
  if (!retired_.empty() && tree())
    tree()->call_deferred([alive = tracker().token(), this] {
      if (!alive.expired()) retired_.clear();
    });
  // Both pointed into the children just removed, so they are cleared before anything new is built.
  slots = nullptr;
  feedback = nullptr;
  if (post_mode()) {
    slots = detail->add_child(std::make_unique<PostSlots>(*this));
    slots->draw_slots();
  } else {
    ResidentDossier::draw_dossier(*this);
  }
  // Made anew with the pane and added last, so it sits at the bottom; it stays hidden until there
  // is something to say.
  notice = SheetKit::label(detail, "", 13);
  notice->set_name("RosterNotice");
  notice->set_autowrap(true);
  notice->set_auto_translate(false);
  notice->hide();
}

}  // namespace vellmar
