// The town camera's targets, close-up fits and easing.
#include "game/vellmar/town/stage/town_camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace vellmar {

namespace {
constexpr double LIFT = 0.28;        // a close-up aims above the feet
constexpr double BELOW_MIDDLE = 0.22;  // the pair shows above the middle of the picture
// The share of the remaining gap to close in dt seconds. The exponential keeps easing even across
// frame rates: at rate 9, one step of 0.1 s closes 59% of the gap, and two steps of 0.05 s close
// the same.
double blend(double dt, double rate) { return 1.0 - std::exp(-dt * rate); }
}  // namespace

TownCamera::TownCamera() {
  lens.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  lens.far_plane = static_cast<float>(FAR);
  place();
}

glm::dvec3 TownCamera::right() {
  const glm::dvec3 forward = glm::normalize(-OFFSET);
  return glm::normalize(glm::cross(forward, glm::dvec3{0.0, 1.0, 0.0}));
}

glm::dvec3 TownCamera::up() { return glm::cross(right(), glm::normalize(-OFFSET)); }

TownCamera::Aim TownCamera::aim_for(const CameraTarget& t) {
  Aim a;
  if (t.room) {
    const MapRect& r = *t.room;
    const double s = r.size.x + r.size.y;
    a.point = {r.position.x + r.size.x / 2.0, 0.42, r.position.y + r.size.y / 2.0};
    // The larger of two fits wins. A 6 by 4 room has s = 10: the first gives 5.7, the second 8.35
    // / aspect, about 4.7 at 16:9, so 5.7 holds. On a square layer the second rises to 8.35 and
    // takes over.
    a.span = std::max(0.41 * s + 1.6, (0.71 * s + 1.25) / std::max(0.1, t.aspect)) * t.room_zoom;
    a.framing = Framing::ROOM;
  } else {
    a.point = {t.position_2d.x, t.ground + 0.22, t.position_2d.y};
    a.span = t.zoom;
  }
  const glm::dvec3 R = right(), U = up();
  const double wide = std::max(0.25, t.aspect) * 0.82;
  if (t.partner) {
    const glm::dvec3 e = *t.partner - t.hero;
    a.point = (t.hero + *t.partner) * 0.5 + glm::dvec3{0.0, LIFT, 0.0};
    // Shrink and cap first, widen afterwards, so fitting both people beats the close-up cap. From
    // 10.4 the span falls to 7.7, then to 5.3; a pair 10 apart along the right axis at 16:9 raises
    // it again to about 6.9.
    a.span = std::min(a.span * 0.74, TALK_SPAN);
    a.span = std::max(a.span, std::abs(glm::dot(e, R)) / wide);
    a.span = std::max(a.span, (std::abs(glm::dot(e, U)) + 0.65) / 0.46);
    // Aiming lower along the picture's up axis lifts the pair in the frame. It has to follow the
    // final span, since the shift is a fraction of it.
    a.point -= U * (a.span * BELOW_MIDDLE);
    a.framing = Framing::TALK;
  } else if (!t.story_actors.empty()) {
    std::vector<glm::dvec3> cast{t.hero};
    cast.insert(cast.end(), t.story_actors.begin(), t.story_actors.end());
    glm::dvec3 mean{0.0};
    for (const glm::dvec3& p : cast) mean += p;
    mean /= static_cast<double>(cast.size());
    a.point = mean + glm::dvec3{0.0, LIFT, 0.0};
    double mx = 0.0, my = 0.0;
    for (const glm::dvec3& p : cast) {
      // Offsets are taken from the lifted mean, which need not be midway between the outermost
      // people, so the largest one is doubled below to cover both sides.
      mx = std::max(mx, std::abs(glm::dot(p - a.point, R)));
      my = std::max(my, std::abs(glm::dot(p - a.point, U)));
    }
    a.span = std::min(a.span * 0.68, STORY_SPAN);
    a.span = std::max(a.span, (2.0 * mx + 0.95) / wide);
    a.span = std::max(a.span, (2.0 * my + 0.72) / 0.46);
    a.point -= U * (a.span * BELOW_MIDDLE);
    a.framing = Framing::STORY;
  }
  return a;
}

bool TownCamera::pose(const CameraTarget& target, bool snap, double dt) {
  const Aim a = aim_for(target);
  if (a.close_up()) {
    const glm::dvec3 d = focus - a.point;
    const double off = glm::dot(d, d);
    if (off == 0.0 && std::abs(span - a.span) < 1e-9) return false;
    // Easing only approaches its aim, so the last fraction is jumped; a later call can then find
    // the pose at rest and return early.
    if (off < 1e-6 && std::abs(span - a.span) < 0.001) snap = true;
  }
  const double aim_k = snap ? 1.0 : blend(dt, a.close_up() ? CLOSE_BLEND : AIM_BLEND);
  const double span_k = snap ? 1.0 : blend(dt, a.close_up() ? CLOSE_BLEND : SPAN_BLEND);
  focus += (a.point - focus) * aim_k;
  span += (a.span - span) * span_k;
  framing = a.framing;
  place();
  return true;
}

void TownCamera::place() {
  const glm::dvec3 eye = focus + OFFSET;
  lens.position = {static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z)};
  lens.target = {static_cast<float>(focus.x), static_cast<float>(focus.y),
                 static_cast<float>(focus.z)};
  lens.ortho_height = static_cast<float>(span);
}

bool TownCamera::near_view(const glm::dvec3& point, double aspect, double margin) const {
  const glm::dvec3 eye = focus + OFFSET;
  const glm::dvec3 v = point - eye;
  const double x = std::abs(glm::dot(v, right())), y = std::abs(glm::dot(v, up()));
  // Depth along the view direction. The projection is orthographic, so the width and height limits
  // are the same at every depth.
  const double z = glm::dot(v, glm::normalize(-OFFSET));
  const double half_h = span / 2.0, half_w = half_h * aspect;
  return x <= half_w + margin && y <= half_h + margin && z >= lens.near_plane - margin &&
         z <= lens.far_plane + margin;
}

}  // namespace vellmar
