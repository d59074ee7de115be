// Every name and measure the humanoid figure's files share: bones, blend shapes, meshes, clips,
// markers, files and the rig's proportions, so the generator, the actor and the crowd agree.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vellmar::figure {

// ---- Files (resource paths; the build's content folder holds them) ---------------------------
inline constexpr std::string_view WORKSHOP_DIR = "assets/vellmar/people/workshop/";
inline constexpr std::string_view WARDROBE_MODEL = "assets/vellmar/people/workshop/three_head_wardrobe.glb";
inline constexpr std::string_view HOOD_MODEL = "assets/vellmar/people/workshop/hooded_outfit.glb";
inline constexpr std::string_view HOOD_BACK_PRINT = "assets/vellmar/people/workshop/hood_back_print.png";
inline constexpr std::string_view MOTIONS = "assets/vellmar/people/workshop/vellmar_motions.glb";
// The expedition's fighting clips (the sword, the bow, the dodge, the hurt), added to a figure as
// the library "combat".
inline constexpr std::string_view COMBAT_MOTIONS = "assets/vellmar/people/workshop/vellmar_combat_motions.glb";
inline constexpr std::string_view GAITS = "assets/vellmar/people/workshop/pioneer_gaits.glb";
inline constexpr std::string_view GUIDE_LOCKS = "assets/vellmar/people/workshop/duvivo_locks.glb";
inline constexpr std::string_view GUIDE_LEDGER = "assets/vellmar/people/workshop/duvivo_ledger.glb";
inline constexpr std::string_view MIRROR_GRIP_BODY = "assets/vellmar/people/workshop/body_mirror_grip.glb";
inline constexpr std::string_view MOUTH_ATLAS = "assets/vellmar/people/workshop/wardrobe_mouths.png";
inline constexpr std::string_view CROWD_BAKE = "assets/vellmar/people/workshop/village_crowd.glb";
inline constexpr std::string_view WARDROBE_CATALOG = "assets/vellmar/people/workshop/wardrobe.json";
// Iris pictures for iris 1..3 (the ".svg" names; the build writes the PNG beside them).
inline constexpr std::array<std::string_view, 3> IRIS_PICTURES = {
    "assets/vellmar/people/workshop/iris_ripple.svg",
    "assets/vellmar/people/workshop/iris_ring.svg",
    "assets/vellmar/people/workshop/iris_star.svg",
};

// ---- Bones ---------------------------------------------------------------------------------
inline constexpr std::string_view HIPS = "Hips", SPINE = "Spine", CHEST = "Chest", NECK = "Neck",
                                  HEAD = "Head";
inline constexpr std::string_view LEFT = "Left", RIGHT = "Right";
// The limb bones of one side, after the "Left" or "Right" prefix, root first.
inline constexpr std::array<std::string_view, 8> SIDE_BONES = {
    "Shoulder", "UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot", "Toes"};
// Every bone in skeleton order (parents before children).
inline constexpr std::array<std::string_view, 21> BONES = {
    "Hips",         "Spine",         "Chest",         "Neck",          "Head",
    "LeftShoulder", "LeftUpperArm",  "LeftLowerArm",  "LeftHand",      "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",  "LeftLowerLeg",
    "LeftFoot",     "LeftToes",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
    "RightToes"};
// The parent of each bone of BONES by index (-1 for the root).
inline constexpr std::array<int, 21> BONE_PARENTS = {-1, 0, 1, 2,  3,  2,  5,  6,  7,  2, 9,
                                                     10, 11, 0, 13, 14, 15, 0, 17, 18, 19};

// ---- Proportions (model units: y up, the figure faces +z, its left is +x) --------------------
// The figure is modelled 2.0 tall; its head region (above HEAD_PIVOT's height) is scaled about
// HEAD_PIVOT by HEAD_SCALE, which makes it three heads tall.
struct Point {
  float x, y, z;
};
inline constexpr float MODEL_HEIGHT = 2.0f;
inline constexpr Point HEAD_PIVOT = {0.0f, 1.025f, 0.043f};
inline constexpr Point HEAD_SCALE = {0.577f, 0.476f, 0.577f};
inline constexpr float HEIGHT = 1.025f + (2.0f - 1.025f) * 0.476f;  // 1.4891
inline constexpr float HEIGHT_RATIO = HEIGHT / 2.0f;
inline constexpr float WORLD_SCALE = 0.49f / HEIGHT;
inline constexpr float TORSO_HEIGHT = 1.05f;
// The point of the figure where the unscaled head modelling had `p`.
constexpr Point head_point(Point p) {
  return {HEAD_PIVOT.x + (p.x - HEAD_PIVOT.x) * HEAD_SCALE.x,
          HEAD_PIVOT.y + (p.y - HEAD_PIVOT.y) * HEAD_SCALE.y,
          HEAD_PIVOT.z + (p.z - HEAD_PIVOT.z) * HEAD_SCALE.z};
}
// Between the eyes: head_point (0, 1.33, 0.35).
inline constexpr Point EYES_POINT = head_point({0.0f, 1.33f, 0.35f});

// The rest pose of the left side (the right mirrors x): where the wrist is, the hand's length
// axis (the Hand bone's local +y at rest) and its palm normal (the Hand bone's local +z).
inline constexpr Point REST_WRIST = {0.300f, 0.662f, 0.046f};
inline constexpr Point HAND_AXIS = {0.948f, -0.317f, -0.021f};
inline constexpr Point PALM = {-0.3f, -0.873f, -0.385f};
// The torso between these heights; body gear is modelled around it.
inline constexpr float CHEST_BOTTOM = 0.548f, CHEST_TOP = 0.98f;

// The body's split by triangle centre: the neck opening a collar leaves bare, and the hands.
inline constexpr float NECK_Y = 0.955f, NECK_HALF_WIDTH = 0.105f;
inline constexpr float COLLAR_Y = 0.89f, COLLAR_HALF_WIDTH = 0.075f, COLLAR_FRONT_Z = 0.075f;
inline constexpr float HAND_MIN_X = 0.233f, HAND_MIN_Y = 0.52f, HAND_MAX_Y = 0.755f;
constexpr bool in_neck_opening(Point c) {
  const float ax = c.x < 0 ? -c.x : c.x;
  return (c.y > NECK_Y && ax < NECK_HALF_WIDTH) ||
         (c.y > COLLAR_Y && ax < COLLAR_HALF_WIDTH && c.z > COLLAR_FRONT_Z);
}
constexpr bool in_hand(Point c) {
  const float ax = c.x < 0 ? -c.x : c.x;
  if ((ax - 0.3f) * 0.53f + (0.662f - c.y) * 0.85f < -0.012f) return false;
  return ax > HAND_MIN_X && c.y > HAND_MIN_Y && c.y < HAND_MAX_Y;
}

// ---- Meshes and parts ----------------------------------------------------------------------
inline constexpr std::string_view BODY = "Body", EARS = "Ears", FACE = "Face", LIDS = "Lids",
                                  EYES = "Eyes";
inline constexpr std::array<std::string_view, 3> FACE_MESHES = {FACE, LIDS, EYES};
inline constexpr std::string_view HOOD_MESH = "HoodThreeHead";
inline constexpr std::string_view HOOD_OUTFIT_ID = "Outfit_M03";
inline constexpr std::string_view HAIR_PREFIX = "Hair_", COVERED_PREFIX = "Covered_",
                                  OUTFIT_PREFIX = "Outfit_", HEADWEAR_PREFIX = "Headwear_",
                                  BROW_PREFIX = "Brow_";
inline constexpr std::string_view BROW_FORMAT = "Brow_%02d";  // brows index + 1
inline constexpr std::string_view GUIDE_LOCKS_MESH = "HairTie", GUIDE_LEDGER_MESH = "VillageLedger";
inline constexpr std::string_view MIRROR_GRIP_MESH = "Body";

// Blend shapes on each face mesh, in this order.
inline constexpr std::array<std::string_view, 8> FACE_SHAPES = {
    "Phoenix",        "Round",         "BlinkLeft",    "BlinkRight",
    "UnphoenixLeft",  "UnphoenixRight", "UnroundLeft", "UnroundRight"};
// The eye shapes of `eyes` 1 and 2 (0 is the plain eye).
inline constexpr std::array<std::string_view, 2> EYE_SHAPES = {"Phoenix", "Round"};
// The gripping body's blend shape 0.
inline constexpr std::string_view GRIP_SHAPE = "GripLeft";

// The authored colours (`COLOR_BASE`): dye ratios are taken against them.
inline constexpr std::uint32_t SKIN_BASE = 0xf8d9c8, HAIR_BASE = 0x493833, BROW_BASE = 0x53382e,
                               IRIS_BASE = 0xa56d53;
inline constexpr std::uint32_t EYE_WHITE = 0xf6f1e8, LASH_COLOR = 0x2e2220;

// Material kinds of the figure's surfaces (`Palette`'s Surface).
enum class Surface : std::uint8_t { TEXTILE = 0, SKIN = 1, HAIR = 2, INK = 3, HEADWEAR = 4, LASH = 5 };
// Cloth channels, in the dye order; a cloth vertex is coloured with its palette-0 colour.
inline constexpr std::array<std::string_view, 4> CLOTH_CHANNELS = {"main", "secondary", "trim",
                                                                   "accent"};
// The per-vertex surface code of the model files (attribute "_SURFACE") and of the crowd's
// vertices: cloth channel c is c / 4 (0, 0.25, 0.5, 0.75); the other kinds are whole numbers.
namespace surface_code {
inline constexpr float SKIN = 1, HAIR = 2, INK = 3, HEADWEAR = 4, LASH = 5, PROP = 6,
                       EYE_WHITE = 7, IRIS = 8;
constexpr float cloth(int channel) { return static_cast<float>(channel) * 0.25f; }
}  // namespace surface_code
inline constexpr std::string_view SURFACE_ATTRIBUTE = "_SURFACE";

// Mouth frames of the face texture (`mouth_frame` 0..3), side by side in the mouth atlas.
inline constexpr std::array<std::string_view, 4> MOUTHS = {"rest", "smile", "speak", "surprise"};
inline constexpr int MOUTH_FRAME_SIZE = 128;

// ---- Clips ---------------------------------------------------------------------------------
inline constexpr std::string_view IDLE = "Idle", WALK = "Walk", RUN = "Run";
inline constexpr std::array<std::string_view, 3> GAIT_CLIPS = {IDLE, WALK, RUN};
inline constexpr std::array<std::string_view, 11> MOTION_CLIPS = {
    "BuildHammer", "SwordSlash", "BowShoot", "Hit",    "PickUp", "SetDown",
    "CarryWalk",   "Hoe",        "SitEat",   "Talk",   "Sit"};
// The clips of MOTIONS that the crowd and the previews play as "work/<clip>".
inline constexpr std::array<std::string_view, 8> WORK_CLIPS = {
    "BuildHammer", "SwordSlash", "BowShoot", "Hit", "PickUp", "SetDown", "CarryWalk", "Hoe"};
inline constexpr std::string_view WORK_LIBRARY = "work", TRAVEL_LIBRARY = "travel";
inline constexpr std::string_view CONTACT_MARKER = "Contact";     // in BuildHammer and Hoe: the strike
inline constexpr std::string_view STRIKE_MARKER = "Strike";       // in SwordSlash: the blow lands
inline constexpr std::string_view LIFT_MARKER = "握稳起箱";        // in PickUp: the box is held
inline constexpr float PICKUP_HOLD = 0.61f;                      // PickUp stops here (fraction)
// Combat clip lengths in seconds (the puppets time their blows by them).
inline constexpr float SWORD_SLASH_SECONDS = 0.9f, BOW_SHOOT_SECONDS = 1.1f, HIT_SECONDS = 0.5f;
// The playback speed of a combat clip, for every figure and the crowd alike.
inline constexpr double HIT_RATE = 1.5, COMBAT_RATE = 1.62;
constexpr double combat_rate(std::string_view clip) { return clip == "Hit" ? HIT_RATE : COMBAT_RATE; }
// The animation extras: "markers" (name -> seconds) and the gaits' stride.
inline constexpr std::string_view MARKERS_KEY = "markers";
inline constexpr std::string_view STRIDE_KEY = "stride_model_units";

// ---- Gait pace (cells a second) ------------------------------------------------------------
inline constexpr float WALK_PACE = 0.88f, RUN_PACE = 0.88f * 1.05f / 0.52f;
inline constexpr float WALK_PLAYBACK = 0.88f, RUN_PLAYBACK = 0.95f;
// The playback speed at which a gait's feet keep pace with the ground.
constexpr float cadence(bool running, float clip_seconds, float stride, float scale) {
  return (running ? RUN_PLAYBACK : WALK_PLAYBACK) * (running ? RUN_PACE : WALK_PACE) *
         clip_seconds / (stride * scale);
}

// ---- Crowd bake ----------------------------------------------------------------------------
// Part keys of the baked library take "/0" (detailed) or "/1" (coarse, about a quarter of the
// triangles); "Base<eyes>" is the body with the head of that eye shape.
inline constexpr std::string_view BASE_KEY = "Base";
inline constexpr std::array<std::string_view, 13> CROWD_CLIPS = {
    "Idle",          "travel/Walk", "work/CarryWalk", "work/BuildHammer", "work/SwordSlash",
    "work/PickUp",   "work/SetDown", "work/Hoe",      "work/BowShoot",    "work/Hit",
    "SitEat",        "Talk",        "Sit"};
inline constexpr int DYE_ROWS_PER_OUTFIT = 6;
// The seated clips ("SitEat", "Sit") lower the hips this far (model units); the stool a seated
// crowd member sits on stands this high.
inline constexpr float SEAT_DROP = 0.2f, STOOL_HEIGHT = 0.2f;
inline constexpr int CROWD_FRAMES_PER_SECOND = 24;
// `poses`: one row per baked frame; each bone takes 12 floats (the first three rows of its
// skinning matrix, bind pose included) in BONES order.
inline constexpr int POSE_FLOATS_PER_BONE = 12;

}  // namespace vellmar::figure
