// Career paths of the skills: the choices kept in the quest book, their bonuses, the letters
// that invite them, and the titles and mentors the career sheet shows.
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/translation.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::Skills {
namespace {

// The fishing career's level-5 choice as older quest books keep it.
constexpr std::array<std::string_view, 2> SPECIALTIES = {"tide", "trade"};

// Keeps the player's career choices in the quest book and derives bonuses and display texts from
// them. choose() is the only writer: it tests the request, the letter and earlier choices, then
// stores a path that path() reads back and bonus() turns into a fraction. Fishing's level-5 choice
// is stored in two forms, and path() turns to the older one only when the newer is absent. The
// title and mentor functions touch no player state, but NAMES() keeps a cache shared by all
// callers, so it takes a lock.
bool career_skill(std::string_view skill) {
  return std::find(CAREER_SKILLS.begin(), CAREER_SKILLS.end(), skill) != CAREER_SKILLS.end();
}

std::string upper(std::string_view text) {
  std::string out(text);
  // std::toupper is undefined for most negative values, and a plain char may be negative, so it
  // passes through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string path_key(std::string_view skill, int tier) {
  return std::string(skill) + std::to_string(tier);
}

// The translation of the key, or the fallback while the key has none.
std::string text_or(const std::string& key, std::string_view fallback) {
  const std::string text = engine::tr(key);
  // A translation equal to its own key counts as missing, just like an empty one.
  return text.empty() || text == key ? std::string(fallback) : text;
}

}  // namespace

int path(const PlayerRecord& player, std::string_view skill, int tier) {
  const engine::Value* book = engine::find(player, "quests");
  if (book == nullptr || !book->is_object()) return -1;
  if (const engine::Value* paths = engine::find(*book, "paths"); paths && paths->is_object()) {
    if (const engine::Value* chosen = engine::find(*paths, path_key(skill, tier))) {
      const std::int64_t choice = engine::to_int(*chosen, -1);
      // An entry that exists but is not a whole 0 or 1 ends the search with -1. It does not fall
      // through to "specialty", even for fishing.
      return engine::is_whole(*chosen) && (choice == 0 || choice == 1) ? static_cast<int>(choice)
                                                                        : -1;
    }
  }
  if (skill != "fish" || tier != 5) return -1;
  const std::string specialty = engine::get_text(*book, "specialty");
  for (std::size_t i = 0; i < SPECIALTIES.size(); ++i) {
    if (specialty == SPECIALTIES[i]) return static_cast<int>(i);
  }
  return -1;
}

double bonus(const PlayerRecord& player, std::string_view skill, int kind) {
  const int base = path(player, skill, 5);
  if (base < 0) return 0.0;
  const int advanced = path(player, skill, 10);
  double value = base == kind ? ConfigDB::cfg().career_base_bonus : 0.0;
  // Parity picks the kind. Path 0 then path 1 sums to 1, so kind 0 has the base bonus and kind 1
  // the advanced one. Path 1 then path 1 sums to 2, so the advanced bonus goes to kind 0.
  if (advanced >= 0 && (base + advanced) % 2 == kind) value += ConfigDB::cfg().career_advanced_bonus;
  return value;
}

std::string invitation(std::string_view skill, int tier) {
  if (skill == "fish" && tier == 5) return "mastery";
  return path_key(skill, tier);
}

bool choose(Village& village, std::string_view skill, int tier, int choice) {
  if (!career_skill(skill) || (tier != 5 && tier != 10) || (choice != 0 && choice != 1)) {
    return false;
  }
  // This and the other refusals come before the first write, so a false result leaves the stored
  // choices unchanged.
  if (!Quests::has_mail(village, invitation(skill, tier))) return false;
  if (path(village.player, skill, tier) >= 0) return false;
  if (tier == 10 && path(village.player, skill, 5) < 0) return false;
  engine::Value& book = Quests::state(village);
  if (!book["paths"].is_object()) book["paths"] = engine::Value::object();
  book["paths"][path_key(skill, tier)] = choice;
  // Writes the older form too, so both agree. The index is in range because choice was limited to
  // 0 or 1 above.
  if (skill == "fish" && tier == 5) book["specialty"] = std::string(SPECIALTIES[choice]);
  return true;
}

const std::vector<std::pair<std::string, std::string>>& NAMES() {
  static std::mutex lock;
  static std::vector<std::pair<std::string, std::string>> names;
  static std::optional<std::pair<std::string, std::uint64_t>> built_for;
  const CfgTables& config = ConfigDB::tables();
  std::lock_guard<std::mutex> guard(lock);
  // The cache depends on both the locale and the configuration's generation; a change in either
  // one rebuilds the names.
  const std::pair<std::string, std::uint64_t> now{engine::locale(), ConfigDB::generation()};
  if (built_for == now) return names;
  names.clear();
  for (const VlProficiency& row : config.tbProficiency.get_data_list()) {
    names.emplace_back(row.id, ConfigDB::display_text("proficiency", row, "title"));
  }
  built_for = now;
  return names;
}

const std::map<std::string, std::array<std::string_view, 6>, std::less<>>& PATHS() {
  // The level-10 title sits at index 2 + 2 x level-5 path + level-10 path, so path 1 followed by
  // path 1 is index 5. The views point at literals and stay valid for the whole program.
  static const std::map<std::string, std::array<std::string_view, 6>, std::less<>> titles = {
      {"farm", {"田师", "庄稼行家", "巧耕", "选种", "田庄主", "惜力"}},
      {"wood", {"伐木师", "木商", "巧斧", "辨材", "木行掌柜", "轻斧"}},
      {"stone", {"采矿师", "矿商", "巧镐", "选矿", "矿行掌柜", "轻镐"}},
      {"craft", {"工师", "行商", "巧作", "鉴工", "百工商", "省工"}},
      {"fish", {"辨潮", "鱼市", "听潮", "识鲜", "鱼行掌柜", "稳线"}},
      {"combat", {"先锋", "游卫", "破阵", "身法", "疾行", "回锋"}},
  };
  return titles;
}

std::map<std::string, Mentor, std::less<>> MENTORS() {
  // Needs an entry for each of CAREER_SKILLS, because at() below throws on a missing key.
  static const std::map<std::string_view, std::string_view> names = {
      {"farm", "陈禾娘"}, {"wood", "顾榫"},   {"stone", "邵铁生"},
      {"craft", "许素云"}, {"fish", "沈阿芹"}, {"combat", "林茂"}};
  std::map<std::string, Mentor, std::less<>> mentors;
  for (const std::string_view skill : CAREER_SKILLS) {
    const std::string prefix = "CAREER_" + upper(skill);
    // Only the name has a built-in fallback; the invitation line is whatever the translation
    // lookup returns.
    mentors[std::string(skill)] = {text_or(prefix + "_MENTOR", names.at(skill)),
                                   engine::tr(prefix + "_INVITATION")};
  }
  return mentors;
}

}  // namespace vellmar::Skills
