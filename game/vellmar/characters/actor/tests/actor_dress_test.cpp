// Dressing a figure: parts per look, hats over covered hair, the hood, the bodies, shared
// templates and dye materials, colours and outdoor lighting, missing parts and the guide.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"
#include "game/vellmar/characters/actor/guide_actor.hpp"
#include "game/vellmar/characters/actor/tests/actor_fixture.hpp"

namespace vellmar {
namespace {

using engine::Value;
using testing::ActorTest;

// Builds figures from look tables through the fixture's `make`, then reads back their slots,
// surfaces and material parameters. Pointer comparisons tell shared templates and materials from a
// figure's own copies. The tests lean on one `FigureLibrary::shared()`, so a test that alters it,
// or the resource roots it loads from, has to put things back before the next one runs.
TEST_F(ActorTest, ALookAppliedBeforeEnteringShowsOnEntering) {
  Actor& a =
      make({{"sex", "M"}, {"hair", "Hair_M03"}, {"outfit", "Outfit_M02"}, {"brows", 2}}, false);
  EXPECT_EQ(a.appearance["hair"], "Hair_M03");
  EXPECT_FALSE(a.entered());
  a.enter(world);
  EXPECT_EQ(a.slot("hair").part, "Hair_M03");
  EXPECT_EQ(a.slot("outfit").part, "Outfit_M02");
  // Brows count from zero while part names count from one, so 2 gives Brow_03.
  EXPECT_EQ(a.slot("brows").part, "Brow_03");
  EXPECT_EQ(a.slot("headwear").part, "");
  EXPECT_TRUE(slot_shown(a, "hair"));
  EXPECT_FALSE(slot_shown(a, "headwear"));
  EXPECT_EQ(world.node(a.slot("hair").node)->name, "HairSlot");
  // The headwear slot has its node even though no hat was asked for; it is just hidden.
  EXPECT_EQ(world.node(a.slot("headwear").node)->name, "HeadwearSlot");
  EXPECT_EQ(world.node(a.slot("outfit").node)->parent, a.skeleton_node());
}

TEST_F(ActorTest, AHatCoversTheHairAndTheHoodHidesHairHatAndEars) {
  Actor& a = make({{"hair", "Hair_F02"}, {"headwear", "Headwear_H01"}});
  // Under a hat the hair part gives way to the covered one of the same number.
  EXPECT_EQ(a.slot("hair").part, "Covered_F02");
  EXPECT_TRUE(slot_shown(a, "headwear"));
  EXPECT_EQ(a.slot("hair").lod_bias, 1.0f);
  // A look that leaves out headwear takes the hat off; the earlier value is not carried over.
  a.apply_appearance({{"hair", "Hair_F02"}});
  EXPECT_EQ(a.slot("hair").part, "Hair_F02");
  EXPECT_FALSE(slot_shown(a, "headwear"));

  const FigureLibrary& lib = FigureLibrary::shared();
  // This outfit brings the hood, which wins over the headwear asked for in the same look.
  Actor& hood = make({{"sex", "M"}, {"outfit", "Outfit_M03"}, {"headwear", "Headwear_H02"}});
  EXPECT_FALSE(slot_shown(hood, "hair"));
  EXPECT_FALSE(slot_shown(hood, "headwear"));
  EXPECT_FALSE(surface_shown(hood, figure::EARS));
  EXPECT_TRUE(slot_shown(hood, "outfit"));
  EXPECT_EQ(hood.surface(figure::BODY)->mesh.rest(), lib.body_hands);
  // The hooded body is already cut down to the hands, so trimming must not swap in the larger
  // clothed body.
  hood.set_trim_covered_skin(true);
  EXPECT_EQ(hood.surface(figure::BODY)->mesh.rest(), lib.body_hands);
  EXPECT_EQ(param(hood.material_of(hood.slot("outfit").node), "use_back_print"), 1.0f);

  // The counterpart without a hood: here the trim flag does change the body, from bare to clothed.
  Actor& bent = make({{"sex", "M"}});
  EXPECT_EQ(bent.surface(figure::BODY)->mesh.rest(), lib.body_bare);
  bent.set_trim_covered_skin(true);
  EXPECT_EQ(bent.surface(figure::BODY)->mesh.rest(), lib.body_clothed);
}

TEST_F(ActorTest, TheBodySplitKeepsHandsAndTheCollarOpening) {
  const FigureLibrary& lib = FigureLibrary::shared();
  const auto& bare = *lib.body_bare;
  EXPECT_GT(lib.body_hands->indices.size(), 0u);
  EXPECT_LT(lib.body_hands->indices.size(), lib.body_clothed->indices.size());
  EXPECT_LT(lib.body_clothed->indices.size(), bare.indices.size());
  // The cut bodies index into the bare body's vertices, which is why `bare.positions` serves for
  // them too. A triangle is judged by its centre, so one with a corner past the wrist can still
  // count as hand.
  for (std::size_t t = 0; t + 2 < lib.body_hands->indices.size(); t += 3) {
    engine::Vec3 c{};
    for (int k = 0; k < 3; ++k)
      c = c +
          bare.positions[lib.body_hands->indices[t + static_cast<std::size_t>(k)]] * (1.0f / 3.0f);
    ASSERT_TRUE(figure::in_hand({c.x, c.y, c.z}));
  }
  // The head's skin above the neck line is never covered, so the trimmed body keeps all of it:
  // a rower or a kneeling figure keeps its jaw.
  auto above_neck = [&](const std::vector<std::uint32_t>& indices) {
    int n = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      float y = 0.0f;
      for (int k = 0; k < 3; ++k) y += bare.positions[indices[t + static_cast<std::size_t>(k)]].y;
      // The mean height of the three corners decides, and a triangle exactly on the neck line is
      // not counted.
      n += y / 3.0f > figure::NECK_Y ? 1 : 0;
    }
    return n;
  };
  // Rules out the next check passing as 0 equal to 0.
  EXPECT_GT(above_neck(bare.indices), 0);
  EXPECT_EQ(above_neck(lib.body_clothed->indices), above_neck(bare.indices));
}

TEST_F(ActorTest, FiguresShareOneTemplateAndOneDyeMaterialPerOutfitPalette) {
  Actor& a = make({{"outfit", "Outfit_F01"}, {"palette", 2}});
  // The hair differs on purpose: sharing must depend on the outfit and palette alone.
  Actor& b = make({{"outfit", "Outfit_F01"}, {"palette", 2}, {"hair", "Hair_F03"}});
  EXPECT_EQ(a.surface(figure::FACE)->mesh.rest(), b.surface(figure::FACE)->mesh.rest());
  EXPECT_EQ(a.slot("outfit").mesh.rest(), b.slot("outfit").mesh.rest());
  // The live meshes must be separate, or one figure's expression would show on the other's face.
  EXPECT_NE(a.surface(figure::FACE)->mesh.live(), b.surface(figure::FACE)->mesh.live());
  const auto dye = a.material_of(a.slot("outfit").node);
  EXPECT_EQ(dye, b.material_of(b.slot("outfit").node));
  EXPECT_EQ(dye, FigureLibrary::shared().dye_material("Outfit_F01", 2));
  EXPECT_EQ(FigureLibrary::dye_key("Outfit_F01", 2), "Outfit_F01/2");
  // Worked by hand: plum's main #86506e over jade's #5f9a82, each channel made linear first.
  auto lin = [](float c) {
    // The sRGB curve: a straight line near black, a power above it.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  // A ratio can go either way. Red rises to about 2.08, while green falls to roughly 0.080 /
  // 0.323, near 0.25.
  const float r = lin(0x86 / 255.0f) / lin(0x5f / 255.0f),
              g = lin(0x50 / 255.0f) / lin(0x9a / 255.0f),
              bl = lin(0x6e / 255.0f) / lin(0x82 / 255.0f);
  EXPECT_NEAR(param(dye, "dye_main", 0), r, 1e-4);
  EXPECT_NEAR(param(dye, "dye_main", 1), g, 1e-4);
  EXPECT_NEAR(param(dye, "dye_main", 2), bl, 1e-4);
  // Pins the hand-worked value to a literal, so an error in `lin` cannot go unnoticed by shifting
  // the expected value.
  EXPECT_NEAR(r, 2.083f, 0.001f);  // 0.2384 / 0.1144
  // Palette 0 dyes nothing.
  EXPECT_NEAR(param(FigureLibrary::shared().dye_material("Outfit_F01", 0), "dye_trim", 1), 1.0f,
              1e-6);
}

TEST_F(ActorTest, ColoursBecomeRatiosAndOutdoorLightingCopiesOnlyWhatItShows) {
  Actor& a = make({{"skin_color", "f8d9c8"}, {"hair_color", "000000"}});
  const auto plain_skin = FigureLibrary::shared().plain(figure::Surface::SKIN);
  const auto body = a.material_of(a.surface(figure::BODY)->node);
  EXPECT_NE(body, plain_skin);  // a set colour gets its own copy, even the base one
  // The ratio of 1 shows that f8d9c8 is the base skin colour itself.
  EXPECT_NEAR(param(body, "pigment_ratio", 0), 1.0f, 1e-5);
  // Ears and body use one material, so the skin cannot differ between them.
  EXPECT_EQ(a.material_of(a.surface(figure::EARS)->node), body);
  EXPECT_NEAR(param(a.material_of(a.slot("hair").node), "pigment_ratio", 1), 0.0f, 1e-6);
  // The hair colour does not reach the brows, which stay on the shared ink.
  EXPECT_EQ(a.material_of(a.slot("brows").node),
            FigureLibrary::shared().plain(figure::Surface::INK));
  EXPECT_EQ(param(a.material_of(a.surface(figure::FACE)->node), "mannequin_surface"), 1.0f);
  EXPECT_EQ(param(a.material_of(a.surface(figure::EYES)->node), "custom_tone"), 0.0f);
  EXPECT_EQ(param(a.material_of(a.slot("outfit").node), "village_lighting"), 0.0f);

  Actor& outdoor = make(Value::object(), false);
  // Set before the look and before entering, so the materials are chosen with outdoor lighting
  // already on.
  outdoor.village_lighting = true;
  outdoor.apply_appearance({{"iris", 2}, {"iris_color", "336699"}});
  outdoor.enter(world);
  const auto outfit = outdoor.material_of(outdoor.slot("outfit").node);
  EXPECT_EQ(param(outfit, "village_lighting"), 1.0f);
  EXPECT_NE(outfit, FigureLibrary::shared().dye_material("Outfit_F01", 0));
  // The shared dye material must stay at 0, or indoor figures in the same outfit would be lit as
  // if outdoors.
  EXPECT_EQ(param(FigureLibrary::shared().dye_material("Outfit_F01", 0), "village_lighting"), 0.0f);
  EXPECT_EQ(param(outdoor.material_of(outdoor.surface(figure::FACE)->node), "village_lighting"),
            1.0f);
  const auto eyes = outdoor.material_of(outdoor.surface(figure::EYES)->node);
  EXPECT_EQ(param(eyes, "custom_tone"), 1.0f);
  // The iris tone is stored as written, 0x99 / 255 = 0.6, not made linear as the dye colours are;
  // that would give about 0.32.
  EXPECT_NEAR(param(eyes, "iris_tone", 2), 0x99 / 255.0f, 1e-5);
  // Iris numbers count from one, unlike brows: 2 picks the picture at index 1.
  EXPECT_EQ(eyes->textures.at("iris_image"), FigureLibrary::shared().iris_pictures[1]);
  EXPECT_EQ(outdoor.slot("hair").lod_bias, 4.0f);
}

TEST_F(ActorTest, EyeShapesAndLidsDriveTheFaceShapes) {
  Actor& a = make({{"eyes", 1}});
  // Held by reference across the later change of look, so the face surface has to be updated in
  // place.
  const auto& face = a.surface(figure::FACE)->mesh;
  EXPECT_EQ(face.weight("Phoenix"), 1.0f);
  EXPECT_EQ(face.weight("Round"), 0.0f);
  a.set_expression("left", "smile");
  EXPECT_EQ(face.weight("BlinkLeft"), 1.0f);
  EXPECT_EQ(face.weight("BlinkRight"), 0.0f);
  // The correction shape follows the closed lid and the eye shape together: Phoenix with the left
  // lid shut sets this one and leaves the Round correction at 0.
  EXPECT_EQ(face.weight("UnphoenixLeft"), 1.0f);
  EXPECT_EQ(a.surface(figure::LIDS)->mesh.weight("UnroundLeft"), 0.0f);
  // Changing the eye shape while the lid is shut has to move the correction over to the new shape.
  a.apply_appearance({{"eyes", 2}});
  EXPECT_EQ(face.weight("Round"), 1.0f);
  EXPECT_EQ(face.weight("UnroundLeft"), 1.0f);
  EXPECT_EQ(face.weight("UnphoenixLeft"), 0.0f);
}

TEST_F(ActorTest, APartTheModelLacksIsLoggedOnceAndItsSlotHidden) {
  FigureLibrary& lib = FigureLibrary::shared();
  // Takes the part out of the shared library but keeps its node, so the same entry can go back in.
  auto kept = lib._parts.extract("Brow_04");
  ASSERT_FALSE(kept.empty());
  Actor& a = make({{"brows", 3}});
  Actor& b = make({{"brows", 3}});
  // Put back as soon as both figures are built, so the library is whole again whatever the checks
  // below find.
  lib._parts.insert(std::move(kept));
  EXPECT_EQ(a.slot("brows").part, "");
  EXPECT_FALSE(slot_shown(a, "brows"));
  EXPECT_FALSE(slot_shown(b, "brows"));
  EXPECT_EQ(Actor::missing_parts().count("Brow_04"), 1u);
  // A slot hidden for a missing part must come back once a part that exists is chosen.
  a.apply_appearance({{"brows", 1}});
  EXPECT_TRUE(slot_shown(a, "brows"));
}

TEST_F(ActorTest, TheGuideWearsHerOwnLookWithHairTieAndLedger) {
  GuideActor guide;
  guide.apply_appearance({{"sex", "M"}});  // her look is fixed on entering
  guide.enter(world);
  EXPECT_EQ(guide.appearance, GuideActor::look());
  EXPECT_EQ(guide.appearance["hair"], "Hair_F02");
  EXPECT_EQ(guide.appearance["eyes"], 1);
  EXPECT_EQ(guide.appearance["iris_color"], "ae7349");
  EXPECT_TRUE(guide.village_lighting);
  EXPECT_FLOAT_EQ(guide.scale, Stature::WORLD_SCALE);
  ASSERT_NE(guide.hair_tie(), 0u);
  EXPECT_EQ(world.node(world.node(guide.hair_tie())->parent)->name, "HairTie");
  EXPECT_EQ(world.node(guide.ledger())->name, "VillageLedger");
  EXPECT_NE(world.node(guide.ledger())->mesh, nullptr);
  EXPECT_NE(guide.animator()->hook("GuidePose"), nullptr);
  // The guide is a local and is destroyed before the fixture's world, so she leaves it first.
  guide.leave();
}

// A humanoid model that cannot be read stops the figure from being built, with the message.
TEST(FigureLibraryDeath, AnUnreadableHumanoidStopsTheProgram) {
#if GTEST_HAS_DEATH_TEST
  // This style starts the program afresh for the death check. A plain fork would inherit a library
  // that earlier tests had already built, and `shared()` would then return it instead of stopping.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  std::string why;
  // The roots hold for the whole process, so they are saved here and restored at the end. The
  // checks between are EXPECTs, which do not return early.
  const auto roots = engine::resource_roots();
  engine::set_resource_roots({"/nonexistent-figure-root"});
  EXPECT_EQ(FigureLibrary::build(&why), nullptr);
  EXPECT_NE(why.find("three_head_wardrobe.glb"), std::string::npos);
  EXPECT_DEATH_IF_SUPPORTED(FigureLibrary::shared(), "The humanoid base scene could not be packed");
  engine::set_resource_roots(roots);
}

}  // namespace
}  // namespace vellmar
