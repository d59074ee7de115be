// The town's building kit: each plot's variant, how homes, shops and civic buildings are dressed,
// the whole town's houses standing on their plots, the pieces of the regional map resting on the
// ground, the wall's merlons and the market stalls' canopies.
#include "game/vellmar/models/town/town_buildings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/vellmar/models/town/tests/town_probe.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {
namespace {

using Look = TownBuildings::HouseLook;
using testing::Bounds;
using testing::count_color;
using testing::mesh_bytes;
using testing::pieces_of;
using testing::pieces_sized;
using testing::vertices;

const TownLayout& town() {
  // One layout serves all tests, built on first use; the references that plot() returns point into
  // it.
  static const TownLayout layout;
  return layout;
}

const PlotRecord& plot(std::string_view id) {
  const PlotRecord* p = town().plots.find(id);
  EXPECT_NE(p, nullptr) << id;
  return *p;
}

// Pairs the look computed for a plot with the mesh built from it, so a test can derive the
// expected colours and heights from the one and search for them in the other.
struct House {
  Look look;
  Mesh mesh;
};

House house(std::string_view id) {
  const PlotRecord& p = plot(id);
  const TownFootprint footprint(p);
  const int variant = TownBuildings::house_variant(p);
  TownBuildings kit;
  // Both calls get the same footprint, plot and variant; otherwise the look would not describe the
  // mesh.
  return {TownBuildings::house_look(footprint, p, variant), kit.street_house(footprint, p, variant)};
}

TEST(TownBuildings, EveryBuildingPlotTakesItsVariant) {
  const std::map<std::string, int> WANT = {
      {"home01", 1}, {"home02", 2}, {"home03", 0}, {"home04", 1}, {"home05", 2}, {"home06", 0},
      {"home07", 1}, {"home08", 2}, {"home09", 0}, {"home10", 1}, {"home11", 2}, {"home12", 0},
      {"timber", 1}, {"smith", 1},  {"fish", 1},   {"cloth", 1},  {"pottery", 2}, {"seeds", 0},
      {"food", 0},   {"goods", 0},  {"hall", 2},   {"clinic", 2}};
  int buildings = 0;
  for (const PlotRecord& p : town().plots) {
    // An empty kind marks a plot without a building.
    if (p.kind.empty()) continue;
    ++buildings;
    // Stops here for an unlisted plot, as the lookup on the next line would throw.
    ASSERT_TRUE(WANT.contains(p.id)) << p.id;
    EXPECT_EQ(TownBuildings::house_variant(p), WANT.at(p.id)) << p.id;
  }
  // The loop cannot notice a listed plot that the layout lacks; the total of 22, the table's size,
  // does.
  EXPECT_EQ(buildings, 22);
}

TEST(TownBuildings, EveryHouseIsTheSameSoundMeshAndStandsOnTheGround) {
  // This kit has already built something and had its origin moved. Houses from it must match those
  // of a fresh kit, so street_house may not depend on what was done before.
  TownBuildings used;
  used.market_stall("fish");
  used.origin = {1.0f, 2.0f, 3.0f};
  for (const PlotRecord& p : town().plots) {
    if (p.kind.empty()) continue;
    const TownFootprint f(p);
    const int v = TownBuildings::house_variant(p);
    TownBuildings kit;
    const Mesh m = kit.street_house(f, p, v);
    testing::expect_sound(m, p.id);
    // Building again with the same kit must give the same bytes, so nothing may be left over from
    // the first house.
    EXPECT_EQ(mesh_bytes(m), mesh_bytes(kit.street_house(f, p, v))) << p.id;
    EXPECT_EQ(mesh_bytes(m), mesh_bytes(used.street_house(f, p, v))) << p.id;
    EXPECT_EQ(kit.origin, glm::vec3(0.0f)) << p.id;
    // Together with the next line this demands exactly 0, with no tolerance: a house may neither
    // float nor sink.
    EXPECT_GE(testing::lowest(m), 0.0f) << p.id;
    EXPECT_LE(testing::lowest(m), 0.0f) << p.id;
  }
}

TEST(TownBuildings, AHomeOfVariantTwoHasTwoStoreysASteppedGableAndTallerWings) {
  const House h = house("home02");
  ASSERT_EQ(h.look.variant, 2);
  EXPECT_TRUE(h.look.two_storeys);
  EXPECT_FLOAT_EQ(h.look.H, 1.65f);
  const std::vector<MeshVertex>& v = vertices(h.mesh);
  // Upper windows: panes glowing by 0.45 above the gallery.
  const Bounds panes = testing::bounds_of_color(v, glow_color(color_hex("786e58"), 0.45f));
  // The ground-floor panes may share this colour, but the bounds reach up to the highest pane, so
  // it is the upper windows' top at 1.42 that is measured.
  EXPECT_NEAR(panes.hi.y, 1.12f + 0.3f, 1e-4f);
  // Three tiers on each gable end, each under its coping.
  EXPECT_EQ(pieces_of(v, darken(h.look.roof, 0.1f)).size(), 6u);
  EXPECT_NEAR(testing::bounds_of_color(v, darken(h.look.wall, 0.04f)).hi.y, 1.03f, 1e-4f)
      << "the wing walls";
  // Finials are recognised by colour and size together, one for each end of the ridge.
  EXPECT_EQ(pieces_sized(v, darken(h.look.roof, 0.18f), {0.08f, 0.095f, 0.09f}).size(), 2u);
}

TEST(TownBuildings, AHomeOfVariantZeroHasBargeBoardsAndNoFinial) {
  const House h = house("home03");
  ASSERT_EQ(h.look.variant, 0);
  EXPECT_FALSE(h.look.two_storeys);
  const std::vector<MeshVertex>& v = vertices(h.mesh);
  // Two boards down from the ridge at each end.
  // A pair of boards down from the ridge at each end, meeting there.
  EXPECT_EQ(pieces_of(v, darken(VillageMesh::TIMBER, 0.15f)).size(), 2u);
  EXPECT_EQ(count_color(v, darken(h.look.roof, 0.18f)), 0) << "no finial";
  // One pane is a box of five faces with six vertices each, 30 in all, so three panes make 90. An
  // upper window would raise the count.
  EXPECT_EQ(count_color(v, glow_color(color_hex("786e58"), 0.45f)), 3 * 30)
      << "two ground-floor windows and the wing's, nothing upstairs";
  // A home of variant one: arched ends with finials.
  const House arched = house("home01");
  EXPECT_EQ(arched.look.gable, TownBuildings::Gable::ARCHED);
  EXPECT_EQ(pieces_sized(vertices(arched.mesh), darken(arched.look.roof, 0.18f),
                         {0.08f, 0.095f, 0.09f}).size(), 2u);
}

TEST(TownBuildings, TheCivicBuildingsHaveTwoStoreysArchedGablesAndFinials) {
  for (std::string_view id : {"hall", "clinic"}) {
    SCOPED_TRACE(std::string(id));
    const House h = house(id);
    EXPECT_EQ(h.look.use, Look::Use::CIVIC);
    EXPECT_TRUE(h.look.two_storeys);
    EXPECT_EQ(h.look.gable, TownBuildings::Gable::ARCHED);
    // The civic awning covers 0.56 of the hall's width, against the shops' 0.95.
    EXPECT_FLOAT_EQ(h.look.awning_width, 0.56f * h.look.W);
    const std::vector<MeshVertex>& v = vertices(h.mesh);
    // The arch's coping: its top rides 0.036 above the curve's crown of R + 0.058 over the eave.
    const Bounds coping = testing::bounds_of_color(v, darken(h.look.roof, 0.08f));
    // Measured from the eave, the coping's top is R + 0.094 up.
    EXPECT_NEAR(coping.hi.y, h.look.H + h.look.R + 0.058f + 0.036f, 1e-4f);
    EXPECT_EQ(pieces_of(v, darken(h.look.roof, 0.16f)).size(), 2u);
    EXPECT_EQ(pieces_sized(v, darken(h.look.roof, 0.18f), {0.08f, 0.095f, 0.09f}).size(), 2u);
    // The glow of 0.65 tells these panes from the homes' windows, which glow by 0.45.
    EXPECT_GT(count_color(v, glow_color(color_hex("786e58"), 0.65f)), 0);
  }
  // The hall's desk pavilions carry indigo cloths; the clinic's dry herbs on straw trays.
  EXPECT_GT(count_color(vertices(house("hall").mesh), TownFrontage::INDIGO), 0);
  EXPECT_GT(count_color(vertices(house("clinic").mesh), color_hex("78835b")), 0);
}

TEST(TownBuildings, EveryShopShowsItsSignItsWideAwningAndItsWorkBays) {
  // A colour only the trade's work bays use.
  const std::map<std::string_view, glm::vec4> BAY = {
      {"timber", lighten(VillageMesh::WOOD, 0.05f)},
      {"smith", color_hex("966f5b")},
      {"fish", color_hex("708d9b")},
      {"cloth", color_hex("77948a")},
      {"pottery", color_hex("768f7c")},
      {"seeds", color_hex("ab8047")},
      {"food", darken(TownFrontage::RICE_STRAW, 0.1f)},
      {"goods", lighten(VillageMesh::WOOD, 0.14f)}};
  // Each trade's name is also the id of its plot, so it can be handed straight to house() and
  // plot().
  for (std::string_view trade : TownFrontage::TRADES) {
    SCOPED_TRACE(std::string(trade));
    const House h = house(trade);
    EXPECT_EQ(h.look.use, Look::Use::SHOP);
    const std::vector<MeshVertex>& v = vertices(h.mesh);
    // The sign's face is light wood taken three tenths of the way to the trade's ink, which sets
    // it apart from the other wood in the mesh.
    const glm::vec4 face =
        mix(lighten(VillageMesh::WOOD, 0.22f), TownFrontage::shop_ink(trade), 0.3f);
    const Bounds board = testing::bounds_of_color(v, face);
    // Checked first because the centre and top of empty bounds would mean nothing.
    ASSERT_FALSE(board.empty()) << "the sign";
    const PlotRecord& p = plot(trade);
    // On the street's south side the sign hangs toward low x, elsewhere toward high x; multiplying
    // by this sign lets one comparison serve both.
    const float side = p.side == "south" ? -1.0f : 1.0f;
    EXPECT_GT(board.centre().x * side, h.look.W / 2.0f) << "beside the house, on its side";
    // The board takes its outline from the carving, scaled by 0.1, so its top depends on the
    // trade: the highest outline point is added to 1.02 - 0.42 = 0.6.
    float top = -1.0f;
    for (const glm::vec2& q : TownFrontage::carving(trade)) top = std::max(top, 0.1f * q.y);
    EXPECT_NEAR(board.hi.y, 1.02f - 0.42f + top, 1e-4f) << "hung 1.02 above the ground";
    // The door step is as wide as the awning: 0.95 of the hall.
    const Bounds step = testing::bounds_of_color(v, lighten(VillageMesh::STONE, 0.08f));
    EXPECT_NEAR(step.hi.x - step.lo.x, 0.95f * h.look.W, 1e-4f);
    EXPECT_NEAR(step.centre().x, 0.0f, 1e-4f);
    EXPECT_GT(count_color(v, BAY.at(trade)), 0) << "the work bay's contents";
  }
  // The eating house: its kitchen in the first (low-x) wing, its dining counter in the second.
  const House food = house("food");
  const std::vector<MeshVertex>& v = vertices(food.mesh);
  // Bounding the high side below 0 places everything of that colour in the low-x half, not just
  // its middle.
  EXPECT_LT(testing::bounds_of_color(v, darken(TownFrontage::RICE_STRAW, 0.1f)).hi.x, 0.0f);
  const std::vector<Bounds> bowls =
      pieces_sized(v, VillageMesh::PLASTER, {0.16f, 0.062f, 0.16f}, 0.012f);
  // Other parts may be plaster too, so the size is what picks out the bowls, with a tolerance of
  // 0.012.
  ASSERT_EQ(bowls.size(), 2u);
  for (const Bounds& b : bowls) EXPECT_GT(b.centre().x, 0.0f);
  // The draper's awning is striped canvas, the fishmonger's straw.
  EXPECT_TRUE(house("cloth").look.canvas);
  EXPECT_EQ(house("fish").look.awning, darken(TownFrontage::RICE_STRAW, 0.1f));
}

TEST(TownBuildings, TheWholeTownsHousesStandOnTheirPlots) {
  const Mesh all = town_houses(town());
  testing::expect_sound(all, "town");
  // Each house is built alone and its triangles added up, so the joined mesh may neither drop nor
  // repeat any.
  std::size_t sum = 0;
  for (const PlotRecord& p : town().plots) {
    if (p.kind.empty()) continue;
    TownBuildings kit;
    sum += kit.street_house(TownFootprint(p), p, TownBuildings::house_variant(p)).triangle_count();
  }
  EXPECT_EQ(all.triangle_count(), sum);
  // Each house stands within its plot; only signs, awnings and steps reach out past its edge.
  const auto within = [](const PlotRecord& p, glm::vec3 q, float margin) {
    // Plot cells are centred on whole numbers, hence the half: a plot at 10 with size 6 covers 9.5
    // to 15.5. The area's y is the world's z, and the margin widens all four sides.
    return q.x >= float(p.area.position.x) - 0.5f - margin &&
           q.x <= float(p.area.position.x + p.area.size.x) - 0.5f + margin &&
           q.z >= float(p.area.position.y) - 0.5f - margin &&
           q.z <= float(p.area.position.y + p.area.size.y) - 0.5f + margin;
  };
  std::map<std::string, int> inside;
  int stray = 0;
  for (const MeshVertex& m : vertices(all)) {
    bool near = false;
    for (const PlotRecord& p : town().plots) {
      if (p.kind.empty()) continue;
      // The test adds 0 or 1, and the lookup creates the entry even for 0, so a plot that holds no
      // vertex still turns up in the final loop and fails there.
      inside[p.id] += within(p, m.position, 0.0f);
      // A vertex may reach up to 1.2 past a plot's edge, room for signs, awnings and steps; one
      // near no plot counts as a stray.
      near = near || within(p, m.position, 1.2f);
    }
    stray += !near;
  }
  EXPECT_EQ(stray, 0);
  for (const auto& [id, n] : inside) EXPECT_GT(n, 1000) << id;
}

TEST(TownBuildings, TheMapsPiecesRestOnTheGround) {
  // The second kit is used and shifted first, so equal bytes show that every piece clears both
  // surface and origin.
  TownBuildings kit, used;
  used.east_gate();
  used.origin = {0.5f, 0.5f, 0.5f};
  // Pieces are kept as functions rather than meshes because each is built three times: twice with
  // the clean kit and once with the used one.
  std::vector<std::pair<std::string, std::function<Mesh(TownBuildings&)>>> pieces;
  for (std::string_view t : TownFrontage::TRADES)
    pieces.emplace_back("stall " + std::string(t),
                        [t](TownBuildings& k) { return k.market_stall(t); });
  pieces.emplace_back("well", [](TownBuildings& k) { return k.stone_well(); });
  pieces.emplace_back("pavilion", [](TownBuildings& k) { return k.notice_pavilion(); });
  pieces.emplace_back("gate", [](TownBuildings& k) { return k.east_gate(); });
  pieces.emplace_back("wall run",
                      [](TownBuildings& k) { return k.wall_segment(28.2, false, false, true); });
  pieces.emplace_back("wall piece",
                      [](TownBuildings& k) { return k.wall_segment(3.7, true, true, true); });
  for (const auto& [what, build] : pieces) {
    const Mesh m = build(kit);
    testing::expect_sound(m, what);
    EXPECT_EQ(mesh_bytes(m), mesh_bytes(build(kit))) << what;
    EXPECT_EQ(mesh_bytes(m), mesh_bytes(build(used))) << what;
    // Unlike the houses, these pieces may reach 0.05 into the ground, with a little room for
    // rounding.
    EXPECT_GE(testing::lowest(m), -0.05f - 1e-6f) << what;
    EXPECT_LE(testing::lowest(m), 0.0f) << what << ": it touches the ground";
  }
  // The gate's lanterns and windows glow; the stalls' wares stand on the counter.
  EXPECT_GT(count_color(vertices(kit.east_gate()), glow_color(color_hex("f1c987"))), 0);
}

TEST(TownBuildings, MerlonsFromHalfAUnitWithHalvesRoundedAway) {
  TownBuildings kit;
  // The cases agree with one merlon per 0.85 of length, rounded with halves upward: 1.275 / 0.85
  // is 1.5 and gives 2, and 28.2 gives 33. Below 0.5 there is none, though 0.49 / 0.85 would still
  // round to one.
  const struct {
    double length;
    int merlons;
  } CASES[] = {{0.49, 0}, {0.5, 1}, {1.27, 1}, {1.275, 2}, {1.7, 2}, {28.2, 33}};
  for (const auto& c : CASES) {
    EXPECT_EQ(TownBuildings::merlon_count(c.length), c.merlons) << c.length;
    const std::vector<MeshVertex> v = vertices(kit.wall_segment(c.length, false, false, true));
    // The wall is of stone as well, so merlons are told apart by their size. The count in the mesh
    // has to agree with merlon_count.
    const auto merlons = pieces_sized(v, VillageMesh::STONE, {0.34f, 0.12f, 0.14f});
    EXPECT_EQ(int(merlons.size()), c.merlons) << c.length;
    for (const Bounds& b : merlons) {
      EXPECT_NEAR(b.lo.y, 0.795f, 1e-5f);
      EXPECT_NEAR(b.centre().z, 0.14f, 1e-5f) << "on the outward face";
    }
    EXPECT_EQ(pieces_sized(vertices(kit.wall_segment(c.length, true, true, false)),
                           VillageMesh::STONE, {0.34f, 0.12f, 0.14f}).size(), 0u)
        << "none unless asked";
  }
  // Piers stand at the ends asked for.
  const glm::vec4 pier = lighten(VillageMesh::STONE, 0.04f);
  // The first flag asks for the pier at the low-x end: a wall of length 2 centred on 0 has it at x
  // -1.
  const auto piers = pieces_of(vertices(kit.wall_segment(2.0, true, false, true)), pier);
  ASSERT_EQ(piers.size(), 1u);
  EXPECT_NEAR(piers[0].centre().x, -1.0f, 1e-5f);
  EXPECT_EQ(count_color(vertices(kit.wall_segment(2.0, false, false, true)), pier), 0);
}

TEST(TownBuildings, StallCanopiesByTrade) {
  TownBuildings kit;
  for (std::string_view trade : {"fish", "seeds", "cloth", "pottery"}) {
    SCOPED_TRACE(std::string(trade));
    const glm::vec4 ink = TownFrontage::shop_ink(trade);
    const std::vector<MeshVertex> v = vertices(kit.market_stall(trade));
    // Each strip falls both ways and hangs a valance on both eaves: four quads.
    int canopy = 0;
    float ridge = 0.0f;
    for (const MeshVertex& m : v) {
      // Leaves out everything below the canopy, where wares could share the trade's ink.
      if (m.position.y < 1.15f) continue;
      // Strips come in two shades, the ink and a slightly lighter one, and both count.
      if (testing::same_color(m.color, ink) || testing::same_color(m.color, lighten(ink, 0.08f))) {
        ++canopy;
        ridge = std::max(ridge, m.position.y);
      }
    }
    // The division drops any remainder: 108 to 119 counted vertices give nine strips, 48 to 59
    // give four.
    EXPECT_EQ(canopy / 12, trade == "pottery" ? 4 : 9);
    // The seed stall's ridge is 0.11 lower than the others.
    EXPECT_NEAR(ridge, trade == "seeds" ? 1.43f : 1.54f, 1e-5f);
  }
  EXPECT_GT(count_color(vertices(kit.market_stall("cloth")), VillageMesh::PLASTER), 0)
      << "the cloth stall's back rail hangs a plain cloth";
}

}  // namespace
}  // namespace vellmar
