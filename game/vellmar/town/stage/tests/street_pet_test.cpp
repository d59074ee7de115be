// The street pets over their real models: the daily coats by slot and the shared coat cache, the
// interaction pick with and without a pointer, wandering's refused spots and capped steps, and
// the greeting's close-up and stroke on the dialogue's own timeline; then the town's six pets
// roaming a whole day on the town's walk test.
#include "game/vellmar/town/stage/street_pet.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/actor/small_poses.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_pets.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_walk.hpp"
#include "game/vellmar/ui/kit/action_dialogue.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::Color;

// Checks street pets by building real ones in a bare engine world, driving them by hand and
// reading back their materials, positions, clips and dialogue. Three levels of set-up build on
// each other: pets made on a flat, open ground; one cat in a scene tree with a dialogue, a camera
// and a player who is just a point and a yaw; and a started town with its own six pets. Time
// passes only in the steps a test takes, through roam, animate or tree frames. Expected distances
// and durations are worked out from the class's constants, so retuning a pet shifts many of them
// along with it.
struct PetTest : ::testing::Test {
  engine::World world;
  std::function<bool(MapPoint)> open = [](MapPoint) { return true; };

  // The world has to be entered before setup, because setup builds the model there. A null `walk`
  // falls back to `open`, and the ground is level at height 0, so any height measured on the model
  // comes from the model alone.
  std::unique_ptr<StreetPet> make(bool cat, MapPoint home, int slot = 0, std::int64_t day = 1,
                                  std::function<bool(MapPoint)> walk = nullptr) {
    auto pet = std::make_unique<StreetPet>();
    pet->enter(world);
    pet->setup(cat, home, walk ? walk : open, [](MapPoint) { return 0.0; }, slot, day);
    return pet;
  }
  // The painted material of the pet's mesh node named `name`.
  const engine::Material* paint(const StreetPet& pet, const std::string& name) {
    // Takes the first surface of the first mesh that matches. Null stands both for a missing mesh
    // and for one without a painted override, which is why callers assert on it before reading
    // colours.
    for (engine::NodeId id : pet.coat_meshes()) {
      const engine::Node3D* n = world.node(id);
      if (n && n->name == name && !n->surface_overrides.empty())
        return n->surface_overrides[0].get();
    }
    return nullptr;
  }
  // A missing parameter reads as -1, a value no test expects, so a switch that was never set fails
  // a check for 0.0 just as it fails one for 1.0.
  static float param(const engine::Material& m, const std::string& key, int i = 0) {
    const auto at = m.params.find(key);
    return at == m.params.end() ? -1.0f : at->second.v[std::size_t(i)];
  }
};

// Alpha is left out of the comparison, so callers with only three components may fill in any
// fourth value.
void expect_colour(Color got, std::uint32_t rgb, const std::string& why) {
  const Color want = Color::rgb8(rgb);
  EXPECT_NEAR(got.r, want.r, 1e-6) << why;
  EXPECT_NEAR(got.g, want.g, 1e-6) << why;
  EXPECT_NEAR(got.b, want.b, 1e-6) << why;
}

TEST_F(PetTest, TheModelsCarryTheirCoatsBonesClipsAndHeadBetweenTheEars) {
  for (bool cat : {true, false}) {
    auto pet = make(cat, {3, 4});
    ASSERT_NE(pet->model(), 0u) << "the model file loads";
    ASSERT_NE(pet->animator(), nullptr);
    const engine::ClipPlayer& clips = pet->animator()->player();
    EXPECT_TRUE(clips.has(StreetPet::IDLE));
    EXPECT_TRUE(clips.has(StreetPet::WALK));
    // Checks both directions at once: the cat must have the trot and the dog must not.
    EXPECT_EQ(clips.has(StreetPet::TROT), cat);
    EXPECT_EQ(clips.current(), StreetPet::IDLE) << "resting after setup";
    const engine::Skeleton& sk = pet->animator()->skeleton();
    EXPECT_GE(sk.find("Head"), 0);
    // The two models name their ear bones differently, so the lookup depends on the kind of pet.
    EXPECT_GE(sk.find(cat ? "Ear_L" : "Ear1.L"), 0);
    EXPECT_GE(sk.find(cat ? "Ear_R" : "Ear1.R"), 0);
    // The head marker sits on the centre line between the ears, above the head bone for the
    // cat's pricked ears.
    pet->animate(0.0);
    // A map point's y becomes the world's z, so home {3, 4} puts the pet at x 3, z 4. At yaw 0 the
    // head must share the home's x, and its z may fall at most 0.25 short of 4.
    const engine::Vec3 head = engine::translation_of(world.global_transform(pet->head()));
    EXPECT_NEAR(head.x, 3.0f, 1e-3f);
    EXPECT_GT(head.y, 0.05f);
    EXPECT_EQ(pet->walk_speed, cat ? 0.4 * 0.171 : 0.075 * 3.15);
    EXPECT_EQ(pet->name_key, cat ? "PET_CAT_NAME" : "PET_DOG_NAME");
    // Faces +z: the nose lies ahead of the head bone along +z at yaw 0.
    EXPECT_GT(head.z, 3.95f - 0.2f);
  }
}

TEST_F(PetTest, CoatsFollowTheDayAndTheSlot) {
  // The palette is (day - 1 + slot) mod 4. Slot 3 on day 2 gives 4, which wraps to 0. The last two
  // rows go below day 1: slot 1 on day 0 gives 0, and slot 2 on day -5 gives -4, again palette 0.
  struct Case {
    bool cat;
    int slot;
    std::int64_t day;
    int palette;
  } cases[] = {{true, 0, 1, 0}, {true, 0, 2, 1}, {true, 3, 1, 3}, {true, 3, 2, 0},
               {false, 0, 1, 0}, {false, 0, 2, 1}, {false, 3, 1, 3}, {false, 3, 2, 0},
               {true, 1, 0, 0}, {false, 2, -5, 0}};
  for (const Case& c : cases) {
    const std::string why = std::string(c.cat ? "cat" : "dog") + " slot " +
                            std::to_string(c.slot) + " day " + std::to_string(c.day);
    auto pet = make(c.cat, {0, 0}, c.slot, c.day);
    if (c.cat) {
      const engine::Material* coat = paint(*pet, "Cat_Coat");
      ASSERT_NE(coat, nullptr) << why;
      // Cat palette 0 is a special case: recolouring is switched off and the tint is white, so the
      // colours in its palette row are not what the coat is compared with.
      if (c.palette == 0) {
        EXPECT_EQ(param(*coat, "recolor_tabby"), 0.0f) << why << ": the model's own tabby";
        expect_colour(coat->albedo, 0xffffff, why);
      } else {
        EXPECT_EQ(param(*coat, "recolor_tabby"), 1.0f) << why;
        expect_colour(coat->albedo, StreetPet::CAT_PALETTES[std::size_t(c.palette)][0], why);
        // The light colour travels as a plain shader parameter instead of an albedo, so it is
        // rebuilt into a colour here. A missing key makes at() throw, which also fails the test.
        const auto light = coat->params.at("tabby_light");
        expect_colour({light.v[0], light.v[1], light.v[2], 1.0f},
                      StreetPet::CAT_PALETTES[std::size_t(c.palette)][1], why);
      }
      // The eyes do not follow the palette: the same colour and glint are expected for every slot
      // and day.
      const engine::Material* eyes = paint(*pet, "Cat_Eyes");
      ASSERT_NE(eyes, nullptr);
      EXPECT_EQ(param(*eyes, "eye_glint"), 1.0f);
      expect_colour(eyes->albedo, 0x211d19, why);
    } else {
      const engine::Material* main = paint(*pet, "Dog_Coat");
      const engine::Material* light = paint(*pet, "Dog_Light");
      ASSERT_TRUE(main && light) << why;
      expect_colour(main->albedo, StreetPet::DOG_PALETTES[std::size_t(c.palette)][0], why);
      expect_colour(light->albedo, StreetPet::DOG_PALETTES[std::size_t(c.palette)][1], why);
    }
  }
  // Day 1, slot 0: the dog's own brown pair.
  EXPECT_EQ(StreetPet::DOG_PALETTES[0][0], 0xb58550u);
  EXPECT_EQ(StreetPet::DOG_PALETTES[0][1], 0xc7a779u);
}

TEST_F(PetTest, PaintedCoatsAreSharedAndARepeatedDayMakesNothing) {
  auto a = make(false, {0, 0}, 1, 4);
  // The cache is static and shared by every pet in the process, so its size depends on which tests
  // ran earlier. Only the difference from this count means anything, and it is taken after the
  // first pet has already added its own coats.
  const std::size_t before = [] {
    std::size_t n = 0;
    for (const auto& [source, skins] : StreetPet::coats()) n += skins.size();
    return n;
  }();
  // Materials are compared by address throughout this test: equal colours in two separate objects
  // would not count as sharing.
  const engine::Material* worn = paint(*a, "Dog_Coat");
  a->set_coat_day(4);
  EXPECT_EQ(paint(*a, "Dog_Coat"), worn) << "the same day leaves the coat alone";
  // Only slot, day and kind match the first pet; the different home must not matter to the coat.
  auto b = make(false, {5, 5}, 1, 4);
  EXPECT_EQ(paint(*b, "Dog_Coat"), worn) << "a second pet wears the same material";
  std::size_t after = 0;
  for (const auto& [source, skins] : StreetPet::coats()) after += skins.size();
  EXPECT_EQ(after, before);
  // A new day paints once per source and skin, whoever asks first.
  a->set_coat_day(5);
  // For slot 1, day 4 gives palette 0 and day 5 gives palette 1, so the coat must really change.
  // Both pets must then land on the same new material.
  b->set_coat_day(5);
  EXPECT_NE(paint(*a, "Dog_Coat"), worn);
  EXPECT_EQ(paint(*a, "Dog_Coat"), paint(*b, "Dog_Coat"));
}

TEST_F(PetTest, TheTargetIsTheNearestPetStrictlyInReachOnAClearPath) {
  // Blocks a strip 0.2 wide. Path samples are 0.14 apart, so at least one always falls inside it,
  // whichever end the path is walked from.
  std::function<bool(MapPoint)> no_wall = [](MapPoint p) { return !(p.x > 10.2 && p.x < 10.4); };
  auto first = make(true, {0.0, 0.0}, 0, 1, no_wall);
  auto second = make(false, {0.0, 0.0}, 0, 1, no_wall);
  const std::vector<StreetPet*> pets{first.get(), second.get()};
  struct Case {
    // Pets a and b are at indices 0 and 1, and -1 means no target. In the tie, 0.6 is exactly
    // twice 0.3 even in binary floating point, so both distances are truly equal. In the wall case
    // the pet is 0.6 away, inside the 0.78 reach, so only the blocked path can refuse it.
    MapPoint a, b, player;
    int want;
    const char* why;
  } cases[] = {
      {{0.0, 0.0}, {5.0, 5.0}, {0.78, 0.0}, -1, "0.78 exactly is out of reach"},
      {{0.0, 0.0}, {5.0, 5.0}, {0.77, 0.0}, 0, "just inside"},
      {{0.0, 0.0}, {0.6, 0.0}, {0.3, 0.0}, 0, "a tie goes to the first"},
      {{0.0, 0.0}, {0.5, 0.0}, {0.4, 0.0}, 1, "the nearer"},
      {{10.0, 0.0}, {5.0, 5.0}, {10.6, 0.0}, -1, "a wall between"},
  };
  for (const Case& c : cases) {
    first->place(c.a);
    second->place(c.b);
    const engine::Value t = StreetPet::target(pets, c.player);
    if (c.want < 0) {
      EXPECT_TRUE(t.empty()) << c.why;
      continue;
    }
    EXPECT_EQ(engine::get_text(t, "kind"), "pet") << c.why;
    // The id is the pet's index in the list passed in. The default of -1 keeps a missing id from
    // passing as pet 0.
    EXPECT_EQ(engine::get_int(t, "id", -1), c.want) << c.why;
    const std::string label = engine::format(
        engine::tr("PET_GREET"), {engine::tr(pets[std::size_t(c.want)]->name_key)});
    EXPECT_EQ(engine::get_text(t, "text"), label) << c.why;
    EXPECT_EQ(engine::get_text(t, "label"), label) << c.why;
  }
}

TEST_F(PetTest, WithAProjectionOnlyAPetDrawnUnderThePointerIsTaken) {
  auto pet = make(false, {2.0, 2.0});
  // Poses and places the nodes, so that the head's world position read below is current.
  pet->animate(0.0);
  // A side view, 200 pixels a unit.
  const PetProjection project = [](engine::Vec3 p) {
    // Depth is dropped and y is negated, because screen y grows downwards.
    return std::optional<engine::ui::vec2>(engine::ui::vec2{p.x * 200.0f, -p.y * 200.0f});
  };
  const engine::Vec3 centre{2.0f, float(StreetPet::CENTRE_RISE), 2.0f};
  const engine::Vec3 head = engine::translation_of(world.global_transform(pet->head()));
  const engine::ui::vec2 c = *project(centre);
  // The pick circle is 1.7 times the drawn distance from centre to head, with a floor of 10
  // pixels. The assertion below makes sure the floor is not what decides, so the two offsets at
  // 95% and 105% test the size taken from the model.
  const float radius = std::max(10.0f, 1.7f * glm::length(*project(head) - c));
  ASSERT_GT(radius, 10.0f) << "the dog's head is more than a few pixels from its centre";
  const std::vector<StreetPet*> pets{pet.get()};
  // The player stands 0.4 from the pet, well within reach, so in the checks below only the pointer
  // can turn the pet down.
  const MapPoint player{2.4, 2.0};
  EXPECT_FALSE(StreetPet::target(pets, player, project, c).empty());
  EXPECT_FALSE(StreetPet::target(pets, player, project, c + engine::ui::vec2{radius * 0.95f, 0}).empty());
  EXPECT_TRUE(StreetPet::target(pets, player, project, c + engine::ui::vec2{radius * 1.05f, 0}).empty());
  // A pet behind the camera is never under the pointer.
  const PetProjection behind = [](engine::Vec3) { return std::optional<engine::ui::vec2>(); };
  EXPECT_TRUE(StreetPet::target(pets, player, behind, c).empty());
  // Without a projection the pointer plays no part.
  EXPECT_FALSE(StreetPet::target(pets, player, nullptr, {-5000.0f, 0.0f}).empty());
}

TEST_F(PetTest, ASpotWithinTheShortestTripIsRefused) {
  // Only the pet's own small patch is walkable; home lies 0.6 away, so some candidates fall
  // in the patch, all no farther than 0.35 from the pet.
  const MapPoint at{0.0, 0.0};
  // The patch is a disc of radius 0.35 around the pet, while candidates start 0.4 from home.
  // Measured from home the patch spans 0.25 to 0.95, so part of it lies where candidates are
  // drawn, and those pass the walk test but are too short a trip.
  auto pet = make(true, {0.6, 0.0}, 0, 1, [at](MapPoint p) {
    return std::hypot(p.x - at.x, p.y - at.y) <= StreetPet::MIN_TRIP + 1e-9;
  });
  pet->place(at);
  pet->destination = at;
  for (int i = 0; i < 400; ++i) {
    // A rest shorter than the step runs out in this very call, so each round forces a fresh choice
    // of spot. Many rounds are needed because the candidates are random.
    pet->rest = 0.01;
    pet->roam(0.05);
    ASSERT_EQ(pet->destination, at) << "after " << i << " rests";
    ASSERT_EQ(pet->point(), at);
  }
  EXPECT_GE(pet->rest, StreetPet::REST_MIN) << "still resting, a new 1 to 3 s";
  EXPECT_LE(pet->rest, StreetPet::REST_MAX);
}

TEST_F(PetTest, AWalkTurnsFirstAndALongFrameStepsNoFartherThanATenthOfASecond) {
  for (bool cat : {true, false}) {
    auto pet = make(cat, {0.0, 0.0});
    // The longest step allowed: 0.1 s at walking speed times the pace of 1.35. For the cat that is
    // 0.0684 * 0.135, about 0.0092; for the dog about 0.0319. Each call below asks for 0.5 s, five
    // times the cap.
    const double cap = 0.1 * pet->walk_speed * 1.35;
    int steps = 0;
    double longest = 0.0;
    for (int i = 0; i < 400; ++i) {
      const MapPoint before = pet->point();
      const double yaw = pet->yaw;
      pet->roam(0.5);
      const double moved = std::hypot(pet->point().x - before.x, pet->point().y - before.y);
      EXPECT_LE(moved, cap + 1e-9);
      EXPECT_LE(std::abs(std::remainder(pet->yaw - yaw, 2.0 * 3.14159265358979)), 3.5 + 1e-9);
      if (moved > 0.0) {
        ++steps;
        EXPECT_FALSE(pet->clips_by_time()) << "walking clips follow the ground";
      }
      longest = std::max(longest, moved);
      // Home is the origin, so the length of the point is the distance from home.
      EXPECT_LE(std::hypot(pet->point().x, pet->point().y), StreetPet::FARTHEST_SPOT + 1e-9);
    }
    EXPECT_GT(steps, 10) << (cat ? "cat" : "dog") << " walked";
    // The cap must also be reached, not just respected; a pet creeping along in smaller steps
    // would pass the bound above.
    EXPECT_NEAR(longest, cap, 1e-9);
  }
}

// The greeting and the stroke on a real tree, with the dialogue's own timeline.
struct GreetTest : PetTest {
  // Owns the dialogue and the pet; `box` and `pet` only borrow them. Being a member of the derived
  // fixture, the tree is destroyed before the base fixture's world, so the pet goes while its
  // world still exists.
  engine::SceneTree tree;
  ActionDialogue* box = nullptr;
  StreetPet* pet = nullptr;
  MapPoint player{1.0, 1.0};
  double player_yaw = 0.0;
  engine::Camera camera;

  void SetUp() override {
    box = tree.root()->add_child(std::make_unique<ActionDialogue>("PetDialogue"));
    box->hide();
    // Home is 0.5 from the player along x, so the pet has to turn to yaw atan2(-0.5, 0), a quarter
    // turn, to face the player.
    pet = tree.root()->add_child(make(true, {1.5, 1.0}));
    camera.projection = engine::Camera::Projection::ORTHOGRAPHIC;
    camera.position = {21.0f, 20.0f, 21.0f};
    camera.target = {1.0f, 0.0f, 1.0f};
    camera.ortho_height = 7.3f;
  }
  PetFigure figure() {
    return {[this] { return player; }, [this](double yaw) { player_yaw = yaw; }};
  }
  void run(double seconds) {
    // The small slack absorbs rounding in the summed time, so 0.5 s is 30 frames and not sometimes
    // 31.
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) tree.process_frame(1.0 / 60.0);
  }
  void close() {
    box->dismiss();
    // Dismissing takes frames to finish. The limit of 600 frames, ten seconds, makes a dialogue
    // that never hides fail instead of hang.
    for (int i = 0; i < 600 && box->visible(); ++i) tree.process_frame(1.0 / 60.0);
    ASSERT_FALSE(box->visible());
  }
  // Finds a choice by its translated text, since its position depends on which choices are
  // offered. The index goes behind ENTRY_PREFIX to form the id that select takes.
  int entry(const std::string& key) {
    for (std::size_t i = 0; i < box->entries().size(); ++i)
      if (box->entries()[i].text == engine::tr(key)) return int(i);
    return -1;
  }
};

TEST_F(GreetTest, AGreetingFramesThePairWhileTheWorldIsStillAndGivesTheCameraBackExactly) {
  // A copy, because greet moves the test's camera in place through the pointer.
  const engine::Camera before = camera;
  pet->greet(*box, nullptr, figure(), &camera);
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->heading(), engine::tr("PET_CAT_NAME"));
  EXPECT_EQ(box->words(), engine::tr("PET_CAT_HELLO"));
  EXPECT_GE(entry("PET_STROKE"), 0);
  EXPECT_GE(entry("PET_LEAVE"), 0);
  // They face each other.
  EXPECT_NEAR(pet->yaw, std::atan2(-0.5, 0.0), 1e-9);
  // Facing each other means the yaws differ by half a turn; the remainder makes the check
  // independent of how many full turns either one carries.
  EXPECT_NEAR(std::remainder(player_yaw - pet->yaw - 3.14159265358979, 6.283185307179586), 0.0,
              1e-9);
  EXPECT_EQ(pet->process_mode(), engine::ProcessMode::PAUSABLE);
  // The world held still: the pet's parent no longer processes, the pet and the close-up do.
  tree.root()->set_process_mode(engine::ProcessMode::DISABLED);
  box->set_process_mode(engine::ProcessMode::ALWAYS);
  // Longer than the 0.35 s close-up, so the camera has arrived and its span is the full 2.25.
  run(0.5);
  EXPECT_NEAR(camera.ortho_height, 2.25f, 1e-5f);
  // The close-up keeps the camera's direction and lowers the pair below the middle.
  const engine::Vec3 dir = engine::normalize(camera.target - camera.position);
  const engine::Vec3 was = engine::normalize(before.target - before.position);
  EXPECT_NEAR(engine::dot(dir, was), 1.0f, 1e-5f);
  close();
  // Compared without tolerance: the saved values themselves have to come back. Running the motion
  // in reverse could leave rounding behind.
  EXPECT_EQ(camera.position.x, before.position.x);
  EXPECT_EQ(camera.position.y, before.position.y);
  EXPECT_EQ(camera.position.z, before.position.z);
  EXPECT_EQ(camera.target.x, before.target.x);
  EXPECT_EQ(camera.target.z, before.target.z);
  EXPECT_EQ(camera.ortho_height, before.ortho_height);
  EXPECT_EQ(pet->process_mode(), engine::ProcessMode::INHERIT) << "its own mode back";
}

TEST_F(GreetTest, LeavingDuringTheApproachRestsThePetWhereItStands) {
  // Far enough for the approach to be cut short: the spot beside the player is about 1.06 away,
  // roughly 3.5 s at the hurried trot, so after 0.3 s the cat has covered at most about 0.09.
  pet->place({2.2, 1.0});
  pet->greet(*box, nullptr, figure(), &camera);
  run(0.4);
  ASSERT_GE(entry("PET_STROKE"), 0);
  box->select(std::string(ActionDialogue::ENTRY_PREFIX) + std::to_string(entry("PET_STROKE")));
  EXPECT_EQ(box->words(), engine::tr("PET_CAT_TOUCH"));
  EXPECT_EQ(box->entries().size(), 1u);
  run(0.3);
  EXPECT_EQ(pet->animator()->player().current(), StreetPet::TROT) << "the cat hurries";
  EXPECT_LT(pet->point().x, 2.2 - 0.01) << "on its way";
  close();
  // It stops where it was when the box went, short of the spot beside the player.
  EXPECT_LT(pet->point().x, 2.2 - 0.01);
  EXPECT_GT(pet->point().x, 1.4);
  EXPECT_EQ(pet->destination, pet->point());
  // A rest above zero, with the destination set to where it stands, keeps the pet from resuming
  // the unfinished trip when roaming goes on.
  EXPECT_GT(pet->rest, 0.0);
  EXPECT_TRUE(pet->clips_by_time());
  EXPECT_EQ(pet->animator()->player().current(), StreetPet::IDLE);
  const MapPoint rested = pet->point();
  // Nothing calls roam here, so any movement in this second could come only from a stroke step
  // that is still running.
  run(1.0);
  EXPECT_EQ(pet->point(), rested) << "nothing moves it after the box is gone";
}

TEST_F(GreetTest, AStrokePosesThePlayerBesideThePetAndPutsEverythingBack) {
  Actor actor;
  actor.enter(world);
  ASSERT_NE(actor.animator(), nullptr);
  // The actor may carry hooks of its own, so the pose is recognised by the count going up by one
  // and coming back.
  const std::size_t hooks = actor.animator()->hook_count();
  pet->greet(*box, &actor, figure(), &camera);
  run(0.4);
  box->select(std::string(ActionDialogue::ENTRY_PREFIX) + std::to_string(entry("PET_STROKE")));
  // Beside the player, across the camera's view, on the pet's side, reached at the trot's
  // hurried pace.
  const engine::Vec3 right = engine::camera_right(camera);
  // The camera looks down at an angle, so its right vector is normalised on the ground plane
  // alone. With this camera the spot is about {1.156, 0.844}, 0.38 from the pet, which takes about
  // 1.24 s.
  const double l = std::hypot(right.x, right.z);
  const MapPoint spot{player.x + right.x / l * 0.22, player.y + right.z / l * 0.22};
  const double trip = std::hypot(spot.x - pet->point().x, spot.y - pet->point().y) /
                      (StreetPet::CAT_TROT_SPEED * StreetPet::CAT_SCALE * StreetPet::HURRY);
  run(trip + 0.1);
  EXPECT_NEAR(pet->point().x, spot.x, 1e-6);
  EXPECT_NEAR(pet->point().y, spot.y, 1e-6);
  ASSERT_NE(pet->pose(), nullptr);
  EXPECT_EQ(pet->pose()->head, pet->head());
  EXPECT_EQ(actor.animator()->hook_count(), hooks + 1);
  // Mid-stroke the pose holds and the cat leans into the hand.
  run(0.8);
  EXPECT_GT(pet->pose()->weight, 0.5f);
  EXPECT_GT(pet->model_roll, 0.0);
  // Runs past the end of the stroke with the dialogue still open. The pose object stays until the
  // dialogue closes, so at this point its weight, not its absence, shows that the stroke is over.
  run(2.0);
  ASSERT_NE(pet->pose(), nullptr);
  EXPECT_EQ(pet->pose()->weight, 0.0f) << "eased out by the end";
  // Closing must take the pose's hook off the actor. The actor is local to this test and is
  // destroyed before the fixture's pet, so nothing of the pet may stay attached to it.
  close();
  EXPECT_EQ(pet->pose(), nullptr);
  EXPECT_EQ(actor.animator()->hook_count(), hooks);
  EXPECT_EQ(pet->model_roll, 0.0);
  EXPECT_EQ(pet->model_yaw, 0.0);
  EXPECT_GT(pet->rest, 0.0);
  actor.leave();
}

// The town's six pets over the real town: a whole game day of roaming never leaves the town's
// walk test, and the coats move on with the village's day.
TEST(TownPets, ADayOfRoamingStaysOnTheWalkTestAndCoatsChangeWithTheDay) {
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownStage town(pool);
  town.start(village, false, false);
  ASSERT_EQ(town.pets.size(), 6u);
  for (std::size_t i = 0; i < town.pets.size(); ++i) {
    // Cats have the even indices and dogs the odd ones, and each neighbouring pair shares a slot:
    // 0 and 1 have slot 0, 4 and 5 have slot 2.
    EXPECT_EQ(town.pets[i]->cat, i % 2 == 0);
    EXPECT_EQ(town.pets[i]->coat_slot, int(i / 2));
    ASSERT_TRUE(walkable(town, town.pets[i]->point())) << "pet " << i << " starts on the streets";
  }
  // Compares by address, which works because painted coats are shared: another palette means
  // another material object.
  const auto coat_of = [&town](std::size_t i) {
    const engine::Node3D* n = town.world.node(town.pets[i]->coat_meshes().at(0));
    return n->surface_overrides.at(0).get();
  };
  const engine::Material* day1 = coat_of(1);
  int moved = 0;
  // 20160 ticks of 0.05 s, or 1008 s of roaming.
  for (int tick = 0; tick < 1008 * 20; ++tick) {
    std::vector<MapPoint> before;
    for (StreetPet* pet : town.pets) before.push_back(pet->point());
    roam_street_pets(town, 0.05);
    for (std::size_t i = 0; i < town.pets.size(); ++i) {
      const MapPoint p = town.pets[i]->point();
      // A pet that has not moved stands on a point already checked, either at the start or on an
      // earlier tick.
      if (p == before[i]) continue;
      ++moved;
      ASSERT_TRUE(walkable(town, p)) << "pet " << i << " at " << p.x << ", " << p.y;
    }
  }
  EXPECT_GT(moved, 10000) << "they walk much of the day";
  village.day += 1;
  // The pets learn of the new day through the roaming call, so one more tick is needed before the
  // coat is read.
  roam_street_pets(town, 0.05);
  EXPECT_NE(coat_of(1), day1) << "the dog's coat moved on with the day";
  EXPECT_EQ(town.pets[1]->coat_day, village.day);
  // The player's target: the pet, only when it is the nearest within reach.
  town.position_2d = town.pets[2]->point();
  const engine::Value t = pet_target(town);
  EXPECT_EQ(engine::get_text(t, "kind"), "pet");
  EXPECT_EQ(engine::get_int(t, "id", -1), 2);
}

}  // namespace
}  // namespace vellmar
