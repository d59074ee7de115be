// Test helpers for the clock: villages with residents and buildings, and running the fixed step.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/clock/update.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

// Adds a resident standing at the manor, fed and well.
inline ResidentRecord& add_resident(Village& v, const std::string& name) {
  ResidentRecord person = v.actor(v.take_serial(), name, v.manor_site);
  person["hp"] = 100;
  person["hunger"] = 80.0;
  person["mood"] = 60.0;
  person["job"] = -1;
  person["cargo"] = "";
  person["load"] = 0;
  v.people.push_back(std::move(person));
  return v.people.back();
}

// Runs fixed steps of 0.05 s until the clock (on the day's timeline) reaches `until`, or the
// step stops moving it. Answers the number of steps run.
inline int run_until(Village& v, double until) {
  int steps = 0;
  double last = -1.0;
  while (Calendar::timeline(v.clock) < until && Calendar::timeline(v.clock) != last) {
    last = Calendar::timeline(v.clock);
    update(v, 0.05);
    ++steps;
  }
  return steps;
}

// The clock of an hour of the day (before dawn counts as the small hours).
inline double hour(double h) { return h / 24.0; }

}  // namespace vellmar::testing
