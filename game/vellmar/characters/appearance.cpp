// Look records: the twelve keys repaired against the wardrobe catalogue, and seeded random looks.
#include "game/vellmar/characters/appearance.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/hash.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "game/vellmar/characters/wardrobe_catalog.hpp"

namespace vellmar::Appearance {
namespace {

// Turns arbitrary look data into complete records that the wardrobe can dress. A catalogue
// document is checked and flattened into row lists and counts, with a built-in document standing
// in when the check fails. Normalizing then matches a look's ids against those lists and clamps
// its indices to those counts. Random looks draw their choices from the same lists and go through
// the same normalizing step. The process-wide wardrobe is built on first use and shared by the
// overloads that take no wardrobe.
constexpr std::int64_t IRIS_COUNT = static_cast<std::int64_t>(IRISES.size());

// index(value, count): a number cut toward zero and clamped to 0 .. count - 1; anything else 0.
std::int64_t index(const engine::Value* v, std::int64_t count) {
  if (v == nullptr || !v->is_number() || count <= 0) return 0;
  if (v->is_number_integer()) {
    // An unsigned value above INT64_MAX would turn negative when read as signed and clamp to 0;
    // capping it first sends it to count - 1 instead.
    const std::int64_t x = v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX
                               ? INT64_MAX
                               : v->get<std::int64_t>();
    return x < 0 ? 0 : (x > count - 1 ? count - 1 : x);
  }
  // With a count of 4, 2.9 gives 2, -0.5 truncates to zero and gives 0, and 9.7 gives 3.
  const double x = std::trunc(v->get<double>());
  if (std::isnan(x) || x < 0.0) return 0;
  // The comparison is made in double before the cast, because casting infinity or a value beyond
  // the 64-bit range to an integer is undefined.
  if (x > static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::int64_t>(x);
}

// Reduces a colour to six lower-case hex digits, so "#F8D9C8" becomes "f8d9c8". A value that is
// not a string is judged by its JSON text, so the number 123456 passes as "123456" while null
// fails on length. Failing input gives an empty string.
std::string colour(const engine::Value* v) {
  if (v == nullptr) return {};
  std::string text = v->is_string() ? v->get<std::string>() : v->dump();
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return {};
  for (char& c : text) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return text;
}

// The first row of `rows` of the sex with id `id` (any row of the sex when none has it).
const Wardrobe::Row* pick(const std::vector<Wardrobe::Row>& rows, bool male,
                          const engine::Value* id) {
  const Wardrobe::Row* first = nullptr;
  const std::string* want =
      id != nullptr && id->is_string() ? &id->get_ref<const std::string&>() : nullptr;
  for (const auto& r : rows) {
    if (r.male != male) continue;
    // Remembered as the fallback while the search goes on. It stays null when the sex has no rows,
    // so callers must test the result, which points into `rows`.
    if (first == nullptr) first = &r;
    if (want == nullptr) break;
    if (r.id == *want) return &r;
  }
  return first;
}

// This document goes to index_document without passing read_wardrobe, so it must itself hold all
// five lists that function reads, with at least one hair and one outfit for each sex.
engine::Value fallback_document() {
  auto pal = [] {
    return engine::Value::array({engine::Value{{"name", "jade"},
                                               {"main", "#5f9a82"},
                                               {"secondary", "#e4dcc4"},
                                               {"trim", "#2f5a4c"},
                                               {"accent", "#c9a24a"}}});
  };
  engine::Value doc = engine::Value::object();
  doc["hair"] = engine::Value::array({engine::Value{{"id", "Hair_F01"}, {"sex", "F"}},
                                      engine::Value{{"id", "Hair_M01"}, {"sex", "M"}}});
  doc["outfit"] = engine::Value::array(
      {engine::Value{{"id", "Outfit_F01"}, {"sex", "F"}, {"palettes", pal()}},
       engine::Value{{"id", "Outfit_M01"}, {"sex", "M"}, {"palettes", pal()}}});
  doc["headwear"] = engine::Value::array({engine::Value{{"id", ""}}});
  doc["eyes"] = engine::Value::array({engine::Value::object()});
  doc["brows"] = engine::Value::array({engine::Value::object()});
  return doc;
}

// The lists of a document read_wardrobe has accepted (the hooded outfit appended).
Wardrobe index_document(const engine::Value& doc) {
  Wardrobe w;
  w.doc = doc;
  // Appended to the wardrobe's own copy, and before the loops below, so the row list and the
  // document both hold the hooded outfit while the caller's document stays unchanged.
  w.doc["outfit"].push_back(hooded_outfit());
  for (const auto& h : w.doc["hair"])
    w.hair.push_back({engine::get_text(h, "id"), engine::get_text(h, "sex") == "M", 1});
  for (const auto& o : w.doc["outfit"]) {
    const engine::Value* pals = engine::find(o, "palettes");
    w.outfits.push_back({engine::get_text(o, "id"), engine::get_text(o, "sex") == "M",
                         pals != nullptr && pals->is_array() ? static_cast<int>(pals->size()) : 1});
  }
  for (const auto& h : w.doc["headwear"]) w.headwear.push_back(engine::get_text(h, "id"));
  w.eyes = static_cast<int>(w.doc["eyes"].size());
  w.brows = static_cast<int>(w.doc["brows"].size());
  return w;
}

}  // namespace

std::uint32_t color_base(std::string_view key) {
  for (const auto& [k, hex] : COLOR_BASE)
    if (k == key) return static_cast<std::uint32_t>(std::stoul(std::string(hex), nullptr, 16));
  return 0;
}

// Builds the row in the same JSON shape as the catalogue's outfits, so index_document reads it
// like any other. Only the first palette is carried over, which leaves palette index 0 as its one
// choice.
engine::Value hooded_outfit() {
  const figure::OutfitRow row = figure::hooded_outfit();
  engine::Value palette = {{"name", row.palettes[0].name}};
  for (std::size_t c = 0; c < figure::CLOTH_CHANNELS.size(); ++c) {
    // Exactly room for '#', six digits and the terminating zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", row.palettes[0].colors[c]);
    palette[std::string(figure::CLOTH_CHANNELS[c])] = hex;
  }
  return {{"id", row.id},
          {"name", "玄影兜帽"},
          {"sex", row.sex},
          {"style", row.style},
          {"palettes", engine::Value::array({palette})}};
}

Wardrobe make_wardrobe(const engine::Value& doc, std::string* error) {
  // Only the verdict of the check is used; the lists are built from the JSON document, so
  // `checked` is dropped.
  figure::WardrobeCatalog checked;
  if (figure::read_wardrobe(doc, checked, error)) {
    Wardrobe w = index_document(doc);
    w.from_file = true;
    return w;
  }
  return index_document(fallback_document());
}

const Wardrobe& wardrobe() {
  // A function-local static is built once even when two threads ask at the same time.
  static const Wardrobe w = [] {
    engine::Value doc;
    std::string why;
    if (engine::read_resource_json(figure::WARDROBE_CATALOG, doc, &why) != engine::Error::OK) {
      engine::log_error("WARDROBE_CATALOG: " + why + "; the first rows stand in");
      return index_document(fallback_document());
    }
    Wardrobe out = make_wardrobe(doc, &why);
    // The flag tells a rejected document from an accepted one, since both come back as a usable
    // wardrobe.
    if (!out.from_file) engine::log_error("WARDROBE_CATALOG: " + why + "; the first rows stand in");
    return out;
  }();
  return w;
}

const engine::Value& catalog() { return wardrobe().doc; }

// Returns copies of whole rows, the hooded outfit among them for its sex. An unknown kind or sex
// gives an empty array, not an error.
engine::Value options(std::string_view kind, std::string_view sex) {
  engine::Value out = engine::Value::array();
  const engine::Value* list = engine::find(catalog(), kind == "hair"     ? "hair"
                                                      : kind == "outfit" ? "outfit"
                                                                         : "");
  if (list == nullptr || (kind != "hair" && kind != "outfit")) return out;
  for (const auto& row : *list)
    if (engine::get_text(row, "sex") == sex) out.push_back(row);
  return out;
}

std::string_view head_model(std::string_view item) {
  for (const auto& [head, model] : HEAD_MODELS) {
    if (head == item) return model;
  }
  return {};
}

AppearanceRecord normalize(const engine::Value& look, const Wardrobe& w) {
  // Only the exact text "M" is male; a missing or different value counts as female. This is
  // settled first because hair and outfit are searched within the sex.
  const bool male = engine::get_text(look, "sex") == "M";
  AppearanceRecord out = engine::Value::object();
  out["sex"] = male ? "M" : "F";
  const Wardrobe::Row* hair = pick(w.hair, male, engine::find(look, "hair"));
  const Wardrobe::Row* outfit = pick(w.outfits, male, engine::find(look, "outfit"));
  out["hair"] = hair != nullptr ? hair->id : std::string();
  out["outfit"] = outfit != nullptr ? outfit->id : std::string();
  const engine::Value* hat = engine::find(look, "headwear");
  // Headwear has no sex, so an unknown or missing id falls back to the catalogue's first entry.
  std::string headwear = w.headwear.empty() ? std::string() : w.headwear.front();
  if (hat != nullptr && hat->is_string()) {
    for (const auto& h : w.headwear) {
      if (h == hat->get_ref<const std::string&>()) {
        headwear = h;
        break;
      }
    }
  }
  out["headwear"] = std::move(headwear);
  // Clamped against the outfit actually picked, not the one asked for: palette 3 on an outfit with
  // two palettes becomes 1.
  out["palette"] = index(engine::find(look, "palette"), outfit != nullptr ? outfit->palettes : 1);
  out["eyes"] = index(engine::find(look, "eyes"), w.eyes);
  out["brows"] = index(engine::find(look, "brows"), w.brows);
  out["iris"] = index(engine::find(look, "iris"), IRIS_COUNT);
  for (const auto& [key, base] : COLOR_BASE)
    out[std::string(key)] = colour(engine::find(look, key));
  return out;
}

AppearanceRecord normalize(const engine::Value& look) { return normalize(look, wardrobe()); }

AppearanceRecord defaults() { return normalize(engine::Value::object()); }

AppearanceRecord with_head(const engine::Value& look, std::string_view item) {
  AppearanceRecord out = normalize(look);
  // Set after normalizing, so it replaces whatever hat the look named. Normalizing the result
  // again would swap the hat for the first entry if the catalogue lacks that model.
  out["headwear"] = std::string(head_model(item));
  return out;
}

// The same seed gives the same look only while the wardrobe's lists and counts and the order of
// draws stay as they are, because each draw advances the one generator.
AppearanceRecord random_for_seed(std::int64_t seed, const Wardrobe& w) {
  engine::Rng rng(static_cast<std::uint64_t>(seed));
  const bool male = rng.range_int(0, 1) != 0;
  std::vector<const Wardrobe::Row*> outfits, hairs;
  for (const auto& o : w.outfits)
    if (o.male == male && o.id != HOODED_OUTFIT_ID) outfits.push_back(&o);
  for (const auto& h : w.hair)
    if (h.male == male) hairs.push_back(&h);
  engine::Value look = engine::Value::object();
  look["sex"] = male ? "M" : "F";
  const Wardrobe::Row* outfit = nullptr;
  if (!outfits.empty()) {
    // An empty list skips its draw, which shifts the values that later choices receive.
    outfit = outfits[static_cast<std::size_t>(
        rng.range_int(0, static_cast<std::int64_t>(outfits.size()) - 1))];
    look["outfit"] = outfit->id;
  }
  if (!hairs.empty()) {
    const std::int64_t h = rng.range_int(0, static_cast<std::int64_t>(hairs.size()) - 1);
    look["hair"] = hairs[static_cast<std::size_t>(h)]->id;
  }
  look["palette"] = rng.range_int(0, (outfit != nullptr ? outfit->palettes : 1) - 1);
  look["eyes"] = rng.range_int(0, w.eyes - 1);
  look["brows"] = rng.range_int(0, w.brows - 1);
  // Fills the keys that were not drawn: headwear, iris and the four colours.
  return normalize(look, w);
}

AppearanceRecord random_for_seed(std::int64_t seed) { return random_for_seed(seed, wardrobe()); }

}  // namespace vellmar::Appearance
