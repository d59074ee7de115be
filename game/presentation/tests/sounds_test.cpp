// The sounds module: clip rules, the click, voice blips, dialogue ducking and the mail chime.
#include "game/presentation/sounds.hpp"

#include <gtest/gtest.h>

#include "engine/core/hash.hpp"
#include "engine/core/sha256.hpp"
#include "fake_scene.hpp"
#include "game/presentation/audio_buses.hpp"

using game::SoundsModule;
using soundtest::FakeAudio;
using soundtest::FakeScene;

namespace {
// Member order matters: sounds is built from audio and scene, so it must be declared after them,
// which also destroys it before them.
struct SoundsRig {
  FakeAudio audio;
  FakeScene scene;
  SoundsModule sounds{*audio.server, &scene};
  SoundsRig() { sounds.start({}); }
  std::vector<std::string> voice_ids() const {
    std::vector<std::string> ids;
    for (auto& v : const_cast<SoundsModule&>(sounds).mixer()->voices()) ids.push_back(v.id);
    return ids;
  }
};
}  // namespace

TEST(MailChime, NineThousandSamplesWithTheFirstNoteCutAt6173) {
  engine::ClipRef chime = SoundsModule::make_mail_chime();
  // 9261 samples at 22050 Hz are 0.42 s. The first note ends at 0.28 s, which is sample 6174, so
  // 6173 is the last one it touches.
  ASSERT_EQ(chime->samples.size(), 9261u);
  EXPECT_EQ(chime->rate, 22050);
  EXPECT_EQ(chime->name, "mail_chime");
  // From 6174 on only the second note sounds: compare with that note alone.
  auto second = [](int i) {
    // Time since the second note began at 0.1 s, sample 2205. At sample 6174 u is 0.18, long past
    // the 8 ms attack, so e2 is pure decay there.
    double u = double(i) / 22050 - 0.1;
    double e2 = std::min(1.0, u / 0.008) * std::exp(-11.5 * u);
    double v =
        e2 * (0.7 * std::sin(2 * M_PI * 987.77 * u) + 0.22 * std::sin(2 * M_PI * 1975.53 * u));
    // Truncation toward zero is part of the expected result: the samples are compared exactly, and
    // rounding to nearest would put some of them one off.
    return std::int16_t(std::trunc(v * 14000.0));
  };
  for (int i = 6174; i < 9261; i += 97) EXPECT_EQ(chime->samples[i], second(i)) << i;
  EXPECT_NE(chime->samples[6173], second(6173));  // the first note still sounds there
  EXPECT_EQ(chime->samples[0], 0);
  // The digest covers the samples as they lie in memory, two bytes each, so a change of one unit
  // in any sample fails here, including the stretch before 6174 that the loop does not compare.
  std::string bytes(reinterpret_cast<const char*>(chime->samples.data()), 9261 * 2);
  EXPECT_EQ(engine::sha256_hex(bytes),
            "098eb5137da814b12e80e989246745e0ccff44ba6c09b3a797bf89c8ae03f2ed");
}

TEST(VoiceBlips, ClipByLetterAndPitchBySpeaker) {
  EXPECT_EQ(SoundsModule::blip_voice(20320), 1u);  // "voice_i"
  EXPECT_EQ(SoundsModule::VOICES[SoundsModule::blip_voice(20320)],
            "assets/vellmar/audio/voice_i.wav");
  std::uint32_t h = engine::stable_hash(std::string_view("granny_wu"));
  // The speaker picks one of seven base pitches, 0.85 to 1.21 in steps of 0.06. The letter then
  // adds 0.035 for each unit of its code modulo 5, at most 0.14, which gives the bounds checked in
  // the loop.
  double base = 0.85 + 0.06 * (h % 7);
  EXPECT_DOUBLE_EQ(SoundsModule::blip_pitch("granny_wu", 20320), base);  // 20320 mod 5 = 0
  EXPECT_DOUBLE_EQ(SoundsModule::blip_pitch("granny_wu", 20321), base + 0.035);
  for (std::uint32_t letter = 0; letter < 50; ++letter) {
    double p = SoundsModule::blip_pitch("x", letter);
    EXPECT_GE(p, 0.85);
    EXPECT_LE(p, 1.21 + 0.14 + 1e-12);
  }
  SoundsRig r;
  r.sounds.speak("granny_wu", 20320);
  ASSERT_EQ(r.voice_ids(), std::vector<std::string>{"voice_i"});
  auto& v = r.sounds.mixer()->voices()[0];
  EXPECT_EQ(v.bus, "Voice");
  EXPECT_NEAR(v.gain, engine::db_to_linear(-13), 1e-12);
  EXPECT_FLOAT_EQ(r.audio.server->desc(v.player)->pitch, float(base));
  // No time passes between these calls. 20323 maps to the same clip as 20320 and is dropped, while
  // 20321 maps to another clip and is heard, so one letter's blip does not hold back a different
  // one.
  r.sounds.speak("granny_wu", 20323);  // voice_i again while it sounds: dropped
  r.sounds.speak("granny_wu", 20321);  // voice_o
  EXPECT_EQ(r.voice_ids(), (std::vector<std::string>{"voice_i", "voice_o"}));
}

TEST(LooseClips, RulesByClipIdWithTheDefaultForOthers) {
  EXPECT_EQ(SoundsModule::LEGACY.size(), 21u);
  struct Case {
    const char* id;
    std::string_view bus;
    int limit, cooldown, priority;
  } cases[] = {
      {"ui_wood_paper", "Interface", 2, 65, 3},
      {"impact-impactPunch_medium_001", "Combat", 4, 55, 3},
      {"rpg-knifeSlice", "Combat", 3, 50, 3},
      {"opening_cry", "Voice", 1, 200, 4},
      {"mail_chime", "Interface", 1, 80, 3},
      {"fish_line_tick", "Foley", 2, 55, 3},
      {"something_else", "Foley", 2, 65, 2},
  };
  for (auto& c : cases) {
    // An id without an entry still gets a usable rule: something_else falls back to Foley, limit
    // 2, 65 ms, priority 2.
    auto& rule = SoundsModule::legacy_rule(c.id);
    EXPECT_EQ(rule.bus, c.bus) << c.id;
    EXPECT_EQ(rule.limit, c.limit) << c.id;
    EXPECT_EQ(rule.cooldown_ms, c.cooldown) << c.id;
    EXPECT_EQ(rule.priority, c.priority) << c.id;
  }
  SoundsRig r;
  r.scene.level_camera(FakeScene::ROOT, {0, 0, 0});
  auto step = r.sounds.clip(SoundsModule::FOOTSTEP);
  ASSERT_NE(step, nullptr);
  // With the camera at the origin, the walker's z is its distance: 19 is inside the 20 unit range,
  // and 21 further down is outside it.
  auto walker = r.scene.add(game::NodeKind::SPATIAL, FakeScene::ROOT, {0, 0, -19});
  r.sounds.play_at(step, walker);  // a 3D anchor: positional, heard within 20 units
  auto* d = r.audio.server->desc(r.sounds.mixer()->voices()[0].player);
  EXPECT_TRUE(d->positional);
  EXPECT_EQ(d->max_distance, 20.0f);
  r.scene[walker].position = {0, 0, -21};
  // Moving the clock on 100 ms, past the default 65 ms cooldown, leaves distance as the reason the
  // second step adds no voice.
  r.scene.now += 100;
  r.sounds.play_at(step, walker);
  EXPECT_EQ(r.sounds.mixer()->voices().size(), 1u);
  // A null clip is accepted and adds no voice.
  r.sounds.play(nullptr);
  EXPECT_EQ(r.sounds.mixer()->voices().size(), 1u);
}

TEST(ButtonClick, OnlyLiveButtonsClickAndTwoWithin65msClickOnce) {
  // A click needs an enabled button that either has a listener or is a toggle.
  struct Case {
    bool enabled, listened, toggle;
    bool clicks;
  } cases[] = {
      {true, true, false, true},   {true, false, true, true},   {true, false, false, false},
      {false, true, false, false}, {false, false, true, false},
  };
  for (auto& c : cases) {
    // A fresh rig for each case, so that a click from an earlier case cannot hold back this one
    // through the cooldown.
    SoundsRig r;
    r.sounds.button_released(c.enabled, c.listened, c.toggle);
    EXPECT_EQ(r.voice_ids().size(), c.clicks ? 1u : 0u) << c.enabled << c.listened << c.toggle;
    if (c.clicks) {
      auto& v = r.sounds.mixer()->voices()[0];
      EXPECT_EQ(v.id, "ui_wood_paper");
      EXPECT_NEAR(v.gain, engine::db_to_linear(-17), 1e-12);
    }
  }
  SoundsRig r;
  r.sounds.button_released(true, true, false);
  r.scene.now += 40;
  r.sounds.button_released(true, true, false);
  EXPECT_EQ(r.voice_ids().size(), 1u);
  // Now 70 ms after the first click but only 30 ms after the dropped one. This click sounds, so a
  // dropped click must not restart the 65 ms gate.
  r.scene.now += 30;
  r.sounds.button_released(true, true, false);
  EXPECT_EQ(r.voice_ids().size(), 2u);
}

TEST(DialogueDuck, VisibleBoxesEnterTheMusicSetAndLeaveAtOnce) {
  SoundsRig r;
  r.sounds.sync_dialogue(7, true);
  r.sounds.sync_dialogue(8, true);
  EXPECT_EQ(r.sounds.music()->dialogues.size(), 2u);
  // Hiding a box and forgetting it both empty its place in the set without a frame in between.
  r.sounds.sync_dialogue(7, false);
  r.sounds.forget_dialogue(8);
  EXPECT_TRUE(r.sounds.music()->dialogues.empty());
}

TEST(MailChimePlay, PlaysOnInterfaceOnceAndKeepsItsClip) {
  SoundsRig r;
  r.sounds.play_mail_chime();
  // The clip is kept after the first play; the comparison below would fail if each call made a new
  // one.
  auto first = r.sounds.mail_chime();
  r.sounds.play_mail_chime();  // limit 1, 80 ms gate
  ASSERT_EQ(r.voice_ids(), std::vector<std::string>{"mail_chime"});
  EXPECT_EQ(r.sounds.mail_chime(), first);
  auto& v = r.sounds.mixer()->voices()[0];
  EXPECT_EQ(v.bus, "Interface");
  EXPECT_NEAR(v.gain, engine::db_to_linear(-10), 1e-12);
  EXPECT_EQ(r.audio.server->desc(v.player)->pause_mode, engine::PauseMode::ALWAYS);
  r.sounds.stop();
  // Counted on the server, not in the mixer, so stop must release every player the module created,
  // music included.
  EXPECT_EQ(r.audio.server->player_count(), 0u);
}

TEST(SettingsBuses, NamesReachTheServerAndUnknownOnesAreIgnored) {
  FakeAudio audio;
  game::ServerAudioBuses buses(*audio.server);
  EXPECT_TRUE(buses.has_bus("Music"));
  EXPECT_FALSE(buses.has_bus("Drums"));
  buses.set_bus_volume_db("Music", -6.0);
  buses.set_bus_mute("Voice", true);
  buses.set_bus_volume_db("Drums", -3.0);
  // Exact equality: the decibel value comes back as it was set, and the call for the unknown Drums
  // has not landed on Music.
  EXPECT_EQ(audio.server->bus_volume_db(engine::Bus::MUSIC), -6.0);
  EXPECT_TRUE(audio.server->bus_mute(engine::Bus::VOICE));
  EXPECT_FALSE(audio.server->bus_mute(engine::Bus::MUSIC));
}
