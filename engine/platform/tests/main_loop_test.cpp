// The frame loop on the headless and offscreen back ends: frame limits, fixed steps, scripted
// input arriving on the right frame, quitting, screenshots mid-run and at the end.
#include "engine/platform/main_loop.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/files.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"
#include "engine/core/tests/test_dir.hpp"

namespace engine {
namespace {

class Recorder final : public FrameClient {
 public:
  void input(InputEvent& e) override { events.push_back({frames, e}); }
  void frame(double dt) override {
    ++frames;
    total += dt;
  }
  void draw(Renderer& r, int, int) override {
    ++draws;
    r.clear(Color::rgb8(0x336699));
    DrawList corner;
    corner.add_rect({0, 0, 8, 8}, WHITE);
    r.draw(corner);
    calls_in_draw.push_back(r.draw_calls());
  }
  void frame_drawn(const FrameFigures& f) override { figures.push_back(f); }
  bool wants_quit() const override { return frames >= quit_after; }

  struct Seen {
    int frame_before;
    InputEvent event;
  };
  std::vector<Seen> events;
  std::vector<int> calls_in_draw;
  std::vector<FrameFigures> figures;
  int frames = 0, draws = 0, quit_after = 1 << 30;
  double total = 0;
};

InputScript script(const char* text) {
  InputScript s;
  std::string error;
  EXPECT_TRUE(parse_input_script(text, s, error)) << error;
  return s;
}

TEST(MainLoop, HeadlessRunsFixedFramesAndDeliversScriptOnTime) {
  PlatformConfig config;
  config.backend = Backend::HEADLESS;
  auto platform = make_platform(config);
  ASSERT_TRUE(platform->start(nullptr));
  EXPECT_EQ(platform->renderer(), nullptr);
  EXPECT_EQ(platform->screen_size().width, 1280);

  struct Case {
    const char* script;
    int max_frames, client_quit;
    int frames;
  };
  const Case cases[] = {
      {"", 10, 1 << 30, 10},
      {"0.1 quit\n", 100, 1 << 30, 6},      // 6 x 1/60 s reaches 0.1 s
      {"", 100, 4, 4},                      // the client asks to stop
      {"9.0 key_down A\n", 3, 1 << 30, 3},  // the script outlasts the run: warned, not waited for
  };
  for (const Case& c : cases) {
    Recorder client;
    client.quit_after = c.client_quit;
    LoopSettings settings;
    settings.max_frames = c.max_frames;
    settings.fixed_dt = 1.0 / 60.0;
    settings.script = script(c.script);
    EXPECT_EQ(run_loop(*platform, client, std::move(settings)), 0);
    EXPECT_EQ(client.frames, c.frames) << c.script;
    EXPECT_NEAR(client.total, c.frames / 60.0, 1e-9);
    EXPECT_EQ(client.draws, 0);
    EXPECT_TRUE(client.figures.empty());  // nothing is drawn, so nothing is counted
  }

  // A key at 0.05 s arrives before the third frame's step (3/60 s = 0.05 s).
  Recorder client;
  LoopSettings settings;
  settings.max_frames = 5;
  settings.fixed_dt = 1.0 / 60.0;
  settings.script = script("0.05 key_down A\n0.05 key_up A\n");
  run_loop(*platform, client, std::move(settings));
  ASSERT_EQ(client.events.size(), 2u);
  EXPECT_EQ(client.events[0].frame_before, 2);
  EXPECT_TRUE(client.events[0].event.pressed);
}

// While the client shows a loading screen the script's clock stands still, so a line comes as
// many frames after the load as it would after a load of one frame, however long this one took.
TEST(MainLoop, AScriptsClockStandsStillWhileTheClientLoads) {
  PlatformConfig config;
  config.backend = Backend::HEADLESS;
  auto platform = make_platform(config);
  ASSERT_TRUE(platform->start(nullptr));
  class Loading final : public FrameClient {
   public:
    void input(InputEvent&) override { fired_before.push_back(frames); }
    void frame(double) override { ++frames; }
    void draw(Renderer&, int, int) override {}
    bool holds_script() const override { return frames >= 1 && frames < 1 + loading; }
    int frames = 0, loading = 0;
    std::vector<int> fired_before;
  };
  for (int loading : {0, 3, 40}) {
    Loading client;
    client.loading = loading;
    LoopSettings settings;
    settings.max_frames = 100;
    settings.fixed_dt = 1.0 / 60.0;
    settings.script = script("0.05 key_down A\n");
    run_loop(*platform, client, std::move(settings));
    ASSERT_EQ(client.fired_before.size(), 1u) << loading;
    EXPECT_EQ(client.fired_before[0], 2 + loading) << loading;  // 0.05 s is the third frame
  }

  class Paced final : public FrameClient {
   public:
    void frame(double) override { ++frames; }
    void draw(Renderer&, int, int) override {}
    bool holds_script() const override { return frames >= 1 && frames < 4; }
    int frames = 0;
  };
  Paced paced;
  LoopSettings settings;
  settings.fixed_dt = 1.0 / 60.0;
  FrameLoop loop(*platform, paced, std::move(settings));
  while (loop.run_until(0.05, false, 10.0) == FrameLoop::Paced::MORE) {
  }
  EXPECT_EQ(paced.frames, 5);  // one frame, three loading, one more: the next frame is at 0.05
  EXPECT_NEAR(loop.seconds(), 2.0 / 60.0, 1e-12);
}

// A host pacing the frames from outside (a browser test's driver) sends an event once the frames
// before its time have run: that is exactly how many frames a script line of that time sees
// before it fires, and running through the time runs the frame it fires on.
TEST(MainLoop, PacedFramesStopWhereAScriptLineOfThatTimeWouldFire) {
  PlatformConfig config;
  config.backend = Backend::HEADLESS;
  auto platform = make_platform(config);
  ASSERT_TRUE(platform->start(nullptr));
  using Paced = FrameLoop::Paced;
  for (const char* time : {"0.0001", "0.0166666666667", "0.05", "0.1", "0.25", "1.3"}) {
    Recorder scripted;
    LoopSettings by_script;
    by_script.max_frames = 200;
    by_script.fixed_dt = 1.0 / 60.0;
    by_script.script = script((std::string(time) + " key_down A\n").c_str());
    run_loop(*platform, scripted, std::move(by_script));
    ASSERT_EQ(scripted.events.size(), 1u) << time;

    Recorder paced;
    LoopSettings settings;
    settings.fixed_dt = 1.0 / 60.0;
    FrameLoop loop(*platform, paced, std::move(settings));
    const double until = std::stod(time);
    EXPECT_EQ(loop.run_until(until, false, 60.0), Paced::HELD) << time;
    EXPECT_EQ(paced.frames, scripted.events[0].frame_before) << time;
    EXPECT_EQ(loop.run_until(until, false, 60.0), Paced::HELD) << time;  // nothing more is due
    EXPECT_EQ(paced.frames, scripted.events[0].frame_before) << time;
    EXPECT_EQ(loop.run_until(until, true, 60.0), Paced::HELD) << time;
    EXPECT_EQ(paced.frames, scripted.events[0].frame_before + 1) << time;
    EXPECT_NEAR(loop.next_seconds(), loop.seconds() + 1.0 / 60.0, 1e-12);
  }

  // Out of time, the loop answers that frames are still due; at its frame limit, that it ended.
  Recorder client;
  LoopSettings settings;
  settings.fixed_dt = 1.0 / 60.0;
  settings.max_frames = 10;
  FrameLoop loop(*platform, client, std::move(settings));
  EXPECT_EQ(loop.run_until(1.0, false, 0.0), Paced::MORE);
  EXPECT_EQ(client.frames, 1);
  EXPECT_EQ(loop.run_until(1.0, false, 60.0), Paced::ENDED);
  EXPECT_EQ(client.frames, 10);
  EXPECT_EQ(loop.run_until(1.0, false, 60.0), Paced::ENDED);
  EXPECT_EQ(client.frames, 10);

  // Without a fixed step there is no frame to pace.
  Recorder real_time;
  FrameLoop free_loop(*platform, real_time, LoopSettings{});
  EXPECT_EQ(free_loop.run_until(1.0, true, 60.0), Paced::HELD);
  EXPECT_EQ(real_time.frames, 0);
}

// A client that names one target and counts its frames in its state line.
class Named final : public FrameClient {
 public:
  void input(InputEvent& e) override { seen.push_back(e); }
  void frame(double) override { ++frames; }
  void draw(Renderer&, int, int) override {}
  void checkpoint(CheckpointRecord& out) override {
    out.state = "frames=" + std::to_string(frames);
    out.targets.push_back({"ok", {12.4f, 7.6f}});
  }
  std::vector<InputEvent> seen;
  int frames = 0;
};

// Checkpoints append their numbered blocks to the file, which a run starts empty; an aimed
// click lands on the target; a target not shown ends the run as a failure.
TEST(MainLoop, CheckpointsRecordStateAndTargetsAndAMissingTargetFails) {
  PlatformConfig config;
  config.backend = Backend::HEADLESS;
  auto platform = make_platform(config);
  ASSERT_TRUE(platform->start(nullptr));
  // A folder of this run's own: a fixed name under the shared temporary folder is written by
  // every suite running at once on the machine.
  const TempDir dir;
  const std::string file = dir.path + "/run.txt";
  ASSERT_EQ(write_file_atomic(file, "from an earlier run\n"), Error::OK);

  Named client;
  LoopSettings settings;
  settings.max_frames = 30;
  settings.fixed_dt = 1.0 / 60.0;
  settings.checkpoint_file = file;
  settings.script = script("0.05 checkpoint first\n0.05 mouse_down left @ok\n"
                           "0.1 checkpoint second\n");
  EXPECT_EQ(run_loop(*platform, client, std::move(settings)), 0);
  std::string text;
  ASSERT_EQ(read_file(file, text), Error::OK);
  EXPECT_EQ(text,
            "checkpoint 01-first\nstate frames=3\ntarget ok 12 8\n"
            "checkpoint 02-second\nstate frames=6\ntarget ok 12 8\n");
  ASSERT_EQ(client.seen.size(), 1u);
  EXPECT_EQ(client.seen[0].position, glm::vec2(12.4f, 7.6f));

  Named lost;
  LoopSettings missing;
  missing.max_frames = 30;
  missing.fixed_dt = 1.0 / 60.0;
  missing.script = script("0.05 mouse_down left @elsewhere\n0.1 key_down A\n");
  EXPECT_EQ(run_loop(*platform, lost, std::move(missing)), 1);
  EXPECT_EQ(lost.frames, 3);  // the run ends on the frame the target was wanted
  EXPECT_TRUE(lost.seen.empty());
}

TEST(MainLoop, OffscreenScreenshotsMidRunAndAtTheEnd) {
  PlatformConfig config;
  config.backend = Backend::OFFSCREEN;
  config.width = 200;
  config.height = 100;
  auto platform = make_platform(config);
  std::string error;
  if (!platform->start(&error)) GTEST_SKIP() << "no GL ES 3 context here: " << error;
  EXPECT_EQ(platform->screen_size().width, 200);
  EXPECT_EQ(platform->drawable_size().height, 100);

  const std::string dir = "test-out/loop";
  std::filesystem::remove_all(dir);
  Recorder client;
  LoopSettings settings;
  settings.max_frames = 4;
  settings.fixed_dt = 1.0 / 60.0;
  settings.screenshot = dir + "/last.png";
  settings.script = script("0.02 screenshot test-out/loop/mid.png\n");
  EXPECT_EQ(run_loop(*platform, client, std::move(settings)), 0);
  EXPECT_EQ(client.draws, 4);
  // Every drawn frame reports what the renderer counted in it.
  ASSERT_EQ(client.figures.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_GT(client.calls_in_draw[i], 0);
    EXPECT_EQ(client.figures[i].render.draw_calls, client.calls_in_draw[i]);
  }
  for (const char* name : {"mid.png", "last.png"}) {
    Image img;
    ASSERT_EQ(load_png(dir + "/" + name, img), Error::OK) << name;
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.pixel(100, 50)[2], 0x99);
  }

  // Paced from outside, a loop that draws only what it saves draws the frame that reaches a
  // time run through (a checkpoint's), and none of the frames before it.
  Recorder paced;
  LoopSettings unseen;
  unseen.fixed_dt = 1.0 / 60.0;
  unseen.draw_only_saved = true;
  FrameLoop loop(*platform, paced, std::move(unseen));
  EXPECT_EQ(loop.run_until(0.1, false, 60.0), FrameLoop::Paced::HELD);
  EXPECT_EQ(loop.run_until(0.1, true, 60.0), FrameLoop::Paced::HELD);
  EXPECT_EQ(paced.frames, 6);
  EXPECT_EQ(paced.figures.size(), 1u);  // the one frame drawn

  // A screenshot that cannot be written makes the run fail.
  Recorder again;
  LoopSettings bad;
  bad.max_frames = 1;
  bad.fixed_dt = 1.0 / 60.0;
  bad.screenshot = "/proc/no/such/place.png";
  EXPECT_EQ(run_loop(*platform, again, std::move(bad)), 1);
}

TEST(MainLoop, FrameRateCountsTheFramesOfEachWholeSecond) {
  FrameRate rate;
  for (int i = 0; i < 60; ++i) {
    rate.tick(10.0 + i / 60.0);
    EXPECT_EQ(rate.value(), 0) << "nothing to tell before a whole second";
  }
  rate.tick(11.0);  // the 61st frame begins a second after the first
  EXPECT_EQ(rate.value(), 60);
  for (int i = 1; i < 30; ++i) rate.tick(11.0 + i / 30.0);
  EXPECT_EQ(rate.value(), 60);  // held for the whole of the next second
  rate.tick(12.0);
  EXPECT_EQ(rate.value(), 30);
  // A stall of two seconds after 30 frames: the window is as long as the stall made it.
  for (int i = 1; i < 30; ++i) rate.tick(12.0 + i / 30.0);
  rate.tick(14.0);
  EXPECT_EQ(rate.value(), 15);
}

TEST(Platform, UserDataFolderFollowsXdg) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const std::string saved = old_xdg ? old_xdg : "";
  const std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
#if defined(__EMSCRIPTEN__)
  // In a browser the folder is always the mount kept in the indexed database.
  EXPECT_EQ(default_user_data_dir(), "/userfs");
#else
  EXPECT_EQ(default_user_data_dir(), "/tmp/xdg-test/village");
  setenv("XDG_DATA_HOME", "relative/path", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(default_user_data_dir(), "/home/someone/.local/share/village");
#endif
  setenv("HOME", saved_home.c_str(), 1);
  if (old_xdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace engine
