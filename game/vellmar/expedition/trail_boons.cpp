// The boon table, the seeded offer of a chest, the claim and the ledger's check.
#include "game/vellmar/expedition/trail_boons.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/hash.hpp"
#include "game/vellmar/expedition/survey_keys.hpp"

namespace vellmar::TrailBoons {
namespace {

using engine::Value;
using SurveyKeys::integer_at;
using SurveyKeys::key;

// Boons are kept as a ledger in the day record that maps a floor number to the key claimed there,
// and ranks are counted from it rather than stored. The cards of a chest are drawn from the
// record's seed, day and floor, so they stay the same until a claim changes the ledger. claim
// accepts only a card that offers returns, and valid checks a ledger as a whole. Positions in STEP
// tie these steps together, so reordering that table changes the draws.
int index_of(std::string_view k) {
  for (std::size_t i = 0; i < STEP.size(); ++i) {
    if (STEP[i].key == k) return int(i);
  }
  return -1;
}

bool general(std::string_view k) {
  return std::find(UNIVERSAL.begin(), UNIVERSAL.end(), k) != UNIVERSAL.end();
}

// Ranks by table position.
std::array<int, STEP.size()> ranks(const Value& data) {
  std::array<int, STEP.size()> out{};
  if (const Value* ledger = SurveyKeys::map_at(data, "boons")) {
    for (const auto& [floor, v] : ledger->items()) {
      // Values that are not strings or not in the table count towards no rank; valid rejects such
      // a ledger.
      const int i = v.is_string() ? index_of(v.get_ref<const std::string&>()) : -1;
      if (i >= 0) ++out[std::size_t(i)];
    }
  }
  return out;
}

}  // namespace

int limit(std::string_view k) {
  return std::find(UNIQUE.begin(), UNIQUE.end(), k) != UNIQUE.end() ? 1 : MAX_LEVEL;
}

// The extra 7 for "guard" is flat, so rank 2 gives twice the step plus 7, and rank 0 gives
// nothing.
double total(std::string_view k, int rank) {
  const int i = index_of(k);
  if (rank <= 0 || i < 0) return 0.0;
  return STEP[std::size_t(i)].step * rank + (k == "guard" ? 7.0 : 0.0);
}

// Boons not held are listed too, with rank 0.
Value levels(const Value& data) {
  const auto held = ranks(data);
  Value out = Value::object();
  for (std::size_t i = 0; i < STEP.size(); ++i) out[std::string(STEP[i].key)] = held[i];
  return out;
}

bool _cleared(const Value& data, int depth) {
  if (depth <= 0 || depth % 10 == 0) return false;
  const Value* gates = SurveyKeys::map_at(data, "gates");
  const Value* victories = SurveyKeys::map_at(data, "victories");
  return gates != nullptr && victories != nullptr && SurveyKeys::is_true(*gates, key(depth)) &&
         SurveyKeys::is_true(*victories, key(depth));
}

std::vector<std::string> offers(const Value& data, int depth) {
  std::vector<std::string> cards;
  // A record without a departure counts from floor 1.
  const std::int64_t start = engine::has(data, "departure") ? integer_at(data, "departure") : 1;
  if (depth < start || !_cleared(data, depth)) return cards;
  if (const Value* ledger = SurveyKeys::map_at(data, "boons");
      ledger && ledger->contains(key(depth))) {
    return cards;
  }
  const auto held = ranks(data);
  std::vector<int> left(STEP.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = int(i);
  engine::Rng rng(SurveyKeys::roll(
      {integer_at(data, "layout_seed"), integer_at(data, "day"), depth}, "east chest"));
  std::string latest;  // the latest general boon drawn
  while (!left.empty()) {
    const auto at = std::size_t(rng.range_int(0, std::int64_t(left.size()) - 1));
    const int i = left[at];
    // Removed before the limit test, so a boon at its limit uses up a draw but cannot come up
    // again, and the loop ends.
    left.erase(left.begin() + std::ptrdiff_t(at));
    const std::string_view k = STEP[std::size_t(i)].key;
    if (held[std::size_t(i)] >= limit(k)) continue;
    if (cards.size() < 3) cards.emplace_back(k);
    if (general(k)) latest = std::string(k);
    // Drawing goes on past three cards until a general boon appears, which then replaces the
    // third. Three special cards, a fourth special and then a general one give the first two and
    // the general one.
    if (cards.size() == 3 && !latest.empty()) {
      if (std::find(cards.begin(), cards.end(), latest) == cards.end()) cards[2] = latest;
      break;
    }
  }
  return cards;
}

bool claim(Value& data, int depth, std::string_view k) {
  const std::vector<std::string> cards = offers(data, depth);
  if (std::find(cards.begin(), cards.end(), k) == cards.end()) return false;
  if (!SurveyKeys::map_at(data, "boons")) data["boons"] = Value::object();
  data["boons"][key(depth)] = std::string(k);
  return true;
}

bool valid(const Value& data) {
  for (const char* member : {"boons", "gates", "victories"}) {
    const Value* v = engine::find(data, member);
    if (v != nullptr && !v->is_object()) return false;
  }
  const Value* ledger = engine::find(data, "boons");
  if (ledger == nullptr) return true;
  for (const auto& [floor, v] : ledger->items()) {
    const auto f = SurveyKeys::number(floor);
    // Tenth floors fail here as well, since _cleared refuses them.
    if (!f || *f < 1 || *f > 120 || !_cleared(data, int(*f))) return false;
    if (!v.is_string() || index_of(v.get_ref<const std::string&>()) < 0) return false;
  }
  const auto held = ranks(data);
  for (std::size_t i = 0; i < STEP.size(); ++i) {
    // A unique boon claimed on two floors makes the ledger invalid.
    if (held[i] > limit(STEP[i].key)) return false;
  }
  return true;
}

}  // namespace vellmar::TrailBoons
