// Bus levels, the distance model of positional players, pause and self-freeing players.
#include <gtest/gtest.h>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/testing/fake_backend.hpp"

using engine::AudioServer;
using engine::Bus;
using engine::PlayerDesc;
using engine::testing::FakeBackend;

namespace {
// Runs the audio server on a fake back end, so that its decisions can be read as plain numbers and
// states. Tests set up players through the server, call update() to push parameters down, and look
// at the fake's sources. Where time matters, the fake's advance() moves it, and the server learns
// of finished sounds at its next update(). The raw pointer is taken before the back end moves into
// the server, which then owns it.
struct Rig {
  FakeBackend* fake = nullptr;
  std::unique_ptr<AudioServer> server;
  Rig() {
    auto b = std::make_unique<FakeBackend>();
    fake = b.get();
    server = std::make_unique<AudioServer>(std::move(b));
  }
  FakeBackend::Source& source_of(engine::PlayerId) { return fake->sources.rbegin()->second; }
};
engine::ClipRef tone(double seconds, bool loop = false) {
  // The samples are a constant because the fake uses only the length and the loop flag: 1.0 s
  // gives 22050 samples.
  return engine::make_clip("tone", std::vector<std::int16_t>(std::size_t(seconds * 22050), 100),
                           22050, loop);
}
}  // namespace

TEST(AudioServer, BusVolumeAndMuteMultiplyWithMaster) {
  Rig r;
  PlayerDesc d;
  d.bus = Bus::FOLEY;
  d.clip = tone(1.0);
  d.volume_db = -6.0;
  auto id = r.server->create_player(d);
  // Levels in decibels add up: the player's -6, the bus's -10 and the master's -4 make -20. Muting
  // either bus gives zero gain, which linear_to_db() reports as its floor of -80.
  struct Case {
    double foley_db, master_db;
    bool foley_mute, master_mute;
    double want_db;
  } cases[] = {
      {0, 0, false, false, -6}, {-10, 0, false, false, -16}, {-10, -4, false, false, -20},
      {0, 0, true, false, -80}, {0, 0, false, true, -80},
  };
  for (auto& c : cases) {
    r.server->set_bus_volume_db(Bus::FOLEY, c.foley_db);
    r.server->set_bus_volume_db(Bus::MASTER, c.master_db);
    r.server->set_bus_mute(Bus::FOLEY, c.foley_mute);
    r.server->set_bus_mute(Bus::MASTER, c.master_mute);
    r.server->update();
    EXPECT_NEAR(engine::linear_to_db(r.fake->sources.begin()->second.params.gain), c.want_db, 1e-4)
        << c.foley_db << " " << c.master_db;
    // The server's own answer must agree with what it sent to the back end.
    EXPECT_NEAR(r.server->effective_gain(id), r.fake->sources.begin()->second.params.gain, 1e-6);
  }
}

TEST(AudioServer, PositionalLevelFallsOffAndCutsAtRange) {
  Rig r;
  auto listener = r.server->create_listener();
  engine::SoundPose pose;
  pose.origin = {10, 0, 0};
  r.server->set_listener_pose(listener, pose);
  PlayerDesc d;
  d.bus = Bus::COMBAT;
  d.clip = tone(1.0);
  d.positional = true;
  d.listener = listener;
  d.reference_distance = 3.5f;
  d.max_distance = 20.0f;
  d.max_db = -3.0;
  d.lowpass_hz = 6500.0f;
  d.volume_db = -3.0;
  auto id = r.server->create_player(d);
  // Up to the reference distance the level stays at -3 dB; beyond it the gain falls as 3.5 /
  // distance. At 7.0 that is one half, and the high-frequency cut is -24 * (1 - 0.5) = -12 dB.
  // Past the range of 20 the gain is zero and the cut is the full -24 dB.
  struct Case {
    float dist;
    double gain;
    double hf;
  } cases[] = {
      {0.0f, engine::db_to_linear(-3), 1.0},
      {3.5f, engine::db_to_linear(-3), 1.0},
      {7.0f, engine::db_to_linear(-3) * 0.5, engine::db_to_linear(-12)},
      {19.9f, engine::db_to_linear(-3) * 3.5 / 19.9, engine::db_to_linear(-24 * (1 - 3.5 / 19.9))},
      {20.1f, 0.0, engine::db_to_linear(-24)},
  };
  for (auto& c : cases) {
    // The listener also stands at x = 10, so the relative position has only a z part, -dist.
    r.server->set_position(id, {10, 0, -c.dist});
    r.server->update();
    auto& p = r.fake->sources.begin()->second.params;
    EXPECT_NEAR(p.gain, c.gain, 1e-5) << c.dist;
    EXPECT_NEAR(p.hf_gain, c.hf, 1e-5) << c.dist;
    EXPECT_TRUE(p.spatial);
    EXPECT_NEAR(p.relative.z, -c.dist, 1e-5);
  }
  // Without its listener a positional player has nothing to be heard by and goes silent at the
  // next update.
  r.server->free_listener(listener);
  r.server->update();
  EXPECT_EQ(r.fake->sources.begin()->second.params.gain, 0.0f);
}

TEST(AudioServer, PauseHoldsOnlyPausablePlayers) {
  Rig r;
  PlayerDesc d;
  d.clip = tone(1.0);
  d.pause_mode = engine::PauseMode::PAUSABLE;
  auto a = r.server->create_player(d);
  d.pause_mode = engine::PauseMode::ALWAYS;
  auto b = r.server->create_player(d);
  r.server->play(a);
  r.server->play(b);
  r.server->set_paused(true);
  // The fake numbers its sources from 1, so 1 belongs to the pausable player and 2 to the other.
  EXPECT_EQ(r.fake->sources[1].state, engine::SourceState::PAUSED);
  EXPECT_EQ(r.fake->sources[2].state, engine::SourceState::PLAYING);
  // Only the source still playing moves, which is why the first is at 0.0 after resuming and the
  // second at 0.3.
  r.fake->advance(0.3);
  r.server->set_paused(false);
  EXPECT_EQ(r.fake->sources[1].state, engine::SourceState::PLAYING);
  EXPECT_DOUBLE_EQ(r.fake->sources[1].position, 0.0);
  EXPECT_DOUBLE_EQ(r.fake->sources[2].position, 0.3);
  EXPECT_TRUE(r.server->playing(a));
  EXPECT_TRUE(r.server->playing(b));
}

TEST(AudioServer, FinishedPlayersFreeThemselvesWhenAsked) {
  Rig r;
  PlayerDesc d;
  d.clip = tone(0.5);
  d.free_when_finished = true;
  auto once = r.server->create_player(d);
  d.free_when_finished = false;
  auto kept = r.server->create_player(d);
  d.clip = tone(0.5, true);
  d.free_when_finished = true;
  auto loop = r.server->create_player(d);
  for (auto id : {once, kept, loop}) r.server->play(id);
  // 0.6 s runs past both 0.5 s clips, while the looping one wraps to 0.1 and plays on. It is
  // therefore not finished, and asking for it to be freed has no effect yet.
  r.fake->advance(0.6);
  r.server->update();
  EXPECT_FALSE(r.server->exists(once));
  EXPECT_TRUE(r.server->exists(kept));
  EXPECT_FALSE(r.server->playing(kept));
  EXPECT_TRUE(r.server->playing(loop));
}

TEST(AudioServer, SilentDriverReportsNoOutput) {
  // A server built without a back end falls back to the silent driver.
  AudioServer server;
  EXPECT_FALSE(server.has_output());
  EXPECT_EQ(server.driver_name(), "Dummy");
  EXPECT_EQ(engine::bus_from_name("Ambience"), Bus::AMBIENCE);
  // Bus names match by exact case.
  EXPECT_EQ(engine::bus_from_name("ambience"), std::nullopt);
}
