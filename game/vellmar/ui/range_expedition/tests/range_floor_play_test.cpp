// A floor played through the screen's own frames alone, never its ticks, layouts or the world's
// update by hand: a cut's trail and a roll's streaks end and free, a raider's figure walks where
// its record goes, the beaten and the taken chest leave the floor, the gate and chest buttons
// stand apart and centre again, only the figures in view are skinned, a walk from the map keeps clear of a boulder and stops tapped
// mining, a walk elsewhere disarms the walk to the chest, the sword trails behind a walker, and
// the same blow twice does not sound the same, and a band's blades and a floor's finds of a kind
// draw in one call each, and a band's figures in one call a paint, a flashed one still flashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/frame_plan.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/carry_pose.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/models/view/range/range_effects.hpp"
#include "game/vellmar/models/view/range/slash_trail.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/ui/range_expedition/gate_action.hpp"
#include "game/vellmar/ui/range_expedition/range_minimap.hpp"
#include "game/vellmar/ui/range_expedition/tests/expedition_play_fixture.hpp"
#include "game/vellmar/ui/range_expedition/trail_action.hpp"
#include "game/vellmar/ui/range_expedition/trail_choices.hpp"

namespace vellmar::testing {
namespace {

using Enemy = RangeExpedition::FloorEnemyRecord;

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct FloorPlay : PlayTest {
  // Open ground on the first floor, ten cells across around here.
  static constexpr MapPoint HERE{2.0, 8.0};

  engine::World& world() { return screen->viewport3->world; }
  int named(std::string_view name) {
    int n = 0;
    world().each([&](engine::NodeId, const engine::Node3D& node) { n += node.name == name; });
    return n;
  }
  // The floor won by its real kills: the chest stands beside the exit.
  void win() {
    while (!screen->tracks.empty()) screen->_defeat(screen->tracks.front());
    ASSERT_TRUE(screen->chest.available());
  }
  void stand(MapPoint at) {
    screen->pos = at;
    screen->click_walk.clear();
  }
  // A press and a release of the left button at a window point, a frame apart: a tap.
  void tap(engine::ui::vec2 at) {
    mouse(true, at);
    run(1.0 / hz);
    mouse(false, at);
  }
  // The drawn place of a figure's root, on the floor plane.
  MapPoint drawn(engine::NodeId root) {
    const engine::Mat4 m = world().global_transform(root);
    return {m.m[12], m.m[14]};
  }
  const Enemy* enemy(int id) const {
    for (const Enemy& e : screen->tracks)
      if (e.id == id) return &e;
    return nullptr;
  }
  // On floor 41, the hero beside its camp's first raider and a band of eight round him, two of
  // each kind, as a fight brings them; their ids start at `first_id`.
  void band_round_the_hero(int first_id) {
    fixed_village(41);
    play(60, 41);
    const auto raider = std::find_if(screen->tracks.begin(), screen->tracks.end(),
                                     [](const Enemy& e) { return e.kind >= 4; });
    ASSERT_NE(raider, screen->tracks.end());
    stand({raider->p.x + 1.0, raider->p.y + 1.0});
    for (int k = 0; k < 8; ++k) {
      Enemy e;
      e.id = first_id + k;
      e.kind = 4 + k % 4;
      e.node = screen->raider_model(e.kind);
      e.p = screen->free_site(
          {screen->pos.x + std::sin(k * 0.8) * 1.8, screen->pos.y + std::cos(k * 0.8) * 1.8});
      e.max_hp = 12;
      e.hp = e.hp_trail = 12;
      e.hp_bar = screen->make_enemy_hp_bar();
      screen->tracks.push_back(e);
    }
  }
};

struct RatedFloorPlay : FloorPlay, ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Rates, RatedFloorPlay, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// --- The floor's world moves with the floor -------------------------------------------------------

TEST_P(RatedFloorPlay, TrailsAndStreaksEndAndFreeAndTheWorldStandsWithTheFloor) {
  play(GetParam());
  clear_floor(HERE);
  hold("sword");
  run(0.5);
  const std::size_t before = world().node_count();
  tap_key(engine::KEY_C);
  ASSERT_TRUE(run_until([&] { return Slash::live(world()) > 0; }, 0.3)) << "the cut drew its trail";
  // A dialogue and a hit-stop hold the trail where it is.
  screen->dialogue->show();
  run(1.0);
  EXPECT_GT(Slash::live(world()), 0u) << "held under the dialogue";
  screen->dialogue->hide();
  screen->freeze = 0.6;
  run(0.5);
  EXPECT_GT(Slash::live(world()), 0u) << "held in the hit-stop";
  run(1.0);
  EXPECT_EQ(Slash::live(world()), 0u) << "a second after the cut the trail is gone";
  // Twenty cuts and twenty rolls leave nothing behind once their effects have run.
  for (int i = 0; i < 20; ++i) {
    tap_key(engine::KEY_C);
    ASSERT_TRUE(run_until([&] { return screen->attack <= 0.0; }));
    tap_key(engine::KEY_SPACE);
    ASSERT_TRUE(run_until([&] { return screen->roll <= 0.0 && screen->cooldown <= 0.0; }));
  }
  run(1.0);
  EXPECT_EQ(Slash::live(world()), 0u);
  EXPECT_EQ(world().node_count(), before);
}

TEST_F(FloorPlay, ARaiderWalksWhereItsRecordGoesAndAnAnimalsClipRuns) {
  fixed_village(41);
  play(60, 41);
  const auto raider = std::find_if(screen->tracks.begin(), screen->tracks.end(),
                                   [](const Enemy& e) { return e.kind >= 4; });
  ASSERT_NE(raider, screen->tracks.end()) << "floor 41 has its camp's raiders";
  const auto animal = std::find_if(screen->tracks.begin(), screen->tracks.end(),
                                   [](const Enemy& e) { return e.kind < 4; });
  ASSERT_NE(animal, screen->tracks.end());
  const int raider_id = raider->id;
  const engine::NodeId animal_node = animal->node;
  raider->alerted = true;  // it chases from anywhere
  const MapPoint start = raider->p;
  engine::ClipPlayer* clips = screen->effects->animator(animal_node);
  ASSERT_NE(clips, nullptr);
  const float clip_at = clips->position();
  run(1.0);
  const Enemy* e = enemy(raider_id);
  ASSERT_NE(e, nullptr);
  ASSERT_GT(distance(e->p, start), 0.5) << "its record chased";
  const RangeExpedition::RaiderModel& model = screen->raiders.at(e->node);
  EXPECT_LT(distance(drawn(model.figure->root()), e->p), 1e-3) << "the figure went with it";
  // A chase at 1.22 cells a second is half the gait's full walk.
  EXPECT_GT(model.mixer->blend_amount("gait"), 0.4f) << "walking, not standing";
  EXPECT_NE(clips->position(), clip_at) << "the animal's clip moved on";
}

TEST_F(FloorPlay, OnlyTheFiguresInViewArePosedVertexByVertex) {
  fixed_village(41);
  play(60, 41);
  run(0.2);
  const auto raider = std::find_if(screen->tracks.begin(), screen->tracks.end(),
                                   [](const Enemy& e) { return e.kind >= 4; });
  ASSERT_NE(raider, screen->tracks.end());
  const RangeExpedition::RaiderModel& model = screen->raiders.at(raider->node);
  const engine::Mesh& outfit = *model.figure->slot("outfit").mesh.live();
  const auto animal = std::find_if(screen->tracks.begin(), screen->tracks.end(),
                                   [](const Enemy& e) { return e.kind < 4; });
  ASSERT_NE(animal, screen->tracks.end());
  struct Case {
    const char* where;
    bool seen;
  };
  for (const Case c : {Case{"far off", false}, Case{"beside it", true}, Case{"far off again", false}}) {
    SCOPED_TRACE(c.where);
    // Far off is the entry, out of sight of the camp; beside it the camera stands over it.
    stand(c.seen ? MapPoint{raider->p.x + 1.0, raider->p.y + 1.0} : screen->retreat);
    run(0.3);
    ASSERT_EQ(screen->in_view(model.figure->position), c.seen);
    const std::uint64_t before = outfit.revision();
    const engine::Pose& pose = model.figure->animator()->pose();
    std::vector<engine::Quat> bones;
    for (int b = 0; b < int(pose.size()); ++b) bones.push_back(pose.local(b).rotation);
    run(0.2);
    EXPECT_EQ(outfit.revision() != before, c.seen) << "skinned only when seen";
    float moved = 0.0f;
    for (int b = 0; b < int(pose.size()); ++b) {
      const engine::Quat q = pose.local(b).rotation, p = bones[std::size_t(b)];
      moved = std::max(moved, 1.0f - std::abs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w));
    }
    EXPECT_GT(moved, 0.0f) << "its graph runs on, seen or not";
  }
}

TEST_F(FloorPlay, TheBeatenAndTheTakenChestAreGoneASecondLater) {
  fixed_village(1);
  play();
  ASSERT_GE(screen->tracks.size(), 2u);
  // One beaten: it dissolves, then leaves the world.
  const engine::NodeId first = screen->tracks.front().node;
  screen->_defeat(screen->tracks.front());
  ASSERT_TRUE(world().alive(first)) << "dissolving";
  run(1.0);
  EXPECT_FALSE(world().alive(first));
  // The rest beaten: the chest comes; taken, it shrinks away with its ring.
  std::vector<engine::NodeId> rest;
  for (const Enemy& e : screen->tracks) rest.push_back(e.node);
  win();
  run(1.0);
  for (engine::NodeId n : rest) EXPECT_FALSE(world().alive(n));
  ASSERT_EQ(named("TrailChest"), 1);
  stand({screen->chest.point.x, screen->chest.point.y + 0.8});
  const engine::NodeId ring = screen->chest.marker;
  run(0.2);
  tap_key(engine::KEY_F);
  TrailChoices* offer = screen->trail_action->panel();
  ASSERT_NE(offer, nullptr) << "F opened the boon cards";
  offer->choose(0);
  run(1.0);
  EXPECT_EQ(named("TrailChest"), 0);
  EXPECT_FALSE(world().alive(ring));
}

// --- The gate and chest buttons -------------------------------------------------------------------

TEST_F(FloorPlay, GateAndChestStandTwelveApartAndTheGateCentresWhenTheChestGoes) {
  fixed_village(1);
  play();
  choose(1, "");
  win();
  // Between the exit and the chest, within reach of both.
  const MapPoint c = screen->chest.point, g = screen->gate;
  stand({0.5 * (c.x + g.x), 0.5 * (c.y + g.y)});
  ASSERT_LT(distance(screen->pos, c), RangeExpedition::GATE_REACH);
  ASSERT_LT(distance(screen->pos, g), RangeExpedition::GATE_REACH);
  run(0.3);
  GateAction& gate = *screen->gate_action;
  GateAction& chest = *screen->chest_action;
  ASSERT_TRUE(gate.visible());
  ASSERT_TRUE(chest.visible());
  const float W = screen->size().x;
  const float chest_right = chest.position().x + chest.size().x;
  EXPECT_NEAR(gate.position().x - chest_right, GateAction::PAIR_GAP, 1.0f) << "the chest on the left";
  EXPECT_NEAR(0.5f * (chest.position().x + gate.position().x + gate.size().x), 0.5f * W, 1.0f);
  // Out of the chest's reach, still at the exit: the gate, shown all along, centres alone.
  const MapPoint away{g.x - c.x, g.y - c.y};
  const double k = 1.5 / std::hypot(away.x, away.y);
  stand({g.x + away.x * k, g.y + away.y * k});
  run(0.3);
  ASSERT_FALSE(chest.visible());
  ASSERT_TRUE(gate.visible());
  EXPECT_NEAR(gate.position().x + 0.5f * gate.size().x, 0.5f * W, 1.0f);
  // Back between the two: the pair again.
  stand({0.5 * (c.x + g.x), 0.5 * (c.y + g.y)});
  run(0.3);
  ASSERT_TRUE(chest.visible());
  EXPECT_NEAR(gate.position().x - (chest.position().x + chest.size().x), GateAction::PAIR_GAP, 1.0f);
  // The boon cards cover both at once, without waiting for a refresh.
  tap_key(engine::KEY_F);
  ASSERT_TRUE(screen->dialogue_visible());
  EXPECT_FALSE(gate.visible());
  EXPECT_FALSE(chest.visible());
  // The chest taken, the gate comes back alone, centred.
  screen->trail_action->panel()->choose(0);
  run(1.0);
  EXPECT_FALSE(chest.visible());
  ASSERT_TRUE(gate.visible());
  EXPECT_NEAR(gate.position().x + 0.5f * gate.size().x, 0.5f * W, 1.0f);
}

// --- Walks ----------------------------------------------------------------------------------------

TEST_F(FloorPlay, AWalkFromTheMapGoesRoundABoulderAndStopsTappedMining) {
  fixed_village(1);
  play();
  clear_floor(HERE);
  run(0.3);
  // A boulder on the straight way up, and a lode beside the hero being tap-mined.
  RangeExpedition::FloorBoulderRecord stone;
  stone.id = 99;
  stone.p = {HERE.x, HERE.y - 2.0};
  stone.hp = stone.max_hp = 50;
  screen->boulders.push_back(stone);
  RangeExpedition::FloorLodeRecord lode;
  lode.id = 11;
  lode.p = {HERE.x + 1.3, HERE.y};
  lode.mineral = "copper_ore";
  lode.hp = lode.max_hp = 500;
  screen->rocks.push_back(lode);
  hold("iron_pick");
  tap(pixel_of(lode.p));
  ASSERT_FALSE(screen->tapped_stone.empty()) << "the tap mines the lode";
  const MapPoint goal{HERE.x, HERE.y - 4.0};
  tap_key(engine::KEY_M);
  ASSERT_TRUE(screen->minimap->expanded);
  ASSERT_TRUE(screen->minimap->is_revealed(goal));
  // The map's click carries a press, which stops the mining by itself; the request alone must too.
  screen->_tap_pick(screen->_field_pixel(pixel_of(lode.p)));
  ASSERT_FALSE(screen->tapped_stone.empty());
  screen->minimap->travel_requested(goal);
  EXPECT_TRUE(screen->tapped_stone.empty()) << "the walk stopped the mining";
  ASSERT_TRUE(screen->click_walk.active());
  EXPECT_FALSE(screen->minimap->expanded) << "the map folds as the walk sets off";
  for (const MapPoint& p : screen->click_walk.points)
    EXPECT_GE(distance(p, stone.p), RangeExpedition::BOULDER_CLEARANCE - 1e-9)
        << "a waypoint at " << p.x << "," << p.y;
  double nearest = std::numeric_limits<double>::infinity();
  const bool arrived = run_until(
      [&] {
        nearest = std::min(nearest, distance(screen->pos, stone.p));
        return distance(screen->pos, goal) < 0.1;
      },
      8.0);
  EXPECT_TRUE(arrived) << "stopped at " << screen->pos.x << "," << screen->pos.y;
  EXPECT_GE(nearest, RangeExpedition::BOULDER_CLEARANCE - 1e-6);
}

TEST_F(FloorPlay, AWalkElsewhereAfterAChestTapNeverOpensTheCards) {
  fixed_village(1);
  play();
  choose(1, "");
  win();
  hold("");
  const MapPoint c = screen->chest.point;
  // Somewhere within the chest's reach to walk to instead, clear of the stones.
  MapPoint beside{RangeExpedition::INF, RangeExpedition::INF};
  for (const MapPoint d : {MapPoint{1.6, 0.6}, MapPoint{-1.6, 0.6}, MapPoint{1.2, 1.2},
                           MapPoint{-1.2, 1.2}, MapPoint{0.0, 1.7}})
    if (screen->nav_clear({c.x + d.x, c.y + d.y})) {
      beside = {c.x + d.x, c.y + d.y};
      break;
    }
  ASSERT_TRUE(std::isfinite(beside.x));
  struct Case {
    const char* how;
    bool from_map;
  };
  for (const Case k : {Case{"a tap on the ground", false}, Case{"the map", true}}) {
    SCOPED_TRACE(k.how);
    stand({c.x, c.y + 3.2});
    run(0.5);
    ASSERT_FALSE(screen->can_open_chest()) << "out of reach";
    tap(pixel_of(c));
    ASSERT_TRUE(screen->chest.approaching) << "the tap walks to the chest";
    if (k.from_map) {
      screen->minimap->travel_requested(beside);
    } else {
      tap(pixel_of(beside));
    }
    ASSERT_TRUE(screen->click_walk.active());
    EXPECT_FALSE(screen->chest.approaching);
    ASSERT_TRUE(run_until([&] { return !screen->click_walk.active(); }, 6.0));
    run(0.3);
    EXPECT_TRUE(screen->can_open_chest()) << "the walk ended in the chest's reach";
    EXPECT_FALSE(screen->dialogue_visible()) << "but no cards opened";
  }
}

// --- The hero's sword -----------------------------------------------------------------------------

TEST_F(FloorPlay, TheSwordTrailsBehindAWalkerOnly) {
  fixed_village(1);
  play();
  clear_floor(HERE);
  struct Case {
    const char* item;
    bool walking;
    bool drags;
  };
  for (const Case c : {Case{"sword", true, true}, Case{"sword", false, false},
                       Case{"hoe", true, false}}) {
    SCOPED_TRACE(std::string(c.item) + (c.walking ? " walking" : " standing"));
    stand(HERE);
    hold(c.item);
    if (c.walking) key(engine::KEY_W, true);
    run(0.5);
    ASSERT_NE(screen->sword_carry, nullptr);
    EXPECT_EQ(screen->sword_carry->weight > 0.9f, c.drags);
    if (c.drags) EXPECT_EQ(screen->sword_carry->style, "trail_sword");
    if (c.walking) key(engine::KEY_W, false);
    run(0.5);
    EXPECT_LT(screen->sword_carry->weight, 0.01f) << "off once the walk ends";
  }
}

// A camp's band in view costs a draw call for each kind of blade and each kind of find, not one
// for each raider or find: every figure's weapon of a kind is one mesh with one paint.
TEST_F(FloorPlay, ABandInViewDrawsItsBladesAndItsFindsOfAKindInOneCallEach) {
  ASSERT_NO_FATAL_FAILURE(band_round_the_hero(200));
  for (int i = 0; i < 3; ++i)
    screen->drop_icon(screen->free_site({screen->pos.x - 1.0 + 0.8 * i, screen->pos.y - 0.8}),
                      "band_" + std::to_string(i), "reed_arrow", false, false, false);
  run(0.3);
  // What each raider holds in its hand: the one model under its hand socket.
  const auto held = [&](const Enemy& e) -> const engine::Mesh* {
    const engine::NodeId socket = screen->raiders.at(e.node).gear->gear.attachment("hand");
    const engine::Mesh* mesh = nullptr;
    world().each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.parent == socket && n.mesh) mesh = n.mesh.get();
    });
    return mesh;
  };
  std::vector<const engine::Mesh*> blades;
  int seen = 0;
  for (const Enemy& e : screen->tracks) {
    if (e.kind < 4) continue;
    const engine::Mesh* mesh = held(e);
    ASSERT_NE(mesh, nullptr);
    if (std::find(blades.begin(), blades.end(), mesh) == blades.end()) blades.push_back(mesh);
    seen += screen->in_view(screen->raiders.at(e.node).figure->position);
  }
  ASSERT_GE(seen, 6) << "the band stands in view";
  EXPECT_LE(blades.size(), 2u) << "one sword and one bow among all the raiders";
  engine::FramePlan plan;
  engine::build_frame_plan(world(), screen->camera, 1280.0f / 720.0f, plan);
  const auto draws_of = [&](const engine::Mesh* mesh, std::uint32_t& copies) {
    int n = 0;
    copies = 0;
    for (const engine::DrawItem& item : plan.color.items)
      if (item.mesh == mesh) ++n, copies += item.instance_count;
    return n;
  };
  std::uint32_t copies = 0, drawn = 0;
  for (const engine::Mesh* blade : blades) {
    EXPECT_LE(draws_of(blade, copies), 1);
    drawn += copies;
  }
  EXPECT_GE(drawn, std::uint32_t(seen)) << "every weapon in view drawn";
  const engine::Mesh* find = screen->find_meshes.at("reed_arrow").get();
  EXPECT_EQ(draws_of(find, copies), 1);
  EXPECT_EQ(copies, 3u) << "the three finds in one draw";
}

TEST_F(FloorPlay, ABandInViewDrawsItsFiguresByPaintAndAFlashedFigureStillFlashes) {
  ASSERT_NO_FATAL_FAILURE(band_round_the_hero(300));
  run(0.3);
  // Every skinned part of the raiders in view, by its node.
  const auto parts_of = [&](const Actor& f) {
    std::vector<engine::NodeId> nodes;
    for (std::string_view name : {figure::BODY, figure::EARS, figure::FACE, figure::LIDS, figure::EYES})
      if (const Actor::Surface* s = f.surface(name)) nodes.push_back(s->node);
    for (std::string_view key : {"hair", "outfit", "brows", "headwear"})
      if (!f.slot(key).mesh.empty()) nodes.push_back(f.slot(key).node);
    std::erase_if(nodes, [&](engine::NodeId id) { return !world().visible_in_tree(id); });
    return nodes;
  };
  struct Count {
    int figures = 0, parts = 0, part_draws = 0, paint_draws = 0;
    std::uint64_t part_triangles = 0, paint_triangles = 0;
  };
  const auto count = [&] {
    engine::FramePlan plan;
    engine::build_frame_plan(world(), screen->camera, 1280.0f / 720.0f, plan);
    std::vector<const engine::Mesh*> part_meshes, paint_meshes;
    Count c;
    for (const auto& [root, model] : screen->raiders) {
      if (!screen->in_view(model.figure->position)) continue;
      ++c.figures;
      for (engine::NodeId id : parts_of(*model.figure)) {
        const engine::Node3D& n = *world().node(id);
        ++c.parts;
        part_meshes.push_back(n.mesh.get());
        // A part set aside is drawn in its paint's mesh, every triangle of it.
        if (n.layers == 0) c.part_triangles += n.mesh->triangles();
      }
    }
    world().each([&](engine::NodeId, const engine::Node3D& n) {
      if (n.name == "RaiderPaint" && n.visible && n.mesh) {
        paint_meshes.push_back(n.mesh.get());
        c.paint_triangles += n.mesh->triangles();
      }
    });
    for (const engine::DrawItem& item : plan.color.items) {
      c.part_draws += std::count(part_meshes.begin(), part_meshes.end(), item.mesh) > 0;
      c.paint_draws += std::count(paint_meshes.begin(), paint_meshes.end(), item.mesh) > 0;
    }
    return c;
  };
  const Count band = count();
  ASSERT_GE(band.figures, 6) << "the band stands in view";
  // Each part alone is a draw; the band by paint is a draw of each of its few paints.
  EXPECT_EQ(band.part_draws, 0) << "no part of a figure in view drawn alone";
  EXPECT_GT(band.paint_draws, 0);
  EXPECT_LE(band.paint_draws * 3, band.parts) << band.paint_draws << " draws for " << band.parts;
  EXPECT_EQ(band.paint_triangles, band.part_triangles) << "every part drawn, and once";
  // A raider hit flashes white over all of it while the rest of the band draws as before, and
  // after the flash it goes back to its paints.
  Enemy& hit = screen->tracks.back();
  screen->strike(hit, 1, {1.0, 0.0}, 0.0, true);
  run(1.0 / hz);  // a frame of the hit-stop: the floor's tick is held, the flash is not
  ASSERT_GT(screen->freeze, 0.0);
  const Actor& flashed = *screen->raiders.at(hit.node).figure;
  int white = 0;
  for (engine::NodeId id : parts_of(flashed)) white += world().node(id)->material_overlay != nullptr;
  EXPECT_GT(white, 0) << "the hit flashes its figure";
  int white_paints = 0;
  world().each([&](engine::NodeId, const engine::Node3D& n) {
    white_paints += n.name == "RaiderPaint" && n.visible && n.material_overlay != nullptr;
  });
  EXPECT_GT(white_paints, 0) << "the flash drawn over its parts' paints";
  const Count flashing = count();
  EXPECT_EQ(flashing.paint_triangles, flashing.part_triangles);
  run(0.5);
  int still = 0;
  world().each([&](engine::NodeId, const engine::Node3D& n) {
    still += n.name == "RaiderPaint" && n.visible && n.material_overlay == screen->flash_white_mat;
  });
  EXPECT_EQ(still, 0) << "the flash over";
}

// --- Effects' draws -------------------------------------------------------------------------------

TEST_F(FloorPlay, TheSameBlowTwiceSoundsApart) {
  fixed_village(1);
  play();
  struct Case {
    const char* item;
    const char* cue;
  };
  for (const Case c : {Case{"iron_pick", "pick_rock"}, Case{"hoe", "soil_hit"},
                       Case{"sword", "effort_m_2"}}) {
    SCOPED_TRACE(c.cue);
    clear_floor(HERE);
    screen->face = {0.0, -1.0};
    sim().player["appearance"]["sex"] = "M";
    if (std::string(c.cue) == "pick_rock") {
      RangeExpedition::FloorLodeRecord lode;
      lode.id = 3;
      lode.p = {HERE.x, HERE.y - 1.2};
      lode.mineral = "copper_ore";
      screen->rocks.push_back(lode);
    }
    hold(c.item);
    std::vector<double> pitches;
    for (int blow = 0; blow < 2; ++blow) {
      // The same blow on the same thing: a full lode, an undug cell, a first cut.
      for (auto& r : screen->rocks) r.hp = r.max_hp = 500;
      screen->dug_cells.clear();
      Mining::survey(sim())["digs"] = engine::Value::object();
      sim().player["stamina"] = 100.0;
      const std::size_t heard = screen->cues.size();
      tap_key(engine::KEY_C);
      run(1.5);
      for (std::size_t i = heard; i < screen->cues.size(); ++i)
        if (screen->cues[i].cue == c.cue) pitches.push_back(screen->cues[i].pitch);
    }
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_NE(pitches[0], pitches[1]);
  }
}

}  // namespace
}  // namespace vellmar::testing
