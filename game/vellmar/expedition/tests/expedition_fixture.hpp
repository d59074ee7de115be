// Test helpers for the mountain's rules: a village on the shipped configuration whose day record
// is at hand, records compared by their canonical text, and a trip walked up the route graph.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/expedition/trail_graph.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::testing {

class ExpeditionTest : public ::testing::Test {
 protected:
  ExpeditionTest() {
    load_shipped_translations();
    engine::set_locale("en");
    village.weather_seed = 4242;
    village.day = 3;
  }
  ~ExpeditionTest() override { engine::set_locale(locale_); }

  engine::Value& record() { return Mining::survey(village); }
  std::string text() { return engine::canonical(village.player["range_survey"]); }

  // Climbs from the floor the trip stands on to `to`, opening each gate and taking the first
  // route offered.
  void climb(int to) {
    engine::Value& data = record();
    for (int f = int(engine::get_int(data, "reached")); f < to; ++f) {
      ASSERT_TRUE(Mining::unlock_gate(village, f)) << f;
      const std::vector<std::string> choices = TrailGraph::options(data, f);
      ASSERT_FALSE(choices.empty()) << f;
      ASSERT_TRUE(Mining::choose_route(village, f, choices.front())) << f;
      ASSERT_TRUE(Mining::record_arrival(village, f + 1)) << f;
    }
  }

  std::string locale_ = engine::locale();
  VillageScope config_;
  Village village{1};
};

}  // namespace vellmar::testing
