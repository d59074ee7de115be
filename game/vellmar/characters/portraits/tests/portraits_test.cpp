// Portraits without a window: the light set, the target settings per platform, when a bust or the
// player's portrait asks for a new picture, and what the figure wears and plays.
#include "game/vellmar/characters/portraits/portraits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/scene/scene_tree.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"

namespace vellmar {
namespace {

using engine::Value;

TEST(PortraitLightingTest, KeyFromTheFrontRimFromBehind) {
  engine::World stage;
  // Three lights are placed beforehand, so finding two afterwards proves that the list is replaced
  // and not added to.
  stage.lights.resize(3);
  PortraitLighting::install(stage);
  ASSERT_EQ(stage.lights.size(), 2u);
  const engine::DirectionalLight& key = stage.lights[0];
  const engine::DirectionalLight& rim = stage.lights[1];
  EXPECT_TRUE(stage.environment.transparent_background);
  EXPECT_EQ(stage.environment.ambient, engine::Color::rgb8(0xe8ebe5));
  EXPECT_FLOAT_EQ(stage.environment.ambient_energy, 0.38f);
  EXPECT_EQ(key.color, engine::Color::rgb8(0xfffaf2));
  EXPECT_FLOAT_EQ(key.energy, 0.35f);
  EXPECT_TRUE(key.shadows);
  EXPECT_FLOAT_EQ(key.max_distance, 8.0f);
  EXPECT_FLOAT_EQ(key.bias, 0.075f);
  EXPECT_FLOAT_EQ(key.normal_bias, 1.3f);
  EXPECT_FLOAT_EQ(key.shadow_opacity, 0.52f);
  EXPECT_EQ(rim.color, engine::Color::rgb8(0xc6ded9));
  EXPECT_FLOAT_EQ(rim.energy, 0.18f);
  EXPECT_FALSE(rim.shadows);
  // The figure faces +z toward the camera: the key falls on its face (travelling toward -z) from
  // the upper left of the picture, the rim from behind.
  EXPECT_NEAR(key.direction.y, -std::sin(47.0 * std::numbers::pi / 180.0), 1e-5);
  // For the turn (-47, -26) the direction is about (0.30, -0.73, -0.61), so these bounds check the
  // side the light comes from and leave some room.
  EXPECT_LT(key.direction.z, -0.5f);
  EXPECT_GT(key.direction.x, 0.2f);
  // The rim is pitched by 30 degrees, whose sine is 0.5. Its z is about 0.73, the opposite sign to
  // the key's.
  EXPECT_NEAR(rim.direction.y, -0.5f, 1e-5);
  EXPECT_GT(rim.direction.z, 0.6f);
  EXPECT_NEAR(engine::length(key.direction), 1.0f, 1e-5);
}

TEST(PortraitTargetTest, MultisamplingAndScaleByPlatform) {
  using framework::HostPlatform;
  // The half flag is set for desktop and web as well, to show that it has no effect there. The two
  // Android rows differ only in the flag, so it alone accounts for the change in scale.
  const struct {
    HostPlatform platform;
    bool half;
    int msaa;
    float scale;
  } cases[] = {{HostPlatform::DESKTOP, true, 2, 1.0f},
               {HostPlatform::WEB, true, 2, 1.0f},
               {HostPlatform::ANDROID, true, 0, 0.5f},
               {HostPlatform::ANDROID, false, 0, 1.0f}};
  for (const auto& c : cases) {
    const engine::RenderTargetSettings s = portrait_target(144, 160, c.half, c.platform);
    // The requested size comes back unchanged even in the row with half scale.
    EXPECT_EQ(s.width, 144);
    EXPECT_EQ(s.height, 160);
    EXPECT_EQ(s.msaa, c.msaa);
    EXPECT_FLOAT_EQ(s.scale_3d, c.scale);
    EXPECT_TRUE(s.transparent);
  }
}

TEST(ResidentPreviewTest, FramingOfBustAndFullLength) {
  engine::Camera c;
  ResidentPreview::frame_bust(c);
  EXPECT_EQ(c.projection, engine::Camera::Projection::ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(c.ortho_height, 0.84f);
  EXPECT_FLOAT_EQ(c.target.y, Stature::head_point({0.0f, 1.54f, 0.0f}).y);
  // The eye is 3.6 from the aim measured along the ground, with the rise on top: about 0.29 to the
  // side, 0.216 up and 3.59 ahead.
  EXPECT_NEAR(c.position.x, std::sin(0.08f) * 3.6f, 1e-5);
  EXPECT_NEAR(c.position.y - c.target.y, 0.06f * 3.6f, 1e-5);
  EXPECT_NEAR(c.position.z, std::cos(0.08f) * 3.6f, 1e-5);
  // The same camera is framed again, so values left over from the bust would fail the checks
  // below.
  ResidentPreview::frame_full_length(c, 0.0f);
  EXPECT_FLOAT_EQ(c.ortho_height, Stature::HEIGHT * 1.35f);
  EXPECT_FLOAT_EQ(c.target.y, Stature::HEIGHT * 0.52f);
  EXPECT_NEAR(c.position.x, 0.0f, 1e-6);
  EXPECT_NEAR(c.position.z, 3.6f, 1e-5);
}

TEST(ResidentPreviewTest, ClothingColourChoosesThePalette) {
  // The last two rows are names outside the list, and both must land on slot 0.
  const struct {
    const char* color;
    int palette;
  } cases[] = {{"jade", 0}, {"ochre", 1}, {"plum", 2}, {"blue", 3}, {"crimson", 0}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResidentPreview::palette_of(c.color), c.palette) << c.color;
    ResidentPreview bust;
    // The stored palette is 4, which no clothing colour maps to, so any result from 0 to 3 must
    // have come from the colour.
    const Value look = {{"sex", "F"}, {"outfit", "Outfit_F01"}, {"palette", 4}};
    bust.sync({{"id", 7}, {"appearance", look}, {"clothing_color", c.color}}, 0.0f);
    EXPECT_EQ(engine::get_int(bust.figure()->actor.appearance, "palette"), c.palette) << c.color;
  }
  // Without a clothing colour the stored palette stays.
  ResidentPreview bust;
  // The key is absent here, unlike the empty text in the table above, which does replace the
  // palette.
  bust.sync({{"id", 7}, {"appearance", {{"sex", "F"}, {"palette", 4}}}}, 0.0f);
  EXPECT_EQ(engine::get_int(bust.figure()->actor.appearance, "palette"), 4);
}

TEST(ResidentPreviewTest, WithoutAStoredLookTheBustShowsTheCrowdsFigure) {
  // The same looks the crowd pins for these ids, drawn in a bust.
  const struct {
    std::int64_t id;
    const char *sex, *outfit, *hair;
    int palette;
  } cases[] = {{11, "F", "Outfit_F01", "Hair_F04", 1},
               {901, "M", "Outfit_M02", "Hair_M02", 3},
               {1000, "M", "Outfit_M02", "Hair_M01", 1}};
  for (const auto& c : cases) {
    // Null stands for a resident without the key, and the second value for one whose stored look
    // is empty. Both must lead to the crowd's look.
    for (const Value& stored : {Value(nullptr), Value::object()}) {
      ResidentPreview bust;
      Value resident = {{"id", c.id}};
      if (!stored.is_null()) resident["appearance"] = stored;
      bust.sync(resident, 0.0f);
      const Value& shown = bust.figure()->actor.appearance;
      // The actor's look is compared with the normalized form of the crowd's look; the fields
      // below then pin the actual values for each id.
      EXPECT_EQ(shown, Appearance::normalize(Crowd::resident_look(c.id))) << c.id;
      EXPECT_EQ(engine::get_text(shown, "sex"), c.sex) << c.id;
      EXPECT_EQ(engine::get_text(shown, "outfit"), c.outfit) << c.id;
      EXPECT_EQ(engine::get_text(shown, "hair"), c.hair) << c.id;
      EXPECT_EQ(engine::get_int(shown, "palette"), c.palette) << c.id;
    }
  }
  // A worn hat and a clothing colour go over the seeded look.
  ResidentPreview bust;
  // The crowd gives id 11 palette 1 and Hair_F04. The colour must move the palette to 2 and the
  // cap must set the headwear, while the hair stays.
  bust.sync({{"id", 11}, {"head", "cap"}, {"clothing_color", "plum"}}, 0.0f);
  EXPECT_EQ(engine::get_text(bust.figure()->actor.appearance, "headwear"), "Headwear_H01");
  EXPECT_EQ(engine::get_int(bust.figure()->actor.appearance, "palette"), 2);
  EXPECT_EQ(engine::get_text(bust.figure()->actor.appearance, "hair"), "Hair_F04");
}

TEST(ResidentPreviewTest, ABustRendersOnlyWhenItsStampChanges) {
  ResidentPreview bust;
  Value resident = {
      {"id", 12}, {"appearance", {{"sex", "M"}, {"hair", "Hair_M03"}}}, {"young_until", 5}};
  // On day 3 the resident is still young, since 5 > 3. This first sync always renders, because
  // nothing has been stamped yet.
  bust.sync(resident, 0.016f, 3);
  EXPECT_EQ(bust.renders(), 1u);
  // No renderer runs in this test, so the request is still waiting to be served.
  EXPECT_TRUE(bust.picture_requested());
  // Day 4 differs from day 3, but the resident is young on both, so the stamp is equal and thirty
  // calls add nothing.
  for (int i = 0; i < 30; ++i) bust.sync(resident, 0.016f, 4);
  EXPECT_EQ(bust.renders(), 1u) << "an unchanged bust renders nothing new";
  // Here 5 > 5 is false, so the youth entry flips and one picture is asked for. Day 9 gives the
  // same answer as day 5 and asks for none.
  bust.sync(resident, 0.016f, 5);  // comes of age
  EXPECT_EQ(bust.renders(), 2u);
  bust.sync(resident, 0.016f, 9);
  EXPECT_EQ(bust.renders(), 2u);

  // Each piece of the stamp draws a new picture once.
  const struct {
    const char* key;
    Value value;
  } changes[] = {{"head", "straw"},
                 {"body", "armor"},
                 {"weapon", "sword"},
                 {"clothing_color", "blue"},
                 {"appearance", {{"sex", "M"}, {"hair", "Hair_M01"}}},
                 {"id", 13},
                 {"hp", 3}};  // not in the stamp
  // Counting starts at 2. Six of the seven changes belong to the stamp, so the loop ends at 8.
  std::uint64_t expected = bust.renders();
  for (const auto& c : changes) {
    // Changes pile up on the same resident, so each row differs from the one before in a single
    // key.
    resident[c.key] = c.value;
    bust.sync(resident, 0.016f, 9);
    // The second call with the same data shows that a change is drawn once and not on every call
    // after it.
    bust.sync(resident, 0.016f, 9);
    if (std::string(c.key) != "hp") ++expected;
    EXPECT_EQ(bust.renders(), expected) << c.key;
  }
  // The straw hat was set before the look was replaced, so finding it here shows that the hat is
  // put on again over a new stored look.
  EXPECT_EQ(engine::get_text(bust.figure()->actor.appearance, "headwear"), "Headwear_S01");
  EXPECT_EQ(bust.figure()->gear.item("body"), "armor");
  EXPECT_EQ(bust.figure()->gear.item("hand"), "sword");
  EXPECT_EQ(bust.hand_item(), "sword");
  // A bust holds the idle still at 0.12 s.
  EXPECT_EQ(bust.figure()->actor.animator()->player().current(), "Idle");
  EXPECT_NEAR(bust.figure()->actor.animator()->player().position(), 0.12f, 1e-5);
}

TEST(ResidentPreviewTest, TurnAroundReframesAQuarterTurn) {
  ResidentPreview bust;
  bust.sync({{"id", 3}}, 0.0f);
  // The count is taken after the first sync, so the increase of one belongs to the turn alone.
  const std::uint64_t before = bust.renders();
  bust.turn_around();
  EXPECT_EQ(bust.renders(), before + 1);
  // The new angle is about 1.65, which puts the eye near x 3.59 and z -0.29: beside the figure and
  // slightly behind it.
  const float a = 0.08f + std::numbers::pi_v<float> / 2.0f;
  EXPECT_NEAR(bust.camera.position.x, std::sin(a) * 3.6f, 1e-5);
  EXPECT_NEAR(bust.camera.position.z, std::cos(a) * 3.6f, 1e-5);
}

TEST(ResidentPreviewTest, FullLengthPlaysAttacksAndReturnsToIdle) {
  ResidentPreview preview;
  // This has to come before the first sync, which builds the figure and adds the work clips only
  // for a full-length one.
  preview.full_length = true;
  const Value resident = {{"id", 21}, {"weapon", "bow"}};
  preview.sync(resident, 0.016f);
  engine::ClipPlayer& player = preview.figure()->actor.animator()->player();
  // The remaining checks need the work clips, so the test stops here if they could not be loaded.
  ASSERT_TRUE(player.has_library("work"));
  EXPECT_EQ(preview.target_settings().width, 360);
  const std::uint64_t first = preview.renders();
  preview.sync(resident, 0.1f);
  EXPECT_EQ(preview.renders(), first + 1) << "a full-length figure draws as it plays";
  // The first sync holds the still at 0.12 and ignores its own delta of 0.016; only the second
  // one's 0.1 is added, which gives 0.22.
  EXPECT_NEAR(preview.frame_row, 0.22f, 1e-4);

  // The second row holds a bow and still expects the hit clip, and the last row attacks with an
  // empty hand.
  const struct {
    bool hit;
    const char* weapon;
    const char* clip;
    float rate;
  } cases[] = {{false, "bow", "work/BowShoot", 1.62f},
               {true, "bow", "work/Hit", 1.5f},
               {false, "sword", "work/SwordSlash", 1.62f},
               {false, "", "work/SwordSlash", 1.62f}};
  for (const auto& c : cases) {
    Value r = resident;
    r["weapon"] = c.weapon;
    // The weapon must be synced first, since animate() picks its clip from the hand item that
    // sync() stored.
    preview.sync(r, 0.0f);
    preview.animate(c.hit);
    EXPECT_EQ(player.current(), c.clip);
    EXPECT_FLOAT_EQ(player.speed_scale(), c.rate);
    // No time has passed since the clip was started, so it stands at its beginning.
    EXPECT_NEAR(player.position(), 0.0f, 1e-6);
    // Played out, the figure idles again.
    for (int i = 0; i < 120; ++i) preview.sync(r, 0.05f);
    EXPECT_EQ(player.current(), "Idle") << c.clip;
    // The attack ran with looping off, so this checks that the idle has it back on.
    EXPECT_TRUE(player.loop());
  }
}

TEST(ResidentPreviewTest, ABustDoesNotAnimate) {
  ResidentPreview bust;
  bust.sync({{"id", 4}, {"weapon", "sword"}}, 0.0f);
  // For a bust the call returns before it touches the player, so the idle clip stays in place.
  bust.animate(false);
  EXPECT_EQ(bust.figure()->actor.animator()->player().current(), "Idle");
  // The work clips are added for a full-length figure only.
  EXPECT_FALSE(bust.figure()->actor.animator()->player().has_library("work"));
}

TEST(PlayerPortraitTest, TheSamePairAppliesOnce) {
  PlayerPortrait portrait;
  // No figure exists yet, so this only stores the mode and asks for no picture. The single render
  // counted below therefore comes from show_player.
  portrait.set_animated(false);
  const Value data = {{"appearance", {{"sex", "F"}, {"hair", "Hair_F02"}}},
                      {"head", "cap"},
                      {"body", "armor"},
                      {"hotbar", Value::array()}};
  portrait.show_player(data);
  // The second call finds the look and body unchanged and returns before anything is applied.
  portrait.show_player(data);
  EXPECT_EQ(portrait.applied(), 1);
  EXPECT_EQ(portrait.renders(), 1u);
  // The figure is built once and kept, so this reference stays valid through the later show_player
  // calls.
  PortraitFigure& f = *portrait.figure();
  EXPECT_EQ(engine::get_text(f.actor.appearance, "headwear"), "Headwear_H01");
  EXPECT_EQ(f.gear.item("body"), "armor");
  // The portrait passes an empty hand to show_gear.
  EXPECT_EQ(f.gear.item("hand"), "");
  EXPECT_NEAR(f.actor.animator()->player().position(), 0.12f, 1e-5);

  // Anything else the record holds does not count; the look, the hat and the body do.
  Value other = data;
  other["hotbar"] = Value::array({1});
  portrait.show_player(other);
  EXPECT_EQ(portrait.applied(), 1);
  // Taking the hat off changes the look built from the record, although the stored appearance is
  // the same.
  other["head"] = "";
  portrait.show_player(other);
  EXPECT_EQ(portrait.applied(), 2);
  other["body"] = "";
  portrait.show_player(other);
  EXPECT_EQ(portrait.applied(), 3);
  EXPECT_EQ(f.gear.item("body"), "");
  // One still was asked for by each of the three applied looks; the hotbar change asked for none.
  EXPECT_EQ(portrait.renders(), 3u);
}

TEST(PlayerPortraitTest, CameraAndStillOrIdling) {
  PlayerPortrait portrait;
  EXPECT_TRUE(portrait.animated());
  portrait.show_player({{"appearance", {{"sex", "M"}}}});
  EXPECT_FLOAT_EQ(portrait.camera.ortho_height, 2.55f * Stature::HEIGHT_RATIO);
  EXPECT_FLOAT_EQ(portrait.camera.target.y, 1.08f * Stature::HEIGHT_RATIO);
  EXPECT_FLOAT_EQ(portrait.camera.position.z - portrait.camera.target.z, 3.5f);
  // The target lies at x 0, so the eye's x is the offset itself.
  EXPECT_FLOAT_EQ(portrait.camera.position.x, 0.45f);
  EXPECT_EQ(portrait.picture_update, game::WorldPicture::Update::ALWAYS);
  // The display pose holds the figure: a man's hands on his hips.
  EXPECT_NE(portrait.figure()->actor.animator()->hook("DisplayPose"), nullptr);
  // With a figure present, leaving the animated mode puts the idle at its still moment at once,
  // without waiting for a frame.
  portrait.set_animated(false);
  EXPECT_EQ(portrait.picture_update, game::WorldPicture::Update::WHEN_ASKED);
  EXPECT_NEAR(portrait.figure()->actor.animator()->player().position(), 0.12f, 1e-5);
}

TEST(PlayerPortraitTest, IdlesOnlyWhileShownAndAnimated) {
  engine::SceneTree tree;
  // The tree owns the portrait, and the pointer is used only while the tree exists. The portrait
  // has to be in the tree because process_frame drives it here.
  auto* portrait = tree.root()->add_child(std::make_unique<PlayerPortrait>());
  portrait->set_size({300.0f, 520.0f});
  portrait->show_player({{"appearance", {{"sex", "F"}}}});
  const engine::ClipPlayer& player = portrait->figure()->actor.animator()->player();
  const float start = player.position();
  portrait->hide();
  for (int i = 0; i < 10; ++i) tree.process_frame(0.05);
  EXPECT_FLOAT_EQ(player.position(), start) << "hidden, nothing runs";
  // An animated portrait asks for no still in show_player, and hidden frames return before
  // counting, so the count stays at zero.
  EXPECT_EQ(portrait->renders(), 0u);
  portrait->show();
  for (int i = 0; i < 10; ++i) tree.process_frame(0.05);
  // Ten frames of 0.05 advance the idle by 0.5 seconds and count one render each.
  EXPECT_NEAR(player.position(), start + 0.5f, 1e-3);
  EXPECT_EQ(portrait->renders(), 10u);
  // A still portrait neither runs nor draws again until the look changes.
  portrait->set_animated(false);
  // Switching to still mode asks for a picture itself, so the count is read afterwards.
  const std::uint64_t still = portrait->renders();
  for (int i = 0; i < 10; ++i) tree.process_frame(0.05);
  EXPECT_FLOAT_EQ(player.position(), 0.12f);
  // The size still matches the one stored with the still, so no frame asks again.
  EXPECT_EQ(portrait->renders(), still);
  // The container grows: the still is drawn again once at the new size.
  portrait->set_size({360.0f, 600.0f});
  for (int i = 0; i < 10; ++i) tree.process_frame(0.05);
  EXPECT_EQ(portrait->renders(), still + 1);
  EXPECT_EQ(portrait->target_settings().width, 360);
  // The portrait takes its platform from the host, so the expected sampling depends on where the
  // test runs.
  EXPECT_EQ(portrait->target_settings().msaa,
            framework::host_platform() == framework::HostPlatform::ANDROID ? 0 : 2);
}

TEST(CastPortraitTest, ASpeakerStandsInTheLookGivenAndWithoutOneNothingIsDrawn) {
  const AppearanceRecord look =
      Appearance::normalize(Value{{"sex", "F"}, {"hair", "Hair_F04"}, {"outfit", "Outfit_F02"}});
  CastPortrait merchant("liu", look);
  ASSERT_NE(merchant.figure(), nullptr);
  EXPECT_EQ(merchant.who(), "liu");
  EXPECT_EQ(merchant.renders(), 1u) << "asks for its one picture";
  const engine::RenderTargetSettings s = merchant.target_settings();
  // The size of 400 by 600 gives 1200 on both sides; comparing products checks the ratio without
  // rounding.
  EXPECT_EQ(s.width * 3, s.height * 2) << "a standing portrait, 2 by 3";
  EXPECT_TRUE(s.transparent);
  // An empty look must leave the portrait without a figure and without a request.
  CastPortrait stranger("stranger", Value::object());
  EXPECT_EQ(stranger.figure(), nullptr);
  EXPECT_EQ(stranger.renders(), 0u);
  // A width below 2 is what makes render_picture return before it fits a target.
  EXPECT_LT(stranger.target_settings().width, 2) << "no target is made";
}

}  // namespace
}  // namespace vellmar
