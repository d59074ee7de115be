// The mesh kit: every primitive faces outward, honours the origin and stays finite; colours,
// roofs, pads, logs and surfaces follow their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {
namespace {

// Every triangle's emitted winding and normal agree, and the normal points away from `inside`.
void expect_outward(const std::vector<MeshVertex>& v, glm::vec3 inside, const char* what) {
  ASSERT_EQ(v.size() % 3, 0u) << what;
  for (std::size_t i = 0; i < v.size(); i += 3) {
    glm::vec3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    glm::vec3 centroid = (a + b + c) / 3.0f;
    // Vertices are emitted in the order a, c, b, so v[i + 1] is the caller's third point. Taking c
    // - a first gives the direction of the clockwise front face.
    glm::vec3 wound = glm::cross(c - a, b - a);  // clockwise front faces
    for (int k = 0; k < 3; ++k) {
      glm::vec3 n = v[i + k].normal;
      EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z)) << what;
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
      // This holds only for shapes whose faces all look away from one inner point, so `inside` has
      // to be chosen to suit each shape.
      EXPECT_GT(glm::dot(n, centroid - inside), 0.0f) << what << " triangle " << i / 3;
    }
    // Zero is allowed here, because a triangle without area has a zero cross product.
    EXPECT_GE(glm::dot(wound, v[i].normal), 0.0f) << what << " triangle " << i / 3;
  }
}

// `box` takes the middle in x and z but the bottom in y. With the origin added, x runs 1 + 0.5 -/+
// 0.2 = 1.3 to 1.7, and y runs from 0.1 to 0.3.
TEST(MeshKitTest, BoxHasFourSidesAndATopFacingOut) {
  VillageMesh kit;
  kit.origin = {1, 0, -2};
  kit.box(0.5f, 0.1f, 0.0f, 0.4f, 0.2f, 0.6f, VillageMesh::WOOD);
  ASSERT_EQ(kit.surface.size(), 5u * 6u);
  expect_outward(kit.surface, glm::vec3(1.5f, 0.2f, -2.0f), "box");
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : kit.surface) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_GT(v.normal.y, -0.5f);  // no bottom face
    EXPECT_EQ(v.color, VillageMesh::WOOD);
  }
  EXPECT_NEAR(lo.x, 1.3f, 1e-6f);
  EXPECT_NEAR(hi.x, 1.7f, 1e-6f);
  EXPECT_NEAR(lo.y, 0.1f, 1e-6f);
  EXPECT_NEAR(hi.y, 0.3f, 1e-6f);
  EXPECT_NEAR(lo.z, -2.3f, 1e-6f);
  EXPECT_NEAR(hi.z, -1.7f, 1e-6f);
}

TEST(MeshKitTest, RoundFormSidesCapsAndLean) {
  struct Case {
    const char* name;
    float h, r, top;
    int sides;
    std::size_t vertices;
  };
  // Each side takes 6 vertices and each cap segment 3. A top radius of 0 leaves the cap out, so
  // the six-sided cone has 36 vertices.
  const Case cases[] = {
      {"frustum with a cap", 0.3f, 0.2f, 0.1f, 8, 8 * 6 + 8 * 3},
      {"cone has no cap", 0.3f, 0.2f, 0.0f, 6, 6 * 6},
      {"flat disc keeps finite normals", 0.0f, 0.2f, 0.1f, 9, 9 * 6 + 9 * 3},
  };
  for (const Case& c : cases) {
    VillageMesh kit;
    kit.round_form({0, 0.5f, 0}, c.h, c.r, c.top, VillageMesh::STRAW, c.sides);
    EXPECT_EQ(kit.surface.size(), c.vertices) << c.name;
    // The extra 0.01 downwards matters for the flat disc: all its points lie at y = 0.5, and an
    // inner point at that height would make the dot product zero.
    expect_outward(kit.surface, glm::vec3(0, 0.5f + c.h * 0.3f, 0) - glm::vec3(0, 0.01f, 0),
                   c.name);
  }
  // Smooth sides: the normal of a ring direction tilts by (r - top) / h.
  VillageMesh kit;
  kit.round_form({0, 0, 0}, 0.5f, 0.3f, 0.1f, VillageMesh::STRAW, 4);
  // The tilt is (0.3 - 0.1) / 0.5 = 0.4, added to the ring direction +x of the first corner.
  glm::vec3 expected = glm::normalize(glm::vec3(1.0f, 0.4f, 0.0f));
  EXPECT_NEAR(kit.surface[2].normal.x, expected.x, 1e-5f);  // lower a of the first segment
  EXPECT_NEAR(kit.surface[2].normal.y, expected.y, 1e-5f);
  // The lean moves the top ring only.
  VillageMesh leaning;
  // Equal radii leave no taper, so any offset between the rings comes from the lean: the upper
  // corner lies at 0.1 + 0.5 = 0.6 and the lower one stays at 0.1.
  leaning.round_form({0, 0, 0}, 1.0f, 0.1f, 0.1f, VillageMesh::STRAW, 4, {0.5f, -0.25f});
  EXPECT_NEAR(leaning.surface[1].position.x, 0.6f, 1e-5f);  // upper a: angle 0
  EXPECT_NEAR(leaning.surface[1].position.z, -0.25f, 1e-5f);
  EXPECT_NEAR(leaning.surface[2].position.x, 0.1f, 1e-5f);  // lower a
}

// Committing empties the kit, so the same kit can go on to build another surface. Five faces of 6
// vertices make the 30, and without an argument the material is the architecture one.
TEST(MeshKitTest, CommitHandsOverTheSurface) {
  VillageMesh kit;
  kit.box(0, 0, 0, 1, 1, 1, VillageMesh::TIMBER);
  Mesh mesh = kit.commit();
  EXPECT_EQ(mesh.surfaces.front().vertices.size(), 30u);
  EXPECT_EQ(mesh.surfaces.front().material.shader, "architecture");
  EXPECT_TRUE(kit.surface.empty());
}

TEST(MeshKitTest, Colours) {
  // The leading # is optional. A wrong length or a character that is no hex digit returns the
  // fallback passed as the second argument.
  EXPECT_EQ(color_hex("#674738"), VillageMesh::TIMBER);
  EXPECT_NEAR(VillageMesh::WOOD.r, 0xac / 255.0f, 1e-6f);
  EXPECT_EQ(color_hex("bad", glm::vec4(0.5f)), glm::vec4(0.5f));
  EXPECT_EQ(color_hex("12345g", glm::vec4(0.5f)), glm::vec4(0.5f));
  // `lighten` moves each channel the given share of the way to 1: 0.2 + 0.5 * 0.8 = 0.6. A full
  // channel stays at 1 and alpha is left alone, since it carries the glow.
  glm::vec4 c = lighten(glm::vec4(0.2f, 0.4f, 1.0f, 0.3f), 0.5f);
  EXPECT_NEAR(c.r, 0.6f, 1e-6f);
  EXPECT_NEAR(c.g, 0.7f, 1e-6f);
  EXPECT_NEAR(c.b, 1.0f, 1e-6f);
  EXPECT_NEAR(c.a, 0.3f, 1e-6f);
}

std::size_t triangles(const VillageMesh& kit) { return kit.surface.size() / 3; }

bool finite(const std::vector<MeshVertex>& v) {
  for (const MeshVertex& m : v) {
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(m.position[k]) || !std::isfinite(m.normal[k])) return false;
    }
  }
  return true;
}

TEST(MeshKitTest, TriangleIsEmittedACBWithItsNormal) {
  VillageMesh kit;
  kit.origin = {0, 1, 0};
  // The normal follows the order of the arguments, +x cross -z = +y, although the vertices are
  // emitted in the other order.
  kit.triangle({0, 0, 0}, {1, 0, 0}, {0, 0, -1}, VillageMesh::TILE);
  ASSERT_EQ(kit.surface.size(), 3u);
  EXPECT_EQ(kit.surface[0].position, glm::vec3(0, 1, 0));
  EXPECT_EQ(kit.surface[1].position, glm::vec3(0, 1, -1));  // c before b
  EXPECT_EQ(kit.surface[2].position, glm::vec3(1, 1, 0));
  EXPECT_EQ(kit.surface[0].normal, glm::vec3(0, 1, 0));
  expect_outward(kit.surface, glm::vec3(0.3f, 0.0f, -0.3f), "triangle");
}

TEST(MeshKitTest, PrimitivesFaceOutwardAndStayFinite) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*add)(VillageMesh&);
    glm::vec3 inside;
    std::size_t triangles;
  };
  // The expected counts are 5 bands * 10 sectors * 2 for the crown, 6 quads * 2 for the prism, and
  // 10 steps * 12 for the log.
  const Case cases[] = {
      {"leaf crown", [](VillageMesh& k) { k.leaf_crown({0, 1, 0}, 0.4f, VillageMesh::WOOD, 0.3f); },
       {0, 1.0f, 0}, 100},
      {"bridge prism",
       [](VillageMesh& k) { k.bridge_prism(-0.5f, 0.5f, 0.2f, 0.3f, 0.1f, 0.0f, 0.4f, VillageMesh::WOOD); },
       {0, 0.2f, 0}, 12},
      {"log along x", [](VillageMesh& k) { k.fallen_limb({-0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, 0.1f, 0.08f); },
       {0, 0.1f, 0}, 120},
  };
  for (const Case& c : cases) {
    VillageMesh kit;
    c.add(kit);
    EXPECT_EQ(triangles(kit), c.triangles) << c.name;
    EXPECT_TRUE(finite(kit.surface)) << c.name;
    // The string_view makes this a comparison of text; comparing the two char pointers directly
    // would compare addresses.
    if (std::string_view(c.name) != "leaf crown") {
      expect_outward(kit.surface, c.inside, c.name);
    } else {  // smooth normals: check that each triangle's winding faces away from the centre
      for (std::size_t i = 0; i < kit.surface.size(); i += 3) {
        glm::vec3 a = kit.surface[i].position, b = kit.surface[i + 1].position,
                  cc = kit.surface[i + 2].position;
        glm::vec3 wound = glm::cross(cc - a, b - a);
        // Half of the triangles in the crown's top band collapse to no area and have no direction
        // to check.
        if (glm::length(wound) < 1e-9f) continue;
        EXPECT_GT(glm::dot(wound, (a + b + cc) / 3.0f - c.inside), 0.0f) << "crown " << i / 3;
      }
    }
  }
}

TEST(MeshKitTest, FallenLimbAlongZIsRefused) {
  std::vector<std::string> errors;
  engine::set_log_quiet(true);
  // The sink holds a reference to `errors`, so it has to be removed before that vector goes out of
  // scope. Each refused limb must log exactly one error.
  engine::set_log_sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::ERROR) errors.emplace_back(text);
  });
  VillageMesh kit;
  kit.fallen_limb({0, 0.1f, -0.5f}, {0, 0.1f, 0.5f}, 0.1f, 0.1f);
  kit.fallen_limb({0, 0.1f, 0}, {0, 0.1f, 0}, 0.1f, 0.1f);  // no length at all
  engine::set_log_sink({});
  engine::set_log_quiet(false);
  EXPECT_TRUE(kit.surface.empty());
  EXPECT_EQ(errors.size(), 2u);
  // The slant of 0.2 towards z is harmless: only a direction almost parallel to z is refused.
  kit.fallen_limb({0, 0, 0}, {0, 1, 0.2f}, 0.1f, 0.1f);  // upright with a slant is fine
  EXPECT_EQ(triangles(kit), 120u);
  EXPECT_TRUE(finite(kit.surface));
}

TEST(MeshKitTest, RoofBaysRibsAndGables) {
  // Per bay and side: 3 tile quads and the fascia, plus 3 x 2 rib quads unless plain straw;
  // then the ridge box and two gables.
  struct Case {
    const char* name;
    float w;
    glm::vec4 color;
    std::size_t triangles;
  };
  const glm::vec4 dark_straw = darken(VillageMesh::STRAW, 0.05f);
  // Ribbed, a bay has 3 rows * (2 tile + 4 rib) + 2 fascia = 20 triangles per side; plain straw
  // has 3 * 2 + 2 = 8. The added 12 are the ridge box's 10 and the two gables.
  const Case cases[] = {
      {"0.62 wide still has 7 bays", 0.62f, VillageMesh::TILE, 7 * 2 * 20 + 12},
      {"straw has no ribs", 0.62f, VillageMesh::STRAW, 7 * 2 * 8 + 12},
      {"a darkened straw has them", 0.62f, dark_straw, 7 * 2 * 20 + 12},
      {"9 w rounds half up: 1.5 wide, 14 bays", 1.5f, VillageMesh::TILE, 14 * 2 * 20 + 12},
  };
  for (const Case& c : cases) {
    VillageMesh kit;
    kit.roof(c.w, 0.8f, 0.5f, 0.2f, c.color, 0.1f);
    EXPECT_EQ(triangles(kit), c.triangles) << c.name;
    EXPECT_TRUE(finite(kit.surface)) << c.name;
  }
  VillageMesh kit;
  kit.roof(1.0f, 0.8f, 0.5f, 0.2f, VillageMesh::TILE, 0.1f);
  float top = -1, low = 1;
  int gable_vertices = 0;
  for (const MeshVertex& v : kit.surface) {
    top = std::max(top, v.position.y);
    low = std::min(low, v.position.y);
    if (v.color == VillageMesh::PLASTER) {
      ++gable_vertices;
      // The gables stand 0.042 inside the roof's ends: 1.0 / 2 - 0.042 = 0.458.
      EXPECT_NEAR(std::fabs(v.position.x), 0.458f, 1e-6f);
    }
  }
  EXPECT_EQ(gable_vertices, 6);
  EXPECT_NEAR(top, 0.5f + 0.2f + 0.025f, 1e-6f);  // the ridge box
  // The tolerance is wider here because nine bays put no edge at x = 0. The nearest edges, at 1/18
  // from the middle, are still lifted by 0.052 * (1/9)^4, about 0.000008.
  EXPECT_NEAR(low, 0.5f - 0.035f, 1e-4f);  // the fascia (the eave's corners turn up)
  // Tiles face up on both slopes.
  for (std::size_t i = 0; i < kit.surface.size(); i += 3) {
    // Only bays whose shade step is 0, each third one, can match TILE exactly; ribs and fascia are
    // lightened or darkened and so are passed over.
    if (kit.surface[i].color == VillageMesh::TILE) {
      EXPECT_GT(kit.surface[i].normal.y, 0.0f);
    }
  }
  // At the eave corner the rise has dropped to 0 and the lift is full: 0.5 + 0.052.
  EXPECT_NEAR(VillageMesh::roof_point(0.5f, 1.0f, 1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.1f).y,
              0.552f, 1e-6f);  // the eave corner turns up
}

TEST(MeshKitTest, PadsLayTheirGrids) {
  struct Case {
    const char* name;
    float w, d;
    std::size_t slabs;
  };
  // The grid is the size over 0.25, rounded, and at least 3: 1.92 gives 7.68, so 8 columns, and
  // 0.95 gives 3.8, so 4 rows.
  const Case cases[] = {{"0.5 x 0.5: 3 x 3", 0.5f, 0.5f, 9},
                        {"narrow pad keeps 3 x 3", 0.2f, 0.2f, 9},
                        {"1.92 x 0.95", 1.92f, 0.95f, 8 * 4}};
  for (const Case& c : cases) {
    VillageMesh kit;
    kit.stone_pad(c.w, c.d);
    ASSERT_EQ(triangles(kit), 10 * (1 + c.slabs)) << c.name;
    // Counting starts at 1 because box 0 is the bed under the slabs. This relies on the bed being
    // added first.
    for (std::size_t s = 1; s <= c.slabs; ++s) {  // every slab: 30 vertices of one box
      float lo = 1e9f, hi = -1e9f;
      for (std::size_t i = s * 30; i < (s + 1) * 30; ++i) {
        lo = std::min(lo, kit.surface[i].position.x);
        hi = std::max(hi, kit.surface[i].position.x);
      }
      // On the 0.2 pad a slab would come out about 0.035 wide, so this case exercises the lower
      // limit of 0.06.
      EXPECT_GE(hi - lo, 0.06f - 1e-6f) << c.name << " slab " << s;
    }
  }
  VillageMesh planks;
  planks.plank_pad(0.56f, 0.3f, 0.032f);
  // Three bearers and five planks, at 10 triangles a box; the wide pad below rounds 1.94 / 0.12 =
  // 16.17 to 16 planks.
  EXPECT_EQ(triangles(planks), 10u * (3 + 5));
  VillageMesh wide;
  wide.plank_pad(1.94f, 0.94f);
  EXPECT_EQ(triangles(wide), 10u * (3 + 16));
}

TEST(MeshKitTest, GrassTuftDrawsThreeNumbersPerBlade) {
  VillageMesh a, b;
  a.rng.set_seed(77);
  b.rng.set_seed(77);
  a.grass_tuft({0, 0, 0}, 0.2f, VillageMesh::STRAW);
  b.grass_tuft({0, 0, 0}, 0.2f, VillageMesh::STRAW);
  EXPECT_EQ(triangles(a), 5u);
  ASSERT_EQ(a.surface.size(), b.surface.size());
  for (std::size_t i = 0; i < a.surface.size(); ++i) EXPECT_EQ(a.surface[i].position, b.surface[i].position);
  engine::Rng fresh(77);
  // Five blades with three draws each leave the generator where 15 raw numbers would, so one
  // ranged draw costs one raw number. A blade that drew more or fewer would fail here even if its
  // shape looked right.
  for (int i = 0; i < 15; ++i) fresh.next_u32();
  EXPECT_EQ(a.rng.state(), fresh.state());
  for (const MeshVertex& v : a.surface) EXPECT_LE(v.position.y, 0.2f + 1e-6f);
}

TEST(MeshKitTest, WindowGlowsOnlyWhenAsked) {
  VillageMesh plain, lit;
  plain.window({0, 0.3f, 0.2f}, 0.2f, 0.2f);
  lit.window({0, 0.3f, 0.2f}, 0.2f, 0.2f, 0.7f);
  // The five boxes are the pane, three upright bars and the transom.
  EXPECT_EQ(triangles(plain), 5u * 10u);
  EXPECT_FLOAT_EQ(plain.surface[0].color.a, 1.0f);
  // Vertex 0 belongs to the pane because it is drawn first, and the last vertex to the transom.
  // Glow is stored as 1 - alpha, so a strength of 0.7 leaves 0.3.
  EXPECT_NEAR(lit.surface[0].color.a, 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(lit.surface.back().color.a, 1.0f);  // the transom does not glow
}

TEST(MeshKitTest, ColourArithmeticAndGlow) {
  const glm::vec4 c(0.2f, 0.4f, 1.0f, 0.3f);
  EXPECT_EQ(glow_color(c, 0.0f).a, 1.0f);
  // Strength is limited to 1, so 2 gives alpha 0 and not -1. The default strength is also full
  // glow. The alpha of the colour passed in is replaced, not scaled.
  EXPECT_EQ(glow_color(c, 2.0f).a, 0.0f);
  EXPECT_NEAR(glow_color(c).a, 0.0f, 1e-7f);
  EXPECT_NEAR(glow_color(c, 0.25f).a, 0.75f, 1e-7f);
  const glm::vec4 d = darken(c, 0.5f);
  EXPECT_NEAR(d.r, 0.1f, 1e-7f);
  EXPECT_NEAR(d.a, 0.3f, 1e-7f);  // glow kept
  const glm::vec4 m = mix(c, glm::vec4(1.0f), 0.5f);
  EXPECT_NEAR(m.g, 0.7f, 1e-7f);
  EXPECT_NEAR(m.a, 0.65f, 1e-7f);  // glow interpolated
  // Halves round away from zero in both directions, unlike a plain cast, which would cut 2.5 to 2.
  EXPECT_EQ(nint(2.5), 3);
  EXPECT_EQ(nint(-2.5), -3);
  EXPECT_EQ(nint(5.58), 6);
  EXPECT_EQ(VillageMesh::PLASTER, color_hex("e6e1cf"));
  EXPECT_EQ(VillageMesh::STONE, color_hex("a49d88"));
  EXPECT_EQ(VillageMesh::TILE, color_hex("536a73"));
}

TEST(MeshKitTest, SurfacesAppendAndCarryUVs) {
  VillageMesh piece;
  piece.box(0, 0, 0, 0.1f, 0.1f, 0.1f, VillageMesh::WOOD);
  Mesh moving = piece.commit();
  VillageMesh kit;
  kit.box(0, 0, 0, 1, 1, 1, VillageMesh::STONE);
  // The columns send +z to +x and +x to -z, then shift by (0.5, 0.2, 0). The small box's front at
  // z = 0.05 therefore lands at x = 0.55.
  const glm::mat4 turn = glm::mat4(glm::vec4(0, 0, -1, 0), glm::vec4(0, 1, 0, 0),
                                   glm::vec4(1, 0, 0, 0), glm::vec4(0.5f, 0.2f, 0, 1));
  kit.append(moving.surfaces[0], turn);
  ASSERT_EQ(kit.surface.size(), 60u);
  // Vertices 0 to 29 are the kit's own box, so 30 is the first one appended, from the front face
  // that `box` emits first.
  EXPECT_NEAR(kit.surface[30].position.x, 0.5f + 0.05f, 1e-6f);  // front (+z) face turned to +x
  EXPECT_NEAR(kit.surface[30].normal.x, 1.0f, 1e-6f);
  Mesh two = kit.commit();
  // One vertex with UVs followed by three without checks the padding: the UV list must still match
  // all four vertices. The first surface never had UVs, so its list stays empty.
  kit.uv_vertex({0, 0, 0}, {0, 1, 0}, VillageMesh::STRAW, {0.5f, 1.0f}, {0.25f, 0.0f});
  kit.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, VillageMesh::STRAW);
  kit.commit_into(two, foliage_material());
  ASSERT_EQ(two.surfaces.size(), 2u);
  EXPECT_EQ(two.surfaces[1].uv.size(), 4u);  // padded to one per vertex
  EXPECT_EQ(two.surfaces[1].uv[0], glm::vec2(0.5f, 1.0f));
  EXPECT_EQ(two.surfaces[1].uv2[0], glm::vec2(0.25f, 0.0f));
  EXPECT_TRUE(two.surfaces[0].uv.empty());
  EXPECT_EQ(two.surfaces[1].material.shader, "seasonal_foliage");
  // The four vertices of the second surface count as one whole triangle; the single leftover
  // vertex adds none.
  EXPECT_EQ(two.triangle_count(), 20u + 1u);
  EXPECT_TRUE(kit.surface.empty() && kit.surface_uv.empty());
}

TEST(MeshKitTest, SharedMaterialsAreOneEach) {
  // Comparing addresses shows that each call returns the same object, not an equal copy.
  EXPECT_EQ(&architecture_material(), &architecture_material());
  EXPECT_EQ(architecture_material().shader, "architecture");
  EXPECT_EQ(foliage_material().shader, "seasonal_foliage");
  EXPECT_EQ(evergreen_foliage_material().shader, "evergreen_foliage");
  EXPECT_TRUE(architecture_material().shared && architecture_material().both_faces);
  EXPECT_TRUE(architecture_material().values.empty());  // the kit sets no values
  // The grass material is not marked shared, unlike the architecture one above.
  const MaterialDescription grass = grass_material();
  EXPECT_FALSE(grass.shared);
  EXPECT_EQ(grass.textures.at("atlas"), GROUND_FLORA_ATLAS);
  // The packaged programs are GLSL ES 3.00 and both foliage programs read the season's tint.
  for (const MaterialDescription* m :
       {&architecture_material(), &foliage_material(), &evergreen_foliage_material()}) {
    for (const char* stage : {".vert", ".frag"}) {
      std::string source;
      const std::string path = "game/vellmar/shaders/" + m->shader + stage;
      ASSERT_EQ(engine::read_resource(path, source), engine::Error::OK) << path;
      // rfind with position 0 matches at the very start only. GLSL ES 3.00 needs its version
      // directive on the first line, so even a leading comment line would fail.
      EXPECT_EQ(source.rfind("#version 300 es\n", 0), 0u) << path;
      if (std::string(stage) == ".frag") {
        // Both sides are booleans, so this demands the tint in the two foliage programs and also
        // its absence from the architecture one.
        EXPECT_EQ(source.find("village_leaf_tint") != std::string::npos,
                  m->shader != "architecture")
            << path;
        // The shaders must decode glow the way `glow_color` stores it, as one minus the vertex
        // alpha. The match is on the literal text, so rewriting the expression in a shader means
        // changing it here as well.
        EXPECT_NE(source.find("1.0 - v_color.a"), std::string::npos) << path << ": glow";
      }
    }
  }
}

}  // namespace
}  // namespace vellmar
