// The town palette, the trades' inks and sign outlines, and the small drawing operations the
// frontages, the building kit and the rooms share: door frames, counters, jars, fish and the
// carved hanging signs.
#include "game/vellmar/models/town/town_frontage.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "game/vellmar/models/kit/glyph_triangulation.hpp"

namespace vellmar {

// Looks up each trade's ink and sign outline in one table and draws small pieces into the surface
// that the caller has begun. The pieces are built from boxes, round forms, triangles and quads,
// placed relative to the current `origin`, so `begin_piece` or an equivalent start has to come
// first. `trade_board` does the most work: it scales an outline, fixes its winding, triangulates
// it into two faces, closes the edge with a rim, hangs it from the beam and adds the trade's
// detail. An unknown trade gets plaster for its ink and an empty outline.
const glm::vec4 TownFrontage::EARTHENWARE = color_hex("a5684e");
const glm::vec4 TownFrontage::INDIGO = color_hex("476883");
const glm::vec4 TownFrontage::MADDER = color_hex("ad6351");
const glm::vec4 TownFrontage::RICE_STRAW = color_hex("c7ab76");

namespace {

using Outline = std::vector<glm::vec2>;

// A row takes its colour from `ink` only when `palette` is 0; otherwise `ink` is left empty and
// `shop_ink` returns the palette colour by number.
struct Trade {
  std::string_view id;
  const char* ink;  // six hex digits; "" for the palette colour named in `palette`
  int palette;      // 1 INDIGO, 2 MADDER, 3 EARTHENWARE
  Outline carving;
};

const std::array<Trade, 8>& trades() {
  // Built on the first call and kept until the program ends, so the pointers from `find_trade` and
  // the references from `carving` stay valid.
  static const std::array<Trade, 8> TABLE{{
      {"seeds", "73815d", 0,
       {{-0.7f, -3}, {0.1f, -0.5f}, {-1.8f, -0.3f}, {-3.1f, 0.55f}, {-4.1f, 2.15f},
        {-2.1f, 2.1f}, {-0.65f, 1.5f}, {0.45f, 0.45f}, {1, 1.9f}, {2.4f, 2.8f}, {4.1f, 3},
        {3.6f, 1.55f}, {2.6f, 0.45f}, {1.15f, 0.05f}, {0.4f, -3}}},
      {"fish", "", 1,
       {{-5, 2.3f}, {-3, 0.8f}, {-1, 1.8f}, {0, 2.7f}, {1, 1.9f}, {2.8f, 1.6f}, {4.8f, 0.3f},
        {4.4f, -0.6f}, {2, -1.6f}, {0.8f, -1.8f}, {0, -2.4f}, {-1.1f, -1.6f}, {-3, -0.7f},
        {-5, -2.1f}, {-4.4f, 0}}},
      {"cloth", "", 2,
       {{-3, 2.7f}, {2.3f, 2.7f}, {3, 2.2f}, {3.3f, 1.4f}, {3, 1}, {2.6f, 0.65f}, {2.9f, -0.8f},
        {4, -1.9f}, {2.8f, -2.6f}, {-1.5f, -2.4f}, {-2.5f, -1.6f}, {-3, 0}, {-3, 1},
        {-3.6f, 1.35f}, {-3.7f, 2.25f}}},
      {"smith", "575d61", 0,
       {{-2, 2.7f}, {1.2f, 3}, {3.6f, 1.7f}, {3, 0.25f}, {0.65f, 0.7f}, {-1.4f, -3},
        {-2.5f, -2.7f}, {-0.5f, 1}, {-2.5f, 1.1f}}},
      {"food", "965440", 0,
       {{-4.9f, 1.6f}, {4.9f, 1.6f}, {4.6f, 0.8f}, {3.3f, -0.9f}, {1.5f, -1.9f}, {1.6f, -2.4f},
        {-1.6f, -2.4f}, {-1.5f, -1.9f}, {-3.3f, -0.9f}, {-4.6f, 0.8f}}},
      {"pottery", "", 3,
       {{-1.7f, 3}, {1.7f, 3}, {1.7f, 2.5f}, {1, 2.4f}, {1, 1.6f}, {2.6f, 1}, {3.25f, 0},
        {3.1f, -1.4f}, {2.1f, -2.7f}, {-2.1f, -2.7f}, {-3.1f, -1.4f}, {-3.25f, 0}, {-2.6f, 1},
        {-1, 1.6f}, {-1, 2.4f}, {-1.7f, 2.5f}}},
      {"timber", "806447", 0,
       {{-5, 0.2f}, {-3.6f, 0.2f}, {-3.1f, 1.8f}, {-2.4f, 1.65f}, {-2.55f, 0.25f},
        {-0.9f, 0.25f}, {0.2f, 2.6f}, {1.25f, 2.75f}, {0.6f, 0.25f}, {2.4f, 0.25f},
        {2.45f, 1.25f}, {3.3f, 1.4f}, {3.5f, 0.2f}, {4.9f, 0.2f}, {4.1f, -1.7f}, {-4, -1.7f}}},
      {"goods", "927347", 0,
       {{-4, 0.7f}, {-1, 0.7f}, {1, 0.9f}, {2.3f, 1.6f}, {2.1f, 2.3f}, {2.9f, 3}, {3.3f, 2.1f},
        {3.1f, 1.5f}, {4.6f, 1.6f}, {3.1f, -0.1f}, {1, -1.3f}, {0.65f, -1.9f}, {1.7f, -2.25f},
        {1.7f, -2.7f}, {-2, -2.7f}, {-2, -2.25f}, {-0.9f, -1.9f}, {-1, -1.35f},
        {-2.7f, -0.75f}}},
  }};
  return TABLE;
}

const Trade* find_trade(std::string_view id) {
  for (const Trade& t : trades())
    if (t.id == id) return &t;
  return nullptr;
}

// Positive for a counter-clockwise ring with y up, which is what `trade_board` tests before
// drawing. The points are widened to double for `contour_area`.
double signed_area(const Outline& ring) {
  std::vector<glm::dvec2> points(ring.begin(), ring.end());
  return contour_area(points);
}

// The highest y at which a non-vertical edge of the closed outline crosses x; -inf when none.
float top_at(const Outline& ring, float x) {
  float top = -INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const glm::vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
    // Skipping vertical edges avoids a division by zero below; at their x the neighbouring edges
    // still count, since both ends of an edge are included.
    if (p.x == q.x || x < std::min(p.x, q.x) || x > std::max(p.x, q.x)) continue;
    // A concave outline can cross x several times, and the highest crossing wins, because the
    // cords hang the board from its upper edge.
    top = std::max(top, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x));
  }
  return top;
}

}  // namespace

bool TownFrontage::is_trade(std::string_view id) { return find_trade(id) != nullptr; }

glm::vec4 TownFrontage::shop_ink(std::string_view trade) {
  const Trade* t = find_trade(trade);
  if (!t) return PLASTER;
  switch (t->palette) {
    case 1:
      return INDIGO;
    case 2:
      return MADDER;
    case 3:
      return EARTHENWARE;
    default:
      return color_hex(t->ink);
  }
}

const std::vector<glm::vec2>& TownFrontage::carving(std::string_view trade) {
  // A static empty outline, so that the reference returned for an unknown trade does not dangle.
  static const Outline NONE;
  const Trade* t = find_trade(trade);
  return t ? t->carving : NONE;
}

void TownFrontage::begin_piece() {
  origin = glm::vec3(0.0f);
  start();
}

void TownFrontage::facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                               glm::vec3 outward, glm::vec4 color) {
  // Compares the normal of the order a, b, c with `outward`. If they oppose, the corners are
  // passed as a, d, c, b, which walks the same quad the other way round. The corners should lie in
  // one plane, as only three are tested.
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
    quad(a, d, c, b, color);
  } else {
    quad(a, b, c, d, color);
  }
}

void TownFrontage::hanging_cloth(float x, float z, float w, float thick, float bottom, float top,
                                 glm::vec4 color, float band_at, float band_h, float band_d,
                                 float band_light) {
  box(x, bottom, z, w, top - bottom, thick, color);
  // The band lies on the cloth's front, a little into it.
  box(x, bottom + band_at, z + thick / 2.0f + band_d / 2.0f - 0.002f, w, band_h, band_d,
      lighten(color, band_light));
}

// --- Small drawing operations ------------------------------------------------------------------

void TownFrontage::jambs() {
  for (float s : {-1.0f, 1.0f}) box(s * 0.27f, 0.0f, 0.0f, 0.056f, 0.62f, 0.084f, TIMBER);
  // The lintel starts at 0.59 while the posts reach 0.62, so they overlap by 0.03 and leave no
  // gap; at 0.63 wide it also reaches past the posts' outer faces at 0.298 on either side.
  box(0.0f, 0.59f, 0.0f, 0.63f, 0.064f, 0.09f, WOOD);
  box(0.0f, 0.0f, 0.065f, 0.58f, 0.022f, 0.3f, color_hex("608574"));
}

void TownFrontage::counter(float x, float z, float w, float d, float h) {
  box(x, h - 0.038f, z, w, 0.048f, d, WOOD);
  // The end boards rise to h - 0.03, just into the plank whose underside is at h - 0.038, and are
  // shallower than the plank, which overhangs them front and back.
  for (float s : {-1.0f, 1.0f})
    box(x + s * (w / 2.0f - 0.04f), 0.0f, z, 0.05f, h - 0.03f, 0.78f * d, TIMBER);
}

void TownFrontage::jar(glm::vec3 at, float r, float h, glm::vec4 c) {
  // Each ring starts at the height where the one below ends: 0.26 h, then 0.26 + 0.63 = 0.89 h,
  // then 0.89 + 0.11 = h. Changing one share means moving every ring above it. For h = 0.2 the
  // joints are at 0.052, 0.178 and 0.2.
  round_form(at, 0.26f * h, 0.62f * r, r, darken(c, 0.04f), 9);
  round_form(at + glm::vec3(0.0f, 0.26f * h, 0.0f), 0.63f * h, r, 0.61f * r, c, 9);
  round_form(at + glm::vec3(0.0f, 0.89f * h, 0.0f), 0.11f * h, 0.67f * r, 0.68f * r,
             lighten(c, 0.12f), 9);
  // The mouth is a thin dark disc on top of the neck, narrower than its rim, so the jar looks open
  // without being hollow.
  round_form(at + glm::vec3(0.0f, h, 0.0f), 0.008f, 0.48f * r, 0.48f * r, darken(c, 0.34f), 9);
}

void TownFrontage::fish_at(glm::vec3 at, int index) {
  const glm::vec4 scales = lighten(color_hex("708d9b"), 0.06f * float(index));
  round_form(at, 0.032f, 0.061f, 0.053f, scales, 7, {0.005f, -0.012f});
  triangle(at + glm::vec3(-0.057f, 0.024f, -0.016f), at + glm::vec3(-0.097f, 0.018f, -0.069f),
           at + glm::vec3(-0.01f, 0.018f, -0.071f), darken(scales, 0.16f));
  box(at.x + 0.026f, at.y + 0.032f, at.z + 0.023f, 0.014f, 0.005f, 0.014f, color_hex("344045"));
}

void TownFrontage::trade_board(std::string_view kind, float side) {
  trade_board(kind, side, carving(kind));
}

void TownFrontage::trade_board(std::string_view kind, float side, const std::vector<glm::vec2>& tenths) {
  constexpr float BACK = 0.266f, FRONT = 0.374f, DROP = 0.42f;
  // 1. The beam, running from the mount back toward the building.
  box(-0.49f * side, 0.075f, 0.0f, 1.51f, 0.095f, 0.12f, TIMBER);
  // Fewer than three points enclose no area, so a kind without a carving leaves just the beam.
  if (tenths.size() < 3) return;
  // 2. The outline in units, counter-clockwise with y up.
  Outline ring;
  ring.reserve(tenths.size());
  for (const glm::vec2& p : tenths) ring.push_back(p * 0.1f);
  // Both winding orders are accepted, but the faces and the rim below are ordered for a
  // counter-clockwise ring; without this reversal a clockwise outline would come out facing
  // inward.
  if (signed_area(ring) < 0.0) std::reverse(ring.begin(), ring.end());
  // 3, 4. The board: both faces of the triangulated outline and a rim round its edge.
  const glm::vec4 face = mix(lighten(WOOD, 0.22f), shop_ink(kind), 0.3f);
  const glm::vec4 back = darken(face, 0.09f);
  const glm::vec4 rim = darken(WOOD, 0.24f);
  const auto at = [&](glm::vec2 p, float z) { return glm::vec3(p.x, p.y - DROP, z); };
  // The result is a flat list of corners, three to a triangle, which is why the loop steps by 3.
  const std::vector<glm::vec2> cut = triangulate_outline({ring});
  for (std::size_t i = 0; i + 2 < cut.size(); i += 3) {
    triangle(at(cut[i], FRONT), at(cut[i + 1], FRONT), at(cut[i + 2], FRONT), face);
    // The last two corners are swapped so that this face looks backward, opposite to the front
    // one.
    triangle(at(cut[i], BACK), at(cut[i + 2], BACK), at(cut[i + 1], BACK), back);
  }
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const glm::vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
    // With the ring counter-clockwise, this corner order turns each rim quad away from the board;
    // the modulo joins the last point to the first.
    quad(at(p, FRONT), at(p, BACK), at(q, BACK), at(q, FRONT), rim);
  }
  // 5. Two hangers: an arm out from the beam and a cord from inside the board's top up to it.
  for (float x : {-0.13f, 0.13f}) {
    // The 0.44 is DROP plus 0.02, so the cord starts just inside the board. For the "food" outline
    // the top at x = 0.13 is 0.16, the board's edge hangs at -0.26, and the cord runs from -0.28
    // up to 0.07.
    const float y = top_at(ring, x) - 0.44f;
    box(x, 0.055f, 0.15f, 0.052f, 0.058f, 0.38f, TIMBER);
    // An outline passed in by the caller may not reach x = 0.13 or -0.13; `top_at` then gives
    // minus infinity, and the cord is left out while its arm stays.
    if (std::isfinite(y)) box(x, y, 0.32f, 0.026f, 0.07f - y, 0.031f, darken(RICE_STRAW, 0.25f));
  }
  // 6. The trade's carved detail on the front face.
  constexpr float Z = 0.382f, DEEP = 0.012f;
  // Detail heights already include DROP, so the pottery band at -0.38 lies 0.04 above the
  // outline's zero. Pieces at Z begin at 0.376, 0.002 before the front face at 0.374, so the two
  // surfaces do not coincide. The choice follows `kind` even when the outline is the caller's own,
  // and "seeds" has no detail.
  if (kind == "fish") {
    box(0.29f, -0.39f, 0.378f, 0.048f, 0.046f, DEEP, TIMBER);
    const glm::vec3 a(0.16f, -0.33f, 0.0f), b(0.11f, -0.44f, 0.0f), c(0.17f, -0.52f, 0.0f);
    const glm::vec3 front(0.0f, 0.0f, Z + DEEP / 2.0f), rear(0.0f, 0.0f, Z - DEEP / 2.0f);
    triangle(a + front, b + front, c + front, TIMBER);
    const glm::vec3 centre = (a + b + c) / 3.0f;
    // The three sides of the fin take their outward direction from the triangle's centre to the
    // middle of each edge, and `facing_quad` picks the winding. No rear triangle is drawn, as it
    // would face the board.
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      const glm::vec3 mid = (p + q) * 0.5f;
      facing_quad(p + front, p + rear, q + rear, q + front, mid - centre, TIMBER);
    }
  } else if (kind == "pottery") {
    box(0.0f, -0.38f, Z, 0.46f, 0.037f, DEEP, EARTHENWARE);
  } else if (kind == "food") {
    box(0.0f, -0.335f, Z, 0.8f, 0.032f, DEEP, TIMBER);
  } else if (kind == "timber") {
    box(0.0f, -0.51f, Z, 0.75f, 0.032f, DEEP, TIMBER);
  } else if (kind == "cloth") {
    for (float x : {-0.18f, 0.09f}) box(x, -0.57f, Z, 0.028f, 0.22f, DEEP, INDIGO);
  } else if (kind == "smith") {
    box(0.045f, -0.3f, Z, 0.12f, 0.055f, DEEP, TIMBER);
  } else if (kind == "goods") {
    box(-0.12f, -0.405f, Z, 0.36f, 0.027f, DEEP, TIMBER);
  }
}

}  // namespace vellmar
