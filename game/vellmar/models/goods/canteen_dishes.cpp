// The sixteen canteen dishes and the plain bowl of rice, built from bowls, plates, chopsticks and
// small heaps of food; one cached mesh per item id.
#include "game/vellmar/models/goods/canteen_dishes.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "game/vellmar/models/buildings/occupational_parts.hpp"

namespace vellmar::canteen_dishes {

namespace {

// Models each dish at table scale from a few shared pieces: a bowl or plate at the origin, then
// food stacked at heights worked out from it. A table pairs each item id with the function that
// builds it, and both the id list and the lookup read that table. A mesh is built on the first
// request for its id and kept, so later requests return the same object. An id that is not in the
// table gets plain rice.
constexpr float TAU = 6.28318530717958647692f;

struct Palette {
  glm::vec4 porcelain = color_hex("eae4d4"), celadon = color_hex("9db7a6");
  glm::vec4 clay = color_hex("8a5d42"), dark_clay = color_hex("543d32");
  glm::vec4 bamboo = color_hex("c8a86b"), tray = color_hex("9a6d43");
  glm::vec4 rice = color_hex("f5f1e6"), millet = color_hex("e5be5c"), bean = color_hex("78a653");
  glm::vec4 green = color_hex("538b47"), dark_green = color_hex("3d6b38");
  glm::vec4 radish = color_hex("efe9db"), broth = color_hex("e2d4b0");
  glm::vec4 amber = color_hex("a8522d"), eggplant = color_hex("694061");
  glm::vec4 carp = color_hex("c4683a"), croaker = color_hex("ddb05a");
  glm::vec4 fruit = color_hex("b83d3b"), sweet_soup = color_hex("d99d55");
  glm::vec4 bread = color_hex("dec28c"), crust = color_hex("c49654");
  glm::vec4 scallion = color_hex("66a64c"), tofu = color_hex("efe4c6");
};
// The palette is made on first use and lives until the program ends, so references to it can be
// kept.
const Palette& P() {
  static const Palette p;
  return p;
}

// An open frustum wall (no cap) from radius r0 at y0 to r1 at y1, facing out or in.
void _wall(VillageMesh& kit, float y0, float r0, float y1, float r1, glm::vec4 c, bool outward,
           int sides = 14) {
  for (int i = 0; i < sides; ++i) {
    const float a = TAU * float(i) / float(sides), b = TAU * float(i + 1) / float(sides);
    const glm::vec3 ua(std::cos(a), 0, std::sin(a)), ub(std::cos(b), 0, std::sin(b));
    // The sum of the two edge directions points through the middle of the panel; negating it turns
    // the wall inward for the inside of a bowl.
    const glm::vec3 out = (ua + ub) * (outward ? 1.0f : -1.0f);
    OccupationalModels::parts::facing_quad(
        kit, ua * r0 + glm::vec3(0, y0, 0), ub * r0 + glm::vec3(0, y0, 0),
        ub * r1 + glm::vec3(0, y1, 0), ua * r1 + glm::vec3(0, y1, 0), out, c);
  }
}

// A flat disc of radius r at height y.
void _disc(VillageMesh& kit, glm::vec3 at, float r, glm::vec4 c, int sides = 14) {
  for (int i = 0; i < sides; ++i) {
    const float a = TAU * float(i) / float(sides), b = TAU * float(i + 1) / float(sides);
    OccupationalModels::parts::facing_triangle(
        kit, at, at + glm::vec3(std::cos(a), 0, std::sin(a)) * r,
        at + glm::vec3(std::cos(b), 0, std::sin(b)) * r, {0, 1, 0}, c);
  }
}

// A low heap of food: a dome of radius r and height h on `at`.
void _mound(VillageMesh& kit, glm::vec3 at, float r, float h, glm::vec4 c) {
  kit.round_form(at, h * 0.6f, r, r * 0.65f, c, 10);
  kit.round_form(at + glm::vec3(0, h * 0.6f, 0), h * 0.4f, r * 0.65f, r * 0.2f, lighten(c, 0.04f),
                 10);
}

// Small bits scattered on a ring: `count` boxes of size s at radius `ring` and height y.
void _bits(VillageMesh& kit, int count, float ring, float y, float s, glm::vec4 a, glm::vec4 b,
           float phase = 0.0f) {
  for (int i = 0; i < count; ++i) {
    const float t = TAU * float(i) / float(count) + phase;
    kit.box(ring * std::cos(t), y, ring * std::sin(t), s, s * 0.6f, s * 0.8f, i % 2 == 0 ? a : b);
  }
}

// The fill of a bowl of radius r and height h: just under the rim.
float _fill(float h) { return h - 0.006f; }

void _rice_bowl(VillageMesh& kit, glm::vec4 glaze, glm::vec4 rice, float r, float h) {
  _bowl(kit, glaze, rice, r, h);
  _mound(kit, {0, _fill(h), 0}, 0.8f * r, 0.022f, rice);
}

using Builder = std::function<void(VillageMesh&)>;

const std::vector<std::pair<std::string_view, Builder>>& _table() {
  static const std::vector<std::pair<std::string_view, Builder>> table = [] {
    const Palette& p = P();
    std::vector<std::pair<std::string_view, Builder>> t;
    t.emplace_back("steamed_rice", [&p](VillageMesh& k) {
      _rice_bowl(k, color_hex("5f8299"), p.rice, 0.068f, 0.044f);
      _chopsticks(k, 0.078f);
    });
    t.emplace_back("wheat_bun", [&p](VillageMesh& k) {
      _plate(k, p.tray, 0.086f, 0.086f);
      for (int i = 0; i < 3; ++i) {
        const float a = TAU * float(i) / 3.0f + 0.3f;
        _mound(k, {0.035f * std::cos(a), 0.015f, 0.035f * std::sin(a)}, 0.03f, 0.032f, p.bread);
      }
    });
    t.emplace_back("millet_porridge", [&p](VillageMesh& k) {
      _bowl(k, p.clay, p.millet, 0.072f, 0.046f);
      OccupationalModels::parts::bar(k, {0.0f, 0.042f, 0.02f}, {0.06f, 0.07f, 0.07f}, 0.012f,
                                     0.004f, {0, 1, 0}, p.tray);
    });
    t.emplace_back("tofu_stew", [&p](VillageMesh& k) {
      _bowl(k, p.dark_clay, p.broth, 0.078f, 0.05f);
      _bits(k, 4, 0.03f, _fill(0.05f) - 0.006f, 0.022f, p.tofu, p.tofu, 0.4f);
      _bits(k, 3, 0.05f, _fill(0.05f), 0.01f, p.scallion, p.scallion, 1.1f);
    });
    t.emplace_back("stir_greens", [&p](VillageMesh& k) {
      _plate(k, p.celadon, 0.086f, 0.086f);
      _mound(k, {0, 0.015f, 0}, 0.05f, 0.026f, p.green);
      for (int i = 0; i < 5; ++i) {
        const float a = TAU * float(i) / 5.0f;
        const glm::vec3 c(0.045f * std::cos(a), 0.02f + 0.004f * float(i % 2),
                          0.045f * std::sin(a));
        const glm::vec3 along(std::cos(a) * 0.022f, 0.006f, std::sin(a) * 0.022f);
        const glm::vec3 side(-std::sin(a) * 0.012f, 0.0f, std::cos(a) * 0.012f);
        OccupationalModels::parts::facing_quad(k, c - along, c + side, c + along, c - side,
                                               {0, 1, 0}, i % 2 == 0 ? p.dark_green : p.green);
      }
    });
    t.emplace_back("chive_cake", [&p](VillageMesh& k) {
      _plate(k, darken(p.celadon, 0.12f), 0.088f, 0.088f);
      k.round_form({-0.012f, 0.015f, 0.0f}, 0.014f, 0.055f, 0.055f, p.crust, 12);
      k.round_form({0.012f, 0.029f, 0.006f}, 0.014f, 0.05f, 0.05f, lighten(p.crust, 0.06f), 12);
      _bits(k, 6, 0.03f, 0.043f, 0.009f, p.scallion, p.dark_green, 0.2f);
    });
    t.emplace_back("braised_eggplant", [&p](VillageMesh& k) {
      _plate(k, p.celadon, 0.086f, 0.086f);
      _disc(k, {0, 0.0155f, 0}, 0.066f, p.amber);
      for (int i = 0; i < 5; ++i) {
        const float a = TAU * float(i) / 5.0f + 0.5f;
        const glm::vec3 c(0.034f * std::cos(a), 0.022f, 0.034f * std::sin(a));
        const glm::vec3 along(std::cos(a + 1.2f) * 0.02f, 0.0f, std::sin(a + 1.2f) * 0.02f);
        OccupationalModels::parts::bar(k, c - along, c + along, 0.016f, 0.012f, {0, 1, 0},
                                       p.eggplant);
      }
      _bits(k, 4, 0.012f, 0.03f, 0.008f, p.scallion, p.scallion);
    });
    t.emplace_back("mustard_rice", [&p](VillageMesh& k) {
      const glm::vec4 rice = mix(p.rice, p.green, 0.14f);
      _rice_bowl(k, lighten(p.clay, 0.18f), rice, 0.074f, 0.046f);
      _bits(k, 6, 0.03f, _fill(0.046f) + 0.012f, 0.009f, p.dark_green, p.dark_green, 0.3f);
      _chopsticks(k, 0.082f);
    });
    t.emplace_back("braised_carp", [&p](VillageMesh& k) {
      _plate(k, p.celadon, 0.098f, 0.066f);
      k.box(-0.005f, 0.015f, 0.0f, 0.1f, 0.024f, 0.05f, p.carp);
      k.box(-0.005f, 0.039f, 0.0f, 0.08f, 0.008f, 0.032f, lighten(p.carp, 0.06f));
      k.box(0.062f, 0.015f, 0.0f, 0.032f, 0.022f, 0.038f, darken(p.carp, 0.08f));
      OccupationalModels::parts::card(k, {-0.055f, 0.03f, 0.0f}, {-0.09f, 0.034f, 0.025f},
                                      {-0.09f, 0.022f, 0.0f}, {-0.09f, 0.034f, -0.025f},
                                      darken(p.carp, 0.12f));
      for (int i = 0; i < 3; ++i) {
        k.box(-0.03f + 0.03f * float(i), 0.047f, 0.0f, 0.006f, 0.003f, 0.036f, p.scallion);
      }
      for (float z : {-0.04f, 0.04f}) k.box(0.0f, 0.015f, z, 0.12f, 0.002f, 0.01f, p.amber);
    });
    t.emplace_back("sea_fish_pot", [&p](VillageMesh& k) {
      _bowl(k, p.dark_clay, p.broth, 0.084f, 0.056f);
      for (float s : {-1.0f, 1.0f}) {
        k.box(s * 0.092f, 0.032f, 0.0f, 0.018f, 0.016f, 0.03f, darken(p.dark_clay, 0.1f));
      }
      const float y = _fill(0.056f) - 0.006f;
      k.box(-0.025f, y, -0.02f, 0.04f, 0.016f, 0.024f, p.croaker);
      k.box(0.022f, y, 0.022f, 0.04f, 0.016f, 0.024f, p.croaker);
      k.box(0.03f, y, -0.03f, 0.02f, 0.014f, 0.02f, p.radish);
      k.box(-0.03f, y, 0.03f, 0.02f, 0.014f, 0.02f, p.radish);
      _bits(k, 3, 0.045f, y + 0.006f, 0.009f, p.scallion, p.scallion, 0.8f);
    });
    t.emplace_back("wild_fruit_soup", [&p](VillageMesh& k) {
      _bowl(k, p.porcelain, p.sweet_soup, 0.07f, 0.046f);
      for (int i = 0; i < 4; ++i) {
        const float a = TAU * float(i) / 4.0f + 0.6f;
        k.round_form({0.028f * std::cos(a), _fill(0.046f) - 0.004f, 0.028f * std::sin(a)}, 0.014f,
                     0.011f, 0.006f, p.fruit, 8);
      }
    });
    t.emplace_back("bean_rice", [&p](VillageMesh& k) {
      _rice_bowl(k, p.porcelain, p.rice, 0.07f, 0.045f);
      _bits(k, 6, 0.028f, _fill(0.045f) + 0.01f, 0.01f, p.bean, p.bean, 0.2f);
      _chopsticks(k, 0.08f);
    });
    t.emplace_back("fish_soup", [&p](VillageMesh& k) {
      _bowl(k, p.clay, p.broth, 0.08f, 0.052f);
      const float y = _fill(0.052f) - 0.005f;
      k.box(0.0f, y, 0.0f, 0.05f, 0.014f, 0.03f, color_hex("b99d7a"));
      k.box(0.035f, y, 0.03f, 0.02f, 0.012f, 0.02f, p.radish);
      k.box(-0.035f, y, -0.028f, 0.02f, 0.012f, 0.02f, p.radish);
      _bits(k, 3, 0.045f, y + 0.006f, 0.009f, p.scallion, p.scallion, 1.4f);
    });
    t.emplace_back("cold_cucumber", [&p](VillageMesh& k) {
      _plate(k, p.celadon, 0.084f, 0.084f);
      for (int i = 0; i < 5; ++i) {
        const float a = TAU * float(i) / 5.0f;
        k.round_form({0.04f * std::cos(a), 0.015f, 0.04f * std::sin(a)}, 0.008f, 0.02f, 0.02f,
                     color_hex("6ab05a"), 10);
      }
      k.round_form({0.0f, 0.015f, 0.0f}, 0.012f, 0.022f, 0.022f, color_hex("7cc268"), 10);
      _bits(k, 3, 0.012f, 0.027f, 0.007f, p.scallion, p.scallion);
    });
    t.emplace_back("vegetable_porridge", [&p](VillageMesh& k) {
      _bowl(k, p.porcelain, mix(p.broth, p.green, 0.14f), 0.072f, 0.046f);
      _bits(k, 4, 0.026f, _fill(0.046f), 0.01f, p.green, p.dark_green, 0.5f);
    });
    t.emplace_back("ration", [&p](VillageMesh& k) {
      _plate(k, p.bamboo, 0.082f, 0.082f);
      for (float z : {-0.03f, 0.0f}) k.box(-0.01f, 0.015f, z, 0.09f, 0.018f, 0.024f, p.crust);
      k.box(0.02f, 0.015f, 0.035f, 0.05f, 0.034f, 0.036f, p.bread);
    });
    return t;
  }();
  return table;
}

}  // namespace

const std::vector<std::string_view>& dish_ids() {
  static const std::vector<std::string_view> ids = [] {
    std::vector<std::string_view> out;
    for (const auto& [id, b] : _table()) out.push_back(id);
    return out;
  }();
  return ids;
}

void build(VillageMesh& kit, std::string_view item) {
  for (const auto& [id, builder] : _table()) {
    if (id == item) {
      builder(kit);
      return;
    }
  }
  _rice_bowl(kit, P().porcelain, P().rice, 0.068f, 0.044f);
}

const Mesh& mesh(std::string_view item) {
  static std::map<std::string, Mesh, std::less<>> cache;
  if (auto it = cache.find(item); it != cache.end()) return it->second;
  VillageMesh kit;
  kit.start();
  build(kit, item);
  return cache.emplace(std::string(item), kit.commit(architecture_material())).first->second;
}

void _bowl(VillageMesh& kit, glm::vec4 outer, glm::vec4 inner, float r, float h) {
  // Foot ring, the outer wall, a lighter inside wall from the rim down to the fill, the fill.
  kit.round_form({0, 0, 0}, 0.01f, 0.56f * r, 0.62f * r, darken(outer, 0.14f), 14);
  _wall(kit, 0.01f, 0.62f * r, h, r, outer, true);
  const float fill = _fill(h);
  _wall(kit, fill, 0.9f * r, h, r * 0.97f, lighten(outer, 0.12f), false);
  _disc(kit, {0, fill + 0.0005f, 0}, 0.9f * r, inner);
}

void _plate(VillageMesh& kit, glm::vec4 color, float rx, float rz) {
  if (rx == rz) {
    kit.round_form({0, 0, 0}, 0.008f, 0.68f * rx, rx, darken(color, 0.08f), 16);
    kit.round_form({0, 0.008f, 0}, 0.007f, rx, rx, color, 16);
  } else {
    kit.box(0, 0, 0, 1.75f * rx, 0.008f, 1.45f * rz, darken(color, 0.08f));
    kit.box(0, 0.008f, 0, 1.88f * rx, 0.007f, 1.56f * rz, color);
  }
}

void _chopsticks(VillageMesh& kit, float x, float z) {
  for (float dx : {0.0f, 0.013f}) kit.box(x + dx, 0.0f, z, 0.006f, 0.006f, 0.14f, P().bamboo);
}

}  // namespace vellmar::canteen_dishes
