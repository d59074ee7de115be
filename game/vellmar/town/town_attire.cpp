// The thirty town looks and the trade pieces they wear.
#include "game/vellmar/town/town_attire.hpp"

#include <algorithm>

#include "game/vellmar/characters/appearance.hpp"

namespace vellmar::TownAttire {

// Turns a resident into a look, and a look into the keys of the trade pieces worn with it. The
// table is keyed by resident id; look() joins a row with the resident's sex and the wardrobe's
// options to make a plain value. The key functions read only that value, not the table, so they
// also work on a look made elsewhere that has uniform, sex and silver. An unknown resident gives
// an empty look, which has no uniform and so leads to empty keys and full hair.
const std::array<PersonRow, 30> PEOPLE{{
    {"home01_0", "maker", 1, 0, 0, 1.03, 1.06, 0.24, 0.62, "wood_axe"},
    {"home01_1", "maker", 0, 4, 3, 1.02, 0.96, 0.04, 0.74, "scroll"},
    {"home01_2", "pupil", 0, 2, 0, 0.78, 0.95, 0.0, 0.92, "scroll"},
    {"home02_0", "river", 1, 3, 1, 0.99, 1.03, 0.08, 0.64, "fishing_rod"},
    {"home02_1", "river", 1, 4, 2, 1.06, 1.04, 0.04, 0.48, "fishing_rod"},
    {"home03_0", "smith", 1, 3, 1, 1.05, 1.08, 0.26, 0.5, "forge_hammer"},
    {"home03_1", "smith", 1, 0, 4, 0.96, 0.95, 0.02, 0.68, "wood_pick"},
    {"home04_0", "doctor", 0, 3, 2, 1.03, 0.96, 0.72, 0.84, "scroll"},
    {"home04_1", "doctor", 0, 4, 3, 0.97, 0.95, 0.06, 0.78, ""},
    {"home05_0", "cloth", 1, 1, 3, 1.01, 1.01, 0.18, 0.9, ""},
    {"home05_1", "cloth", 0, 2, 1, 1.03, 0.94, 0.03, 0.82, ""},
    {"home05_2", "pupil", 1, 4, 2, 0.83, 0.93, 0.0, 0.94, ""},
    {"home06_0", "river", 1, 1, 3, 1.05, 1.06, 0.48, 0.46, ""},
    {"home06_1", "river", 1, 3, 4, 0.97, 1.01, 0.14, 0.58, ""},
    {"home06_2", "pupil", 1, 4, 1, 0.76, 0.96, 0.0, 0.76, "scroll"},
    {"home07_0", "scholar", 0, 1, 2, 1.06, 0.94, 0.16, 0.88, "scroll"},
    {"home07_1", "scholar", 0, 0, 3, 0.97, 0.95, 0.92, 0.76, "scroll"},
    {"home08_0", "watch", 1, 1, 0, 1.08, 1.07, 0.1, 0.56, "blade"},
    {"home08_1", "scholar", 0, 1, 3, 1.0, 0.94, 0.04, 0.86, "scroll"},
    {"home08_2", "pupil", 0, 3, 2, 0.76, 0.96, 0.0, 0.8, ""},
    {"home09_0", "kiln", 1, 0, 2, 1.02, 1.06, 0.16, 0.56, ""},
    {"home09_1", "kiln", 1, 0, 4, 1.01, 0.98, 0.08, 0.62, ""},
    {"home10_0", "cook", 1, 3, 1, 0.98, 1.06, 0.18, 0.76, ""},
    {"home10_1", "cook", 0, 5, 3, 0.94, 1.02, 0.86, 0.74, ""},
    {"home10_2", "pupil", 1, 2, 4, 0.79, 0.99, 0.0, 0.8, ""},
    {"home11_0", "merchant", 0, 4, 3, 1.0, 1.05, 0.28, 0.82, "merchant_kit"},
    {"home11_1", "merchant", 1, 0, 2, 1.01, 0.94, 0.03, 0.76, "scroll"},
    {"home12_0", "field", 1, 2, 1, 1.0, 1.02, 0.18, 0.6, ""},
    {"home12_1", "field", 1, 2, 0, 1.05, 1.07, 0.3, 0.48, "hoe"},
    {"home12_2", "field", 0, 2, 3, 0.93, 1.0, 0.84, 0.64, ""},
}};

// Matches the whole id and returns a pointer into the constant table, which callers must not free;
// null means the id has no row.
const PersonRow* person(std::string_view id) {
  for (const PersonRow& p : PEOPLE)
    if (p.id == id) return &p;
  return nullptr;
}

namespace {

// The id at a place of the wardrobe's list of that kind for the sex; "" past its end, which the
// renderers' normalising replaces by a valid part.
std::string option_id(std::string_view kind, std::string_view sex, int place) {
  const engine::Value list = Appearance::options(kind, sex);
  // Covers both ends before the list is indexed; a kind with no options gives "" for any place.
  if (place < 0 || std::size_t(place) >= list.size()) return {};
  return engine::get_text(list[std::size_t(place)], "id");
}

// A look without a sex counts as a man's; any value other than "M" takes the other branch.
bool is_man(const engine::Value& look) {
  const std::string sex = engine::get_text(look, "sex");
  return sex.empty() || sex == "M";
}

}  // namespace

engine::Value look(const engine::Value& resident) {
  const PersonRow* row = person(engine::get_text(resident, "id"));
  if (row == nullptr) return engine::Value::object();
  const std::string sex = engine::get_text(resident, "sex");
  // Eyes, brows and hair tint have no columns but are derived from others, so changing a row's
  // hair or outfit may change the face too. With hair 4, outfit 1 and palette 4, eyes are (4 + 1)
  // % 3 = 2, brows 4 % 4 = 0 and the tint 1 + 4 % 4 = 1. The tint runs from 1 to 4, the other two
  // from 0.
  return {{"sex", sex},
          {"outfit", option_id("outfit", sex, row->outfit)},
          {"hair", option_id("hair", sex, row->hair)},
          {"palette", row->palette},
          {"eyes", (row->hair + row->outfit) % 3},
          {"brows", row->palette % 4},
          {"hair_tint", 1 + row->hair % 4},
          {"uniform", row->uniform},
          {"height", row->height},
          {"width", row->width},
          {"silver", row->silver},
          {"sun_tone", row->sun_tone},
          {"prop", row->prop}};
}

// The size is part of the type. If a key is removed without lowering it, the last entry becomes an
// empty view and the lookup would accept "" as a headpiece. The same holds for the gear list.
const std::array<std::string_view, 17> HEAD_KEYS = {
    "head_maker",         "head_river",      "head_smith",      "head_doctor_m",   "head_doctor_f",
    "head_cloth_f",       "head_cloth_m",    "head_scholar_m",  "head_scholar_elder",
    "head_scholar_f",     "head_watch",      "head_kiln",       "head_cook",       "head_merchant_m",
    "head_merchant_f",    "head_field",      "head_pupil"};
const std::array<std::string_view, 13> GEAR_KEYS = {
    "gear_maker", "gear_river",      "gear_smith",      "gear_doctor", "gear_cloth",
    "gear_scholar", "gear_watch",    "gear_kiln",       "gear_cook",   "gear_merchant_m",
    "gear_merchant_f", "gear_field", "gear_pupil"};

bool gear_has_headpiece(std::string_view key) {
  return std::find(HEAD_KEYS.begin(), HEAD_KEYS.end(), key) != HEAD_KEYS.end();
}

// Exact match against the gear list, where only the merchant's gear is split by sex; a head key or
// an empty key is not found.
bool gear_has_work_gear(std::string_view key) {
  return std::find(GEAR_KEYS.begin(), GEAR_KEYS.end(), key) != GEAR_KEYS.end();
}

std::string head_key_for(const engine::Value& look) {
  const std::string uniform = engine::get_text(look, "uniform");
  if (uniform.empty()) return {};
  const bool man = is_man(look);
  // These keys are returned without a lookup, so both variants of each must stay in HEAD_KEYS.
  if (uniform == "doctor" || uniform == "cloth" || uniform == "merchant")
    return "head_" + uniform + (man ? "_m" : "_f");
  if (uniform == "scholar") {
    if (!man) return "head_scholar_f";
    // Only men have an elder's piece, and the bound is included: silver 0.75 gives
    // head_scholar_elder, 0.74 gives head_scholar_m.
    return engine::get_real(look, "silver") >= 0.75 ? "head_scholar_elder" : "head_scholar_m";
  }
  const std::string key = "head_" + uniform;
  // A uniform without a listed headpiece yields "", so callers don't get a key the list lacks:
  // "watch" becomes head_watch, an unknown trade becomes nothing.
  return gear_has_headpiece(key) ? key : std::string();
}

std::string gear_key_for(const engine::Value& look) {
  const std::string uniform = engine::get_text(look, "uniform");
  if (uniform.empty()) return {};
  // Has to come before the general case, because the list has no plain gear_merchant and the
  // lookup would answer "".
  if (uniform == "merchant") return is_man(look) ? "gear_merchant_m" : "gear_merchant_f";
  const std::string key = "gear_" + uniform;
  return gear_has_work_gear(key) ? key : std::string();
}

bool keeps_full_hair(const engine::Value& look) {
  // Headpieces that leave the hair whole. The rest, such as head_river or head_doctor_m, answer
  // false, and so will a new head key until it is added here. No headpiece at all also keeps the
  // hair.
  static constexpr std::array<std::string_view, 9> OVER_HAIR = {
      "head_maker", "head_smith", "head_doctor_f",   "head_cloth_f", "head_scholar_f",
      "head_kiln",  "head_cook",  "head_merchant_f", "head_pupil"};
  const std::string key = head_key_for(look);
  if (key.empty()) return true;
  for (const std::string_view over : OVER_HAIR)
    if (key == over) return true;
  return false;
}

}  // namespace vellmar::TownAttire
