// The guide's field visits on the story stage, in the village's own world: she walks (or runs)
// up to the player, the camera closes in from the village camera, she speaks her lines one page
// at a time (at the welcome walking to the starter chest and opening it first), and the camera
// glides back into the village camera.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/translation.hpp"
#include "engine/render/world.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/story_pose.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/story/stage/manor_stage.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// Smoothstep: 0 up to a, 1 from b on, with no slope at either end. smooth(0, 1.1, 0.55) gives 0.5.
// a and b must differ, since their difference is the divisor.
double smooth(double a, double b, double x) {
  const double s = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return s * s * (3.0 - 2.0 * s);
}

engine::Vec3 lerp(engine::Vec3 a, engine::Vec3 b, double t) { return a + (b - a) * float(t); }

// Yaw is measured from +z towards +x, and height is ignored: a target straight along +x gives
// pi/2. Two equal points give 0.
double yaw_toward(engine::Vec3 from, engine::Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z);
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so a Chinese character of
// three bytes counts once. A plain byte count would triple the reading time of such text.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// A quintic ease whose speed and acceleration are both zero at the ends, so camera glides start
// and stop without a jerk. 0.25 gives about 0.10 and 0.5 gives 0.5.
double ManorStage::smoother(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return u * u * u * (u * (u * 6.0 - 15.0) + 10.0);
}

// Blends the viewing direction and the target distance separately, then rebuilds the target from
// them. Whatever is not blended, such as the projection, comes from b even at s = 0. The two
// directions must not be opposite, or the halfway vector has no length to normalise.
engine::Camera ManorStage::blend_lens(const engine::Camera& a, const engine::Camera& b, double s) {
  engine::Camera c = b;
  const engine::Vec3 fa = engine::normalize(a.target - a.position);
  const engine::Vec3 fb = engine::normalize(b.target - b.position);
  const double da = engine::length(a.target - a.position), db = engine::length(b.target - b.position);
  c.position = lerp(a.position, b.position, s);
  const engine::Vec3 f = engine::normalize(lerp(fa, fb, s));
  c.target = c.position + f * float(da + (db - da) * s);
  c.up = engine::normalize(lerp(a.up, b.up, s));
  c.ortho_height = float(a.ortho_height + (b.ortho_height - a.ortho_height) * s);
  return c;
}

// 0.15 seconds per character with a floor of 1.5: ten characters or fewer get 1.5 seconds, forty
// get 6.
double ManorStage::line_seconds(const std::string& text) {
  return std::max(1.5, 0.15 * double(characters(text)));
}

// --- Opening a visit ------------------------------------------------------------------------------

void ManorStage::_stand_at_player_point() {
  engine::World* w = world();
  if (!w || !outdoor || !sim) return;
  // The figure may lag a frame behind the avatar: the player's own point counts.
  const engine::Vec3 at = engine::translation_of(w->global_transform(stage));
  // The map's y is the world's z. Only the ground position is replaced; the height already on the
  // stage node is kept.
  w->set_transform(stage, engine::translation({float(engine::get_real(sim->player, "x")), at.y,
                                               float(engine::get_real(sim->player, "y"))}));
}

void ManorStage::play_field_visit(const engine::Value& appearance, IsometricView* view,
                                  std::vector<std::string> lines, std::optional<MapPoint> visitor,
                                  const engine::Camera* arrival_camera, double arrival_size) {
  begin("field_visit", appearance, view);
  // Replacing the whole record drops the previous visit's guide, path and pose. The clock restarts
  // with it, because the walk and the camera glide are both computed from seconds.
  visit = FieldVisit{};
  seconds = 0.0;
  visit.lines = std::move(lines);
  visit.welcoming = arrival_size > 0.0;
  if (visit.welcoming) prologue.shore_audio();
  // The order matters: the second call overrides the ground position set by the first, and origin
  // is read only after both. The approach and the chest are stored as offsets from that origin,
  // where the player stands.
  _stand_at_live_figure();
  _stand_at_player_point();
  engine::World* w = world();
  const engine::Vec3 origin =
      w ? engine::translation_of(w->global_transform(stage)) : engine::Vec3{};
  // Where she comes from: the visitor's place, else the best free walk round the player.
  if (visitor)
    visit.approach = {float(visitor->x - origin.x), 0.0f, float(visitor->y - origin.z)};
  else
    visit.approach = walk_in_direction();
  // Flattened so that the length of approach is pure ground distance; ground_offset is applied
  // when she is placed.
  visit.approach.y = 0.0f;
  if (w) {
    visit.guide = std::make_unique<GuideActor>();
    visit.guide->village_lighting = true;
    visit.guide->enter(*w, stage);
    visit.guide->position = ground_offset(visit.approach);
    visit.guide->yaw = float(yaw_toward(visit.approach, {}));
    if (visit.welcoming) {
      visit.guide->play_motion("Idle");
    } else {
      visit.guide->play_travel(engine::length(visit.approach) > RUN_BEYOND);
    }
  }
  if (visit.welcoming && sim) {
    visit.welcome_locker = starter_locker(*sim);
    if (visit.welcome_locker >= 0) {
      const engine::Vec3 chest = VillageView::grid_point(
          {float(sim->base_center(visit.welcome_locker).x), float(sim->base_center(visit.welcome_locker).y)});
      // Stored relative to the stage, like the guide's position, so the two can be subtracted
      // directly in say_line.
      visit.welcome_chest = chest - origin;
    }
    if (hero) hero->yaw = float(yaw_toward({}, visit.approach));
  }
  // The glide starts from the village camera, or at the welcome from the arrival's.
  _lens_from_village();
  // Copied before the projection changes and before the first tick overwrites lens, which would
  // otherwise lose the starting view.
  engine::Camera start = lens;
  if (visit.welcoming && arrival_camera) {
    start = *arrival_camera;
    start.ortho_height = float(arrival_size);
  }
  visit.camera_start = start;
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  // A tick of zero length places the figures and the lens at once, so the first frame already
  // shows the start of the glide.
  tick_field_visit(0.0);
}

int ManorStage::starter_locker(const Village& village) {
  // The first standing starter locker wins. The result is -1 when there is none, and callers test
  // for >= 0 before using it as a site.
  for (const int site : village.sites("locker")) {
    const BuildingRecord* house = village.house(site);
    if (house && engine::get_bool(*house, "starter") && !engine::get_bool(*house, "ruined"))
      return site;
  }
  return -1;
}

// --- Each frame -----------------------------------------------------------------------------------

void ManorStage::tick_field_visit(double dt) {
  // Once the visit is returning, only the camera moves; the walk, the chest and the lines are
  // skipped.
  if (visit.returning) {
    return_to_game_camera();
    return;
  }
  const double t = seconds;
  GuideActor* g = visit.guide.get();
  const double length = engine::length(visit.approach);
  // If she begins nearer than STOP_WITHIN, stop becomes the whole length and remaining is 0 at
  // once, so she speaks without walking and never steps backwards.
  const double stop = std::min(STOP_WITHIN, length);
  const bool running = length > RUN_BEYOND;
  const double pace = running ? Gait::RUN : Gait::WALK;
  // The walk is computed from the clock instead of summed per frame, so frame rate cannot change
  // where she ends. With a length of 3, a stop of 0.5 and a pace of 1, after 2 seconds remaining
  // is 0.5 and she stands 1 away from the player.
  const double remaining = std::max(0.0, length - stop - t * pace);
  visit.remaining = remaining;
  visit.running = running;
  // The test avoids dividing by zero when she starts exactly on the player.
  const engine::Vec3 dir = length > 1e-9 ? visit.approach * float(1.0 / length) : engine::Vec3{};
  if (g && !visit.welcoming && !visit.chest_walk) {
    g->position = ground_offset(dir * float(stop + remaining));
    // Turned towards the player here only until the first line; after that deliver_line sets her
    // yaw.
    if (visit.line_index < 0) g->yaw = float(yaw_toward(g->position, {}));
    // The factor falls over the last 0.25 of the way: 0.15 left gives 0.6, and it never drops
    // below 0.45.
    if (remaining > 0.0) g->play_travel(running, float(std::clamp(remaining / 0.25, 0.45, 1.0)));
  }
  if (g && visit.chest_walk) _chest_step(dt);
  if (g && speech->visible()) g->glance_at({0.0f, 0.0f}, float(dt));
  if (hero && g) {
    const double to = yaw_toward({}, g->position);
    // std::remainder picks the shorter turn: from 3 to -3 radians it goes about +0.28, not -6. The
    // exponential makes the turn independent of frame rate, covering about half the gap in 0.1
    // seconds and nothing when dt is 0.
    hero->yaw = float(hero->yaw + std::remainder(to - hero->yaw, 2.0 * std::numbers::pi) *
                                      (1.0 - std::exp(-7.0 * dt)));
  }
  // The welcome's third line widens the view over the plot, the others bring it back.
  const double toward = visit.welcoming && visit.line_index == 2 ? 1.0 : 0.0;
  const double step = dt / WIDEN_TIME;
  // Moves at a constant rate and stops exactly at the goal, so leaving the line midway reverses
  // from the current width without a jump.
  visit.widening = visit.widening < toward ? std::min(toward, visit.widening + step)
                                           : std::max(toward, visit.widening - step);
  const double wide = smooth(0.0, 1.0, visit.widening);
  visit.welcome_wide = wide;
  // The view height runs from 2.55 to 4.85 as the view widens.
  double size = 2.55 + 2.3 * wide;
  const engine::Vec3 guide_at = g ? g->position : engine::Vec3{};
  // The player stands at the stage origin, so half of her position is the midpoint between the
  // two.
  engine::Vec3 aim = guide_at * 0.5f + engine::Vec3{0.0f, 0.22f, 0.0f};
  if (visit.welcoming && visit.line_index >= 3 && visit.zoom_time_for_chest >= 0.0) {
    const double reveal = smooth(0.0, 1.1, t - visit.zoom_time_for_chest);
    const engine::Vec3 chest = visit.welcome_chest + engine::Vec3{0.0f, 0.15f, 0.0f};
    // The size must be taken before aim moves, because it depends on the distance from the unmoved
    // aim. A chest 2 away adds 1.2 at full reveal, and the addition is capped at 2.3. The aim then
    // goes halfway to the chest, keeping the figures in view too.
    size += std::min(2.3, 0.6 * double(engine::length(chest - aim))) * reveal;
    aim = lerp(aim, chest, 0.5 * reveal);
  }
  iso_camera(aim, float(size));
  const engine::Vec3 forward = engine::normalize(lens.target - lens.position);
  const engine::Vec3 up = engine::camera_up(lens);
  // Position and target shift by the same vector, so the viewing angle is unchanged. Moving the
  // lens down raises the figures in the picture.
  const engine::Vec3 shift = forward * float(-1.8 * wide) + up * float(-0.52 * wide);
  lens.position = lens.position + shift;
  lens.target = lens.target + shift;
  lens.ortho_height = float(size);
  const double glide = visit.welcoming ? WELCOME_GLIDE : VISIT_GLIDE;
  // The blend ends on the lens just computed for this frame, not on a stored one, so at t = glide
  // it meets the live framing without a jump.
  if (t < glide) lens = blend_lens(visit.camera_start, lens, smoother(t / glide));
  // The first line once she stands there (at the welcome once the glide is over).
  if (visit.line_index < 0 && !visit.lines.empty() &&
      (visit.welcoming ? t >= glide : remaining <= 0.0)) {
    if (g) g->play_motion("Idle");
    say_line(0);
  }
}

// --- The lines ------------------------------------------------------------------------------------

void ManorStage::say_line(int i) {
  // Set before the chest branch, because the camera reads it during the walk and _chest_step later
  // delivers this same index.
  visit.line_index = i;
  auto* village = dynamic_cast<VillageView*>(outdoor);
  // Without a starter locker that has a model in the village view, the walk is skipped and the
  // fourth line is spoken straight away.
  const bool chest_here = village && visit.welcome_locker >= 0 &&
                          village->model_bounds(visit.welcome_locker).has_value();
  if (visit.welcoming && i == 3 && chest_here && visit.guide) {
    visit.zoom_time_for_chest = seconds;
    // To the front of the chest (its +z side), round its side when she stands behind it.
    const engine::Vec3 chest = visit.welcome_chest;
    const engine::Vec3 front = ground_offset(chest + engine::Vec3{0.0f, 0.0f, 0.48f});
    const engine::Vec3 local = visit.guide->position - chest;
    visit.chest_path.clear();
    // With the chest at the origin and her at x -0.3, z -0.5, the path is (-0.62, -0.5), (-0.62,
    // 0.48), then the front at (0, 0.48). She steps out on the side she is already on, so no leg
    // crosses the chest.
    if (local.z < 0.34f) {
      const float side = local.x < 0.0f ? -0.62f : 0.62f;
      visit.chest_path.push_back(ground_offset(chest + engine::Vec3{side, 0.0f, local.z}));
      visit.chest_path.push_back(ground_offset(chest + engine::Vec3{side, 0.0f, 0.48f}));
    }
    visit.chest_path.push_back(front);
    visit.chest_walk = true;
    visit.chest_phase = 0;
    visit.chest_time = 0.0;
    visit.guide->play_travel(false);
    // The line's text is held back; _chest_step delivers it when the last phase ends.
    return;
  }
  deliver_line(i);
}

// Runs the phases in order: 0 walks, 1 raises the letter pose, 2 holds it, 3 lowers it and speaks
// the waiting line. chest_time restarts at each change, so it counts seconds within the current
// phase.
void ManorStage::_chest_step(double dt) {
  GuideActor& g = *visit.guide;
  visit.chest_time += dt;
  if (visit.chest_phase == 0) {
    // The walk at the walking pace, leg by leg.
    double budget = Gait::WALK * dt;
    // Distance left over at a corner is spent on the next leg: with 0.05 to walk and 0.02 to the
    // corner, 0.03 carries on. This keeps the pace even across waypoints.
    while (budget > 0.0 && !visit.chest_path.empty()) {
      const engine::Vec3 to = visit.chest_path.front();
      const engine::Vec3 d = to - g.position;
      const double left = engine::length(d);
      // At no distance there is no direction to face, so the old yaw is kept.
      if (left > 1e-6) g.yaw = float(yaw_toward(g.position, to));
      if (left <= budget) {
        g.position = to;
        budget -= left;
        visit.chest_path.erase(visit.chest_path.begin());
      } else {
        g.position = g.position + d * float(budget / left);
        budget = 0.0;
      }
    }
    if (visit.chest_path.empty()) {
      g.play_motion("Idle");
      g.yaw = float(yaw_toward(g.position, visit.welcome_chest));
      visit.chest_pose = StoryPose::add_to(g, "letter");
      // Starts without influence, so phase 1 can fade the pose in from the idle stance.
      visit.chest_pose->influence = 0.0f;
      visit.chest_phase = 1;
      visit.chest_time = 0.0;
    }
    return;
  }
  if (visit.chest_phase == 1) {
    if (visit.chest_pose) visit.chest_pose->influence = float(std::min(1.0, visit.chest_time / LETTER_RAISE));
    if (visit.chest_time >= LETTER_RAISE) {
      // The chest opens when the pose reaches full strength, and only once, since the phase
      // changes in the same step.
      if (auto* village = dynamic_cast<VillageView*>(outdoor))
        village->open_starter_chest(visit.welcome_locker);
      visit.chest_phase = 2;
      visit.chest_time = 0.0;
    }
    return;
  }
  if (visit.chest_phase == 2) {
    if (visit.chest_time >= LETTER_HOLD) {
      visit.chest_phase = 3;
      visit.chest_time = 0.0;
    }
    return;
  }
  if (visit.chest_pose)
    visit.chest_pose->influence = float(std::max(0.0, 1.0 - visit.chest_time / LETTER_LOWER));
  if (visit.chest_time >= LETTER_LOWER) {
    if (visit.chest_pose) visit.chest_pose->active = false;
    visit.chest_pose.reset();
    // Cleared before the line is delivered, because advance_line refuses to act while it is set.
    visit.chest_walk = false;
    deliver_line(visit.line_index);
  }
}

void ManorStage::deliver_line(int i) {
  // An index outside the list is ignored, so neither the figures nor the dialogue box change.
  if (i < 0 || i >= int(visit.lines.size())) return;
  const std::string& text = visit.lines[std::size_t(i)];
  const double seconds_of_line = line_seconds(text);
  visit.line_duration = seconds_of_line;
  if (visit.guide) {
    // After the chest walk she faces the chest, so she is turned back to the player at the origin
    // before speaking.
    visit.guide->yaw = float(yaw_toward(visit.guide->position, {}));
    // Her performance and the hero's get the same duration, so they run alongside each other for
    // the whole line.
    visit.guide->perform_dialogue_line(text, true, float(seconds_of_line));
  }
  if (hero) hero->perform_dialogue_line(text, false, float(seconds_of_line));
  framework::DialoguePageRecord page;
  page.id = "visit_" + std::to_string(i);
  page.who = "vuv";
  page.speaker = engine::tr("GUIDE_CLERK");
  page.text = text;
  page.featured = false;
  const bool last = i + 1 >= int(visit.lines.size());
  // "记下了" closes the last line, "继续" the others, in the player's language.
  page.choices = std::vector<framework::DialogueChoiceRecord>{
      {"next", engine::tr(last ? "DIALOG_NOTED" : "DIALOG_NEXT"), {}}};
  speech->play({page});
}

void ManorStage::advance_line() {
  // Advancing is refused before the first line, during the chest walk and during the return.
  // Otherwise a press could skip the chest opening or restart the closing glide.
  if (mode != "field_visit" || visit.line_index < 0 || visit.returning || visit.chest_walk) return;
  if (visit.line_index + 1 < int(visit.lines.size())) {
    say_line(visit.line_index + 1);
    return;
  }
  // After the last line the camera glides back into the village's.
  if (speech->visible()) speech->dismiss();
  if (visit.guide) visit.guide->end_dialogue_performance();
  if (hero) hero->end_dialogue_performance();
  // camera_start now serves as the start of the return, and the clock must be zeroed before
  // return_to_game_camera reads it; the old time would begin the glide partway or end it at once.
  visit.camera_start = lens;
  visit.returning = true;
  seconds = 0.0;
  if (refocus_village) refocus_village();
  return_to_game_camera();
}

void ManorStage::return_to_game_camera() {
  const double u = std::clamp(seconds / RETURN_TIME, 0.0, 1.0);
  const double s = smoother(u);
  // With no village camera the target equals the start: the lens holds still for RETURN_TIME and
  // the visit still ends normally.
  engine::Camera target = visit.camera_start;
  if (engine::Camera* village = outdoor ? outdoor->view_camera() : nullptr) {
    target = *village;
    // The stage's panel and the village view may not share a centre: shift the target by the
    // difference so the picture does not jump when the village takes over.
    const engine::ui::Rect2 panel = viewport_panel->global_rect();
    const engine::ui::Rect2 view = outdoor->global_rect();
    const float height = std::max(1.0f, view.size.y);
    // World units per pixel. A village height of 10 over 1000 pixels gives 0.01, so a panel centre
    // 100 pixels further right moves the target 1 along the camera's right. Screen y grows
    // downwards, hence the minus on the up term. An 800 pixel panel then gets a height of 8, the
    // same scale as the village.
    const float unit = village->ortho_height / height;
    const engine::ui::vec2 d = (panel.position + panel.size * 0.5f) - (view.position + view.size * 0.5f);
    const engine::Vec3 side = engine::camera_right(*village) * (d.x * unit) -
                              engine::camera_up(*village) * (d.y * unit);
    target.position = target.position + side;
    target.target = target.target + side;
    target.ortho_height = std::max(1.0f, panel.size.y) * unit;
  }
  lens = blend_lens(visit.camera_start, target, s);
  if (u < 1.0) return;
  // Done: the guide's place is remembered for the village, the stage closes.
  engine::World* w = world();
  if (visit.guide && w) {
    // Her position is relative to the stage, so the stage's translation is added to get a village
    // position. This has to happen before close_stage.
    const engine::Vec3 at = engine::translation_of(w->global_transform(stage)) + visit.guide->position;
    last_guide_transform = engine::multiply(engine::translation(at),
                                            engine::rotation(visit.guide->yaw, {0.0f, 1.0f, 0.0f}));
    has_last_guide_transform = true;
  }
  // This flag and the guide's transform are copied to locals before close_stage, so the signals
  // sent afterwards do not depend on stage state that closing may reset.
  const bool welcome = visit.welcoming;
  if (welcome && sim && opening_game && hero) sim->player["facing"] = double(hero->yaw);
  const engine::Mat4 guide = last_guide_transform;
  close_stage();
  if (welcome) welcome_walk_home.emit(guide, {});
  finished.emit(welcome ? "welcome" : "field_visit");
}

}  // namespace vellmar
