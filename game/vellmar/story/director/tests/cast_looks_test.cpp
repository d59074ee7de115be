// How the cast is dressed: a town person's look with its skin and hair colours and the covered
// hair under an unseen cap, the trade gear put on once; the seeded look of anyone else; the
// cast's own and the wharf merchant's looks; and the cast's bonds, which are the town's people.
#include <gtest/gtest.h>

#include "engine/core/hash.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/characters/appearance.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/story/director/village_story_director.hpp"
#include "game/vellmar/story/system_stories.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

// Two town rows of our own: a grey, sun-browned doctor whose headpiece covers the hair, and a
// carpenter whose look leaves out its tones (the defaults stand in).
TownWardrobe fixture_town() {
  TownWardrobe w;
  w.knows = [](std::string_view bond) { return bond == "row_doctor" || bond == "row_carpenter"; };
  w.look = [](const Value& person) {
    const std::string id = engine::get_text(person, "id");
    Value look{{"sex", engine::get_text(person, "sex")}, {"outfit", "Outfit_M02"},
               {"hair", "Hair_M03"}};
    if (id == "row_doctor") {
      look["uniform"] = "doctor";
      look["sun_tone"] = 0.5;
      look["hair_tint"] = 7;
      look["silver"] = 0.25;
    } else {
      look["uniform"] = "maker";
    }
    return look;
  };
  w.keeps_full_hair = [](const Value& look) { return engine::get_text(look, "uniform") != "doctor"; };
  return w;
}

struct CastLooks : ::testing::Test {
  VillageScope config;
  Village sim;
};

TEST_F(CastLooks, ATownPersonWearsTheTownLookWithItsTonesAndCoveredHair) {
  const TownWardrobe town = fixture_town();
  const CastDress doctor = dress_for({{"id", "doc"}, {"bond_id", "row_doctor"}}, &sim, town);
  // Skin b68a73 halfway to f8d9c8; hair tint 7 is the third colour, 5a3629, a quarter grey.
  EXPECT_EQ(doctor.appearance["skin_color"], "d7b29e");
  EXPECT_EQ(doctor.appearance["hair_color"], "765a4e");
  EXPECT_EQ(doctor.appearance["sex"], "M") << "a man when the entry names no sex";
  EXPECT_EQ(doctor.appearance["headwear"], "Headwear_H01");
  EXPECT_TRUE(doctor.hide_headwear);
  EXPECT_TRUE(doctor.gear);
  EXPECT_EQ(doctor.town_look, doctor.appearance);
  const CastDress maker =
      dress_for({{"id", "c"}, {"bond_id", "row_carpenter"}, {"sex", "F"}}, &sim, town);
  EXPECT_EQ(maker.appearance["skin_color"], blend_hex("b68a73", "f8d9c8", 0.85));
  EXPECT_EQ(maker.appearance["hair_color"], "332926") << "tint 1, no grey";
  EXPECT_EQ(maker.appearance["sex"], "F");
  EXPECT_FALSE(maker.appearance.contains("headwear"));
  EXPECT_FALSE(maker.hide_headwear);
  EXPECT_TRUE(maker.gear);
  EXPECT_EQ(blend_hex("000000", "ffffff", 0.0), "000000");
  EXPECT_EQ(blend_hex("000000", "ffffff", 1.0), "ffffff");
}

TEST_F(CastLooks, OthersWearTheirOwnTheMerchantsOrALookSeededByTheirName) {
  const TownWardrobe town = fixture_town();
  // Its own look, whole, before anything else.
  const Value own{{"sex", "F"}, {"outfit", "Outfit_F01"}};
  EXPECT_EQ(dress_for({{"id", "x"}, {"appearance", own}, {"bond_id", "row_doctor"}}, &sim, town)
                .appearance,
            own);
  // An unknown bond: the seeded look; equal names, equal looks, the sex as asked.
  const CastDress a = dress_for({{"id", "a"}, {"name", "过路客"}, {"bond_id", "nobody"}}, &sim, town);
  const CastDress b = dress_for({{"id", "b"}, {"name", "过路客"}}, &sim, town);
  const CastDress f = dress_for({{"id", "c"}, {"name", "过路客"}, {"sex", "F"}}, &sim, town);
  EXPECT_EQ(a.appearance, b.appearance);
  EXPECT_FALSE(a.gear || a.hide_headwear);
  EXPECT_EQ(a.appearance["sex"], "M");
  EXPECT_EQ(f.appearance["sex"], "F");
  Value expected = Appearance::random_for_seed(std::int64_t(engine::stable_hash("过路客")) + 17);
  expected["sex"] = "M";
  EXPECT_EQ(a.appearance, Appearance::normalize(expected));
  EXPECT_NE(dress_for({{"id", "d"}, {"name", "货郎"}}, &sim, town).appearance, a.appearance);
  // The wharf merchant as she is, while the village has her.
  const CastDress liu = dress_for(SystemStories::actor_spec("liu"), &sim, town);
  EXPECT_FALSE(liu.gear);
  EXPECT_NE(liu.appearance, Village::wharf_merchant_appearance()) << "no merchant yet";
  sim.MARKET = Land::index({14, 20});
  sim.add_house(sim.MARKET, "market");
  ASSERT_FALSE(sim.wharf_merchant().empty());
  EXPECT_EQ(dress_for(SystemStories::actor_spec("liu"), &sim, town).appearance,
            sim.wharf_merchant()["appearance"]);
}

TEST_F(CastLooks, TheActorHidesTheCapOverCoveredHairAndPutsTheGearOnOnce) {
  const CastDress doctor = dress_for({{"id", "doc"}, {"bond_id", "row_doctor"}}, &sim, fixture_town());
  engine::World world;
  Actor actor;
  actor.scale = 1.0f;
  actor.enter(world);
  int calls = 0;
  Value worn;
  bool helmet = false;
  wear(actor, doctor, [&](Actor& a, const Value& look, std::shared_ptr<const engine::MeshData> m) {
    ++calls;
    worn = look;
    helmet = m != nullptr;
    EXPECT_EQ(&a, &actor);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(worn, doctor.town_look);
  EXPECT_TRUE(helmet) << "the crested helmet's mesh is the gear's helm";
  EXPECT_EQ(actor.slot("hair").part, "Covered_M03") << "the hair worn under a cap";
  EXPECT_EQ(actor.slot("headwear").part, "Headwear_H01");
  EXPECT_FALSE(world.visible_in_tree(actor.slot("headwear").node)) << "the cap unseen";
  EXPECT_TRUE(actor.trim_covered_skin);
  // Full hair: the cap slot stays as the look has it.
  Actor plain;
  plain.enter(world);
  const CastDress maker = dress_for({{"id", "c"}, {"bond_id", "row_carpenter"}}, &sim, fixture_town());
  wear(plain, maker, [&](Actor&, const Value&, std::shared_ptr<const engine::MeshData>) { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(plain.slot("hair").part, "Hair_M03");
  // A seeded look gets no gear.
  Actor passer;
  passer.enter(world);
  wear(passer, dress_for({{"id", "p"}, {"name", "过路客"}}, &sim, fixture_town()),
       [&](Actor&, const Value&, std::shared_ptr<const engine::MeshData>) { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(CastLooks, EveryBondOfTheCastIsATownResidentOfTheSameNameAndSex) {
  const CfgTables& t = ConfigDB::tables();
  int bonds = 0;
  for (const SystemStories::CastRow& row : SystemStories::CAST_META()) {
    if (row.bond_id.empty()) continue;
    ++bonds;
    SCOPED_TRACE(std::string(row.id));
    const VlTownResident* resident = t.tbTownResident.get_item(std::string(row.bond_id));
    ASSERT_NE(resident, nullptr);
    EXPECT_EQ(resident->name, row.name);
    EXPECT_EQ(resident->sex, row.sex);
    EXPECT_NE(TownAttire::person(row.bond_id), nullptr) << "dressed by the town";
    // The town's own wardrobe dresses them as the town does.
    const CastDress dress =
        dress_for(SystemStories::actor_spec(row.id), &sim, TownWardrobe::town());
    EXPECT_TRUE(dress.gear);
    EXPECT_EQ(dress.appearance["sex"], std::string(row.sex));
  }
  EXPECT_EQ(bonds, 30);
}

}  // namespace
}  // namespace vellmar::testing
