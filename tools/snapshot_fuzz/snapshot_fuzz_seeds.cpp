// snapshot_fuzz_seeds: writes a starting corpus for the section fuzz targets into a folder: the
// sections of a fresh, a mid-sized and a large village, a village carrying every deep record, and
// hand-written sections of older versions, so that mutations start from data the decoder
// accepts. Given a second folder, it writes there the record target's inputs: each deep record in
// the forms the decoder accepts, every one of them checked to pass before it is written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/expedition/trail_boons.hpp"
#include "game/vellmar/expedition/trips.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/testing/large_village.hpp"
#include "game/vellmar/testing/legacy_fixture.hpp"
#include "tools/snapshot_fuzz/fuzz_decode.hpp"
#include "tools/snapshot_fuzz/fuzz_records.hpp"

namespace {

using engine::Value;
using fuzz::Record;

bool write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// --- The deep records, each in the forms the decoder accepts ------------------------------------

Value hold(int w, int h, Value pieces = Value::array()) {
  return {{"w", w}, {"h", h}, {"pieces", std::move(pieces)}};
}
Value rock(int id, int x) {
  return {{"id", id}, {"item", "rock"}, {"x", x}, {"y", 0}, {"rot", 0}, {"amount", 1}};
}

// A ship of today's form sailing down column 9 to the record village's dock.
Value sailing(const char* phase, double distance) {
  Value path = Value::array();
  for (int y = 0; y <= 12; ++y) path.push_back(Value::array({9, y}));
  return {{"site", fuzz::record_dock()},
          {"path", std::move(path)},
          {"phase", phase},
          {"distance", distance},
          {"yaw", -1.5707963267948966},
          {"delay", 0.0},
          {"mooring", fuzz::record_berth()},
          {"voyage_day", 1}};
}

// A ship of the old timetable: a path of cells and no phase.
Value timetabled(Value cargo) {
  Value cells = Value::array();
  for (int y = 0; y <= 10; ++y) cells.push_back(vellmar::Land::index({9, y}));
  return {{"site", fuzz::record_dock()},
          {"path", std::move(cells)},
          {"delay", 2.5},
          {"cargo", std::move(cargo)}};
}

struct Seed {
  std::string name;
  Record record;
  std::int64_t version;
  Value value;
};

void fleet_seeds(std::vector<Seed>& out) {
  const std::int64_t today = vellmar::Snapshot::CURRENT_VERSION;
  out.push_back(
      {"fleet-at-sea", Record::FLEET, today,
       Value::array({sailing("inbound", 4.0), sailing("outbound", 9.5), sailing("moored", 12.0)})});
  // One short ship alone, so that most mutations land on its members.
  Value alone = sailing("inbound", 0.5);
  alone["path"] = Value::array({Value::array({9, 12}), Value::array({9, 13})});
  out.push_back({"fleet-one-ship", Record::FLEET, today, Value::array({alone})});
  Value held = sailing("inbound", 2.0);
  held["cargo"] = hold(8, 2, Value::array({rock(1, 0), rock(2, 3)}));
  held["reserve_holds"] = Value::array({hold(8, 2, Value::array({rock(1, 1)}))});
  out.push_back({"fleet-holds-44", Record::FLEET, 44, Value::array({held})});
  out.push_back({"fleet-timetable-7", Record::FLEET, 7,
                 Value::array({timetabled(hold(8, 2, Value::array({rock(1, 0)})))})});
  out.push_back({"fleet-timetable-6", Record::FLEET, 6, Value::array({timetabled(hold(6, 3))})});
  Value slots = Value::array({Value::object(), Value{{"item", "rock"}, {"amount", 3}}});
  for (int i = 0; i < 6; ++i) slots.push_back(Value::object());
  out.push_back({"fleet-slots-5", Record::FLEET, 5,
                 Value::array({timetabled(slots), timetabled(hold(8, 6))})});
}

// A day on the mountain by its rules: the climb to floor 6 with its gates and routes, floor 3
// won, a boon claimed; then what the floors' tools leave behind: dug cells, a broken boulder and
// drops of a lode and of a fallen animal, each on a floor whose mask says so.
void survey_seeds(std::vector<Seed>& out) {
  vellmar::Village v(5);
  vellmar::Mining::survey(v);
  vellmar::Mining::begin_day_trip(v, 1);
  for (int f = 1; f < 6; ++f) {
    vellmar::Mining::unlock_gate(v, f);
    vellmar::Mining::choose_route(
        v, f, vellmar::Mining::route_info(v, f)["choices"][0].get<std::string>());
    vellmar::Mining::record_arrival(v, f + 1);
  }
  for (int slot = 0; slot < vellmar::ConfigDB::cfg().range_enemy_min; ++slot) {
    vellmar::Mining::mark(v, 3, vellmar::Mining::enemy_bit(slot));
  }
  vellmar::Mining::mark_victory(v, 3);
  Value& data = vellmar::Mining::survey(v);
  for (const std::string& boon : vellmar::TrailBoons::offers(data, 3)) {
    if (vellmar::TrailBoons::claim(data, 3, boon)) break;
  }
  vellmar::Mining::mark(v, 2, 1);                               // lode 1 of floor 2 struck
  vellmar::Mining::mark(v, 4, vellmar::Mining::enemy_bit(12));  // an animal of the later slots
  data["digs"] = {{"2/4/-3", true}, {"5/0/0", false}};
  data["boulders"] = {{"2/1/1", {{"item", "rock"}, {"x", 1.5}, {"z", -2.0}}},
                      {"4/-6/2", Value::object()}};
  data["loot"] = {{"2/ore_1", {{"item", "copper_ore"}, {"x", 3.0}, {"z", 0.5}}},
                  {"4/12", {{"item", "fang"}, {"x", -4.0}, {"z", 7.25}}}};
  out.push_back({"survey-day", Record::SURVEY, vellmar::Snapshot::CURRENT_VERSION, data});

  // Drops alone on a short record: every kind of key the drops may have, on floors whose masks
  // hold their lodes and animals.
  Value drops = {{"day", 2}, {"deepest", 4}, {"floors", Value::object()}};
  std::int64_t mask = 0;
  for (const int bit : {0, 5, 11}) mask |= std::int64_t{1} << bit;
  for (const int slot : {0, 7, 8, 22}) mask |= std::int64_t{1} << vellmar::Mining::enemy_bit(slot);
  for (const char* floor : {"1", "4"}) drops["floors"][floor] = mask;
  drops["loot"] = {{"1/ore_0", {{"item", "ore"}, {"x", 0}, {"z", 0}}},
                   {"1/ore_11", {{"item", "tin_ore"}, {"x", -40}, {"z", 40}}},
                   {"4/ore_5", {{"item", "magnetite"}, {"x", 12.5}, {"z", -3}}},
                   {"1/0", {{"item", "bristle"}, {"x", 1}, {"z", 2}}},
                   {"4/7", {{"item", "shed_antler"}, {"x", -1.25}, {"z", 0}}},
                   {"4/22", {{"item", "reed_arrow"}, {"x", 39.5}, {"z", -39.5}}}};
  drops["digs"] = {{"1/-28/28", true}, {"4/3/-7", false}};
  drops["boulders"] = {{"1/2/2", {{"item", "copper_ore"}, {"x", 0.5}, {"z", 0.5}}},
                       {"4/0/1", Value::object()}};
  out.push_back({"survey-drops", Record::SURVEY, vellmar::Snapshot::CURRENT_VERSION, drops});

  // A record of the maps before routes: supply caches broken on floor 8, one still full.
  const std::int64_t broken = (std::int64_t{1} << (vellmar::Mining::CONTAINER_BIT + 3)) |
                              (std::int64_t{1} << (vellmar::Mining::CONTAINER_BIT + 5));
  Value legacy = {
      {"day", 4},
      {"deepest", 9},
      {"floors", {{"8", broken | (std::int64_t{1} << (vellmar::Mining::COLLECTED_BIT + 3))}}},
      {"routes", Value::object()},
      {"legacy_map", true},
      {"legacy_caches", {{"8", 1 << 5}}},
      {"landscape_seed", 300},
      {"layout_seed", 11}};
  out.push_back({"survey-legacy-map", Record::SURVEY, vellmar::Snapshot::CURRENT_VERSION, legacy});
}

void quest_seeds(std::vector<Seed>& out) {
  const std::int64_t today = vellmar::Snapshot::CURRENT_VERSION;
  out.push_back(
      {"quests-whole", Record::QUESTS, today,
       Value{{"claimed", {{"seed", 2}, {"survey", 9}}},
             {"counts", {{"fresh_wood", 12}, {"catch", 2}}},
             {"active", {{"daily", {{"id", "timber"}, {"due", 11}, {"start", 3}}}}},
             {"period", {{"daily", 10}, {"weekly", 1}}},
             {"guide", {{"crucian", {{"river", 2}, {"sea", 0}}}}},
             {"mail", {{"rod", "沈阿芹来信：河埠有竿相赠。"}}},
             {"mail_meta", {{"rod", {{"day", 3}, {"seq", 1}, {"read", false}, {"expire_day", 0}}}}},
             {"mail_seq", 1},
             {"offers", {{"weekly", {{"stamp", 1}, {"ids", {"weekly_cloth", "relief_wood"}}}}}},
             {"stories_seen", {{"auto_seed", 1}, {"S02", 2}}},
             {"visit_day", 10},
             {"tracked", "plant_crop"},
             {"tracked_manual", false},
             {"paths", {{"farm5", 0}, {"fish10", 1}}},
             {"specialty", "tide"},
             {"survey_start", 3}}});
  // A book as earlier builds kept it: claims and letters as lists, parts made only on use.
  out.push_back(
      {"quests-older", Record::QUESTS, today,
       Value{{"claimed", Value::array({"seed", "woodcraft"})},
             {"counts", {{"fresh_rock", 4}}},
             {"mail", Value::array({"rod", Value{{"id", "ferry"}, {"body", "金渡来信。"}}})},
             {"tracked", "seed"}}});
}

void bond_seeds(std::vector<Seed>& out) {
  Value bonds = Value::object();
  for (const auto& row : vellmar::ConfigDB::tables().tbTownResident.get_data_list()) {
    const std::int64_t n = std::int64_t(bonds.size());
    Value bond = {{"points", n * 7}, {"gift_day", n % 3 == 0 ? -1 : n}};
    if (n % 2 == 0) bond["talk_day"] = n + 1;
    if (n % 3 == 1) bond["week"] = n / 2;
    if (n % 4 == 2) bond["gifts"] = n % 5;
    bonds[row.id] = std::move(bond);
    if (bonds.size() == 6) break;
  }
  out.push_back({"town-bonds", Record::TOWN_BONDS, vellmar::Snapshot::CURRENT_VERSION, bonds});
  out.push_back(
      {"town-bond-one", Record::TOWN_BONDS, vellmar::Snapshot::CURRENT_VERSION,
       Value{{"home03_0",
              {{"points", 12}, {"gift_day", 4}, {"talk_day", 5}, {"week", 1}, {"gifts", 2}}}}});
}

// A mid-sized village holding every deep record at once, for the section targets.
Value records_section(const std::vector<Seed>& seeds) {
  vellmar::Village v(7);
  fuzz::build_record_village(v);
  Value section = vellmar::testing::section_of(v);
  // The first seed of today's form of each record.
  std::vector<Record> placed;
  for (const Seed& s : seeds) {
    if (s.version != vellmar::Snapshot::CURRENT_VERSION ||
        std::find(placed.begin(), placed.end(), s.record) != placed.end())
      continue;
    fuzz::place(section["data"], s.record) = s.value;
    placed.push_back(s.record);
  }
  section["checksum"] = vellmar::Snapshot::checksum(section["data"]);
  return section;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: snapshot_fuzz_seeds FOLDER [RECORDS_FOLDER]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  fuzz::load_tables();
  bool ok = true;
  {
    vellmar::Village fresh(7);
    ok = write(folder / "fresh.json", vellmar::testing::section_of(fresh).dump()) && ok;
  }
  {
    vellmar::Village mid(7);
    vellmar::testing::build_mid_village(mid);
    ok = write(folder / "mid.json", vellmar::testing::section_of(mid).dump()) && ok;
  }
  {
    vellmar::Village large(7);
    vellmar::testing::build_large_village(large);
    ok = write(folder / "large.json", vellmar::testing::section_of(large).dump()) && ok;
  }
  for (const int version : {4, 8, 12, 17, 23, 24, 30, 41, 45}) {
    ok = write(folder / ("v" + std::to_string(version) + ".json"),
               vellmar::testing::old_section(version).dump()) &&
         ok;
  }
  std::vector<Seed> seeds;
  fleet_seeds(seeds);
  survey_seeds(seeds);
  quest_seeds(seeds);
  bond_seeds(seeds);
  const Value with_records = records_section(seeds);
  if (!fuzz::decode_and_restore(with_records)) {
    std::fprintf(stderr, "snapshot_fuzz_seeds: the village with every record does not load\n");
    ok = false;
  }
  ok = write(folder / "records.json", with_records.dump()) && ok;
  if (argc == 3) {
    const std::filesystem::path records = argv[2];
    std::filesystem::create_directories(records);
    vellmar::Village v(1);
    fuzz::build_record_village(v);
    Value context = {{"houses", vellmar::testing::section_of(v)["data"]["houses"]}};
    for (const Seed& s : seeds) {
      Value checked = s.value;
      if (!fuzz::check(s.record, checked, context, s.version)) {
        std::fprintf(stderr, "snapshot_fuzz_seeds: the seed %s fails its own check\n",
                     s.name.c_str());
        ok = false;
        continue;
      }
      const std::string header = std::string(fuzz::RECORDS[std::size_t(s.record)].first) + " " +
                                 std::to_string(s.version) + "\n";
      ok = write(records / (s.name + ".txt"), header + s.value.dump()) && ok;
    }
  }
  return ok ? 0 : 1;
}
