// The system story catalogue: the cast table, the story records it builds on request (the
// milestone stories, the guide's turnbacks and the notice board's introduction) and the guide's
// idle remarks. Names and lines are Chinese texts; the dialogue box translates them.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::SystemStories {

// Where the catalogue is found; it loads from there and from nowhere else.
inline constexpr const char* PATH = "game/vellmar/story/system_stories";
bool load(std::string_view path);

// The village's own name, and the generic resident's name made of it (never shown: every story
// that casts the resident names it).
inline constexpr std::string_view VILLAGE_NAME = "汀湾";
inline constexpr std::string_view VILLAGER_NAME = "汀湾乡邻";

// One member of the cast table. The ink is red, green and blue; its alpha is always 1.
struct CastRow {
  std::string_view id, name, sex, bond_id, role;
  std::array<double, 3> ink;
};
// The cast table, 35 rows in table order; it never changes.
const std::array<CastRow, 35>& CAST_META();
// The 35 story ids that build knows, in catalogue order.
const std::array<std::string_view, 35>& STORY_IDS();

// The StoryRecord {id, tier, actors, lines} of a story, fresh on every call; an empty object
// for an id the catalogue does not know (compared exactly, case included). `sim` is read only
// for the day when a seasonal story's context names no season; `ctx` holds the caller's context.
engine::Value build(std::string_view id, const Village* sim = nullptr,
                    const engine::Value& ctx = engine::Value::object());
// A copy of a cast member's entry {id, name, sex, bond_id, role, ink [r, g, b, a]} (the default
// visitor entry for an id outside the table) with the overrides laid over it; an override may
// add a key, as `appearance` does.
engine::Value actor_spec(std::string_view actor_id,
                         const engine::Value& overrides = engine::Value::object());
// A record from its parts: a text in the actor list becomes that id's entry, a dictionary is
// kept as it is, anything else is dropped; lines that are not dictionaries are dropped.
engine::Value _pack(std::string_view id, std::string_view tier, const engine::Value& actor_list,
                    const engine::Value& line_list);
// One story line {who, text}.
engine::Value _line(std::string_view who, std::string_view text);

// The guide's next idle remark for where the village stands and its season (a general remark
// without a village). Each stage's remarks rotate for the program's run.
std::string duvivo_idle_line(const Village* sim);
// Forgets the remarks given so far (tests only).
void reset_idle_cursor();

}  // namespace vellmar::SystemStories
