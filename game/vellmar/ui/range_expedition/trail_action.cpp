// The trail button's state and refresh, its guards and the boons' multipliers.
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

#include <cctype>
#include <cstdio>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/trail_choices.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

// Ranks are filled from an empty record, so bonus() has a table to look in before the first
// refresh().
TrailAction::TrailAction() : Button("TrailAction") {
  levels = TrailBoons::levels(engine::Value::object());
}

// The text is set already translated by refresh(), hence auto-translation is off. The button
// starts hidden and only refresh() shows it, once a boon is held. Watching the controls reruns
// refresh(), which renews the key shown on the badge.
void TrailAction::setup(RangeExpedition& owner_stage) {
  stage = &owner_stage;
  set_name("TrailAction");
  set_focus_mode(ui::FocusMode::NONE);
  set_custom_minimum_size({0.0f, 42.0f});
  HudArt::dress_gold_button(this);
  add_theme_font_size_override("font_size", 15);
  set_auto_translate(false);
  badge = ShortcutBadge::mount(this);
  pressed.connect(tracker(), [this] { open_choices(); });
  Controls::watch(*this, [this] { refresh(); });
  hide();
}

bool TrailAction::active() const {
  return stage && !stage->ended && stage->depth > 0 && stage->sim && stage->day == stage->sim->day;
}

// Without a stage or a simulation the route is the empty string. refresh() still runs then and
// hides the button.
void TrailAction::enter(int depth) {
  route = stage && stage->sim ? Mining::enter_branch(*stage->sim, depth) : std::string();
  refresh();
}

void TrailAction::refresh() {
  // After midnight the old day's boons no longer count, even before the screen leaves.
  const engine::Value none = engine::Value::object();
  const engine::Value& data = active() ? Mining::survey(*stage->sim) : none;
  // levels is a cache that bonus() and both panels read. Whatever changes the day's boons must
  // call refresh() afterwards, as _take() does, or the multipliers keep the old ranks.
  levels = TrailBoons::levels(data);
  const auto boons = data.find("boons");
  // A missing or malformed boons entry counts as zero, which hides the button.
  const int count = boons != data.end() && boons->is_object() ? int(boons->size()) : 0;
  set_text(engine::format(engine::tr("TRAIL_BOON_COUNT"), {count}));
  if (badge) badge->set_key(Controls::hint(Controls::key_label(engine::KEY_Q), "→", ""));
  set_visible(count > 0);
}

bool TrailAction::claimed(int depth) const {
  if (!active()) return false;
  const engine::Value& data = Mining::survey(*stage->sim);
  const auto boons = data.find("boons");
  // The boons object is keyed by the floor's depth as text: the chest of floor 3 counts as claimed
  // once the key "3" exists.
  return boons != data.end() && boons->is_object() && boons->contains(std::to_string(depth));
}

// Has side effects when it succeeds: the held action is cancelled and the click walk cleared.
// Callers therefore test their cheaper conditions first and call it last, so a refused opening
// leaves the hero's movement alone. A true result also proves, through active(), that stage and
// its sim are set.
bool TrailAction::opening_guard() {
  if (!active()) return false;
  if (stage->dialogue_visible()) return false;
  if (VillageScene* g = stage->game) {
    if (g->travel_fan && g->travel_fan->visible()) return false;
    if (g->fishing_panel && g->fishing_panel->visible()) return false;
    if (!g->tab.empty()) return false;
    if (g->atlas_overlay) return false;
  }
  stage->cancel_held_action();
  stage->click_walk.clear();
  return true;
}

// Checked again when a choice arrives, because the day, the floor or the dialogue may have changed
// since the panel opened. active() comes first since the later tests dereference stage.
bool TrailAction::_still_open(const ui::Control* panel, int depth) const {
  if (!active() || stage->depth != depth || !panel || !stage->dialogue) return false;
  if (!panel->visible() || panel->parent() != stage->dialogue) return false;
  if (panel->is_queued_for_deletion() || stage->dialogue->closing()) return false;
  return true;
}

// Returns 0 while the trail is inactive, which turns the percentage multipliers into exactly 1 and
// the reach into BASE_REACH. A total of 12 gives speed() 1.12 and effort() 0.88.
double TrailAction::bonus(std::string_view key) const {
  if (!active()) return 0.0;
  return TrailBoons::total(key, int(engine::get_int(levels, std::string(key))));
}

double TrailAction::speed() const { return 1.0 + 0.01 * bonus("stride"); }
double TrailAction::effort() const { return 1.0 - 0.01 * bonus("effort"); }
double TrailAction::reach() const { return BASE_REACH + bonus("reach"); }
double TrailAction::dodge_delay() const { return 1.0 - 0.01 * bonus("dodge"); }
double TrailAction::dodge_safe() const { return bonus("grace"); }
double TrailAction::hurt_safe() const { return bonus("resolve"); }
double TrailAction::stagger() const { return 1.0 - 0.01 * bonus("steady"); }
double TrailAction::guard() const { return 1.0 - 0.01 * bonus("guard"); }
double TrailAction::charge_rate() const { return 1.0 + 0.01 * bonus("draw"); }
double TrailAction::melee_effort() const { return 1.0 - 0.01 * bonus("melee_cost"); }
double TrailAction::bow_effort() const { return 1.0 - 0.01 * bonus("bow_cost"); }

// The parts are added as doubles and cut to an integer once at the end, so fractions can add up:
// 1.5 and 1.5 give 3, not 2. finisher and dash count only for melee, charged only for arrows, boss
// for both.
int TrailAction::hit_bonus(bool melee, bool finisher, bool dash, bool charged, bool boss) const {
  double sum = 0.0;
  if (boss) sum += bonus("boss");
  if (melee) {
    sum += bonus("edge");
    if (finisher) sum += bonus("finisher");
    if (dash) sum += bonus("rush");
  } else {
    sum += bonus("arrow");
    if (charged) sum += bonus("charged");
  }
  return int(sum);
}

// --- The boon cards ------------------------------------------------------------------------

std::string TrailAction::total_text(double total) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", total);
  std::string text = buffer;
  // Zeros are dropped only behind a decimal point, so a text without one keeps its digits. 12.50
  // becomes "12.5", 3.00 becomes "3", and a tiny negative value printed as "-0.00" ends as "0".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

BoonCardRecord TrailAction::_card(std::string_view key, int rank) const {
  std::string upper(key);
  // The cast matters because toupper is undefined for negative char values. The key "melee_cost"
  // leads to TRAIL_GIFT_MELEE_COST_NAME and TRAIL_BOON_MELEE_COST.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  BoonCardRecord card;
  card.key = std::string(key);
  card.rank = rank;
  card.title = engine::tr("TRAIL_GIFT_" + upper + "_NAME");
  card.hint = engine::format(engine::tr("TRAIL_BOON_" + upper),
                             {total_text(TrailBoons::total(key, rank))});
  card.text = card.title + "  " + card.hint;
  return card;
}

TrailChoices* TrailAction::panel() const { return dynamic_cast<TrailChoices*>(panel_.get()); }

void TrailAction::open_chest() {
  if (!stage || !stage->dialogue || !stage->can_open_chest() || !opening_guard()) return;
  const int depth = stage->depth;
  const std::vector<std::string> offer = TrailBoons::offers(Mining::survey(*stage->sim), depth);
  // Tested before the panel is added, so an offer of another size leaves no empty panel in the
  // dialogue.
  if (offer.size() != 3) return;
  auto* made = stage->dialogue->add_child(std::make_unique<TrailChoices>());
  std::vector<BoonCardRecord> cards;
  for (const std::string& key : offer) {
    // The card shows the rank the boon would have after taking it: a boon held at rank 1 is
    // offered as rank 2, and one not yet held as rank 1.
    BoonCardRecord card = _card(key, int(engine::get_int(levels, key)) + 1);
    card.action = [this, key, depth, made] { _take(key, depth, made); };
    cards.push_back(std::move(card));
  }
  panel_ = made;
  made->present(*stage->dialogue, cards, false);
}

void TrailAction::_take(const std::string& key, int depth, TrailChoices* offer_panel) {
  if (!_still_open(offer_panel, depth) || !stage->can_open_chest()) return;
  // A refused claim returns here with the panel still open and nothing changed on the screen.
  if (!TrailBoons::claim(Mining::survey(*stage->sim), depth, key)) return;
  stage->dialogue->dismiss();
  refresh();
  stage->on_chest_claimed();
  // No +1 here, unlike in open_chest(): refresh() has already reread the ranks, so levels includes
  // the boon just claimed.
  const BoonCardRecord card = _card(key, int(engine::get_int(levels, key)));
  stage->show_note(card.text + "\n" + engine::tr("TRAIL_BOON_DURATION"));
}

void TrailAction::open_choices() {
  // visible() doubles as the test for held boons, since refresh() shows the button only when there
  // is at least one. A shortcut pressed while it is hidden does nothing.
  if (!stage || !stage->dialogue || !visible() || !opening_guard()) return;
  std::vector<BoonCardRecord> cards;
  for (const TrailBoons::Boon& boon : TrailBoons::STEP) {
    const int rank = int(engine::get_int(levels, std::string(boon.key)));
    // These cards carry no action; the list is for reading, in the order of TrailBoons::STEP.
    if (rank > 0) cards.push_back(_card(boon.key, rank));
  }
  auto* made = stage->dialogue->add_child(std::make_unique<TrailChoices>());
  panel_ = made;
  made->present(*stage->dialogue, cards, true);
}

}  // namespace vellmar
