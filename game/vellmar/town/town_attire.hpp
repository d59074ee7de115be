// The town residents' looks: the thirty fixed looks (build, clothes, hair, grey, sun, trade and
// hand prop) as look records the character renderers read, and the trade's headpiece and gear a
// look wears, and whether that headpiece leaves the hair showing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace vellmar::TownAttire {

// One resident's look. Outfit and hair are places (from 0) in the wardrobe's lists for the
// resident's sex; the palette is the outfit's colourway; the prop is "" for none.
struct PersonRow {
  std::string_view id;
  std::string_view uniform;
  int outfit;
  int palette;
  int hair;
  double height;
  double width;
  double silver;
  double sun_tone;
  std::string_view prop;
};
extern const std::array<PersonRow, 30> PEOPLE;
// The row of a resident id, or nullptr.
const PersonRow* person(std::string_view id);

// The look of a resident record holding "id" (a resident of PEOPLE) and "sex": the appearance
// keys "sex", "outfit", "hair", "palette", "eyes", "brows", "hair_tint" and the row's "uniform",
// "height", "width", "silver", "sun_tone" and "prop". Empty for an id outside PEOPLE.
engine::Value look(const engine::Value& resident);

// The headpiece of a look: "" without a `uniform`; the sex forms ("_m" for a man, a missing sex
// counting as one) of doctor, cloth and merchant; "head_scholar_f", "head_scholar_elder" (silver
// of 0.75 or more) or "head_scholar_m" for scholars; else "head_" + the uniform when the
// profession gear has that piece, else "".
std::string head_key_for(const engine::Value& look);
// The work gear of a look: "" without a `uniform`; "gear_merchant_m" or "gear_merchant_f"; else
// "gear_" + the uniform when the profession gear has that piece, else "".
std::string gear_key_for(const engine::Value& look);
// True when the look's headpiece is "" or one worn over the full hair.
bool keeps_full_hair(const engine::Value& look);

// The headpieces and the work gear sets the profession gear makes, by key, in the order its
// builders and the crowd's baked library list them.
extern const std::array<std::string_view, 17> HEAD_KEYS;
extern const std::array<std::string_view, 13> GEAR_KEYS;
// Whether the profession gear makes the headpiece, or the work gear, of that key.
bool gear_has_headpiece(std::string_view key);
bool gear_has_work_gear(std::string_view key);

}  // namespace vellmar::TownAttire
