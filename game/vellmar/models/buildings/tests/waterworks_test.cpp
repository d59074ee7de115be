// The water machines: their meshes, the motion's marks and cues on a test clock, the chutes, and
// a pestle on a real village polling its status and chests.
#include "game/vellmar/models/buildings/waterworks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/stock.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Runs a machine for `seconds` in steps of dt; counts what it played.
std::map<std::string, int> run(WaterworksMotion& m, double seconds, double dt, bool live,
                               std::vector<WaterworksStrike>* all = nullptr) {
  std::map<std::string, int> n;
  for (double t = 0; t + 1e-9 < seconds; t += dt) {
    for (const WaterworksStrike& s : m.advance(dt, nullptr, live).strikes) {
      if (!s.cue.empty()) ++n[s.cue];
      if (!s.debris.empty()) ++n[s.debris];
      if (all) all->push_back(s);
    }
  }
  return n;
}

TEST(Waterworks, CrossingAMarkCountsTheWrapOnce) {
  struct Case {
    double previous, current, fraction;
    bool crossed;
  };
  const double m = TWO_PI * 0.68;
  const std::vector<Case> cases = {
      {m - 0.1, m + 0.1, 0.68, true},   {m - 0.1, m, 0.68, true},
      {m, m + 0.1, 0.68, false},        {m + 0.1, m + 0.2, 0.68, false},
      {TWO_PI - 0.1, 0.05, 0.0, true},  {TWO_PI - 0.1, 0.05, 0.99, true},
      {TWO_PI - 0.1, 0.05, 0.5, false}, {m - 0.1, 0.02, 0.68, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Waterworks::crossed(c.previous, c.current, c.fraction), c.crossed)
        << c.previous << " -> " << c.current << " at " << c.fraction;
  }
}

TEST(Waterworks, APestleStrikesEachMarkOncePerCycle) {
  const double cycle = TWO_PI / WaterworksMotion::SPEED;
  for (const double dt : {1.0 / 60.0, 0.05, 0.37}) {
    WaterworksMotion m{.kind = "water_pestle", .powered = true};
    std::vector<WaterworksStrike> all;
    const auto n = run(m, 5 * cycle, dt, true, &all);
    EXPECT_EQ(n.at("wheel_splash"), 5) << dt;
    EXPECT_EQ(n.at("pestle_hit"), 5) << dt;
    EXPECT_EQ(n.at("spray"), 5);
    EXPECT_EQ(n.at("grain"), 5);
    for (const WaterworksStrike& s : all) {
      if (s.cue == "wheel_splash") {
        EXPECT_EQ(s, (WaterworksStrike{"wheel_splash", "spray", {0.24f, 0.16f, 0.0f}, -4.0}));
      } else {
        EXPECT_EQ(s, (WaterworksStrike{"pestle_hit", "grain", {-0.35f, 0.14f, 0.0f}, 0.0}));
      }
    }
  }
  // A step that wraps past 2 pi still strikes the mark it passes.
  WaterworksMotion m{.kind = "water_pestle", .phase = TWO_PI * 0.83, .powered = true};
  const auto f = m.advance((TWO_PI * 0.2) / WaterworksMotion::SPEED, nullptr, true);
  ASSERT_EQ(f.strikes.size(), 1u);
  EXPECT_EQ(f.strikes[0].cue, "pestle_hit");
  EXPECT_LT(m.phase, TWO_PI * 0.1);
  // The lever: at rest, tipped, dropped back.
  EXPECT_DOUBLE_EQ(Waterworks::lever_angle(0.1), 0.16);
  EXPECT_NEAR(Waterworks::lever_angle(0.72), -0.27, 1e-12);
  EXPECT_DOUBLE_EQ(Waterworks::lever_angle(0.9), 0.16);
}

TEST(Waterworks, AnIrrigatorTurnSpraysEveryBladeSplashesEveryThirdAndCreaksOnce) {
  WaterworksMotion m{.kind = "irrigator", .powered = true};
  std::vector<WaterworksStrike> all;
  const double turn = TWO_PI / WaterworksMotion::SPEED;
  const double dt = turn / 240.0;
  const auto n = run(m, turn + dt / 2, dt, true, &all);
  EXPECT_EQ(n.at("spray"), 12);
  EXPECT_EQ(n.at("wheel_splash"), 4);
  EXPECT_EQ(n.at("wheel_creak"), 1);
  // Splashes on blades 3, 6, 9 and, after the wrap, 0: a quarter turn apart.
  std::vector<int> splash_at;
  int spray = 0;
  for (const WaterworksStrike& s : all) {
    if (!s.debris.empty()) ++spray;
    if (s.cue == "wheel_splash") splash_at.push_back(spray);
    if (s.cue == "wheel_creak") EXPECT_EQ(spray, 5);
  }
  EXPECT_EQ(splash_at, (std::vector<int>{3, 6, 9, 12}));
}

TEST(Waterworks, HiddenMachinesTurnSilentlyAndUnpoweredOnesHoldTheirPose) {
  WaterworksMotion hidden{.kind = "irrigator", .powered = true};
  EXPECT_TRUE(run(hidden, 10.0, 0.05, false).empty());
  EXPECT_GT(hidden.phase, 0.0);
  EXPECT_FALSE(hidden.water_audible);
  WaterworksMotion still{.kind = "water_pestle", .phase = 1.0};
  EXPECT_TRUE(run(still, 10.0, 0.05, true).empty());
  EXPECT_DOUBLE_EQ(still.phase, 1.0);
  // The water sound follows a running, heard irrigator, and goes quiet for a pause.
  WaterworksMotion wheel{.kind = "irrigator", .powered = true};
  EXPECT_EQ(wheel.advance(0.05, nullptr, true).water, 1.0);
  EXPECT_FALSE(wheel.advance(0.05, nullptr, true).water.has_value());
  EXPECT_EQ(wheel.advance(0.05, nullptr, false).water, 0.0);
  wheel.advance(0.05, nullptr, true);
  EXPECT_TRUE(wheel.silence());
  EXPECT_FALSE(wheel.silence());
  // The status is read every 0.4 s and decides the power.
  WaterworksMotion polled{.kind = "irrigator"};
  std::string status = "WATERWORKS_IRRIGATING";
  int reads = 0;
  const std::function<std::string()> read = [&] {
    ++reads;
    return status;
  };
  for (int i = 0; i < 20; ++i) polled.advance(0.05, &read, true);  // one second
  EXPECT_EQ(reads, 3);
  EXPECT_TRUE(polled.powered);
  status = "WATERWORKS_NO_FLOW";
  for (int i = 0; i < 8; ++i) polled.advance(0.05, &read, true);
  EXPECT_FALSE(polled.powered);
}

TEST(Waterworks, ChutesArePulledBackAndStandOnAPost) {
  const WaterworksChute c = Waterworks::chute(0, {-0.32f + 1.0f, 0.0f, -0.11f});
  ASSERT_EQ(c.size(), 4u);  // floor, two sides, post
  // The floor runs from the start toward the end pulled back 0.14, at the input's end height.
  const glm::vec3 start(-0.32f, 0.27f, -0.11f), end(-0.32f + 1.0f - 0.14f * 1.0f, 0.32f, -0.11f);
  const float full = glm::distance(start, glm::vec3(0.68f, 0.32f, -0.11f));
  EXPECT_NEAR(glm::length(glm::vec3(c[0][2])), full - 0.14f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(c[0][0])), 0.087f, 1e-6f);
  EXPECT_NEAR(glm::length(glm::vec3(c[0][1])), 0.014f, 1e-6f);
  const glm::vec3 mid(c[0][3]);
  EXPECT_NEAR(mid.x, (start.x + end.x) / 2, 0.01f);
  // The post reaches from the ground to the midpoint.
  const glm::vec3 post(c[3][3]);
  EXPECT_NEAR(post.y, mid.y / 2, 1e-6f);
  EXPECT_NEAR(glm::length(glm::vec3(c[3][1])), mid.y, 1e-6f);
  // Too short once pulled back: no chute.
  EXPECT_TRUE(Waterworks::chute(1, {-0.32f + 0.2f, 0.0f, 0.11f}).empty());
  EXPECT_FALSE(Waterworks::chute(1, {-0.32f + 0.3f, 0.0f, 0.11f}).empty());
  // A chest east of a machine turned a quarter lies ahead of it in the machine's own frame.
  const glm::vec3 local = Waterworks::to_local({11.0, 5.0}, {10.0, 5.0}, 1);
  EXPECT_NEAR(local.x, 0.0f, 1e-6f);
  EXPECT_NEAR(local.z, 1.0f, 1e-6f);
}

TEST(Waterworks, MeshesOfBothMachines) {
  for (const char* kind : {"water_pestle", "irrigator"}) {
    VillageMesh kit;
    Waterworks::base(kit, kind);
    EXPECT_GT(kit.surface.size(), 200u) << kind;
    VillageMesh piece_kit;
    const Mesh piece = Waterworks::pieces(piece_kit, kind);
    ASSERT_EQ(piece.surfaces.size(), 1u);
    EXPECT_GT(piece.surfaces[0].vertices.size(), 100u) << kind;
    // The moving part turns about its pivot: it reaches out on both sides of it.
    float lo = 1e9f, hi = -1e9f;
    for (const MeshVertex& v : piece.surfaces[0].vertices) {
      const float along = std::string_view(kind) == "irrigator" ? v.position.z : v.position.x;
      lo = std::min(lo, along);
      hi = std::max(hi, along);
    }
    EXPECT_LT(lo, -0.2f);
    EXPECT_GT(hi, 0.2f);
  }
  VillageMesh other;
  Waterworks::base(other, "mill");
  EXPECT_TRUE(other.surface.empty());
}

// Records what the node hands to the view.
struct Recorder : Waterworks::Outlets {
  bool heard = true;
  std::vector<std::string> cues;
  std::vector<double> water;
  bool audible() const override { return heard; }
  void cue(std::string_view id, glm::vec3, double) override { cues.emplace_back(id); }
  void ambience(std::string_view, double amount, glm::vec3) override { water.push_back(amount); }
  void burst(std::string_view, glm::vec3) override {}
};

// A free cell on a bank of flowing water with two free grass quarter lots in reach beside it.
struct Bank {
  int pestle = -1, a = -1, b = -1, far = -1;
};
Bank find_bank(const Village& v) {
  auto free_grass = [&](Cell c) {
    const int i = Land::index(c);
    return i >= 0 && v.land.ground[i] == Land::GRASS && v.building_at(i) < 0 &&
           v.building_at(i + Land::CELL_COUNT) < 0;
  };
  for (int y = 2; y < Land::H - 8; ++y) {
    for (int x = 2; x < Land::W - 8; ++x) {
      const int site = Land::index({x, y});
      if (!free_grass({x, y}) || Homestead::bank_turn(v, site) < 0) continue;
      std::vector<int> lots;
      for (const Cell c : {Cell{x, y + 1}, Cell{x, y - 1}, Cell{x + 1, y}, Cell{x - 1, y}}) {
        if (free_grass(c)) lots.push_back(Land::index(c) + Land::CELL_COUNT);
      }
      const Cell beyond{x, y + 6};
      if (lots.size() >= 2 && free_grass(beyond)) {
        return {site, lots[0], lots[1], Land::index(beyond) + Land::CELL_COUNT};
      }
    }
  }
  return {};
}

TEST(Waterworks, APestleOnAVillageRunsAndLinksItsChestsByChutes) {
  testing::VillageScope config;
  Village v(1);
  const Bank bank = find_bank(v);
  ASSERT_GE(bank.pestle, 0) << "no bank with room for a pestle and two chests";
  v.add_house(bank.a, "locker");
  v.add_house(bank.b, "locker");
  v.add_house(bank.pestle, "water_pestle");  // the rules link the two chests in reach
  BuildingRecord& record = *v.house(bank.pestle);
  const int in = int(engine::get_int(record, "input_site", -1));
  const int out = int(engine::get_int(record, "output_site", -1));
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  ASSERT_TRUE(store_one(v, *v.house(in), "paddy"));
  ASSERT_EQ(Homestead::waterworks_status(v, bank.pestle), "WATERWORKS_MILLING");
  Recorder view;
  Waterworks machine;
  machine.setup("water_pestle", &v, bank.pestle, &view);
  EXPECT_FALSE(machine.mechanism().surfaces.empty());
  // It runs: one cycle strikes the splash and the pestle once each.
  const double cycle = TWO_PI / WaterworksMotion::SPEED;
  for (double t = 0; t < cycle; t += 0.05) machine.step(0.05);
  EXPECT_TRUE(machine.motion.powered);
  EXPECT_EQ(view.cues, (std::vector<std::string>{"wheel_splash", "pestle_hit"}));
  EXPECT_EQ(machine.chutes().size(), 2u);
  EXPECT_EQ(machine.route_ids(), (std::pair<int, int>{in, out}));
  const int revision = machine.chutes_revision();
  machine.step(0.5);  // the same pair: nothing rebuilt
  EXPECT_EQ(machine.chutes_revision(), revision);
  // Hidden, it keeps turning without a sound.
  view.heard = false;
  view.cues.clear();
  const double before = machine.motion.phase;
  for (double t = 0; t < cycle; t += 0.05) machine.step(0.05);
  EXPECT_TRUE(view.cues.empty());
  EXPECT_NE(machine.motion.phase, before);
  // One chest as input and output: no chutes, and the machine stops.
  record["output_site"] = in;
  machine.step(0.41);
  EXPECT_TRUE(machine.chutes().empty());
  EXPECT_EQ(machine.route_ids(), (std::pair<int, int>{-1, -1}));
  EXPECT_FALSE(machine.motion.powered);
  // Linked again, then the output chest moved out of reach: its chute goes at the next poll.
  record["output_site"] = out;
  machine.step(0.41);
  EXPECT_EQ(machine.chutes().size(), 2u);
  v.houses.erase(Village::site_key(out));
  v.add_house(bank.far, "locker");
  record["output_site"] = bank.far;
  machine.step(0.2);
  EXPECT_EQ(machine.chutes().size(), 2u);  // not polled yet
  machine.step(0.21);
  EXPECT_EQ(machine.chutes().size(), 1u);
  EXPECT_EQ(machine.route_ids(), (std::pair<int, int>{in, -1}));
}

}  // namespace
}  // namespace vellmar
