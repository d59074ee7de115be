// Canonical JSON: sorted keys, whole reals, refusals and byte-identical round trips.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "engine/core/json.hpp"
#include "engine/core/value_slot.hpp"

using engine::Error;
using engine::Value;

TEST(CanonicalJson, WritesTheCanonicalForm) {
  struct Case {
    const char* name;
    Value value;
    const char* text;
  };
  const Case cases[] = {
      {"sorted keys, no space", Value{{"b", 1}, {"a", true}}, R"({"a":true,"b":1})"},
      {"whole real loses its fraction", Value{{"x", 5.0}}, R"({"x":5})"},
      {"negative zero is zero", Value(-0.0), "0"},
      {"fraction kept, shortest", Value(0.1), "0.1"},
      {"shortest round trip", Value(1.0 / 3.0), "0.3333333333333333"},
      {"largest safe integer", Value(9007199254740991LL), "9007199254740991"},
      {"whole real past the safe range stays a real", Value(9007199254740992.0), "9007199254740992.0"},
      {"big real", Value(1e300), "1e+300"},
      {"escapes", Value("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")"},
      {"non-ASCII kept as UTF-8", Value("村庄"), "\"村庄\""},
      {"nested arrays", Value::parse(R"([[1,[2.5]],{}])"), R"([[1,[2.5]],{}])"},
      {"null and false", Value{{"n", nullptr}, {"f", false}}, R"({"f":false,"n":null})"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(engine::write_canonical(c.value, out), Error::OK) << c.name;
    EXPECT_EQ(out, c.text) << c.name;
  }
}

TEST(CanonicalJson, SortsNonAsciiKeysByCodePoint) {
  // U+00E9 < U+4E00 < U+1F600 by code point; UTF-8 byte order agrees.
  Value v{{"\xF0\x9F\x98\x80", 3}, {"一", 2}, {"é", 1}, {"z", 0}};
  EXPECT_EQ(engine::canonical(v), "{\"z\":0,\"é\":1,\"一\":2,\"\xF0\x9F\x98\x80\":3}");
}

TEST(CanonicalJson, RefusesWhatCannotRoundTrip) {
  auto deep = [](int levels) {
    Value v = 1;
    for (int i = 0; i < levels; ++i) v = Value::array({v});
    return v;
  };
  struct Case {
    const char* name;
    Value value;
  };
  const Case cases[] = {
      {"NaN", Value(std::nan(""))},
      {"infinity", Value{{"a", std::numeric_limits<double>::infinity()}}},
      {"integer 2^53", Value(9007199254740992LL)},
      {"integer -2^53", Value(-9007199254740992LL)},
      {"unsigned beyond", Value(18446744073709551615ULL)},
      {"65 levels deep", deep(65)},
      {"invalid UTF-8 text", Value("\xC3\x28")},
      {"invalid UTF-8 key", Value{{"\xFF", 1}}},
      {"surrogate", Value("\xED\xA0\x80")},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(engine::write_canonical(c.value, out), Error::ERR_INVALID_DATA) << c.name;
  }
  std::string out;
  EXPECT_EQ(engine::write_canonical(deep(64), out), Error::OK) << "64 levels are allowed";
}

TEST(CanonicalJson, RoundTripIsByteIdentical) {
  engine::Rng rng(7);
  Value v = Value::object();
  for (int i = 0; i < 200; ++i) {
    std::string key = std::to_string(rng.range_int(0, 100000));
    key.insert(0, 1, 'k');
    switch (i % 5) {
      case 0: v[key] = rng.fraction() * 1e6 - 5e5; break;
      case 1: v[key] = rng.range_int(-1000000, 1000000); break;
      case 2: v[key] = Value::array({rng.fraction(), std::string("文").append(key), nullptr}); break;
      case 3: v[key] = double(rng.range_int(-100, 100)); break;
      default: v[key] = Value{{"z", rng.fraction() / 1e10}, {"a", key}}; break;
    }
  }
  // The edges of the number and text forms (the save checksum hashes one write on the strength
  // of this).
  const Value edges[] = {-0.0, 5e-324, 2.2250738585072014e-308, 1e21, 1e20, 9007199254740991.0,
                         9007199254740992.0, -1.5e300, 0.1, 123456789.125,
                         std::string("\x01\"\\\n\t\x7f"), std::string("文\xe2\x80\xa8")};
  for (std::size_t i = 0; i < std::size(edges); ++i) v["edge" + std::to_string(i)] = edges[i];
  std::string first = engine::canonical(v);
  ASSERT_FALSE(first.empty());
  Value back;
  ASSERT_EQ(engine::parse_json(first, back), Error::OK);
  EXPECT_EQ(engine::canonical(back), first);
}

TEST(JsonParse, ReportsMalformedText) {
  for (const char* bad : {"", "{", R"({"a":})", "[1,]", "\"\xC3\x28\"", "{\"a\":1}x"}) {
    Value out;
    std::string why;
    EXPECT_EQ(engine::parse_json(bad, out, &why), Error::ERR_PARSE_ERROR) << bad;
    EXPECT_FALSE(why.empty());
  }
}

TEST(ValueAccessors, AcceptEitherNumberKind) {
  Value r = Value::parse(R"({"i":3,"w":4.0,"f":2.75,"t":"x","b":true,"big":1e30})");
  EXPECT_EQ(engine::get_int(r, "i"), 3);
  EXPECT_EQ(engine::get_int(r, "w"), 4);
  EXPECT_EQ(engine::get_int(r, "f"), 2) << "cut toward zero";
  EXPECT_EQ(engine::get_int(r, "big", -1), -1) << "out of range gives the default";
  EXPECT_DOUBLE_EQ(engine::get_real(r, "i"), 3.0);
  EXPECT_EQ(engine::get_int(r, "t", 9), 9);
  EXPECT_EQ(engine::get_text(r, "t"), "x");
  EXPECT_EQ(engine::get_text(r, "i", "d"), "d");
  EXPECT_TRUE(engine::get_bool(r, "b"));
  EXPECT_EQ(engine::get_int(Value::array(), "i", 5), 5) << "not an object";
  EXPECT_TRUE(engine::is_whole(r["w"]));
  EXPECT_FALSE(engine::is_whole(r["f"]));
  EXPECT_FALSE(engine::is_whole(r["big"]));
}

// Lookups compare keys in wide pieces and by their first byte: every key of a record must be
// found at its own member and no other key at all, whatever bytes and lengths the keys share.
TEST(ValueAccessors, FindsEachKeyAndNoOther) {
  // Every key of up to three bytes of 0, 'a', 'b' and 255, the empty one first.
  std::vector<std::string> keys{""};
  for (std::size_t k = 0; keys[k].size() < 3; ++k) {
    for (char c : {'\0', 'a', 'b', '\xff'}) keys.push_back(keys[k] + c);
  }
  // Keys of one length alike but for one byte, at every place: their neighbours in key order
  // have the same length, so only their bytes tell them apart.
  for (std::size_t len : {4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 24u}) {
    const std::string base(len, static_cast<char>('c' + len));
    keys.push_back(base);
    for (std::size_t at = 0; at < len; ++at) {
      for (char c : {'\x01', '\xfe'}) {
        std::string other = base;
        other[at] = c;
        keys.push_back(other);
      }
    }
  }
  // Two of every three keys are stored, so most missing keys sit beside stored ones.
  auto stored = [](std::size_t i) { return i % 3 != 1; };
  Value record = Value::object();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (stored(i)) record[keys[i]] = static_cast<std::int64_t>(i);
  }
  ASSERT_EQ(record.size(), keys.size() - keys.size() / 3) << "the keys are all different";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Value* member = engine::find(record, keys[i]);
    std::string shown = "key";
    for (unsigned char c : keys[i]) shown += " " + std::to_string(c);
    if (stored(i)) {
      ASSERT_NE(member, nullptr) << shown;
      EXPECT_EQ(member->get<std::int64_t>(), static_cast<std::int64_t>(i)) << shown;
    } else {
      EXPECT_EQ(member, nullptr) << shown;
    }
    EXPECT_EQ(engine::find(static_cast<const Value&>(record), keys[i]), member) << shown;
  }
  // A key just below the only stored one is led to it by the search: its bytes must still differ.
  for (std::size_t len = 1; len <= 24; ++len) {
    const std::string only(len, 'm');
    const Value single = {{only, 1}};
    for (std::size_t at = 0; at < len; ++at) {
      std::string below = only;
      below[at] = 'l';
      EXPECT_EQ(engine::find(single, below), nullptr) << len << " bytes, differing at " << at;
    }
    EXPECT_NE(engine::find(single, only), nullptr) << len << " bytes";
  }
  EXPECT_EQ(engine::find(Value::array(), "a"), nullptr);
}

// One pass finds what a find per key finds, for keys present, missing, first and last.
TEST(ValueAccessors, FindSortedMatchesFind) {
  Value record = Value::parse(R"({"cargo":"","face":1,"goal":3,"hp":90,"hunger":2.5,"id":7,
                                  "mood":50,"moving":true,"status":"S","status_arg":"","x":1.5})");
  const std::vector<std::vector<std::string_view>> lists = {
      {"cargo", "face", "goal", "hp", "id", "moving", "rear", "trait", "x", "y"},
      {"status", "status_arg"},
      {"a", "cargo", "zz"},
      {"x"},
      {"mo", "moo", "mood", "moodx", "moving"},
  };
  for (const auto& keys : lists) {
    std::vector<Value*> out(keys.size() + 1, &record);
    engine::find_sorted(record, keys, out);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(out[i], engine::find(record, keys[i])) << keys[i];
    }
    EXPECT_EQ(out.back(), nullptr) << "a member past the keys is cleared";
  }
  Value list = Value::array({1, 2});
  std::array<Value*, 1> out{&list};
  const std::array<std::string_view, 1> keys{"x"};
  engine::find_sorted(list, keys, out);
  EXPECT_EQ(out[0], nullptr) << "not an object";
}

// Writing in place must leave what the assignment would: the same value of the same kind.
TEST(ValueAccessors, PutsStoreWhatAssignmentStores) {
  const std::vector<Value> before = {Value(),     Value(3),      Value(3u),      Value(2.5),
                                     Value(true), Value("text"), Value::object(), Value::array()};
  for (const Value& old : before) {
    const std::string shown = old.dump();
    auto check = [&](auto put, auto value) {
      Value expected = old;
      expected = value;
      Value member = old;
      put(member, value);
      EXPECT_EQ(member.type(), expected.type()) << shown;
      EXPECT_EQ(member, expected) << shown;
    };
    check(engine::put_real, -0.75);
    check(engine::put_int, std::int64_t{-4});
    check(engine::put_unsigned, std::uint64_t{9});
    check(engine::put_bool, false);
  }
}
