// The resident dossier: the first household's offer when nobody lives in the village, else the
// chosen resident's name field, militia controls, errands, portrait and tags, vitals, worn gear and
// the way to the fitting window and the duty record; renaming one resident or the namesakes.
#include "game/vellmar/ui/people/resident_dossier.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/line_edit.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/vl_global_config.hpp"
#include "game/vellmar/prosperity/prosperity.hpp"
#include "game/vellmar/ui/kit/economy_help.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/militia/duty_actions.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"
#include "game/vellmar/ui/residents/roster_host.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar::ResidentDossier {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;

namespace {

constexpr ui::vec2 BUST{72, 80};
// These are the field names in the resident's record. SLOT_TITLES runs parallel to them, so both
// arrays must keep the same order and length.
constexpr const char* SLOTS[3] = {"head", "body", "weapon"};
constexpr const char* SLOT_TITLES[3] = {"ROSTER_HEAD", "ROSTER_BODY", "ROSTER_WEAPON"};

std::string line(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) {
  return engine::format(engine::tr(key), args);
}

std::string item_name(const std::string& item) {
  // An item without an entry, or with an empty name, is shown by its id.
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

std::string stars(std::int64_t n) {
  std::string s;
  // The count is held between 0 and 10: 3 gives three stars, 14 gives ten, and a negative number
  // gives an empty string.
  for (std::int64_t i = 0; i < std::clamp<std::int64_t>(n, 0, 10); ++i) s += "★";
  return s;
}

// An hour of the day (a real) as "8:30".
std::string clock_text(double hour) {
  // Rounds to whole minutes within one day: 8.5 becomes 510 and reads 8:30, 25.25 reads 1:15, and
  // negative hours read 0:00. The second modulo below catches rounding up to midnight, where
  // 23.999 gives 1440 minutes and must read 0:00, not 24:00.
  const int minutes = int(std::lround(std::fmod(std::max(0.0, hour), 24.0) * 60.0));
  return engine::format("%d:%02d", {minutes / 60 % 24, minutes % 60});
}

// Leading and trailing blanks off, the ideographic space among them.
std::string trimmed(std::string text) {
  // Both helpers return the number of bytes to cut, 0 when there is nothing left to trim, which
  // ends the loops below. They hold text by reference and so see it shrink with each cut.
  const auto blank_at_end = [&text] {
    if (text.empty()) return std::size_t(0);
    const char c = text.back();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return std::size_t(1);
    // The ideographic space takes three bytes in UTF-8. The size test comes first because size() -
    // 3 would wrap around on a shorter text.
    return text.size() >= 3 && text.compare(text.size() - 3, 3, "\u3000") == 0 ? std::size_t(3)
                                                                               : std::size_t(0);
  };
  const auto blank_at_start = [&text] {
    if (text.empty()) return std::size_t(0);
    const char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return std::size_t(1);
    // No size test is needed here: compare() shortens its range to the text, and a shorter text
    // cannot equal the three bytes.
    return text.compare(0, 3, "\u3000") == 0 ? std::size_t(3) : std::size_t(0);
  };
  while (std::size_t n = blank_at_end()) text.erase(text.size() - n);
  while (std::size_t n = blank_at_start()) text.erase(0, n);
  return text;
}

ui::Label* caption(ui::Control* parent, const std::string& text, float points = 14,
                   engine::Color ink = HudArt::INK) {
  ui::Label* l = SheetKit::label(parent, text, points, ink);
  // The text arrives translated, or holds names, so it must not be looked up as a key again.
  l->set_auto_translate(false);
  l->set_autowrap(true);
  return l;
}

// The first household's offer, or why nothing is shown.
void draw_without_resident(ResidentRoster& page, ui::Control* pane) {
  Village& v = page.sim();
  RosterHost* host = page.host;
  // People live here but none is chosen or found, so the household offer does not apply.
  if (v.people.is_array() && !v.people.empty()) {
    SheetKit::empty_state(pane, "home", "ROSTER_NO_MATCH");
    return;
  }
  if (!host->household_ready()) {
    SheetKit::label(pane, "ROSTER_NO_RESIDENTS", 14, HudArt::MUTED)->set_name("DossierEmpty");
    return;
  }
  caption(pane, engine::tr("HOUSEHOLD_OFFER"), 15)->set_name("HouseholdOffer");
  bool ordered = false;
  if (v.orders.is_array())
    for (const engine::Value& order : v.orders) ordered |= get_text(order, "kind") == "home";
  // The offer has three forms: a standing home in an open settlement lets the household stay, a
  // home on order shows a note, and otherwise the player is sent to place one. The button to put
  // it off until tomorrow follows in all three.
  if (engine::get_bool(v.player, "settlement_open") && !v.sites("home").empty()) {
    SheetKit::small_button(pane, "HOUSEHOLD_STAY", [host] {
      Village& sim = host->sim();
      Economy::arrive_resident(sim);
      // The arrival may bring nobody, so the list is checked again. In that case a tip says so and
      // the book stays open.
      if (!sim.people.is_array() || sim.people.empty())
        host->show_tip(engine::tr("HOUSEHOLD_ROAD"));
      else
        host->close_book();
    }, "jade")->set_name("HouseholdStay");
  } else if (ordered) {
    caption(pane, engine::tr("JOURNAL_WORK_SITE"), 14, HudArt::MUTED)->set_name("HouseholdSite");
  } else {
    SheetKit::small_button(pane, "HOUSEHOLD_PLACE", [host] {
      host->sim().player["first_household_invited"] = true;
      host->choose_building("home");
    }, "jade")->set_name("HouseholdPlace");
  }
  SheetKit::small_button(pane, "HOUSEHOLD_TOMORROW", [host] {
    Village& sim = host->sim();
    // On day 4 this stores 5. The invitation is marked as made here too, just as when the player
    // goes to place a home.
    sim.player["household_return_day"] = sim.day + 1;
    sim.player["first_household_invited"] = true;
    host->close_book();
  })->set_name("HouseholdTomorrow");
}

// The errands card: the last delivery, the running errand, or the two errand buttons.
void draw_errands(ResidentRoster& page, ui::Control* pane, const ResidentRecord& person) {
  Village& v = page.sim();
  RosterHost* host = page.host;
  const std::int64_t id = get_int(person, "id", -1);
  ui::VBoxContainer* card = SheetKit::card(pane, "SHORT_GATHER_TITLE");
  card->parent_control()->set_name("Errands");
  // The receipt is kept on the player and not on the resident, so the same delivery line shows
  // whoever is chosen. It can stand above either the running errand or the buttons.
  const engine::Value* receipt = engine::find(v.player, "short_gather_receipt");
  if (receipt && receipt->is_object()) {
    const engine::Value* site = engine::find(*receipt, "site");
    const std::string item = get_text(*receipt, "item");
    // The building may be gone since the delivery, so the line is left out unless the site is a
    // whole number, the house is found and it has a grid. The amount shown is what the house
    // stores now.
    const BuildingRecord* house =
        site && engine::is_whole(*site) ? v.house(int(engine::to_int(*site))) : nullptr;
    const engine::Value* grid = house ? engine::find(*house, "grid") : nullptr;
    if (grid && grid->is_object() && !item.empty())
      caption(card, line("SHORT_GATHER_BALANCE",
                         {Catalog::building_name(*house), item_name(item), stored(*house, item)}),
              13, HudArt::MUTED)
          ->set_name("ErrandBalance");
  }
  // Holds the id of the item being gathered. While it is set, no new errand is offered.
  const std::string running = get_text(person, "short_gather");
  if (!running.empty()) {
    caption(card, line("SHORT_GATHER_ACTIVE", {item_name(running)}))->set_name("ErrandActive");
    return;
  }
  ui::Control* title = card->child_count() > 0 ? dynamic_cast<ui::Control*>(card->child(0)) : nullptr;
  EconomyHelp::add(card, engine::tr("SHORT_GATHER_HINT"), title);
  auto* buttons = card->add_child(std::make_unique<ui::HBoxContainer>("ErrandButtons"));
  buttons->add_theme_constant_override("separation", 8);
  struct Errand {
    const char* item;
    const char* title;
    ui::Button* button;
    std::string reason;
  };
  Errand errands[2] = {{"wood", "SHORT_GATHER_WOOD", nullptr, {}},
                       {"rock", "SHORT_GATHER_ROCK", nullptr, {}}};
  bool busy = false;
  for (Errand& e : errands) {
    // An empty reason means the errand can start; otherwise it is a translation key, used for the
    // tooltip and the lines below.
    e.reason = Residents::short_gather_error(v, &person, e.item);
    busy |= e.reason == "SHORT_GATHER_BUSY";
    // Copied for the handler, because the errands array is gone by the time the button is pressed.
    const std::string item = e.item;
    e.button = SheetKit::small_button(buttons, e.title, [&page, host, id, item] {
      // Things may have changed since the buttons were drawn, so the start itself can still be
      // refused. The detail is then shown again instead of closing the book.
      if (Residents::start_short_gather(host->sim(), id, item)) {
        host->close_book();
        host->show_tip(line("SHORT_GATHER_ACTIVE", {item_name(item)}));
      } else {
        page.show_detail();
      }
    });
    e.button->set_name(std::string("Errand_") + e.item);
    e.button->set_icon(HudArt::item_icon(e.item));
    e.button->set_disabled(!e.reason.empty());
    if (!e.reason.empty()) e.button->set_tooltip_text(engine::tr(e.reason));
  }
  // One busy answer hides both buttons; the refusal line below still tells why.
  buttons->set_visible(!busy);
  // Two different refusals are told apart by the errand's title, as "title (reason)". A shared
  // reason appears once without a title, and so does the reason when just one errand is refused.
  const bool differ = !errands[0].reason.empty() && !errands[1].reason.empty() &&
                      errands[0].reason != errands[1].reason;
  std::set<std::string> told;
  for (const Errand& e : errands) {
    if (e.reason.empty() || !told.insert(e.reason).second) continue;
    const std::string why = engine::tr(e.reason);
    caption(card, differ ? engine::tr(e.title) + " (" + why + ")" : why, 13,
            SheetKit::tone("red")[2])
        ->set_name("ErrandRefusal");
  }
}

void draw_resident(ResidentRoster& page, ui::Control* pane, const ResidentRecord& person) {
  Village& v = page.sim();
  RosterHost* host = page.host;
  const std::int64_t id = get_int(person, "id", -1);
  // 1. The name.
  auto* name_row = pane->add_child(std::make_unique<ui::HBoxContainer>("NameRow"));
  name_row->add_theme_constant_override("separation", 8);
  auto* field = name_row->add_child(std::make_unique<ui::LineEdit>("ResidentRename"));
  field->set_max_length(NAME_LIMIT);
  field->set_text(get_text(person, "name"));
  field->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  field->set_accessible_name("ROSTER_RENAME");
  field->text_submitted.connect(field->tracker(),
                                [&page, field](const std::string&) { rename_resident(page, field); });
  SheetKit::small_button(name_row, "ROSTER_RENAME", [&page, field] {
    rename_resident(page, field);
  })->set_name("RenameResident");
  // 2. The militia controls, for the resident's own post or the first armory.
  auto* duty = pane->add_child(std::make_unique<DutyActions>());
  duty->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  duty->mount(v, id, -1, page.duty_view,
              [&page](const std::string& message) { duty_changed(page, message); });
  // 3. The banner.
  page.feedback = SheetKit::banner(pane);
  // Shows the message that duty_changed left before the reload, then clears it so that the next
  // draw starts with an empty banner. page.feedback is replaced on each draw and also serves the
  // empty-name notice in rename_resident.
  SheetKit::set_banner(page.feedback, page.feedback_text);
  page.feedback_text.clear();
  // 4. The mine's posts.
  const std::vector<int> mines = v.sites("mine");
  const int job = Militia::job(v, person);
  // Offered to residents without a job and to those at the first mine, which is where the button
  // leads.
  if (!mines.empty() && (job < 0 || job == mines.front())) {
    const int mine = mines.front();
    SheetKit::small_button(pane, "BUILD_MINERS", [host, mine, id] {
      host->visit_mine_post(mine, id);
    })->set_name("VisitMinePost");
  }
  // 5. Guard duty.
  if (engine::has(person, "guard_site")) {
    auto* pills = pane->add_child(std::make_unique<ui::HBoxContainer>("GuardPills"));
    pills->add_theme_constant_override("separation", 6);
    const VlGlobalConfig& cfg = ConfigDB::cfg();
    SheetKit::pill(pills,
                   line("ROSTER_DUTY_HOURS",
                        {clock_text(cfg.shift_start_hour), clock_text(cfg.shift_end_hour)}),
                   "muted");
    SheetKit::pill(pills, line("ROSTER_RATE", {Economy::operating(v, "armory")}), "amber");
  }
  // 6. Errands.
  draw_errands(page, pane, person);
  // 7. The portrait, the label and the three tags.
  auto* head = pane->add_child(std::make_unique<ui::HBoxContainer>("DossierHead"));
  head->add_theme_constant_override("separation", 12);
  // The studio is optional; without it the words stand alone.
  if (page.studio) page.studio->add_portrait(head, id, BUST);
  auto* words = head->add_child(std::make_unique<ui::VBoxContainer>("DossierWords"));
  words->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  caption(words, Militia::label(v, person), 22)->set_name("DossierLabel");
  auto* tags = words->add_child(std::make_unique<ui::HFlowContainer>("DossierTags"));
  tags->add_theme_constant_override("h_separation", 6);
  tags->add_theme_constant_override("v_separation", 4);
  const std::string trait = get_text(person, "trait");
  // A missing or lower skill counts as 1. Skill 3 shows three stars and 36 in the tip; skill 12
  // still shows ten stars, but the tip gives 144.
  const std::int64_t skill = std::max<std::int64_t>(1, get_int(person, "skill", 1));
  // A trait the catalog has no name for gets no tag.
  if (!Catalog::trait_name(trait).empty())
    SheetKit::pill(tags, Catalog::trait_name(trait), "jade", engine::tr(trait_tip(trait)))
        ->set_name("TraitTag");
  SheetKit::pill(tags, line("ROSTER_SKILL", {stars(skill)}), "amber",
                 line("ROSTER_SKILL_TIP", {stars(skill), skill * 12}))
      ->set_name("SkillTag");
  SheetKit::pill(tags, engine::tr(RosterTerms::title_for(v, person)), "muted",
                 line("ROSTER_CURRENT_STATUS", {Work::status_text(person)}) + "\n" +
                     engine::tr(job < 0 ? "ROSTER_ASSIGN_HINT" : "ROSTER_SHIFT_HINT"))
      ->set_name("PostTag");
  // 8. Vitals and earnings.
  auto* vitals = pane->add_child(std::make_unique<ui::HFlowContainer>("DossierVitals"));
  vitals->add_theme_constant_override("h_separation", 6);
  vitals->add_theme_constant_override("v_separation", 4);
  SheetKit::pill(vitals,
                 engine::tr("VITAL_HEALTH") + " " +
                     std::to_string(std::lround(engine::get_real(person, "hp", 100.0))),
                 "jade");
  SheetKit::pill(vitals, line("ROSTER_VITAL_FOOD", {std::lround(engine::get_real(person, "hunger"))}),
                 "amber");
  SheetKit::pill(vitals, line("ROSTER_VITAL_MOOD", {std::lround(engine::get_real(person, "mood"))}),
                 "amber");
  SheetKit::pill(vitals, line("GOV_EARNINGS", {get_int(person, "earnings")}), "muted");
  // 9. Worn gear.
  SheetKit::label(pane, "ROSTER_EQUIPMENT", 15)->set_name("DossierEquipment");
  auto* worn = pane->add_child(std::make_unique<ui::HBoxContainer>("DossierWorn"));
  worn->add_theme_constant_override("separation", 8);
  for (int i = 0; i < 3; ++i) {
    const std::string item = get_text(person, SLOTS[i]);
    auto* tile = worn->add_child(std::make_unique<ui::VBoxContainer>(std::string("Worn_") + SLOTS[i]));
    tile->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    tile->set_mouse_filter(ui::MouseFilter::PASS);
    const std::string slot = engine::tr(SLOT_TITLES[i]);
    // An empty slot names the slot alone, a filled one the slot and the item.
    tile->set_tooltip_text(item.empty() ? line("ROSTER_EQUIP_EMPTY", {slot})
                                        : line("ROSTER_EQUIPPED_ITEM", {slot, item_name(item)}));
    SheetKit::label(tile, SLOT_TITLES[i], 12, HudArt::MUTED);
    SheetKit::icon_tile(tile, item, 44, 32, item.empty());
    ui::Label* name = SheetKit::label(tile, item.empty() ? engine::tr("PACK_EMPTY_SLOT") : item_name(item), 13);
    name->set_auto_translate(false);
    name->set_name("ItemName");
  }
  // 10. The fitting window and the duty record.
  auto* actions = pane->add_child(std::make_unique<ui::HBoxContainer>("DossierActions"));
  actions->add_theme_constant_override("separation", 8);
  SheetKit::small_button(actions, "GOV_INSPECT_KIT", [host, id] { host->show_fitting(id); })
      ->set_name("InspectKit");
  SheetKit::small_button(actions, "ROSTER_DUTY_RECORD", [host, id] { host->open_duty_record(id); })
      ->set_name("DutyRecord");
}

}  // namespace

// Returns a translation key, not text. A trait not listed here gets the general tip, so a new
// trait needs its own line to be explained.
std::string_view trait_tip(std::string_view trait) {
  if (trait == "farming") return "ROSTER_FARMING_TIP";
  if (trait == "crafting") return "ROSTER_CRAFTING_TIP";
  if (trait == "hauling") return "ROSTER_HAULING_TIP";
  if (trait == "archery") return "ROSTER_ARCHERY_TIP";
  if (trait == "sturdy") return "ROSTER_STURDY_TIP";
  return "ROSTER_TRAIT_TIP";
}

void draw_dossier(ResidentRoster& page) {
  if (!page.detail || !page.host) return;
  const ResidentRecord* person =
      page.selected >= 0 ? Residents::find_resident(page.sim(), page.selected) : nullptr;
  // The pane is added without emptying page.detail, so the caller has to clear it first or the
  // dossiers would stack.
  auto* pane = page.detail->add_child(std::make_unique<ui::VBoxContainer>("Dossier"));
  pane->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  pane->add_theme_constant_override("separation", 8);
  if (!person)
    draw_without_resident(page, pane);
  else
    draw_resident(page, pane, *person);
}

void duty_changed(ResidentRoster& page, const std::string& message) {
  // The studio must forget the resident before the reload, so that the portrait is made anew.
  if (page.studio && page.selected >= 0) page.studio->forget(page.selected);
  // The message is stored rather than shown, because the reload builds a new banner and
  // draw_resident fills it from here.
  page.feedback_text = message;
  page.reload();
}

void rename_resident(ResidentRoster& page, ui::LineEdit* field) {
  // A redraw can take the field out of the tree while a handler still holds it; its text is then
  // ignored.
  if (page.selected < 0 || !field || !field->is_inside_tree()) return;
  ResidentRecord* person = Residents::find_resident(page.sim(), page.selected);
  if (!person) return;
  const std::string name = trimmed(field->text());
  if (name.empty()) {
    // Writes to the banner directly without a reload, so the field is not rebuilt.
    SheetKit::set_banner(page.feedback, engine::tr("ROSTER_NAME_REQUIRED"));
    return;
  }
  (*person)["name"] = name;
  (*person)["named_by_player"] = true;
  // A name another resident already bears is accepted here; organize() deals with namesakes.
  duty_changed(page, line("ROSTER_RENAMED", {name}));
}

void organize(ResidentRoster& page) {
  if (!page.organize || !page.host) return;
  Village& v = page.sim();
  // Renaming takes two presses: the first puts the number of duplicates into the button's
  // question, the second carries it out.
  if (!page.organize_pending) {
    page.organize_pending = true;
    page.organize->set_text(line("MILITIA_NAMES_CONFIRM", {Militia::duplicate_names(v)}));
    return;
  }
  // The second argument makes the call rename instead of just counting, and the number returned
  // goes into the banner through duty_changed.
  const std::int64_t renamed = Militia::duplicate_names(v, true);
  duty_changed(page, line("MILITIA_RENAMED", {renamed}));
}

}  // namespace vellmar::ResidentDossier
