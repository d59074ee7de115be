// The battle board scene without a window: where figures stand and what they play, fallen and
// departed figures, the grid, missiles and mounts, the fort's levels, the landing, puffs, looks,
// recoil and bad boards.
#include "game/vellmar/models/village_view/coast/coastal_battlefield.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/coast/coastal_battlefield.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/crowd/village_crowd_rules.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/testing/translation_scope.hpp"
#include "game/vellmar/testing/village_fixture.hpp"

namespace vellmar {
namespace {

namespace BS = BattleShapes;
using engine::Value;
using view::Battlefield;
// Checks the battle board scene by feeding it small hand-made boards and reading back node
// positions, visibility, clip names and counters. The fixture builds a fresh level 1 scene for
// each test, and piece and board_of supply the boards. display makes and drops the figures; the
// tests then move time themselves through landing, process or world.update, so nothing here waits
// on a real clock.
constexpr float PI = std::numbers::pi_v<float>;

// The defaults make a living piece, so a test that needs a fallen one passes hp 0 as the fourth
// argument.
Value piece(std::int64_t id, std::int64_t cell, std::int64_t role = 0, std::int64_t hp = 30) {
  return Value{{"id", id}, {"cell", cell}, {"role", role}, {"hp", hp}, {"power", 6}};
}

// The default phase is the one that shows the grid; tests of fighting pass "combat" so that
// swings, hits and walks are played.
Value board_of(Value allies, Value foes = Value::array(), std::string phase = "deployment") {
  return Value{{"allies", std::move(allies)}, {"foes", std::move(foes)}, {"phase", phase}};
}

class BattlefieldTest : public ::testing::Test {
 protected:
  void SetUp() override { field.build(false, 1); }
  // The key is the side and the id, as in "allies1" or "foes0". A missing figure gives null, which
  // some tests expect; the others dereference it directly and so need display to have run first.
  view::BoardFigure* troop(const std::string& key) {
    auto it = field.troops.find(key);
    return it == field.troops.end() ? nullptr : it->second.get();
  }
  bool shown(engine::NodeId id) const { return world.visible_in_tree(id); }
  engine::Vec3 at(engine::NodeId id) const {
    return engine::translation_of(world.global_transform(id));
  }
  std::string device(std::size_t i) const {
    // An index past the device list gives an empty name instead of reading out of range.
    const auto& d = Defense::DEVICES();
    return i < d.size() ? d[i] : "";
  }

  // Order matters: the field is built on the world and the materials, and members are destroyed in
  // reverse, so the field goes before what it refers to.
  testing::VillageScope scope;
  engine::World world;
  view::ModelMaterials materials;
  Battlefield field{world, materials};
};

TEST_F(BattlefieldTest, FiguresStandOnTheirCellsOrWhereTheyWalk) {
  // This piece has both a former and a present position, so display can blend between them; the
  // next one has only px and pz and must stand exactly there, whatever its cell says.
  Value moving = piece(2, 0);
  moving["px"] = 2.0;
  moving["pz"] = 2.9;
  moving["from_x"] = 2.0;
  moving["from_z"] = 3.0;
  Value placed = piece(3, 0);
  placed["px"] = 2.4;
  placed["pz"] = 5.1;
  field.display(board_of(Value::array({piece(1, 19), placed})), Value::array());
  // Cell 19 is expected at x 3, z 2, which fits rows of eight counted from zero: 19 = 2 * 8 + 3.
  EXPECT_FLOAT_EQ(troop("allies1")->actor.position.x, 3.0f);
  EXPECT_FLOAT_EQ(troop("allies1")->actor.position.z, 2.0f);
  EXPECT_FLOAT_EQ(troop("allies3")->actor.position.x, 2.4f);
  EXPECT_FLOAT_EQ(troop("allies3")->actor.position.z, 5.1f);
  EXPECT_FLOAT_EQ(troop("allies1")->actor.yaw, 0.0f);  // militia face the sea

  Value combat =
      board_of(Value::array({piece(1, 19), moving}), Value::array({piece(0, 40)}), "combat");
  // The third argument is how far to blend from the former position to the present one. At 0.5, z
  // lies midway between 3.0 and 2.9, giving the 2.95 checked below.
  field.display(combat, Value::array(), 0.5f);
  EXPECT_FLOAT_EQ(troop("allies2")->actor.position.x, 2.0f);
  EXPECT_NEAR(troop("allies2")->actor.position.z, 2.95f, 1e-6f);
  EXPECT_EQ(troop("allies2")->clip(), "Walk");
  EXPECT_EQ(troop("allies1")->clip(), "Idle");
  EXPECT_FLOAT_EQ(troop("foes0")->actor.yaw, PI);  // raiders face the fort
  EXPECT_EQ(troop("allies3"), nullptr);            // off the board: freed
}

TEST_F(BattlefieldTest, SwingsAndHitsPlayForTheirFramesAndAHeldGateSettlesToIdle) {
  // Both pieces start their swing at frame 100, and the second is also hit then. The frames tried
  // show a swing lasting from 100 to 109 and a hit that wins over it at 103 but has ended by 109.
  Value blade = piece(1, 3);
  blade["swing"] = 100;
  Value struck = piece(2, 4);
  struck["swing"] = 100;
  struck["hit_frame"] = 100;
  Value board = board_of(Value::array({blade, struck}), Value::array(), "combat");
  // Changes the frame on the same board, so one set of figures is carried through all the moments,
  // backwards as well as forwards.
  const auto at_frame = [&](int frame) {
    board["frame"] = frame;
    field.display(board, Value::array());
  };
  at_frame(109);
  EXPECT_EQ(troop("allies1")->clip(), "work/SwordSlash");
  EXPECT_EQ(troop("allies2")->clip(), "work/SwordSlash");  // its hit is over, its swing is not
  at_frame(103);
  EXPECT_EQ(troop("allies2")->clip(), "work/Hit");
  at_frame(110);
  EXPECT_EQ(troop("allies1")->clip(), "Idle");
  // Goes back into the swing on purpose: the report checks that follow need a figure caught in
  // mid-swing. A breached report leaves the clip playing, while a held one drops it to Idle on the
  // same frame.
  at_frame(105);
  ASSERT_EQ(troop("allies1")->clip(), "work/SwordSlash");
  board["phase"] = "report";
  board["result"] = "breached";
  field.display(board, Value::array());
  EXPECT_EQ(troop("allies1")->clip(), "work/SwordSlash");
  board["result"] = "held";
  field.display(board, Value::array());
  EXPECT_EQ(troop("allies1")->clip(), "Idle");
  EXPECT_EQ(troop("allies2")->clip(), "Idle");
}

TEST_F(BattlefieldTest, AFallenPieceDissolvesOnceAndIsNeverRebuilt) {
  field.display(board_of(Value::array({piece(1, 2, 0, 0)})), Value::array());
  EXPECT_TRUE(field.troops.empty());  // first seen fallen: nothing made
  field.display(board_of(Value::array({piece(5, 2)})), Value::array());
  // The ids are copied while the figure exists. The next display takes it out of troops, after
  // which only the ids can tell whether its nodes are still alive.
  const engine::NodeId body = troop("allies5")->actor.root();
  const engine::NodeId label = troop("allies5")->health;
  field.display(board_of(Value::array({piece(5, 2, 0, 0)})), Value::array());
  EXPECT_EQ(troop("allies5"), nullptr);
  EXPECT_TRUE(world.alive(body));  // dissolving
  EXPECT_FALSE(world.node(label)->visible);
  // A second display of the same fallen piece must not make a new figure while the old body is
  // still dissolving.
  field.display(board_of(Value::array({piece(5, 2, 0, 0)})), Value::array());
  EXPECT_EQ(troop("allies5"), nullptr);
  // The dissolve runs on the world's own update, not on display, and one second is enough to
  // complete it.
  world.update(1.0f);
  EXPECT_FALSE(world.alive(body));
  // Freed by the dissolve, and the board's later figures do not disturb what took its ids.
  field.display(board_of(Value::array({piece(6, 3)})), Value::array());
  // An object with no lists clears the figures as an empty board would.
  field.display(Value::object(), Value::array());
  EXPECT_TRUE(field.troops.empty());
}

TEST_F(BattlefieldTest, TheGridShowsOnlyInDeploymentAndLabelsOnceIntroduced) {
  // The labels read in the game's language, here the Chinese of a default run.
  const testing::LocaleScope lang("zh_CN");
  // The first case has no phase at all and is expected to show the grid, just as deployment does.
  const struct {
    Value board;
    bool grid;
  } cases[] = {{Value::object(), true},
               {board_of(Value::array()), true},
               {board_of(Value::array(), Value::array(), "combat"), false},
               {board_of(Value::array(), Value::array(), "report"), false}};
  for (const auto& c : cases) {
    field.display(c.board, Value::array());
    EXPECT_EQ(world.node(field.grid)->visible, c.grid) << c.board.dump();
  }
  Value board = board_of(Value::array({piece(1, 2)}));
  field.display(board, Value::array());
  const engine::NodeId label = troop("allies1")->health;
  // The label node exists from the first display but stays hidden until the board says it has been
  // introduced.
  EXPECT_FALSE(world.node(label)->visible);
  board["introduced"] = true;
  field.display(board, Value::array());
  EXPECT_TRUE(world.node(label)->visible);
  // The 30 and the 6 are the hp and power that piece filled in.
  EXPECT_EQ(world.node(label)->label.text, "血30\n防0 攻6");
  EXPECT_FALSE(world.node(label)->label.depth_test);
  EXPECT_EQ(world.node(label)->label.outline, 9.0f);
  // Only hp changes, so this checks that the text of an existing label is renewed on a later
  // display.
  board["allies"][0]["hp"] = 12;
  field.display(board, Value::array());
  EXPECT_EQ(world.node(label)->label.text, "血12\n防0 攻6");
}

TEST_F(BattlefieldTest, MissilesShareTwoMeshesInAPoolThatOnlyGrows) {
  const Value slots = Value::array({device(0), device(1), device(2)});
  // The shot flies from (1, -4.25) to (3, 4) and is at step 3 of 10; the tests vary just the slot
  // and whether it is active.
  const auto shot = [](std::int64_t slot, bool active = true) {
    return Value{{"active", active}, {"device_slot", slot}, {"x", 1.0}, {"z", -4.25},
                 {"tx", 3.0},        {"tz", 4.0},           {"age", 3}, {"duration", 10}};
  };
  Value board = board_of(Value::array(), Value::array(), "combat");
  // Slots -1 and 7 point outside the three given devices. They must still be drawn, with the bolt
  // mesh, while slot 2 gets the cannonball.
  board["missiles"] = Value::array({shot(2), shot(-1), shot(7), shot(1), shot(0, false)});
  field.display(board, slots);
  // The inactive fifth shot takes a pool node too, but a hidden one.
  ASSERT_EQ(field.shots.size(), 5u);
  EXPECT_EQ(world.node(field.shots[0])->mesh, field.cannonball);
  for (int i : {1, 2, 3}) EXPECT_EQ(world.node(field.shots[i])->mesh, field.bolt_mesh) << i;
  EXPECT_FALSE(world.node(field.shots[4])->visible);
  board["missiles"] = Value::array({shot(1)});
  field.display(board, slots);
  // One missile against five nodes: the pool keeps its size, node 0 changes from cannonball to
  // bolt, and the other four are hidden.
  EXPECT_EQ(field.shots.size(), 5u);
  EXPECT_TRUE(world.node(field.shots[0])->visible);
  EXPECT_EQ(world.node(field.shots[0])->mesh, field.bolt_mesh);
  for (int i : {1, 2, 3, 4}) EXPECT_FALSE(world.node(field.shots[i])->visible) << i;
  // The crossbow's turret turns 0.27 of the way toward its shot's target.
  const Battlefield::Mount& bow = field.mounts()[1];
  // The angle runs from the mount at (6.45, -4.25) to the target at (3, 4): atan2(-3.45, 8.25) is
  // about -0.396, and 0.27 of it about -0.107. A second turn toward the target would give a larger
  // angle and fail the check.
  const float aim = std::atan2(3.0f - 6.45f, 4.0f + 4.25f);
  EXPECT_NEAR(bow.yaw, aim * 0.27f, 1e-4f);  // the mounts came after the first call's aim
}

TEST_F(BattlefieldTest, MountsAreRebuiltOnlyWhenTheSlotsChange) {
  field.display(Value::object(), Value::array({""}));
  EXPECT_TRUE(field.mounts().empty());
  const Value slots = Value::array({"", device(1)});
  field.display(Value::object(), slots);
  ASSERT_EQ(field.mounts().size(), 1u);
  // A copy, not a reference, so the old node id is still there to compare after the next display.
  const Battlefield::Mount first = field.mounts()[0];
  // The list holds mounts, not slots, so the only mount is entry 0 while its slot number stays 1.
  EXPECT_EQ(first.slot, 1);
  EXPECT_NEAR(at(first.node).x, 6.45f, 1e-5f);
  EXPECT_NEAR(at(first.node).y, 1.32f, 1e-5f);
  EXPECT_NEAR(at(first.node).z, -4.25f, 1e-5f);
  EXPECT_EQ(world.node(first.turret)->name, "Turret");
  EXPECT_EQ(world.node(first.turret)->parent, first.node);
  field.display(Value::object(), slots);
  // An unchanged node id is the sign that equal slots did not cause a rebuild.
  EXPECT_EQ(field.mounts()[0].node, first.node);
  // A recoil kicks the turret back along its aim and lets it return; none without a mount.
  field.recoil_device(0, true);
  field.recoil_device(1, true);
  // The turret starts 0.14 behind its rest at z -4.25. After 0.1 s it is on its way back, and
  // after 0.3 s in all it is home.
  EXPECT_NEAR(at(first.turret).z, -4.25f - 0.14f, 1e-5f);
  field.process(0.1f, 1.0);
  EXPECT_GT(at(first.turret).z, -4.25f - 0.14f);
  field.process(0.2f, 1.2);
  EXPECT_NEAR(at(first.turret).z, -4.25f, 1e-5f);
  // An unknown device is drawn as the rack of bows.
  field.display(Value::object(), Value::array({"no_such_device"}));
  ASSERT_EQ(field.mounts().size(), 1u);
  EXPECT_EQ(world.node(field.mounts()[0].node)->mesh->triangles(),
            materials.mesh(BS::device(0, "base"))->triangles());
}

TEST_F(BattlefieldTest, TheFortShowsItsLevelClamped) {
  // Looks the plaque up by name and asks about visibility through its parents, since hiding a
  // parent hides the plaque without changing its own flag.
  const auto tower_shown = [&] {
    bool seen = false;
    world.each([&](engine::NodeId id, const engine::Node3D& n) {
      if (n.name == view::Fort::TOWER_PLAQUE) seen = world.visible_in_tree(id);
    });
    return seen;
  };
  EXPECT_EQ(field.fort_level, 1);
  EXPECT_FALSE(tower_shown());
  EXPECT_EQ(world.node(field.fort_body)->name, "DizuvezidFort");
  // Levels are held within 1 to 3: 5 becomes 3 here, and 0 becomes 1 further down.
  field.set_fort_level(5);
  EXPECT_EQ(field.fort_level, 3);
  // Compares mesh handles, so the fort must use the very mesh that gate_mesh hands out for level
  // 3.
  EXPECT_EQ(world.node(field.fort_body)->mesh, view::Fort::gate_mesh(materials, 3));
  EXPECT_TRUE(tower_shown());
  field.set_fort_level(0);
  EXPECT_EQ(field.fort_level, 1);
  EXPECT_FALSE(tower_shown());
  // The door leaves hang hidden at the doorway, hinged 0.75 either side of the gate.
  EXPECT_FALSE(world.node(field.doors)->visible);
  EXPECT_NEAR(at(field.doors).z, -4.02f, 1e-5f);
}

TEST_F(BattlefieldTest, TheRaidersComeAshoreAfterTheBoatMoors) {
  Value board =
      board_of(Value::array(), Value::array({piece(0, 40), piece(1, 41, 1), piece(2, 42, 2)}));
  // landing only moves figures that already exist, so display has to create the three raiders
  // first.
  field.display(board, Value::array());
  field.landing(board, 0.0f);
  EXPECT_NEAR(at(field.boat).z, 17.95f, 1e-4f);
  for (const char* key : {"foes0", "foes1", "foes2"}) EXPECT_FALSE(shown(troop(key)->actor.root()));
  field.landing(board, 4.4f);
  EXPECT_NEAR(at(field.boat).x, BS::MOORED.x, 1e-4f);
  EXPECT_NEAR(at(field.boat).z, BS::MOORED.z, 1e-4f);
  // Raiders leave one after another: at 4.9 s the first is out and the third is still hidden; by
  // 5.97 s the third is out and walking.
  field.landing(board, 4.9f);
  EXPECT_TRUE(shown(troop("foes0")->actor.root()));
  EXPECT_FALSE(shown(troop("foes2")->actor.root()));
  field.landing(board, 5.97f);
  EXPECT_TRUE(shown(troop("foes2")->actor.root()));
  EXPECT_EQ(troop("foes2")->clip(), "Walk");
  // The end time depends on how many foes the board lists, here three, not on the figures in the
  // scene.
  EXPECT_NEAR(Battlefield::landing_end(board), 8.31f, 1e-4f);
  // Waiting on its cell, the banner bearer only waves its pennant.
  for (float t = 8.4f; t < 13.0f; t += 0.25f) {
    // Samples about every quarter second past the end of the landing, so that a clip starting
    // briefly in between would probably be caught.
    field.landing(board, t);
    EXPECT_EQ(troop("foes1")->clip(), "Idle") << t;
  }
  // Time goes backwards here, from the loop's last sample to 9.0, which landing allows because it
  // takes the moment as an argument.
  field.landing(board, 9.0f);
  EXPECT_NE(troop("foes1")->pennant, 0u);
  field.moor();
  EXPECT_FALSE(world.node(field.spray)->visible);
}

TEST_F(BattlefieldTest, PuffsStopAtTheirCapUntilOneFinishes) {
  // Twelve are asked for and ten are kept; the extra two are refused, not queued.
  for (int i = 0; i < 12; ++i) field.combat_puff({1, 0, 1}, engine::WHITE, i % 2 == 0);
  EXPECT_EQ(field.puff_count, 10);
  world.update(0.6f);
  // The count is read after both calls: the world runs the puffs to their end, and process lets
  // the field catch up.
  field.process(0.0f, 1.0);
  EXPECT_EQ(field.puff_count, 0);
  // A lower render scale also lowers the cap, from ten to four at 0.85.
  field.render_scale = 0.85f;
  for (int i = 0; i < 6; ++i) field.combat_puff({1, 0, 1}, engine::WHITE, true);
  EXPECT_EQ(field.puff_count, 4);
}

TEST_F(BattlefieldTest, LooksComeFromTheCrowdForcedForRaidersKeptForMilitia) {
  Value raider = piece(4, 40, 2);
  // Calling make_actor directly leaves the figure out of troops. The test owns it, and as a local
  // it goes before the fixture's field and world.
  auto figure = field.make_actor(raider, true, field.root);
  // Builds the expected look by hand: a crowd look with sex, outfit and palette replaced, then the
  // head from the raider's gear put on top.
  Value forced = Crowd::resident_look(134);
  forced["sex"] = "M";
  forced["outfit"] = "Outfit_M03";
  forced["palette"] = 0;
  const Value gear = Defense::equipment(raider, true);
  EXPECT_EQ(figure->actor.appearance,
            Appearance::with_head(forced, engine::get_text(gear, "head")));
  EXPECT_EQ(figure->actor.appearance["outfit"], "Outfit_M03");
  EXPECT_FLOAT_EQ(figure->actor.scale, 0.56f);
  EXPECT_EQ(figure->pennant, 0u);
  Value own = piece(7, 3);
  // Militia with an appearance of their own keep its outfit. The piece without one, made below,
  // falls back to the crowd look for its id, 7.
  own["appearance"] = Appearance::random_for_seed(99);
  auto militia = field.make_actor(own, false, field.root);
  EXPECT_EQ(militia->actor.appearance["outfit"],
            Appearance::normalize(own["appearance"])["outfit"]);
  auto plain = field.make_actor(piece(7, 3), false, field.root);
  EXPECT_EQ(plain->actor.appearance["hair"], Crowd::resident_look(7)["hair"]);
  EXPECT_TRUE(figure->actor.animator()->player().has_library("work"));
}

// Every visible mesh node under a piece's actor (its own body parts and worn gear).
int own_meshes_shown(const engine::World& world, const view::BoardFigure& figure) {
  int shown = 0;
  world.each([&](engine::NodeId id, const engine::Node3D& n) {
    // Visibility is judged through the whole tree, so meshes under a hidden skeleton do not count.
    if (n.kind != engine::Node3D::Kind::MESH || !world.visible_in_tree(id)) return;
    // Climbs from the mesh toward the root. The skeleton can occur only once on that path, so a
    // mesh counts at most once; the climb stops at 0 or at a node that no longer exists.
    for (engine::NodeId up = n.parent; up; up = world.node(up) ? world.node(up)->parent : 0)
      if (up == figure.actor.skeleton_node()) ++shown;
  });
  return shown;
}

TEST_F(BattlefieldTest, TheCrowdDrawsEveryPieceFromAFewBatchesWhateverTheBoardsSize) {
  struct Case {
    int allies, foes;
  };
  // The same limits are applied to 2 pieces and to 22, which is what shows that the number of
  // draws does not grow with each piece.
  for (const Case c : {Case{1, 1}, Case{10, 12}}) {
    SCOPED_TRACE(c.allies + c.foes);
    Value allies = Value::array(), foes = Value::array();
    for (int i = 0; i < c.allies; ++i) {
      Value p = piece(100 + i, 2 + i, i % 3);
      // Weapons and armour alternate and each third piece has a helm, so the batches have to cope
      // with mixed gear, not 22 copies of one figure.
      p["weapon"] = i % 2 ? "bow" : "blade";
      p["body"] = i % 2 ? "armor" : "";
      p["head"] = i % 3 ? "" : "helm";
      allies.push_back(p);
    }
    for (int i = 0; i < c.foes; ++i) foes.push_back(piece(i, 40 + i, i % 3));
    field.display(board_of(allies, foes, "combat"), Value::array());
    // The crowd's instances are filled in by process; display on its own does not suffice for the
    // counts below.
    field.process(0.016f, 1.0);
    ASSERT_EQ(field.troops.size(), std::size_t(c.allies + c.foes));
    EXPECT_EQ(field.crowd.drawn(), c.allies + c.foes) << "every piece has its instances";
    for (const auto& [key, figure] : field.troops) {
      // Zero, because a piece drawn by the crowd and by its own meshes would appear twice.
      EXPECT_EQ(own_meshes_shown(world, *figure), 0) << key << " draws its own meshes";
      const CrowdMember* m = field.crowd.member(figure->actor.root());
      ASSERT_NE(m, nullptr) << key;
      EXPECT_EQ(m->slots.size(), m->parts.size()) << key;
      // With three parts or more each, 22 pieces have at least 66 parts, so the limit of 40 draws
      // below can be met only by sharing.
      EXPECT_GE(m->parts.size(), 3u) << key << ": body, outfit and brows at least";
      EXPECT_EQ(m->armor, figure->body) << key;
      EXPECT_EQ(m->hand, figure->hand) << key;
    }
    // A full board of twenty-two shares its batches: far fewer draws than pieces' parts.
    EXPECT_LE(field.crowd.draw_calls(), 40);
  }
}

TEST_F(BattlefieldTest, EachPieceShowsThePoseRowOfTheClipItsActorPlays) {
  struct Case {
    const char* name;
    Value piece;
    const char* clip;  // as the pose table names it
  };
  Value swing = piece(1, 3), hit = piece(2, 4), walk = piece(3, 5), idle = piece(4, 6);
  swing["swing"] = 100;
  hit["swing"] = 100;
  hit["hit_frame"] = 100;
  // A former position that differs from the cell is what makes this piece walk.
  walk["from_x"] = 1.0;
  walk["from_z"] = 4.0;
  const Case cases[] = {{"swing", swing, "work/SwordSlash"},
                        {"hit", hit, "work/Hit"},
                        {"walk", walk, "travel/Walk"},
                        {"idle", idle, "Idle"}};
  Value allies = Value::array();
  for (const Case& c : cases) allies.push_back(c.piece);
  Value board = board_of(allies, Value::array(), "combat");
  // Frame 101 lies inside both the swing and the hit that began at 100, so the piece with both
  // must show the hit.
  board["frame"] = 101;
  field.display(board, Value::array(), 0.5f);
  // Six frames of 0.05 s carry the clips past their first row, so a row that never advanced could
  // be noticed.
  for (int i = 0; i < 6; ++i) field.process(0.05f, 0.05 * i);
  const CrowdBake& bake = field.crowd.bake();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const view::BoardFigure* f = troop(BS::troop_key(false, engine::get_int(c.piece, "id")));
    ASSERT_NE(f, nullptr);
    const CrowdMember* m = field.crowd.member(f->actor.root());
    ASSERT_NE(m, nullptr);
    // The pose table has its own names: the walk is "travel/Walk" here, where the figure's clip()
    // says "Walk".
    EXPECT_EQ(m->clip, c.clip);
    const CrowdClip* clip = bake.clip(c.clip);
    if (!clip) continue;  // a build without the figure's content poses nobody
    // A clip owns the rows from first up to, but not including, first + rows. A row outside that
    // range would show a pose from another clip.
    EXPECT_GE(m->row, clip->first);
    EXPECT_LT(m->row, clip->first + clip->rows);
    engine::ClipPlayer& player = const_cast<view::BoardFigure*>(f)->actor.animator()->player();
    // A clip of zero length has no played fraction, and the test avoids dividing by it. Otherwise
    // the row must match the actor's own position, as a share of the clip's length.
    if (player.length() > 0.0f)
      EXPECT_EQ(m->row, crowd_rules::row_at(*clip, player.position() / player.length()));
  }
}

TEST_F(BattlefieldTest, AFallenPieceAndTheMarchHomeShowTheActorsOwnMeshes) {
  field.display(board_of(Value::array({piece(1, 2), piece(2, 3)})), Value::array());
  field.process(0.016f, 0.0);
  // This pointer may be kept because piece 2 stays on the board throughout. Piece 1 falls, so just
  // its ids are kept.
  view::BoardFigure* standing = troop("allies2");
  const engine::NodeId fallen_root = troop("allies1")->actor.root();
  const engine::NodeId fallen_skeleton = troop("allies1")->actor.skeleton_node();
  // Confirms the crowd had the figure to begin with; without it, the later check that it was let
  // go would prove nothing.
  ASSERT_TRUE(field.crowd.holds(fallen_root));
  field.display(board_of(Value::array({piece(1, 2, 0, 0), piece(2, 3)})), Value::array());
  // The dissolve fades the figure's own meshes, so they show again, and the crowd lets it go.
  EXPECT_FALSE(field.crowd.holds(fallen_root));
  ASSERT_TRUE(world.alive(fallen_skeleton));
  EXPECT_TRUE(world.node(fallen_skeleton)->visible);
  // The crowd's count is brought up to date here, leaving the one piece still standing.
  field.process(0.016f, 0.1);
  EXPECT_EQ(field.crowd.drawn(), 1);
  EXPECT_EQ(own_meshes_shown(world, *standing), 0);
  // Seen close up on the march home, the pieces are their actors again.
  field.instanced_troops = false;
  // The switch takes effect on the next process, which empties the crowd and shows the actors'
  // meshes again.
  field.process(0.016f, 0.2);
  EXPECT_EQ(field.crowd.drawn(), 0);
  EXPECT_GT(own_meshes_shown(world, *standing), 3);
}

TEST_F(BattlefieldTest, ThePiecesAreDetailedAsTheirSizeOnScreenAsks) {
  field.display(board_of(Value::array({piece(1, 19)})), Value::array());
  struct Case {
    const char* name;
    float distance;
    int tier;
  };
  for (const Case c : {Case{"far out to sea", 4.0f * view::BattleView::DISTANCE, 1},
                       Case{"zoomed in", 0.5f * view::BattleView::DISTANCE, 0}}) {
    SCOPED_TRACE(c.name);
    engine::Camera camera = view::BattleView::wide_camera();
    // Slides the camera along its own line of sight, so the distance changes while target and
    // direction stay the same. Four times the usual distance must give tier 1, and half of it tier
    // 0.
    camera.position =
        camera.target + engine::normalize(camera.position - camera.target) * c.distance;
    field.figure_camera = camera;
    field.process(0.016f, 0.0);
    EXPECT_EQ(field.crowd.frame_tier(), c.tier);
  }
}

TEST_F(BattlefieldTest, BadBoardsDrawWhatTheyCanWithoutCrashing) {
  // The wrong types come at each depth: the board itself, its lists, the entries in the lists, and
  // the phase and frame fields.
  for (const Value& board :
       {Value("not a board"), Value(5), Value::array(), Value{{"allies", 3}, {"foes", "x"}},
        Value{{"allies", Value::array({Value::object(), 4, "x"})}, {"missiles", Value::array({1})}},
        Value{{"phase", 3}, {"frame", "late"}}}) {
    // The slots argument is a string, so display must cope with a bad board and bad slots at once.
    field.display(board, Value("no slots"));
    field.landing(board, 6.0f);
    field.process(0.016f, 2.0);
  }
  // This field never had build called, so it has no boat, fort or mounts. Each call must return
  // quietly, and reaching the end is the whole check.
  Battlefield unbuilt(world, materials);
  unbuilt.display(board_of(Value::array({piece(1, 2)})), Value::array({"", device(0)}));
  unbuilt.recoil_device(1, false);
  unbuilt.landing(Value::object(), 1.0f);
  unbuilt.moor();
  SUCCEED();
}

}  // namespace
}  // namespace vellmar
