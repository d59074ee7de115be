// The career sheet of the quest journal: per skill its level, the path chosen at levels 5 and
// 10, or the two paths the master's letter offers with what each improves.
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;

namespace {

// What each of a skill's two kinds of bonus improves.
const char* effect_label(std::string_view skill, int kind) {
  // Kind is 0 or 1, the index of the bonus. Skills not named here share the last line, so a new
  // skill gets the effort and sale labels unless it is given its own.
  if (skill == "craft") return kind == 0 ? "CAREER_CRAFT" : "CAREER_SALE";
  if (skill == "fish") return kind == 0 ? "CAREER_LINE" : "CAREER_FISH_SALE";
  if (skill == "combat") return kind == 0 ? "CAREER_DAMAGE" : "CAREER_DODGE";
  return kind == 0 ? "CAREER_EFFORT" : "CAREER_SALE";
}

// Changes ASCII letters only, which is enough for building translation keys: "wood" leads to
// CAREER_WOOD_NAMES.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string skill_name(std::string_view skill) {
  for (const auto& [id, title] : Skills::NAMES())
    if (id == skill) return title;
  return std::string(skill);
}

}  // namespace

// Yields six titles in a fixed layout: 0 and 1 are the level 5 paths, 2 and 3 follow path 0, and 4
// and 5 follow path 1. journal_professions computes its indices from this order.
std::vector<std::string> VillageScene::career_titles(std::string_view skill) {
  const std::string key = "CAREER_" + upper(skill) + "_NAMES";
  const std::string text = engine::tr(key);
  std::vector<std::string> parts;
  // Getting the key itself back is taken to mean that there is no translation.
  if (text != key) {
    std::size_t from = 0;
    // Splits at each bar and keeps empty parts, so five bars give six titles. The last part has no
    // bar after it and ends the loop.
    for (;;) {
      const std::size_t bar = text.find('|', from);
      parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  // Any other count would shift the titles onto the wrong paths, so an incomplete translation is
  // dropped whole in favour of the built-in names. A skill without those gives an empty list.
  if (parts.size() == 6) return parts;
  parts.clear();
  const auto it = Skills::PATHS().find(skill);
  if (it != Skills::PATHS().end())
    for (const std::string_view title : it->second) parts.emplace_back(title);
  return parts;
}

// Builds one card per career skill and collects the rows that SheetKit::reading_rows ties to the
// marker. Each tier shows the chosen path, a note on when it unlocks, or two buttons if its letter
// has arrived.
void VillageScene::journal_professions(ui::Control* parent, const engine::Value& q,
                                       ui::Button* marker) {
  Village& v = *sim_;
  const engine::Value* mail = engine::find(q, "mail");
  const auto has_letter = [&](const std::string& key) {
    return mail && mail->is_object() && engine::has(*mail, key);
  };
  std::vector<ui::Control*> rows;
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    const std::vector<std::string> titles = career_titles(skill);
    auto* card = SheetKit::card(
        parent, engine::format(engine::tr("CAREER_LEVEL"),
                               {skill_name(skill), std::int64_t(Skills::level(v.player, skill))}));
    // The kit hands back the card's inner body, while the name and the row entry belong to the
    // frame around it.
    auto* frame = dynamic_cast<ui::Control*>(card->parent());
    frame->set_name("Career_" + std::string(skill));
    bool offered = false;
    const int base = Skills::path(v.player, skill, 5);
    for (const int tier : {5, 10}) {
      // The level 10 paths depend on the level 5 choice, so they are not mentioned until that is
      // made.
      if (tier == 10 && base < 0) break;
      const int chosen = Skills::path(v.player, skill, tier);
      // With base 1 at tier 10 the start is 4, so the two choices take titles 4 and 5; with base 0
      // they take 2 and 3.
      const int start = tier == 5 ? 0 : 2 + 2 * base;
      const auto title = [&](int i) {
        const std::size_t at = std::size_t(start + i);
        return at < titles.size() ? titles[at] : std::string();
      };
      if (chosen >= 0) {
        SheetKit::label(
            card,
            engine::format(engine::tr("CAREER_SELECTED"), {std::int64_t(tier), title(chosen)}), 14,
            HudArt::ACCENT);
        continue;
      }
      if (!has_letter(Skills::invitation(skill, tier))) {
        SheetKit::label(card, engine::format(engine::tr("CAREER_UNLOCK"), {std::int64_t(tier)}), 13,
                        HudArt::MUTED);
        continue;
      }
      SheetKit::label(card, engine::format(engine::tr("CAREER_PERMANENT"), {std::int64_t(tier)}),
                      13, HudArt::MUTED)
          ->set_autowrap(true);
      // Stored as a fraction and rounded for display. Plain truncation could lose a point: 0.29 *
      // 100 comes out just under 29 in floating point.
      const double bonus =
          tier == 5 ? ConfigDB::cfg().career_base_bonus : ConfigDB::cfg().career_advanced_bonus;
      auto* choices = card->add_child(std::make_unique<ui::HBoxContainer>("Choices"));
      choices->add_theme_constant_override("separation", 10);
      for (const int i : {0, 1}) {
        // At level 10 the first choice improves the same bonus as the base path and the second the
        // other one: base 1 gives kinds 1 and 0.
        const int kind = tier == 5 ? i : (base + i) % 2;
        // The button's callback runs after this loop has ended, so it captures its own copy of the
        // id.
        const std::string skill_id(skill);
        auto* b = SheetKit::small_button(
            choices,
            engine::format("%s\n%s %d%%", {title(i), engine::tr(effect_label(skill, kind)),
                                           std::int64_t(std::lround(bonus * 100.0))}),
            [this, skill_id, tier, i] { choose_profession(skill_id, tier, i); }, "jade");
        b->set_name("Career_" + skill_id + std::to_string(tier) + "_" + std::to_string(i));
        b->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
        rows.push_back(b);
        offered = true;
      }
    }
    // A card without buttons enters as a whole, so each skill still contributes a row to the
    // reading order.
    if (!offered) rows.push_back(frame);
  }
  SheetKit::reading_rows(marker, rows);
}

// A refused choice returns false and leaves the page alone. An accepted one rebuilds it, so the
// buttons give way to the chosen path.
bool VillageScene::choose_profession(const std::string& skill, int tier, int choice) {
  if (!Skills::choose(*sim_, skill, tier, choice)) return false;
  rebuild();
  return true;
}

}  // namespace vellmar
