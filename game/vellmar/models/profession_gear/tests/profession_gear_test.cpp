// The trade gear's meshes: the key lists and what every key builds, the vertex record, the
// primitives' shapes and colours, the beards and the helm, and how the gear splits by bone.
#include "game/vellmar/models/profession_gear/profession_gear.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace vellmar {
namespace {

namespace PG = ProfessionGear;
using engine::Color;
using engine::MeshData;
using engine::Vec3;

constexpr int HEAD = 5, CHEST = 2, HIPS = 0;

std::set<int> bones_of(const MeshData& m) {
  std::set<int> out;
  for (const Color& c : m.custom) out.insert(int(std::lround(c.r)));
  return out;
}

void expect_same_vertices(const MeshData& a, std::size_t from_a, const MeshData& b,
                          std::size_t count) {
  ASSERT_LE(from_a + count, a.positions.size());
  ASSERT_LE(count, b.positions.size());
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_FLOAT_EQ(a.positions[from_a + i].x, b.positions[i].x) << i;
    EXPECT_FLOAT_EQ(a.positions[from_a + i].y, b.positions[i].y) << i;
    EXPECT_FLOAT_EQ(a.colors[from_a + i].g, b.colors[i].g) << i;
  }
}

TEST(ProfessionGear, EveryKeyBuildsOneTaggedSurfaceAndOthersNone) {
  const auto heads = PG::head_keys();
  const auto gear = PG::gear_keys();
  ASSERT_EQ(heads.size(), 17u);
  ASSERT_EQ(gear.size(), 13u);
  EXPECT_EQ(heads.front(), "head_maker");
  EXPECT_EQ(heads[8], "head_scholar_elder");
  EXPECT_EQ(heads.back(), "head_pupil");
  EXPECT_EQ(gear[9], "gear_merchant_m");
  EXPECT_EQ(gear.back(), "gear_pupil");
  // Vertices per key: a change to a piece's shape shows here first.
  const std::map<std::string, std::size_t> HEAD_VERTICES = {
      {"head_maker", 984},     {"head_river", 1656},      {"head_smith", 1416},
      {"head_doctor_m", 2532}, {"head_doctor_f", 1380},   {"head_cloth_f", 1932},
      {"head_cloth_m", 756},   {"head_scholar_m", 1260},  {"head_scholar_elder", 2064},
      {"head_scholar_f", 408}, {"head_watch", 1296},      {"head_kiln", 1044},
      {"head_cook", 1620},     {"head_merchant_m", 1512}, {"head_merchant_f", 1092},
      {"head_field", 1368},    {"head_pupil", 672}};
  const std::map<std::string, std::size_t> GEAR_VERTICES = {
      {"gear_maker", 540},      {"gear_river", 612},      {"gear_smith", 1788},
      {"gear_doctor", 1956},    {"gear_cloth", 1044},     {"gear_scholar", 852},
      {"gear_watch", 3240},     {"gear_kiln", 1200},      {"gear_cook", 1260},
      {"gear_merchant_m", 396}, {"gear_merchant_f", 420}, {"gear_field", 852},
      {"gear_pupil", 180}};
  for (const std::string& key : heads) {
    SCOPED_TRACE(key);
    const MeshData m = PG::build_headpiece(key, HEAD);
    ASSERT_EQ(m.surfaces.size(), 1u);
    EXPECT_EQ(m.surfaces[0].count, m.positions.size());
    EXPECT_EQ(m.positions.size() % 3, 0u);
    EXPECT_EQ(bones_of(m), std::set<int>{HEAD});
    EXPECT_EQ(m.positions.size(), HEAD_VERTICES.at(key));
  }
  for (const std::string& key : gear) {
    SCOPED_TRACE(key);
    const MeshData m = PG::build_gear(key, CHEST, HIPS);
    ASSERT_EQ(m.surfaces.size(), 1u);
    EXPECT_EQ(m.positions.size() % 3, 0u);
    EXPECT_TRUE(bones_of(m).contains(HIPS));
    EXPECT_EQ(m.positions.size(), GEAR_VERTICES.at(key));
  }
  for (const char* stranger : {"", "head_juggler", "gear_maker"})
    EXPECT_TRUE(PG::build_headpiece(stranger, HEAD).surfaces.empty()) << stranger;
  for (const char* stranger : {"", "gear_juggler", "head_maker"})
    EXPECT_TRUE(PG::build_gear(stranger, CHEST, HIPS).surfaces.empty()) << stranger;
}

TEST(ProfessionGear, TheVertexRecordHoldsLinearColoursAndTheBoneTag) {
  MeshData m;
  PG::_emit_quad(m, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, PG::hex(0x808080), 7);
  ASSERT_EQ(m.positions.size(), 6u);
  ASSERT_EQ(m.uvs.size(), 6u);
  ASSERT_EQ(m.uv2s.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(m.colors[i].r, 0.2158605f, 1e-5f);  // #80 decoded from sRGB
    EXPECT_EQ(m.colors[i].a, 1.0f);
    EXPECT_EQ(m.custom[i].r, 7.0f);
    EXPECT_EQ(m.custom[i].g, 7.0f);
    EXPECT_EQ(m.custom[i].b, 1.0f);
    EXPECT_EQ(m.custom[i].a, 6.0f);
    EXPECT_EQ(m.uvs[i].x, 0.0f);
    EXPECT_FLOAT_EQ(m.normals[i].z, 1.0f);
  }
  // The corners go a b c, a c d.
  EXPECT_EQ(m.positions[2].y, 1.0f);
  EXPECT_EQ(m.positions[5].x, 0.0f);
  // Colour arithmetic happens on the sRGB values.
  const Color c{0.5f, 0.2f, 1.0f, 1.0f};
  EXPECT_FLOAT_EQ(PG::darkened(c, 0.1f).r, 0.45f);
  EXPECT_FLOAT_EQ(PG::lightened(c, 0.5f).g, 0.6f);
  EXPECT_FLOAT_EQ(PG::lightened(c, 0.5f).b, 1.0f);
}

TEST(ProfessionGear, DegenerateShapesStayQuiet) {
  MeshData m;
  PG::_emit_quad(m, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, PG::hex(0xffffff), 0);
  EXPECT_EQ(m.normals[0].y, 1.0f);  // a degenerate quad faces straight up
  const std::size_t before = m.positions.size();
  PG::_emit_bar(m, {0, 0, 0}, {0.0004f, 0, 0}, 0.1f, 0.1f, PG::hex(0xffffff), 0);
  EXPECT_EQ(m.positions.size(), before);
  PG::_emit_bar(m, {0, 0, 0}, {0.0006f, 0, 0}, 0.1f, 0.1f, PG::hex(0xffffff), 0);
  EXPECT_EQ(m.positions.size(), before + 36);
}

float extent(const MeshData& m, float Vec3::*axis) {
  float lo = 1e9f, hi = -1e9f;
  for (const Vec3& p : m.positions) {
    lo = std::min(lo, p.*axis);
    hi = std::max(hi, p.*axis);
  }
  return hi - lo;
}

TEST(ProfessionGear, BoxesTurnZThenXThenYAndBarsSpanTheirEnds) {
  constexpr float QUARTER = std::numbers::pi_v<float> / 2;
  // Long along x: turned a quarter about z it stands up, and the turn about y then keeps it up.
  MeshData box;
  PG::_emit_box(box, {2.0f, 0.2f, 0.2f}, {1, 2, 3}, {0, QUARTER, QUARTER}, PG::hex(0xffffff), 0);
  EXPECT_EQ(box.positions.size(), 36u);
  EXPECT_NEAR(extent(box, &Vec3::y), 2.0f, 1e-4f);
  EXPECT_NEAR(extent(box, &Vec3::x), 0.2f, 1e-4f);
  // A bar along a diagonal is as long as the ends are apart and centred between them.
  MeshData bar;
  PG::_emit_bar(bar, {0, 0, 0}, {0, 0.3f, 0.4f}, 0.01f, 0.01f, PG::hex(0xffffff), 0);
  float far = 0.0f;
  Vec3 sum{};
  for (const Vec3& p : bar.positions) {
    far = std::max(far, engine::length(p - Vec3{0, 0.15f, 0.2f}));
    sum = sum + p;
  }
  EXPECT_NEAR(far, std::sqrt(0.25f * 0.25f + 2 * 0.005f * 0.005f), 1e-4f);
  EXPECT_NEAR(sum.y / float(bar.positions.size()), 0.15f, 1e-4f);
  // Ellipsoids: 14 around and 6 latitudes by default, stretched per axis.
  MeshData egg;
  PG::_emit_sphere(egg, {0, 1, 0}, {0.1f, 0.2f, 0.3f}, PG::hex(0xffffff), 0);
  EXPECT_EQ(egg.positions.size(), 14u * 7u * 6u);
  EXPECT_NEAR(extent(egg, &Vec3::y), 0.4f, 1e-4f);
  // Its normals are the surface's: along (x / a^2, y / b^2, z / c^2) from the centre.
  for (std::size_t i = 0; i < egg.positions.size(); i += 7) {
    const Vec3 p = egg.positions[i] - Vec3{0, 1, 0};
    const Vec3 g = engine::normalize({p.x / 0.01f, p.y / 0.04f, p.z / 0.09f});
    if (engine::length(p) > 0.05f) EXPECT_GT(engine::dot(g, egg.normals[i]), 0.999f) << i;
  }
  EXPECT_NEAR(extent(egg, &Vec3::x), 0.2f * std::sin(3.0f * std::numbers::pi_v<float> / 7.0f),
              1e-4f);
}

TEST(ProfessionGear, LatheRingsTakeTheirColoursAndShortListsRepeatTheLast) {
  MeshData m;
  const std::vector<PG::Ring> rings = {{0.2f, 0.0f}, {0.3f, 0.1f}, {0.3f, 0.2f}, {0.1f, 0.3f}};
  const Color a = PG::hex(0x204060), b = PG::hex(0xc08040);
  PG::_emit_lathe(m, {0, 0, 0}, rings, 8, {a, b}, 1);
  ASSERT_EQ(m.positions.size(), 3u * 8u * 6u);
  const auto colour_at_height = [&](float y) {
    for (std::size_t i = 0; i < m.positions.size(); ++i)
      if (std::abs(m.positions[i].y - y) < 1e-6f) return m.colors[i];
    return Color{};
  };
  EXPECT_FLOAT_EQ(colour_at_height(0.0f).g, PG::linear(a).g);
  for (float y : {0.1f, 0.2f, 0.3f}) EXPECT_FLOAT_EQ(colour_at_height(y).g, PG::linear(b).g) << y;
  // Side 0 faces the front; the first ring's normal leans up by a quarter, the last one's by
  // one, an inner ring's by the section's slope.
  EXPECT_FLOAT_EQ(m.positions[0].z, 0.2f);
  EXPECT_NEAR(m.normals[0].y, 0.25f / std::sqrt(1.0f + 0.0625f), 1e-5f);
  const Vec3 inner = m.normals[m.normals.size() - 1];   // a lower vertex of the top band: ring 2
  EXPECT_NEAR(inner.y, 1.0f / std::sqrt(2.0f), 1e-5f);  // -(0.1 - 0.3) / (0.3 - 0.1)
  // A squircle pushes the diagonal sides out toward the corner of a square.
  MeshData round, squared;
  PG::_emit_lathe(round, {0, 0, 0}, rings, 8, {a}, 1);
  PG::_emit_lathe(squared, {0, 0, 0}, rings, 8, {a}, 1, 0.5f, 0.5f);
  EXPECT_GT(std::abs(squared.positions[6].x), std::abs(round.positions[6].x) * 1.05f);
  EXPECT_NEAR(squared.positions[0].z, 0.2f * 0.5f, 1e-6f);  // squash_z
}

TEST(ProfessionGear, BeardsAndTheHelmBuildOnTheirHats) {
  // The elder wears the younger scholar's hat and the long white beard after it.
  const MeshData young = PG::build_headpiece("head_scholar_m", HEAD);
  const MeshData elder = PG::build_headpiece("head_scholar_elder", HEAD);
  MeshData long_beard, short_beard;
  PG::_emit_beard(long_beard, PG::hex(0xe4e2dc), true, HEAD);
  PG::_emit_beard(short_beard, PG::hex(0xc8c6c2), false, HEAD);
  ASSERT_EQ(elder.positions.size(), young.positions.size() + long_beard.positions.size());
  expect_same_vertices(elder, 0, young, young.positions.size());
  expect_same_vertices(elder, young.positions.size(), long_beard, long_beard.positions.size());
  EXPECT_NE(long_beard.positions.size(), 0u);
  // The long beard hangs lower than the short one.
  float low_long = 9, low_short = 9;
  for (const Vec3& p : long_beard.positions) low_long = std::min(low_long, p.y);
  for (const Vec3& p : short_beard.positions) low_short = std::min(low_short, p.y);
  EXPECT_LT(low_long, low_short - 0.05f);
  // The doctor's cap ends with the short beard.
  const MeshData doctor = PG::build_headpiece("head_doctor_m", HEAD);
  expect_same_vertices(doctor, doctor.positions.size() - short_beard.positions.size(), short_beard,
                       short_beard.positions.size());

  // The watch's helm: the given helmet in one steel tint under the spike and plume, else a dome.
  MeshData helmet;
  PG::_emit_sphere(helmet, {0, 1.4f, 0.03f}, {0.3f, 0.2f, 0.3f}, PG::hex(0xffffff), 0, 6, 2);
  helmet.colors.assign(helmet.colors.size(), Color{1, 0, 1, 1});
  const MeshData with = PG::build_headpiece("head_watch", HEAD, &helmet);
  const MeshData without = PG::build_headpiece("head_watch", HEAD);
  const std::size_t own = helmet.positions.size();
  MeshData dome;
  PG::_emit_lathe(dome, {0, 0, 0.03f},
                  {{0.315f, 1.295f},
                   {0.31f, 1.355f},
                   {0.292f, 1.445f},
                   {0.235f, 1.525f},
                   {0.125f, 1.575f},
                   {0.01f, 1.592f}},
                  24, {PG::hex(0xc9a55d)}, HEAD, 0.0f, 1.05f);
  ASSERT_EQ(with.positions.size() - own, without.positions.size() - dome.positions.size());
  for (std::size_t i = 0; i < own; ++i) {
    EXPECT_FLOAT_EQ(with.positions[i].y, helmet.positions[i].y);
    EXPECT_FLOAT_EQ(with.colors[i].r, PG::linear(PG::hex(0x566470)).r);
    EXPECT_EQ(with.custom[i].r, float(HEAD));  // the source's own tags are not kept
  }
  expect_same_vertices(without, 0, dome, 0);
  EXPECT_FLOAT_EQ(without.positions[0].y, 1.295f);
  EXPECT_FLOAT_EQ(without.colors[0].r, PG::linear(PG::hex(0xc9a55d)).r);
  // Both carry the same spike and plume after the helm.
  expect_same_vertices(
      with, own,
      [&] {
        MeshData tail;
        tail.positions.assign(without.positions.begin() + long(dome.positions.size()),
                              without.positions.end());
        tail.colors.assign(without.colors.begin() + long(dome.positions.size()),
                           without.colors.end());
        return tail;
      }(),
      without.positions.size() - dome.positions.size());
}

TEST(ProfessionGear, HeadbandsKnotOnTheirSideAndHangTailsBehind) {
  const struct {
    int side;
    bool tails;
    std::size_t vertices;
  } CASES[] = {{0, false, 576}, {-1, false, 576 + 432 + 36}, {1, true, 576 + 432 + 36 + 300 + 72}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.side);
    MeshData m;
    PG::_emit_headband(m, 1.335f, 1.402f, 0.272f, PG::hex(0x9e3e2f), PG::hex(0x7d2e22), c.side,
                       c.tails, HEAD);
    ASSERT_EQ(m.positions.size(), c.vertices);
    if (c.side != 0) EXPECT_GT(m.positions[600].x * float(c.side), 0.2f) << "the knot's side";
    float back = 0.0f;
    for (const Vec3& p : m.positions) back = std::min(back, p.z);
    EXPECT_EQ(back < -0.28f, c.tails) << "the tails hang behind the back knot";
    // The band's middle ring is lightened, its top ring darkened.
    EXPECT_GT(m.colors[1].r, m.colors[0].r);
  }
}

TEST(ProfessionGear, GearRidesTheChestOrTheHipsAsTabled) {
  for (const char* hips_only : {"gear_doctor", "gear_scholar", "gear_kiln", "gear_merchant_m"})
    EXPECT_EQ(bones_of(PG::build_gear(hips_only, CHEST, HIPS)), std::set<int>{HIPS}) << hips_only;
  for (const char* both : {"gear_maker", "gear_smith", "gear_watch", "gear_cook", "gear_field",
                           "gear_pupil", "gear_river", "gear_cloth", "gear_merchant_f"})
    EXPECT_EQ(bones_of(PG::build_gear(both, CHEST, HIPS)), (std::set<int>{HIPS, CHEST})) << both;
}

TEST(ProfessionGear, BibApronsHangTheirTopRowsAndStrapsFromTheChest) {
  for (bool bib : {true, false}) {
    SCOPED_TRACE(bib);
    MeshData m;
    PG::_emit_curved_apron(m, 0.85f, 0.27f, 0.248f, 0.195f, 0.238f, PG::hex(0x543528),
                           PG::hex(0x3d251b), CHEST, HIPS, bib);
    ASSERT_EQ(m.positions.size(), 60u * 6u + (bib ? 72u : 0u));
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 10; ++c) {
        const std::size_t at = std::size_t(r * 10 + c) * 6;
        EXPECT_EQ(m.custom[at].r, float(r < 2 ? CHEST : HIPS)) << r << "," << c;
        const bool trim = r == 5 || c == 0 || c == 9;
        EXPECT_FLOAT_EQ(m.colors[at].r, PG::linear(PG::hex(trim ? 0x3d251b : 0x543528)).r);
      }
    for (std::size_t i = 360; i < m.positions.size(); ++i) EXPECT_EQ(m.custom[i].r, float(CHEST));
    // The sheet wraps round the body: its middle column stands in front of its edges, and the
    // bib narrows toward the chest.
    EXPECT_GT(m.positions[5 * 6].z, m.positions[0].z + 0.09f);
    const float top_half = std::abs(m.positions[0].x), bottom = 0.238f * 0.94f + 0.238f * 0.08f;
    if (bib) EXPECT_NEAR(top_half, 0.195f * 0.76f * std::sin(1.12f), 1e-5f);
    EXPECT_NEAR(std::abs(m.positions[60 * 6 - 6 * 10 + 3].x), bottom * std::sin(1.12f), 0.02f);
  }
  // The smith's and the cook's aprons are split so, and the smith's upper rivets ride the chest.
  for (const char* key : {"gear_smith", "gear_cook"}) {
    const MeshData gear = PG::build_gear(key, CHEST, HIPS);
    std::size_t chest = 0;
    for (std::size_t i = 0; i < gear.positions.size(); i += 3) chest += gear.custom[i].r == CHEST;
    EXPECT_GE(chest * 3, 2u * 10u * 6u + 72u) << key;
  }
}

TEST(ProfessionGear, PropsBuildAboutTheGripAndCarriedToolsAreLeftToTheActor) {
  const Vec3 grip{0.4f, 0.8f, 0.1f};
  for (const char* prop : {"scroll", "blade", "hammer", "forge_hammer", "merchant_kit"}) {
    SCOPED_TRACE(prop);
    const MeshData m = PG::build_prop(prop, grip, 12);
    ASSERT_EQ(m.surfaces.size(), 1u);
    EXPECT_EQ(bones_of(m), std::set<int>{12});
    Vec3 sum{};
    for (const Vec3& p : m.positions) sum = sum + p;
    EXPECT_LT(engine::length(sum * (1.0f / float(m.positions.size())) - grip), 0.4f);
    EXPECT_FALSE(PG::carried_by_actor(prop));
  }
  EXPECT_EQ(PG::build_prop("hammer", grip, 12).positions.size(),
            PG::build_prop("forge_hammer", grip, 12).positions.size());
  // The abacus: 3 cross bars, 2 sides, 7 rods with 4 beads each; rods 0, 3 and 6 in brass.
  const MeshData abacus = PG::build_prop("merchant_kit", grip, 12);
  EXPECT_EQ(abacus.positions.size(), (3u + 2u + 7u) * 36u + 28u * 8u * 4u * 6u);
  for (const char* tool : {"wood_axe", "wood_pick", "fishing_rod", "hoe"}) {
    EXPECT_TRUE(PG::carried_by_actor(tool)) << tool;
    EXPECT_TRUE(PG::build_prop(tool, grip, 12).surfaces.empty()) << tool;
  }
  EXPECT_TRUE(PG::build_prop("lute", grip, 12).surfaces.empty());
}

}  // namespace
}  // namespace vellmar
