// The player's pointer, keys and wheel in the market town: click-to-walk, the rod cast at the
// water, the right-button picks (a pet, a resident, the grain-stall seller, a counter's keeper),
// the dialogue's keys, closing the panel and book pages, the shortcut books, eating, the hotbar
// and the street camera's zoom.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/input_event.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/terrain/terrain.hpp"
#include "game/vellmar/town/stage/street_pet.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_residents_view.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/kit/material_rows.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

using engine::InputEvent;
using engine::InputType;

namespace {

constexpr const char* ROD = "fishing_rod";
// A resident is picked within this many pixels of its foot-to-head segment, or 0.4 of the
// segment's length when that is more; pupils stand 0.77 of a grown-up's height.
constexpr double PICK_PIXELS = 10.0, PICK_SHARE = 0.4, PUPIL_HEIGHT = 0.77;
// Talking needs the resident within this reach unless across a table or counter.
constexpr double TALK_REACH = 1.25;
// The box over the grain stall a right click meets, and the one over a counter.
constexpr double STALL_BOX_X = 2.08, STALL_BOX_Y = 1.3, STALL_BOX_H = 1.44;
constexpr double COUNTER_REACH = 0.95, COUNTER_BOX_H = 0.55;

bool held_rod(const TownStage& town) {
  return town.sim && engine::get_text(hotbar_item(*town.sim), "item") == ROD;
}

using vec2 = engine::ui::vec2;

double segment_distance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return double(glm::length(p - (a + ab * t)));
}

bool is_pupil(const TownStage& town, int index) {
  if (!town.residents || index < 0 || index >= int(town.residents->people.size())) return false;
  const std::string& id = town.residents->people[std::size_t(index)].id;
  const auto& pupils = TownResidents::PUPILS();
  return std::find(pupils.begin(), pupils.end(), id) != pupils.end();
}

}  // namespace

// --- Screen and plane --------------------------------------------------------------------------

MapPoint TownStage::render_pixel(engine::ui::vec2 picture) const {
  const float scale = layer && layer->map_view ? layer->map_view->render_scale() : 1.0f;
  return {double(picture.x * scale), double(picture.y * scale)};
}

namespace {

// The render size of the town's picture (the layer's size when it has none).
vec2 render_size(const TownStage& town) {
  if (town.layer && town.layer->map_view) {
    const vec2 s = town.layer->map_view->size();
    if (s.x >= 2.0f && s.y >= 2.0f) return s * town.layer->map_view->render_scale();
  }
  return {float(town.view_width()), float(town.view_height())};
}

engine::Ray ray_at(const TownStage& town, MapPoint pixel) {
  const vec2 size = render_size(town);
  return engine::screen_ray(town.lens(), {float(pixel.x), float(pixel.y)}, size.x, size.y);
}

std::optional<vec2> on_screen(const TownStage& town, engine::Vec3 at) {
  const vec2 size = render_size(town);
  engine::Vec2 out;
  if (!engine::world_to_screen(town.lens(), at, size.x, size.y, out)) return std::nullopt;
  return vec2{out.x, out.y};
}

bool ray_meets(const engine::Ray& ray, engine::Vec3 origin, engine::Vec3 extent) {
  return engine::ray_box(ray, engine::Aabb::of(origin, extent)) >= 0.0f;
}

// The resident drawn under a render pixel, the one whose feet are nearest the camera among
// several; -1 for none.
int resident_at(const TownStage& town, MapPoint pixel) {
  const vec2 p{float(pixel.x), float(pixel.y)};
  const engine::Vec3 forward = engine::camera_forward(town.lens());
  int picked = -1;
  float picked_depth = std::numeric_limits<float>::infinity();
  for (const auto& [index, point] : town.actor_points) {
    const double lift = town.room ? 0.0 : town.height_at(point);
    const double tall =
        ResidentsView::FIGURE_HEIGHT * (is_pupil(town, index) ? PUPIL_HEIGHT : 1.0);
    const engine::Vec3 foot{float(point.x), float(lift), float(point.y)};
    const engine::Vec3 head{foot.x, float(lift + tall), foot.z};
    const auto a = on_screen(town, foot), b = on_screen(town, head);
    if (!a || !b) continue;
    const double length = glm::length(*b - *a);
    if (segment_distance(p, *a, *b) > std::max(PICK_PIXELS, PICK_SHARE * length)) continue;
    const float depth = engine::dot(foot - town.lens().position, forward);
    if (depth < picked_depth) picked = index, picked_depth = depth;
  }
  return picked;
}

}  // namespace

std::optional<MapPoint> TownStage::plane_point(MapPoint pixel) const {
  const engine::Ray r = ray_at(*this, pixel);
  if (std::abs(r.direction.y) < 1e-6f) return std::nullopt;
  const float t = -r.origin.y / r.direction.y;
  if (t < 0.0f) return std::nullopt;
  const engine::Vec3 hit = r.at(t);
  return MapPoint{double(hit.x), double(hit.z)};
}

// --- The rod -------------------------------------------------------------------------------------

void TownStage::cast_rod(MapPoint screen) {
  if (!sim || !terrain) return;
  Fishing::CastTerrain t;
  t.map_size = terrain->map_size;
  t.waterline = Terrain::WATERLINE;
  const Terrain* ground = terrain.get();
  t.bed_height = [ground](MapPoint p, bool wet) { return ground->bed_height(p, wet); };
  const TownStage* self = this;
  const Fishing::CastCamera camera = [self](MapPoint pixel) {
    const engine::Ray r = ray_at(*self, pixel);
    return Fishing::CastRay{{r.origin.x, r.origin.y, r.origin.z},
                            {r.direction.x, r.direction.y, r.direction.z}};
  };
  const Fishing::CastPoint bank{position_2d.x, height_at(position_2d), position_2d.y};
  const Fishing::CastOfferRecord offer = Fishing::cast_at_surface(*sim, t, camera, screen, bank);
  if (offer.contains("error")) {
    notice(engine::get_text(offer, "error"));
    return;
  }
  const engine::Value& w = offer["water"];
  const engine::Vec3 water{float(engine::to_real(w[0])), float(engine::to_real(w[1])),
                           float(engine::to_real(w[2]))};
  if (host.begin_fishing) host.begin_fishing(offer, water);
}

// --- The world picture ------------------------------------------------------------------------

bool TownStage::on_map_input(InputEvent& e) {
  if (!initialized || controls_blocked()) return false;
  if (e.type != InputType::MOUSE_BUTTON) return false;
  const engine::ui::vec2 at{e.position.x, e.position.y};
  const MapPoint pixel = render_pixel(at);
  // 1-2. A left press and its release close by walk.
  if (e.button == engine::MOUSE_BUTTON_LEFT && !e.pressed) {
    const std::optional<engine::ui::vec2> from = walk_press;
    walk_press.reset();
    if (e.canceled || !from || glm::length(at - *from) >= float(CLICK_SLOP)) return false;
    const std::optional<MapPoint> p = plane_point(pixel);
    if (!p) return true;
    // Water under the rod was cast at on the press.
    if (!room && held_rod(*this) && !walkable(*this, *p)) return true;
    if (host.cancel_atlas_trip) host.cancel_atlas_trip();
    if (!walk_to(*p)) notice(engine::tr("CLICK_UNREACHABLE"));
    return true;
  }
  if (!e.pressed) return false;
  // 3. The rod outdoors casts at water on the press.
  if (e.button == engine::MOUSE_BUTTON_LEFT) {
    walk_press = at;
    if (!room && held_rod(*this)) {
      const std::optional<MapPoint> p = plane_point(pixel);
      if (p && !walkable(*this, *p)) {
        cast_rod(pixel);
        return true;
      }
    }
    return false;
  }
  if (e.button != engine::MOUSE_BUTTON_RIGHT) return false;
  // 4.1 A street pet under the pointer.
  if (!room) {
    const TownStage* self = this;
    const PetProjection project = [self](engine::Vec3 w) -> std::optional<engine::ui::vec2> {
      return on_screen(*self, w);
    };
    const engine::Value pet =
        StreetPet::target(pets, position_2d, project, {float(pixel.x), float(pixel.y)});
    if (!pet.empty()) {
      visit(pet);
      return true;
    }
  }
  // 4.2 The resident under the pointer, the one nearest the camera among several.
  if (const int picked = resident_at(*this, pixel); picked >= 0) {
    const MapPoint q = actor_points.at(picked);
    if (std::hypot(q.x - position_2d.x, q.y - position_2d.y) > TALK_REACH &&
        !across_table_reach(*this, picked)) {
      notice(engine::tr("TOWN_WALK_CLOSER"));
    } else if (!awake_and_accessible(picked)) {
      notice(engine::tr("TOWN_RESIDENT_ASLEEP"));
    } else {
      speak(picked, true);
    }
    return true;
  }
  const engine::Ray ray = ray_at(*this, pixel);
  // 4.3 The grain stall's box.
  if (at_morning_stall()) {
    const MapPoint c = TownLayout::GRAIN_STALL;
    const double ground = height_at(c);
    if (ray_meets(ray, {float(c.x - STALL_BOX_X / 2), float(ground), float(c.y - STALL_BOX_Y / 2)},
                  {float(STALL_BOX_X), float(STALL_BOX_H), float(STALL_BOX_Y)})) {
      speak(stall_seller, false);
      return true;
    }
  }
  // 4.4 Across a counter: the keeper behind it nearest the ray's meeting point.
  if (room && room->counter_bounds.size.x > 0.0) {
    const MapRect& c = room->counter_bounds;
    const MapPoint h = position_2d;
    const MapRect reach = c.grown(COUNTER_REACH);
    if (h.x >= reach.left() && h.x <= reach.right() && h.y >= reach.top() && h.y <= reach.bottom()) {
      const engine::Aabb box = engine::Aabb::of({float(c.left()), 0.0f, float(c.top())},
                                                {float(c.size.x), float(COUNTER_BOX_H), float(c.size.y)});
      const float t = engine::ray_box(ray, box);
      if (t >= 0.0f) {
        const engine::Vec3 hit = ray.at(t);
        const int keeper = counter_target(*this, {double(hit.x), double(hit.z)});
        if (keeper >= 0) {
          speak(keeper, false);
          return true;
        }
      }
    }
  }
  // 4.5 What the prompt offers now.
  visit(current_interaction(*this));
  return true;
}

// --- Keys and the wheel --------------------------------------------------------------------------

namespace {

bool is_cancel(const InputEvent& e, int command) {
  return command == engine::KEY_ESCAPE ||
         engine::Input::current().map().event_is_action(e, "ui_cancel");
}

int hotbar_slot(int command) {
  if (command >= engine::KEY_1 && command <= engine::KEY_9) return command - engine::KEY_1;
  if (command == engine::KEY_0) return 9;
  if (command == engine::KEY_MINUS) return 10;
  if (command == engine::KEY_EQUAL) return 11;
  return -1;
}

// The dialogue's choice button holding the focus, if any.
const framework::ChoiceButton* focused_choice(const ActionDialogue& box) {
  const engine::ui::Control* actions = box.actions();
  if (!actions) return nullptr;
  for (std::size_t i = 0; i < actions->child_count(); ++i) {
    const auto* b = dynamic_cast<const framework::ChoiceButton*>(actions->child(i));
    if (b && b->visible() && b->has_focus()) return b;
  }
  return nullptr;
}

}  // namespace

bool TownStage::handle_input(InputEvent& e) {
  if (showcase_mode || !visible || !initialized) return false;
  const auto asks = [](const std::function<bool()>& f) { return f && f(); };
  if (asks(host.fishing_shown) || asks(host.village_book_open) || asks(host.mailbox_shown) ||
      asks(host.travel_shown))
    return false;
  // The wheel: Ctrl outdoors zooms the street camera, else it turns the hotbar.
  if (e.type == InputType::MOUSE_BUTTON && e.pressed &&
      (e.button == engine::MOUSE_BUTTON_WHEEL_UP || e.button == engine::MOUSE_BUTTON_WHEEL_DOWN)) {
    if (controls_blocked()) return false;
    const bool down = e.button == engine::MOUSE_BUTTON_WHEEL_DOWN;
    if (e.ctrl && !room) {
      zoom = std::clamp(zoom + (down ? WHEEL_ZOOM : -WHEEL_ZOOM), MIN_ZOOM, MAX_ZOOM);
    } else if (sim) {
      // The selection wraps around the twelve slots.
      const int now = int(engine::get_int(sim->player, "hotbar_slot", 0));
      hotbar_select(*sim, now + (down ? 1 : -1));
      if (belt) belt->refresh();
    }
    return true;
  }
  if (e.type != InputType::KEY || !e.pressed || e.echo) return false;
  const int command = game::Controls::command_key(e);
  const bool cancel = is_cancel(e, command);
  const bool pack_key = command == engine::KEY_E || command == engine::KEY_B;
  // A dialogue page: E and Space press on, Esc says farewell; other keys are the page's.
  if (dialogue && dialogue->visible()) {
    if (!(command == engine::KEY_E || command == engine::KEY_SPACE || cancel)) return false;
    if (!dialogue->closing()) {
      const bool press = !cancel;
      if (press && !dialogue->has_branching_choices() && dialogue->finish_reveal()) {
        // The words are all out; the next press goes on.
      } else if (const framework::ChoiceButton* b = press ? focused_choice(*dialogue) : nullptr) {
        dialogue->select(b->choice_id());
      } else {
        dialogue->select("farewell");
      }
    }
    return true;
  }
  // The modal panel: Esc and E close it; other keys are the panel's.
  if (!panel_id.empty() || (layer && layer->panel->visible())) {
    if (!(cancel || command == engine::KEY_E)) return false;
    close_panel();
    return true;
  }
  const std::string page = host.book_page ? host.book_page() : std::string();
  if (pack_key || (cancel && !page.empty())) {
    if (!page.empty()) {
      if (host.change_tab) host.change_tab("");
    } else if (host.open_pack) {
      host.open_pack();
    }
    return true;
  }
  if (!page.empty()) return false;
  const bool free = !controls_blocked();
  const char* shortcut = command == engine::KEY_F || command == engine::KEY_J ? "任务"
                         : command == engine::KEY_M                         ? "地图"
                         : command == engine::KEY_T                         ? "科技"
                         : command == engine::KEY_H                         ? "乡识"
                                                                            : nullptr;
  if (shortcut && free) {
    open_shortcut(shortcut);
    return true;
  }
  if (command == engine::KEY_C) {
    if (belt && belt->eat_selected()) return true;
    if (!room && free && held_rod(*this)) {
      if (game::Controls::facing_aim(&e)) {
        // At the water ahead of the player's facing, seen on the screen.
        const double yaw = sim ? engine::get_real(sim->player, "facing", 0.0) : 0.0;
        Fishing::CastTerrain t;
        if (terrain) {
          t.map_size = terrain->map_size;
          t.waterline = Terrain::WATERLINE;
          const Terrain* ground = terrain.get();
          t.bed_height = [ground](MapPoint p, bool wet) { return ground->bed_height(p, wet); };
        }
        const Fishing::CastPoint bank{position_2d.x, height_at(position_2d), position_2d.y};
        const Fishing::CastPoint w =
            Fishing::terrain_cast_point(bank, {std::sin(yaw), std::cos(yaw)}, t);
        if (const auto s = on_screen(*this, {float(w.x), float(w.y), float(w.z)}))
          cast_rod({double(s->x), double(s->y)});
      } else if (layer && layer->map_view) {
        cast_rod(render_pixel(game::Controls::local_pointer(*layer->map_view)));
      }
      return true;
    }
    return false;
  }
  if (command == engine::KEY_X && free) {
    if (old_prompt.empty()) return false;
    visit(old_prompt);
    return true;
  }
  if (const int slot = hotbar_slot(command); slot >= 0) {
    if (!sim) return false;
    hotbar_select(*sim, slot);
    const std::string item = engine::get_text(hotbar_item(*sim), "item");
    notice(item.empty() ? engine::tr("TOWN_EMPTY_HAND") : Materials::title(item));
    if (belt) belt->refresh();
    return true;
  }
  return false;
}

}  // namespace vellmar
