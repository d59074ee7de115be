// A scripted scene rendered through OpenAL Soft's loopback device: a button click, a foley cue, an
// ambience loop and the day music, measured bus by bus and written out as a WAV to listen to.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/openal_backend.hpp"
#include "engine/core/resources.hpp"
#include "fake_scene.hpp"
#include "game/presentation/sounds.hpp"

using engine::Bus;
using game::SoundsModule;
using soundtest::FakeScene;

namespace {
constexpr int RATE = 22050;
constexpr int FRAME = 441;  // 50 frames a second
constexpr double SECONDS = 4.0;

struct Render {
  std::vector<float> stereo;  // interleaved left, right
  std::string track;
  double rms(double from, double to) const {  // both channels
    std::size_t a = std::size_t(from * RATE) * 2, b = std::size_t(to * RATE) * 2;
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += double(stereo[i]) * stereo[i];
    return std::sqrt(sum / double(b - a));
  }
  double channel_rms(double from, double to, int ch) const {
    double sum = 0;
    std::size_t a = std::size_t(from * RATE), b = std::size_t(to * RATE);
    for (std::size_t i = a; i < b; ++i) sum += double(stereo[2 * i + ch]) * stereo[2 * i + ch];
    return std::sqrt(sum / double(b - a));
  }
};

double db(double linear) { return 20 * std::log10(std::max(linear, 1e-9)); }

// Plays the script with every bus but `solo` muted (none: all of them).
Render render_scene(std::optional<Bus> solo) {
  auto device = engine::OpenALBackend::open_loopback(RATE);
  EXPECT_NE(device, nullptr);
  auto* loopback = device.get();
  engine::AudioServer server(std::move(device));
  for (Bus b : {Bus::MUSIC, Bus::COMBAT, Bus::FOLEY, Bus::AMBIENCE, Bus::INTERFACE, Bus::VOICE})
    server.set_bus_mute(b, solo && *solo != b);
  FakeScene scene;
  scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  auto bank = scene.add(game::NodeKind::PLAIN);
  SoundsModule sounds(server, &scene);
  sounds.start({});
  sounds.music()->rng().set_seed(7);
  auto owner = std::make_shared<int>(0);
  sounds.music()->scene_cue = {[] { return std::string("day"); }, owner};
  // Let the first track load before time starts, so every render is the same: for as long as
  // its load runs, however long a busy machine takes to read it.
  sounds.frame(0.0);
  while (sounds.music()->current_track().empty() && !sounds.music()->pending_path().empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sounds.frame(0.0);
  }
  Render out;
  out.track = sounds.music()->current_track();
  std::vector<float> chunk(FRAME * 2);
  int frames = int(SECONDS * RATE / FRAME);
  for (int f = 0; f < frames; ++f) {
    double t = double(f) * FRAME / RATE;
    if (f == 25) sounds.button_released(true, true, false);                      // 0.5 s
    if (f == 50) sounds.cue("chop_wood", game::NO_OBJECT, glm::vec3(2, 0, -4));  // 1.0 s
    if (f == 75) sounds.ambience("amb_river", bank, 1.0);                        // 1.5 s
    scene.now = 1000.0 + t * 1000.0;
    sounds.frame(double(FRAME) / RATE);
    loopback->render(chunk.data(), FRAME);
    out.stereo.insert(out.stereo.end(), chunk.begin(), chunk.end());
  }
  sounds.stop();
  return out;
}

// RMS of a packaged clip (or a stretch of it), as decoded.
double clip_rms(std::string_view path, double from = 0, double to = 1e9) {
  auto clip = engine::load_clip(path);
  EXPECT_NE(clip, nullptr) << path;
  if (!clip) return 0;
  std::size_t a = std::size_t(from * clip->rate),
              b = std::min(clip->samples.size(), std::size_t(to * clip->rate));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += double(clip->samples[i]) * clip->samples[i];
  return std::sqrt(sum / double(b - a)) / 32768.0;
}

// What a centred mono source at 0 dB becomes on the loopback's stereo output.
double centre_pan_gain() {
  auto device = engine::OpenALBackend::open_loopback(RATE);
  auto* loopback = device.get();
  engine::AudioServer server(std::move(device));
  std::vector<std::int16_t> s(RATE);
  for (int i = 0; i < RATE; ++i) s[i] = std::int16_t(16384 * std::sin(2 * M_PI * 500 * i / RATE));
  engine::PlayerDesc d;
  d.clip = engine::make_clip("sine", std::move(s), RATE, true);
  auto id = server.create_player(d);
  server.play(id);
  server.update();
  std::vector<float> buf(RATE * 2);
  loopback->render(buf.data(), RATE);
  double sum = 0;
  for (int i = RATE / 2; i < RATE; ++i) sum += double(buf[2 * i]) * buf[2 * i];
  return std::sqrt(sum / (RATE / 2)) / (0.5 / std::sqrt(2.0));
}
}  // namespace

TEST(SceneRender, EachBusSoundsWhenAndAsLoudAsTheScriptSays) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the browser's OpenAL has no loopback device";
#endif
  ASSERT_TRUE(engine::resource_exists("assets/vellmar/music/willow_bank.ogg"))
      << "the build makes the music";
  const double pan = db(centre_pan_gain());

  Render click = render_scene(Bus::INTERFACE);
  EXPECT_LT(click.rms(0.0, 0.5), 1e-5);
  double click_db = db(click.rms(0.5, 0.5 + 0.08));
  double click_want = db(clip_rms(SoundsModule::CLICK, 0, 0.08)) - 17 + pan;
  EXPECT_NEAR(click_db, click_want, 1.5);
  EXPECT_LT(click.rms(1.0, 4.0), 1e-5);

  Render foley = render_scene(Bus::FOLEY);
  EXPECT_LT(foley.rms(0.0, 1.0), 1e-5);
  double foley_db = db(foley.rms(1.0, 1.25));
  double foley_want = db(clip_rms("assets/vellmar/audio/foley/chop_wood.wav", 0, 0.25)) - 10 +
                      db(3.5 / std::sqrt(20.0)) + pan;
  EXPECT_NEAR(foley_db, foley_want, 4.0);  // the distance low-pass and the pan shave a little
  EXPECT_GT(foley.channel_rms(1.0, 1.25, 1),
            1.5 * foley.channel_rms(1.0, 1.25, 0));  // on the right

  Render bed = render_scene(Bus::AMBIENCE);
  EXPECT_LT(bed.rms(0.0, 1.5), 1e-5);
  double steady = bed.rms(2.5, 4.0);
  EXPECT_LT(bed.rms(1.5, 1.6), 0.5 * steady);  // still fading in
  EXPECT_NEAR(db(steady),
              db(clip_rms("assets/vellmar/audio/foley/amb_river.wav", 1.0, 2.5)) - 12 + pan, 1.5);

  Render music = render_scene(Bus::MUSIC);
  ASSERT_FALSE(music.track.empty());
  double trim = vellmar::MusicPlayer::TRIM_DB.at(music.track);
  double full = db(music.rms(3.0, 4.0));
  double want = db(clip_rms(vellmar::MusicPlayer::track_path(music.track), 3.0, 4.0)) + trim + pan;
  EXPECT_NEAR(full, want, 1.5) << music.track;
  EXPECT_LT(music.rms(0.0, 0.4), music.rms(3.0, 4.0) * 0.2);  // fading in with smoothstep

  // The whole mix, to listen to: every bus together.
  Render mix = render_scene(std::nullopt);
  std::vector<std::int16_t> pcm(mix.stereo.size());
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = std::int16_t(std::lround(std::clamp(mix.stereo[i], -1.0f, 1.0f) * 32767));
  EXPECT_EQ(engine::write_wav("scripted_scene.wav", pcm, RATE, 2), engine::Error::OK);
  EXPECT_GT(mix.rms(3.0, 4.0), music.rms(3.0, 4.0));
  std::printf("scene levels (dB): click %.1f foley %.1f ambience %.1f music %.1f (%s) pan %.1f\n",
              click_db, foley_db, db(steady), full, music.track.c_str(), pan);
}
