// The generated figure files loaded back with tinygltf and checked against the shared names:
// catalogue parts, hood, face shapes, clips and their markers, the rig contract and the body
// split, the arms' reach, the crowd bake's tables, and byte-identical regeneration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

#include "engine/anim/gltf_model.hpp"
#include "game/vellmar/characters/figure_names.hpp"
#include "game/vellmar/characters/wardrobe_catalog.hpp"
#include "game/vellmar/life/puppets.hpp"

namespace {

namespace f = vellmar::figure;
using engine::ModelAsset;
using engine::Vec3;

// Loads the generated models and the source catalogue once per process through model() and
// catalog(), and lets the tests read those shared copies. The geometry tests work on rest
// positions, sampled poses or triangle centres and compare them with the constants in
// vellmar::figure, so a change on either side shows up here. Names are looked up with an ASSERT in
// several places because the next lines dereference the result. The last test stands apart: it
// runs the generator itself twice and compares the files written.
std::string file(std::string_view resource) { return std::string(CONTENT_DIR) + "/" + std::string(resource); }

// Keeps each loaded model in a function-static map keyed by resource name. References into a
// std::map stay valid as more entries are added, so a test may hold several models at once. A load
// that fails is reported here and its ModelAsset is still cached, so later calls for that name
// return the same object without another attempt.
const ModelAsset& model(std::string_view resource) {
  static std::map<std::string, ModelAsset> cache;
  auto it = cache.find(std::string(resource));
  if (it == cache.end()) {
    ModelAsset m;
    std::string error;
    EXPECT_TRUE(engine::load_model(file(resource), m, &error)) << error;
    it = cache.emplace(std::string(resource), std::move(m)).first;
  }
  return it->second;
}

// The lambda runs on the first call only, so the JSON is read and parsed once. It reads from
// SOURCE_CONTENT_DIR, whereas model() reads from CONTENT_DIR: the catalogue is an input and the
// models are output.
const f::WardrobeCatalog& catalog() {
  static f::WardrobeCatalog c = [] {
    std::ifstream in(std::string(SOURCE_CONTENT_DIR) + "/" + std::string(f::WARDROBE_CATALOG));
    std::stringstream s;
    s << in.rdbuf();
    f::WardrobeCatalog out;
    std::string error;
    EXPECT_TRUE(f::read_wardrobe(nlohmann::json::parse(s.str()), out, &error)) << error;
    return out;
  }();
  return c;
}

float dist(Vec3 a, Vec3 b) { return engine::length(a - b); }

// A humanoid mesh: skinned to the figure's skeleton, with triangles, inside the figure's box.
void expect_humanoid(const ModelAsset& m, const std::string& name) {
  // The ASSERT leaves this helper only, so the calling test goes on to its next name. The name is
  // streamed into each check because one test calls this for many meshes.
  const engine::ModelMesh* mesh = m.mesh(name);
  ASSERT_NE(mesh, nullptr) << name;
  EXPECT_GE(mesh->skin, 0) << name;
  EXPECT_GT(engine::triangle_count(mesh->data), 20u) << name;
  // One joint entry per vertex: a shorter joints array would leave some vertices without bones.
  EXPECT_EQ(mesh->data.joints.size(), mesh->data.positions.size()) << name;
  const auto box = engine::mesh_bounds(mesh->data);
  // The box is in model units with the feet near y = 0. The limit of 1.7 leaves room above
  // f::HEIGHT for hats and high hair, and 0.9 to either side holds the arms at rest.
  EXPECT_GT(box.min.y, -0.01f) << name;
  EXPECT_LT(box.max.y, 1.7f) << name;
  EXPECT_LT(std::max(std::fabs(box.min.x), std::fabs(box.max.x)), 0.9f) << name;
}

TEST(FigureContent, EveryCatalogPartIsAHumanoidMesh) {
  const ModelAsset& m = model(f::WARDROBE_MODEL);
  for (std::string_view n : {f::BODY, f::EARS, f::FACE, f::LIDS, f::EYES}) expect_humanoid(m, std::string(n));
  EXPECT_EQ(m.mesh(f::BODY)->data.surfaces.size(), 1u);
  for (const auto& h : catalog().hair) {
    expect_humanoid(m, h.id);
    // The covered variant swaps HAIR_PREFIX for COVERED_PREFIX and keeps the rest of the id.
    // build_hair names its part by the same rule, so the two must change together.
    expect_humanoid(m, std::string(f::COVERED_PREFIX) + h.id.substr(f::HAIR_PREFIX.size()));
  }
  for (const auto& o : catalog().outfits)
    if (o.id != f::HOOD_OUTFIT_ID) expect_humanoid(m, o.id);
  for (const auto& id : catalog().headwear)
    if (!id.empty()) expect_humanoid(m, id);
  for (const auto& id : catalog().brow_ids()) expect_humanoid(m, id);
  // The hooded outfit is absent from the wardrobe model on purpose: its mesh is read from
  // HOOD_MODEL in the next test, and the outfit loop above skips its id.
  EXPECT_EQ(m.mesh(f::HOOD_OUTFIT_ID), nullptr);
  for (std::string_view b : f::BONES) EXPECT_GE(m.skeleton->find(b), 0) << b;
  // With every listed bone found above, an equal count also rules out extra bones in the file.
  EXPECT_EQ(m.skeleton->size(), f::BONES.size());
}

TEST(FigureContent, TheHoodBindsOnlyBodyBonesAndEachFaceMeshHasItsEightShapes) {
  const ModelAsset& hood = model(f::HOOD_MODEL);
  const engine::ModelMesh* mesh = hood.mesh(f::HOOD_MESH);
  ASSERT_NE(mesh, nullptr);
  ASSERT_GE(mesh->skin, 0);
  const ModelAsset& body = model(f::WARDROBE_MODEL);
  // The skin's joints are indices into the hood's own skeleton, so they are matched to the body by
  // bone name and not by number.
  for (int j : hood.skins[static_cast<std::size_t>(mesh->skin)].joints) {
    ASSERT_GE(j, 0);
    EXPECT_GE(body.skeleton->find(hood.skeleton->bone(j).name), 0) << hood.skeleton->bone(j).name;
  }
  for (std::string_view face : f::FACE_MESHES) {
    const auto& shapes = body.mesh(face)->data.blend_shapes;
    ASSERT_EQ(shapes.size(), f::FACE_SHAPES.size()) << face;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      EXPECT_EQ(shapes[i].name, f::FACE_SHAPES[i]) << face;
      float moved = 0;
      for (const Vec3& d : shapes[i].positions) moved = std::max(moved, engine::length(d));
      // Only the first four shapes must move some vertex by more than half a millimetre if a unit
      // is a metre; the others are checked for name and order alone.
      if (i < 4) {
        EXPECT_GT(moved, 0.0005f) << face << " " << shapes[i].name;
      }
    }
  }
  const ModelAsset& grip = model(f::MIRROR_GRIP_BODY);
  ASSERT_NE(grip.mesh(f::MIRROR_GRIP_MESH), nullptr);
  ASSERT_FALSE(grip.mesh(f::MIRROR_GRIP_MESH)->data.blend_shapes.empty());
  EXPECT_EQ(grip.mesh(f::MIRROR_GRIP_MESH)->data.blend_shapes[0].name, f::GRIP_SHAPE);
  EXPECT_NE(model(f::GUIDE_LOCKS).mesh(f::GUIDE_LOCKS_MESH), nullptr);
  EXPECT_NE(model(f::GUIDE_LEDGER).mesh(f::GUIDE_LEDGER_MESH), nullptr);
}

TEST(FigureContent, ClipsMarkersStridesAndCombatLengths) {
  const auto& gaits = *model(f::GAITS).clips;
  // Stops the test when a clip is absent, since the at() calls below would throw for a missing
  // key.
  for (std::string_view n : f::GAIT_CLIPS) ASSERT_TRUE(gaits.count(std::string(n))) << n;
  for (std::string_view n : {f::WALK, f::RUN}) EXPECT_GT(gaits.at(std::string(n))->meta(f::STRIDE_KEY), 0.1) << n;
  const auto& motions = *model(f::MOTIONS).clips;
  for (std::string_view n : f::MOTION_CLIPS) ASSERT_TRUE(motions.count(std::string(n))) << n;
  for (const auto& [name, clip] : motions)
    for (const auto& mk : clip->markers) {
      // A marker outside 0 to the clip's length would lie at a time that playback of the clip does
      // not reach.
      EXPECT_GE(mk.time, 0.0f) << name;
      EXPECT_LE(mk.time, clip->length) << name;
    }
  EXPECT_GE(motions.at("BuildHammer")->marker_time(f::CONTACT_MARKER), 0.0f);
  const auto& pick = *motions.at("PickUp");
  EXPECT_GE(pick.marker_time(f::LIFT_MARKER), 0.0f);
  // The lift must come before the hold point, which is a fraction of the clip. If PICKUP_HOLD were
  // 0.5, a clip of 2 seconds would need its lift before 1 second.
  EXPECT_LT(pick.marker_time(f::LIFT_MARKER), f::PICKUP_HOLD * pick.length);
  // Game code keeps these lengths as constants of its own, so retiming a clip means changing the
  // matching constant too.
  EXPECT_NEAR(motions.at("SwordSlash")->length, vellmar::Motions::SWORD_SLASH_SECONDS, 1e-5);
  EXPECT_NEAR(motions.at("BowShoot")->length, vellmar::Motions::BOW_SHOOT_SECONDS, 1e-5);
  EXPECT_NEAR(motions.at("Hit")->length, vellmar::Motions::HIT_SECONDS, 1e-5);
}

TEST(FigureContent, TheCombatLibraryHasEveryClipTheExpeditionPlaysOnTheFigureRig) {
  const auto& asset = model(f::COMBAT_MOTIONS);
  for (const char* n : {"SwordIdle", "Slash1", "Slash2", "Slash3", "DashStrike", "BowDraw", "BowHold",
                        "BowRelease", "DodgeRoll", "HitReact"}) {
    ASSERT_TRUE(asset.clips->count(n)) << n;
    const engine::Clip& clip = *asset.clips->at(n);
    EXPECT_GT(clip.length, 0.1f) << n;
    // Every track drives a bone the figure has, so the clips pose the village's figures.
    for (const auto& t : clip.tracks) EXPECT_GE(model(f::MOTIONS).skeleton->find(t.bone), 0) << n << " " << t.bone;
  }
}

TEST(FigureContent, GaitsPlantOneFootEachHalfCycleWithoutSliding) {
  const ModelAsset& g = model(f::GAITS);
  for (std::string_view name : {f::WALK, f::RUN}) {
    const engine::Clip& clip = *g.clips->at(std::string(name));
    // Distance the body covers in one full cycle. The clip itself stays in place, so the test adds
    // this travel back further down.
    const float stride = static_cast<float>(clip.meta(f::STRIDE_KEY));
    const auto bones = engine::bind_tracks(clip, *g.skeleton);
    const int left = g.skeleton->find("LeftFoot"), right = g.skeleton->find("RightFoot");
    for (int half = 0; half < 2; ++half) {
      const int support = half == 0 ? left : right, swing = half == 0 ? right : left;
      float lo = 1e9f, hi = -1e9f;
      // Samples run from 1 to 9 tenths of each half and leave out the ends, where the feet change
      // roles. With a length of 1, the first half is sampled from 0.05 to 0.45 and the second from
      // 0.55 to 0.95.
      for (int i = 1; i < 10; ++i) {
        const float t = clip.length * (static_cast<float>(half) + static_cast<float>(i) / 10.0f) * 0.5f;
        engine::Pose p(*g.skeleton);
        engine::sample_clip(clip, t, bones, p.locals());
        // The supporting foot is the lower one, and stands still on the ground as the body
        // moves forward by the stride over the cycle.
        EXPECT_LE(p.origin(support).y, p.origin(swing).y + 1e-4f) << name << " " << t;
        // Undoes the in-place motion: a planted foot slides back in the clip exactly as fast as
        // the body would advance, so this sum should stay constant while the foot bears weight.
        const float ground_z = p.origin(support).z + stride * t / clip.length;
        lo = std::min(lo, ground_z);
        hi = std::max(hi, ground_z);
      }
      // The spread over the nine samples is the slide of the foot, allowed up to 0.01 units.
      EXPECT_LT(hi - lo, 0.01f) << name << " half " << half;
    }
  }
}

TEST(FigureContent, RestWristsHandAxesAndPalmsKeepTheContract) {
  const auto& s = *model(f::WARDROBE_MODEL).skeleton;
  for (const float side : {1.0f, -1.0f}) {
    const auto& hand = s.rest_global(s.find(side > 0 ? "LeftHand" : "RightHand"));
    // The shared constants describe the left side, so the right hand is compared with x negated; y
    // and z are the same for both.
    const Vec3 wrist{f::REST_WRIST.x * side, f::REST_WRIST.y, f::REST_WRIST.z};
    EXPECT_LT(dist(hand.translation, wrist), 0.01f);
    // Rotating local +y gives the hand axis and local +z the palm, as rest_skeleton promises.
    // Props and grips that rely on these axes would turn if the rest rotation changed.
    EXPECT_LT(dist(engine::rotate(hand.rotation, {0, 1, 0}), {f::HAND_AXIS.x * side, f::HAND_AXIS.y, f::HAND_AXIS.z}), 0.01f);
    EXPECT_LT(dist(engine::rotate(hand.rotation, {0, 0, 1}), {f::PALM.x * side, f::PALM.y, f::PALM.z}), 0.01f);
  }
  // Pins the shared constants themselves, apart from any mesh, so an edit to them fails here
  // first.
  EXPECT_NEAR(f::HEIGHT, 1.4891f, 1e-4f);
  EXPECT_NEAR(f::EYES_POINT.y, 1.170f, 1e-3f);
  EXPECT_NEAR(f::EYES_POINT.z, 0.220f, 1e-3f);
  const auto box = engine::mesh_bounds(model(f::WARDROBE_MODEL).mesh(f::BODY)->data);
  EXPECT_LT(box.max.y, f::HEIGHT);
  EXPECT_GT(box.max.y, 1.4f);
}

TEST(FigureContent, TheBodySplitGivesTwoHandsAndANeckOpening) {
  const auto& d = model(f::WARDROBE_MODEL).mesh(f::BODY)->data;
  int neck = 0;
  std::vector<Vec3> hand_points[2];
  for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
    // A triangle is sorted by its centre, so one that straddles the border goes wholly to one
    // side.
    const Vec3 c = (d.positions[d.indices[t]] + d.positions[d.indices[t + 1]] + d.positions[d.indices[t + 2]]) * (1.0f / 3);
    if (f::in_neck_opening({c.x, c.y, c.z})) ++neck;
    if (!f::in_hand({c.x, c.y, c.z})) continue;
    // Slot 0 is the left hand, on +x. Corners are stored for each triangle, so vertices that are
    // shared count more than once: passing the limit of 60 below takes at least 21 triangles.
    for (int k = 0; k < 3; ++k) hand_points[c.x > 0 ? 0 : 1].push_back(d.positions[d.indices[t + static_cast<std::size_t>(k)]]);
  }
  EXPECT_GT(neck, 0);
  for (int side = 0; side < 2; ++side) {
    const Vec3 wrist{f::REST_WRIST.x * (side == 0 ? 1.0f : -1.0f), f::REST_WRIST.y, f::REST_WRIST.z};
    ASSERT_GT(hand_points[side].size(), 60u) << side;
    // One hand: everything kept lies around the wrist, nothing of the forearm or the body.
    for (const Vec3& p : hand_points[side]) EXPECT_LT(dist(p, wrist), 0.12f);
  }
}

// Two-bone reach from the rest pose: the wrist's distance to the target after solving.
float solve_miss(const engine::Skeleton& s, int side, Vec3 target, Vec3 pole) {
  const std::string pre = side > 0 ? "Left" : "Right";
  engine::Pose p(s);
  const int up = s.find(pre + "UpperArm"), lo = s.find(pre + "LowerArm"), hand = s.find(pre + "Hand");
  const Vec3 sh = p.origin(up), el = p.origin(lo), wr = p.origin(hand);
  const float a = dist(sh, el), b = dist(el, wr);
  // Keeps the distance strictly between the folded and the stretched arm, so the triangle never
  // collapses. A target out of reach is therefore not an error here but shows as a larger returned
  // miss.
  const float d = std::clamp(dist(sh, target), std::fabs(a - b) + 0.001f, a + b - 0.001f);
  const Vec3 dir = engine::normalize(target - sh);
  // The part of the pole at right angles to the reach decides which way the elbow bends. The pole
  // must not be parallel to the reach, or nothing is left to normalize.
  const Vec3 side_axis = engine::normalize(pole - dir * engine::dot(pole, dir));
  // Law of cosines for the angle at the shoulder. With a, b and d all 0.2 it gives 0.5, so the
  // elbow lies 0.1 along the reach and about 0.173 to the side.
  const float ca = (a * a + d * d - b * b) / (2 * a * d);
  const Vec3 knee = sh + dir * (a * ca) + side_axis * (a * std::sqrt(std::max(0.0f, 1 - ca * ca)));
  // The upper arm turns first. The next line reads the elbow and wrist again, because this tilt
  // has moved both.
  p.tilt(up, engine::shortest_arc(el - sh, knee - sh));
  p.tilt(lo, engine::shortest_arc(p.origin(hand) - p.origin(lo), sh + dir * d - p.origin(lo)));
  return dist(p.origin(hand), target);
}

TEST(FigureContent, StoryAndShowroomTargetsLieWithinTheArmsReach) {
  const auto& s = *model(f::WARDROBE_MODEL).skeleton;
  const Vec3 l_up = s.rest_global(s.find("LeftUpperArm")).translation, r_up = s.rest_global(s.find("RightUpperArm")).translation;
  // Full arm length measured on the left arm and used for both sides.
  const float span = dist(l_up, s.rest_global(s.find("LeftLowerArm")).translation) +
                     dist(s.rest_global(s.find("LeftLowerArm")).translation, s.rest_global(s.find("LeftHand")).translation);
  const Vec3 middle = (l_up + r_up) * 0.5f;
  const float pelvis = s.rest_global(s.find("Hips")).translation.y;
  struct Case {
    const char* what;
    int side;
    Vec3 target, pole;
  };
  std::vector<Case> cases;
  for (int side : {1, -1}) {
    const float sf = static_cast<float>(side);
    cases.push_back({"salute", side, {0.048f * sf, 0.88f, 0.34f}, {sf, -0.35f, 0.2f}});
    cases.push_back({"letter", side, {0.13f * sf, 0.71f, 0.28f}, {sf, -0.6f, 0}});
    // A height 39 percent of the way from the pelvis to the shoulders, so the target follows the
    // skeleton's proportions. Subtracting middle.y below makes it an offset from the shoulder
    // midpoint.
    const float hip_line = pelvis + 0.39f * (middle.y - pelvis);
    cases.push_back({"hips", side, middle + Vec3{sf * 0.63f * span, hip_line - middle.y, 0.16f * span}, {sf, 0.16f, -0.19f}});
  }
  // The two ends and the middle of the wave, at x = 0.248, 0.31 and 0.372, for the left arm alone.
  for (float phase : {-1.0f, 0.0f, 1.0f}) cases.push_back({"wave", 1, {0.31f + 0.062f * phase, 1.12f, 0.15f}, {1, 0.4f, 0}});
  for (const Case& c : cases) {
    const Vec3 shoulder = c.side > 0 ? l_up : r_up;
    // The margin of 0.002 is wider than the 0.001 that solve_miss trims from full stretch, so its
    // upper clamp does not cause a miss.
    EXPECT_LT(dist(shoulder, c.target), span - 0.002f) << c.what << " " << c.side;
    EXPECT_LT(solve_miss(s, c.side, c.target, c.pole), 0.003f) << c.what << " " << c.side;
  }
}

TEST(FigureContent, TheCrowdBakeHasEveryKeyAtBothTiersAndConsistentTables) {
  const ModelAsset& bake = model(f::CROWD_BAKE);
  std::set<std::string> keys;
  for (const auto& m : bake.meshes) keys.insert(m.name);
  const auto& cat = catalog();
  std::vector<std::string> both;
  for (int e = 0; e < cat.eyes; ++e) both.push_back(std::string(f::BASE_KEY) + std::to_string(e));
  for (const auto& h : cat.hair) {
    // Uncovered hair is required at tier 0 only; its covered variant joins the list that must
    // exist at both tiers.
    EXPECT_TRUE(keys.count(h.id + "/0")) << h.id;
    both.push_back(std::string(f::COVERED_PREFIX) + h.id.substr(f::HAIR_PREFIX.size()));
  }
  for (const auto& o : cat.outfits) both.push_back(o.id);
  for (const auto& b : cat.brow_ids()) both.push_back(b);
  for (const auto& h : cat.headwear)
    if (!h.empty()) both.push_back(h);
  for (const auto& k : both) {
    ASSERT_TRUE(keys.count(k + "/0") && keys.count(k + "/1")) << k;
    const auto t0 = engine::triangle_count(bake.mesh(k + "/0")->data), t1 = engine::triangle_count(bake.mesh(k + "/1")->data);
    // The far tier must have between a tenth and 45 percent of the near one's triangles: for 1000
    // near, from 101 to 449. The lower bound catches a mesh thinned to almost nothing.
    EXPECT_LT(static_cast<float>(t1), 0.45f * static_cast<float>(t0)) << k;
    EXPECT_GT(static_cast<float>(t1), 0.1f * static_cast<float>(t0)) << k;
  }
  const auto extras = nlohmann::json::parse(bake.extras_json);
  const int rows = extras["poses"]["rows"].get<int>();
  EXPECT_GT(rows, 0);
  for (std::string_view clip : f::CROWD_CLIPS) {
    ASSERT_TRUE(extras["clips"].contains(std::string(clip))) << clip;
    const auto& c = extras["clips"][std::string(clip)];
    EXPECT_GE(c[0].get<int>(), 0);
    // The first two numbers are a start row and a row count within the pose table. A clip that
    // starts at row 40 with 20 rows needs a table of at least 60.
    EXPECT_LE(c[0].get<int>() + c[1].get<int>(), rows) << clip;
    EXPECT_GT(c[2].get<double>(), 0.0);
  }
  ASSERT_EQ(extras["outfits"].size(), cat.outfits.size());
  // Order counts as well as content: entry i must be outfit i of the catalogue.
  for (std::size_t i = 0; i < cat.outfits.size(); ++i) EXPECT_EQ(extras["outfits"][i], cat.outfits[i].id);
  EXPECT_EQ(extras["dyes"]["rows"].get<int>(), static_cast<int>(cat.outfits.size()) * f::DYE_ROWS_PER_OUTFIT);
  EXPECT_EQ(extras["grips"]["rows"].get<int>(), rows);
  EXPECT_EQ(extras["bones"].size(), f::BONES.size());
}

// Maps each regular file's path, relative to root, to its raw bytes. Relative keys let two trees
// in different directories be compared, and binary mode keeps the bytes unchanged.
std::map<std::string, std::string> read_tree(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out[std::filesystem::relative(e.path(), root).string()] = s.str();
  }
  return out;
}

TEST(FigureContent, TwoRunsWriteIdenticalBytes) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // output.
  const auto base = std::filesystem::temp_directory_path() / ("figure_content_" + std::to_string(::getpid()));
  std::map<std::string, std::string> runs[2];
  for (int i = 0; i < 2; ++i) {
    const auto dir = base / std::to_string(i);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string("'") + GENERATOR + "' '" + SOURCE_CONTENT_DIR + "' '" + dir.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    runs[i] = read_tree(dir.string());
  }
  std::filesystem::remove_all(base);
  // Guards against a hollow pass, since two empty trees would also be equal.
  EXPECT_GE(runs[0].size(), 13u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  // Plain comparison inside EXPECT_TRUE keeps whole binary files out of the failure message, which
  // names just the file.
  for (const auto& [name, bytes] : runs[0]) EXPECT_TRUE(runs[1][name] == bytes) << name;
}

}  // namespace
