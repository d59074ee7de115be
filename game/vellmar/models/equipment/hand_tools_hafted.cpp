// Hafted tools: the haft, its ferrule and the head of a hoe, pick, axe, scythe, hammer or a plain
// triangular blade; the hoe slab and the lofted axe and pick heads come from the mesh kit.
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string>
#include <utility>

#include "engine/render/primitives.hpp"
#include "game/vellmar/models/equipment/hand_tools_parts.hpp"

namespace vellmar {

using engine::Color;
using engine::Vec3;

namespace {

// Builds hafted tools from the ground up: haft and ferrule first, then a head chosen by the ending
// of the kind. All heights hang on `top`, the height of the haft's upper end, which hafted picks
// per tool and passes on to the blade and head builders. The curved and lofted shapes are gathered
// face by face in a VillageMesh, with face_out settling which way a face looks, and are then
// converted by kit_mesh. Scythe and hoe blades take their colour from the part's material, while
// axe and pick heads carry it in their vertices.
constexpr float PI = std::numbers::pi_v<float>;

// Adds the kit face a b c d seen from the side away from `inside`.
void face_out(VillageMesh& kit, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
              glm::vec3 inside, glm::vec4 color) {
  // The cross product of the diagonals points to the side from which a, b, c, d run
  // counter-clockwise. If that is the side of `inside`, swapping b and d reverses the order, so
  // callers may list corners in either direction as long as they go around the face.
  const glm::vec3 centre = (a + b + c + d) * 0.25f;
  if (glm::dot(glm::cross(c - a, d - b), centre - inside) < 0.0f) std::swap(b, d);
  kit.quad(a, b, c, d, color);
}

glm::vec4 kit_color(Color c) { return {c.r, c.g, c.b, 1.0f}; }

// Head tint of a work head kind or a hafted blade, after the metal prefixes.
Color metal_tint(std::string_view kind, Color base) {
  // Other prefixes, "iron" among them, keep `base`, so callers settle the iron tint before calling
  // this.
  if (kind.starts_with("bronze")) return Color::rgb8(0xb98c63);
  if (kind.starts_with("steel")) return Color::rgb8(0x8ca7ae);
  return base;
}

std::shared_ptr<engine::Mesh> scythe_blade(float top) {
  VillageMesh kit;
  const auto spine = [&](float t) {
    return glm::vec3(0.0f, top + 0.12f * std::sin(PI * t) - 0.17f * t * t, 0.52f * t);
  };
  const auto width = [](float t) { return 0.105f * (1.0f - 0.65f * t); };
  const glm::vec4 white(1.0f);
  for (int i = 0; i < 10; ++i) {
    const float t0 = 0.1f * static_cast<float>(i), t1 = 0.1f * static_cast<float>(i + 1);
    const glm::vec3 s0 = spine(t0), s1 = spine(t1);
    const glm::vec3 down0(0, -width(t0), 0), down1(0, -width(t1), 0);
    for (float x : {-0.014f, 0.014f}) {  // the two side sheets, each facing its own side
      const glm::vec3 dx(x, 0, 0);
      const glm::vec3 a = s0 + dx, b = s1 + dx, c = s1 + dx + down1, d = s0 + dx + down0;
      // The reference point lies at x 0, halfway down the strip, so the sign of x alone decides
      // which way a sheet faces.
      face_out(kit, a, b, c, d, (s0 + s1) * 0.5f + (down0 + down1) * 0.25f, white);
    }
    face_out(kit, s0 + glm::vec3(-0.014f, 0, 0), s0 + glm::vec3(0.014f, 0, 0),
             s1 + glm::vec3(0.014f, 0, 0), s1 + glm::vec3(-0.014f, 0, 0),
             (s0 + s1) * 0.5f + glm::vec3(0, -0.02f, 0), white);
  }
  return hand_parts::kit_mesh(kit.commit());
}

}  // namespace

// Joins a small rectangle at the haft (0.104 wide) to a larger one at z 0.255 (0.244 wide). Both
// are 0.036 thick and the front one sits 0.04 higher, so the slab flares and rises forwards.
std::shared_ptr<engine::Mesh> HandTools::hoe_blade(float top) {
  VillageMesh kit;
  const glm::vec3 b[4] = {{-0.052f, top - 0.033f, 0},
                          {0.052f, top - 0.033f, 0},
                          {0.052f, top + 0.003f, 0},
                          {-0.052f, top + 0.003f, 0}};
  const glm::vec3 f[4] = {{-0.122f, top + 0.007f, 0.255f},
                          {0.122f, top + 0.007f, 0.255f},
                          {0.122f, top + 0.043f, 0.255f},
                          {-0.122f, top + 0.043f, 0.255f}};
  glm::vec3 inside(0.0f);
  // Sums the eight corners at one eighth each, which gives the slab's centre; the slab is convex,
  // so this one point serves all six faces.
  for (int i = 0; i < 4; ++i) inside += (b[i] + f[i]) * 0.125f;
  const glm::vec4 white(1.0f);
  face_out(kit, b[0], b[1], b[2], b[3], inside, white);
  face_out(kit, f[0], f[1], f[2], f[3], inside, white);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    face_out(kit, b[i], b[j], f[j], f[i], inside, white);
  }
  return hand_parts::kit_mesh(kit.commit());
}

// Lofts a diamond cross-section along z through a table of sections. In the tables w and h are
// half extents measured from the section's centre and dy is its offset from `top`; neighbouring
// rows are joined, so the row order matters. The last axe row, 0.003 by 0.11, makes a thin upright
// edge, and the last pick row nearly a point.
void HandTools::work_head(ModelGroup& root, std::string_view kind, float top) {
  struct Section {
    float z, dy, w, h;
  };
  static const std::vector<Section> AXE = {{-0.095f, 0.0f, 0.042f, 0.048f},
                                           {0.022f, 0.008f, 0.052f, 0.066f},
                                           {0.12f, -0.015f, 0.036f, 0.064f},
                                           {0.215f, -0.03f, 0.016f, 0.098f},
                                           {0.265f, -0.042f, 0.003f, 0.11f}};
  static const std::vector<Section> PICK = {
      {-0.165f, -0.018f, 0.042f, 0.01f}, {-0.1f, 0.004f, 0.035f, 0.028f},
      {0.0f, 0.018f, 0.052f, 0.05f},     {0.11f, 0.006f, 0.036f, 0.038f},
      {0.215f, -0.048f, 0.022f, 0.028f}, {0.31f, -0.148f, 0.002f, 0.004f}};
  const bool pick = kind.ends_with("pick");
  const std::vector<Section>& sections = pick ? PICK : AXE;
  Color base = pick ? Color::rgb8(0x807b6c) : Color::rgb8(0xaa7548);
  // Must come before metal_tint, which passes an iron base through unchanged but replaces it for
  // bronze and steel.
  if (kind.starts_with("iron")) base = Color::rgb8(0x667481);
  base = metal_tint(kind, base);
  const glm::vec4 tint = kit_color(base);
  const glm::vec4 upper = lighten(tint, 0.18f), lower = lighten(tint, -0.16f),
                  front = lighten(tint, 0.2f);
  // Corners of a diamond: top, right (+x), bottom, left.
  const auto corners = [&](const Section& s) {
    const float y = top + s.dy;
    return std::array<glm::vec3, 4>{glm::vec3(0, y + s.h, s.z), glm::vec3(s.w, y, s.z),
                                    glm::vec3(0, y - s.h, s.z), glm::vec3(-s.w, y, s.z)};
  };
  VillageMesh kit;
  for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
    const auto a = corners(sections[k]), b = corners(sections[k + 1]);
    // Each segment needs its own inner point. Near the pick's tip the head drops so steeply that
    // its undersides lean backwards, and measured from the centre of the whole head they would be
    // turned the wrong way.
    const glm::vec3 inside(0, top + (sections[k].dy + sections[k + 1].dy) * 0.5f,
                           (sections[k].z + sections[k + 1].z) * 0.5f);
    for (int c = 0; c < 4; ++c) {
      const int n = (c + 1) % 4;
      // Faces top-right and left-top are the upper ones.
      const glm::vec4 color = c == 0 || c == 3 ? upper : lower;
      face_out(kit, a[c], a[n], b[n], b[c], inside, color);
    }
  }
  const auto cap = [&](const Section& s, glm::vec3 inside, glm::vec4 color) {
    const auto q = corners(s);
    face_out(kit, q[0], q[1], q[2], q[3], inside, color);
  };
  const glm::vec3 mid(0, top, (sections.front().z + sections.back().z) * 0.5f);
  cap(sections.front(), mid, tint);
  cap(sections.back(), mid, front);
  ModelPart& part = HandTools::add_part(root, hand_parts::kit_mesh(kit.commit()),
                                        hand_parts::kit_fallback_material(), {});
  part.node.name = "head";
  // The shading tints are baked into the vertices, so the head keeps its colours with the fallback
  // material when no resolver supplies the kit one.
  part.kit_material = architecture_material();
}

void hand_parts::hafted(ModelGroup& root, std::string_view kind) {
  const bool hoe = kind == "hoe" || kind.ends_with("_hoe");
  Color head = hoe || kind.starts_with("iron") ? Color::rgb8(0x426275) : Color::rgb8(0xae8955);
  head = metal_tint(kind, head);
  float length = 0.6f, top = 0.49f;
  if (hoe) {
    length = 0.98f, top = 0.74f;
  } else if (kind.ends_with("pick")) {
    length = 0.74f, top = 0.63f;
  } else if (kind.ends_with("axe") || kind.ends_with("scythe")) {
    length = 0.68f, top = 0.57f;
  }
  // Centring the haft half its length below `top` puts its upper end at `top`. An axe haft runs
  // from -0.11 to 0.57 and a hoe's from -0.24 to 0.74, so the origin lies on the haft, above its
  // lower end.
  cylinder(root, "haft", 0.034f, 0.028f, length, {0, top - length * 0.5f, 0},
           HandTools::material(Color::rgb8(0x8c5837)), 8);
  HandTools::block(root, {0.088f, 0.062f, 0.092f}, {0, top - 0.02f, 0},
                   HandTools::material(Color::rgb8(0x59432f)))
      .node.name = "ferrule";
  if (kind.ends_with("scythe")) {
    Color steel = Color::rgb8(0x9eb7b8);
    if (kind == "gold_scythe") steel = Color::rgb8(0xe0b84f);
    if (kind == "iridium_scythe") steel = Color::rgb8(0xab89cc);
    auto m = HandTools::material(steel);
    // The scythe blade is an open shell; with culling on, its far sheet would vanish when seen
    // through the open edge.
    m->cull = engine::CullMode::NONE;
    HandTools::add_part(root, scythe_blade(top), m, {}).node.name = "blade";
  } else if (hoe) {
    HandTools::add_part(root, HandTools::hoe_blade(top), HandTools::material(head), {}).node.name =
        "blade";
  } else if (kind == "hammer") {
    HandTools::block(root, {0.17f, 0.16f, 0.3f}, {0, top, 0}, HandTools::material(head)).node.name =
        "head";
    // The bands are slightly larger than the head block and reach past its ends (0.1625 against
    // 0.15), so no faces coincide.
    for (float z : {-0.14f, 0.14f})
      HandTools::block(root, {0.185f, 0.175f, 0.045f}, {0, top, z},
                       HandTools::material(Color::rgb8(0x59432f)))
          .node.name = "band";
  } else if (kind.ends_with("pick") || kind.ends_with("axe")) {
    HandTools::work_head(root, kind, top);
    for (int n = 0; n < 3; ++n) {
      ModelPart& wrap = cylinder(root, "wrap", 0.038f, 0.039f, 0.015f,
                                 {0, top - 0.082f + 0.016f * static_cast<float>(n), 0},
                                 HandTools::material(Color::rgb8(0xc4a072)), 8);
      // The rotation is multiplied on after the translation, so each wrap tilts about its own
      // centre and stays on the haft.
      place(wrap, glm::rotate(to_glm(wrap.node.transform), 0.11f, glm::vec3(1, 0, 0)));
    }
  } else {
    ModelPart& blade =
        HandTools::add_part(root, engine::Mesh::make(engine::prism_mesh({0.32f, 0.25f, 0.09f})),
                            HandTools::material(head), {0, top - 0.025f, 0.105f});
    blade.node.name = "blade";
    glm::mat4 t = to_glm(blade.node.transform);
    // The turn about z, added last, acts on the mesh first. Together they take the mesh's x to up,
    // its y to forward (+z) and its z to sideways, so the blade is 0.32 high, 0.25 deep and 0.09
    // thick.
    t = glm::rotate(t, PI * 0.5f, glm::vec3(0, 1, 0));
    t = glm::rotate(t, PI * 0.5f, glm::vec3(0, 0, 1));
    place(blade, t);
  }
}

}  // namespace vellmar
