// The village's answers to the touch layer: whether only the pointer menu may act, the touch
// context, which touch buttons show, the tool button's caption, the meal belt, and zoom.
#include <algorithm>

#include "engine/input/keys.hpp"
#include "engine/ui/control.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/supply/station_queries.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Answers what the touch layer may show or do by testing the scene's screens in a fixed order,
// where the first match decides. The context names the kind of place the player is in, and the
// cast button, the meal toolbar and the tool caption build on it. The zoom question also guards
// the zoom action, which then picks its target in nearly the same order of screens. A new screen
// therefore has to be placed with care in several of these chains, ahead of the states it covers.
bool shown(const engine::ui::Control* c) { return c != nullptr && c->visible(); }

// The length is compared first because the subtraction is unsigned: "hoe" against "scythe" would
// otherwise wrap to a huge offset.
bool ends_with(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Membership in the energy table is the whole test, so an item without an entry there never gets
// the eating caption.
bool is_food(const std::string& item) { return Rural::FOOD_ENERGY.contains(item); }

}  // namespace

// The pointer points at the map unless a pad plays without its virtual pointer.
bool VillageScene::pointer_live() const {
  return game::Controls::mode() != game::Controls::PAD ||
         game::Controls::state().pad_pointer_active;
}

bool VillageScene::farm_ripe_at(int plot) const {
  // A negative id means no farm at the plot. That and a missing house both end as not ripe.
  const int farm = farm_at(*sim_, plot);
  const engine::Value* field = farm >= 0 ? sim_->house(farm) : nullptr;
  return field != nullptr && Crops::ripe(*field);
}

// True means that only the pointer may act. The order carries meaning: the fan and the mailbox
// beat everything, and the court walk beats the rules below it.
bool VillageScene::pointer_only_menu() const {
  if (shown(travel_fan)) return true;
  if (shown(mailbox_view)) return true;
  const bool covered = manor_stage && manor_stage->visible();
  // Returns early so that the later rules cannot take the controls away during the walk. Once
  // speech shows, this test fails and the next one answers true.
  if (covered && manor_stage->mode == "court" && manor_stage->prologue.walking &&
      !manor_stage->speech->visible())
    return false;
  if (opening_playing() ||
      (covered && (manor_stage->speech->visible() || manor_stage->mode == "bed_rest")))
    return true;
  if (!tab.empty() || atlas_overlay || return_choice_ || (control_guide && control_guide->opened) ||
      battle_report)
    return true;
  // The watch decides alone here, so neither the expedition nor the town is asked. Without a road
  // it is the battle screen, which is all pointer.
  if (coastal_watch) {
    return !coastal_watch->road || coastal_watch->road->panel_shown() || shown(fishing_panel);
  }
  if (expedition_book_open()) {
    // Depth 0 or less is the stop at the mine, which is worked as a menu. On a floor, dialogue, an
    // ended run or the fishing panel bring the menu back.
    return expedition->depth <= 0 || expedition->dialogue_visible() || expedition->ended ||
           shown(fishing_panel);
  }
  return has_world_modal() || (town && town->visible && town->controls_blocked());
}

// A visible court outranks a chosen tool, and a tool outranks the expedition. An expedition at
// depth 0 matches no floor rule and ends as "village" unless the town, the manor or the coast
// applies.
std::optional<std::string> VillageScene::touch_context() const {
  if (manor_stage && manor_stage->visible() && manor_stage->mode == "court") return "roam";
  if (!tool_.empty()) return "build";
  if (expedition_book_open() && expedition->depth > 0) return "expedition";
  if ((town && town->visible) || player_inside_manor() || coastal_watch) return "roam";
  return "village";
}

std::optional<bool> VillageScene::touch_has_roll() const {
  return expedition_book_open() && expedition->depth > 0;
}

std::optional<bool> VillageScene::touch_has_flip() const {
  return !tool_.empty() && can_flip_building();
}

std::optional<bool> VillageScene::touch_has_menu() const {
  return !play_opening_on_mount && !opening_playing();
}

std::optional<bool> VillageScene::touch_has_cast() const {
  if (equipped_item() != "fishing_rod") return false;
  // The expedition is excluded because the town's visible flag may still be set beneath it. Inside
  // a town room the rod is refused.
  if (town && town->visible && !expedition_book_open()) return !town->room;
  if (coastal_watch) return coastal_watch->road && !coastal_watch->road->panel_shown();
  // A chosen building tool makes the context "build", so the rod cannot be cast while placing.
  const std::string context = touch_context().value_or("village");
  return context == "village" || context == "expedition";
}

std::optional<bool> VillageScene::touch_has_zoom() const {
  if (shown(mailbox_view)) return false;
  if (game_paused() || return_choice_ || (control_guide && control_guide->opened) || battle_report)
    return false;
  if (shown(travel_fan) || shown(fishing_panel) || !tab.empty() || atlas_overlay) return false;
  // The open expedition settles the answer here, and the screens below are not consulted. Depth 0
  // has no camera to zoom.
  if (expedition_book_open())
    return expedition->depth > 0 && !expedition->ended && !expedition->dialogue_visible();
  if (coastal_watch && coastal_watch->road) {
    const auto& road = *coastal_watch->road;
    // Zoom waits while the road is on its way back, and landing_time has to be below zero. A value
    // of 0 already refuses it.
    return !road.returning && road.landing_time < 0 && !road.panel_shown() &&
           !has_world_modal(true);
  }
  if (coastal_watch) {
    // An intro_time of 0 or more still counts as the intro, so it has to fall below zero before
    // zoom is offered.
    return !coastal_watch->curtain_shown() && !coastal_watch->inspector_shown() &&
           coastal_watch->intro_time < 0 && !has_world_modal(true);
  }
  if (manor_stage && manor_stage->visible()) {
    return manor_stage->mode == "home" && manor_stage->controls_enabled &&
           !manor_stage->speech->visible() && !has_world_modal();
  }
  if (town && town->visible) return !town->controls_blocked();
  return !has_world_modal();
}

std::optional<bool> VillageScene::touch_has_craft() const {
  if (!view3d || !tool_.empty() || has_world_modal()) return false;
  if ((manor_stage && manor_stage->visible()) || (town && town->visible) ||
      player_inside_manor() || coastal_watch || expedition_book_open())
    return false;
  // Work already held with F keeps the button, whatever stands nearest now. This comes after the
  // checks for tools, modals and other places, which still hide it.
  if (held_work_kind == "station" && held_work_source == engine::KEY_F) return true;
  // The pile is looked up before the station, so with both in reach the craft button stays hidden
  // even if the station has work.
  const engine::Value pile = pioneer.nearest_target(-1, "pickup");
  if (pile.is_object() && !pile.empty()) return false;
  const engine::Value station = pioneer.nearest_target(-1, "craft");
  if (!station.is_object() || station.empty()) return false;
  const int site = int(engine::get_int(station, "id", -1));
  // Houses are keyed by the id as text, so id 12 is found under "12". A station without an id
  // searches for "-1", and a failed lookup ends in the refusal below.
  const engine::Value* house =
      sim_->houses.is_object() ? engine::find(sim_->houses, std::to_string(site)) : nullptr;
  if (!house || engine::get_text(*house, "kind") == "farm" || engine::get_bool(*house, "ruined"))
    return false;
  return !Economy::effective_queue(*sim_, *house).empty();
}

ActiveToolbar* VillageScene::active_meal_toolbar() const {
  if (!is_inside_tree() || !tab.empty() || game_paused() || return_choice_ || atlas_overlay)
    return nullptr;
  // A missing hp reads as 1, so a player record without the field counts as alive.
  if (engine::get_bool(sim_->player, "passed_out") || engine::get_real(sim_->player, "hp", 1) <= 0)
    return nullptr;
  // In the town only its own belt offers meals, and only while the town runs as usual: its
  // controls and the world's modals decide.
  if (town && town->visible) {
    if (!town->belt || town->controls_blocked() || has_world_modal()) return nullptr;
    return town->belt;
  }
  if (coastal_watch) {
    // The coast lends the main toolbar only while the road lets gear be used. A watch without a
    // road yields null.
    return coastal_watch->road && coastal_watch->road->can_use_gear() ? toolbar : nullptr;
  }
  auto* self = const_cast<VillageScene*>(this);
  // Requiring "village" also rules out placing, since a chosen tool makes the context "build".
  return touch_context() == "village" && self->can_continue_work_hold() ? toolbar : nullptr;
}

std::optional<std::string> VillageScene::touch_tool_caption() const {
  const std::string item = equipped_item();
  const std::string context = touch_context().value_or("village");
  const bool expedition_floor = context == "expedition";
  // Away from the village only a meal gets a caption of its own, and it needs both an active
  // toolbar and an offer. A hoe in the town gets the general one.
  if (context == "roam") {
    if (is_food(item) && active_meal_toolbar()) {
      const engine::Value offer = Homestead::meal_offer(*sim_);
      if (offer.is_object() && !offer.empty()) return "INPUT_EAT_MEAL";
    }
    return "INPUT_TOOL_BUTTON";
  }
  // Food is settled before the field and order rules, so a ration beside a building order still
  // reads as a meal.
  if (is_food(item)) return "INPUT_EAT_MEAL";
  auto* self = const_cast<VillageScene*>(this);
  if (!expedition_floor && view3d) {
    const int plot = self->front_tool_target(item);
    // An empty hand, a hoe and a scythe harvest a ripe field. The watering can is not among them
    // and falls through to its own caption.
    if ((item.empty() || Rural::is_hoe(item) || ends_with(item, "scythe")) && farm_ripe_at(plot))
      return "CLICK_HARVEST";
    // A building order nearby takes the button over, unless the tool can be used on the plot in
    // front.
    if (self->_nearby_build_order() >= 0 && !self->can_apply_tool(plot, item))
      return "INPUT_TOOL_BUTTON";
  }
  if (Rural::is_hoe(item)) return "INPUT_TILL";
  if (item == "watering_can") return "INPUT_WATER";
  if (Rural::is_pick(item)) return "INPUT_MINE";
  if (Rural::is_axe(item)) return "INPUT_CHOP";
  if (ends_with(item, "scythe")) return "INPUT_REAP";
  // Seeds cannot be sown on a floor, so there they fall through to the attack caption.
  if (!expedition_floor && item.starts_with("seed_")) return "INPUT_SOW";
  return expedition_floor ? "INPUT_ATTACK_BUTTON" : "INPUT_TOOL_BUTTON";
}

// The focal point is in the world's own coordinates, before scale and position. Without one, the
// centre of the map frame is held still.
void VillageScene::zoom_village(double change, std::optional<engine::ui::vec2> focal) {
  if (!world || !map_frame) return;
  const engine::ui::vec2 area = map_frame->size();
  auto to_screen = [this](engine::ui::vec2 local) {
    return engine::ui::vec2{float(world->position.x + local.x * world->scale),
                            float(world->position.y + local.y * world->scale)};
  };
  // This inverts to_screen for the frame's centre. With a width of 800, a position of 100 and a
  // scale of 2, the local x is (400 - 100) / 2 = 150, which maps back to 400.
  const engine::ui::vec2 point =
      focal ? *focal
            : engine::ui::vec2{float((0.5 * area.x - world->position.x) / world->scale),
                               float((0.5 * area.y - world->position.y) / world->scale)};
  // Has to be taken before the zoom changes, since the pan is measured against it.
  const engine::ui::vec2 before = to_screen(point);
  world->zoom = std::clamp(world->zoom + change, MIN_ZOOM, MAX_ZOOM);
  world->fit({area.x, area.y});
  // The shift puts the focal point back where it was: if it stood at 400 and now falls at 500, the
  // pan is -100. With no tool chosen the pan is zero and the position left by fit() stands.
  pan = tool_.empty() ? engine::ui::vec2{0.0f} : before - to_screen(point);
  world->position = {world->position.x + pan.x, world->position.y + pan.y};
  // Comes last, because the shift above may have carried the view past its limits.
  clamp_camera();
}

bool VillageScene::touch_zoom_by(float ratio) {
  // A pending trip or click is dropped even if the zoom is then refused, so a pinch does not end
  // as a tap.
  cancel_atlas_trip();
  village_click.cancel();
  // Zero and negative ratios are turned away before they are used as a divisor below.
  if (ratio <= 0.0f || !touch_has_zoom().value_or(false)) return false;
  const double r = ratio;
  if (expedition_book_open()) {
    // Here a smaller scale means closer, so the ratio divides: 1.0 with a ratio of 1.25 becomes
    // 0.8. The limits then apply.
    expedition->set_camera_scale(std::clamp(expedition->camera_scale() / r, 0.65, 1.4));
  } else if (coastal_watch && coastal_watch->road) {
    coastal_watch->road->zoom_scale = std::clamp(coastal_watch->road->zoom_scale / r, 0.55, 1.35);
  } else if (coastal_watch) {
    coastal_watch->zoom_by(r);
  } else if (manor_stage && manor_stage->visible()) {
    manor_stage->room_zoom = std::clamp(manor_stage->room_zoom / r, 0.65, 1.3);
  } else if (town && town->visible && town->room) {
    // The room is tested before the town itself, because the town is also visible while a room is
    // open and has its own zoom value.
    town->room_zoom = std::clamp(town->room_zoom / r, 0.6, 1.25);
  } else if (town && town->visible) {
    town->zoom = std::clamp(town->zoom / r, 5.4, 17.0);
  } else {
    // zoom_village adds a change instead of taking a factor, and a larger value is closer. A zoom
    // of 2.0 with a ratio of 1.25 passes 0.5 and gives 2.5 before the limits.
    zoom_village(world->zoom * (r - 1.0));
  }
  // Reports the gesture as handled even when a limit kept the value where it was.
  return true;
}

void VillageScene::touch_zoom(bool closer) {
  // The two steps are reciprocal, so one in and one out cancel unless a limit was hit.
  touch_zoom_by(closer ? float(TOUCH_ZOOM_STEP) : float(1.0 / TOUCH_ZOOM_STEP));
}

}  // namespace vellmar
