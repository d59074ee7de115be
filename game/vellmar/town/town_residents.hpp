// The town's residents and their day: each one's stops from home to work, the market, the eatery
// or the well yard and home again, worked out once from the resident table over the layout's
// lanes; where a resident stands at any minute follows from those stops alone.
#pragma once

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vellmar/generated/code/vl_town_resident.hpp"
#include "game/vellmar/land/map_geometry.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

// One stop of a resident's day.
struct TownStopRecord {
  Cell tile;
  std::string room;  // the plot whose interior the resident is in; "" outdoors
  std::string activity;
  double yaw = 0.0;  // 0 faces +y (south), pi faces -y (north)
  double depart = -std::numeric_limits<double>::infinity();  // when the walk here begins
  double arrive = -std::numeric_limits<double>::infinity();
  std::vector<MapPoint> path;  // the lane route from the previous stop; empty on the first
};

struct TownResidentRecord {
  std::string id;
  std::string name;  // the row's name as stored, untranslated
  std::string sex;
  std::string job;
  std::string home;                   // "home" + the family group's place (from 1) in two digits
  int slot = 0;                       // place within the family group, from 0
  int index = 0;                      // place in `people`
  std::vector<TownStopRecord> stops;  // in time order, the home stop first
};

// Where a resident is and what it does at a minute.
struct TownPoseRecord {
  std::string room;  // always "" while walking
  MapPoint point;
  bool moving = false;
  double yaw = 0.0;  // the stop's, or the heading atan2(dx, dy) of the path's segment
  std::string activity;
  std::string next_activity;  // while walking: the stop walked to
  std::string next_room;
};

class TownResidents {
 public:
  // The values every town screen shares, worked out from the configuration on first use (and
  // again after it is replaced).
  struct Shared {
    double minutes_per_cell = 0.0;  // game minutes a resident needs per cell at walking pace
    int market_start = 360;         // the morning grain stall's hours
    int market_end = 540;
    std::vector<std::vector<VlTownResident>> families;  // by family group, rows in table order
    std::vector<std::string> browsers;  // those without a job first, each part in table order
    std::vector<std::string> pupils;
  };
  static const Shared& shared();
  static double MINUTES_PER_CELL() { return shared().minutes_per_cell; }
  static int MARKET_START() { return shared().market_start; }
  static int MARKET_END() { return shared().market_end; }
  static const std::vector<std::vector<VlTownResident>>& FAMILIES() { return shared().families; }
  static const std::vector<std::string>& BROWSERS() { return shared().browsers; }
  static const std::vector<std::string>& PUPILS() { return shared().pupils; }
  static constexpr std::string_view MARKET_SELLER = "home12_2";
  static constexpr std::string_view MARKET_DUTY = "grain_stall";

  // Every resident's day over the layout, which must outlive this.
  explicit TownResidents(const TownLayout& layout);

  std::vector<TownResidentRecord> people;  // by family group, then table order
  const TownLayout& layout;

  // The resident with that id, or nullptr.
  const TownResidentRecord* find(std::string_view id) const;
  // The layout's lane route between two cells, searched once per pair of ends.
  const std::vector<MapPoint>& route(Cell from, Cell to);
  // A stop not yet timed.
  static TownStopRecord stop(Cell tile, std::string room, std::string activity, double yaw = 0.0);
  // Times the stop after the resident's last one (leaving at `depart`, or on arriving there when
  // that is later) with its path, and appends it.
  void add_stop(TownResidentRecord& resident, TownStopRecord stop, double depart);
  // The pose at a minute of the day (a real); none only when no stop has begun.
  static std::optional<TownPoseRecord> position(const TownResidentRecord& resident, double minute);

 private:
  void plan_day(TownResidentRecord& r, const VlTownResident& row, const PlotRecord& home);
  std::map<std::array<int, 4>, std::vector<MapPoint>> routes_;
};

}  // namespace vellmar
