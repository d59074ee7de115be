// The music player on a fake output and clock: pools, shuffle bags, fades, gaps, loads and ducking.
#include "game/vellmar/life/music.hpp"

#include <gtest/gtest.h>

#include <cmath>

using vellmar::MusicOutput;
using vellmar::MusicPlayer;

namespace {
// Tracks load after `load_frames` polls and last `length` seconds; time moves with advance().
struct FakeOutput : MusicOutput {
  bool output = true;
  bool threads = true;
  int load_frames = 2;
  double length_s = 30.0;
  std::string requested;
  int polls = 0;
  bool loaded = false, has_stream = false, is_playing = false;
  bool refuse = false, fail = false;
  double pos = 0.0, vol = -1.0;
  std::vector<std::string> started;  // paths made current
  std::string pending;

  bool has_audio_output() const override { return output; }
  bool threaded() const override { return threads; }
  bool request_load(const std::string& path) override {
    if (refuse) return false;
    pending = path;
    polls = 0;
    return true;
  }
  LoadStatus poll_load() override {
    // The poll is counted before the comparison, so with load_frames at 2 the first poll answers
    // LOADING and the second delivers the track.
    if (++polls < load_frames) return LoadStatus::LOADING;
    if (fail) return LoadStatus::FAILED;
    loaded = true;
    return LoadStatus::LOADED;
  }
  // The path for an output without threads: the result is known at once, so neither polls nor
  // load_frames play a part.
  LoadStatus load_now(const std::string& path) override {
    pending = path;
    loaded = !fail;
    return fail ? LoadStatus::FAILED : LoadStatus::LOADED;
  }
  // Consumes the loaded flag. After drop_load or a failed load no stream is left, so a following
  // play() stays silent, yet the path still goes into started.
  void use_loaded() override {
    has_stream = loaded;
    loaded = false;
    started.push_back(pending);
    pos = 0;
  }
  void drop_load() override { loaded = false; }
  void clear_stream() override { has_stream = is_playing = false; }
  void play() override {
    is_playing = has_stream;
    pos = 0;
  }
  void stop() override { is_playing = false; }
  bool playing() const override { return is_playing; }
  double length() const override { return length_s; }
  double position() const override { return pos; }
  void set_volume_linear(double v) override { vol = v; }
  void tick(double dt) {
    if (!is_playing) return;
    pos += dt;
    // At the end the position is held at the length and playback stops by itself, so a finished
    // track shows through playing() without any call to stop().
    if (pos >= length_s) {
      pos = length_s;
      is_playing = false;
    }
  }
};

struct Rig {
  FakeOutput out;
  // Members are initialised in the order of their declaration, so out has to stay above music,
  // whose constructor takes it.
  MusicPlayer music{out};
  std::string wanted = "day";
  std::shared_ptr<int> owner = std::make_shared<int>(0);
  Rig() {
    // The lambda reads wanted at the time of the call, so a test changes the pool just by
    // assigning the string. It captures this, so a Rig has to stay where it was built.
    music.scene_cue = {[this] { return wanted; }, owner};
  }
  // Runs frames of `dt` for `seconds`.
  void run(double seconds, double dt = 0.05) {
    // Rounding keeps the frame count right when the division lands just below a whole number;
    // truncation could lose a frame and shift the timings below.
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) {
      // The output moves first, so the player sees the position and a possible track end of this
      // same frame.
      out.tick(dt);
      music.frame(dt);
    }
  }
  std::string track_of(const std::string& path) const {
    // The 5 covers the slash and the four characters of ".ogg": "a/b.ogg" has 7 characters with
    // the slash at 1, which leaves 7 - 1 - 5 = 1 character, "b".
    return path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5);
  }
};
}  // namespace

TEST(MusicPools, TablesAsTheGameUsesThem) {
  auto& p = MusicPlayer::POOLS;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p.at("opening").size(), 1u);
  EXPECT_EQ(p.at("day").size(), 6u);
  // The title pool reuses the last two day tracks, so their trims are already covered by the day
  // list below.
  EXPECT_EQ(p.at("title"), (std::vector<std::string>{p.at("day")[4], p.at("day")[5]}));
  EXPECT_EQ(p.at("mine").size(), 2u);
  EXPECT_EQ(p.at("defense").size(), 2u);
  std::vector<double> day_trims;
  for (auto& t : p.at("day")) day_trims.push_back(MusicPlayer::TRIM_DB.at(t));
  EXPECT_EQ(day_trims, (std::vector<double>{-8.3, -2.2, 5.1, -12.0, -12.4, -12.3}));
  EXPECT_EQ(MusicPlayer::TRIM_DB.at(p.at("opening")[0]), -10.5);
  EXPECT_EQ(MusicPlayer::TRIM_DB.at(p.at("mine")[1]), -10.6);
  EXPECT_EQ(MusicPlayer::TRIM_DB.at(p.at("defense")[0]), -14.1);
  EXPECT_EQ(MusicPlayer::TRIM_DB.at(p.at("defense")[1]), -5.4);
  EXPECT_EQ(MusicPlayer::track_path("x"), "assets/vellmar/music/x.ogg");
}

TEST(MusicShuffle, EveryTrackOnceAndANewBagNeverRepeatsTheLast) {
  for (const char* pool : {"day", "title", "mine"}) {
    // In a pool of two, an unguarded shuffle would repeat at about half of the bag boundaries, so
    // 300 seeds with three boundaries each would expose it.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      FakeOutput out;
      MusicPlayer m(out);
      m.rng().set_seed(seed);
      std::size_t size = MusicPlayer::POOLS.at(pool).size();
      std::string last;
      for (int bag = 0; bag < 4; ++bag) {
        std::set<std::string> seen;
        for (std::size_t k = 0; k < size; ++k) {
          std::string t = m.take_track(pool);
          // Only the first draw of a bag can repeat the previous bag's last track. In the first
          // bag last is still empty, so the check passes without meaning anything.
          if (k == 0) {
            EXPECT_NE(t, last) << pool << " seed " << seed << " bag " << bag;
          }
          seen.insert(t);
          last = t;
        }
        EXPECT_EQ(seen.size(), size);
      }
    }
  }
  FakeOutput out;
  MusicPlayer m(out);
  EXPECT_EQ(m.take_track("opening"), m.take_track("opening"));  // one track repeats
  // An unknown pool yields an empty name instead of throwing.
  EXPECT_EQ(m.take_track("nowhere"), "");
}

TEST(MusicFades, FadeInSmoothstepTrimAndFadeOutBeforeTheEnd) {
  Rig r;
  r.wanted = "opening";
  r.run(0.05);  // requests the load
  EXPECT_EQ(r.music.current_track(), "");
  r.run(0.05);  // loaded: starts at 0 and rises
  ASSERT_EQ(r.music.current_track(), "ferry_dawn");
  // The track starts on the second frame and the fake delivers on its second poll, so the frame
  // that requests a load also polls once. The starting frame already counts towards the 2.2 s
  // fade-in.
  EXPECT_NEAR(r.music.gain(), 0.05 / 2.2, 1e-12);
  r.run(1.1 - 0.05);
  EXPECT_NEAR(r.music.gain(), 0.5, 1e-9);
  // gain() is the linear progress of the fade; the smoothstep shapes only the volume sent out.
  // Here 0.5 stays 0.5, and the trim of -10.5 dB multiplies it by about 0.299, giving about 0.149.
  EXPECT_NEAR(r.out.vol, MusicPlayer::smoothstep(0.5) * std::pow(10, -10.5 / 20), 1e-9);
  r.run(1.1);
  EXPECT_NEAR(r.music.gain(), 1.0, 1e-9);
  // 30 s track: the fade starts when 1.6 s remain and ends with it.
  r.run(30.0 - 1.6 - 2.2);
  EXPECT_NEAR(r.music.gain(), 1.0, 1e-9);
  r.run(0.8);
  // The fade-out moves 0.05 / 1.6 = 0.031 per frame, so the tolerance of 0.04 allows the fade to
  // begin one frame earlier or later.
  EXPECT_NEAR(r.music.gain(), 0.5, 0.04);
  r.run(0.85);
  EXPECT_EQ(r.music.current_track(), "");
  // One frame of the gap may already have run off, hence a tolerance just above 0.05.
  EXPECT_NEAR(r.music.gap_left(), 5.0, 0.051);
  // After the 5 s gap the one-track pool plays again.
  std::size_t before = r.out.started.size();
  r.run(4.9);
  EXPECT_EQ(r.out.started.size(), before);
  // Covers the last 0.1 s of the gap and the frames needed for the load.
  r.run(0.3);
  EXPECT_EQ(r.out.started.size(), before + 1);
  EXPECT_EQ(r.track_of(r.out.started.back()), "ferry_dawn");
}

TEST(MusicFades, PoolChangeFadesOutAndStartsWithoutAGap) {
  Rig r;
  r.run(2.5);
  ASSERT_EQ(r.music.current_pool(), "day");
  r.wanted = "defense";
  r.run(1.0);
  EXPECT_EQ(r.music.current_pool(), "day");  // still fading
  // Together 1.65 s, one frame past the 1.6 s fade-out.
  r.run(0.65);
  EXPECT_EQ(r.music.current_pool(), "");
  EXPECT_EQ(r.music.gap_left(), 0.0);
  r.run(0.15);  // load requested and polled: the defense track runs at once
  EXPECT_EQ(r.music.current_pool(), "defense");

  // Back to the old pool while fading out: it comes up again.
  r.run(3.0);
  r.wanted = "day";
  r.run(0.8);
  r.wanted = "defense";
  // Half of the 1.6 s fade-out has passed, so the gain is near 0.5 here, and the wish for
  // "defense" has to turn it upwards again.
  double low = r.music.gain();
  r.run(0.2);
  EXPECT_GT(r.music.gain(), low);
  EXPECT_EQ(r.music.current_pool(), "defense");
}

TEST(MusicFades, SilenceLeavesAGapThatDelaysTheNextStart) {
  Rig r;
  r.run(3.0);
  r.wanted = "";
  r.run(1.65);
  EXPECT_EQ(r.music.current_track(), "");
  r.run(2.0);
  r.wanted = "day";
  // With the 2.0 s before, about 4.9 s of the gap have passed: it counts down even while no pool
  // is wanted.
  r.run(2.9);
  EXPECT_EQ(r.music.current_track(), "");  // the 5 s gap is not over
  r.run(0.3);
  EXPECT_NE(r.music.current_track(), "");
}

TEST(MusicLoads, ChangeDuringLoadRefusalAndFailure) {
  Rig r;
  r.out.load_frames = 10;
  r.run(0.2);
  ASSERT_NE(r.music.pending_path(), "");
  r.wanted = "mine";
  r.run(0.5);  // the day track arrives and is dropped; a mine track is loaded next
  r.run(0.5);
  ASSERT_EQ(r.music.current_pool(), "mine");
  // A single start shows that the dropped day track was never made current.
  EXPECT_EQ(r.out.started.size(), 1u);
  EXPECT_EQ(r.out.started.back().find("assets/vellmar/music/"), 0u);

  Rig refused;
  refused.out.refuse = true;
  refused.run(0.05);
  EXPECT_EQ(refused.music.pending_path(), "");
  // A refused request leaves nothing pending and sets the full gap, so the player waits 5 s
  // instead of asking again on each frame.
  EXPECT_EQ(refused.music.gap_left(), 5.0);

  Rig failed;
  failed.out.fail = true;
  // Two frames, because the failure is reported on the second poll.
  failed.run(0.1);
  EXPECT_EQ(failed.music.current_track(), "");
  EXPECT_NEAR(failed.music.gap_left(), 5.0, 1e-9);

  Rig unthreaded;
  unthreaded.out.threads = false;
  unthreaded.run(0.05);
  // One frame is enough here, where a threaded load takes two.
  EXPECT_EQ(unthreaded.music.current_pool(), "day");
}

TEST(MusicDuck, FourDecibelsDownIn250msAndBackInOneSecond) {
  Rig r;
  r.run(3.0);
  r.music.dialogues.insert(42);
  // Frames of 0.025 s divide 0.125 s evenly. The duck falls 4 dB in 0.25 s, which is 16 dB per
  // second, so half the time gives -2 dB.
  r.run(0.125, 0.025);
  EXPECT_NEAR(r.music.dialogue_db(), -2.0, 1e-9);
  r.run(0.125, 0.025);
  EXPECT_NEAR(r.music.dialogue_db(), -4.0, 1e-9);
  r.run(0.5, 0.025);
  EXPECT_NEAR(r.music.dialogue_db(), -4.0, 1e-9);
  // The shuffle picks the track, so its trim is looked up. Trim and duck are added in decibels
  // before the conversion, and the fade multiplies the result.
  double trim = MusicPlayer::TRIM_DB.at(r.music.current_track());
  EXPECT_NEAR(r.out.vol, MusicPlayer::smoothstep(r.music.gain()) * std::pow(10, (trim - 4) / 20),
              1e-9);
  r.music.dialogues.erase(42);
  r.run(0.5, 0.025);
  EXPECT_NEAR(r.music.dialogue_db(), -2.0, 1e-9);
  r.run(0.5, 0.025);
  EXPECT_NEAR(r.music.dialogue_db(), 0.0, 1e-9);
}

TEST(MusicCues, SceneCueWinsWhileItsOwnerLivesAndNoOutputMeansNoPart) {
  Rig r;
  auto menu_owner = std::make_shared<int>(1);
  r.music.menu_cue = {[] { return std::string("title"); }, menu_owner};
  r.wanted = "";
  EXPECT_EQ(r.music.wanted_pool(), "");  // a valid scene cue answering "" still wins
  // The answer is still "", so only the expired owner can make the player pass over this cue and
  // ask the menu cue.
  r.owner.reset();
  EXPECT_EQ(r.music.wanted_pool(), "title");
  menu_owner.reset();
  EXPECT_EQ(r.music.wanted_pool(), "");

  Rig silent;
  silent.out.output = false;
  silent.run(3.0);
  EXPECT_TRUE(silent.out.started.empty());
  // A refused or failed load would have left a gap of 5 s, so zero shows that no load was even
  // tried.
  EXPECT_EQ(silent.music.gap_left(), 0.0);
}
