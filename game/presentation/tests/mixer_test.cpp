// The foley mixer on a fake back end and clock: gates, limits, stealing, loops, range, audibility.
#include <gtest/gtest.h>

#include "fake_scene.hpp"
#include "game/presentation/foley_mixer.hpp"

using game::Mixer;
using game::NodeKind;
using soundtest::ContentDir;
using soundtest::FakeAudio;
using soundtest::FakeScene;

namespace {
// Drives the mixer with a hand-moved clock and checks its list of voices against the players in
// the audio server. MixerRig writes this table and one clip per cue, then starts the mixer; the
// tests call cue() or ambience() and use step() when a frame has to pass. In the table a cooldown
// of 0 takes the gate out of play, a range of 0 lets a cue start without a place or camera, and a
// limit of 30 is high enough for the bus limit to act first.
constexpr const char* TABLE = R"({
  "tap": {"bus": "Foley", "priority": 2, "limit": 3, "range": 0, "db": -6, "cooldown_ms": 65},
  "hit": {"bus": "Combat", "priority": 2, "limit": 30, "range": 30, "db": -3, "cooldown_ms": 0},
  "big": {"bus": "Combat", "priority": 5, "limit": 30, "range": 30, "db": 0, "cooldown_ms": 0},
  "far": {"bus": "Foley", "priority": 2, "limit": 4, "range": 20, "db": 0, "cooldown_ms": 0},
  "river": {"bus": "Ambience", "priority": 1, "limit": 2, "range": 0, "db": -4, "cooldown_ms": 0},
  "click": {"bus": "Interface", "priority": 3, "limit": 3, "range": 0, "db": 0, "cooldown_ms": 0},
  "bed": {"bus": "Ambience", "priority": 1, "limit": 6, "range": 0, "db": 0, "cooldown_ms": 0},
  "step": {"bus": "Foley", "priority": 2, "limit": 10, "range": 0, "db": 0, "cooldown_ms": 0}
})";

// The mixer is given the server and the scene from outside, so it is declared last and destroyed
// first, while both still exist. The content folder is declared first and outlives them all.
struct MixerRig {
  ContentDir content;
  FakeAudio audio;
  FakeScene scene;
  std::unique_ptr<Mixer> mixer;
  explicit MixerRig(bool output = true) : audio(output) {
    content.write("mix/cues.json", TABLE);
    // Two seconds is longer than the short steps used below, so a voice that vanishes during them
    // was removed by the mixer and did not simply end.
    for (const char* id : {"tap", "hit", "big", "far", "river", "click", "bed", "step"})
      content.clip(std::string("assets/vellmar/audio/foley/") + id + ".wav", 2.0);
    mixer = std::make_unique<Mixer>(*audio.server, scene);
    // Reads the table, so it has to come after the writes.
    mixer->start("mix/cues.json");
  }
  int count(std::string_view id) const {
    int n = 0;
    for (auto& v : mixer->voices()) n += v.id == id;
    return n;
  }
  // Runs one frame. The clock moves first, so that frame() judges cooldowns at the new time; the
  // server update comes last, so a player that ends in this step loses its voice record in the
  // next one. The scene clock counts milliseconds, hence the factor.
  void step(double seconds) {
    scene.now += seconds * 1000.0;
    audio.backend->advance(seconds);
    mixer->frame(seconds);
    audio.server->update();
  }
};
}  // namespace

TEST(MixerGate, SecondStartWithinTheCooldownIsDropped) {
  struct Case {
    double gap_ms;
    int voices;
  } cases[] = {{30, 1}, {64, 1}, {65, 2}, {70, 2}};
  for (auto& c : cases) {
    // A new rig for each gap, so no gate or voice is carried over. The edge is the cooldown
    // itself: 64 ms is dropped and 65 ms starts.
    MixerRig r;
    r.mixer->cue("tap");
    // Moves the clock without running a frame, so the gate is judged by time alone and not by the
    // frame's cleanup of old gates.
    r.scene.now += c.gap_ms;
    r.mixer->cue("tap");
    EXPECT_EQ(r.count("tap"), c.voices) << c.gap_ms << " ms";
  }
}

TEST(MixerGate, PointsInDifferentCellsHaveTheirOwnGate) {
  MixerRig r;
  r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  auto emitter = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -5});
  r.mixer->cue("tap", emitter, glm::vec3(0.2f, 0, -5));
  r.mixer->cue("tap", emitter, glm::vec3(0.7f, 0, -5));  // same 1.5-unit cell
  EXPECT_EQ(r.count("tap"), 1);
  r.mixer->cue("tap", emitter, glm::vec3(2.2f, 0, -5));  // next cell
  EXPECT_EQ(r.count("tap"), 2);
  auto other = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -5});
  r.mixer->cue("tap", other, glm::vec3(0.2f, 0, -5));  // another emitter, another gate
  EXPECT_EQ(r.count("tap"), 3);
  // A cell is each coordinate divided by 1.5 and rounded down: 2.2 / 1.5 = 1.47 gives 1, and -5 /
  // 1.5 = -3.33 gives -4. The points at 0.2 and 0.7 both land in cell 0, which is why the second
  // was dropped.
  EXPECT_EQ(r.mixer->cooldowns().count("tap/" + std::to_string(emitter) + "/(1, 0, -4)"), 1u);
  // 70 ms is past the cooldown of 65, and the frame removes expired gates, so the map does not
  // keep an entry for each place ever used.
  r.step(0.07);
  EXPECT_TRUE(r.mixer->cooldowns().empty());
}

TEST(MixerLimits, StealsTheLowestPriorityThenTheFarthest) {
  MixerRig r;
  r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  // Ten Combat voices fill the bus: nine near at priority 2, one far at priority 2.
  std::vector<game::ObjectId> emitters;
  for (int i = 0; i < 10; ++i) {
    // Emitter 4 stands at 25 units, within the cue's range of 30, so it starts normally but is the
    // farthest.
    float z = i == 4 ? -25.0f : -5.0f;
    emitters.push_back(r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, z}));
    r.mixer->cue("hit", emitters.back());
  }
  ASSERT_EQ(r.count("hit"), 10);
  // Same priority, same distance as most: the far one is more than 1.5 units farther: stolen.
  auto near = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -5});
  r.mixer->cue("hit", near);
  EXPECT_EQ(r.count("hit"), 10);
  for (auto& v : r.mixer->voices()) EXPECT_NE(v.emitter, emitters[4]);
  // Same priority and distance as all of them: dropped.
  auto again = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -5.5f});
  // At 5.5 units the newcomer is farther than the ten voices held at 5, so distance gives it no
  // claim on them.
  r.mixer->cue("hit", again);
  for (auto& v : r.mixer->voices()) EXPECT_NE(v.emitter, again);
  // Higher priority steals; the oldest of equally near lowest-priority voices goes.
  auto loud = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -29});
  // At 29 units this is still inside the range of 30 but farther than all the held voices, so it
  // can win only through its priority of 5 against 2.
  r.mixer->cue("big", loud);
  EXPECT_EQ(r.count("big"), 1);
  EXPECT_EQ(r.count("hit"), 9);
  for (auto& v : r.mixer->voices()) EXPECT_NE(v.emitter, emitters[0]);
}

TEST(MixerLimits, TwentyFourVoicesInAllAndAFadedLoopGoesFirst) {
  MixerRig r;
  // Each call makes a new emitter, so each bed becomes a loop of its own. A PLAIN emitter has no
  // place, which lets "hit" start here without a camera in spite of its range.
  auto plain = [&] { return r.scene.add(NodeKind::PLAIN); };
  for (int i = 0; i < 10; ++i) r.mixer->cue("hit", plain());
  for (int i = 0; i < 8; ++i) r.mixer->cue("step", plain());
  std::vector<game::ObjectId> beds;
  for (int i = 0; i < 3; ++i) {
    beds.push_back(plain());
    r.mixer->ambience("bed", beds.back(), 1.0);
  }
  for (int i = 0; i < 3; ++i) r.mixer->cue("click", plain());
  // 10 Combat, 8 Foley, 3 Ambience and 3 Interface voices make 24. The eight steps are two short
  // of their cue's limit of 10, so the two added below meet the total and not that limit.
  ASSERT_EQ(r.mixer->voices().size(), 24u);
  auto has_bed = [&](game::ObjectId e) {
    for (auto& v : r.mixer->voices())
      if (v.emitter == e) return true;
    return false;
  };
  // A full bus of equals: the newcomer is dropped.
  r.mixer->cue("hit", plain());
  EXPECT_EQ(r.count("hit"), 10);
  // 24 in all: the lowest priority goes, the oldest of those.
  r.mixer->cue("step", plain());
  EXPECT_EQ(r.count("step"), 9);
  EXPECT_FALSE(has_bed(beds[0]));
  // A loop faded to target 0 goes before an older voice of the same low priority.
  r.mixer->ambience("bed", beds[2], 0.0);
  r.mixer->cue("step", plain());
  EXPECT_EQ(r.count("step"), 10);
  EXPECT_TRUE(has_bed(beds[1]));
  EXPECT_FALSE(has_bed(beds[2]));
  EXPECT_EQ(r.mixer->voices().size(), 24u);
}

// A full fade from 0 to 1 takes 0.45 s, so 0.5 is reached after 0.225 s, which is nine steps of
// 0.025. After eight steps the amount is 0.2 / 0.45 = 0.444.
TEST(MixerLoops, FadeInAndOutOverLoopFadeThenFree) {
  MixerRig r;
  auto bed = r.scene.add(NodeKind::PLAIN);
  r.mixer->ambience("river", bed, 0.5);
  ASSERT_EQ(r.count("river"), 1);
  auto player = r.mixer->voices()[0].player;
  EXPECT_EQ(r.audio.server->effective_gain(player), 0.0);
  for (int i = 0; i < 8; ++i) r.step(0.025);
  EXPECT_LT(r.mixer->voices()[0].amount, 0.5);
  r.step(0.025);  // 0.225 s
  EXPECT_NEAR(r.mixer->voices()[0].amount, 0.5, 1e-9);
  // The level heard is the loop's amount times the cue's own -4 dB.
  EXPECT_NEAR(r.audio.server->effective_gain(player), 0.5 * engine::db_to_linear(-4), 1e-6);
  // Starts the way out: the eighth step leaves about 0.056, and the ninth reaches 0 and frees the
  // player. The next call with a target above 0 therefore gets a new player.
  r.mixer->ambience("river", bed, 0.0);
  for (int i = 0; i < 8; ++i) r.step(0.025);
  EXPECT_EQ(r.count("river"), 1);
  r.step(0.025);
  EXPECT_EQ(r.count("river"), 0);
  EXPECT_FALSE(r.audio.server->exists(player));
  r.mixer->ambience("river", bed, 0.3);
  EXPECT_EQ(r.count("river"), 1);
  EXPECT_NE(r.mixer->voices()[0].player, player);
}

TEST(MixerLoops, HiddenEmitterFadesOutButKeepsItsTarget) {
  MixerRig r;
  auto page = r.scene.add(NodeKind::CANVAS);
  r.mixer->ambience("river", page, 1.0);
  r.step(0.45);
  r.scene[page].visible = false;
  r.step(0.45);
  ASSERT_EQ(r.count("river"), 1);
  // Silent but still listed: the target is still 1.0, and a silent loop is freed when its target
  // is 0 as well. Showing the page again lets it rise to 0.225 / 0.45 = 0.5.
  EXPECT_EQ(r.mixer->voices()[0].amount, 0.0);
  r.scene[page].visible = true;
  r.step(0.225);
  EXPECT_NEAR(r.mixer->voices()[0].amount, 0.5, 1e-9);
}

TEST(MixerRange, PositionalCueStartsOnlyInsideItsRange) {
  struct Case {
    float distance;
    bool plays;
  } cases[] = {{19.9f, true}, {20.0f, false}, {25.0f, false}};
  for (auto& c : cases) {
    MixerRig r;
    r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
    // With the camera at the origin the distance is simply the z offset. The range itself counts
    // as outside: 19.9 plays and 20.0 does not.
    r.mixer->cue("far", game::NO_OBJECT, glm::vec3(0, 0, -c.distance));
    EXPECT_EQ(r.count("far"), c.plays ? 1 : 0) << c.distance;
  }
  MixerRig r;  // without a 3D camera a positional cue never starts; a plain one does
  r.mixer->cue("far", game::NO_OBJECT, glm::vec3(0, 0, -1));
  r.mixer->cue("tap", game::NO_OBJECT, glm::vec3(0, 0, -1));
  EXPECT_EQ(r.count("far"), 0);
  EXPECT_EQ(r.count("tap"), 1);
}

TEST(MixerVoices, PositionalVoiceFollowsItsEmitterAndDiesWithIt) {
  MixerRig r;
  r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  auto cart = r.scene.add(NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -4});
  r.mixer->cue("hit", cart, glm::vec3(1, 0, -4));
  // Kept as a copy, because the voice record is gone by the time the server is asked about this
  // player.
  auto player = r.mixer->voices()[0].player;
  const auto* desc = r.audio.server->desc(player);
  ASSERT_TRUE(desc && desc->positional);
  EXPECT_EQ(desc->reference_distance, 3.5f);
  EXPECT_EQ(desc->max_distance, 30.0f);
  EXPECT_EQ(desc->lowpass_hz, 6500.0f);
  EXPECT_EQ(desc->pause_mode, engine::PauseMode::PAUSABLE);
  // The cue began one unit to the side of the cart, and that offset is kept: a cart at (0, 0, -10)
  // puts the sound at (1, 0, -10).
  r.scene[cart].position = {0, 0, -10};
  r.step(0.01);
  EXPECT_EQ(*r.audio.server->position(player), glm::vec3(1, 0, -10));
  r.scene.free(cart);
  r.step(0.01);
  EXPECT_EQ(r.count("hit"), 0);
  EXPECT_FALSE(r.audio.server->exists(player));
}

TEST(MixerVoices, OneShotOnAHiddenPageStopsNextFrameAndFinishedOnesAreDropped) {
  MixerRig r;
  auto book = r.scene.add(NodeKind::CANVAS);
  auto page = r.scene.add(NodeKind::CANVAS, book);
  r.mixer->cue("click", page);
  r.mixer->cue("tap");
  ASSERT_EQ(r.mixer->voices().size(), 2u);
  EXPECT_EQ(r.audio.server->desc(r.mixer->voices()[0].player)->pause_mode,
            engine::PauseMode::ALWAYS);  // Interface plays during pause
  // Hides the parent and leaves the page's own flag alone, so the voice stops only if visibility
  // is followed up the tree.
  r.scene[book].visible = false;
  r.step(0.01);
  EXPECT_EQ(r.count("click"), 0);
  r.mixer->cue("click", page);  // a hidden page starts nothing
  EXPECT_EQ(r.count("click"), 0);
  r.step(2.5);  // the tap's clip ends and frees its player; the record goes the frame after
  r.step(0.01);
  EXPECT_TRUE(r.mixer->voices().empty());
}

TEST(MixerVoices, LevelIsCappedAtZeroAndPitchClamped) {
  MixerRig r;
  // The table's -6 dB plus 10 would be +4 dB, which is capped at 0 and gives a gain of 1. The
  // pitch of 3.0 is brought down to 2.25.
  r.mixer->cue("tap", game::NO_OBJECT, std::nullopt, 3.0, +10.0);
  // Past the cooldown of 65 ms, so the second cue is not held back by the gate.
  r.scene.now += 100;
  // -6 and -6 add up to -12 dB, and the pitch of 0.1 is raised to the lower limit of 0.45.
  r.mixer->cue("tap", game::NO_OBJECT, std::nullopt, 0.1, -6.0);
  ASSERT_EQ(r.count("tap"), 2);
  auto& a = r.mixer->voices()[0];
  auto& b = r.mixer->voices()[1];
  EXPECT_DOUBLE_EQ(a.gain, 1.0);
  EXPECT_NEAR(b.gain, engine::db_to_linear(-12), 1e-12);
  EXPECT_FLOAT_EQ(r.audio.server->desc(a.player)->pitch, 2.25f);
  EXPECT_FLOAT_EQ(r.audio.server->desc(b.player)->pitch, 0.45f);
  r.audio.server->update();
  EXPECT_NEAR(r.audio.server->effective_gain(b.player), engine::db_to_linear(-12), 1e-6);
}

TEST(MixerSilent, NoDriverMeansNothingPlaysAndNothingIsCreated) {
  MixerRig r(false);
  EXPECT_FALSE(r.mixer->enabled());
  r.mixer->cue("tap");
  r.mixer->ambience("river", game::NO_OBJECT, 1.0);
  // The rules are loaded even without output, or at() would throw here. emit_voice() is handed a
  // clip directly and must refuse as well.
  r.mixer->emit_voice("x", r.mixer->rules().at("tap"), engine::make_clip("x", {1, 2}, 22050),
                      game::NO_OBJECT, std::nullopt, 1.0, 0.0);
  EXPECT_TRUE(r.mixer->voices().empty());
  EXPECT_EQ(r.audio.server->player_count(), 0u);
  EXPECT_TRUE(r.audio.backend->sources.empty());
}

TEST(MixerShutdown, RetiresVoicesAndListeners) {
  MixerRig r;
  r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  r.mixer->cue("far", game::NO_OBJECT, glm::vec3(0, 0, -3));
  r.mixer->ambience("river", game::NO_OBJECT, 1.0);
  // One positional cue in the root view gives one listener; the river has no place and adds none.
  ASSERT_EQ(r.mixer->listeners().size(), 1u);
  r.mixer->shutdown();
  EXPECT_TRUE(r.mixer->voices().empty());
  EXPECT_TRUE(r.mixer->listeners().empty());
  EXPECT_EQ(r.audio.server->player_count(), 0u);
  // This rig has not played the tap before, so a cooldown cannot be the reason that nothing starts
  // after shutdown.
  r.mixer->cue("tap");
  EXPECT_TRUE(r.mixer->voices().empty());
}
