// WAV clips survive a write and read; damaged or foreign files are refused with the right code.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/music_stream.hpp"
#include "engine/core/resources.hpp"

using engine::Error;

// Checks the sound file code in memory, then against resources on disk. WAV bytes come from
// encode_wav(), so the writer and the reader are tested against each other, and the damaged cases
// are made by altering one good file. The last test compares two ways of decoding the same music
// stream, by pieces and whole.
TEST(WavClip, RoundTripsSamplesRateAndChannels) {
  // Includes both ends of the 16-bit range. Six samples divide evenly either way: 6 frames in
  // mono, 3 in stereo.
  std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  for (int channels : {1, 2}) {
    std::string bytes = engine::encode_wav(samples.data(), samples.size(), 22050, channels);
    engine::AudioClip clip;
    ASSERT_EQ(engine::decode_wav(bytes, clip), Error::OK);
    EXPECT_EQ(clip.rate, 22050);
    EXPECT_EQ(clip.channels, channels);
    EXPECT_EQ(clip.samples, samples);
    EXPECT_EQ(clip.frames(), samples.size() / channels);
  }
}

TEST(WavClip, SamplerLoopMarksTheClipAsLooping) {
  std::vector<std::int16_t> samples(64, 3);
  for (bool loop : {false, true}) {
    engine::AudioClip clip;
    ASSERT_EQ(engine::decode_wav(engine::encode_wav(samples.data(), 64, 22050, 1, loop), clip),
              Error::OK);
    EXPECT_EQ(clip.loop, loop);
    EXPECT_EQ(clip.samples, samples);
  }
}

TEST(WavClip, RefusesWhatItCannotPlay) {
  std::vector<std::int16_t> samples(100, 7);
  std::string good = engine::encode_wav(samples.data(), samples.size(), 44100, 1);
  std::string eight_bit = good;
  // In a plain WAV header, byte 34 is the low byte of the bits per sample.
  eight_bit[34] = 8;
  std::string float_format = good;
  // Byte 20 holds the format tag, where 3 means floating point samples.
  float_format[20] = 3;
  struct Case {
    // The truncated case keeps a valid header, so it is corrupt rather than unrecognized: 100
    // samples need 200 bytes, more than the whole cut file has.
    const char* name;
    std::string bytes;
    Error want;
  } cases[] = {
      {"empty", "", Error::ERR_FILE_UNRECOGNIZED},
      {"not riff", "OggS" + good.substr(4), Error::ERR_FILE_UNRECOGNIZED},
      {"truncated data", good.substr(0, 100), Error::ERR_FILE_CORRUPT},
      {"8-bit", eight_bit, Error::ERR_FILE_UNRECOGNIZED},
      {"float", float_format, Error::ERR_FILE_UNRECOGNIZED},
  };
  for (auto& c : cases) {
    engine::AudioClip clip;
    EXPECT_EQ(engine::decode_wav(c.bytes, clip), c.want) << c.name;
  }
  engine::AudioClip clip;
  EXPECT_EQ(engine::decode_ogg("not an ogg file", clip), Error::ERR_FILE_UNRECOGNIZED);
}

TEST(WavClip, ClipIdIsTheFileNameWithoutFolderOrSuffix) {
  EXPECT_EQ(engine::clip_id_of("assets/vellmar/audio/run_step.wav"), "run_step");
  // A hyphen and a digit are part of the id; only the folder and the suffix go.
  EXPECT_EQ(engine::clip_id_of("assets/vellmar/audio/rpg-cloth2.ogg"), "rpg-cloth2");
  EXPECT_EQ(engine::clip_id_of("opening_cry"), "opening_cry");
}

TEST(WavClip, MissingResourceAnswersNullWithTheReason) {
  // Starts as OK so that the second check proves the reason was written.
  Error e = Error::OK;
  EXPECT_EQ(engine::load_clip("assets/none/such.wav", false, &e), nullptr);
  EXPECT_EQ(e, Error::ERR_FILE_NOT_FOUND);
}

TEST(MusicStream, WholeDecodeHoldsEverySampleOfTheStream) {
  // How the browser build plays music: the track decoded whole into one clip.
  std::string bytes;
  ASSERT_EQ(engine::read_resource("assets/vellmar/music/willow_bank.ogg", bytes), Error::OK);
  auto stream = engine::MusicStream::open(bytes, "willow_bank.ogg");
  ASSERT_NE(stream, nullptr);
  std::vector<std::int16_t> pieces;
  std::vector<std::int16_t> piece(1000 * stream->channels());
  // read() counts in frames, so the copied length is multiplied by the channels. Zero ends the
  // loop, and the last piece may be short.
  while (int got = stream->read(piece.data(), 1000))
    pieces.insert(pieces.end(), piece.begin(), piece.begin() + got * stream->channels());

  engine::ClipRef clip = engine::decode_whole_stream(*stream);  // from the start again
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "willow_bank");
  EXPECT_EQ(clip->rate, stream->rate());
  EXPECT_EQ(clip->channels, stream->channels());
  EXPECT_FALSE(clip->loop);
  EXPECT_EQ(std::int64_t(clip->frames()), stream->length_frames());
  // Comparing inside EXPECT_TRUE makes a failure print the message rather than the contents of two
  // long vectors.
  EXPECT_TRUE(clip->samples == pieces) << "the whole decode differs from the streamed pieces";
}
