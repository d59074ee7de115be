// Reading and checking the wardrobe catalogue.
#include "game/vellmar/characters/wardrobe_catalog.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/resources.hpp"
#include "game/vellmar/characters/figure_names.hpp"

namespace vellmar::figure {

// Turns the wardrobe JSON into typed rows or stops at the first fault, with a message built from
// the place being checked. Loading fetches the document and hands it to read_wardrobe, which
// checks that the lists exist, then goes through the rows, then counts them per sex, and adds the
// hooded outfit only at the end. After a failure the output may hold the rows read so far, so
// callers must go by the returned bool. The lookups return pointers into the catalogue's own
// vectors, which hold only while those vectors are unchanged, or null for an unknown id.
const OutfitRow* WardrobeCatalog::outfit(std::string_view id) const {
  for (const auto& o : outfits)
    if (o.id == id) return &o;
  return nullptr;
}

const HairRow* WardrobeCatalog::hair_row(std::string_view id) const {
  for (const auto& h : hair)
    if (h.id == id) return &h;
  return nullptr;
}

// Numbering starts at 1 with two digits, so brows = 3 gives Brow_01, Brow_02 and Brow_03. Sixteen
// bytes hold the prefix, the ten digits of the largest int and the final zero.
std::vector<std::string> WardrobeCatalog::brow_ids() const {
  std::vector<std::string> out;
  for (int i = 1; i <= brows; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Brow_%02d", i);
    out.emplace_back(buf);
  }
  return out;
}

// It has a single palette where rows from the file need at least four, so it is built here and
// does not pass through the row checks. The colours follow the order main, secondary, trim,
// accent.
OutfitRow hooded_outfit() {
  return {std::string(HOOD_OUTFIT_ID), "M", "hood", {{"墨黑", {0x25272c, 0x1c1d22, 0x36373c, 0xd1d0c8}}}};
}

namespace {

bool parse_color(const engine::Value& v, std::uint32_t& out) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if (s.size() != 7 || s[0] != '#') return false;
  // The value grows by one hexadecimal digit per step, so "#25272c" ends as 0x25272c. A bad digit
  // leaves a partial value behind, so `out` counts only when the answer is true.
  out = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    out = out * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// A missing key and a value that is not text both give "", which the checks on id, sex and palette
// name then refuse.
std::string text(const engine::Value& row, const char* key) {
  const auto* v = engine::find(row, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

bool read_wardrobe(const engine::Value& doc, WardrobeCatalog& out, std::string* error) {
  // Clearing first keeps rows of an earlier load out of a reused catalogue.
  out = {};
  std::string where;
  // `where` is captured by reference and updated before each group of checks, so a message reads
  // like "wardrobe.json hair row 3 (Hair_M01): id repeated".
  auto fail = [&](const std::string& why) {
    if (error) *error = "wardrobe.json " + where + ": " + why;
    return false;
  };
  if (!doc.is_object()) return fail("not an object");
  // Every list is checked before any is used, because the document is const and indexing it with a
  // missing key is not allowed.
  for (const char* list : {"hair", "outfit", "headwear", "eyes", "brows"}) {
    where = std::string("list ") + list;
    const auto* v = engine::find(doc, list);
    if (!v || !v->is_array() || v->empty()) return fail("missing or empty");
  }
  // One set serves hair, outfits and headwear, so an id must be unique across all three.
  std::set<std::string> ids;
  const auto& hair = doc["hair"];
  for (std::size_t i = 0; i < hair.size(); ++i) {
    const auto& row = hair[i];
    // The id is read before the row's type is checked so that even that fault can name the row.
    const std::string id = text(row, "id");
    where = "hair row " + std::to_string(i) + " (" + id + ")";
    if (!row.is_object()) return fail("not an object");
    // The length test refuses the bare prefix "Hair_" with nothing after it.
    if (!id.starts_with(HAIR_PREFIX) || id.size() <= HAIR_PREFIX.size()) return fail("id must begin \"Hair_\"");
    const std::string sex = text(row, "sex");
    if (sex != "M" && sex != "F") return fail("sex must be \"M\" or \"F\"");
    if (!ids.insert(id).second) return fail("id repeated");
    out.hair.push_back({id, sex, text(row, "style")});
  }
  where = "list hair";
  if (out.hair.size() > MAX_HAIR) return fail("more than 10 rows");
  const auto& outfits = doc["outfit"];
  for (std::size_t i = 0; i < outfits.size(); ++i) {
    const auto& row = outfits[i];
    const std::string id = text(row, "id");
    where = "outfit row " + std::to_string(i) + " (" + id + ")";
    if (!row.is_object()) return fail("not an object");
    if (!id.starts_with(OUTFIT_PREFIX) || id.size() <= OUTFIT_PREFIX.size()) return fail("id must begin \"Outfit_\"");
    if (id == HOOD_OUTFIT_ID) return fail("the hooded outfit is added by the game, not listed");
    const std::string sex = text(row, "sex");
    if (sex != "M" && sex != "F") return fail("sex must be \"M\" or \"F\"");
    if (!ids.insert(id).second) return fail("id repeated");
    OutfitRow o{id, sex, text(row, "style"), {}};
    const auto* pals = engine::find(row, "palettes");
    if (!pals || !pals->is_array() || pals->size() < CLOTHING_COLORS.size() || pals->size() > MAX_PALETTES)
      return fail("needs 4 to 6 palettes");
    for (std::size_t p = 0; p < pals->size(); ++p) {
      const auto& pal = (*pals)[p];
      ClothPalette cp;
      cp.name = text(pal, "name");
      if (cp.name.empty()) return fail("palette " + std::to_string(p) + " has no name");
      // The first four palettes must have the same names in the same order in every listed outfit,
      // so an index such as 2 means "plum" whichever outfit is worn. Palettes 4 and 5 may have any
      // name that is not empty.
      if (p < CLOTHING_COLORS.size() && cp.name != CLOTHING_COLORS[p])
        return fail("palette " + std::to_string(p) + " must be \"" + std::string(CLOTHING_COLORS[p]) + "\"");
      for (std::size_t c = 0; c < CLOTH_CHANNELS.size(); ++c) {
        const auto* v = engine::find(pal, CLOTH_CHANNELS[c]);
        if (!v || !parse_color(*v, cp.colors[c]))
          return fail("palette " + std::to_string(p) + " " + std::string(CLOTH_CHANNELS[c]) + " is not \"#rrggbb\"");
      }
      o.palettes.push_back(cp);
    }
    out.outfits.push_back(std::move(o));
  }
  const auto& heads = doc["headwear"];
  for (std::size_t i = 0; i < heads.size(); ++i) {
    const std::string id = text(heads[i], "id");
    where = "headwear row " + std::to_string(i) + " (" + id + ")";
    // A missing id is caught here because it would also read as "", which is the valid id of the
    // first row.
    if (!heads[i].is_object() || !engine::find(heads[i], "id")) return fail("no id");
    if (i == 0 && !id.empty()) return fail("the first row must be the bare head, id \"\"");
    if (i > 0 && !id.starts_with(HEADWEAR_PREFIX)) return fail("id must begin \"Headwear_\"");
    if (i > 0 && !ids.insert(id).second) return fail("id repeated");
    out.headwear.push_back(id);
  }
  out.eyes = static_cast<int>(doc["eyes"].size());
  out.brows = static_cast<int>(doc["brows"].size());
  where = "list eyes";
  if (out.eyes > static_cast<int>(MAX_EYES)) return fail("the figure has three eye shapes");
  // The hooded outfit is also for "M" but is not in the list yet, so the two outfits needed for
  // men must come from the file.
  for (const char* sex : {"M", "F"}) {
    int hairs = 0, clothes = 0;
    for (const auto& h : out.hair) hairs += h.sex == sex;
    for (const auto& o : out.outfits) clothes += o.sex == sex;
    where = std::string("sex ") + sex;
    if (hairs == 0 || clothes == 0) return fail("needs a hair and an outfit row");
    if (std::string(sex) == "M" && (hairs < 5 || clothes < 2))
      return fail("needs at least five hair rows and two outfit rows");
  }
  // Adding it last leaves the indexes of the file's rows unchanged.
  out.outfits.push_back(hooded_outfit());
  return true;
}

bool load_wardrobe(WardrobeCatalog& out, std::string* error) {
  engine::Value doc;
  if (engine::read_resource_json(WARDROBE_CATALOG, doc, error) != engine::Error::OK) return false;
  return read_wardrobe(doc, out, error);
}

}  // namespace vellmar::figure
