// The town's frontage kit: every piece is the same mesh every time and sound; door frames, wares
// and yards by kind; the carved signs hang on cords up to their beam whatever the outline's
// winding; the vat, the stall crates' turns, and the river kerb's caps, open bottom and joints.
#include "game/vellmar/models/town/town_frontage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "game/vellmar/models/town/tests/town_probe.hpp"

namespace vellmar {
namespace {

using testing::count_color;
using testing::mesh_bytes;
using testing::vertices;

using Builder = std::function<Mesh(TownFrontage&)>;

// Pairs a label for failure messages with a builder that can be called again and again. The
// builders take the kit as an argument, so the same piece can be drawn on a fresh kit and on a
// used one. The captured string_views point at string literals, which outlive the returned list.
std::vector<std::pair<std::string, Builder>> pieces() {
  std::vector<std::pair<std::string, Builder>> out;
  for (std::string_view kind : {"", "seeds", "fish", "cloth", "smith", "pottery", "food",
                                "timber", "goods"}) {
    out.push_back({"frontage " + std::string(kind),
                   [kind](TownFrontage& k) { return k.frontage(kind); }});
  }
  for (std::string_view kind : {"food", "cloth", "pottery", "timber"})
    out.push_back({"yard " + std::string(kind), [kind](TownFrontage& k) { return k.yard(kind); }});
  for (int v = 0; v < 4; ++v)
    out.push_back({"crates " + std::to_string(v),
                   [v](TownFrontage& k) { return k.stall_crates(v); }});
  out.push_back({"plaques", [](TownFrontage& k) { return k.weekly_plaques(); }});
  out.push_back({"pavilion", [](TownFrontage& k) { return k.notice_pavilion(); }});
  out.push_back({"planter", [](TownFrontage& k) { return k.tree_planter(); }});
  out.push_back({"banner", [](TownFrontage& k) { return k.market_banner(TownFrontage::INDIGO); }});
  out.push_back({"apron", [](TownFrontage& k) { return k.well_apron(); }});
  out.push_back({"yoke", [](TownFrontage& k) { return k.water_yoke(); }});
  out.push_back({"trough", [](TownFrontage& k) { return k.wash_trough(); }});
  // The kerb's two ends differ in height and in normal, and one end is capped, so the sloped,
  // turned and open cases are all in one mesh.
  out.push_back({"kerb", [](TownFrontage& k) {
                   return k.embankment_segment({0, 0.1f, 0}, {1, 0}, {0.1f, -0.05f, 0.4f},
                                               {0.96f, -0.28f}, true, false);
                 }});
  out.push_back({"quay", [](TownFrontage& k) { return k.landing_quay(); }});
  out.push_back({"bollard", [](TownFrontage& k) { return k.bridge_bollard(); }});
  out.push_back({"gate", [](TownFrontage& k) { return k.courtyard_gate(); }});
  out.push_back({"wall", [](TownFrontage& k) { return k.courtyard_wall(2.3f); }});
  out.push_back({"bench", [](TownFrontage& k) { return k.courtyard_prop("bench"); }});
  out.push_back({"vat", [](TownFrontage& k) { return k.courtyard_prop("vat"); }});
  out.push_back({"lantern", [](TownFrontage& k) { return k.street_lantern(); }});
  return out;
}

// Each piece is built three times, twice on one fresh kit and once on a kit shared by the whole
// loop, and the bytes must agree. State that leaks out of a builder shows up as a difference in
// the second or third mesh.
TEST(TownFrontage, EveryPieceIsTheSameSoundMeshWhateverWasBuiltBefore) {
  TownFrontage used;
  // A kit that has drawn other things, moved its origin and left a surface half begun.
  used.stall_crates(3);
  used.origin = {3.0f, 1.0f, -2.0f};
  // Drawn with no commit, so these triangles are still pending when the first builder runs on this
  // kit; a builder that did not begin its own surface would return them with its mesh.
  used.box(0, 0, 0, 1, 1, 1, VillageMesh::WOOD);
  for (const auto& [what, build] : pieces()) {
    TownFrontage fresh;
    const Mesh a = build(fresh);
    // The helper's ASSERT leaves the helper, not this test, so the comparisons below still run for
    // an unsound piece.
    testing::expect_sound(a, what);
    EXPECT_EQ(mesh_bytes(a), mesh_bytes(build(fresh))) << what;
    EXPECT_EQ(mesh_bytes(a), mesh_bytes(build(used))) << what;
    EXPECT_EQ(fresh.origin, glm::vec3(0.0f)) << what << ": the origin is handed back";
  }
}

TEST(TownFrontage, OnlyTheEightTradesAddWaresToTheDoorFrame) {
  TownFrontage kit;
  // The bytes of the bare frame are the baseline for the rest of the test: ids that are not trades
  // must equal them, and shops must begin with them.
  const std::string frame = mesh_bytes(kit.frontage(""));
  // Two posts, a lintel and a mat: four boxes.
  EXPECT_EQ(vertices(kit.frontage("")).size(), 4u * 30u);
  // "Fish" is here because matching is case-sensitive: the capital makes it an unknown id, which
  // gets the plain frame.
  for (std::string_view id : {"home03", "hall", "clinic", "square", "market", "Fish"})
    EXPECT_EQ(mesh_bytes(kit.frontage(id)), frame) << id;
  for (std::string_view trade : TownFrontage::TRADES) {
    const Mesh shop = kit.frontage(trade);
    EXPECT_GT(vertices(shop).size(), 4u * 30u) << trade;
    // mesh_bytes writes the shader name and then the vertices, with no count between them, so a
    // longer mesh can still start with the whole frame. Drawing wares before the frame would break
    // this prefix.
    EXPECT_EQ(mesh_bytes(shop).compare(0, frame.size(), frame), 0) << trade << ": frame first";
  }
}

TEST(TownFrontage, FourKindsOfYardAndNothingElse) {
  TownFrontage kit;
  for (std::string_view kind : {"food", "cloth", "pottery", "timber"})
    EXPECT_GT(kit.yard(kind).triangle_count(), 20u) << kind;
  // "seeds" and "goods" have wares at the door but no yard. An unknown kind gives a mesh of zero
  // triangles, not a default yard.
  for (std::string_view kind : {"", "seeds", "goods", "kitchen"})
    EXPECT_EQ(kit.yard(kind).triangle_count(), 0u) << kind;
  // The kitchen's yard shelters under a madder roof.
  EXPECT_GT(count_color(vertices(kit.yard("food")), TownFrontage::MADDER), 0);
}

// The sign of a trade drawn alone at the origin.
Mesh sign(std::string_view trade, float side, const std::vector<glm::vec2>* outline = nullptr) {
  TownFrontage kit;
  // trade_board adds to a surface already begun and does not return a mesh, so the helper opens
  // and commits the surface around it. A null outline leaves the choice of carving to the kit.
  kit.start();
  if (outline) {
    kit.trade_board(trade, side, *outline);
  } else {
    kit.trade_board(trade, side);
  }
  return kit.commit();
}

TEST(TownFrontage, EverySignHangsOnTwoCordsUpToItsBeam) {
  // Parts of the sign are found by colour, so these mixes must stay equal to the ones the kit
  // paints with; a changed tint there makes the lookups below come back empty.
  const glm::vec4 cord = darken(TownFrontage::RICE_STRAW, 0.25f);
  const glm::vec4 face_of_wood = lighten(VillageMesh::WOOD, 0.22f);
  for (std::string_view trade : TownFrontage::TRADES) {
    SCOPED_TRACE(std::string(trade));
    const Mesh m = sign(trade, 1.0f);
    testing::expect_sound(m, std::string(trade));
    const std::vector<MeshVertex>& v = vertices(m);
    const glm::vec4 face = mix(face_of_wood, TownFrontage::shop_ink(trade), 0.3f);
    const testing::Bounds board = testing::bounds_of_color(v, face);
    ASSERT_FALSE(board.empty());
    // Testing the lowest z means that nothing in the face colour lies behind the front plane.
    EXPECT_NEAR(board.lo.z, 0.374f, 1e-5f) << "the front face";
    const std::vector<testing::Bounds> cords = testing::pieces_of(v, cord);
    ASSERT_EQ(cords.size(), 2u);
    for (const testing::Bounds& c : cords) {
      EXPECT_NEAR(std::abs(c.centre().x), 0.13f, 1e-5f);
      EXPECT_NEAR(c.hi.y, 0.07f, 1e-5f) << "up to the beam";
      EXPECT_LT(c.lo.y, board.hi.y) << "from inside the board's top";
      EXPECT_GT(c.lo.y, board.lo.y);
    }
    // The beam runs back from the mount toward the building, away from `side`.
    const testing::Bounds beam = testing::bounds_of(v, [&](const MeshVertex& x) {
      // TIMBER alone does not single out the beam; the limits keep vertices above 0.074, just over
      // the cords' tops at 0.07, and close to z = 0.
      return testing::same_color(x.color, VillageMesh::TIMBER) && x.position.y > 0.074f &&
             std::abs(x.position.z) < 0.061f;
    });
    // The beam is 1.51 long with its centre 0.49 from the mount. For side 1 its far end is at
    // -0.49 - 0.755 = -1.245; for side -1 the low-x end is at 0.49 - 0.755 = -0.265. The second
    // check reads the very first vertex, so the beam has to be drawn first and start at its low-x
    // end.
    EXPECT_NEAR(beam.lo.x, -0.49f - 0.755f, 1e-4f);
    EXPECT_NEAR(sign(trade, -1.0f).surfaces[0].vertices.front().position.x, 0.49f - 0.755f, 1e-4f);
  }
}

// Reversing the list changes its first point as well as its winding, and equal bytes mean that
// neither shows in the mesh.
TEST(TownFrontage, AReversedOutlineCutsTheSameBoard) {
  for (std::string_view trade : TownFrontage::TRADES) {
    std::vector<glm::vec2> reversed = TownFrontage::carving(trade);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(mesh_bytes(sign(trade, 1.0f, &reversed)), mesh_bytes(sign(trade, 1.0f))) << trade;
  }
  EXPECT_TRUE(TownFrontage::carving("market").empty());
}

TEST(TownFrontage, EveryPropButTheBenchIsTheVat) {
  TownFrontage kit;
  const std::string vat = mesh_bytes(kit.courtyard_prop("vat"));
  // "Bench" differs from the one recognised name by its capital, so it falls through to the vat
  // like any unknown kind.
  for (std::string_view kind : {"", "well", "Bench", "jar"})
    EXPECT_EQ(mesh_bytes(kit.courtyard_prop(kind)), vat) << kind;
  EXPECT_NE(mesh_bytes(kit.courtyard_prop("bench")), vat);
  EXPECT_GT(count_color(vertices(kit.courtyard_prop("vat")), TownFrontage::EARTHENWARE), 0);
}

TEST(TownFrontage, StallCratesAlternateGreensAndJarsWithThreeCrateShades) {
  TownFrontage kit;
  const glm::vec4 greens = color_hex("5c874e"), sack = color_hex("cbb88e");
  // Parity and shade together repeat after six variants, so -2 to 6 covers a full cycle and also
  // negative numbers.
  for (int v = -2; v < 7; ++v) {
    // Copied on purpose: vertices() returns a reference into the mesh, and this mesh is a
    // temporary that is gone after the statement.
    const std::vector<MeshVertex> m = vertices(kit.stall_crates(v));
    const bool even = v % 2 == 0;
    EXPECT_EQ(count_color(m, greens) > 0, even) << v;
    EXPECT_EQ(count_color(m, sack) > 0, even) << v;
    EXPECT_EQ(count_color(m, TownFrontage::EARTHENWARE) > 0, !even) << v;
    // In C++ the remainder takes the sign of the dividend, so -1 % 3 is -1; adding 3 and taking
    // the remainder again gives 2, the shade that follows on from variant 0 backwards.
    const int shade = ((v % 3) + 3) % 3;
    const glm::vec4 crate = lighten(VillageMesh::WOOD, 0.05f * float(shade));
    EXPECT_EQ(testing::pieces_sized(m, crate, {0.34f, 0.24f, 0.28f}).size(), 1u) << v;
  }
}

TEST(TownFrontage, AKerbCappedAtBothEndsIsClosedButForItsBottom) {
  TownFrontage kit;
  const glm::vec3 p0(1.0f, 0.2f, 0.0f), p1(1.3f, 0.1f, 0.4f);
  const glm::vec2 n(0.8f, -0.6f);  // square to the step from p0 to p1
  // Counts vertices, not faces, whose normal is within about 8 degrees of dir; a face of two
  // triangles counts as six.
  const auto faces_along = [&](const Mesh& m, glm::vec3 dir) {
    int count = 0;
    for (const MeshVertex& v : vertices(m)) count += glm::dot(v.normal, dir) > 0.99f;
    return count;
  };
  // The height is left out although p1 is 0.1 lower than p0, because the end caps stand upright
  // and do not tilt with the kerb's slope.
  const glm::vec3 along = glm::normalize(glm::vec3(0.3f, 0.0f, 0.4f));
  const Mesh both = kit.embankment_segment(p0, n, p1, n, true, true);
  const Mesh none = kit.embankment_segment(p0, n, p1, n, false, false);
  testing::expect_sound(both, "capped kerb");
  // Three courses, each an end face of two triangles at each end.
  EXPECT_EQ(faces_along(both, along), 3 * 6);
  EXPECT_EQ(faces_along(both, -along), 3 * 6);
  EXPECT_EQ(faces_along(none, along) + faces_along(none, -along), 0);
  EXPECT_EQ(vertices(both).size(), vertices(none).size() + 2u * 3u * 6u);
  for (const MeshVertex& v : vertices(both)) EXPECT_GT(v.normal.y, -0.5f) << "no bottom";
  // Its top follows each end's own height, and its sides its normals.
  const testing::Bounds coping = testing::bounds_of_color(vertices(both), lighten(VillageMesh::STONE, 0.12f));
  // The highest point belongs to the higher end p0 and the lowest to p1: the coping runs from
  // 0.135 to 0.17 above each end, so its bounds are 0.235 and 0.37. The bottom course reaches 0.24
  // below p1, to -0.14.
  EXPECT_NEAR(coping.hi.y, 0.2f + 0.17f, 1e-5f);
  EXPECT_NEAR(coping.lo.y, 0.1f + 0.135f, 1e-5f);
  EXPECT_NEAR(testing::bounds_of_color(vertices(both), darken(VillageMesh::STONE, 0.08f)).lo.y,
              0.1f - 0.24f, 1e-5f);
}

TEST(TownFrontage, KerbsSharingAnEndMeetFlush) {
  TownFrontage kit;
  const glm::vec3 a(0.0f, 0.05f, 0.0f), b(0.1f, 0.0f, 0.4f), c(0.05f, -0.08f, 0.8f);
  const glm::vec2 na(1.0f, 0.0f), nb = glm::normalize(glm::vec2(0.97f, -0.12f)), nc(0.99f, 0.12f);
  // Both calls get the same b and nb and leave that end uncapped, so the corners there must come
  // out of the same arithmetic.
  const Mesh first = kit.embankment_segment(a, na, b, nb, true, false);
  const Mesh second = kit.embankment_segment(b, nb, c, nc, false, true);
  // The corners at the shared end, as each segment drew them.
  const auto corners_at = [](const Mesh& m, glm::vec3 end) {
    // A set drops the repeats made by triangles sharing a corner, and its exact float comparison
    // lets no small gap pass.
    std::set<std::tuple<float, float, float>> out;
    for (const MeshVertex& v : vertices(m)) {
      const glm::vec2 flat(v.position.x - end.x, v.position.z - end.z);
      // The segments are about 0.4 long in plan, so a radius of 0.16 takes in the shared end and
      // keeps out the far ones.
      if (glm::length(flat) < 0.16f && std::abs(v.position.y - end.y) < 0.3f)
        out.emplace(v.position.x, v.position.y, v.position.z);
    }
    return out;
  };
  const auto mine = corners_at(first, b), theirs = corners_at(second, b);
  // The count also guards the next check, since two empty sets would be equal too.
  EXPECT_EQ(mine.size(), 12u) << "four corners of each of three courses";
  EXPECT_EQ(mine, theirs) << "the same points, bit for bit";
}

}  // namespace
}  // namespace vellmar
