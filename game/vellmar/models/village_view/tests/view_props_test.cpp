// The village view's scenery: ruins of their lot and repaired, felled trees to stumps, spent
// spots hidden, the batches that draw natural props, the build preview's keys and the dishes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/hash.hpp"
#include "engine/render/frame_plan.hpp"
#include "engine/render/math3d.hpp"
#include "engine/render/primitives.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/stock_fixture.hpp"

namespace vellmar {
namespace {

class ViewPropsTest : public testing::StockTest {
 protected:
  ViewPropsTest() {
    world.setup(village);
    world.display(0.0);
    view.start(world, true);
    view.set_size({1280.0f, 720.0f});
    frame();
  }
  void frame() {
    world.display(0.016);
    view.sync(0.016);
  }
  // The model node of a building site (0 for none).
  engine::NodeId model_of(int site) const {
    for (const auto& [node, s] : view.ownership)
      if (s == site) return node;
    return 0;
  }
  // A tile with a natural spot of the kind, or -1.
  int spot(std::string_view kind, bool giant = false) const {
    for (const auto& [tile, k] : world.resource_spots)
      if (k == kind && FieldNodes::giant(tile, kind) == giant && view.natural_models.contains(tile))
        return tile;
    return -1;
  }
  void set_nodes(int tile, int left) {
    if (!village.player.contains("nodes")) village.player["nodes"] = engine::Value::object();
    village.player["nodes"][std::to_string(tile)] = left;
    ++village.player_resource_revision;
  }
  const engine::Node3D& node(engine::NodeId id) const { return *view.world3d.node(id); }
  World world;
  VillageView view;
};

TEST_F(ViewPropsTest, ARuinShowsItsLotAndRepairReplacesIt) {
  const int site = testing::large_detail::find_lot(village, "kiln");
  ASSERT_GE(site, 0);
  village.add_house(site, "kiln");
  frame();
  const engine::NodeId intact = model_of(site);
  ASSERT_NE(intact, 0u);
  (*village.houses.find(std::to_string(site)))["ruined"] = true;
  ++village.appearance_revision;
  frame();
  const engine::NodeId ruin = model_of(site);
  ASSERT_NE(ruin, 0u);
  EXPECT_NE(ruin, intact);
  EXPECT_FALSE(view.world3d.alive(intact));
  const Extent lot = village.lot_size(site, "kiln", false);
  const std::string key = "ruin_" + std::to_string(lot.w) + "x" + std::to_string(lot.h);
  ASSERT_TRUE(view.surfaces.contains(key));
  EXPECT_EQ(node(ruin).mesh, view.surfaces.at(key));
  // Repaired: the identity changes back and a kiln stands again.
  village.houses[std::to_string(site)].erase("ruined");
  ++village.appearance_revision;
  frame();
  const engine::NodeId repaired = model_of(site);
  EXPECT_FALSE(view.world3d.alive(ruin));
  EXPECT_EQ(node(repaired).mesh, view.surfaces.at("kiln_1"));
}

TEST_F(ViewPropsTest, FelledTreesLeaveStumpsAndSpentSpotsGo) {
  const int tree = spot("tree");
  const int weed = spot("weed");
  ASSERT_GE(tree, 0);
  ASSERT_GE(weed, 0);
  const engine::NodeId t = view.natural_models.at(tree), w = view.natural_models.at(weed);
  ASSERT_TRUE(view.resource_batches.slots.contains(t));
  EXPECT_EQ(node(t).layers, 0u);  // drawn by its batch, not itself
  set_nodes(tree, 0);
  set_nodes(weed, 0);
  frame();
  EXPECT_TRUE(node(t).visible);
  EXPECT_EQ(node(t).mesh, view.surfaces.at("stump"));
  EXPECT_FALSE(node(w).visible);
  EXPECT_FALSE(view.resource_batches.slots.contains(w));
  // A cleared stump is hidden.
  set_nodes(tree, -1);
  frame();
  EXPECT_FALSE(node(t).visible);
  EXPECT_FALSE(view.resource_batches.slots.contains(t));
}

TEST_F(ViewPropsTest, AGiantTreesStumpStandsOnItsBase) {
  // An old-growth tree on open grass (one is planted when the layout has none in reach).
  struct Restore {
    ~Restore() { FieldNodes::reset_spots(); }
  } restore;
  int giant = spot("tree", true);
  for (int i = 0; i < Land::CELL_COUNT && giant < 0; ++i) {
    if (!FieldNodes::giant(i, "tree") || village.land.ground[std::size_t(i)] != Land::GRASS ||
        world.building_tiles.contains(i) || world.resource_spots.contains(i))
      continue;
    FieldNodes::set_spot(i, "tree");
    village.land.refresh();
    frame();
    giant = spot("tree", true);
  }
  ASSERT_GE(giant, 0);
  const engine::NodeId g = view.natural_models.at(giant);
  const std::string variant = std::to_string(engine::stable_hash(giant) % 5u);
  EXPECT_EQ(node(g).mesh,
            view.surfaces.at(variant == "0" ? "giant_tree_1" : "giant_tree_1_" + variant));
  const engine::Vec3 base = engine::translation_of(view.world3d.global_transform(g));
  set_nodes(giant, 0);
  frame();
  // The giant stump of the tree's own variant, where the tree stood.
  EXPECT_EQ(node(g).mesh, view.surfaces.at("giant_stump_" + variant));
  const engine::Vec3 now = engine::translation_of(view.world3d.global_transform(g));
  EXPECT_FLOAT_EQ(now.x, base.x);
  EXPECT_FLOAT_EQ(now.y, base.y);
  EXPECT_FLOAT_EQ(now.z, base.z);
}

TEST_F(ViewPropsTest, TheStarterChestStandsOpenUntilItsToolsAreTaken) {
  const int site = testing::large_detail::find_lot(village, "locker");
  ASSERT_GE(site, 0);
  village.add_house(site, "locker");
  village.houses[std::to_string(site)]["starter"] = true;
  frame();
  EXPECT_EQ(view.starter_chest().lid, 0u);  // before the welcome it stays shut
  view.open_starter_chest(site);            // the welcome scene opens it, swinging the lid
  ASSERT_NE(view.starter_chest().lid, 0u);
  EXPECT_NEAR(view.lid_angle(), 0.0, 1e-6);
  for (int i = 0; i < 30; ++i) view.sync(0.03);
  EXPECT_NEAR(view.lid_angle(), -1.78, 1e-4);
  ASSERT_TRUE(node(view.starter_chest().tools).visible);
  // Opening again does nothing; taking the tools hides them and shuts the lid.
  const engine::NodeId lid = view.starter_chest().lid;
  view.open_starter_chest(site);
  EXPECT_EQ(view.starter_chest().lid, lid);
  village.player["starter_looted"] = true;
  view.sync(0.016);
  EXPECT_FALSE(node(view.starter_chest().tools).visible);
  EXPECT_NEAR(view.lid_angle(), 0.0, 1e-6);
  // A chest that is not the starter one, or a site without a chest, opens nothing.
  view.open_starter_chest(site + 1);
  EXPECT_EQ(view.starter_chest().lid, lid);
  // A village continued after the welcome, tools not yet taken: the new model stands open.
  village.houses.erase(std::to_string(site));
  frame();
  village.add_house(site, "locker");
  village.houses[std::to_string(site)]["starter"] = true;
  village.player["intro_seen"] = true;
  village.player["starter_looted"] = false;
  frame();
  ASSERT_NE(view.starter_chest().lid, 0u);
  EXPECT_NE(view.starter_chest().lid, lid);
  EXPECT_NEAR(view.lid_angle(), -1.78, 1e-4);
}

TEST_F(ViewPropsTest, UnknownKindsAndMarkersWithoutRecordsLeaveNothingBehind) {
  const std::size_t before = view.models.size();
  // Markers the map layer might hand over: a kind no model knows, a building kind with no
  // record at its site, a site off the land.
  world.scenery.push_back({"no_such_kind", 40, 0, false, Land::iso({3.0, 3.0})});
  world.scenery.push_back({"kiln", 41, 0, false, Land::iso({4.0, 3.0})});
  world.scenery.push_back({"tree", Land::CELL_COUNT * 3, 0, false, Land::iso({5.0, 3.0})});
  view.rebuild_props(false, false, nullptr);
  EXPECT_EQ(view.models.size(), before + 3);
  for (const auto& [node, site] : view.ownership) EXPECT_NE(site, 41);  // no record: no pick body
  // Gone again: their models go with them.
  world.scenery.resize(world.scenery.size() - 3);
  view.rebuild_props(false, false, nullptr);
  EXPECT_EQ(view.models.size(), before);
}

TEST_F(ViewPropsTest, WallsAndTheWellOpenAroundPeopleBehindThemAndBridgesDoNot) {
  // A wall, the well and a bridge on open ground, the wall at the picture's centre.
  const Cell wall{20, 14}, well{23, 14}, bridge{26, 14};
  world.scenery.push_back({"wall", Land::index(wall), 0, false, Land::iso({20.0, 14.0})});
  world.scenery.push_back({"well", Land::index(well), 0, false, Land::iso({23.0, 14.0})});
  world.scenery.push_back({"bridge", Land::index(bridge), 1, false, Land::iso({26.0, 14.0})});
  const MapPoint iso = Land::iso({20.0, 14.0});
  world.position = {640.0 - iso.x, 360.0 - iso.y};
  view.rebuild_props(false, false, nullptr);
  frame();
  auto model_at = [&](std::string_view kind) {
    for (const auto& [identity, node] : view.models)
      if (node && view.world3d.node(node)->name == kind) return node;
    return engine::NodeId(0);
  };
  const engine::NodeId wall_model = model_at("wall"), well_model = model_at("well"),
                       bridge_model = model_at("bridge");
  ASSERT_NE(wall_model, 0u);
  ASSERT_NE(well_model, 0u);
  ASSERT_NE(bridge_model, 0u);
  EXPECT_TRUE(view.occlusion.blockers().contains(wall_model));
  EXPECT_TRUE(view.occlusion.blockers().contains(well_model));
  EXPECT_FALSE(view.occlusion.blockers().contains(bridge_model)) << "people walk over bridges";
  EXPECT_EQ(view.construction_view.installed[Land::index(wall)], wall_model);
  EXPECT_EQ(view.construction_view.installed[Land::index(bridge)], bridge_model);
  // A person just behind the wall (farther from the camera, which looks down along -x, -z) opens
  // it; one in front of it does not.
  auto person_at = [&](double dx) {
    engine::Node3D n;
    n.name = "Torso";
    n.parent = view.root;
    const MapPoint p{wall.x + dx, wall.y + dx};
    n.transform = engine::translation({float(p.x), float(view.actor_height(p) + 0.25), float(p.y)});
    return view.world3d.add(std::move(n));
  };
  const engine::NodeId behind = person_at(-0.35), before = person_at(0.7);
  view.occlusion.update(view.camera, 1280.0f, 720.0f, {before}, 0.0);
  EXPECT_TRUE(view.occlusion.active().empty());
  view.occlusion.update(view.camera, 1280.0f, 720.0f, {behind}, 0.0);
  EXPECT_NE(std::find(view.occlusion.active().begin(), view.occlusion.active().end(), wall_model),
            view.occlusion.active().end());
  // Gone from the map: it leaves the cut-away with its model.
  world.scenery.resize(world.scenery.size() - 3);
  view.rebuild_props(false, false, nullptr);
  EXPECT_FALSE(view.occlusion.blockers().contains(wall_model));
}

// A world of box props at z = 1, tracked by one set of batches.
struct BatchWorld {
  engine::World world;
  engine::NodeId root = world.add(engine::Node3D{});
  ResourceBatches batches;
  std::shared_ptr<engine::Mesh> mesh = engine::Mesh::make(engine::box_mesh({0.2f, 0.2f, 0.2f}));
  std::vector<engine::NodeId> props;
  explicit BatchWorld(const std::vector<float>& xs) {
    batches.attach(world, root);
    mesh->set_surface_material(0, std::make_shared<engine::Material>());
    for (float x : xs) {
      engine::Node3D n;
      n.kind = engine::Node3D::Kind::MESH;
      n.mesh = mesh;
      n.parent = root;
      n.transform = engine::translation({x, 0.0f, 1.0f});
      props.push_back(world.add(std::move(n)));
      batches.track(props.back());
      batches.update_prop(props.back());
    }
  }
};

TEST(ResourceBatches, SwapRemoveKeepsTheOthersWhereTheyWere) {
  BatchWorld w({0.0f, 1.0f, 2.0f, 3.0f, 4.0f});
  engine::World& world = w.world;
  ResourceBatches& batches = w.batches;
  const std::vector<engine::NodeId>& props = w.props;
  ASSERT_EQ(batches.groups.size(), 1u);
  const ResourceBatches::Group& g = batches.groups.begin()->second;
  EXPECT_EQ(g.batch->capacity(), 8);  // grown by powers of two
  EXPECT_EQ(g.batch->drawn_count(), 5);
  batches.remove_prop(props[1]);
  EXPECT_EQ(g.batch->drawn_count(), 4);
  // Every remaining prop is drawn at its own place.
  for (const engine::NodeId p : {props[0], props[2], props[3], props[4]}) {
    const ResourceBatches::Slot& s = batches.slots.at(p);
    EXPECT_EQ(g.members[std::size_t(s.index)], p);
    EXPECT_FLOAT_EQ(engine::translation_of(g.batch->transforms()[std::size_t(s.index)]).x,
                    engine::translation_of(world.global_transform(p)).x);
  }
  // A prop past a patch edge gets a group of its own; hidden props leave; empty groups prune.
  world.set_transform(props[4], engine::translation({20.0f, 0.0f, 1.0f}));
  batches.update_prop(props[4]);
  EXPECT_EQ(batches.groups.size(), 2u);
  world.node(props[4])->visible = false;
  batches.update_prop(props[4]);
  batches.prune();
  EXPECT_EQ(batches.groups.size(), 1u);
}

// Settled, a batch keeps its props in squares of PART_CELLS and the colour pass draws only the
// squares in view; a change draws the whole batch until the next settle, never a stale square.
TEST(ResourceBatches, ASettledBatchDrawsOnlyItsSquaresInViewAndAChangeDrawsAllUntilItSettles) {
  // Two squares of one patch, the far one listed first.
  BatchWorld w({12.0f, 1.0f, 13.0f, 3.0f, 2.0f});
  engine::World& world = w.world;
  ResourceBatches& batches = w.batches;
  const std::vector<engine::NodeId>& props = w.props;
  engine::Camera camera;
  camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
  camera.ortho_height = 2.5f;
  const engine::Vec3 aim{2.0f, 0.0f, 1.0f};
  camera.position = aim + engine::Vec3{20, 20, 20};
  camera.target = aim;
  camera.far_plane = 150.0f;
  auto drawn = [&] {
    engine::FramePlan plan;
    engine::build_frame_plan(world, camera, 1.0f, plan);
    return plan.color.stats.instances;
  };
  EXPECT_EQ(drawn(), 5);  // not yet settled: the whole batch
  batches.settle();
  const ResourceBatches::Group& g = batches.groups.begin()->second;
  ASSERT_EQ(g.batch->parts().size(), 2u);
  for (const engine::NodeId p : props) {
    const ResourceBatches::Slot& s = batches.slots.at(p);
    EXPECT_EQ(g.members[std::size_t(s.index)], p);
    EXPECT_FLOAT_EQ(engine::translation_of(g.batch->transforms()[std::size_t(s.index)]).x,
                    engine::translation_of(world.global_transform(p)).x);
  }
  EXPECT_EQ(drawn(), 3);  // the near square only
  // A prop swapped into a removed one's place is drawn at once, before the batch settles again.
  batches.remove_prop(props[1]);
  EXPECT_TRUE(g.batch->parts().empty());
  EXPECT_EQ(drawn(), 4);
  world.set_transform(props[4], engine::translation({2.0f, 0.3f, 1.0f}));
  batches.update_prop(props[4]);
  batches.settle();
  EXPECT_EQ(drawn(), 2);
  EXPECT_FLOAT_EQ(
      engine::translation_of(g.batch->transforms()[std::size_t(batches.slots.at(props[4]).index)]).y,
      0.3f);
}

// The view settles its batches in its own frame: after a felling the stump's batch is in squares
// again, and the colour pass of the village leaves out the props off screen (and the batches with
// none on screen) in no more draws.
TEST_F(ViewPropsTest, TheViewsFrameSettlesItsBatchesAndDrawsLessThanItHolds) {
  const int tree = spot("tree");
  ASSERT_GE(tree, 0);
  set_nodes(tree, 0);
  frame();
  std::size_t members = 0;
  for (const auto& [key, g] : view.resource_batches.groups) {
    if (g.members.empty()) continue;
    members += g.members.size();
    EXPECT_FALSE(g.batch->parts().empty());
    EXPECT_EQ(g.batch->drawn_count(), g.batch->capacity());
    for (std::size_t i = 0; i < g.members.size(); ++i)
      EXPECT_EQ(view.resource_batches.slots.at(g.members[i]).index, int(i));
  }
  ASSERT_GT(members, 0u);
  const engine::NodeId stump = view.natural_models.at(tree);
  const ResourceBatches::Slot& s = view.resource_batches.slots.at(stump);
  EXPECT_EQ(view.resource_batches.groups.at(s.key).members[std::size_t(s.index)], stump);
  // The same frame drawn with every batch whole draws more.
  engine::FramePlan settled, whole;
  engine::build_frame_plan(view.world3d, view.camera, 1280.0f / 720.0f, settled);
  for (auto& [key, g] : view.resource_batches.groups) g.batch->split_into_parts(0.0f);
  engine::build_frame_plan(view.world3d, view.camera, 1280.0f / 720.0f, whole);
  EXPECT_LT(settled.color.stats.triangles, whole.color.stats.triangles);
  EXPECT_LE(settled.color.stats.draw_calls, whole.color.stats.draw_calls);
}

TEST_F(ViewPropsTest, BuildPreviewKeysAndTint) {
  struct Case {
    std::string tool;
    std::vector<int> cells;
    bool granary;
    std::string key;
    int variant;
  };
  const std::vector<Case> cases = {
      {"water_pestle", {40}, false, "water_pestle_preview", -1},
      {"warehouse", {40}, true, "warehouse_1_-2", VillageMesh::GRANARY_VARIANT},
      {"bridge", {40, 41, 42}, false, "bridge_span_3", 3},
      {"farm", {Land::CELL_COUNT + 40}, false, "farm_1", 0},
  };
  for (const Case& c : cases) {
    world.preview_tool = c.tool;
    world.preview_cells = c.cells;
    world.preview_granary = c.granary;
    int variant = 0;
    EXPECT_EQ(VillageView::preview_key(world, &variant), c.key);
    EXPECT_EQ(variant, c.variant) << c.key;
  }
  // A quarter field shows at half size, tinted red when it may not stand there.
  world.ghost_visible = true;
  world.ghost_position = Land::iso({10.0, 10.0});
  world.preview_ok = false;
  view.sync(0.0);
  ASSERT_TRUE(node(view.preview).visible);
  const engine::Mat4& t = node(view.preview).transform;
  EXPECT_NEAR(engine::length(engine::transform_vector(t, {1.0f, 0.0f, 0.0f})), 0.5, 1e-5);
  EXPECT_NEAR(view.preview_paint->albedo.r, 0.83, 1e-6);
  world.ghost_visible = false;
  world.bridge_start = 40;
  view.sync(0.0);
  EXPECT_FALSE(node(view.preview).visible);
  EXPECT_TRUE(node(view.bridge_flag).visible);
}

TEST_F(ViewPropsTest, CanteenCountersAndDinersGetDishes) {
  // A canteen with no meals and no diners lays nothing.
  const int site = testing::large_detail::find_lot(village, "canteen");
  ASSERT_GE(site, 0);
  village.add_house(site, "canteen");
  frame();
  const auto shown = [&] {
    return std::count_if(view.dish_nodes.begin(), view.dish_nodes.end(),
                         [&](engine::NodeId n) { return node(n).visible; });
  };
  EXPECT_EQ(shown(), 0);
  // A seated diner's dish stands before them; when they leave, its node is hidden, not freed.
  village.people = engine::Value::array(
      {engine::Value{{"id", 91},
                     {"eating", true},
                     {"eat_dish", "steamed_rice"},
                     {"dining", engine::Value{{"site", site}, {"seat", 0}, {"stage", "sit"}}}}});
  frame();
  EXPECT_EQ(shown(), 1);
  const std::size_t pool = view.dish_nodes.size();
  village.people = engine::Value::array();
  frame();
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(view.dish_nodes.size(), pool);
}

TEST_F(ViewPropsTest, WaterMachinesMountTheirMovingPart) {
  const int site = testing::large_detail::find_lot(village, "water_pestle");
  ASSERT_GE(site, 0);
  village.add_house(site, "water_pestle");
  frame();
  const engine::NodeId model = model_of(site);
  ASSERT_NE(model, 0u);
  ASSERT_TRUE(view.machines.contains(model));
  const VillageView::Machine& m = view.machines.at(model);
  ASSERT_NE(m.machine, nullptr);
  EXPECT_EQ(m.machine->kind(), "water_pestle");
  EXPECT_EQ(node(m.piece).parent, model);
  // The moving part sits where the machine puts it this frame.
  m.machine->motion.phase = 1.0;
  view.sync(0.0);
  const glm::mat4 want = m.machine->mechanism_transform();
  const engine::Mat4& got = node(m.piece).transform;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], (&want[0][0])[i], 1e-6) << i;
  // Demolished: the machine and its nodes go with the model.
  const engine::NodeId piece = m.piece;
  village.houses.erase(std::to_string(site));
  frame();
  EXPECT_FALSE(view.machines.contains(model));
  EXPECT_FALSE(view.world3d.alive(piece));
}

}  // namespace
}  // namespace vellmar
