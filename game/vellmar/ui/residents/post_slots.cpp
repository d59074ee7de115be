// The post slots of a workplace: the seats (a mine's kept on the scene so that each miner stays
// in his slot), the assign, release and pick controls, and the one path through which the page
// hires and releases, handing the list's state to the page the register mounts after a change.
#include "game/vellmar/ui/residents/post_slots.hpp"

#include <algorithm>
#include <any>
#include <cstdio>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/option_button.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/ui/residents/staff_picture.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

// Translates the key first and then fills the arguments in, so the placeholders belong to the
// translated text and a language may order them freely.
std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

// Falls back to the raw item id when the catalog has no row for it, so a button still shows
// something readable.
std::string item_name(const std::string& item) {
  const VlItem* row = ConfigDB::tables().tbItem.get_item(item);
  return row ? engine::tr(ConfigDB::display_text("item", *row, "title")) : item;
}

// Gives an empty string for an id with no resident, such as the -1 that stands for no selection.
std::string label_of(Village& v, std::int64_t id) {
  const ResidentRecord* p = Residents::find_resident(v, id);
  return p ? Militia::label(v, *p) : std::string();
}

// A post slot: a vacant one takes a card of this site's roster dropped on it.
class SeatButton : public ui::Button {
 public:
  SeatButton(std::string name, PostSlots& slots, int site, int seat, bool vacant)
      : Button(std::move(name)), slots_(slots), site_(site), seat_(seat), vacant_(vacant) {}
  // The pointer form of any_cast yields null for a foreign payload instead of throwing, so any
  // drag may hover here. The card must also carry this slot's own site: a card from the roster of
  // site 4 is refused by a slot of site 7.
  bool can_drop_data(ui::vec2, const std::any& data) override {
    const engine::Value* payload = std::any_cast<engine::Value>(&data);
    return vacant_ && payload && payload->is_object() && engine::has(*payload, "resident") &&
           engine::has(*payload, "staff_site") && get_int(*payload, "staff_site", -1) == site_;
  }
  // Repeats the full check before reading the payload, because the cast below is dereferenced
  // without a test of its own. The drop goes through assign, which never exchanges a miner's pick.
  void drop_data(ui::vec2 at, const std::any& data) override {
    if (!can_drop_data(at, data)) return;
    slots_.assign(get_int(*std::any_cast<engine::Value>(&data), "resident", -1), seat_);
  }

 private:
  PostSlots& slots_;
  int site_, seat_;
  bool vacant_;
};

}  // namespace

PostSlots::PostSlots(ResidentRoster& roster) : VBoxContainer("PostSlots"), roster_(roster) {
  set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  add_theme_constant_override("separation", 8);
}

bool PostSlots::mine() const { return roster_.kind == "mine"; }

// Lists the ids of those who work at the site. A mine keeps its staff on the building, as an
// object whose keys are resident ids in text form and whose values are their picks; elsewhere the
// contract of each resident names the site. The order of the result decides the slot order outside
// mines.
std::vector<std::int64_t> PostSlots::staff(const Village& v, int site, const std::string& kind) {
  std::vector<std::int64_t> ids;
  if (kind == "mine") {
    if (const BuildingRecord* house = v.house(site))
      if (const engine::Value* miners = engine::find(*house, "miners"); miners && miners->is_object())
        for (const auto& [key, pick] : miners->items()) ids.push_back(std::stoll(key));
    return ids;
  }
  if (v.people.is_array())
    for (const engine::Value& p : v.people)
      if (get_int(p, "contract", -1) == site) ids.push_back(get_int(p, "id", -1));
  return ids;
}

// A mine has one slot per level, held between 1 and 3: level 2 gives two, and a stored 5 still
// gives three. A site with no building gives none.
int PostSlots::capacity(const Village& v, int site, const std::string& kind) {
  if (kind == "mine") {
    const BuildingRecord* house = v.house(site);
    return house ? int(std::clamp<std::int64_t>(get_int(*house, "level", 1), 1, 3)) : 0;
  }
  return Residents::job_capacity(v, site);
}

// Searches the occupants of the last draw, not the village, so the answer matches the slots on
// screen. Vacant slots are empty objects and are skipped; -1 means the resident has no slot here.
std::int64_t PostSlots::seat_of(std::int64_t id) const {
  for (std::size_t i = 0; i < occupants.size(); ++i)
    if (!occupants[i].empty() && get_int(occupants[i], "id", -1) == id) return std::int64_t(i);
  return -1;
}

// Reads the village directly, so it is up to date right after a hire, before the slots are drawn
// again. The other methods take an empty result to mean that the resident is not a miner of this
// site.
std::string PostSlots::current_pick(std::int64_t id) const {
  const BuildingRecord* house = roster_.sim().house(roster_.site);
  const engine::Value* miners = house ? engine::find(*house, "miners") : nullptr;
  return miners ? get_text(*miners, std::to_string(id)) : std::string();
}

// The list's rows and picks share their indices. With no picks the list still holds one selected
// placeholder row, which must not count as a choice. The pointer leads into picks, so it is good
// only until the next draw refills that vector.
const engine::Value* PostSlots::chosen_pick() const {
  if (!pick_list || picks.empty()) return nullptr;
  const int at = pick_list->selected();
  return at >= 0 && at < int(picks.size()) ? &picks[std::size_t(at)] : nullptr;
}

// The resident must be free for this post and his card must be showing, so that a selection hidden
// by the search or filter can't be hired unseen.
bool PostSlots::ready() const {
  const ResidentRecord* p = Residents::find_resident(roster_.sim(), roster_.selected);
  return p && RosterTerms::available(roster_.sim(), roster_.site, roster_.kind, *p) &&
         roster_.card_visible(roster_.selected);
}

// Builds the whole panel from the village: occupants first, then the picture, slot buttons, pick
// list and actions that depend on them. The button pointers are reset on the way, since the update
// methods read null as "not on this page".
void PostSlots::draw_slots() {
  Village& v = roster_.sim();
  const int site = roster_.site;
  const std::vector<std::int64_t> ids = staff(v, site, roster_.kind);
  const int n = capacity(v, site, roster_.kind);
  // An empty object marks a vacant slot. The floor at 0 keeps a negative capacity from turning
  // into a huge unsigned size.
  occupants.assign(std::size_t(std::max(n, 0)), engine::Value::object());
  if (mine()) {
    // The seat map belongs to the host, keyed per site, and so outlives this panel: resident id in
    // text form to slot index.
    engine::Value& seats = roster_.host->attached(seat_map_name(site));
    if (!seats.is_object()) seats = engine::Value::object();
    // Keys of miners who have left are collected first and erased afterwards, since erasing inside
    // the loop would disturb the iteration. Without this a former miner's entry would linger and
    // decide his slot if he came back.
    std::vector<std::string> gone;
    for (const auto& [key, seat] : seats.items())
      if (std::find(ids.begin(), ids.end(), std::stoll(key)) == ids.end()) gone.push_back(key);
    for (const std::string& key : gone) seats.erase(key);
    // Remembered seats are filled before anyone else is placed, so a newcomer can't take a slot
    // that is kept. With ids 4 and 7, two slots and only 7 remembered at slot 1, 7 goes to slot 1
    // and 4 then gets slot 0. A seat out of range or already taken sends the miner to the second
    // pass.
    std::vector<std::int64_t> unseated;
    for (std::int64_t id : ids) {
      const std::int64_t seat = get_int(seats, std::to_string(id), -1);
      const ResidentRecord* p = Residents::find_resident(v, id);
      if (seat >= 0 && seat < n && occupants[std::size_t(seat)].empty() && p)
        occupants[std::size_t(seat)] = *p;
      else
        unseated.push_back(id);
    }
    for (std::int64_t id : unseated)
      for (int i = 0; i < n; ++i)
        if (occupants[std::size_t(i)].empty()) {
          // The new place is written to the map, so the next draw finds it. An id without a
          // resident record takes nothing and leaves the slot for the next one.
          if (const ResidentRecord* p = Residents::find_resident(v, id)) {
            occupants[std::size_t(i)] = *p;
            seats[std::to_string(id)] = i;
          }
          break;
        }
  } else {
    // Elsewhere slots are packed in staff order with no gaps, so a release moves the later
    // occupants forward. Staff beyond the capacity are not shown.
    for (std::size_t i = 0; i < ids.size() && i < occupants.size(); ++i)
      if (const ResidentRecord* p = Residents::find_resident(v, ids[i])) occupants[i] = *p;
  }

  // A low scene keeps its height for the slots and the pick list: at a mine the detail card
  // drops its title, and the preview is made lower everywhere.
  const bool low = roster_.host->scene_size().y < ResidentRoster::LOW;
  // The title is set in both directions, so it comes back when the scene is tall again. The name
  // check keeps some other first child from being hidden.
  if (roster_.detail && roster_.detail->child_count() > 0)
    if (auto* title = dynamic_cast<ui::Control*>(roster_.detail->child(0));
        title && title->name() == "SectionTitle")
      title->set_visible(!(low && mine()));
  // The preview panel with the live picture of the workplace and its staff.
  auto* preview = add_child(std::make_unique<ui::PanelContainer>("PostPreview"));
  preview->add_theme_stylebox_override(
      "panel", SheetKit::flat_box(SheetKit::ROW_FILL, SheetKit::ROW_EDGE, 8, {6, 6}));
  const float preview_height = low ? 90.0f : 200.0f;
  preview->set_custom_minimum_size({0, preview_height});
  // Cleared first because the host may return no picture; _update_seats then skips it.
  stage = nullptr;
  {
    const BuildingRecord* house = v.house(site);
    // The building's own kind picks the picture, and the roster's kind serves only when there is
    // no building or it names none.
    const std::string kind = house ? get_text(*house, "kind", roster_.kind) : roster_.kind;
    const int level = house ? int(get_int(*house, "level", 1)) : 1;
    const engine::Value* miners = house && mine() ? engine::find(*house, "miners") : nullptr;
    // Outside a mine, or with no miners recorded, the picture gets an empty object rather than
    // null.
    const engine::Value tools = miners && miners->is_object() ? *miners : engine::Value::object();
    if (auto picture = roster_.host->staff_stage(kind, level, occupants, int(v.day), tools)) {
      // Leaves 12 units of the panel's height free around the picture: 188 of 200, or 78 of 90 on
      // a low scene.
      picture->set_custom_minimum_size({0, preview_height - 12.0f});
      picture->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      stage = preview->add_child(std::move(picture));
    }
  }

  // Holds one button per occupant at the same index; _update_seats walks both together and relies
  // on that.
  seat_buttons.clear();
  auto* row = add_child(std::make_unique<ui::HBoxContainer>("PostSeats"));
  row->add_theme_constant_override("separation", 8);
  row->set_visible(n > 0);
  // Stays -1 when every slot is taken, which the assign button below tests.
  int first_vacant = -1;
  for (int i = 0; i < n; ++i) {
    const ResidentRecord& who = occupants[std::size_t(i)];
    const bool vacant = who.empty();
    if (vacant && first_vacant < 0) first_vacant = i;
    const std::int64_t id = vacant ? -1 : get_int(who, "id", -1);
    // The names, such as EmptyPostSlot0 or StaffedPost1, are what change_job looks up on the new
    // page to restore the focus, so both places must change together.
    auto* b = row->add_child(std::make_unique<SeatButton>(
        (vacant ? "EmptyPostSlot" : "StaffedPost") + std::to_string(i), *this, site, i, vacant));
    b->set_custom_minimum_size({96, 40});
    if (vacant) {
      b->set_text(engine::tr("POST_VACANT"));
      b->set_accessible_name("ROSTER_ADD_POST");
      b->set_tooltip_text("ROSTER_ASSIGN");
    } else {
      const std::string label = Militia::label(v, who);
      b->set_text(label);
      // The label is a finished text about a resident, not a translation key.
      b->set_auto_translate(false);
      b->set_accessible_name(line("POST_SELECT", {label}));
      b->set_tooltip_text(line("POST_SELECT", {label}));
      if (mine()) {
        const std::string pick = current_pick(id);
        // A miner with no recorded pick is drawn with the wooden one, so the icon never depends on
        // an empty id.
        b->set_icon(HudArt::item_icon(pick.empty() ? "wood_pick" : pick));
        b->set_tooltip_text(line("MINE_EQUIPPED", {label, item_name(pick)}));
      }
    }
    // A vacant slot passes -1 as its occupant, which is how slot_click tells hiring from
    // selecting.
    b->pressed.connect(b->tracker(), [this, id, i] { slot_click(id, i); });
    seat_buttons.push_back(b);
  }

  if (mine()) {
    picks = Mining::pick_options(v, site);
    pick_list = add_child(std::make_unique<ui::OptionButton>("MinerPick"));
    for (std::size_t i = 0; i < picks.size(); ++i) {
      const engine::Value& o = picks[i];
      const std::int64_t source = get_int(o, "source", Mining::PACK);
      const std::string where = source == Mining::PACK   ? engine::tr("MINE_TOOL_PACK")
                                : source == Mining::BELT ? line("MINE_TOOL_BELT", {get_int(o, "slot")})
                                                         : engine::tr("MINE_TOOL_STORE");
      pick_list->add_item(item_name(get_text(o, "item")) + "    " + where, int(i));
    }
    if (picks.empty()) {
      // The placeholder row explains the empty list and is disabled so that it can't be taken for
      // a pick; chosen_pick returns null for it.
      pick_list->add_item("ROSTER_NO_PICK", 0);
      pick_list->set_item_disabled(0, true);
      pick_list->select(0);
      SheetKit::label(this, "MINE_TOOL_GUIDE", 13, SheetKit::tone("red")[2])->set_autowrap(true);
    } else {
      pick_list->select(0);
    }
    // Another pick changes the wording and state of the assign button, for example from a swap for
    // the same item, which is disabled, to a real one.
    pick_list->item_selected.connect(tracker(), [this](int) { _update_assign_button(); });
  }

  auto* actions = add_child(std::make_unique<ui::HBoxContainer>("PostActions"));
  actions->add_theme_constant_override("separation", 8);
  auto* footer = add_child(std::make_unique<ui::HBoxContainer>("PostFooter"));
  footer->add_theme_constant_override("separation", 8);
  const bool people = v.people.is_array() && !v.people.empty();
  assign_button = nullptr;
  // A mine keeps this button even when full, because it also swaps the pick of a miner already
  // here and leads to a mine out of reach. Elsewhere it needs a vacant slot.
  if (people && (mine() || first_vacant >= 0)) {
    assign_button = SheetKit::small_button(actions, "ECON_POST_ASSIGN", [this, first_vacant] {
      if (mine())
        _mine_action(first_vacant);
      else
        slot_click(-1, first_vacant);
    }, "jade");
    assign_button->set_name("AssignSelected");
  } else if (!people) {
    SheetKit::label(actions, "ROSTER_NO_RESIDENTS_ASSIGN", 13, HudArt::MUTED);
  }
  release_button = nullptr;
  const bool staffed = std::any_of(occupants.begin(), occupants.end(),
                                   [](const ResidentRecord& r) { return !r.empty(); });
  if (staffed) {
    release_button = SheetKit::small_button(actions, "POST_RELEASE_IDLE",
                                            [this] { _release_selected(); }, "close");
    release_button->set_name("ReleaseSelected");
  }
  // Runs once both buttons are settled, as it sets the text and state of each, and through
  // _update_seats the look of the slots.
  _update_assign_button();
  if (!mine()) {
    const VlGlobalConfig& cfg = ConfigDB::cfg();
    char hours[32];
    std::snprintf(hours, sizeof hours, "%02d:00–%02d:00", int(cfg.shift_start_hour),
                  int(cfg.shift_end_hour));
    // When a full workplace has only the release button, the wage fills the free space in that row
    // and is moved in front of it. Otherwise it goes to the footer.
    ui::Label* wage = SheetKit::label(
        release_button && !assign_button ? static_cast<ui::Control*>(actions) : footer,
        line("ROSTER_RATE", {Economy::operating(v, roster_.kind)}) + "    " + hours, 13,
        HudArt::MUTED);
    wage->set_name("PostWage");
    wage->set_auto_translate(false);
    if (release_button && !assign_button) actions->move_child(wage, 0);
  }
  const BuildingRecord* house = v.house(site);
  // A site with no building counts as level 3, the top level, so no upgrade is offered for it.
  const std::int64_t level = house ? get_int(*house, "level", 1) : 3;
  if (level < 3) {
    ui::Button* up = SheetKit::small_button(footer, "POST_UPGRADE", [this] { upgrade(); });
    up->set_name("PostUpgrade");
    up->set_tooltip_text(line("ROSTER_UPGRADE_MATERIALS", {level}));
  }
  // At a top-level mine the footer has neither wage nor upgrade, and hiding it saves the gap an
  // empty row would take.
  footer->set_visible(footer->child_count() > 0);
}

// Recolours the slots and sets the release button for the current selection, without rebuilding
// anything. It expects occupants and seat_buttons from the same draw.
void PostSlots::_update_seats() {
  Village& v = roster_.sim();
  const std::int64_t chosen = roster_.selected;
  if (stage) stage->selected_id = chosen;
  for (std::size_t i = 0; i < seat_buttons.size(); ++i) {
    ui::Button* b = seat_buttons[i];
    const bool vacant = occupants[i].empty();
    const bool mine_seat = !vacant && get_int(occupants[i], "id", -1) == chosen;
    if (mine_seat) {
      SheetKit::list_button(b, true);
      b->add_theme_color_override("font_color", SheetKit::SELECTED_INK);
    } else if (vacant) {
      b->add_theme_stylebox_override("normal", SheetKit::flat_box(SheetKit::tone("jade")[0],
                                                                  SheetKit::tone("jade")[1]));
    } else {
      SheetKit::list_button(b, false);
    }
    // Overrides stay on a button between calls, so the normal ink is put back on a slot that is no
    // longer the selected one.
    if (!mine_seat) b->add_theme_color_override("font_color", HudArt::INK);
  }
  if (!release_button) return;
  // Release needs the chosen resident to hold a slot here with his card showing, and at a mine
  // also the mine to be in reach. The tooltip names whichever condition fails, the slot first.
  const bool holds = seat_of(chosen) >= 0 && roster_.card_visible(chosen);
  const bool reach = !mine() || roster_.host->in_reach(roster_.site);
  release_button->set_disabled(!holds || !reach);
  const std::string label = label_of(v, chosen);
  release_button->set_text(holds ? line("POST_RELEASE", {label}) : engine::tr("POST_RELEASE_IDLE"));
  release_button->set_tooltip_text(holds ? (reach ? line("ECON_POST_RELEASE", {label})
                                                  : engine::tr("ROSTER_APPROACH_MINE"))
                                         : engine::tr("POST_SELECT_HINT"));
}

// Brings the slots and both buttons in line with the selection. At a mine the cases are tried in
// order: out of reach, full, no pick to give, swap, appoint, and last a resident who can't be
// hired.
void PostSlots::_update_assign_button() {
  // Comes before the early return, so slots and release button are refreshed even on a page
  // without an assign button.
  _update_seats();
  if (!assign_button) return;
  Village& v = roster_.sim();
  const std::int64_t chosen = roster_.selected;
  const std::string label = label_of(v, chosen);
  const ResidentRecord* p = Residents::find_resident(v, chosen);
  const auto plain = [&] {
    const bool ok = ready();
    assign_button->set_disabled(!ok);
    assign_button->set_text(ok ? line("ECON_POST_ASSIGN", {label}) : engine::tr("ECON_POST_BUSY"));
    assign_button->set_tooltip_text(ok && p ? RosterTerms::aptitude(roster_.kind, *p)
                                            : engine::tr("ROSTER_DRAG_ASSIGN"));
  };
  if (!mine()) return plain();
  if (!roster_.host->in_reach(roster_.site)) {
    // Out of reach the button stays enabled, because pressing it then leads to the mine instead of
    // hiring; see _mine_action.
    assign_button->set_disabled(false);
    assign_button->set_text(engine::tr("MINE_VISIT"));
    assign_button->set_tooltip_text(engine::tr("ROSTER_APPROACH_MINE"));
    return;
  }
  const std::string current = current_pick(chosen);
  const engine::Value* option = chosen_pick();
  const int n = capacity(v, roster_.site, roster_.kind);
  std::string text;
  bool enabled = false;
  // Full applies only to someone not yet working here: with two slots and two miners a third is
  // turned away, while either of the two may still swap his pick.
  if (current.empty() && int(staff(v, roster_.site, roster_.kind).size()) >= n) {
    text = engine::tr("POST_MINE_FULL");
  } else if (!option) {
    text = current.empty() ? engine::tr("MINE_NEED_TOOL")
                           : line("MINE_EQUIPPED", {label, item_name(current)});
  } else if (!current.empty() && roster_.card_visible(chosen)) {
    const std::string item = get_text(*option, "item");
    // Swapping a pick for another of the same item would change nothing, so it is disabled.
    enabled = item != current;
    text = line("MINE_SWAP", {label, item_name(current), item_name(item)});
  } else if (ready()) {
    enabled = true;
    text = line("MINE_APPOINT", {label, item_name(get_text(*option, "item"))});
  } else {
    plain();
    // Replaces the hint about dragging, which plain sets, with the button's own text.
    assign_button->set_tooltip_text(assign_button->text());
    return;
  }
  assign_button->set_disabled(!enabled);
  assign_button->set_text(text);
  assign_button->set_tooltip_text(text);
}

// An occupied slot selects its resident in the list; a vacant one hires the selected resident into
// it, or tells the player what is needed first.
void PostSlots::slot_click(std::int64_t occupant, int seat) {
  Village& v = roster_.sim();
  if (occupant >= 0) {
    if (!roster_.card_of(occupant)) return;
    if (!roster_.card_visible(occupant)) {
      // A card hidden by the search or filter has to be brought back before it can be chosen and
      // scrolled to, so both are reset and applied first.
      roster_.search->set_text("");
      roster_.filter->select(0);
      roster_.apply_filter();
    }
    roster_.choose(occupant);
    roster_.scroll_to(occupant);
    return;
  }
  const auto tell = [&](const std::string& key, bool red) {
    if (!roster_.notice) return;
    roster_.notice->set_text(engine::tr(key));
    roster_.notice->add_theme_color_override("font_color",
                                             red ? SheetKit::tone("red")[2] : HudArt::INK);
    roster_.notice->show();
  };
  if (!v.people.is_array() || v.people.empty()) return tell("ROSTER_NO_RESIDENTS_ASSIGN", true);
  if (roster_.selected >= 0 && roster_.card_visible(roster_.selected))
    return assign(roster_.selected, seat);
  tell("ECON_POST_BUSY", false);
}

// A miner already here keeps his own slot while his pick is swapped; anyone else gets the first
// vacant one. This is the one caller that allows an exchange.
void PostSlots::_mine_action(int vacancy) {
  if (!roster_.host->in_reach(roster_.site))
    return roster_.host->visit_mine_post(roster_.site, roster_.selected);
  if (roster_.selected < 0 || !roster_.card_visible(roster_.selected)) return;
  const std::int64_t seat = seat_of(roster_.selected);
  change_job(roster_.selected, false, int(seat >= 0 ? seat : vacancy), true);
}

void PostSlots::_release_selected() {
  // The disabled state already holds the rules on reach and visible card, so testing it here
  // applies them to a call that doesn't come from a press.
  if (!release_button || release_button->disabled()) return;
  const std::int64_t seat = seat_of(roster_.selected);
  if (seat >= 0) change_job(roster_.selected, true, int(seat));
}

void PostSlots::upgrade() { roster_.host->open_upgrade(roster_.site); }

void PostSlots::assign(std::int64_t id, int seat) { change_job(id, false, seat, false); }

// Hires, releases or swaps a pick, then shows the outcome. Whether something happened is judged by
// comparing the village before and after, not by the message. A change leads to a new page that
// takes over the list's state; otherwise this page reloads and shows the message.
void PostSlots::change_job(std::int64_t id, bool release, int seat, bool allow_exchange) {
  ResidentRoster& r = roster_;
  Village& v = r.sim();
  ResidentRecord* person = Residents::find_resident(v, id);
  if (!person) return;
  const int before = RosterTerms::job_site(v, *person);
  std::string message;
  bool exchanged = false;
  if (mine()) {
    if (!r.host->in_reach(r.site)) {
      message = engine::tr("ROSTER_APPROACH_MINE");
    } else if (release) {
      message = Mining::release(v, r.site, id);
    } else if (const engine::Value* option = chosen_pick(); !option) {
      message = engine::tr("MINE_NEED_TOOL");
    } else {
      // Must be read before Mining::assign changes it. Without leave to exchange it stays empty,
      // so a drop asks for a plain appointment.
      const std::string replaced = allow_exchange ? current_pick(id) : std::string();
      message = Mining::assign(v, r.site, id, int(get_int(*option, "piece", -1)),
                               int(get_int(*option, "source", Mining::PACK)),
                               get_text(*option, "item"), replaced);
      // A swap leaves the job site as it was, so it needs its own test: the pick differs from the
      // old one and is not empty.
      exchanged = !replaced.empty() && current_pick(id) != replaced && !current_pick(id).empty();
      // A recorded pick is the proof that the resident works here now. The slot he was put into is
      // then remembered for the next draw, but a miner with a seat keeps it.
      if (!current_pick(id).empty()) {
        engine::Value& seats = r.host->attached(seat_map_name(r.site));
        if (!seats.is_object()) seats = engine::Value::object();
        if (!engine::has(seats, std::to_string(id))) seats[std::to_string(id)] = seat;
        Quests::mark_story_seen(v, "tip_post_assign");
      }
    }
  } else {
    const bool here = get_int(*person, "contract", -1) == r.site;
    // Economy::sign serves both directions, so a request that the contract already satisfies stops
    // here. Hiring someone who was signed in the meantime would otherwise reach the same call as
    // releasing him.
    if ((here && !release) || (!here && release)) {
      message = engine::tr("ROSTER_POST_CHANGED");
    } else {
      message = Economy::sign(v, *person, r.site);
      // The record is looked up again after the village has changed, rather than reusing the
      // earlier pointer.
      person = Residents::find_resident(v, id);
      if (!release && person && get_int(*person, "contract", -1) == r.site)
        Quests::mark_story_seen(v, "tip_post_assign");
    }
  }
  // Once the tip counts as seen, its card is taken off the page that is still mounted.
  if (!release && Quests::story_seen(v, "tip_post_assign"))
    if (ui::Control* page = r.host->register_page())
      if (engine::Node* tip = page->find_child("GuideCard_tip_post_assign")) tip->queue_free();
  person = Residents::find_resident(v, id);
  const bool took = exchanged || (person && RosterTerms::job_site(v, *person) != before);
  if (took && r.host->register_page()) {
    // Search text, filter, scroll positions and focus are read now, since describe replaces the
    // page that holds them.
    const std::string term = r.search->text();
    const int entry = r.filter->selected();
    const float list_at = r.list_scroll ? r.list_scroll->scroll_vertical() : 0.0f;
    ui::ScrollContainer* old_scroll = r.host->register_scroll();
    const float book_at = old_scroll ? old_scroll->scroll_vertical() : 0.0f;
    ui::Control* focus = gui() ? gui()->focus_owner() : nullptr;
    const bool in_text = focus && focus->is_text_entry();
    // Copied to locals because describe may destroy this panel and its roster. After that call
    // neither the members nor r may be touched.
    RosterHost* host = r.host;
    const bool freight = r.kind == "freight";
    const int site = r.site;
    if (!host->describe(message)) return;  // this page is gone now
    ui::Control* page = host->register_page();
    // The register's scroll is the new page's now (the old one goes with the old page).
    ui::ScrollContainer* book_scroll = host->register_scroll();
    auto* next = page ? page->find_named<ResidentRoster>("PostRoster") : nullptr;
    if (!next) return;
    next->filter->select(entry);
    next->search->set_text(term);
    int focus_seat = seat;
    const std::vector<std::int64_t> now = staff(v, site, next->kind);
    // Freight slots are packed in staff order, so the slot to focus is worked out anew. With staff
    // 3 and 8, releasing 3 leaves 8 in slot 0 and the vacancy at 1, which is the new staff count;
    // after a hire it is the resident's position in the list.
    if (freight) {
      if (release) {
        focus_seat = int(now.size());
      } else {
        auto at = std::find(now.begin(), now.end(), id);
        focus_seat = at == now.end() ? seat : int(at - now.begin());
      }
    }
    // After a freight hire with room left, the new page keeps the selection it made itself. In the
    // other cases the same resident stays chosen.
    const bool keep_own = !release && freight && int(now.size()) < capacity(v, site, next->kind);
    if (!keep_own) next->choose(id);
    next->apply_filter();
    // Scroll and focus are restored in a deferred call, once the current one has finished. The
    // token guards against the new page being freed before that; next and the scroll pointers are
    // read only after the check.
    if (engine::SceneTree* t = next->tree())
      t->call_deferred([alive = next->tracker().token(), next, list_at, book_scroll, book_at,
                        release, focus_seat, in_text] {
        if (alive.expired()) return;
        if (next->list_scroll) next->list_scroll->set_scroll_vertical(list_at);
        if (book_scroll) book_scroll->set_scroll_vertical(book_at);
        // A player who was typing keeps the text focus; otherwise it goes to the slot that was
        // just filled or emptied.
        if (in_text) {
          next->search->grab_focus();
          return;
        }
        const std::string name =
            (release ? "EmptyPostSlot" : "StaffedPost") + std::to_string(focus_seat);
        if (auto* slot = next->find_named<ui::Button>(name)) slot->grab_focus();
      });
    return;
  }
  // Reached when nothing changed, for example on a refusal, or when no register page is open to be
  // replaced. The roster is still alive here, so its own notice can carry the message.
  r.reload();
  if (r.notice) {
    r.notice->set_text(message);
    r.notice->show();
  }
}

}  // namespace vellmar
