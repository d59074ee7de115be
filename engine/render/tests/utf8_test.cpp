// UTF-8 decoding: valid forms of every length and each kind of damage.
#include "engine/render/utf8.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

// Damage is replaced byte by byte: decoding resumes at the very next byte, so a surrogate's ED A0
// 80 gives three U+FFFD, and E6 followed by z gives one and keeps the z.
TEST(Utf8, DecodesValidAndReplacesDamage) {
  const DecodeCase cases[] = {
      {"ascii", "Ab1", U"Ab1"},
      {"two byte", "\xC3\xA9", U"\u00E9"},
      {"three byte cjk", "\xE6\x9D\x91\xE5\xBA\x84", U"村庄"},
      {"four byte", "\xF0\x9F\x8C\xBE", U"\U0001F33E"},
      {"em dash between", "a\xE2\x80\x94z", U"a\u2014z"},
      {"stray continuation", "\x80z", U"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut off at end", "a\xE6\x9D", U"a\uFFFD\uFFFD"},
      {"lead then ascii", "\xE6z", U"\uFFFDz"},
      {"invalid lead bytes", "\xFF\xFE", U"\uFFFD\uFFFD"},
      {"empty", "", U""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_utf32(c.bytes), c.expected) << c.name;
  }
}

TEST(Utf8, EncodesEveryLengthAndRoundTrips) {
  const std::u32string text = U"a\u00E9\u6751\U0001F33E";
  std::string out;
  // The four code points take 1, 2, 3 and 4 bytes, 10 in all.
  for (char32_t cp : text) append_utf8(out, cp);
  EXPECT_EQ(out, "a\xC3\xA9\xE6\x9D\x91\xF0\x9F\x8C\xBE");
  EXPECT_EQ(utf8_to_utf32(out), text);

  std::string bad;
  // Neither value has a valid UTF-8 form. The raw bytes ED A0 80 would decode to three U+FFFD, so
  // one per value means append_utf8 must not write the surrogate's own bytes.
  append_utf8(bad, 0xD800);
  append_utf8(bad, 0x110000);
  EXPECT_EQ(utf8_to_utf32(bad), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace engine
