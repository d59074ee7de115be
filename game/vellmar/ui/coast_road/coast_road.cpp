// The coast road's opening, its per-frame update, the camera that follows the figure, the hint
// over its head and the gear the hotbar may use while walking.
#include "game/vellmar/ui/coast_road/coast_road.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/village_view/river/river_skiff.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/coastal_watch/coastal_watch.hpp"
#include "game/vellmar/ui/hud/sundial_clock.hpp"
#include "game/vellmar/ui/hud/vital_hud.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

// Defined here and not in the header, where Ferry and BoardFigure are only declared: the
// unique_ptr members need the complete types to destroy them.
CoastRoad::CoastRoad() = default;
CoastRoad::~CoastRoad() = default;

VillageScene* CoastRoad::scene() const { return watch ? watch->game : nullptr; }

// Sets the road up on a mounted watch. The order counts: the figure is made before it is placed,
// and the camera follows only once the position is known. Without a field or a scene the parts
// that need them are skipped.
void CoastRoad::open(CoastalWatch& host) {
  // 1
  watch = &host;
  VillageScene* g = scene();
  arrival = g && g->play_opening_on_mount;
  // 2: the player's figure on the board, its stats label hidden.
  if (host.field && g) {
    const Village& sim = host.sim();
    engine::Value who{{"id", -100},
                      {"role", 0},
                      {"appearance", player_appearance_for_stage(sim)},
                      {"head", engine::get_text(sim.player, "head")}};
    traveler = host.field->make_actor(who, false, host.field->root);
    if (engine::Node3D* label = host.world3d.node(traveler->health)) label->visible = false;
  }
  // 3: the spawn point, a stored position first; a visit keeps clear of the road's exit.
  double x = arrival ? EXIT_X : path_x(ROAD_SPAWN_Z);
  double z = arrival ? EXIT_Z : ROAD_SPAWN_Z;
  if (g) {
    const engine::Value* at = engine::find(host.sim().player, "coast_position");
    // A stored place replaces both coordinates or neither; anything but a pair leaves the default
    // spawn.
    if (at && at->is_array() && at->size() == 2)
      x = engine::to_real((*at)[0]), z = engine::to_real((*at)[1]);
  }
  // A visit ends when the figure crosses EXIT_Z, so it has to start south of that line: a stored z
  // of -41.2 becomes -40.85.
  if (!arrival) z = std::max(z, VISIT_MIN_Z);
  place(x, z);
  if (!arrival) store_position();
  if (traveler) traveler->play(std::string(figure::IDLE), 0.0f, 1.0f);
  // 4: what belongs to a raid gives way to the road.
  if (host.field) {
    for (const engine::NodeId node : {host.field->boat, host.field->spray, host.field->grid})
      if (engine::Node3D* n = host.world3d.node(node)) n->visible = false;
    if (engine::Node3D* doors = host.world3d.node(host.field->doors)) doors->visible = true;
  }
  if (host.field_input)
    host.field_input->gui_input.connect(host.field_input->tracker(),
                                        [this](const engine::InputEvent& e) { field_input(e); });
  if (host.status) host.status->hide();
  if (host.command) host.command->hide();
  // 5: the hint (the arrival's fixed label, or the floating prompt) and the gate panel.
  auto label = std::make_unique<ui::Label>("RoadHint");
  // The texts set on this label have already been through tr, so the label must not translate them
  // again.
  label->set_auto_translate(false);
  // The label lies over the field and must let taps through to it.
  label->set_mouse_filter(ui::MouseFilter::IGNORE);
  label->add_theme_font_face_override("font", HudArt::HANDWRITING);
  label->add_theme_color_override("font_color", HudArt::PEARL);
  label->add_theme_color_override("font_outline_color", HudArt::INK);
  label->add_theme_constant_override("outline_size", 4);
  if (arrival) {
    label->add_theme_font_size_override("font_size", 26);
    label->set_position({24.0f, 20.0f});
    hint = engine::tr("ROAD_TO_VILLAGE");
    label->set_text(hint);
  } else {
    label->add_theme_font_size_override("font_size", 17);
    // Stays hidden until update_hint has both a text and a screen position for it.
    label->hide();
  }
  hint_label = host.add_child(std::move(label));
  build_panel();
  // 6: the orthographic camera.
  host.camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  host.camera.ortho_height = 10.0f;
  follow();
  sync_hand();
}

// Tells whether something open in the scene should hold the road. With switching_tab the tab
// already open does not count, so it cannot block the change to another one, while modals, the
// atlas and the travel fan still do. Without a scene nothing blocks.
bool CoastRoad::menu_blocks_road(bool switching_tab) const {
  const VillageScene* g = scene();
  if (!g) return false;
  if (g->has_world_modal(true, switching_tab)) return true;
  if (!switching_tab && !g->tab.empty()) return true;
  if (g->atlas_overlay && g->atlas_overlay->visible()) return true;
  return g->travel_fan && g->travel_fan->visible();
}

// The exact comparison works because -1.0 is an assigned marker and not a computed time. Both a
// running landing (0 or more) and one waiting for a retry (-2) rule gear out.
bool CoastRoad::can_use_gear(bool switching_tab) const {
  return !arrival && !returning && landing_time == -1.0 && !panel_shown() &&
         !menu_blocks_road(switching_tab);
}

// Runs one frame as a chain of early returns: closing fade, landing, retry or menu, village time
// and alarm, gate panel, then walking. Each stage that returns freezes those after it, so a menu
// also stops the village's time, while the open gate panel stops only the walk.
void CoastRoad::step(double dt) {
  VillageScene* g = scene();
  // 1-2
  sync_gear_ui();
  if (returning) return step_fades(dt);
  step_fades(dt);
  step_cast_off(dt);
  // 3
  if (landing_time >= 0.0) return landing_frame(dt);
  // 4
  if (landing_time == -2.0 || (!arrival && menu_blocks_road())) return;
  if (!arrival && g) {
    // 5: the village goes on while the road is walked.
    g->advance_village(std::min(dt, VillageScene::FRAME_CAP) * g->speed);
    // 6: an alarm that can be answered, or a match on the board, calls the player to battle.
    Village& sim = watch->sim();
    const bool alarm = can_answer_alarm(sim);
    if (alarm || Defense::match_running(sim)) {
      // Forgetting the place makes the next visit start from the default spawn, as open would
      // otherwise return the figure here.
      sim.player.erase("coast_position");
      if (alarm) answer_alarm(sim);
      // A fan already on screen is left alone, so the journey is not started twice.
      if (g->travel_fan && !g->travel_fan->visible()) {
        g->travel_fan->travel(
            "river",
            [g] {
              g->close_coastal_watch();
              g->open_coastal_watch(false);
            },
            CoastalWatch::TRAVEL_HOLD);
      }
      return;
    }
  }
  // 7
  if (panel_shown()) return;
  const double before = position.z;
  read_movement(dt);
  if (arrival) {
    if (position.z <= ARRIVAL_END_Z && g) {
      g->sim().player.erase("coast_position");
      returning = true;
      return_fade = 0.0;
      if (watch->curtain) {
        watch->curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
        watch->curtain->show();
        // As the last child the curtain is drawn over its siblings; it starts transparent and
        // step_fades darkens it from the next frame on.
        watch->move_child(watch->curtain, watch->child_count() - 1);
      }
    }
    return;
  }
  // Tests for the crossing and not for the place, so going home is asked for once per crossing.
  if (before > EXIT_Z && position.z <= EXIT_Z) watch->return_home();
}

// Direct input wins over a click-walk and cancels it; with neither, steer still runs with a zero
// input. The camera follows after the step, so that the hint is projected from the figure's new
// place.
void CoastRoad::read_movement(double dt) {
  VillageScene* g = scene();
  vec2 input = g && g->movement ? g->movement() : vec2{0.0f};
  const float len = std::sqrt(input.x * input.x + input.y * input.y);
  if (len > 1e-6f) {
    input = vec2{input.x / len, input.y / len};
    click_walk.clear();
    // The sprint key, or a stick pushed to full tilt, runs here as in the village.
    steer(input, dt, game::Controls::sprinting());
  } else if (click_walk.active()) {
    const MapPoint d = click_walk.advance({position.x, position.z}, dt, ARRIVE_TOLERANCE);
    const float dl = float(std::sqrt(d.x * d.x + d.y * d.y));
    vec2 turned{0.0f};
    if (dl > 1e-9f) {
      // Turns the map step by 45 degrees into screen terms, as the camera looks along the
      // diagonal, and scales it to length one. A step of (0.3, -0.3) has length 0.424, so k is
      // 1.667 and the result is (1, 0), straight right. The unturned step goes along as the route
      // step.
      const float k = 1.0f / (dl * std::sqrt(2.0f));
      turned = vec2{float(d.x - d.y) * k, float(d.x + d.y) * k};
    }
    steer(turned, dt, true, d);
  } else {
    steer(vec2{0.0f}, dt, false);
  }
  // 14
  if (arrival) {
    hint = engine::tr("ROAD_TO_VILLAGE");
    follow();
  } else {
    follow();
    if (can_use_gear()) update_hint();
  }
}

// Runs two separate curtain fades: the landing's clears from black over 0.45 seconds and then
// resets its marker to -1, and the return's darkens over RETURN_FADE.
void CoastRoad::step_fades(double dt) {
  if (landing_fade >= 0.0 && watch && watch->curtain) {
    landing_fade += dt;
    const double a = std::max(0.0, 1.0 - landing_fade / 0.45);
    watch->curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, float(a)});
    if (a <= 0.0) watch->curtain->hide(), landing_fade = -1.0;
  }
  if (!returning) return;
  return_fade += dt;
  const double a = std::min(1.0, return_fade / RETURN_FADE);
  if (watch && watch->curtain) watch->curtain->set_color(engine::Color{0.0f, 0.0f, 0.0f, float(a)});
  // True only on the frame that passes the limit, so the arrival is reported once. With dt = 0.1
  // the fade reads 0.3, then 0.4: 0.4 is past 0.38 and 0.3 is not. At 0.5 the previous value is
  // already past it.
  if (return_fade >= RETURN_FADE && return_fade - dt < RETURN_FADE) {
    if (VillageScene* g = scene()) g->arrive_from_coast();
  }
}

// Aims the camera, then hands it to the cutaway, the occlusion and the waypoint lens. Those take
// the finished camera, so changes to it belong above them.
void CoastRoad::follow() {
  if (!watch) return;
  engine::Camera& cam = watch->camera;
  cam.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  const float w = std::max(1.0f, watch->size().x), h = std::max(1.0f, watch->size().y);
  std::vector<Vec3> around;
  if (landing_time >= 0.0 && landing_time < FORT_SHOT_SECONDS) {
    const double s = std::clamp(landing_time / FORT_SHOT_SECONDS, 0.0, 1.0);
    // Smoothstep easing from 9.2 to 8.6: halfway through the shot s is 0.5, the eased share is
    // also 0.5 and the height is 8.9.
    cam.ortho_height = float(9.2 + (8.6 - 9.2) * s * s * (3.0 - 2.0 * s));
    cam.position = GATE_COURT + Vec3{6.5f, 5.5f, 8.5f};
    cam.target = GATE_COURT;
    around.push_back(GATE_COURT);
  } else {
    // The clamp holds a visit's height between 5.5 and 13.5, whatever zoom_scale has become.
    cam.ortho_height = float((arrival ? 8.0 : 10.0) * std::clamp(zoom_scale, ZOOM_MIN, ZOOM_MAX));
    cam.position = position + (arrival ? Vec3{12.0f, 12.0f, 12.0f} : Vec3{8.0f, 10.0f, 8.0f});
    cam.target = position;
    around.push_back(position + Vec3{0.0f, 0.4f, 0.0f});
  }
  if (watch->field) {
    watch->field->land.cutaway.update(cam, w, h, around, 0.55f);
    // The fort's walls and gate open around the player walking behind or through them.
    const engine::NodeId me = traveler ? traveler->center : 0;
    watch->field->occlusion->update(cam, w, h, {}, 0.0, me);
  }
  // The quest waypoint pins its target through this same camera, over the field.
  if (VillageScene* g = scene()) {
    PlaceLens& lens = g->places.coast.lens;
    lens.camera = cam;
    lens.render_size = watch->size();
    lens.in_scene = true;
    g->places.coast.field = watch->field_input ? watch->field_input : watch;
  }
}

// Picks one prompt by priority: the gate, then the way home, then casting with the rod in hand.
// The way home shows up to z = -38.2, which includes the default spawn at -39.6.
void CoastRoad::update_hint() {
  VillageScene* g = scene();
  if (!g || !hint_label || arrival) return;
  const auto mode = game::Controls::mode();
  const std::string item = engine::get_text(hotbar_item(watch->sim()), "item");
  std::string text;
  if (near_gate) {
    const std::string how = mode == game::Controls::PAD     ? std::string("A")
                            : mode == game::Controls::TOUCH ? engine::tr("INPUT_INTERACT_BUTTON")
                                                            : engine::tr("INPUT_RIGHT");
    text = engine::format(engine::tr("ROAD_GATE_PROMPT"), {how});
  } else if (position.z <= EXIT_Z + 2.8) {
    text = engine::tr("ROAD_RETURN");
  } else if (position.z >= 7.2 && item == "fishing_rod") {
    text = engine::tr(mode == game::Controls::PAD     ? "ROAD_PAD_CAST"
                      : mode == game::Controls::TOUCH ? "ROAD_TOUCH_CAST"
                                                      : "ROAD_MOUSE_CAST");
  }
  hint = text;
  const vec2 size = watch->size();
  if (text.empty() || size.x <= 0.0f || size.y <= 0.0f) return hint_label->hide();
  // The label is resized only when its text changes; its position is worked out on each call.
  if (hint_label->text() != text) {
    hint_label->set_text(text);
    hint_label->set_size(hint_label->combined_minimum_size());
  }
  engine::Vec2 at;
  const Vec3 head = position + Vec3{0.0f, float(HINT_HEAD), 0.0f};
  if (!engine::world_to_screen(watch->camera, head, size.x, size.y, at)) return hint_label->hide();
  const vec2 box = hint_label->combined_minimum_size();
  vec2 corner{std::round(at.x - box.x * 0.5f), std::round(at.y - (box.y + 10.0f))};
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A box 120 wide in a view of 100 would give -28; the bound becomes 8 and the label
  // sits at the left margin.
  corner.x = std::clamp(corner.x, 8.0f, std::max(8.0f, size.x - box.x - 8.0f));
  corner.y = std::clamp(corner.y, 8.0f, std::max(8.0f, size.y - box.y - 8.0f));
  hint_label->set_position(corner);
  hint_label->show();
}

// Shows the lent toolbar and dock only while gear may be used. The vital and sundial displays are
// updated either way, so they stay current behind a menu.
void CoastRoad::sync_gear_ui() {
  VillageScene* g = scene();
  if (!g || arrival || !g->coast_hud_mounted) return;
  const bool enabled = can_use_gear();
  if (g->toolbar) g->toolbar->set_visible(enabled);
  if (g->nav_dock) g->nav_dock->set_visible(enabled);
  // The village's own refresh idles while the watch covers it, so the lent displays follow the
  // village from here.
  if (g->vital_hud) g->vital_hud->update_state(watch->sim());
  if (g->sundial_hud) g->sundial_hud->update_state(watch->sim());
  if (enabled) {
    if (g->toolbar) g->toolbar->refresh();
    sync_hand();
  } else if (hint_label) {
    hint_label->hide();
  }
}

void CoastRoad::sync_hand() {
  if (!traveler || !watch || !watch->game) return;
  const Village& sim = watch->sim();
  const std::string held = engine::get_text(hotbar_item(sim), "item");
  const std::string body = engine::get_text(sim.player, "body");
  // Only a weapon goes to the gear display, which gets an empty name for anything else;
  // show_carried is given the held item in both cases.
  traveler->gear.display(*traveler, body, Rural::is_weapon(held) ? held : "");
  traveler->actor.show_carried(held);
}

}  // namespace vellmar
