// The market town's fixed plan: the river's course, bridges, square, streets, the twelve homes,
// the shops, the civic places and the signposts. The layout (town_layout.hpp) is built from it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/vellmar/land/map_geometry.hpp"

namespace vellmar::TownPlan {

// A control row of the river: from `first` on, `width` cells are water in row `y`; the rows
// between two control rows ease from one to the other.
struct Reach {
  int y;
  int first;
  int width;
};
inline constexpr std::array<Reach, 11> REACHES{{{0, 30, 5},
                                                {7, 31, 5},
                                                {14, 34, 4},
                                                {17, 36, 4},
                                                {20, 36, 4},
                                                {29, 40, 6},
                                                {34, 41, 7},
                                                {41, 36, 4},
                                                {46, 36, 4},
                                                {54, 41, 5},
                                                {63, 46, 7}}};

// The north bridge and the south (arched) bridge, each four cells across where the river is four
// cells wide.
inline constexpr std::array<CellRect, 2> BRIDGES{{{{36, 18}, {4, 3}}, {{36, 43}, {4, 3}}}};
// The row of the arched bridge; the other bridge is a plain one.
inline constexpr int ARCH_ROW = 43;

// The market square.
inline constexpr CellRect SQUARE{{58, 29}, {12, 5}};

// The streets and lanes, paved in this order (a later one overwrites an earlier one): stone where
// x is 40 or more or the row is one of the two main streets (18, 43), earth elsewhere.
inline constexpr std::array<CellRect, 20> STREETS{{
    {{6, 18}, {30, 3}},   // north main street, west bank
    {{8, 14}, {2, 5}},    //
    {{15, 9}, {10, 2}},   // before the hall
    {{15, 11}, {2, 7}},   // north lane
    {{11, 21}, {2, 13}},  //
    {{25, 21}, {2, 13}},  //
    {{13, 32}, {17, 2}},  // the well-yard lane
    {{27, 34}, {2, 9}},   //
    {{10, 43}, {26, 3}},  // south main street, west bank
    {{17, 38}, {2, 5}},   //
    {{30, 46}, {2, 4}},   //
    {{31, 50}, {2, 12}},  //
    {{31, 49}, {3, 1}},   //
    {{40, 18}, {23, 3}},  // north street, east bank
    {{54, 12}, {3, 32}},  // the street down from the mine road
    {{57, 26}, {17, 3}},  // north of the square
    {{71, 26}, {3, 20}},  // east street
    {{40, 43}, {40, 3}},  // main street to the east gate
    {{56, 31}, {2, 1}},   // west entrance of the square
    {{70, 31}, {2, 1}},   // east entrance of the square
}};

// One household's home: its footprint, the street side its door faces and where along that side,
// the lane cell its door joins, its workroom and what the player learns there.
struct HomeRow {
  std::string_view title;
  CellRect area;
  std::string_view side;
  int door_along;  // x for a south or north door, y for an east or west door
  Cell lane;
  std::string_view room;
  std::string_view residents;
  std::string_view ties;
  std::string_view use;
};
// Row k is the plot "home" + k in two digits.
extern const std::array<HomeRow, 12> HOMES;

struct ShopRow {
  std::string_view id;
  std::string_view title;
  CellRect area;
  std::string_view side;
  Cell door;
  Cell lane;
  std::string_view house;   // the keeper's home
  std::string_view keeper;  // the keeper's resident id
  std::string_view use;
};
extern const std::array<ShopRow, 8> SHOPS;

struct CivicRow {
  std::string_view id;
  std::string_view title;
  CellRect area;
  std::string_view side;  // "" for the open places, whose doors lie on streets
  Cell door;
  std::optional<Cell> lane;
  std::string_view use;
};
extern const std::array<CivicRow, 5> CIVIC;

// A signpost: where it stands and the directions it gives.
struct Waypost {
  MapPoint at;
  std::string_view text;
};
extern const std::array<Waypost, 11> WAYPOSTS;
// The heading the signposts are read under.
inline constexpr std::string_view WAYPOST_HEADING = "路牌";

}  // namespace vellmar::TownPlan
