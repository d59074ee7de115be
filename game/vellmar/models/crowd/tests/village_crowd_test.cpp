// The crowd's instance lists, headless: the detail tier across a zoom sweep and the detail
// budget, walks that jump, looks drawn from the id, hidden anchors, clip blends decoded back from
// the packed pose data, seated walkers on their stools, and the batches a frame draws.
#include "game/vellmar/models/crowd/village_crowd.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/math3d.hpp"
#include "engine/render/multimesh.hpp"
#include "game/vellmar/characters/actor/figure_kinds.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/profession_gear/profession_gear.hpp"

namespace vellmar {
namespace {

// Given as both coordinates where put, put_walker and talk_pose take a map point, it means there
// is no such point; infinity cannot meet a real place on the map.
constexpr double NONE = std::numeric_limits<double>::infinity();

// Holds a crowd in a world without a renderer. Tests make anchors, run them through a frame and
// read back the member kept under the anchor's node, or the instances in its batches.
class CrowdTest : public ::testing::Test {
 protected:
  CrowdTest() {
    root = world.add(engine::Node3D{});
    engine::MeshData quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    crowd.setup(world, root, engine::Mesh::make(quad), nullptr);
  }
  // An orthographic camera over the village centre, seeing a full-size person `pixels` tall in
  // a 1280 x 720 picture.
  engine::Camera camera(double pixels) const {
    engine::Camera c;
    c.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    c.target = {16.0f, 0.0f, 24.0f};
    c.position = {26.0f, 12.0f, 34.0f};
    // The visible height shrinks as the person grows: 60 pixels gives 720 * 0.49 / 60 = 5.88
    // units, 20 pixels gives 17.64.
    c.ortho_height = float(720.0 * 0.49 / pixels);
    c.far_plane = 80.0f;
    return c;
  }
  // Head and shadow hang under the anchor's node, so move() carries them along by setting that one
  // transform. The map's y becomes the world's z. The crowd finds a member by this node, so a
  // second call gives a new person even for the same id.
  CrowdAnchor anchor(MapPoint p) {
    engine::Node3D n;
    n.parent = root;
    n.transform = engine::translation({float(p.x), 0.0f, float(p.y)});
    CrowdAnchor a;
    a.node = world.add(std::move(n));
    engine::Node3D head;
    head.parent = a.node;
    a.head = world.add(std::move(head));
    engine::Node3D shadow;
    shadow.name = "GroundShadow";
    shadow.parent = a.node;
    a.shadow = world.add(std::move(shadow));
    return a;
  }
  void move(const CrowdAnchor& a, MapPoint p) {
    world.set_transform(a.node, engine::translation({float(p.x), 0.0f, float(p.y)}));
  }
  // The record holds just an id, so the figure's look is drawn from it by resident_look; tests add
  // an appearance, work or colour on top.
  static Puppet puppet(std::int64_t id, const char* activity = "idle") {
    Puppet p;
    p.activity = activity;
    p.record = engine::Value{{"id", id}};
    return p;
  }
  // Runs one full frame: begin with the camera, one put for each person, then finish, after which
  // the batches can be read. The order of `people` is the order in which the detail budget is
  // handed out. The default 60 pixels is well above the 41 at which figures turn detailed.
  void frame(const std::vector<std::pair<CrowdAnchor, Puppet>>& people, double dt = 0.05,
             double pixels = 60.0) {
    crowd.begin(camera(pixels), 1280.0f, 720.0f);
    for (const auto& [a, p] : people) crowd.put(a, p, dt, 1, {NONE, NONE}, false);
    crowd.finish();
  }
  // The first instance of a person (its body), as uploaded.
  const engine::MultiMesh& batch_of(const CrowdSlot& s) const { return *crowd.batch_at(s.batch); }
  engine::Color instance_custom(const CrowdMember& m) const {
    const CrowdSlot& s = m.slots.at(0);
    return batch_of(s).custom().at(std::size_t(s.index));
  }
  engine::Mat4 instance_transform(const CrowdMember& m) const {
    const CrowdSlot& s = m.slots.at(0);
    return batch_of(s).transforms().at(std::size_t(s.index));
  }

  // Declared before the crowd so that it is destroyed after it: setup() handed the crowd this
  // world.
  engine::World world;
  engine::NodeId root = 0;
  Crowd crowd;
};

// The other tests rely on these parts. Bodies have a key for each detail tier, as in Base0/0 and
// Base0/1, while gear has a single key without a tier.
TEST_F(CrowdTest, TheBakeIsThere) {
  const CrowdBake& bake = crowd.bake();
  ASSERT_GT(bake.pose_rows, 0);
  EXPECT_TRUE(bake.has("Base0/0") && bake.has("Base0/1"));
  for (const char* gear : {"armor", "bow", "hammer", "forge_hammer", "hoe", "wood_axe", "wood_pick",
                           "fishing_rod", "blade", "sword", "scroll", "merchant_kit",
                           "meal_bowl"})
    EXPECT_TRUE(bake.has(gear)) << gear;
  // The town trades' headpieces and work gear, one mesh a key at every tier.
  for (const std::string& key : ProfessionGear::head_keys()) EXPECT_TRUE(bake.has(key)) << key;
  for (const std::string& key : ProfessionGear::gear_keys()) EXPECT_TRUE(bake.has(key)) << key;
  EXPECT_GT(bake.contact_seconds, 0.0);
  EXPECT_GT(bake.lift_seconds, 0.0);
  ASSERT_NE(bake.clip("travel/Walk"), nullptr);
}

// The tier has memory: it turns coarse below 37 pixels, detailed again above 41, and in between
// keeps what it was. That is why 38 expects 0 on the way out and 1 after 36.5, and why the steps
// must run in this order on one crowd.
TEST_F(CrowdTest, AZoomSweepKeepsTheTierBetween37And41Pixels) {
  const CrowdAnchor a = anchor({16.0, 24.0});
  const Puppet p = puppet(11);
  struct Step {
    double pixels;
    int tier;
  };
  for (const Step s : std::vector<Step>{{60, 0},
                                        {40, 0},
                                        {38, 0},
                                        {36.5, 1},
                                        {38, 1},
                                        {40.9, 1},
                                        {41.5, 0},
                                        {39, 0},
                                        {20, 1},
                                        {45, 0}}) {
    frame({{a, p}}, 0.05, s.pixels);
    EXPECT_EQ(crowd.frame_tier(), s.tier) << s.pixels;
    EXPECT_EQ(crowd.member(a.node)->tier, s.tier) << s.pixels;
  }
}

TEST_F(CrowdTest, TheFortyFirstPersonOnScreenIsCoarse) {
  std::vector<std::pair<CrowdAnchor, Puppet>> people;
  for (int i = 0; i < 45; ++i)
    people.push_back({anchor({12.0 + (i % 9), 20.0 + (i / 9)}), puppet(100 + i)});
  frame(people);
  // The budget goes by the order of the puts: the first DETAIL_BUDGET people get tier 0 and those
  // after them tier 1, though the zoom is the same for all.
  for (int i = 0; i < 45; ++i)
    EXPECT_EQ(crowd.member(people[std::size_t(i)].first.node)->tier,
              i < Crowd::DETAIL_BUDGET ? 0 : 1)
        << i;
  const engine::MultiMesh* detailed = nullptr;
  const engine::MultiMesh* coarse = nullptr;
  for (const char* k : {"Base0/0", "Base1/0", "Base2/0"})
    if (crowd.batch(k)) detailed = crowd.batch(k);
  for (const char* k : {"Base0/1", "Base1/1", "Base2/1"})
    if (crowd.batch(k)) coarse = crowd.batch(k);
  ASSERT_NE(detailed, nullptr);
  ASSERT_NE(coarse, nullptr);
  // Full hair only exists detailed: even a coarse person wears it at tier 0.
  const CrowdMember& last = *crowd.member(people.back().first.node);
  EXPECT_TRUE(last.full_hair);
  // Off screen nobody is drawn and nobody claims the budget.
  const CrowdAnchor far = anchor({-300.0, -300.0});
  crowd.begin(camera(60), 1280.0f, 720.0f);
  crowd.put(far, puppet(7), 0.05, 1, {NONE, NONE}, false);
  crowd.finish();
  // -1 marks a member without a shadow instance. The member itself is still kept, unlike a walker
  // off screen, for which member() returns null.
  EXPECT_EQ(crowd.member(far.node)->shadow_slot, -1);
  // One who walks off screen is no longer drawn from the next frame.
  const CrowdAnchor& first = people.front().first;
  EXPECT_GE(crowd.member(first.node)->shadow_slot, -1);
  move(first, {-300.0, -300.0});
  frame({{first, puppet(100)}});
  EXPECT_EQ(crowd.member(first.node)->shadow_slot, -1);
  EXPECT_TRUE(crowd.member(first.node)->slots.empty());
  EXPECT_EQ(crowd.drawn(), 0);
  EXPECT_EQ(crowd.draw_calls(), 0);
}

TEST_F(CrowdTest, DrawCallsAreTheNonEmptyPartBatchesAndTheShadows) {
  std::vector<std::pair<CrowdAnchor, Puppet>> people;
  for (int i = 0; i < 12; ++i) people.push_back({anchor({14.0 + 0.3 * i, 24.0}), puppet(200 + i)});
  frame(people);
  int batches = 0, instances = 0;
  for (const auto& [key, mesh] : crowd.bake().meshes)
    if (const engine::MultiMesh* b = crowd.batch(key); b && b->drawn_count() > 0) {
      ++batches;
      instances += b->drawn_count();
    }
  EXPECT_EQ(crowd.draw_calls(), batches + 1);
  EXPECT_EQ(instances, 12 * 4);  // body, hair, outfit, brows each
  EXPECT_EQ(crowd.shadows()->drawn_count(), 12);
  // 48 batches is the worst case, where no two people share a mesh; people with the same part join
  // one batch.
  EXPECT_LE(batches, 12 * 4);
}

// The walk moves on with the ground covered, so a leap in position has to be left out or the legs
// would whirl. The first frame gives the crowd a place to measure from, the 0.2 step advances the
// phase, and the leap leaves it exactly as it was although the same time passes.
TEST_F(CrowdTest, AJumpOfTwoCellsDoesNotAdvanceTheWalk) {
  const CrowdAnchor a = anchor({14.0, 24.0});
  const Puppet walker = puppet(12, "walk");
  frame({{a, walker}});
  move(a, {14.1, 24.0});
  frame({{a, walker}});
  ASSERT_EQ(crowd.member(a.node)->clip, "travel/Walk");
  double phase = crowd.member(a.node)->phase;
  move(a, {14.3, 24.0});
  frame({{a, walker}});
  EXPECT_GT(crowd.member(a.node)->phase, phase) << "a step advances the walk";
  phase = crowd.member(a.node)->phase;
  move(a, {16.4, 24.0});  // 2.1 cells in one frame
  frame({{a, walker}});
  EXPECT_DOUBLE_EQ(crowd.member(a.node)->phase, phase);
}

TEST_F(CrowdTest, AResidentWithoutALookWearsTheOneOfItsId) {
  const CrowdAnchor a = anchor({15.0, 24.0}), b = anchor({16.0, 24.0});
  // An id of 1000 would draw a man in Outfit_M02; the stored look must win, and it is a woman's to
  // show that.
  Puppet stored = puppet(1000);
  stored.record["appearance"] = {{"sex", "F"}, {"outfit", "Outfit_F02"}, {"palette", 2}};
  frame({{a, puppet(901)}, {b, stored}});
  EXPECT_EQ(crowd.member(a.node)->look, Crowd::resident_look(901));
  EXPECT_EQ(crowd.member(b.node)->look, Appearance::normalize(stored.record["appearance"]));
  // A new crowd (the view after a restart) draws the same look again.
  Crowd again;
  engine::World w2;
  again.setup(w2, w2.add(engine::Node3D{}), nullptr, nullptr);
  EXPECT_EQ(Crowd::resident_look(901), crowd.member(a.node)->look);
  // The dye row follows the outfit's place in the table and the palette.
  const CrowdMember& m = *crowd.member(b.node);
  const auto& outfits = crowd.bake().outfits;
  const int place = int(std::find(outfits.begin(), outfits.end(), "Outfit_F02") - outfits.begin());
  // Six dye rows belong to an outfit, one for each palette: an outfit at place 3 with palette 2
  // reads row 3 * 6 + 2 = 20.
  EXPECT_EQ(m.dye_row, place * 6 + 2);
  Puppet plum = stored, other = stored;
  // clothing_color stands in for the stored palette, here 2: scarlet moves the figure to slot 0,
  // and plum is slot 2 itself.
  plum.record["clothing_color"] = "plum";
  other.record["clothing_color"] = "scarlet";
  const CrowdAnchor c = anchor({17.0, 24.0}), d = anchor({18.0, 24.0});
  frame({{c, plum}, {d, other}});
  EXPECT_EQ(crowd.member(c.node)->dye_row, place * 6 + 2);
  EXPECT_EQ(crowd.member(d.node)->dye_row, place * 6 + 0);
}

TEST_F(CrowdTest, AnAnchorWithoutAGroundShadowCastsNoneAtTheOrigin) {
  CrowdAnchor a = anchor({16.0, 25.0});
  world.remove(a.shadow);
  a.shadow = 0;
  frame({{a, puppet(13)}});
  const CrowdMember& m = *crowd.member(a.node);
  // The person still holds a shadow instance; it must be shrunk to nothing, since a matrix of full
  // size without a node to follow would lie at the origin.
  ASSERT_GE(m.shadow_slot, 0);
  const engine::Mat4& t = crowd.shadows()->transforms().at(std::size_t(m.shadow_slot));
  // 0, 5 and 10 are the diagonal of the 4x4 matrix, where an unturned shadow has its scale along
  // the three axes.
  for (const int i : {0, 5, 10}) EXPECT_EQ(t.m[i], 0.0f) << i;
  // refresh_visibility sets the shadow's matrix outside a frame, and that second path must keep it
  // at zero too.
  crowd.refresh_visibility(a.node);
  for (const int i : {0, 5, 10}) {
    EXPECT_EQ(crowd.shadows()->transforms().at(std::size_t(m.shadow_slot)).m[i], 0.0f) << i;
  }
}

TEST_F(CrowdTest, AHiddenAnchorIsDrawnAtZeroScaleAndBack) {
  const CrowdAnchor a = anchor({16.0, 25.0});
  frame({{a, puppet(13)}});
  // The reference is read again after the second frame, so a member has to stay at the same
  // address while its anchor goes on being put.
  const CrowdMember& m = *crowd.member(a.node);
  ASSERT_FALSE(m.slots.empty());
  const auto scale = [&] {
    return engine::length(engine::transform_vector(instance_transform(m), {0.0f, 1.0f, 0.0f}));
  };
  EXPECT_NEAR(scale(), Stature::WORLD_SCALE, 1e-5);
  world.node(a.node)->visible = false;
  // Changes the instances already uploaded, so a change of visibility shows without another begin
  // and finish.
  crowd.refresh_visibility(a.node);
  EXPECT_NEAR(scale(), 0.0, 1e-9);
  EXPECT_NEAR(crowd.shadows()->transforms().at(std::size_t(m.shadow_slot)).m[5], 0.0, 1e-9);
  world.node(a.node)->visible = true;
  crowd.refresh_visibility(a.node);
  EXPECT_NEAR(scale(), Stature::WORLD_SCALE, 1e-5);
  // Hidden through a whole frame it keeps its instances, at zero scale.
  world.node(a.node)->visible = false;
  frame({{a, puppet(13)}});
  EXPECT_FALSE(m.slots.empty());
  EXPECT_NEAR(scale(), 0.0, 1e-9);
}

// Follows a change of clip through the instance data. The frame of the change starts the blend at
// weight 0 with the idle row as previous row, and its own 0.05 s does not count. A further 0.07 s
// gives 0.5, so the blend lasts 0.14 s; the next 0.08 s passes its end and the previous row
// becomes -1.
TEST_F(CrowdTest, ABlendingPersonsPoseDataDecodesBack) {
  const CrowdAnchor a = anchor({16.0, 23.0});
  frame({{a, puppet(14)}});
  const int idle_row = crowd.member(a.node)->row;
  Puppet worker = puppet(14, "work");
  worker.record["work_kind"] = "build";
  worker.work_cycle = 0.5;
  frame({{a, worker}}, 0.05);
  const CrowdMember& m = *crowd.member(a.node);
  ASSERT_EQ(m.clip, "work/BuildHammer");
  EXPECT_NEAR(m.transition_left, Crowd::BLEND_SECONDS, 1e-12);
  CrowdPose p = CrowdPose::unpack(instance_custom(m));
  EXPECT_EQ(p.row, m.row);
  EXPECT_EQ(p.previous_row, idle_row);
  EXPECT_NEAR(p.weight, 0.0, 1e-6);
  frame({{a, worker}}, 0.07);  // halfway
  p = CrowdPose::unpack(instance_custom(m));
  EXPECT_EQ(p.previous_row, idle_row);
  EXPECT_NEAR(p.weight, 0.5, 1e-4);
  frame({{a, worker}}, 0.08);  // done
  p = CrowdPose::unpack(instance_custom(m));
  EXPECT_EQ(p.previous_row, -1);
  EXPECT_EQ(p.row, m.row);
  EXPECT_EQ(p.dye_row, m.dye_row);
  EXPECT_NEAR(p.skin, 1.0, 1e-6);
  // Packing keeps rows past 16 and the talk pose's mouth.
  for (int row : {0, 15, 16, 17, 200, 358}) {
    // pack squeezes seven values into the four floats of a colour, so a high row must not spill
    // into the dye row or the mouth flag. -1 and 0.0 mean no previous row and no blend.
    const CrowdPose q = CrowdPose::unpack(CrowdPose::pack(row, 27, 0.4, 1.3, -1, 0.0, true));
    EXPECT_EQ(q.row, row);
    EXPECT_EQ(q.dye_row, 27);
    EXPECT_TRUE(q.mouth_open);
    EXPECT_NEAR(q.grey, 0.4, 1e-6);
    EXPECT_NEAR(q.skin, 1.3, 1e-5);
  }
}

TEST_F(CrowdTest, TownWalkersAndTheTalkPose) {
  const CrowdAnchor near = anchor({16.0, 24.0}), far = anchor({-200.0, 24.0});
  const engine::Value look = {{"sex", "M"},       {"height", 0.9},   {"silver", 0.5},
                              {"hair_tint", 0.1}, {"sun_tone", 1.4}, {"prop", "scroll"}};
  crowd.begin(camera(60), 1280.0f, 720.0f);
  // `near` stands still and sleeps; `far` walks and is awake but lies outside the picture. Walkers
  // bring their look directly instead of a puppet, and after finish_bodies talk_pose can still
  // change an instance.
  crowd.put_walker(near, 5, look, false, false, 3.0, true, {NONE, NONE});
  crowd.put_walker(far, 6, look, true, false, 3.0, false, {NONE, NONE});
  crowd.finish_bodies();
  EXPECT_EQ(crowd.member(far.node), nullptr) << "off screen a walker is not even kept";
  const CrowdMember& m = *crowd.member(near.node);
  EXPECT_DOUBLE_EQ(m.stature, 0.9);
  EXPECT_EQ(m.hand, "scroll");
  const CrowdPose pose = CrowdPose::unpack(instance_custom(m));
  // Grey is silver plus hair_tint, 0.5 + 0.1; sun_tone goes through unchanged as the skin.
  EXPECT_NEAR(pose.grey, 0.6, 1e-6);
  EXPECT_NEAR(pose.skin, 1.4, 1e-5);
  // Asleep, the figure lies on its back: its up axis turned to the ground plane.
  const engine::Vec3 up = engine::transform_vector(instance_transform(m), {0.0f, 1.0f, 0.0f});
  EXPECT_NEAR(up.y, 0.0, 1e-5);
  // The talk pose after the upload: the talk clip's row, the open mouth, the talk glance code.
  crowd.talk_pose(near.node, 0.5, true, {NONE, NONE});
  const CrowdClip& talk = *crowd.bake().clip("Talk");
  const CrowdPose said = CrowdPose::unpack(instance_custom(m));
  EXPECT_GE(said.row, talk.first);
  EXPECT_LT(said.row, talk.first + talk.rows);
  EXPECT_TRUE(said.mouth_open);
  EXPECT_NEAR(said.grey, 0.6, 1e-6);
  const CrowdSlot& s = m.slots.front();
  // The glance code sits in the alpha of the instance colour, apart from the custom floats that
  // hold the pose.
  EXPECT_NEAR(crowd.batch_at(s.batch)->colors().at(std::size_t(s.index)).a, 0.5, 1e-6);
}

// crowd_gear builds the stool for standing hips, its feet SEAT_DROP above the floor. The first
// half of the test checks that the baked seated poses lower it by that much; the second checks
// when put_walker seats a walker and that talking does not make it stand.
TEST_F(CrowdTest, ASeatedWalkerSitsOnAStoolOnTheFloorAndTalksWhereItSits) {
  const CrowdBake& bake = crowd.bake();
  const CrowdClip* sit = bake.clip("Sit");
  const engine::Mesh* stool = bake.mesh("stool");
  ASSERT_NE(sit, nullptr);
  ASSERT_NE(stool, nullptr);
  // Every row of the seated clip brings the stool, which rides on the hips, down onto the floor.
  const auto& positions = stool->data().positions;
  ASSERT_FALSE(positions.empty());
  for (int row = sit->first; row < sit->first + sit->rows; ++row) {
    // The hips come first in a pose row, and their matrix is stored as rows of four floats. Floats
    // 4 to 7 are therefore its second row, which gives a point's height.
    const float* hips = &bake.poses[std::size_t(row * bake.floats_per_row)];  // bone 0
    float low = std::numeric_limits<float>::infinity();
    for (const engine::Vec3& p : positions)
      low = std::min(low, hips[4] * p.x + hips[5] * p.y + hips[6] * p.z + hips[7]);
    EXPECT_NEAR(low, 0.0f, 0.01f) << "row " << row;
  }
  const CrowdAnchor a = anchor({16.0, 24.0});
  const engine::Value look = {{"sex", "F"}, {"prop", "scroll"}};
  const auto has_stool = [&](const CrowdMember& m) {
    return std::any_of(m.parts.begin(), m.parts.end(),
                       [&](int b) { return crowd.batch_key(b) == "stool"; });
  };
  // The request to sit counts for someone who neither walks nor sleeps. All cases use the same
  // anchor, so a stool drawn in the first must be gone in the second.
  struct Case {
    bool walking, sleeping, seated;  // asked
    bool sits;                       // drawn
  } cases[] = {{false, false, true, true},
               {true, false, true, false},  // one walking to a seat is not yet on it
               {false, true, true, false},  // a sleeper lies down
               {false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.walking) + std::to_string(c.sleeping) + std::to_string(c.seated));
    crowd.begin(camera(60), 1280.0f, 720.0f);
    crowd.put_walker(a, 7, look, c.walking, false, 2.0, c.sleeping, {NONE, NONE}, 0.05, c.seated);
    crowd.finish_bodies();
    const CrowdMember& m = *crowd.member(a.node);
    EXPECT_EQ(m.seated, c.sits);
    EXPECT_EQ(has_stool(m), c.sits);
    EXPECT_EQ(m.hand, "scroll") << "the hand keeps its prop";
    if (!c.sits) continue;
    EXPECT_GE(m.row, sit->first);
    EXPECT_LT(m.row, sit->first + sit->rows);
    // Talking, it keeps its seat: the seated row with the mouth open, upright.
    const int row = m.row;
    crowd.talk_pose(a.node, 0.5, true, {NONE, NONE});
    const CrowdPose said = CrowdPose::unpack(instance_custom(m));
    EXPECT_EQ(said.row, row);
    EXPECT_TRUE(said.mouth_open);
    const engine::Vec3 up = engine::transform_vector(instance_transform(m), {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(up.x, 0.0, 1e-6);
    EXPECT_NEAR(up.z, 0.0, 1e-6);
  }
}

// What a walker carries is drawn from the library, the fisher's rod as much as the clerk's scroll.
TEST_F(CrowdTest, AWalkersPropIsAPartOfTheLibrary) {
  int index = 40;
  for (const char* prop : {"scroll", "fishing_rod", "hoe", "meal_bowl"}) {
    SCOPED_TRACE(prop);
    const CrowdAnchor a = anchor({16.0, 24.0});
    const engine::Value look = {{"sex", "M"}, {"prop", prop}};
    crowd.begin(camera(60), 1280.0f, 720.0f);
    crowd.put_walker(a, index++, look, false, false, 1.0, false, {NONE, NONE});
    crowd.finish_bodies();
    const CrowdMember& m = *crowd.member(a.node);
    EXPECT_EQ(m.hand, prop);
    // `hand` records the choice; the key among the parts shows that a mesh was found and drawn for
    // it.
    std::vector<std::string> keys;
    for (int b : m.parts) keys.push_back(crowd.batch_key(b));
    EXPECT_NE(std::find(keys.begin(), keys.end(), prop), keys.end());
  }
}

// A town walker in a trade's uniform wears its headpiece and work gear from the library, and a
// hat that covers the hair draws the covered hair under it.
TEST_F(CrowdTest, TownWalkersWearTheirTradesGear) {
  // The keys follow the trade, some with a suffix for the sex: the merchant has one on both
  // pieces, the scholar on the headpiece alone. `covered` is whether the hat hides the hair.
  const struct {
    const char* uniform;
    const char* sex;
    const char* head;
    const char* gear;
    bool covered;
  } CASES[] = {{"smith", "M", "head_smith", "gear_smith", false},
               {"river", "M", "head_river", "gear_river", true},
               {"merchant", "F", "head_merchant_f", "gear_merchant_f", false},
               {"scholar", "M", "head_scholar_m", "gear_scholar", true}};
  int index = 10;
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.uniform);
    const CrowdAnchor a = anchor({16.0, 24.0});
    const engine::Value look = {{"sex", c.sex},
                                {"hair", std::string("Hair_") + c.sex + "01"},
                                {"outfit", std::string("Outfit_") + c.sex + "01"},
                                {"uniform", c.uniform}};
    crowd.begin(camera(60), 1280.0f, 720.0f);
    crowd.put_walker(a, index++, look, true, false, 1.0, false, {NONE, NONE});
    crowd.finish_bodies();
    const CrowdMember& m = *crowd.member(a.node);
    EXPECT_EQ(m.hat, c.head);
    EXPECT_EQ(m.armor, c.gear);
    std::vector<std::string> keys;
    for (int b : m.parts) keys.push_back(crowd.batch_key(b));
    EXPECT_NE(std::find(keys.begin(), keys.end(), c.head), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), c.gear), keys.end());
    const bool covered = std::any_of(keys.begin(), keys.end(),
                                     [](const std::string& k) { return k.starts_with("Covered_"); });
    EXPECT_EQ(covered, c.covered);
  }
}

}  // namespace
}  // namespace vellmar
