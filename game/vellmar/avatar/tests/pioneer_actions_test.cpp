// The avatar's swings: their length and recovery, contacts landing exactly at the marker, hotbar
// changes during a swing, the hit reaction and the resource progress bar.
#include <gtest/gtest.h>

#include <vector>

#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/testing/avatar_fixture.hpp"

namespace vellmar {
namespace {

using testing::AvatarVillage;

// Swings the avatar on a fixture village and checks timing, contact and interruption by stepping
// it frame by frame. start_swing takes a clip, a rate, the tool to show, a contact callback and,
// for a resource, its tile; step then plays the clip and runs the callback at the clip's marker. A
// message the callback returns goes out through tool_resolved. Hotbar changes and hits reach the
// avatar through the village, and the tests read their effect from the body and the cooldown.
TEST(PioneerActions, ASwingLastsItsClipOverTheRateAndRecoversAfter) {
  AvatarVillage w;
  int contacts = 0;
  ASSERT_TRUE(w.avatar.start_swing("SwordSlash", 2.2, "wood_axe", [&] {
    ++contacts;
    return ToolOutcome(std::string("叮"));
  }));
  // The rate scales clip time: 0.5 s at 2.2 plays 1.1 s of clip. The cooldown counts from the same
  // start, so 0.16 s of recovery is left once the clip ends.
  EXPECT_NEAR(w.avatar.action_time(), 0.5, 1e-12);
  EXPECT_NEAR(w.avatar.cooldown(), 0.66, 1e-12);
  EXPECT_EQ(w.body.tool, "wood_axe");
  EXPECT_FALSE(w.avatar.start_swing("SwordSlash", 2.2, "", [] { return ToolOutcome(); }))
      << "refused while not ready";
  std::vector<std::string> told;
  w.avatar.tool_resolved.connect(
      [&](std::string message, std::string key) { told.push_back(message + "|" + key); });
  double t = 0.0;
  while (!w.avatar.tool_ready()) {
    w.avatar.step(0.01);
    t += 0.01;
  }
  // The loop can only stop on a whole 0.01 s step, so the tolerance is one step and a little for
  // rounding.
  EXPECT_NEAR(t, 0.66, 0.011);
  EXPECT_EQ(contacts, 1);
  EXPECT_EQ(told, (std::vector<std::string>{"叮|"}));
}

TEST(PioneerActions, AFrameSpanningTheMarkerLandsTheContactExactlyThere) {
  struct Case {
    const char* name;
    double marker, frame;
  };
  // At rate 2.2 a 0.3 s frame covers 0.66 s of clip and passes 0.55 midway. A marker at 0 is where
  // the clip already stands, so it must count as crossed by the first frame.
  const Case cases[] = {{"a 0.3 s frame over the marker", 0.55, 0.3},
                        {"a marker at 0", 0.0, 0.016}};
  for (const Case& c : cases) {
    AvatarVillage w;
    w.body.clips["work/SwordSlash"].markers["Strike"] = c.marker;
    // No clip position is negative, so -1 left here means the callback never ran.
    double at_contact = -1;
    ASSERT_TRUE(w.avatar.start_swing("SwordSlash", 2.2, "", [&] {
      at_contact = w.body.position;
      return ToolOutcome();
    }));
    w.avatar.step(c.frame);
    EXPECT_NEAR(at_contact, c.marker, 1e-12) << c.name;
    ASSERT_FALSE(w.body.posed_at.empty()) << c.name;
    // The body has to be posed at the marker before the callback runs, then moved on for the
    // remainder: 0.55 first, then 0.66 at the end of the first case's frame.
    EXPECT_NEAR(w.body.posed_at.back(), c.marker, 1e-12) << c.name << ": the tool posed there";
    EXPECT_NEAR(w.body.position, c.frame * 2.2, 1e-12) << c.name << ": the rest of the frame";
  }
  AvatarVillage w;
  w.body.clips["work/Hoe"].markers.clear();
  EXPECT_FALSE(w.avatar.start_swing("Hoe", 1.6, "", [] { return ToolOutcome(); }))
      << "no marker, no swing";
}

TEST(PioneerActions, ASlotChangeStopsAResourceSwingButLetsAFieldSwingPlayOut) {
  AvatarVillage w;
  int contacts = 0;
  auto count = [&] {
    ++contacts;
    return ToolOutcome();
  };
  // The tile passed last is what makes this a resource swing; the hoe swing below has none and so
  // is not cut short.
  ASSERT_TRUE(w.avatar.start_swing("SwordSlash", 2.2, "wood_axe", count, Land::index({22, 31})));
  hotbar_select(w.v, 3);
  EXPECT_TRUE(w.avatar.tool_ready()) << "ready at once";
  EXPECT_EQ(w.body.clip, "");
  EXPECT_EQ(w.body.tool, "");
  w.avatar.field_target = 40;
  ASSERT_TRUE(w.avatar.start_swing("Hoe", 1.6, "hoe", count));
  w.avatar.field_target = 40;
  hotbar_select(w.v, 4);
  EXPECT_FALSE(w.avatar.tool_ready()) << "the clip plays on";
  EXPECT_EQ(w.avatar.field_target, -1);
  // Two seconds outlast the whole swing. The counter is shared by both swings, so 0 shows that
  // neither the stopped nor the played-out one made its contact.
  for (int i = 0; i < 100; ++i) w.avatar.step(0.02);
  EXPECT_EQ(contacts, 0) << "without effect";
  EXPECT_TRUE(w.avatar.tool_ready());
}

TEST(PioneerActions, AHitShowsOnlyWhenNothingPlays) {
  AvatarVillage w;
  w.v.player["id"] = 0;
  w.v.impact.emit(engine::Value{{"id", 0}}, 3);
  EXPECT_EQ(w.body.clip, "work/Hit");
  // The hit clip holds 0.5 s and plays at 1.5, so it lasts 0.333 s. It sets no cooldown, and the
  // 0.6 s stepped below let it run out before the swing starts.
  EXPECT_NEAR(w.avatar.action_time(), 0.5 / 1.5, 1e-12);
  EXPECT_EQ(w.avatar.cooldown(), 0.0);
  for (int i = 0; i < 30; ++i) w.avatar.step(0.02);
  ASSERT_TRUE(w.avatar.start_swing("SwordSlash", 2.2, "", [] { return ToolOutcome(); }));
  w.v.impact.emit(engine::Value{{"id", 0}}, 3);
  EXPECT_EQ(w.body.clip, "work/SwordSlash") << "the swing goes on";
  w.v.impact.emit(engine::Value{{"id", 12}}, 3);
  EXPECT_EQ(w.body.clip, "work/SwordSlash");
}

TEST(PioneerActions, TheProgressBarRisesThroughTheWindUpAndLingersAfterTheContact) {
  AvatarVillage w;
  const int tile = Land::index({22, 31});
  FieldNodes::set_spot(tile, "outcrop");  // four strikes
  w.v.player["nodes"][std::to_string(tile)] = 3;
  auto strike = [&] {
    w.v.player["nodes"][std::to_string(tile)] = 2;
    return ToolOutcome();
  };
  ASSERT_TRUE(w.avatar.start_swing("BuildHammer", 2.2, "wood_pick", strike, tile));
  // Three of four strikes left means one quarter is done. During the wind-up the bar moves towards
  // the next quarter: halfway there it shows 0.25 + 0.125 = 0.375.
  EXPECT_NEAR(engine::get_real(w.avatar.harvest_progress(), "ratio"), 0.25, 1e-12);
  const double wind_up = 0.6 / 2.2;
  w.avatar.step(wind_up / 2);
  EXPECT_NEAR(engine::get_real(w.avatar.harvest_progress(), "ratio"), 0.375, 1e-9);
  // The extra 1e-9 carries the clip past its marker even if the two halves round down. From here
  // the ratio comes from the 2 the callback stored, not from the wind-up.
  w.avatar.step(wind_up / 2 + 1e-9);
  EXPECT_FALSE(w.avatar.contact_pending());
  EXPECT_NEAR(engine::get_real(w.avatar.harvest_progress(), "ratio"), 0.5, 1e-12);
  EXPECT_EQ(engine::get_int(w.avatar.harvest_progress(), "cell"), tile);
  w.avatar.step(0.6);
  EXPECT_FALSE(w.avatar.harvest_progress().empty()) << "0.6 s after the contact";
  w.avatar.step(0.06);
  EXPECT_TRUE(w.avatar.harvest_progress().empty()) << "gone after 0.65 s";
}

}  // namespace
}  // namespace vellmar
