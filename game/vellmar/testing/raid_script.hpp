// Test helper that fights a due raid as the coastal watch does: the alarm answered, defenders
// enlisted and deployed, the fight stepped at the watch's fixed step, the raid settled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/vellmar/clock/day.hpp"
#include "game/vellmar/defense/board.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// The watch's fixed combat step, in seconds.
inline constexpr double COMBAT_STEP = 0.05;

// Answers the alarm (when one is due) and enlists and deploys up to `defenders` eligible
// residents in village order on the front cells by the gate; the first fights with a bow.
// Answers the ids deployed.
inline std::vector<std::int64_t> muster(Village& v, std::size_t defenders = 3) {
  if (can_answer_alarm(v)) answer_alarm(v);
  std::vector<std::int64_t> ids;
  if (!Defense::match_running(v)) return ids;
  engine::Value& roster = Defense::state(v)["roster"];
  for (ResidentRecord& person : v.people) {
    if (ids.size() == defenders) break;
    if (!Defense::eligible(v, person) || engine::has(person, "guard_site")) continue;
    if (ids.empty()) person["weapon"] = "bow";
    const std::int64_t id = engine::get_int(person, "id");
    bool listed = false;
    for (const engine::Value& on : roster) listed = listed || engine::to_int(on) == id;
    if (!listed && roster.size() < Defense::ROSTER_LIMIT) roster.push_back(id);
    ids.push_back(id);
  }
  // The board was drawn up from the roster as it stood: those not mustered are withdrawn, the
  // muster placed as the player would.
  std::vector<std::int64_t> standing_by;
  for (const engine::Value& piece : Defense::state(v)["match"]["allies"]) {
    const std::int64_t id = engine::get_int(piece, "id");
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) standing_by.push_back(id);
  }
  for (const std::int64_t id : standing_by) Defense::deploy(v, id, -1);
  std::vector<std::int64_t> placed;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (Defense::deploy(v, ids[i], Defense::GATE_COLUMN - 1 + static_cast<std::int64_t>(i))) {
      placed.push_back(ids[i]);
    }
  }
  return placed;
}

// Steps the fight until its report (or a step limit); `each` runs after every step.
inline int fight(Village& v, const std::function<void(int)>& each = {}) {
  engine::Value& d = Defense::state(v);
  d["match"]["phase"] = "combat";
  int steps = 0;
  while (engine::get_text(d["match"], "phase") == "combat" && steps < 4 * Defense::MAX_FRAMES) {
    Defense::step(d["match"], d["slots"]);
    ++steps;
    if (each) each(steps);
  }
  return steps;
}

// The whole raid: muster, fight, settle. Answers the battle's news text ("" when none was due).
inline std::string fight_raid(Village& v, std::size_t defenders = 3) {
  if (!can_answer_alarm(v) && !Defense::match_running(v)) return {};
  muster(v, defenders);
  fight(v);
  return Defense::settle(v);
}

// As run_until, fighting every raid that halts the clock on the way. Answers the raids fought.
inline int run_fighting(Village& v, double until) {
  for (int raids = 0;; ++raids) {
    run_until(v, until);
    if (!can_answer_alarm(v) && !Defense::match_running(v)) return raids;
    fight_raid(v);
  }
}

}  // namespace vellmar::testing
