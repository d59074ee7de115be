// The register's muster: the village militia with each member's guard, leave and gear controls,
// filling the team's empty gear slots in one press, and enrolling further residents.
#include <algorithm>
#include <memory>

#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/defense/militia.hpp"
#include "game/vellmar/economy/residents.hpp"
#include "game/vellmar/economy/wages.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/militia/duty_actions.hpp"
#include "game/vellmar/ui/register/register_parts.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/residents/resident_cards.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::get_int;
using engine::get_text;
using RegisterParts::line;
using RegisterParts::said;

namespace {

// Gives a copy in roster order and skips entries that are not numbers. Callers can keep the list
// while the rules change the roster itself, but it then shows the state from before the change.
std::vector<std::int64_t> roster_of(Village& sim) {
  std::vector<std::int64_t> ids;
  const engine::Value& roster = Defense::state(sim)["roster"];
  if (roster.is_array())
    for (const engine::Value& r : roster)
      if (r.is_number()) ids.push_back(engine::to_int(r));
  return ids;
}

// Reads the roster anew on each call, which lets muster ask again straight after a toggle and get
// the current answer.
bool on_roster(Village& sim, std::int64_t id) {
  const std::vector<std::int64_t> ids = roster_of(sim);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Held between 0 and 10: 3 gives three stars, 14 gives ten, a negative number an empty text.
std::string stars(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < std::clamp<std::int64_t>(n, 0, 10); ++i) s += "★";
  return s;
}

// Counts from 0 to 3; a resident with a weapon and nothing else gives 1.
int worn_slots(const ResidentRecord& p) {
  int n = 0;
  for (const char* slot : {"head", "body", "weapon"})
    if (!get_text(p, slot).empty()) ++n;
  return n;
}

// The limit day itself no longer counts as childhood: with young_until at 13, the resident is a
// child on day 12 and not on day 13.
bool is_child(const Village& sim, const ResidentRecord& p) {
  return get_int(p, "young_until") > sim.day;
}

}  // namespace

void VillageRegister::muster_page(Village& sim) {
  // 1. Tidy the roster first.
  Militia::restore(sim);
  // Read after the roster has been tidied, so the count, the full mark and the member panels all
  // rest on the same cleaned list.
  const std::vector<std::int64_t> ids = roster_of(sim);
  // At ten members this closes every candidate button below, whatever the resident's own state.
  const bool full = std::int64_t(ids.size()) >= MAX_MILITIA;
  // 2. One card for the whole muster.
  ui::VBoxContainer* card = SheetKit::card(list, {}, true);
  if (auto* shell = dynamic_cast<ui::Control*>(card->parent())) shell->set_name("MusterCard");
  ui::HBoxContainer* band =
      SheetKit::section_title(card, line("REGISTER_DEFENSE_COUNT", {std::int64_t(ids.size())}));
  if (full) SheetKit::pill(band, engine::tr("MILITIA_FULL"), "red")->set_name("MilitiaFull");
  // 3. The hours and the wage.
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  said(card,
       line("MILITIA_HOURS", {std::int64_t(cfg.shift_start_hour), std::int64_t(cfg.shift_end_hour),
                              Economy::operating(sim, "armory")}),
       13, RegisterParts::MUTED_INK)
      ->set_autowrap(true);
  // 4. Nobody in the village.
  if (!sim.people.is_array() || sim.people.empty()) {
    SheetKit::empty_state(card, "bow", engine::tr("ROSTER_NO_RESIDENTS"));
    return;
  }
  // 5. The portraits come from the register's studio.
  // 6. The members.
  if (!ids.empty()) {
    // Placed in the title band, and only when there is at least one member whose gear could be
    // filled.
    ui::Button* fill = SheetKit::small_button(band, engine::tr("MILITIA_FILL_TEAM"),
                                              [this] { fill_team(); }, "jade");
    fill->set_name("FillTeam");
    fill->set_auto_translate(false);
    auto* members = card->add_child(std::make_unique<ui::GridContainer>("Members"));
    members->set_columns(wide ? 2 : 1);
    members->add_theme_constant_override("h_separation", 8);
    members->add_theme_constant_override("v_separation", 8);
    members->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    for (const std::int64_t id : ids) {
      const ResidentRecord* p = Residents::find_resident(sim, id);
      // An id that matches no resident gets no panel, though the title's count still includes it.
      if (!p) continue;
      auto* panel = members->add_child(std::make_unique<ui::PanelContainer>("Member" + std::to_string(id)));
      SheetKit::resident_panel(panel);
      panel->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
      auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
      column->add_theme_constant_override("separation", 4);
      auto* face = column->add_child(std::make_unique<ui::HBoxContainer>("Face"));
      face->add_theme_constant_override("separation", 8);
      cards->fill(face, *p, Work::status_text(*p), line("MILITIA_SLOTS", {worn_slots(*p)}));
      auto* controls = column->add_child(std::make_unique<DutyActions>());
      // duty_view belongs to the register, not to the page, so an editor left open is still known
      // when the rebuilt page mounts new controls.
      controls->mount(sim, id, site, duty_view,
                      [this](const std::string& message) { duty_changed(message); });
    }
  }
  // 7. Everybody serves already.
  std::vector<const ResidentRecord*> others;
  for (const engine::Value& p : sim.people)
    if (!on_roster(sim, get_int(p, "id", -1))) others.push_back(&p);
  if (others.empty()) return;
  // 8. The candidates.
  SheetKit::section_title(card, engine::tr("MILITIA_CANDIDATES"), 15);
  auto* grid = card->add_child(std::make_unique<ui::GridContainer>("Candidates"));
  grid->set_columns(wide ? 2 : 1);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  grid->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  for (const ResidentRecord* p : others) {
    const std::int64_t id = get_int(*p, "id", -1);
    const bool able = Defense::eligible(sim, *p);
    // Joining needs both a free place and a resident whom Defense::eligible accepts.
    const bool open = !full && able;
    auto* button = grid->add_child(std::make_unique<ui::Button>("Muster" + std::to_string(id)));
    SheetKit::list_button(button);
    button->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    button->set_custom_minimum_size({0, 84});
    button->set_disabled(!open);
    button->set_tooltip_text(line("REGISTER_DEFENSE_ENROLL", {Militia::label(sim, *p)}));
    button->pressed.connect(button->tracker(), [this, id] { muster(id); });
    // The portrait row lies on top of the button, anchored to its whole area and inset by 8 on the
    // left and 6 at the top.
    auto* face = button->add_child(std::make_unique<ui::HBoxContainer>("Face"));
    face->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    face->set_offset(ui::SIDE_LEFT, 8);
    face->set_offset(ui::SIDE_TOP, 6);
    face->add_theme_constant_override("separation", 8);
    // Without this the row would catch the mouse and the button under it could not be pressed.
    face->set_mouse_filter(ui::MouseFilter::IGNORE);
    // A missing, zero or negative skill still shows one star.
    cards->fill(face, *p, Work::status_text(*p),
                line("ROSTER_SKILL", {stars(std::max<std::int64_t>(1, get_int(*p, "skill", 1)))}));
    std::string pill = "MILITIA_JOIN";
    // One reason is shown, in this order: a full roster, then childhood, then recovery, which
    // stands for every other refusal by Defense::eligible. A child facing a full roster reads as
    // full.
    if (!open) pill = full ? "MILITIA_FULL" : is_child(sim, *p) ? "RESIDENT_CHILD" : "RESIDENT_RECOVERING";
    SheetKit::pill(face, engine::tr(pill), open ? "jade" : "muted")->set_name("MusterState");
  }
}

// The shared ending of every muster action: it shows the message and keeps the player's place in
// the list.
void VillageRegister::duty_changed(const std::string& message) {
  // Taken before describe, which may replace the list and lose the position.
  const float at = scroll ? scroll->scroll_vertical() : 0.0f;
  describe(message);
  // The position is put back in a deferred call, once the present work is done. By then the
  // register may have been closed and freed, so the token is tested before any member is touched;
  // the order of the two conditions matters.
  if (engine::SceneTree* t = tree())
    t->call_deferred([alive = tracker().token(), this, at] {
      if (!alive.expired() && scroll) scroll->set_scroll_vertical(at);
    });
}

// Hands the rule a copy of the roster and shows its answer, whether or not any gear was given out.
void VillageRegister::fill_team() {
  if (!game) return;
  Village& sim = game->sim();
  duty_changed(Militia::fill(sim, roster_of(sim), site).message());
}

void VillageRegister::muster(std::int64_t id) {
  if (!game) return;
  Village& sim = game->sim();
  ResidentRecord* p = Residents::find_resident(sim, id);
  if (!p) return;
  // This is a toggle: called for a resident already on the roster, it asks for removal. The
  // candidate buttons pass only residents who were not on it when the page was drawn.
  Defense::toggle(sim, *p);
  // A running match refuses the change: only a resident on the roster now has joined.
  p = Residents::find_resident(sim, id);
  // Uses the resident looked up again after the toggle, so the name is not read through a pointer
  // from before the change.
  if (p && on_roster(sim, id))
    duty_changed(line("MILITIA_JOINED", {Militia::label(sim, *p)}));
  else
    duty_changed(engine::tr("MILITIA_CHANGED"));
}

}  // namespace vellmar
