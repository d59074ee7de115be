// The town residents' timetables: every day's stops worked out once over the layout's lanes, and
// the pose at a minute read back from them.
#include "game/vellmar/town/town_residents.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/log.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"

namespace vellmar {

namespace {

// Turns the resident table into a timetable for each resident and answers where that resident is
// at a given minute. The constructor pairs each family with a home plot, and plan_day appends its
// members' stops in time order through add_stop, which takes its paths from the route cache.
// position then reads a finished timetable and changes nothing. Pace, market hours, families and
// the browser and pupil lists sit in one cached set that is rebuilt when the configuration
// generation or the day length changes. The home stop has to come first, because add_stop measures
// each walk from the stop before it.
constexpr double PI = std::numbers::pi;
// The characters' walking pace, cells a second.
constexpr double WALK = 0.88;

// Counts from 1, so 7 gives "home07" and 12 gives "home12"; the remainder keeps the number to two
// digits.
std::string home_id(std::size_t group) {
  char id[16];
  std::snprintf(id, sizeof(id), "home%02d", int(group % 100));
  return id;
}

Cell cell_of(MapPoint p) { return {int(std::lround(p.x)), int(std::lround(p.y))}; }

}  // namespace

// The returned reference keeps pointing at the same static object, but its contents are replaced
// on the first call after a configuration or day length change.
const TownResidents::Shared& TownResidents::shared() {
  static Shared values;
  static std::uint64_t generation = 0;
  static double day = 0.0;
  if (generation == ConfigDB::generation() && day == Calendar::DAY) return values;
  generation = ConfigDB::generation();
  day = Calendar::DAY;
  Shared s;
  // Day minutes per real second, divided by cells per second: a day of 1440 seconds gives 1 /
  // 0.88, about 1.14 minutes a cell.
  s.minutes_per_cell = 1440.0 / Calendar::DAY / WALK;
  if (const VlTownShop* stall = ConfigDB::tables().tbTownShop.get_item("morning_grain")) {
    s.market_start = int(stall->open_minute);
    s.market_end = int(stall->close_minute);
  }
  const auto& rows = ConfigDB::tables().tbTownResident.get_data_list();
  std::map<std::int64_t, std::vector<VlTownResident>> groups;
  for (const VlTownResident& r : rows) groups[r.family_group].push_back(r);
  for (auto& [group, members] : groups) s.families.push_back(std::move(members));
  // Two passes put the jobless browsers ahead of those with jobs; plan_day derives places and
  // hours from this order, so changing it moves people.
  for (const bool with_job : {false, true})
    for (const VlTownResident& r : rows)
      if (r.is_browser && r.job.empty() != with_job) s.browsers.push_back(r.id);
  for (const VlTownResident& r : rows)
    if (r.is_pupil) s.pupils.push_back(r.id);
  values = std::move(s);
  return values;
}

TownStopRecord TownResidents::stop(Cell tile, std::string room, std::string activity, double yaw) {
  TownStopRecord s;
  s.tile = tile;
  s.room = std::move(room);
  s.activity = std::move(activity);
  s.yaw = yaw;
  return s;
}

// The key is directional, so the way back is a separate search. Later insertions into the map
// leave a returned reference valid.
const std::vector<MapPoint>& TownResidents::route(Cell from, Cell to) {
  const std::array<int, 4> key{from.x, from.y, to.x, to.y};
  auto at = routes_.find(key);
  if (at == routes_.end()) at = routes_.emplace(key, layout.route(from, to)).first;
  return at->second;
}

// Needs at least one stop already in the list. A path of 11 points is 10 cells of walking, while
// an empty path counts as one point and takes no time, which also keeps the unsigned subtraction
// from wrapping.
void TownResidents::add_stop(TownResidentRecord& r, TownStopRecord s, double depart) {
  const TownStopRecord& before = r.stops.back();
  s.path = route(before.tile, s.tile);
  s.depart = std::max(before.arrive, depart);
  s.arrive = s.depart + double(std::max<std::size_t>(s.path.size(), 1) - 1) * MINUTES_PER_CELL();
  r.stops.push_back(std::move(s));
}

TownResidents::TownResidents(const TownLayout& town) : layout(town) {
  const Shared& s = shared();
  for (std::size_t g = 0; g < s.families.size(); ++g) {
    // The home follows from the family's place in the sorted groups, not from its group number, so
    // a skipped family does not shift the homes of later ones.
    const std::string home = home_id(g + 1);
    const PlotRecord* plot = layout.plots.find(home);
    if (plot == nullptr) {
      engine::log_error("TOWN_RESIDENTS: family group " +
                        std::to_string(s.families[g][0].family_group) + " has no home " + home +
                        "; its residents are left out");
      continue;
    }
    for (std::size_t i = 0; i < s.families[g].size(); ++i) {
      const VlTownResident& row = s.families[g][i];
      TownResidentRecord r;
      r.id = row.id;
      r.name = row.name;
      r.sex = row.sex;
      r.job = row.job;
      r.home = home;
      r.slot = int(i);
      r.index = int(people.size());
      plan_day(r, row, *plot);
      people.push_back(std::move(r));
    }
  }
}

void TownResidents::plan_day(TownResidentRecord& r, const VlTownResident& row,
                             const PlotRecord& home) {
  const Shared& s = shared();
  const double mpc = s.minutes_per_cell;
  // The minutes a walk from the home door takes.
  const auto lead = [&](Cell to) {
    return double(std::max<std::size_t>(route(home.door, to).size(), 1) - 1) * mpc;
  };
  // 1, 2.
  r.stops.push_back(stop(home.door, home.id, "home"));
  // Housemates without a job leave 12 minutes apart: slot 0 at 495, slot 2 at 519.
  double free = 495.0 + 12.0 * r.slot;
  // 3. The grain seller arrives as the stall opens.
  if (r.id == MARKET_SELLER) {
    const Cell tile = cell_of({TownLayout::GRAIN_STALL.x, TownLayout::GRAIN_STALL.y - 1.0});
    add_stop(r, stop(tile, "", std::string(MARKET_DUTY)), s.market_start - lead(tile));
    free = s.market_end;
  }
  // 4. Work.
  if (!r.job.empty()) {
    Cell at{33, 49};  // beside the southern garden bed, for "garden" and any job naming no plot
    std::string room;
    if (r.job == "landing") {
      // The clamp keeps the others at x 33 to 35, just west of the bridge that begins at x 36;
      // slot 5 stands at 35.
      at = r.id == "home01_1" ? Cell{32, 20} : Cell{33 + std::clamp(r.slot, 0, 2), 20};
    } else if (r.job == "square") {
      at = {66, 31};
    } else if (const PlotRecord* work = layout.plots.find(r.job)) {
      at = work->door;
      room = r.job;
    }
    add_stop(r, stop(at, room, "on_duty"), double(row.start_minute) - lead(at));
    free = double(row.end_minute);
  }
  // 5 to 7, the first that applies.
  const auto& browsers = s.browsers;
  const auto& pupils = s.pupils;
  const auto browser = std::find(browsers.begin(), browsers.end(), r.id);
  const auto pupil = std::find(pupils.begin(), pupils.end(), r.id);
  if (browser != browsers.end()) {
    // The place in the list sets both spot and shift. Browser 4 is in the later shift with c = 1:
    // it browses at (63, 30), asks prices at (65, 32) from 832 and at (66, 32) from 863, eats from
    // 918 and leaves for home at 1002.
    const int v = int(browser - browsers.begin());
    const bool early = v < 3;
    const int c = v % 3;
    const PlotRecord* food = layout.plots.find("food");
    add_stop(r, stop({60 + 3 * c, 30}, "", "browse", PI), free);
    add_stop(r, stop({68 - 3 * c, 32}, "", "ask_price"), (early ? 613 : 824) + 2 * v);
    add_stop(r, stop({60 + 3 * ((v + 1) % 3), 32}, "", "ask_price"), (early ? 665 : 855) + 2 * v);
    if (food != nullptr) add_stop(r, stop(food->door, "food", "meal"), (early ? 728 : 910) + 2 * v);
    free = (early ? 834 : 994) + 2 * v;
  } else if (pupil != pupils.end()) {
    // Each pupil gets a cell of its own along row 32 and its own leaving time: pupil 3 stands at x
    // 18 and starts home at 845.
    const int k = int(pupil - pupils.begin());
    add_stop(r, stop({15 + k, 32}, "", "well_chat", PI), free + 2 * k);
    free = 833 + 4 * k;
  } else if (r.id == "home09_1") {
    add_stop(r, stop({68, 30}, "", "pottery_stall", PI), 616);
    if (const PlotRecord* pottery = layout.plots.find("pottery"))
      add_stop(r, stop(pottery->door, "pottery", "pottery_kiln"), 818);
  }
  // 8. Home again.
  if (r.stops.size() > 1) {
    TownStopRecord back = stop(r.stops.front().tile, r.stops.front().room, "home");
    add_stop(r, std::move(back), free);
  }
}

const TownResidentRecord* TownResidents::find(std::string_view id) const {
  for (const TownResidentRecord& r : people)
    if (r.id == id) return &r;
  return nullptr;
}

std::optional<TownPoseRecord> TownResidents::position(const TownResidentRecord& r, double minute) {
  // Every comparison with NaN is false, so without this the last stop would be picked and the path
  // index computed from NaN.
  if (std::isnan(minute)) minute = 0.0;
  // Departures never decrease along the list, so the first match from the back is the current
  // stop. The home stop's departure of minus infinity matches when no later one does.
  for (auto it = r.stops.rbegin(); it != r.stops.rend(); ++it) {
    const TownStopRecord& s = *it;
    if (s.depart > minute) continue;
    TownPoseRecord pose;
    if (minute >= s.arrive || s.path.size() < 2) {
      pose.room = s.room;
      pose.point = {double(s.tile.x), double(s.tile.y)};
      pose.yaw = s.yaw;
      pose.activity = s.activity;
      return pose;
    }
    const double along = (minute - s.depart) / MINUTES_PER_CELL();
    const int last = int(s.path.size()) - 2;
    // With 1.25 minutes a cell, 3 minutes after leaving gives along = 2.4, so the pose lies 0.4 of
    // the way from point 2 to point 3. The clamp keeps j + 1 inside the path if rounding reaches
    // its end.
    const int j = std::clamp(int(std::floor(along)), 0, last);
    const MapPoint a = s.path[std::size_t(j)], b = s.path[std::size_t(j + 1)];
    const double f = along - j;
    pose.point = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    pose.moving = true;
    pose.yaw = std::atan2(b.x - a.x, b.y - a.y);
    pose.activity = "walking";
    pose.next_activity = s.activity;
    pose.next_room = s.room;
    return pose;
  }
  return std::nullopt;
}

}  // namespace vellmar
