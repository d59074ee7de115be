// Boons of the day: the reward chest of a won floor offers three cards, each one rank of a small
// advantage that lasts until the day record's daily reset. The ledger is the record's "boons"
// (floor -> boon key); a key's rank is the number of floors that hold it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"

namespace vellmar::TrailBoons {

// The rank limit of a boon, and the boons held to one rank.
inline constexpr int MAX_LEVEL = 10;
inline constexpr std::array<std::string_view, 2> UNIQUE = {"dodge", "grace"};
// The general boons: every offer holds one while one is still below its limit.
inline constexpr std::array<std::string_view, 8> UNIVERSAL = {
    "stride", "effort", "reach", "dodge", "grace", "resolve", "steady", "guard"};

// The boons in table order (also the order an offer draws from) with what one rank adds.
struct Boon {
  std::string_view key;
  double step;
};
inline constexpr std::array<Boon, 17> STEP = {{{"stride", 3},
                                               {"effort", 5},
                                               {"reach", 0.2},
                                               {"dodge", 4},
                                               {"grace", 0.02},
                                               {"resolve", 0.05},
                                               {"steady", 6},
                                               {"guard", 3},
                                               {"draw", 6},
                                               {"melee_cost", 4},
                                               {"bow_cost", 4},
                                               {"edge", 1},
                                               {"arrow", 2},
                                               {"finisher", 2},
                                               {"rush", 2},
                                               {"charged", 3},
                                               {"boss", 2}}};

// 1 for the unique boons, MAX_LEVEL for the others.
int limit(std::string_view key);
// What `rank` ranks of the boon add: the step times the rank (and 7 more for "guard"); 0 for no
// rank or an unknown key.
double total(std::string_view key, int rank);
// Every boon with its rank in the record's ledger (0 when absent).
engine::Value levels(const engine::Value& data);
// The cards of the floor's chest today; a choice is offered only when three come back.
std::vector<std::string> offers(const engine::Value& data, int depth);
// Takes one of the floor's cards into the ledger.
bool claim(engine::Value& data, int depth, std::string_view key);
// The check of the ledger: boons only on won floors, known keys, ranks within their limits.
bool valid(const engine::Value& data);

// The floor is no camp floor, its gate is open and it was won today.
bool _cleared(const engine::Value& data, int depth);

}  // namespace vellmar::TrailBoons

namespace vellmar {
namespace Boons = TrailBoons;
}  // namespace vellmar
