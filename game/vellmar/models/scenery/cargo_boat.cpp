// The cargo boat: an open river hull lofted through eight cross-sections, with end decks and
// floor battens.
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "game/vellmar/models/buildings/building_models.hpp"

namespace vellmar {

namespace {
using K = VillageMesh;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, negative when right, zero when the three are in line.
float _cross2(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Only the signs of the three edge tests are compared, so a, b, c may wind either way. A point on
// an edge counts as inside, so hull_end rejects an ear whose border touches another corner.
bool _inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const float d1 = _cross2(a, b, p), d2 = _cross2(b, c, p), d3 = _cross2(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}
}  // namespace

// Each point is (height, z), not (x, y). The order runs from the keel up one side, over the
// gunwale, across the floor and back down the other side; hull_shell picks its colours by that
// order. The cubic rise lifts keel and rails toward the ends while the floor stays at 0.153: at x
// = 0.763 it is 0.08, so the rail stands at 0.26 instead of 0.18.
std::array<glm::vec2, 9> hull_station(float x, float width) {
  const float rise = 0.08f * std::pow(std::fabs(x / 0.763f), 3.0f);
  const float rail = 0.18f + rise, floor = 0.84f * width - 0.018f;
  return {{{-0.041f + 0.55f * rise, 0.0f},
           {0.015f + 0.36f * rise, 0.7f * width},
           {rail, width},
           {rail + 0.025f, width - 0.04f},
           {0.153f, floor},
           {0.153f, -floor},
           {rail + 0.025f, -width + 0.04f},
           {rail, -width},
           {0.015f + 0.36f * rise, -0.7f * width}}};
}

void hull_end(VillageMesh& kit, float x, const std::array<glm::vec2, 9>& ring, float side) {
  // Ear clipping in the (z, y) plane; the section is a simple polygon but not convex (the
  // floor dips between the gunwales).
  std::vector<glm::vec2> poly;
  for (const glm::vec2& p : ring) poly.push_back({p.y, p.x});
  float area = 0.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the shoelace sum tells which way the ring winds, so the corner test below works
  // for either direction.
  const float turn = area >= 0.0f ? 1.0f : -1.0f;
  std::vector<int> left;
  for (int i = 0; i < int(poly.size()); ++i) left.push_back(i);
  auto point = [&](int i) { return glm::vec3(x, poly[i].y, poly[i].x); };
  auto emit = [&](int a, int b, int c) {
    const glm::vec3 pa = point(a), pb = point(b), pc = point(c);
    // The winding is settled here from the x of the normal, so the cap faces the way `side` points
    // whatever order the corners come in.
    if (glm::cross(pb - pa, pc - pa).x * side >= 0.0f) {
      kit.triangle(pa, pb, pc, K::TIMBER);
    } else {
      kit.triangle(pa, pc, pb, K::TIMBER);
    }
  };
  while (left.size() > 3) {
    bool clipped = false;
    // One ear is cut per pass and the search then restarts, because the erase shifts the positions
    // in `left`. Nine points give six cuts and a last triangle, seven in all.
    for (std::size_t k = 0; k < left.size() && !clipped; ++k) {
      const int ia = left[(k + left.size() - 1) % left.size()], ib = left[k],
                ic = left[(k + 1) % left.size()];
      if (_cross2(poly[ia], poly[ib], poly[ic]) * turn <= 0.0f) continue;  // reflex or flat
      bool ear = true;
      for (int other : left) {
        if (other != ia && other != ib && other != ic &&
            _inside(poly[other], poly[ia], poly[ib], poly[ic])) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      emit(ia, ib, ic);
      left.erase(left.begin() + std::ptrdiff_t(k));
      clipped = true;
    }
    if (!clipped) break;  // only on a degenerate section: leave the rest open
  }
  if (left.size() == 3) emit(left[0], left[1], left[2]);
}

void hull_shell(VillageMesh& kit) {
  static constexpr float WIDTHS[8] = {0.11f, 0.26f, 0.32f, 0.33f, 0.33f, 0.32f, 0.26f, 0.11f};
  // Stations lie 0.218 apart from -0.763 to 0.763, where hull_station reaches its full rise.
  auto station_x = [](int j) { return j == 0 ? -0.763f : 0.218f * (float(j) - 3.5f); };
  auto ring3 = [](float x, const std::array<glm::vec2, 9>& ring, int k) {
    return glm::vec3(x, ring[std::size_t(k % 9)].x, ring[std::size_t(k % 9)].y);
  };
  for (int j = 1; j < 8; ++j) {
    const float x0 = station_x(j - 1), x1 = station_x(j);
    const auto prev = hull_station(x0, WIDTHS[j - 1]), next = hull_station(x1, WIDTHS[j]);
    // Band k joins points k and k + 1 of both sections; at k = 8 the modulo in ring3 closes the
    // loop at the keel.
    for (int k = 0; k < 9; ++k) {
      glm::vec4 color = lighten(K::TIMBER, 0.04f * float(j % 2));
      if (k == 2 || k == 6) color = K::WOOD;  // gunwale tops
      if (k == 4) color = darken(K::WOOD, 0.18f + 0.035f * float(j % 2));  // the floor
      // Ordered so that every band faces out of the section (the floor and inner walls face
      // into the boat).
      kit.quad(ring3(x0, prev, k), ring3(x1, next, k), ring3(x1, next, k + 1),
               ring3(x0, prev, k + 1), color);
    }
  }
  hull_end(kit, station_x(0), hull_station(station_x(0), WIDTHS[0]), -1.0f);
  hull_end(kit, station_x(7), hull_station(station_x(7), WIDTHS[7]), 1.0f);
}

void cargo_boat(VillageMesh& kit) {
  hull_shell(kit);
  for (float s : {-1.0f, 1.0f}) {
    kit.box(s * 0.87f * 0.765f, 0.214f, 0, 0.12f, 0.032f, 0.29f, K::WOOD);
  }
  for (float x : {-0.3f, 0.0f, 0.3f}) kit.box(x, 0.153f, 0, 0.014f, 0.012f, 0.49f, K::TIMBER);
  // This batten ends at x = 0.6, just short of the end decks, which begin near 0.606.
  kit.box(0, 0.153f, 0, 1.2f, 0.012f, 0.014f, K::TIMBER);
}

}  // namespace vellmar
