// The dock arrival's story document: what a damaged or partial document keeps, which lines a cast
// can say, and the shipped story itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/story/dock/dock_arrival.hpp"
#include "game/vellmar/story/dock/dock_story.hpp"

namespace vellmar::testing {
namespace {

using engine::Value;

// Collects the text of each log message, whatever its level, for as long as it lives. The log has
// one shared sink, so keep a single instance alive at a time: a second would take over the sink,
// and its destructor would leave the first without one.
struct Warnings {
  std::vector<std::string> lines;
  Warnings() {
    engine::set_log_quiet(true);
    engine::set_log_sink([this](engine::LogLevel, std::string_view text) {
      lines.emplace_back(text);
    });
  }
  // The sink holds a pointer to this object, so it has to go before `lines` is destroyed.
  ~Warnings() {
    engine::set_log_sink({});
    engine::set_log_quiet(false);
  }
  // Matches any part of a message, so "cast" is also found in "cast.c.role"; pass the full path
  // where the exact entry matters.
  bool any_naming(const std::string& word) const {
    for (const std::string& l : lines)
      if (l.find(word) != std::string::npos) return true;
    return false;
  }
};

TEST(DockStory, AFieldOutOfRangeOrMistypedKeepsItsDefaultAndIsLoggedByName) {
  const DockStory defaults;
  struct Case {
    const char* field;
    Value value;
  };
  // Numbers fall on both sides of a range (approach_cells 1 and 17 around 2 to 16), and 6.5 shows
  // that a fraction is refused, not rounded. The others have the wrong JSON type or shape.
  const Case cases[] = {
      {"reaction_seconds", 0.2},      {"reaction_seconds", 4.5},  {"bars_seconds", "fast"},
      {"camera_blend_seconds", 3.1},  {"sail_seconds", 0.5},      {"landing_seconds", 7.0},
      {"approach_cells", 1},          {"approach_cells", 17},     {"approach_cells", 6.5},
      {"river_camera", Value::array({1, 2})}, {"cast", Value::array()}, {"lines", "none"},
  };
  for (const Case& c : cases) {
    // A fresh log for each case: fields repeat in the table, so an older warning could otherwise
    // satisfy a later case.
    Warnings log;
    // The document holds only the bad field, so comparing the numeric fields below also shows that
    // its refusal disturbs no neighbour.
    const DockStory s = DockStory::from_value(Value{{c.field, c.value}}, "test.json");
    EXPECT_TRUE(log.any_naming(c.field)) << c.field << " " << c.value.dump();
    EXPECT_EQ(s.reaction_seconds, defaults.reaction_seconds);
    EXPECT_EQ(s.bars_seconds, defaults.bars_seconds);
    EXPECT_EQ(s.camera_blend_seconds, defaults.camera_blend_seconds);
    EXPECT_EQ(s.sail_seconds, defaults.sail_seconds);
    EXPECT_EQ(s.landing_seconds, defaults.landing_seconds);
    EXPECT_EQ(s.approach_cells, defaults.approach_cells);
    EXPECT_EQ(s.river_camera.x, defaults.river_camera.x);
  }
  // The range's ends are allowed.
  const DockStory edges = DockStory::from_value(
      Value{{"reaction_seconds", 4.0}, {"approach_cells", 2}, {"sail_seconds", 1.0}}, "x");
  EXPECT_EQ(edges.reaction_seconds, 4.0);
  EXPECT_EQ(edges.approach_cells, 2);
  EXPECT_EQ(edges.sail_seconds, 1.0);
}

TEST(DockStory, ALineOfSomeoneOutsideTheCastIsLeftOutAndTheRestKeepTheirOrder) {
  Warnings log;
  // "captain" is not an accepted role, so "c" leaves the cast and takes its line along; "z" was
  // never in it. Of the four lines, the first and last remain.
  const DockStory s = DockStory::from_value(
      Value{{"cast",
             {{"a", {{"role", "host"}, {"mark", {0.5, -0.2}}, {"ink", "#ff0000"}}},
              {"b", {{"role", "passenger"}}},
              {"c", {{"role", "captain"}}}}},
            {"lines", Value::array({Value{{"who", "a"}, {"text", "one"}, {"pace", 2}},
                                    Value{{"who", "z"}, {"text", "nobody"}},
                                    Value{{"who", "c"}, {"text", "no such role"}},
                                    Value{{"who", "b"}, {"text", "two"}}})}},
      "test.json");
  // Stops the test here on a wrong count, since the next checks index into `lines`.
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].text, "one");
  EXPECT_EQ(engine::get_int(s.lines[0].extra, "pace"), 2) << "further keys ride along";
  EXPECT_EQ(s.lines[1].text, "two");
  EXPECT_FALSE(s.cast.contains("c"));
  EXPECT_TRUE(log.any_naming("cast.c.role"));
  // The number is the place in the document as written, where "z" is 1, not a place among the kept
  // lines.
  EXPECT_TRUE(log.any_naming("lines.1.who"));
  EXPECT_EQ(s.id_of("host"), "a");
  // A role nobody holds gives an empty id.
  EXPECT_EQ(s.id_of("player"), "");
  EXPECT_DOUBLE_EQ(s.cast.at("a").mark.x, 0.5);
  ASSERT_TRUE(s.cast.at("a").ink.has_value());
  EXPECT_FLOAT_EQ(s.cast.at("a").ink->r, 1.0f);
}

TEST(DockStory, AMissingOrDamagedDocumentGivesTheDefaults) {
  Warnings log;
  const DockStory missing = DockStory::load("game/vellmar/story/no_such_story.json");
  EXPECT_TRUE(missing.cast.empty());
  EXPECT_EQ(missing.sail_seconds, 6.0);
  EXPECT_TRUE(log.any_naming("no_such_story"));
  // Valid JSON, but an array where an object is expected; the warning carries the source name
  // passed in.
  const DockStory odd = DockStory::from_value(Value::array({1, 2}), "odd.json");
  EXPECT_TRUE(odd.lines.empty());
  EXPECT_TRUE(log.any_naming("odd.json"));
}

TEST(DockStory, TheShippedStoryHasOneOfEachRoleItsFieldsInRangeAndItsTextsInBothLanguages) {
  Warnings log;
  const DockStory s = DockStory::load();
  // The message is evaluated only on failure, when `lines` has an entry, so front() never runs on
  // an empty vector.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  std::multiset<std::string> roles;
  for (const auto& [id, c] : s.cast) roles.insert(c.role);
  // A multiset, so a second host fails as surely as a missing one.
  EXPECT_EQ(roles, (std::multiset<std::string>{"host", "passenger", "player"}));
  EXPECT_FALSE(s.lines.empty());
  EXPECT_GE(s.reaction_seconds, 0.3);
  EXPECT_LE(s.reaction_seconds, 4.0);
  EXPECT_GE(s.approach_cells, 2);
  EXPECT_LE(s.approach_cells, 16);
  // Every raw line of the document has a speaker of the cast.
  Value doc;
  ASSERT_EQ(engine::read_resource_json(DockStory::PATH, doc), engine::Error::OK);
  // Loading drops lines without a valid speaker, so equal counts prove that none was lost.
  EXPECT_EQ(doc["lines"].size(), s.lines.size());
  // Translations are shared by the whole process; an earlier test may have loaded them.
  if (engine::translation_locales().empty()) engine::load_translations();
  for (const char* language : {"zh_CN", "en"}) {
    for (const DockLineRecord& line : s.lines) {
      EXPECT_TRUE(engine::has_translation(language, line.text)) << language << " " << line.text;
    }
    for (const auto& [id, c] : s.cast)
      EXPECT_TRUE(engine::has_translation(language, c.name)) << language << " " << c.name;
  }
}

}  // namespace
}  // namespace vellmar::testing
