// The water machines at work: the motion and its cues as plain code, the chutes from a pestle to
// its chests, and the node that polls the village and hands cues to the view.
#include "game/vellmar/models/buildings/waterworks.hpp"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/value.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Eases from 0 at a to 1 at b and stays flat outside them. a and b must differ, or the division
// has no meaning.
double _smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Splits the turn into twelve equal sectors, numbered 0 to 11 as long as phase is in [0, 2 pi).
// Phase 1.0 gives 1.9, so blade 1.
int _blade(double phase) { return int(std::floor(phase * 12.0 / TWO_PI)); }

}  // namespace

// --- Motion ---------------------------------------------------------------------------------

WaterworksFrame WaterworksMotion::advance(double dt, const std::function<std::string()>* status,
                                          bool live) {
  WaterworksFrame frame;
  status_in -= dt;
  if (status && *status && status_in <= 0.0) {
    // The countdown restarts from the full interval and drops any overshoot, so a long step reads
    // the status once and does not catch up.
    status_in = POLL_SECONDS;
    const std::string key = (*status)();
    // Any other status stops the machine. Without a status function powered keeps whatever the
    // caller set.
    powered = key == "WATERWORKS_MILLING" || key == "WATERWORKS_IRRIGATING";
    frame.polled = true;
  }
  const bool flow = powered && live && kind == "irrigator";
  // water is filled in only when the sound starts or stops, and again on each poll while it runs.
  // An empty value means no news, whereas 0.0 means stop.
  if (flow != water_audible || (flow && frame.polled)) {
    water_audible = flow;
    frame.water = flow ? 1.0 : 0.0;
  }
  // Comes after the water so that a machine losing power still reports 0.0. The phase is left
  // alone, which holds the pose.
  if (!powered) return frame;
  const double previous = phase;
  phase = std::fmod(phase + SPEED * dt, TWO_PI);
  // fmod keeps the sign of its input, so a negative result is lifted back into [0, 2 pi), the
  // range that _blade and crossed count on.
  if (phase < 0.0) phase += TWO_PI;
  // An unheard machine has already turned by now; only its strikes are dropped, and they are not
  // made up later.
  if (!live) return frame;
  if (kind == "water_pestle") {
    if (Waterworks::crossed(previous, phase, 0.68)) {
      frame.strikes.push_back({"wheel_splash", "spray", Waterworks::SPLASH_POINT, -4.0});
    }
    if (Waterworks::crossed(previous, phase, 0.84)) {
      frame.strikes.push_back({"pestle_hit", "grain", Waterworks::MORTAR_POINT, 0.0});
    }
  } else if (kind == "irrigator") {
    const int blade = _blade(phase);
    // Compares sectors, not marks, so a step gives at most one spray, for the blade it ends on.
    // Over a full turn in small steps that is 12 sprays, 4 splashes on blades 0, 3, 6 and 9, and
    // one creak.
    if (blade != _blade(previous)) {
      frame.strikes.push_back({"", "spray", Waterworks::BLADE_POINT, 0.0});
      if (blade % 3 == 0)
        frame.strikes.push_back({"wheel_splash", "", Waterworks::BLADE_POINT, 0.0});
      if (blade == 5) frame.strikes.push_back({"wheel_creak", "", Waterworks::pivot(kind), 0.0});
    }
  }
  return frame;
}

double WaterworksMotion::angle() const {
  return kind == "water_pestle" ? Waterworks::lever_angle(phase / TWO_PI) : phase;
}

// True only for the call that ends a running sound. Clearing the flag also makes the next heard
// step report 1.0 again, which brings the sound back after a pause.
bool WaterworksMotion::silence() {
  if (!water_audible) return false;
  water_audible = false;
  return true;
}

// --- Pure helpers ---------------------------------------------------------------------------

glm::vec3 Waterworks::pivot(std::string_view kind) {
  return kind == "water_pestle" ? glm::vec3(-0.1f, 0.253f, 0.0f) : glm::vec3(0.39f, 0.224f, 0.0f);
}

// Tests the half-open span (previous, current], so a mark landed on exactly strikes in that step
// and not again in the next. Both angles must lie in [0, 2 pi).
bool Waterworks::crossed(double previous, double current, double fraction) {
  const double mark = TWO_PI * fraction;
  if (current >= previous) return previous < mark && mark <= current;
  // current below previous means the step wrapped, and the mark may lie before or after zero. From
  // 6.18 to 0.05, the mark 6.22 is hit by the first half and the mark 0 by the second.
  return previous < mark || current >= mark;
}

double Waterworks::lever_angle(double t) {
  // Rests at 0.16, tips slowly to 0.16 - 0.43 = -0.27 at 0.72 and drops back by 0.84. That last
  // value is also the pestle_hit mark in advance, so sound and motion must change together.
  return 0.16 - 0.43 * (_smoothstep(0.24, 0.72, t) - _smoothstep(0.72, 0.84, t));
}

// Each result matrix stretches the unit cube from board() into one part: the floor, two sides,
// then the post. i is 0 for the input and 1 for the output, in the order of routes.
WaterworksChute Waterworks::chute(int i, glm::vec3 end) {
  const glm::vec3 start =
      i == 0 ? glm::vec3(-0.32f, 0.27f, -0.11f) : glm::vec3(-0.32f, 0.18f, 0.11f);
  // The height passed in is ignored; to_local leaves it at 0 anyway.
  end.y = i == 0 ? 0.32f : 0.14f;
  const glm::vec3 run = end - start;
  const float full = glm::length(run);
  // Leaves more than 0.08 of plank after the pull-back and keeps a zero length out of the division
  // below. An output end 0.2 away runs 0.204 and gets nothing, while 0.3 runs 0.303 and gets a
  // chute.
  if (full <= 0.14f + 0.08f) return {};
  const glm::vec3 forward = run / full;
  end -= forward * 0.14f;
  const float length = full - 0.14f;
  const glm::vec3 mid = (start + end) * 0.5f;
  glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
  // A run straight up or down has no sideways direction, and normalizing the zero vector would
  // give NaN.
  right = glm::length(right) < 1e-5f ? glm::vec3(1, 0, 0) : glm::normalize(right);
  const glm::vec3 up = glm::cross(right, forward);
  auto plank = [&](glm::vec3 centre, glm::vec3 size) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(right * size.x, 0.0f);
    m[1] = glm::vec4(up * size.y, 0.0f);
    m[2] = glm::vec4(forward * size.z, 0.0f);
    m[3] = glm::vec4(centre, 1.0f);
    return m;
  };
  WaterworksChute out;
  out.push_back(plank(mid, {0.087f, 0.014f, length}));
  for (float s : {-1.0f, 1.0f}) {
    // The sides' inner faces sit at 0.05 - 0.007 = 0.043, just inside the floor's half width of
    // 0.0435, so no gap shows along the edge.
    out.push_back(plank(mid + right * (0.05f * s) + up * 0.016f, {0.014f, 0.038f, length}));
  }
  if (mid.y > 0.0f) {
    // Centred at half the height of the midpoint and scaled to all of it, so the post runs from
    // the ground to the floor.
    glm::mat4 post = glm::scale(glm::translate(glm::mat4(1.0f), {mid.x, mid.y * 0.5f, mid.z}),
                                {0.034f, mid.y, 0.034f});
    out.push_back(post);
  }
  return out;
}

std::pair<int, int> Waterworks::routes(const Village& village, int site) {
  const BuildingRecord* house = village.house(site);
  if (!house) return {-1, -1};
  int in = int(engine::get_int(*house, "input_site", -1));
  int out = int(engine::get_int(*house, "output_site", -1));
  // Also covers two unset links, both -1. Further down an end out of range is dropped alone, so
  // the other chest keeps its chute.
  if (in == out) return {-1, -1};
  if (!Homestead::waterworks_chest_in_range(village, site, in)) in = -1;
  if (!Homestead::waterworks_chest_in_range(village, site, out)) out = -1;
  return {in, out};
}

glm::vec3 Waterworks::to_local(MapPoint point, MapPoint at, int quarter_turns) {
  const double yaw = double(quarter_turns) * std::numbers::pi / 2.0;
  const double wx = point.x - at.x, wz = point.y - at.y;
  const double c = std::cos(yaw), s = std::sin(yaw);
  // Undoes the machine's own turn, with map y becoming z. For one quarter turn, a chest at (1, 0)
  // from the machine comes out at z = 1.
  return {float(wx * c - wz * s), 0.0f, float(wx * s + wz * c)};
}

const Mesh& Waterworks::board() {
  static const Mesh mesh = [] {
    VillageMesh kit;
    kit.start();
    kit.box(0.0f, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f, HONEY);
    kit.quad({-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
             HONEY);  // the underside, seen from below a raised chute
    // A plain lit material of its own colour: the planks carry no glow and no season.
    return kit.commit(MaterialDescription{});
  }();
  return mesh;
}

// --- The node -------------------------------------------------------------------------------

Waterworks::Waterworks() : engine::Node("Waterworks") {}

// Both pointers are only borrowed and must outlive their use by step. Without sim nothing is
// polled and no chutes are built; without view the machine turns unheard.
void Waterworks::setup(std::string_view kind, Village* sim, int site, Outlets* view) {
  view_ = view;
  sim_ = sim;
  site_ = site;
  assemble(kind);
}

void Waterworks::assemble(std::string_view kind) {
  motion.kind = std::string(kind);
  VillageMesh kit;
  mechanism_ = pieces(kit, kind);
}

glm::mat4 Waterworks::mechanism_transform() const {
  const glm::vec3 axis = motion.kind == "water_pestle" ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // The piece is modelled about its pivot, so it is rotated first and then moved there. The lever
  // rocks about z and the wheel turns about x.
  return glm::rotate(glm::translate(glm::mat4(1.0f), pivot(motion.kind)), float(motion.angle()),
                     axis);
}

void Waterworks::append_chute(int i, glm::vec3 end) {
  WaterworksChute c = chute(i, end);
  // A chute that is too short is skipped, so a position in chutes_ does not tell input from
  // output.
  if (c.empty()) return;
  chutes_.push_back(std::move(c));
  ++chutes_revision_;
}

void Waterworks::update_chutes() {
  if (!sim_ || motion.kind != "water_pestle") return;
  const std::pair<int, int> now = routes(*sim_, site_);
  // Polls come often and links rarely change, so an equal pair keeps the planks and the revision
  // as they are.
  if (now == route_ids_) return;
  route_ids_ = now;
  chutes_.clear();
  // Raised for the clearing too, so that a change to no chutes at all is noticed. One rebuild can
  // raise it several times; only a difference matters.
  ++chutes_revision_;
  const BuildingRecord* house = sim_->house(site_);
  const int turns = house ? int(engine::get_int(*house, "dock_turn", 0)) : 0;
  const MapPoint at = Land::lot_point(site_);
  const int ends[2] = {now.first, now.second};
  for (int i = 0; i < 2; ++i) {
    if (ends[i] >= 0) append_chute(i, to_local(Land::lot_point(ends[i]), at, turns));
  }
}

void Waterworks::strike(const WaterworksStrike& s) {
  if (!view_) return;
  if (!s.cue.empty()) view_->cue(s.cue, s.point, s.gain_db);
  if (!s.debris.empty()) view_->burst(s.debris, s.point);
}

void Waterworks::step(double dt) {
  const bool live = view_ && view_->audible() && !is_queued_for_deletion();
  // Declared outside the if because advance receives its address, so it has to live until that
  // call returns.
  std::function<std::string()> status;
  if (sim_) status = [this] { return Homestead::waterworks_status(*sim_, site_); };
  const WaterworksFrame frame = motion.advance(dt, sim_ ? &status : nullptr, live);
  if (frame.polled && motion.kind == "water_pestle") update_chutes();
  // Tests whether a value is present, not whether it is nonzero, so the 0.0 that stops the sound
  // gets through.
  if (frame.water && view_) view_->ambience("wheel_water", *frame.water, WATER_POINT);
  for (const WaterworksStrike& s : frame.strikes) strike(s);
}

void Waterworks::on_paused() {
  // silence runs first and clears the flag even without a view. This is called on every paused
  // frame, but the view hears 0.0 once.
  if (motion.silence() && view_) view_->ambience("wheel_water", 0.0, WATER_POINT);
}

void Waterworks::_process(double dt) { step(dt); }

void Waterworks::_enter_tree() {
  // Nodes get no call while paused or disabled: the start of each frame tells instead.
  frames_ = tree()->frame_started.connect(tracker(), [this] {
    if (!can_process()) on_paused();
  });
}

// The callback holds this node, so it must not stay connected once the node has left the tree.
// Entering again connects anew.
void Waterworks::_exit_tree() { frames_.disconnect(); }

}  // namespace vellmar
