// News: the vocabulary of news keys, the check of stored entries and their display texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar::News {

// What one argument of a keyed entry holds.
enum class Arg : std::uint8_t {
  NUMBER,       // an integer, shown as stored
  NAME,         // a text, shown as stored
  SEASON,       // 0..3, shown as the season's name
  FAIR,         // 0..3, shown as the season fair's name
  ITEM,         // an item id, shown as its title
  BUILDING,     // a building kind, shown as its title
  INDUSTRY,     // a building kind with an industry guide: title and guide
  COMMISSION,   // a commission id, shown as its title
  PROFICIENCY,  // a skill id, shown as its title
};

struct KeyArgs {
  std::string_view key;
  std::uint8_t count;
  std::array<Arg, 3> kinds;
};

// The ideographic space that follows the day of a plain line.
inline constexpr std::string_view DAY_SPACE = "\xE3\x80\x80";
// How plain achievement lines of older logs begin: "成就 · ".
inline constexpr std::string_view ACHIEVEMENT_MARK = "\xE6\x88\x90\xE5\xB0\xB1 \xC2\xB7 ";

// The news keys with the kinds of their arguments, in order.
extern const std::array<KeyArgs, 49> ARGUMENTS;

// The table entry of a key, or nullptr.
const KeyArgs* find_key(std::string_view key);
// The configuration row an argument of the kind names ("industry": only a building with a guide).
ConfigRow config_row(std::string_view kind, std::string_view id);
// Whether a stored entry may be loaded.
bool valid(const NewsRecord& entry);
// An achievement entry of older logs (dropped when a save is loaded).
bool is_achievement(const NewsRecord& entry);
// The entry's display text in the current language. Expects an entry that passes valid.
std::string body(const NewsRecord& entry);
// The display text with its day ("NEWS_DAY"); a text line is returned as it stands.
std::string dated(const NewsRecord& entry);
// The plain line the log keeps for a message written on a day: "第<day>日" + U+3000 + message.
std::string day_line(std::int64_t day, std::string_view message);

}  // namespace vellmar::News
