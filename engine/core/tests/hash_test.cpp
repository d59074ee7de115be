// Golden values pin the stable hash, the generator and SHA-256 for every platform and compiler.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "engine/core/sha256.hpp"
#include "engine/core/sha256_portable.hpp"

using engine::Value;

// Holds the string and integer hash, the seeded generator and two SHA-256 routines to exact
// literals. The generator tests go on to copy state between two instances and count draws over a
// small range. The last test feeds both SHA-256 routines the same generated bytes, and its fixed
// seed makes the inputs repeat from run to run.
TEST(StableHash, GoldenValues) {
  // FNV-1a 32 followed by the murmur3 finaliser; values computed independently.
  EXPECT_EQ(engine::stable_hash(""), 0xab3e7c0bu);
  EXPECT_EQ(engine::stable_hash("a"), 0x1a80b1b3u);
  EXPECT_EQ(engine::stable_hash("wood"), 0x30682110u);
  EXPECT_EQ(engine::stable_hash("第1日"), 0x260c679au);
  EXPECT_EQ(engine::stable_hash(std::int64_t{-12}), 0xb801b43au);
  EXPECT_EQ(engine::stable_hash(7), 0x7a21d05du);
  EXPECT_EQ(engine::stable_hash_of({3, "rain"}), 0x55dd9b12u);
}

TEST(StableHash, NumbersHashAlikeWhateverTheirStoredKind) {
  EXPECT_EQ(engine::stable_hash(Value(7)), engine::stable_hash(7));
  // Canonical JSON writes 7.0 as 7, so a hash that depended on the kind would change after a round
  // trip.
  EXPECT_EQ(engine::stable_hash(Value(7.0)), engine::stable_hash(7));
  EXPECT_EQ(engine::stable_hash(Value("wood")), engine::stable_hash("wood"));
  EXPECT_NE(engine::stable_hash(Value(7.5)), engine::stable_hash(7));
}

TEST(Rng, GoldenSequenceAndRestorableState) {
  engine::Rng rng(42);
  EXPECT_EQ(rng.seed(), 42u);
  EXPECT_EQ(rng.state(), 14420224304005367907ull);
  const std::uint32_t expected[] = {3992575617u, 663484459u, 616330932u, 3956720663u};
  for (auto e : expected) EXPECT_EQ(rng.next_u32(), e);
  EXPECT_EQ(rng.state(), 1407402370618253895ull);

  engine::Rng zero(0);
  EXPECT_EQ(zero.next_u32(), 880686761u);

  // a is five draws in and b has another seed, so agreement shows that the state alone decides the
  // draws.
  engine::Rng a(99), b(1);
  for (int i = 0; i < 5; ++i) a.next_u32();
  b.set_state(a.state());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
}

TEST(Rng, RangesStayInBoundsAndCoverThem) {
  engine::Rng rng(5);
  int seen[7] = {};
  for (int i = 0; i < 7000; ++i) {
    auto v = rng.range_int(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    // The asserts above leave the test on a bad value, so v + 3 stays within 0 to 6.
    ++seen[v + 3];
    double f = rng.fraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
  // 7000 draws over 7 values average 1000 each.
  for (int n : seen) EXPECT_GT(n, 800);
  EXPECT_EQ(rng.range_int(4, 4), 4);
  EXPECT_EQ(rng.range_int(9, 2), 9) << "an empty range answers its lower end";
  // This range holds 2^64 values, a count that wraps to 0 in 64 bits and would trap as a divisor.
  auto wide = rng.range_int(INT64_MIN, INT64_MAX);
  (void)wide;  // must not hang or trap
}

TEST(Sha256, StandardVectors) {
  EXPECT_EQ(engine::sha256_hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::sha256_hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(engine::sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(engine::sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, OwnImplementationAgreesWithTheLibrary) {
  engine::Rng rng(3);
  // Padding takes at least 9 bytes: 55 + 9 fills one 64-byte block, while 56 spills into a second,
  // as 120 does into a third.
  for (int len : {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 1000, 4097}) {
    for (int round = 0; round < 4; ++round) {
      std::string text;
      for (int i = 0; i < len; ++i) text.push_back(char(rng.range_int(0, 255)));
      ASSERT_EQ(engine::sha256_hex_portable(text), engine::sha256_hex(text)) << len;
    }
  }
  EXPECT_EQ(engine::sha256_hex_portable("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
