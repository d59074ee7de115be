// The OpenAL Soft loopback device renders what the server asks for: level, bus mute and pan.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/openal_backend.hpp"

namespace {
// Plays a sine through the real server and an OpenAL loopback device, then measures the rendered
// samples. Nothing runs in real time: sound advances only when rms() renders. After each change
// the server must update() to pass it on, and one block is rendered and thrown away before the
// next is measured.
constexpr int RATE = 22050;
engine::ClipRef sine(double hz, double seconds, double amplitude) {
  std::vector<std::int16_t> s(std::size_t(seconds * RATE));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = std::int16_t(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / RATE));
  return engine::make_clip("sine", std::move(s), RATE, true);
}
struct Levels {
  double left = 0, right = 0;
};
Levels rms(engine::OpenALBackend& b, int frames) {
  std::vector<float> buf(std::size_t(frames) * 2);
  // Rendering consumes the sound, so two calls measure successive stretches of it.
  b.render(buf.data(), frames);
  Levels l;
  for (int i = 0; i < frames; ++i) {
    l.left += buf[2 * i] * buf[2 * i];
    l.right += buf[2 * i + 1] * buf[2 * i + 1];
  }
  l.left = std::sqrt(l.left / frames);
  l.right = std::sqrt(l.right / frames);
  return l;
}
}  // namespace

TEST(Loopback, RendersLevelsBusMuteAndPan) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "the browser's OpenAL has no loopback device";
#endif
  auto device = engine::OpenALBackend::open_loopback(RATE);
  ASSERT_NE(device, nullptr);
  // The server takes ownership, so this pointer is valid only as long as the server lives.
  auto* raw = device.get();
  engine::AudioServer server(std::move(device));
  EXPECT_TRUE(server.has_output());
  engine::PlayerDesc d;
  d.bus = engine::Bus::FOLEY;
  d.clip = sine(440, 1.0, 0.5);
  auto id = server.create_player(d);
  server.play(id);
  server.update();
  rms(*raw, 2048);  // let the mixer's gain ramp settle
  Levels full = rms(*raw, 4096);
  EXPECT_GT(full.left, 0.05);
  EXPECT_NEAR(full.left, full.right, 0.01);

  server.set_volume_linear(id, 0.5);
  server.update();
  rms(*raw, 2048);
  Levels half = rms(*raw, 4096);
  // A ratio is checked because the absolute level depends on how the mixer pans a centred sound.
  EXPECT_NEAR(half.left / full.left, 0.5, 0.03);

  server.set_bus_mute(engine::Bus::FOLEY, true);
  server.update();
  rms(*raw, 2048);
  EXPECT_LT(rms(*raw, 4096).left, 1e-4);

  // A positional player to the listener's right is louder on the right.
  server.set_bus_mute(engine::Bus::FOLEY, false);
  // The first player would otherwise sound on both sides and hide the difference.
  server.free_player(id);
  auto listener = server.create_listener();
  d.positional = true;
  d.listener = listener;
  // Two units along +x is to the right, and within the reference distance, so only the pan is at
  // work.
  d.position = {2, 0, 0};
  d.reference_distance = 3.5f;
  d.max_distance = 20;
  auto right = server.create_player(d);
  server.play(right);
  server.update();
  rms(*raw, 2048);
  Levels panned = rms(*raw, 4096);
  EXPECT_GT(panned.right, 2 * panned.left);
}
