// The expedition's command layer: the input that reaches the screen, the field press that becomes
// a tap or a hold, the hand and its use, dodge rolls, the camera, the floor's light and weather,
// and the screen's positional sounds.
#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/scene/scene_tree.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/presentation/sounds.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/field_action.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/expedition/encounters.hpp"
#include "game/vellmar/models/view/range/range_landscape_build.hpp"
#include "game/vellmar/models/village_view/figures/actor_gear.hpp"
#include "game/vellmar/models/village_view/terrain_nodes.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/fishing/fishing_panel.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/map/travel_fan.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/terrain/range_terrain.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_expedition.hpp"
#include "game/vellmar/ui/range_expedition/range_vectors.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"

namespace vellmar {

namespace ui = engine::ui;
using game::Controls;

namespace {

// The camera looks down along (-1, -1, -1), so its diagonals bring in these roots: follow_camera
// uses both for the ground extent, update_light the first for the fog distance.
constexpr double SQRT3 = 1.7320508075688772, SQRT2 = 1.4142135623730951;

using range_vectors::unit;

bool is_zero(MapPoint v) { return v.x == 0.0 && v.y == 0.0; }

bool shown(const ui::Control* c) { return c && c->visible(); }

// The size test comes first because the subtraction is unsigned: a tail longer than the text would
// wrap round and make substr throw.
bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Whether `c` is `root` or lies inside it.
bool within(const engine::Node* c, const engine::Node* root) {
  // A null root ends the loop at once and gives false, so callers may pass a belt or minimap that
  // does not exist.
  for (; c && root; c = c->parent())
    if (c == root) return true;
  return false;
}

// Maps the number row to hotbar slots by position: KEY_1 gives 0, KEY_9 gives 8, then 0, minus and
// equal give 9, 10 and 11. The result -1 means the command is no slot key.
int slot_for_command(int command) {
  if (command >= engine::KEY_1 && command <= engine::KEY_9) return command - engine::KEY_1;
  if (command == engine::KEY_0) return 9;
  if (command == engine::KEY_MINUS) return 10;
  if (command == engine::KEY_EQUAL) return 11;
  return -1;
}

}  // namespace

// --- The hand's classes ------------------------------------------------------------------------

bool RangeExpedition::is_weapon(const std::string& item) {
  return !item.empty() && Rural::is_weapon(item);
}

// The first match wins, so the order is part of the rule. Tools, the bow and food are tested
// before the general weapon test; a bow that also counts as a weapon is still classed BOW, which
// use_hand needs to start a draw rather than a cut.
RangeExpedition::Hand RangeExpedition::hand_class(const std::string& item) {
  if (item.empty()) return Hand::EMPTY;
  if (ends_with(item, "_pick") && Rural::tier(item) > 0) return Hand::PICK;
  if (Rural::is_hoe(item)) return Hand::HOE;
  if (ends_with(item, "_axe") && Rural::tier(item) > 0) return Hand::AXE;
  if (ends_with(item, "scythe")) return Hand::SCYTHE;
  if (item == "watering_can") return Hand::CAN;
  if (item == "bow") return Hand::BOW;
  // A food entry that restores neither stamina nor health does not count as food and falls through
  // to the later tests.
  if (const auto food = Rural::FOOD_ENERGY.find(item);
      food != Rural::FOOD_ENERGY.end() && (food->second.stamina > 0 || food->second.health > 0))
    return Hand::FOOD;
  if (Rural::is_weapon(item)) return Hand::WEAPON;
  if (item == "fishing_rod") return Hand::ROD;
  return Hand::OTHER;
}

// --- The input gate and the events -------------------------------------------------------------

bool RangeExpedition::input_open() const {
  // While this is false _input returns without marking the event handled, so an open tab, atlas,
  // dialogue or panel still receives it.
  if (depth <= 0 || ended || !game) return false;
  if (shown(game->travel_fan) || shown(game->fishing_panel)) return false;
  if (game->village_book != this || dialogue_visible() || game->atlas_overlay) return false;
  return game->tab.empty();
}

// A new scale changes which ground point lies under a pixel, so a press begun at the old scale is
// dropped. Setting the same scale again returns early and leaves a press or mining in progress
// alone.
void RangeExpedition::set_camera_scale(double scale) {
  if (scale == camera_scale_) return;
  camera_scale_ = scale;
  _drop_press();
  _cancel_tapped_mining();
}

// Abandons a draw without loosing an arrow; release_bow is the path that shoots. A negative
// draw_time means that no draw is under way, so calling this with no draw does no harm.
void RangeExpedition::_end_draw() {
  draw_time = -1.0;
  bow_charged_notified = false;
  if (viewport3)
    if (engine::Node3D* n = viewport3->world.node(bow_sight)) n->visible = false;
}

void RangeExpedition::_input(engine::InputEvent& event) {
  if (!input_open()) return;
  const bool key = event.type == engine::InputType::KEY;
  const bool button = event.type == engine::InputType::MOUSE_BUTTON;
  // 1. Any press stops tap-and-hold mining, a movement key included.
  if ((button && (event.pressed || event.canceled)) || (key && event.pressed && !event.echo))
    _cancel_tapped_mining();
  // Marking the event handled stops it here. The branches below that return without this call
  // leave the event to the buttons and other listeners.
  const auto consume = [this] {
    if (tree()) tree()->set_input_as_handled();
  };
  // 2. Commands, by the game action the key (or pad or touch button) issues.
  if (key) {
    // Echoes of a held key are ignored before the command is looked up, so holding the use key
    // starts one use and holding a slot key selects once.
    if (event.echo) return;
    const int command = Controls::command_key(event);
    if (command == engine::KEY_C) {
      if (event.pressed) {
        if (hand_class(weapon) == Hand::ROD) {
          // cast_into_water takes a viewport pixel, so the pointer goes from field-local to canvas
          // coordinates and then through _field_pixel.
          vec2 pixel = field ? _field_pixel(field->global_position() +
                                            Controls::local_pointer(*field))
                             : vec2{0.0f};
          // When the aim follows the facing, the pointer says nothing about the target. The water
          // point ahead is found in the world and projected back to a pixel, so both ways of
          // aiming end in the same cast. If the projection fails, the pointer's pixel stays in
          // use.
          if (Controls::facing_aim(&event) && build && build->terrain) {
            // The water ahead of the player, as the fishing rules find it.
            Fishing::CastTerrain terrain;
            terrain.origin = {RangeTerrain::ORIGIN.x, RangeTerrain::ORIGIN.y, RangeTerrain::ORIGIN.z};
            terrain.map_size = {RangeTerrain::FLOOR_CHUNK * 6, RangeTerrain::FLOOR_CHUNK * 6};
            terrain.waterline = WATER_LINE;
            const RangeTerrain& ground = *build->terrain;
            terrain.bed_height = [&ground](MapPoint p, bool wet) { return ground.bed_height(p, wet); };
            const Fishing::CastPoint w = Fishing::terrain_cast_point(
                {pos.x, land.elevation(pos), pos.y}, face, terrain);
            engine::Vec2 out;
            const vec2 view = viewport3 ? viewport3->size() : vec2{0.0f};
            if (engine::world_to_screen(camera, {float(w.x), float(w.y), float(w.z)}, view.x,
                                        view.y, out))
              pixel = {out.x, out.y};
          }
          cast_into_water(pixel);
        } else {
          use_hand();
        }
      } else if (event.has_mark(game::MARK_COMMAND_CANCELED)) {
        // A canceled command is not a release by the player: the draw ends without a shot, and the
        // buffer is cleared so that a queued use does not start afterwards.
        _end_draw();
        buffer = 0.0;
      } else if (draw_time >= 0.0) {
        release_bow();
      }
      return consume();
    }
    // The use command above needs both press and release, for the bow. The commands from here on
    // act on the press, and their releases pass on unhandled.
    if (!event.pressed) return;
    if (command == engine::KEY_SPACE) {
      dodge();
    } else if (command == engine::KEY_F) {
      // The chest goes before loose finds, matching current_prompt_text, which holds back the
      // pickup hint while the chest can be opened.
      if (can_open_chest()) trail_action->open_chest();
      else collect_finds();
    } else if (command == engine::KEY_X) {
      pass_gate();
    } else if (command == engine::KEY_M) {
      toggle_map_size();
    } else if (command == engine::KEY_Q && trail_action && trail_action->visible()) {
      trail_action->open_choices();
    } else if (const int slot = slot_for_command(command); slot >= 0 && sim) {
      // The slot must change before select_hand runs, because select_hand reads the item from the
      // slot now selected.
      hotbar_select(*sim, slot);
      select_hand();
    } else {
      return;  // a key without a rule is left to others
    }
    return consume();
  }
  if (!button) return;
  const int b = event.button;
  const bool left = b == engine::MOUSE_BUTTON_LEFT;
  // The event comes in window pixels, the field and its buttons lie in the interface's canvas:
  // they differ whenever the window is not the interface's design size (a phone, a large screen).
  const ui::Gui* gui = ui::Gui::of(tree());
  const vec2 at = gui ? gui->to_canvas(event.position) : event.position;
  // 3.1 The gate and chest buttons take their own presses.
  if (event.pressed && (left || b == engine::MOUSE_BUTTON_RIGHT)) {
    // The press is left unhandled so that the button itself can react. Held work is canceled
    // first, or a draw or pending press would outlive the move to the button.
    for (const GateAction* g : {gate_action, chest_action})
      if (shown(g) && g->global_rect().has_point(at)) {
        cancel_held_action();
        return;
      }
  }
  // 3.2 A release near its press is a tap on the field; either way the press is over.
  if (left && !event.pressed && draw_time < 0.0) {
    // The slop is the hand's drift on the screen, so it is measured in window pixels.
    const float scale = gui ? gui->scale() : 1.0f;
    // Canvas distance times the interface scale gives window pixels: at scale 2 a drift of 5
    // canvas units counts as 10 pixels. Without a pending press there is nothing to be near to, so
    // the release is no tap.
    const bool near = _press_pending() &&
                      std::hypot(at.x - walk_press.x, at.y - walk_press.y) * scale < TAP_SLOP;
    // A press that has reached FIELD_HOLD_DELAY has already been tried as a hold by
    // _update_field_hold and must not act a second time as a tap. That function ages the press for
    // the bow and the pick, so with other hands it does not turn a long press into a hold.
    if (!event.canceled && near && field_press_age < FIELD_HOLD_DELAY) {
      // A tap on the field is a new order and replaces a trip set from the atlas.
      if (game) game->cancel_atlas_trip();
      tap_field(_field_pixel(at));
    }
    _drop_press();
    return;
  }
  // 3.3 The interface's own controls.
  const bool wheel = b == engine::MOUSE_BUTTON_WHEEL_UP || b == engine::MOUSE_BUTTON_WHEEL_DOWN;
  // The wheel is left out so that it still walks the hotbar while the pointer is over the belt or
  // the minimap. Releases are left out too, so a draw that began on the field can end over a
  // control.
  if (event.pressed && !wheel) {
    const ui::Control* over = gui ? gui->hovered() : nullptr;
    if (over && (dynamic_cast<const ui::BaseButton*>(over) || within(over, belt) ||
                 within(over, minimap)))
      return;
  }
  // 3.4 The left button on the field.
  if (left) {
    if (event.canceled) {
      _drop_press();
      _end_draw();
      buffer = 0.0;
    } else if (event.pressed) {
      // The press is only noted here. What it means is settled later: by the release above as a
      // tap, or by _update_field_hold as a hold.
      walk_press = at;
      field_press_age = 0.0;
    } else {
      _drop_press();
      // This release is reached with a draw under way, since a release without one has already
      // returned in 3.2.
      release_bow();
    }
    return consume();
  }
  // 3.5 The right button passes the gate.
  if (b == engine::MOUSE_BUTTON_RIGHT && event.pressed) {
    pass_gate();
    return consume();
  }
  // 3.6 The wheel walks the hotbar, wrapping.
  if (wheel && event.pressed && sim) {
    const int slot = int(engine::get_int(sim->player, "hotbar_slot", 0));
    // HOTBAR_SIZE is added before the remainder because % keeps the sign of a negative number:
    // from slot 0, wheel up gives HOTBAR_SIZE - 1, the last slot, instead of -1.
    hotbar_select(*sim, (slot + (b == engine::MOUSE_BUTTON_WHEEL_UP ? -1 : 1) + Homestead::HOTBAR_SIZE) %
                            Homestead::HOTBAR_SIZE);
    select_hand();
    return consume();
  }
}

// --- The field press ---------------------------------------------------------------------------

RangeExpedition::vec2 RangeExpedition::_field_pixel(vec2 position) const {
  // Converts canvas coordinates to pixels of the 3D view, whose size may differ from the field's.
  // With a field 800 wide and a view 400 wide, a local x of 200 becomes 100. An axis of zero size
  // is left unscaled to avoid the division.
  if (!field || !viewport3) return position;
  const vec2 local = position - field->global_position();
  const vec2 f = field->size(), v = viewport3->size();
  return {f.x > 0.0f ? local.x * v.x / f.x : local.x, f.y > 0.0f ? local.y * v.y / f.y : local.y};
}

void RangeExpedition::_update_field_hold(double dt) {
  // The age test makes a hold fire once: the age is clamped to the delay below, so the next call
  // returns here.
  if (!_press_pending() || field_press_age >= FIELD_HOLD_DELAY || draw_time >= 0.0) return;
  const Hand hand = hand_class(weapon);
  if (hand != Hand::BOW && hand != Hand::PICK) return;
  if (game && (game->atlas_overlay || !game->tab.empty())) return;
  // Time does not count while the atlas or a tab is open, since the check above returns before
  // this step.
  field_press_age = std::min(FIELD_HOLD_DELAY, field_press_age + dt);
  if (field_press_age < FIELD_HOLD_DELAY) return;
  if (hand == Hand::BOW) {
    // The press is used up before the draw starts. The button's later release then finds draw_time
    // at zero or more and looses the arrow in step 3.4 of _input.
    _drop_press();
    click_walk.clear();
    use_hand();
  } else if (_tap_pick(_field_pixel(walk_press), true)) {
    _drop_press();
  }
}

// Finds where the pixel's view ray crosses a level plane; the world's z becomes the map's y. A ray
// starting at height 18 with direction.y -0.5 meets height 0 at t = 36. An empty view, a ray
// almost parallel to the plane or a crossing behind the origin gives nullopt.
std::optional<MapPoint> RangeExpedition::_ray_at_height(vec2 pixel, double height) const {
  if (!viewport3) return std::nullopt;
  const vec2 view = viewport3->size();
  if (view.x <= 0.0f || view.y <= 0.0f) return std::nullopt;
  const engine::Ray ray = engine::screen_ray(camera, {pixel.x, pixel.y}, view.x, view.y);
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const double t = (height - ray.origin.y) / ray.direction.y;
  if (t < 0.0) return std::nullopt;
  return MapPoint{ray.origin.x + t * ray.direction.x, ray.origin.z + t * ray.direction.z};
}

// Turns a tap into one action, tried in order: chest, stone, water, enemy, tool target, and
// walking if none of them claims it. Branches that use the hand on the spot clear click_walk so
// that an earlier walk does not carry the hero away.
void RangeExpedition::tap_field(vec2 pixel) {
  _cancel_tapped_mining();
  // The reward chest.
  if (chest.hit(*this, pixel)) {
    if (can_open_chest()) {
      trail_action->open_chest();
    } else if (walk_to(chest.point)) {
      chest.approaching = true;
    } else if (belt) {
      belt->show_tip("CLICK_UNREACHABLE");
    }
    // A tap on the chest ends here even when the chest cannot be reached, so it does not also
    // strike or walk to something behind it.
    return;
  }
  const Hand hand = hand_class(weapon);
  if (hand == Hand::PICK && _tap_pick(pixel, false)) return;
  // The tapped point is taken on the level plane at the hero's own elevation, not on the terrain
  // under the pixel.
  const std::optional<MapPoint> hit = _ray_at_height(pixel, land.elevation(pos));
  if (!hit) return;
  const MapPoint p = *hit;
  if (hand == Hand::ROD) {
    // The water lies at its own height, and the same pixel meets a different map point there, so
    // the ray is cast again at WATER_LINE.
    const std::optional<MapPoint> wet = _ray_at_height(pixel, WATER_LINE);
    if (wet && _is_water_cell(*wet)) {
      click_walk.clear();
      cast_into_water(pixel);
      return;
    }
  }
  if (is_weapon(weapon)) {
    const MapPoint enemy = clicked_enemy(pixel);
    if (std::isfinite(enemy.x)) {
      click_walk.clear();
      const MapPoint toward = unit({enemy.x - pos.x, enemy.y - pos.y});
      if (!is_zero(toward)) face = toward;
      // Remembers whether a draw was already held. A tap that starts its own draw releases it at
      // once as a quick shot; a draw begun earlier is left for its own release. If use_hand
      // refuses, draw_time stays negative and nothing is loosed.
      const bool drawing = draw_time >= 0.0;
      use_hand(face);
      if (hand == Hand::BOW && !drawing && draw_time >= 0.0) release_bow(face);
      return;
    }
  }
  if (hand == Hand::HOE || hand == Hand::AXE || hand == Hand::SCYTHE || hand == Hand::CAN) {
    const double d = std::hypot(p.x - pos.x, p.y - pos.y);
    bool target = false;
    if (d <= PICK_REACH) {
      for (const FloorContainerRecord& c : containers)
        target = target || std::hypot(p.x - c.p.x, p.y - c.p.y) <= 0.65;
      // Cells are centred on whole coordinates, so (3.4, -1.6) belongs to cell (3, -2).
      const std::pair<int, int> cell{int(std::round(p.x)), int(std::round(p.y))};
      // Containers count for all four tools. The can also accepts water and dug cells, the hoe a
      // diggable cell within 1.35; for the axe and the scythe anything else becomes a walk.
      if (hand == Hand::CAN) target = target || _is_water_cell(p) || dug_cells.contains(cell);
      if (hand == Hand::HOE) target = target || (d <= 1.35 && _can_dig_cell(cell));
    }
    if (target) {
      click_walk.clear();
      const MapPoint toward = unit({p.x - pos.x, p.y - pos.y});
      if (!is_zero(toward)) face = toward;
      // The facing is set first because use_hand takes a tool's cell from what stands in front of
      // the hero, not from the tapped point.
      use_hand();
      return;
    }
  }
  if (!walk_to(p) && belt) belt->show_tip("CLICK_UNREACHABLE");
}

// Tests the pixel against an upright capsule on the screen for each living, visible enemy and
// returns the position of the one whose axis is closest. Infinite coordinates mean no hit, so
// callers test with isfinite.
MapPoint RangeExpedition::clicked_enemy(vec2 pixel) const {
  const MapPoint none{INF, INF};
  if (!viewport3) return none;
  const vec2 view = viewport3->size();
  const engine::Vec3 right = engine::camera_right(camera);
  double best = INF;
  MapPoint found = none;
  for (const FloorEnemyRecord& e : tracks) {
    if (e.hp <= 0) continue;
    const engine::Node3D* n = viewport3->world.node(e.node);
    if (!n || !n->visible) continue;
    // Kinds 4 to 7 get a taller axis, 0.95 instead of 0.65, so that a tap on the upper body still
    // counts.
    const bool raider = e.kind >= 4 && e.kind <= 7;
    const engine::Vec3 feet3 = floor_point(e.p, 0.0);
    engine::Vec2 feet, head, side;
    if (!engine::world_to_screen(camera, feet3, view.x, view.y, feet) ||
        !engine::world_to_screen(camera, floor_point(e.p, raider ? 0.95 : 0.65), view.x, view.y,
                                 head) ||
        !engine::world_to_screen(camera, feet3 + right * float(body_radius(e) + 0.12), view.x,
                                 view.y, side))
      continue;
    // The world radius, widened by 0.12, is measured along the camera's right axis, so the capsule
    // keeps pace with the zoom.
    const double radius = std::hypot(side.x - feet.x, side.y - feet.y);
    // The distance from the pixel to the segment from feet to head.
    const double sx = head.x - feet.x, sy = head.y - feet.y, len2 = sx * sx + sy * sy;
    // Projects the pixel onto the axis and clamps it to the ends. With feet (100, 200), head (100,
    // 160) and pixel (106, 150), t is 1.25, clamped to 1, and the distance to the head is about
    // 11.7. A zero-length axis uses the feet.
    double t = len2 > 0.0 ? ((pixel.x - feet.x) * sx + (pixel.y - feet.y) * sy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(pixel.x - (feet.x + t * sx), pixel.y - (feet.y + t * sy));
    if (d <= radius && d < best) {
      best = d;
      found = e.p;
    }
  }
  return found;
}

// --- Direction and aim -------------------------------------------------------------------------

MapPoint RangeExpedition::direction() const {
  const glm::vec2 m = Controls::movement();
  const MapPoint screen = unit({m.x, m.y});
  if (is_zero(screen)) return {0.0, 0.0};
  // The camera stands on the map's diagonal, so screen axes are turned by 45 degrees: right (1, 0)
  // becomes (1, -1) and down (0, 1) becomes (1, 1) before scaling to unit length.
  return unit({screen.x + screen.y, screen.y - screen.x});
}

MapPoint RangeExpedition::aim() const {
  if (Controls::facing_aim() || !viewport3) return face;
  const vec2 s = size(), v = viewport3->size();
  const glm::vec2 pointer = Controls::local_pointer(*this);
  const vec2 pixel{pointer.x * v.x / std::max(1.0f, s.x), pointer.y * v.y / std::max(1.0f, s.y)};
  const std::optional<MapPoint> p = _ray_at_height(pixel, land.elevation(pos));
  // A pointer almost on the hero gives no usable direction, so within 0.1 the current facing is
  // kept.
  if (!p || std::hypot(p->x - pos.x, p->y - pos.y) <= 0.1) return face;
  return unit({p->x - pos.x, p->y - pos.y});
}

// --- The hand ----------------------------------------------------------------------------------

void RangeExpedition::_stop_hand_work() {
  // The targets of an unfinished swing are forgotten together with its contact timer, so the blow
  // cannot land after the hand has stopped.
  pending_lode = pending_boulder = pending_container = engine::Value::object();
  pending_tool_action.clear();
  // The flag limits the cancel to a field action recorded as this screen's own.
  if (range_field_action) FieldAction::cancel(hero_figure);
  range_field_action = false;
  pick_contact_in = -1.0;
  pick_swing_time = 0.0;
  show_pick_tool("");
}

// Brings `weapon` and the hero's look into line with the selected hotbar slot. It returns early
// when the item is unchanged, so use_hand can call it before each use without breaking a draw or a
// combo.
void RangeExpedition::select_hand() {
  if (!sim) return;
  const engine::Value piece = hotbar_item(*sim);
  const std::string item = engine::get_text(piece, "item");
  // A tapped stone is mined with the very piece it was started with.
  if (!tapped_stone.empty()) {
    // This check comes before the early return because two slots can hold the same kind of pick:
    // the item name would match although the slot has changed.
    const int slot = int(engine::get_int(sim->player, "hotbar_slot", 0));
    if (slot != tapped_slot || item != tapped_pick || item != weapon)
      _cancel_tapped_mining();
  }
  if (item == weapon) return;
  weapon = item;
  // What the old hand was doing stops.
  _drop_press();
  _stop_hand_work();
  cut_age = -1.0;
  chain = 0;
  chain_time = 0.0;
  buffer = 0.0;
  _end_draw();
  // The hero shows the new hand.
  if (hero_figure) {
    if (!hero_gear) hero_gear = std::make_unique<ActorGear>(*hero_figure);
    const std::string body = engine::get_text(sim->player, "body");
    // Weapons are shown by the gear and other items by show_carried. Each branch empties the other
    // display, or the hero would hold both.
    if (is_weapon(item)) {
      hero_gear->gear.display(*hero_gear, body, item);
      hero_figure->show_carried("");
    } else {
      hero_gear->gear.display(*hero_gear, body, "");
      hero_figure->show_carried(item);
    }
  }
  if (belt) belt->refresh();
}

void RangeExpedition::use_hand(MapPoint attack_direction) {
  if (ended || !sim || engine::get_bool(sim->player, "passed_out") ||
      engine::get_real(sim->player, "stamina") <= 0.0)
    return;
  select_hand();
  const Hand hand = hand_class(weapon);
  const bool bow = hand == Hand::BOW;
  // A use during a roll is kept for its end as a dash strike. A bow is queued only while it is
  // held, since a draw without a held command would have no release to follow.
  if (roll > 0.0) {
    if (!bow || bow_held()) {
      buffer = ROLL_USE_BUFFER;
      dash_strike_queued = true;
    }
    return;
  }
  if (attack > 0.0) {
    // The same holds during a swing: a bow no longer held clears the buffer, other uses wait for
    // USE_BUFFER.
    buffer = bow && !bow_held() ? 0.0 : USE_BUFFER;
    return;
  }
  if (hand == Hand::PICK || hand == Hand::HOE || hand == Hand::AXE || hand == Hand::SCYTHE ||
      hand == Hand::CAN) {
    const std::pair<int, int> cell = _front_tool_cell();
    const MapPoint point{double(cell.first), double(cell.second)};
    // The angle is measured from the map's y axis, hence x as the first argument: facing (0, 1)
    // gives 0 and (1, 0) gives a quarter turn.
    _facing_angle = std::atan2(face.x, face.y);
    if (hero_figure) hero_figure->yaw = float(_facing_angle);
    // Each tool's swing, its clip track and rate, at what stands in front.
    const engine::Value none = engine::Value::object();
    switch (hand) {
      case Hand::PICK: {
        const engine::Value target = _front_pick_target(point);
        const std::string kind = engine::get_text(target, "kind");
        // The target goes into the one argument that matches its kind and the other two stay
        // empty, so a swing at nothing carries three empty targets.
        _start_tool_swing("pick", "BuildHammer", 2.2, cell, point, kind == "lode" ? target : none,
                          kind == "boulder" ? target : none, kind == "box" ? target : none);
        break;
      }
      case Hand::HOE:
        _start_tool_swing("hoe", "Hoe", 1.6, cell, point, none, none, _front_container(point));
        break;
      case Hand::AXE:
      case Hand::SCYTHE:
        if (hand == Hand::SCYTHE) combat_sound("blade_swing", pos, 1.08);
        _start_tool_swing(hand == Hand::AXE ? "axe" : "scythe", "SwordSlash", 2.2, cell, point,
                          none, none, _front_container(point));
        break;
      default:
        _use_watering_can(cell, point);
    }
    return;
  }
  face = is_zero(attack_direction) ? aim() : attack_direction;
  if (bow) {
    // A repeated use while drawing must not reset draw_time, or the charge would start again.
    if (draw_time < 0.0) _start_draw();
    return;
  }
  if (hand == Hand::FOOD) {
    engine::Value& bar = sim->player["hotbar"];
    const engine::Value piece = hotbar_item(*sim);
    // The piece is looked up again by its id inside the stored hotbar, because eating works on
    // that entry; an empty slot has id -1.
    const ItemPieceRecord* held = Grid::find_piece(bar, int(engine::get_int(piece, "id", -1)));
    const std::string said = held ? Homestead::eat(*sim, bar, *held) : std::string();
    if (belt && !said.empty()) belt->show_tip(said);
    attack = EAT_BUSY;
    // Eating may use up the last of the item, so the hand is read again before the belt is
    // redrawn.
    select_hand();
    if (belt) belt->refresh();
    return;
  }
  if (hand != Hand::WEAPON) return;  // the player has only turned toward the aim
  _start_cut();
}

void RangeExpedition::_start_cut() {
  Homestead::exert(sim->player, MELEE_STAMINA() * (trail_action ? trail_action->melee_effort() : 1.0));
  // The queued dash strike moves to this cut and the queue is emptied, so one roll strengthens one
  // cut.
  dash_strike_active = dash_strike_queued;
  dash_strike_queued = false;
  hurt_anim_t = 0.0;
  // While chain_time runs, the cuts go 1, 2, 3 and back to 1: from 2, 2 % 3 + 1 gives 3, the
  // finisher; from 3 it gives 1. Once the time has run out, the chain starts at 1.
  chain = chain_time > 0.0 ? chain % 3 + 1 : 1;
  finisher = chain == 3;
  const CutRecord& cut = CUTS[std::size_t(chain - 1)];
  cut_phase = {cut.windup, cut.active, cut.recovery};
  attack = cut.attack();
  // The cut's own length is included, so COMBO_WINDOW counts from the end of the swing rather than
  // from its start.
  chain_time = attack + COMBO_WINDOW;
  cut_hit = false;
  cut_age = 0.0;
  // A cut made while strafing leans its arc.
  const MapPoint side{-face.y, face.x};  // `face` turned by a quarter turn
  // Only sideways speed counts: facing (1, 0) and moving at (0, 2.1) leans 2.1 / 4.2 = 0.5, and
  // 4.2 or more gives the full lean.
  cut_lean = std::clamp((_velocity.x * side.x + _velocity.y * side.y) / 4.2, -1.0, 1.0);
  cut_clip = std::string(dash_strike_active ? DASH_STRIKE_CLIP : cut.clip);
  motion(cut_clip, 1.0);
  // The clip is paused so that it does not run on its own clock; pose_cut sets the pose from the
  // cut's age.
  if (hero_figure && hero_figure->animator()) hero_figure->animator()->player().set_paused(true);
  pose_cut(0.0);
}

void RangeExpedition::_start_draw() {
  combat_sound("bow_draw", pos);
  draw_time = 0.0;
  bow_charged_notified = false;
  dash_strike_queued = false;
  hurt_anim_t = 0.0;
  motion("combat/BowDraw", 1.0);
  if (hero_figure && hero_figure->animator()) {
    engine::ClipPlayer& player = hero_figure->animator()->player();
    // Pausing and seeking apply only if the draw clip really became current, so another clip is
    // not frozen by mistake.
    if (player.current() == "combat/BowDraw") {
      player.set_paused(true);
      player.seek(0.0f);
    }
  }
}

void RangeExpedition::dodge() {
  _cancel_tapped_mining();
  if (roll > 0.0 || cooldown > 0.0) {
    // A dodge pressed too early is remembered for a short time instead of being lost.
    dodge_buffer = DODGE_BUFFER;
    return;
  }
  // Everything in progress stops.
  cut_age = -1.0;
  _stop_hand_work();
  chain_time = 0.0;
  lunge_vel = {0.0, 0.0};
  dash_strike_queued = dash_strike_active = false;
  dodge_buffer = 0.0;
  hurt_anim_t = 0.0;
  hurt_vel = {0.0, 0.0};
  // The roll.
  const MapPoint moving = direction();
  roll_dir = is_zero(moving) ? aim() : moving;
  roll = DASH_DURATION;
  dash_trail_timer = 0.0;
  combat_sound("cloth", pos, 1.18);
  // Taking the larger value keeps a longer protection that is already running from being cut short
  // by the roll.
  safe = std::max(safe, 0.2 + (trail_action ? trail_action->dodge_safe() : 0.0));
  const double career = sim ? Skills::bonus(sim->player, "combat", 1) : 0.0;
  // The factors multiply: a career bonus of 0.1 and a dodge_delay of 0.9 leave 0.9 * 0.9 = 0.81 of
  // the base cooldown.
  cooldown = DODGE_COOLDOWN * (1.0 - career) * (trail_action ? trail_action->dodge_delay() : 1.0);
  attack = buffer = 0.0;
  _end_draw();
  face = roll_dir;
  double length = 0.0;
  if (hero_figure && hero_figure->animator())
    if (const auto clip = hero_figure->animator()->player().find("combat/DodgeRoll"))
      length = clip->length;
  // The rate fits the clip into the roll: a clip twice as long as DASH_DURATION plays at 2. An
  // unknown length falls back to normal speed.
  motion("combat/DodgeRoll", length > 0.0 ? length / DASH_DURATION : 1.0);
  const MapPoint behind{-roll_dir.x, -roll_dir.y};
  throw_soil(pos, false, behind);
  wind_streaks(pos, behind, ROLL_TINT);
}

void RangeExpedition::cancel_held_action() {
  _cancel_tapped_mining();
  _drop_press();
  _end_draw();
  buffer = 0.0;
}

// --- The pack from the mountain ----------------------------------------------------------------

void RangeExpedition::open_personal_pack() {
  if (depth <= 0 || ended || !game || !is_processing()) return;
  if (shown(game->travel_fan) || dialogue_visible() || shown(game->fishing_panel)) return;
  if (!game->tab.empty() || disabled) return;
  // Once a tab is open, input_open turns events away and a button release no longer reaches
  // _input, so a draw or press must end before the pack opens.
  cancel_held_action();
  game->open_pack_on("", -1);
}

void RangeExpedition::refresh_pack_equipment() {
  if (!hero_figure || !sim) return;
  const AppearanceRecord look = player_appearance_for_stage(*sim);
  if (look != hero_figure->appearance) hero_figure->apply_appearance(look);
  // select_hand skips the gear when the item is unchanged, but the body may have changed in the
  // pack, so the gear is displayed again below in either case.
  select_hand();
  if (!hero_gear) hero_gear = std::make_unique<ActorGear>(*hero_figure);
  hero_gear->gear.display(*hero_gear, engine::get_text(sim->player, "body"),
                          is_weapon(weapon) ? weapon : "");
  if (belt) belt->refresh();
}

void RangeExpedition::toggle_map_size() {
  if (minimap) minimap->toggle_size();
  // The minimap's new size changes the room left for the rest, so the layout follows the toggle.
  _layout_hud();
}

// --- Camera, light and sound -------------------------------------------------------------------

void RangeExpedition::follow_camera(double dt) {
  const vec2 view = viewport3 ? viewport3->size() : vec2{1.0f, 1.0f};
  const double span = COMBAT_CAMERA_SPAN * camera_scale_;
  // Beyond an aspect of 3 the height shrinks to hold the width: at 4 it is 0.75 of the span. The
  // lower bound of 1 avoids dividing by a zero height.
  const double aspect = view.x / std::max(1.0f, view.y);
  // A very wide window keeps its width, any other its height.
  camera.ortho_height = float(aspect > 3.0 ? 3.0 * span / aspect : span);
  // Half the ground the view covers along one map axis. Half the width lies along a map diagonal,
  // which gives the division by SQRT2; the tilt stretches half the height by SQRT3 on the ground.
  // At an aspect of 1.5 this is about 1.14 spans.
  const double extent = span * 0.5 * (std::min(aspect, 3.0) + SQRT3) / SQRT2;
  // When the view is larger than the permitted area the limit is 0 and the camera stays at the
  // centre; a negative limit would give clamp reversed bounds.
  const double limit = std::max(0.0, CAMERA_LIMIT - extent);
  // The view leans ahead of the hero, furthest during a draw, when the target is likely to be
  // distant.
  const double lead = draw_time >= 0.0 ? 0.78 : attack > 0.0 ? 0.3 : 0.18;
  const MapPoint wanted{face.x * lead, face.y * lead};
  // With no elapsed time, on the first call or after a leap beyond CAMERA_JUMP, the focus snaps to
  // the hero instead of gliding across the floor.
  if (dt <= 0.0 || !cam_focus_ready || std::hypot(cam_focus.x - pos.x, cam_focus.y - pos.y) >
                                           CAMERA_JUMP) {
    cam_focus = pos;
    cam_lead = wanted;
    cam_focus_ready = true;
  } else {
    // The cap keeps a long frame from overshooting: 1/60 s moves 0.125 of the way, while 0.2 s
    // would give 1.5 and is held to 1.
    const double k = std::min(1.0, 7.5 * dt);
    cam_lead = {cam_lead.x + (wanted.x - cam_lead.x) * k, cam_lead.y + (wanted.y - cam_lead.y) * k};
    const double f = std::min(1.0, 10.5 * dt);
    cam_focus = {cam_focus.x + (pos.x + cam_lead.x - cam_focus.x) * f,
                 cam_focus.y + (pos.y + cam_lead.y - cam_focus.y) * f};
  }
  engine::Vec3 offset{0.0f};
  if (shake > 0.001) {
    // The tremor falls with the square of shake, 1.55 at 1 but about 0.39 at 0.5, while the
    // directed kick falls linearly. Below, `a` moves along the screen's width and `c` along its
    // depth; the height stays fixed.
    const double amp = shake * shake * 1.55;
    const MapPoint kick{shake_dir.x * shake * 0.34, shake_dir.y * shake * 0.34};
    const double a = std::sin(58.0 * shake_phase) * amp / SQRT2;
    const double c = std::cos(73.0 * shake_phase + 1.1) * amp * 0.85 / SQRT2;
    offset = {float(kick.x + a + c), 0.0f, float(kick.y - a + c)};
  }
  // The limits apply to the focus before the shake is added, so a shake at the edge is not
  // flattened by the clamp.
  const MapPoint held{std::clamp(cam_focus.x, -limit, limit), std::clamp(cam_focus.y, -limit, limit)};
  const engine::Vec3 target = floor_point(held, 0.24) + offset;
  camera.target = target;
  // Equal offsets on all three axes fix the viewing direction. direction() and the extent above
  // rely on this angle and must change with it.
  camera.position = target + engine::Vec3{18.0f, 18.0f, 18.0f};
  camera.up = {0.0f, 1.0f, 0.0f};
  // The rain field stands just under the aim.
  rain_time += dt;
  if (viewport3 && rain.node)
    rain.update_at(viewport3->world, target - engine::Vec3{0.0f, 0.24f, 0.0f}, rain_time,
                   rain_strength, snowing);
  // Tall models open around the people on screen.
  if (build) {
    // Centres and radii are matched by index, so an entry must be added to both lists together.
    std::vector<engine::Vec3> centres{floor_point(pos, 0.42)};
    std::vector<float> radii{0.95f};
    if (driver_actor) {
      centres.push_back(floor_point(driver_pos, 0.42));
      radii.push_back(0.72f);
    }
    for (const FloorEnemyRecord& e : tracks) {
      const engine::Node3D* n = viewport3->world.node(e.node);
      if (!n || !n->visible || e.hp <= 0) continue;
      centres.push_back(floor_point(e.p, e.kind >= 4 ? 0.45 : 0.34));
      radii.push_back(0.78f);
    }
    build->cutaway.update(camera, view.x, view.y, centres, 0.8f, &radii);
  }
  if (shafts_on) shaft_light.align_camera(camera, float(aspect), target);
}

void RangeExpedition::update_light() {
  // Both the sun and the moon are used below, so nothing is updated until the world holds at least
  // two lights.
  if (!sim || !viewport3 || viewport3->world.lights.size() < 2) return;
  engine::World& w = viewport3->world;
  night = VillageLighting::outdoor_light(*sim, sun(), moon(), w.environment);
  const double strength = precipitation_strength(*sim);
  snowing = int(Calendar::season(sim->day)) == 3;
  rain_strength = strength;
  // Snow counts for less than rain: a strength of 0.5 gives 0.22 when snowing.
  const double wet = snowing ? strength * 0.44 : strength;
  VillageLighting::configure_fog(w.environment, 18.0 * SQRT3, wet, night);
  if (paints) {
    // Snow leaves the water without rainfall, while the grass still receives the reduced amount.
    paints->water()->set("rainfall", engine::ShaderParam::real(snowing ? 0.0f : float(wet)));
    paints->grass()->set("rainfall", engine::ShaderParam::real(float(wet)));
  }
  // The result is kept because follow_camera aligns the shafts to the camera only while they are
  // on.
  shafts_on = shaft_light.update_light(sim->clock, strength);
}

void RangeExpedition::combat_sound(const std::string& id, MapPoint at, double pitch,
                                   double gain_db) {
  // The cue is recorded before the check for a sound player, so the record is complete even when
  // nothing can be played.
  cues.push_back({id, at, pitch, gain_db});
  if (!VillageScene::sounds) return;
  const engine::Vec3 p = floor_point(at, 0.4);
  VillageScene::sounds->cue(id, game::NO_OBJECT, glm::vec3{p.x, p.y, p.z}, pitch, gain_db);
}

void RangeExpedition::release_string(MapPoint at, double pitch) {
  combat_sound(bow_variant ? "bow_release_alt" : "bow_release", at, pitch);
  // Switching after each shot makes the two release sounds alternate.
  bow_variant = !bow_variant;
}

}  // namespace vellmar
