// Writes a village into the save slot "vellmar" of a user data folder with a raid alarm due at
// once: six residents enlisted, two of them archers, the opening long over and the morning's
// visit at the gate used, so that no story stops the village afterwards. The program then
// continues it from the title and answers the alarm. With --check, reads the slot back after
// such a run and tells whether the raid was settled, its report closed and the village stepped
// on past the time it was written at.
//
//   raid_slot USER_DATA_FOLDER
//   raid_slot --check USER_DATA_FOLDER
#include <cstdio>
#include <string>

#include "engine/core/value.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/checks/slot_file.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace {

constexpr std::int64_t DAY = 9;
constexpr double CLOCK = 0.4;

int fail(const char* why) {
  std::fprintf(stderr, "raid_slot --check: %s\n", why);
  return 1;
}

// The slot after a whole raid in the program: no board left, the outcome kept as the last report
// and no longer pending, the next alarm on a later day, and the clock past where it was written.
int check(const std::string& user_data) {
  vellmar::Village v(0);
  if (!vellmar::checks::read_village_slot("raid_slot --check", user_data, v)) return 1;
  const engine::Value& defense = vellmar::Defense::state(v);
  const engine::Value* match = engine::find(defense, "match");
  if (match && match->is_object() && !match->empty()) return fail("a raid board is still saved");
  const engine::Value* last = engine::find(defense, "last_report");
  const engine::Value* battle = last && last->is_object() ? engine::find(*last, "battle") : nullptr;
  if (!battle || !battle->is_object() || !engine::find(*battle, "won"))
    return fail("no settled raid is kept as the last report");
  if (engine::find(defense, "pending_report")) return fail("the battle report was never closed");
  if (engine::get_int(defense, "due") <= DAY) return fail("no later alarm was set");
  if (v.day < DAY || (v.day == DAY && v.clock <= CLOCK + 1e-4))
    return fail("the village did not step after the raid");
  std::printf("raid_slot --check: settled (%s), day %lld, clock %.5f\n",
              engine::get_bool(*battle, "won") ? "held" : "breached", static_cast<long long>(v.day),
              v.clock);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: raid_slot [--check] USER_DATA_FOLDER\n");
    return 2;
  }
  using engine::Value;
  vellmar::testing::VillageScope config;
  if (std::string(argv[1]) == "--check") {
    if (argc < 3) return fail("no user data folder");
    return check(argv[2]);
  }
  vellmar::Village v(4211);
  v.day = DAY;
  v.clock = CLOCK;
  v.copper = 900;
  v.player["intro_seen"] = true;
  v.player["training"] = "done";
  v.player["guide_step"] = 6;
  // The tutorials skipped and today's visit at the gate used: nothing plays after the report.
  v.player["training"] = "skip";
  vellmar::Quests::consume_morning_visit(v);
  v.player["settlement_open"] = true;
  const auto& locals = vellmar::Catalog::LOCALS;
  Value roster = Value::array();
  for (int i = 0; i < 6; ++i) {
    const std::string name = locals.empty() ? "villager" : locals[std::size_t(i) % locals.size()];
    vellmar::ResidentRecord person = v.actor(v.take_serial(), name, v.manor_site);
    if (i % 3 == 2) person["weapon"] = "bow";
    roster.push_back(person["id"]);
    v.people.push_back(person);
  }
  vellmar::Work::homes(v);
  Value& defense = vellmar::Defense::state(v);
  defense["roster"] = roster;
  defense["due"] = DAY;
  defense["due_clock"] = 0.0;
  return vellmar::checks::write_village_slot("raid_slot", argv[1], v) ? 0 : 1;
}
