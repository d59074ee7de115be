// The save checks of the player record and of the pack grids it carries.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"

namespace vellmar::Pack {
namespace {

using engine::Value;

// This is 2^53 - 1. integer_in compares through doubles, and every whole number up to this size
// converts to a double exactly, so the bound itself is not rounded.
constexpr std::int64_t BIG = 9007199254740991LL;

// Saves come back from JSON, where a whole number may be a real.
bool number(const Value& v) {
  // The finiteness test matters because NaN makes every comparison false: in valid, a NaN x would
  // pass both "x < -0.5" and "x >= Land::W - 0.5" without being refused.
  if (v.is_number_integer()) return true;
  return v.is_number_float() && std::isfinite(v.get<double>());
}
// Both bounds are inclusive. The value is read as a double so that a whole number stored as an
// integer or as a real takes the same path.
bool integer_in(const Value& v, std::int64_t lo, std::int64_t hi) {
  if (!Grid::integer(v)) return false;
  const double d = v.get<double>();
  return d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
}
// A missing key fails here, whereas opt_bool lets one pass.
bool req_int(const Value& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const Value* v = engine::find(r, key);
  return v != nullptr && integer_in(*v, lo, hi);
}
// Absence is fine, but a key that is present must hold a real boolean; a 0 or 1 is refused.
bool opt_bool(const Value& r, const char* key) {
  const Value* v = engine::find(r, key);
  return v == nullptr || v->is_boolean();
}
double real(const Value& v) { return v.get<double>(); }
// Types are tested before real is called, since converting a text to a double throws.
bool point_in(const Value& p, double x0, double x1, double y0, double y1) {
  return p.is_array() && p.size() == 2 && number(p[0]) && number(p[1]) && real(p[0]) >= x0 &&
         real(p[0]) <= x1 && real(p[1]) >= y0 && real(p[1]) <= y1;
}
bool is_pack(std::string_view id) { return PACKS().contains(std::string(id)); }

}  // namespace

// Grid::valid has to pass before the size is narrowed to int and before the loop reads
// board["pieces"], which is not checked again here.
bool valid_pocket(const Value& board, std::string_view kind, bool legacy_cloth) {
  if (!board.is_object()) return false;
  if (kind.empty()) {
    // The default of -1 keeps a board without "w" or "h" from passing as 0 by 0. A missing piece
    // list counts as an empty one.
    return engine::get_int(board, "w", -1) == 0 && engine::get_int(board, "h", -1) == 0 &&
           (!board.contains("pieces") || (board["pieces"].is_array() && board["pieces"].empty()));
  }
  const auto size = PACKS().find(std::string(kind));
  if (size == PACKS().end() || !Grid::valid(board)) return false;
  const Grid::Size have{static_cast<int>(engine::get_int(board, "w")),
                        static_cast<int>(engine::get_int(board, "h"))};
  // The old size is accepted only for the cloth pack and only on request; resize_cloth is what
  // brings such a board to the current size.
  const bool old_cloth = legacy_cloth && kind == STARTER_PACK && have == Grid::CLOTH_LEGACY_SIZE;
  if (have != size->second && !old_cloth) return false;
  // Packs never nest: a pack item is refused, and so is any other piece with a "pocket" key, even
  // an empty one.
  for (const Value& piece : board["pieces"]) {
    if (is_pack(engine::get_text(piece, "item")) || piece.contains("pocket")) return false;
  }
  return true;
}

// The required keys are checked first because the code below indexes the const record directly,
// and nlohmann::json requires the key to exist for that.
bool valid(const PlayerRecord& p, bool legacy_cloth) {
  if (!p.is_object()) return false;
  for (const char* key : {"x", "y", "facing", "hp", "bag", "appearance", "nodes", "settlement_open",
                          "harvested", "training", "grace"}) {
    if (!p.contains(key)) return false;
  }
  for (const char* key : {"x", "y", "facing", "hp", "grace"}) {
    if (!number(p[key])) return false;
  }
  const double x = real(p["x"]), y = real(p["y"]);
  // Cells are centred on whole coordinates, so the land runs from -0.5 up to, but not including,
  // size - 0.5. For a width of 100, 99.4 passes and 99.5 is refused.
  if (x < -0.5 || x >= Land::W - 0.5 || y < -0.5 || y >= Land::H - 0.5) return false;
  if (real(p["hp"]) < 0 || real(p["hp"]) > 100 || real(p["grace"]) < 0) return false;
  for (const char* key : {"start_at_mine_mouth", "first_household_invited",
                          "first_household_notified", "tutorial_wheat_sown"}) {
    if (!opt_bool(p, key)) return false;
  }
  // The receipt is optional, but one that is present must be complete: wood or rock, a whole site
  // number of either sign, and an amount of at least 1.
  if (const Value* r = engine::find(p, "short_gather_receipt")) {
    const std::string item = engine::get_text(*r, "item");
    if (!r->is_object() || (item != "wood" && item != "rock") || !req_int(*r, "site", -BIG, BIG) ||
        !req_int(*r, "amount", 1, BIG)) {
      return false;
    }
  }
  if (const Value* c = engine::find(p, "coast_position")) {
    if (!point_in(*c, -0.4, 7.4, -43.0, 11.75)) return false;
  }
  if (!p["appearance"].is_object() || !p["settlement_open"].is_boolean()) return false;
  if (!integer_in(p["harvested"], 0, BIG)) return false;
  const Value& training = p["training"];
  if (!training.is_string()) return false;
  const std::string t = training.get<std::string>();
  if (t != "choice" && t != "guided" && t != "skip" && t != "done") return false;
  // A missing kind means the starter pack, while an empty text means no pack at all and so demands
  // the empty 0 by 0 board.
  const Value* kind = engine::find(p, "pack_kind");
  if (kind != nullptr && !kind->is_string()) return false;
  return valid_pocket(p["bag"], kind ? kind->get<std::string>() : std::string(STARTER_PACK),
                      legacy_cloth);
}

}  // namespace vellmar::Pack
