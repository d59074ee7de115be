// The trail button's state and refresh, its guards and the boons' multipliers.
#include "game/vellmar/ui/range_expedition/trail_action.hpp"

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
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

TrailAction::TrailAction() : Button("TrailAction") {
  levels = TrailBoons::levels(engine::Value::object());
}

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

void TrailAction::enter(int depth) {
  route = stage && stage->sim ? Mining::enter_branch(*stage->sim, depth) : std::string();
  refresh();
}

void TrailAction::refresh() {
  // After midnight the old day's boons no longer count, even before the screen leaves.
  const engine::Value none = engine::Value::object();
  const engine::Value& data = active() ? Mining::survey(*stage->sim) : none;
  levels = TrailBoons::levels(data);
  const auto boons = data.find("boons");
  const int count = boons != data.end() && boons->is_object() ? int(boons->size()) : 0;
  set_text(engine::format(engine::tr("TRAIL_BOON_COUNT"), {count}));
  if (badge) badge->set_key(Controls::hint(Controls::key_label(engine::KEY_Q), "→", ""));
  set_visible(count > 0);
}

bool TrailAction::claimed(int depth) const {
  if (!active()) return false;
  const engine::Value& data = Mining::survey(*stage->sim);
  const auto boons = data.find("boons");
  return boons != data.end() && boons->is_object() && boons->contains(std::to_string(depth));
}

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

bool TrailAction::_still_open(const ui::Control* panel, int depth) const {
  if (!active() || stage->depth != depth || !panel || !stage->dialogue) return false;
  if (!panel->visible() || panel->parent() != stage->dialogue) return false;
  if (panel->is_queued_for_deletion() || stage->dialogue->closing()) return false;
  return true;
}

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

}  // namespace vellmar
