// The residents on view in a started town over the real timetables: sleepers at their pillows
// until six and up at their family places after, away residents never drawn with their bedrooms
// shut, the outdoor reach by zoom and aspect, pupils chatting at the well, diners and pupils seated
// indoors, a whole day at the square hour by hour, and the market's residents in their trades'
// gear.
#include "game/vellmar/town/stage/town_residents_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/render/math3d.hpp"
#include "game/vellmar/activities/visits.hpp"
#include "game/vellmar/characters/actor/actor.hpp"
#include "game/vellmar/models/crowd/village_crowd.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"
#include "game/vellmar/models/village_view/overlays/intent_bubble.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/town/stage/town_intent_overlay.hpp"
#include "game/vellmar/town/stage/town_layer.hpp"
#include "game/vellmar/town/stage/town_room.hpp"
#include "game/vellmar/town/stage/town_stage.hpp"
#include "game/vellmar/town/stage/town_world.hpp"
#include "game/vellmar/town/town_attire.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

// The stage runs on the fixture's village and pool, so both are declared before it: members are
// built in this order and destroyed in reverse, which takes the stage down first. The tests set
// the clock with at_minute, place the player or a room, call refresh_residents and read what it
// left in the stage.
struct ResidentsOnView : ::testing::Test {
  testing::VillageScope config;
  Village village{1};
  engine::ThreadPool pool{0};
  TownStage town{pool};
  WorldPaints paints;

  ResidentsOnView() {
    village.player["training"] = "guided";
    town.start(village, false, false);
  }
  void at_minute(double m) {
    // Keeps the whole day and replaces only its fraction: with the clock at 3.4, minute 360 gives
    // 3.25. Setting the clock moves nobody by itself; the caller refreshes or ticks afterwards.
    village.clock = std::floor(village.clock) + m / 1440.0;
    town.clock_remainder = 0.0;
  }
  // Inside the home with its members' bedrooms, as the room will be furnished.
  std::vector<const TownResidentRecord*> enter_home(const std::string& home) {
    // The pointers lead into the town's own people list, so they hold only while that list is left
    // unchanged.
    std::vector<const TownResidentRecord*> members;
    for (const TownResidentRecord& r : town.residents->people)
      if (r.home == home) members.push_back(&r);
    town.room = std::make_unique<TownRoom>(town.world, town.space, paints);
    // Bays 1.4 wide run from x = -2.0 in the order of the people list: the first spans -2.0 to
    // -0.6 with its door at -1.16 and its pillow at -1.53, and the second starts at -0.6. The
    // tests pick a bedroom by the resident's slot, so the slots of a household must count up from
    // 0 in that same order.
    for (std::size_t k = 0; k < members.size(); ++k) {
      BedroomRecord bed;
      bed.left = -2.0 + 1.4 * double(k);
      bed.right = bed.left + 1.4;
      bed.point = {bed.left + 0.84, -0.9};
      bed.pillow = {bed.left + 0.47, -1.7};
      town.room->bedrooms.push_back(bed);
    }
    town.room_id = home;
    town.position_2d = TownRoom::ENTRY;
    return members;
  }
  engine::Vec3 marker_at(int i) const {
    // The world position, so the offsets of parent nodes count too. The index is the resident's
    // place among all the town's people, not the slot in its home.
    return engine::translation_of(
        town.world.global_transform(town.resident_figures[std::size_t(i)]));
  }
};

TEST_F(ResidentsOnView, AtHomeTheySleepUntilSixAndThenStandAtTheirPlaces) {
  const auto members = enter_home("home01");
  ASSERT_FALSE(members.empty());
  const TownResidentRecord& r = *members.front();
  // The two times sit on either side of the change: 359 is 5:59, and 360 is six exactly, which
  // already counts as up.
  at_minute(359.0);
  refresh_residents(town, 0.0);
  ASSERT_TRUE(town.actor_nodes.contains(r.index)) << "at home before six";
  // A reference, so the lock checked after the second refresh is the one that refresh left in the
  // room.
  const BedroomRecord& bed = town.room->bedrooms[std::size_t(r.slot)];
  EXPECT_NEAR(marker_at(r.index).x, bed.pillow.x, 1e-5);
  EXPECT_NEAR(marker_at(r.index).y, 0.35, 1e-5) << "lying at the pillow";
  EXPECT_TRUE(bed.locked);
  at_minute(360.0);
  refresh_residents(town, 0.0);
  ASSERT_TRUE(town.actor_nodes.contains(r.index));
  // Standing places are 0.74 apart by slot: slot 0 stands at x = -0.45, slot 1 at 0.29.
  EXPECT_NEAR(marker_at(r.index).x, -0.45 + 0.74 * r.slot, 1e-5);
  EXPECT_NEAR(marker_at(r.index).y, 0.0, 1e-5);
  EXPECT_FALSE(bed.locked) << "up and about, the bedroom opens to visitors";
}

TEST_F(ResidentsOnView, AResidentAwayInTheVillageIsNeverDrawnAndItsBedroomStaysShut) {
  const std::string guest(Visits::GUESTS[0]);
  const TownResidentRecord* r = town.residents->find(guest);
  ASSERT_NE(r, nullptr);
  enter_home(r->home);
  // The trip is a record of day and guest. at_minute changes only the fraction of the clock, so
  // this one record serves all three times: 16:40, 18:20 and 20:50.
  village.player["day_trip"] = {{"day", village.day}, {"npc", guest}};
  for (const double m : {1000.0, 1100.0, 1250.0}) {
    at_minute(m);
    ASSERT_TRUE(Visits::away(village, guest)) << m;
    // Opened anew before each refresh, so the lock has to hold for a door left open too.
    town.room->bedrooms[std::size_t(r->slot)].open = true;
    refresh_residents(town, 0.0);
    EXPECT_FALSE(town.actor_nodes.contains(r->index)) << m;
    EXPECT_TRUE(town.room->bedrooms[std::size_t(r->slot)].locked) << m;
  }
  // Back home by nine, asleep in the locked bedroom.
  at_minute(1300.0);
  refresh_residents(town, 0.0);
  EXPECT_TRUE(town.actor_nodes.contains(r->index));
}

TEST_F(ResidentsOnView, TheBoardGuideTakesItsResidentsPlaceWhileItStands) {
  const TownResidentRecord* r = town.residents->find(TownStage::BOARD_GUIDE);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(town.board_guide_actor, nullptr);
  // A minute when the timetable has the resident outdoors, and the player beside it.
  double m = 360.0;
  // Tries every ten minutes from 6:00 and stops at the first pose with an empty room name, which
  // means outdoors. If none fits, m ends at 1260 and the assertion below stops the test before the
  // pose is read unchecked.
  for (; m < 1260.0; m += 10.0) {
    const auto pose = TownResidents::position(*r, m);
    if (pose && pose->room.empty()) break;
  }
  ASSERT_LT(m, 1260.0);
  at_minute(m);
  town.position_2d = TownResidents::position(*r, m)->point;
  engine::Node3D* guide = town.world.node(town.board_guide_actor->root());
  // Only the visible flag changes between the two refreshes. The guide's node stays alive, so what
  // counts is whether it shows, not whether it exists.
  guide->visible = true;
  refresh_residents(town, 0.0);
  EXPECT_FALSE(town.actor_nodes.contains(r->index)) << "the guide stands in its place";
  guide->visible = false;
  refresh_residents(town, 0.0);
  EXPECT_TRUE(town.actor_nodes.contains(r->index)) << "drawn again once the guide hides";
}

TEST_F(ResidentsOnView, OutdoorsTheReachGrowsWithTheZoomAndTheAspect) {
  town.frame(1600.0, 800.0);
  town.zoom = 17.0;
  town.position_2d = {62.0, 34.0};
  at_minute(600.0);
  refresh_residents(town, 0.0);
  // Zoom times aspect times 0.83, plus 2 units: 1600 by 800 is an aspect of 2, so 17 * 2 * 0.83 =
  // 28.22, and 30.22 with the margin. A resident at exactly that distance is still within reach.
  const double reach = 17.0 * 2.0 * 0.83 + 2.0;
  ASSERT_NEAR(reach, 30.22, 1e-9);
  int inside = 0, outside = 0;
  for (const TownResidentRecord& r : town.residents->people) {
    const auto pose = TownResidents::position(r, 600.0);
    if (!pose || !pose->room.empty()) continue;
    const double d = std::hypot(pose->point.x - 62.0, pose->point.y - 34.0);
    if (Visits::away(village, r.id)) continue;
    if (r.id == "home08_1" || r.id == "home11_1") continue;
    EXPECT_EQ(town.actor_nodes.contains(r.index), d <= reach) << r.id << " at " << d;
    (d <= reach ? inside : outside) += 1;
  }
  EXPECT_GT(inside, 0);
}

TEST_F(ResidentsOnView, PupilsAtTheWellTurnToEachOtherSlightlyOffTheLine) {
  // Find a minute when two pupils stand still at the well yard.
  const auto& pupils = TownResidents::PUPILS();
  ASSERT_GE(pupils.size(), 2u);
  double found = -1.0;
  // Samples every five minutes and keeps the first with two or more pupils standing still in the
  // chat. The negative start value marks "not found" and ends the loop once it is replaced.
  for (double m = 360.0; m < 1260.0 && found < 0.0; m += 5.0) {
    int chatting = 0;
    for (const std::string& id : pupils) {
      const auto pose = TownResidents::position(*town.residents->find(id), m);
      if (pose && !pose->moving && pose->activity == "well_chat") ++chatting;
    }
    if (chatting >= 2) found = m;
  }
  ASSERT_GE(found, 0.0) << "the pupils chat at the well some time of the day";
  at_minute(found);
  // Outdoors the reach is measured from the player, so the player is put near the chat. A pupil
  // that is not drawn is skipped below and does not count towards the two required.
  town.position_2d = {16.0, 34.0};
  refresh_residents(town, 0.0);
  int checked = 0;
  for (const std::string& id : pupils) {
    const TownResidentRecord* r = town.residents->find(id);
    const auto pose = TownResidents::position(*r, found);
    if (!pose || pose->moving || pose->activity != "well_chat" || !town.actor_nodes.contains(r->index))
      continue;
    // Its facing differs from the straight line to the nearest other chatter by 0.14.
    const MapPoint me = town.actor_points.at(r->index);
    // Looks for the nearest drawn chatter, leaving the pupil itself out; with three at the well,
    // two pupils need not be each other's nearest.
    double best = 1e9;
    MapPoint other{};
    for (const std::string& o : pupils) {
      const TownResidentRecord* q = town.residents->find(o);
      if (q == r || !town.actor_points.contains(q->index)) continue;
      const auto qp = TownResidents::position(*q, found);
      if (!qp || qp->moving || qp->activity != "well_chat") continue;
      const MapPoint at = town.actor_points.at(q->index);
      const double d = std::hypot(at.x - me.x, at.y - me.y);
      if (d < best) best = d, other = at;
    }
    const engine::Mat4 m = town.world.global_transform(town.resident_figures[std::size_t(r->index)]);
    // Elements 8 and 10 are the x and z parts of the figure's z axis, so yaw 0 faces +z and a
    // quarter turn faces +x. The map's y is the world's z, so the line to the partner is measured
    // the same way.
    const double yaw = std::atan2(m.m[8], m.m[10]);
    const double line = std::atan2(other.x - me.x, other.y - me.y);
    // Wraps the difference into -pi to pi: a yaw of 3.1 against a line of -3.1 differs by 6.2 as a
    // number, but by only about -0.08 as an angle.
    const double off = std::remainder(yaw - line, 2.0 * std::numbers::pi);
    EXPECT_NEAR(std::abs(off), 0.14, 1e-4) << id;
    // The side follows from x: a pupil whose partner stands at greater x is turned by +0.14, and
    // the partner looking back by -0.14.
    EXPECT_EQ(off > 0.0, other.x > me.x) << id;
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

TEST_F(ResidentsOnView, DinersAndPupilsSitOnTheirStoolsWhileOtherVisitorsStand) {
  // The first minute from the morning at which someone is in the room for that use.
  const auto first_minute = [&](const char* room, auto&& uses) {
    // Takes the first sample with a resident who has arrived in the room and fits the predicate. A
    // result of -1 means nobody did, and each case rejects it before using the minute.
    for (double m = 480.0; m < 1260.0; m += 5.0)
      for (const TownResidentRecord& r : town.residents->people) {
        const auto pose = TownResidents::position(r, m);
        if (pose && !pose->moving && pose->room == room && uses(r, *pose)) return m;
      }
    return -1.0;
  };
  const auto is_pupil = [](const TownResidentRecord& r, const TownPoseRecord&) {
    const auto& pupils = TownResidents::PUPILS();
    return std::find(pupils.begin(), pupils.end(), r.id) != pupils.end();
  };
  const struct {
    const char* room;
    double minute;
    double facing;  // of a pupil; diners face their table
  } cases[] = {
      {"food", first_minute("food", [](const TownResidentRecord&, const TownPoseRecord& p) {
         return p.activity == "meal";
       }), 0.0},
      {"hall", first_minute("hall", is_pupil), std::numbers::pi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    ASSERT_GE(c.minute, 0.0) << "someone sits there some time of the day";
    at_minute(c.minute);
    ASSERT_TRUE(town.enter_room(c.room));
    for (int i = 0; i < 60; ++i) town.tick(1.0 / 60.0);  // the facings have eased in
    int seated = 0, standing = 0;
    for (const auto& [index, marker] : town.actor_nodes) {
      const TownResidentRecord& r = town.residents->people[std::size_t(index)];
      // The sixty ticks may have moved the clock on, so the pose is looked up at the town's
      // present minute, not at the one the case began with.
      const auto pose = TownResidents::position(r, minute(town));
      ASSERT_TRUE(pose);
      const bool sits =
          std::string(c.room) == "food" ? pose->activity == "meal" : is_pupil(r, *pose);
      const CrowdMember* m = town.crowd->member(marker);
      ASSERT_NE(m, nullptr) << r.id << " is drawn";
      EXPECT_EQ(m->seated, sits) << r.id;
      const CrowdClip* clip = town.crowd->bake().clip(sits ? "Sit" : "Idle");
      ASSERT_NE(clip, nullptr);
      // The animation row must lie in the clip's half-open span: a clip with first 40 and 30 rows
      // owns rows 40 to 69.
      EXPECT_GE(m->row, clip->first) << r.id;
      EXPECT_LT(m->row, clip->first + clip->rows) << r.id;
      const bool stool = std::any_of(m->parts.begin(), m->parts.end(),
                                     [&](int b) { return town.crowd->batch_key(b) == "stool"; });
      EXPECT_EQ(stool, sits) << r.id << ": a stool under the seated only";
      // The hall's pupils share one fixed facing. The difference is wrapped so that pi and -pi
      // count as the same direction.
      if (sits && std::string(c.room) == "hall")
        EXPECT_NEAR(std::remainder(m->yaw - c.facing, 2.0 * std::numbers::pi), 0.0, 1e-3);
      (sits ? seated : standing)++;
    }
    EXPECT_GE(seated, 1);
    town.leave_room(false);
  }
}

TEST_F(ResidentsOnView, AHeadlessDayAtTheSquare) {
  town.position_2d = {62.0, 34.0};
  int drawn_total = 0;
  for (int hour = 0; hour < 24; ++hour) {
    at_minute(hour * 60.0);
    refresh_residents(town, 0.0);
    drawn_total += int(town.actor_nodes.size());
    // The grain seller is on duty through the morning market only.
    const double m = hour * 60.0;
    // The half hours around the seller's coming and going, 340 to 370 and 530 to 560, are left
    // open. On whole hours that excuses 6:00 and 9:00: a seller must be there at 7:00 and 8:00,
    // and none up to 5:00 or from 10:00 on.
    if (m >= 370.0 && m < 530.0) {
      EXPECT_GE(town.stall_seller, 0) << hour;
    } else if (m < 340.0 || m >= 560.0) {
      EXPECT_EQ(town.stall_seller, -1) << hour;
    }
    // Nobody stands inside a solid outdoors.
    for (const auto& [i, p] : town.actor_points) {
      for (const MapRect& s : town.structures) {
        // The solid is shrunk by 0.01 on each side, so someone standing exactly on its edge is not
        // counted as inside.
        const bool in = p.x > s.left() + 0.01 && p.x < s.right() - 0.01 && p.y > s.top() + 0.01 &&
                        p.y < s.bottom() - 0.01;
        EXPECT_FALSE(in) << town.residents->people[std::size_t(i)].id << " at " << hour << ":00";
      }
    }
  }
  EXPECT_GT(drawn_total, 0);
  // Night at the square: the town is asleep indoors.
  at_minute(120.0);
  refresh_residents(town, 0.0);
  EXPECT_TRUE(town.actor_nodes.empty());
}

// The market in the morning, seen from the square: every resident the crowd draws wears the
// headpiece and the work gear of its trade from the crowd's library, with the hair covered under
// the hats that hide it.
TEST_F(ResidentsOnView, TheMarketsResidentsWearTheirTradesGear) {
  town.frame(1280, 720);
  town.position_2d = {64.0, 34.0};
  town.zoom = 20.0;
  // Picture size, position and zoom are set before the pose is taken. Residents off the picture
  // have no crowd member, and the loop below passes over them.
  town.camera_pose(true);
  int dressed = 0;
  std::set<std::string> heads;
  for (double minute = 420.0; minute < 1000.0; minute += 60.0) {
    at_minute(minute);
    refresh_residents(town, 0.0);
    for (const auto& [index, marker] : town.actor_nodes) {
      const CrowdMember* m = town.crowd->member(marker);
      if (m == nullptr) continue;  // off the picture
      const engine::Value& look = town.resident_looks[std::size_t(index)];
      SCOPED_TRACE(town.residents->people[std::size_t(index)].id);
      EXPECT_EQ(m->hat, TownAttire::head_key_for(look));
      EXPECT_EQ(m->armor, TownAttire::gear_key_for(look));
      std::set<std::string> parts;
      // Turns batch numbers into their keys, so the checks below show that hat and gear are among
      // the drawn parts and not just noted on the member.
      for (int b : m->parts) parts.insert(town.crowd->batch_key(b));
      if (!m->hat.empty()) EXPECT_TRUE(parts.contains(m->hat));
      if (!m->armor.empty()) EXPECT_TRUE(parts.contains(m->armor));
      EXPECT_EQ(m->full_hair, TownAttire::keeps_full_hair(look));
      // Counts drawings, not people: one resident in hat and gear at two of the hours adds two.
      if (!m->hat.empty() && !m->armor.empty()) ++dressed;
      // A bare head goes in as the empty key, so three entries mean at least two different hats.
      heads.insert(m->hat);
    }
  }
  EXPECT_GE(dressed, 3);
  EXPECT_GE(heads.size(), 3u) << "more than one trade at the market";
}

TEST_F(ResidentsOnView, BubblesReachTheOverlayOnlyInPlayAndAnEmptyListClearsThem) {
  auto layer = town.make_layer();
  town.position_2d = TownLayout::GRAIN_STALL;
  at_minute(420.0);
  refresh_residents(town, 0.016);
  TownIntentOverlay* overlay = layer->intent_overlay;
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->entries.empty()) << "the market's people show what they are about";
  // Neighbours are compared in pairs, so the list must run from the highest priority down; equal
  // priorities may stand in either order.
  for (std::size_t k = 1; k < overlay->entries.size(); ++k)
    EXPECT_GE(IntentBubble::priority(overlay->entries[k - 1].spec),
              IntentBubble::priority(overlay->entries[k].spec));
  const int before = overlay->redraws;
  town.showcase_mode = true;
  refresh_residents(town, 0.016);
  EXPECT_TRUE(overlay->entries.empty()) << "none collected in the showcase";
  EXPECT_EQ(overlay->redraws, before + 1) << "one last redraw clears them";
  // The list is already empty before this refresh, so the count must stay put: the change from
  // some bubbles to none costs a redraw, staying at none does not.
  refresh_residents(town, 0.016);
  EXPECT_EQ(overlay->redraws, before + 1);
  town.showcase_mode = false;
  // The stage belongs to the fixture and outlives this test's local layer, so its pointer is
  // cleared before the layer goes.
  town.layer = nullptr;
}

}  // namespace
}  // namespace vellmar
