// Test helpers for the raid board: residents enlisted with their gear, the board, its pieces by
// id, and fights run to their end.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/tests/defense_fixture.hpp"

namespace vellmar::testing {

class BoardTest : public DefenseTest {
 protected:
  explicit BoardTest(Patch patch = {}) : DefenseTest(std::move(patch)) {
    defense()["due"] = village.day;
  }

  // A grown resident with the gear, enlisted; answers the id.
  std::int64_t recruit(const std::string& weapon = "", const std::string& body = "",
                       const std::string& head = "") {
    ResidentRecord& p = resident("Fighter" + std::to_string(village.people.size()));
    p["weapon"] = weapon;
    p["body"] = body;
    p["head"] = head;
    enlist(p);
    return engine::get_int(p, "id");
  }
  // A resident not enlisted.
  std::int64_t newcomer() { return engine::get_int(resident("Newcomer"), "id"); }

  nlohmann::json& board() { return defense()["match"]; }
  std::vector<std::int64_t> roster() {
    std::vector<std::int64_t> ids;
    for (const nlohmann::json& id : defense()["roster"]) ids.push_back(id.get<std::int64_t>());
    return ids;
  }
  // Defender id -> cell.
  std::map<std::int64_t, std::int64_t> cells() {
    std::map<std::int64_t, std::int64_t> out;
    for (const nlohmann::json& p : board()["allies"]) out[p["id"]] = p["cell"];
    return out;
  }
  // Prepares the board, deploys the residents on the cells and starts the fight.
  void start(const std::vector<std::pair<std::int64_t, std::int64_t>>& placed = {}) {
    Defense::prepare(village);
    for (const auto& [id, cell] : placed) ASSERT_TRUE(Defense::deploy(village, id, cell));
    board()["phase"] = "combat";
  }
  // Steps until the fight ends (or the frame limit would have ended it); answers the steps.
  int fight(const Defense::ArrivalFn& on_arrival = {}) {
    int steps = 0;
    while (board()["phase"] == "combat" && steps < 2000) {
      Defense::step(board(), defense()["slots"], on_arrival);
      ++steps;
    }
    return steps;
  }
};

}  // namespace vellmar::testing
