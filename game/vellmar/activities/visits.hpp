// Visits: town residents who come over for supper. Each morning may bring one evening visitor,
// or a table booking for the evening two days later at one of the village's restaurants; the
// booked diner's friendship grows when served and falls when not.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Visits {

// The player record keeps:
// - "table_order" (TableOrderRecord, at most one): {"npc" the diner (one of GUESTS), "day" the
//   evening of the booking, "dish" a canteen dish, "site" the restaurant, "held" (false when
//   missing) one dish already set aside for it};
// - "day_trip" (DayTripRecord, removed at the day change): {"day", "npc", "site" the booked
//   restaurant, else the first reachable one or the manor, "booked" (it serves today's booking),
//   "returned" (the visitor is back at the gate), "ate" (the casual visitor was billed)};
// - "last_table_result" (TableResultRecord): the news entry {"day", "key" "DINING_FILLED" or
//   "DINING_MISSED", "args" [name, dish, change of friendship]} of the last booking settled;
// - "visit_planned": the day of the last morning draw.
// Values of another type read as absent.
using TableOrderRecord = engine::Value;
using DayTripRecord = engine::Value;
using TableResultRecord = engine::Value;

// The town residents who visit.
inline constexpr std::array<std::string_view, 3> GUESTS = {"home05_1", "home10_1", "home06_1"};
// Minutes of the day's timeline: the visitor shows up at the west gate at 17:30, a booking not
// served by 19:00 is missed and the visitor walks home; the town leaves the resident out of its
// scene from 15:30 to 21:00.
inline constexpr int ARRIVE = 1050;
inline constexpr int LEAVE = 1140;
inline constexpr int HOME = LEAVE + 120;
inline constexpr int DEPART = ARRIVE - 120;
// A visitor with nothing to do strolls to the dock market until 18:10, later to the manor.
inline constexpr int MARKET_UNTIL = ARRIVE + 40;
// Every diner is gone by 20:00.
inline constexpr int LAST_MOMENT = LEAVE + 60;
// Prosperity below which nobody comes.
inline constexpr int MIN_SCORE = 20;
// A booking is for the day after tomorrow.
inline constexpr int BOOKING_LEAD = 2;
// Friendship points a served booking adds and a missed one takes.
inline constexpr int SERVED_POINTS = 2;
inline constexpr int MISSED_POINTS = -1;

// The percent chance of a visit (or a booking) on a morning: 0 below MIN_SCORE, else the
// smaller of 85 and the score.
int chance(std::int64_t score);
// The west gate: the first of the cells (0, 7) and (0, 8) whose footpath is open, -1 when both
// are blocked.
int gate(const Village& village);
// The minute of the day's timeline (the small hours after midnight count on from 1440).
double minute(const Village& village);

// The morning draw, at most once a day: today's booked trip, or a casual visitor, or a new
// booking.
void plan(Village& village);
// One step of today's visitor.
void advance(Village& village, double seconds);
// Before the day number advances: a booking due today or earlier is settled (served when its
// restaurant can still serve the dish), the diner leaves and today's trip ends.
void close_day(Village& village);
// Every diner leaves with its walking plan.
void clear(Village& village);

// Sets one dish aside for the pending booking at the restaurant on the site: false unless the
// booking is there and not held yet and a unit can be taken from the restaurant's stock.
bool reserve(Village& village, int site);
// The booking is held, is for today, is this town resident's for this dish, and the restaurant
// on the site is the booked one: the kitchen serves the dish set aside.
bool held_for(const Village& village, std::string_view guest, int site, std::string_view dish);
// The site holds an active restaurant, not in ruins, whose dining door a dry-land route leads to
// from the west gate.
bool open_route(Village& village, int site);
// The town resident's display name.
std::string customer(std::string_view id);
// The restaurant of the pending booking, -1 without one.
int booked_site(const Village& village);
// Closes the pending booking, served or missed: a held dish of a missed booking goes back, the
// diner's friendship changes (held to 0..the town's ceiling), and the result is kept as
// "last_table_result" and logged.
void settle(Village& village, bool success);
// A restaurant moved from one site to another: the booking and today's trip follow it.
void moved(Village& village, int from, int to);
// The town leaves the resident out of its scene: today's trip is theirs and the minute lies
// between DEPART and HOME.
bool away(const Village& village, std::string_view id);
// The visits' records of a saved player record are well formed.
bool valid(const engine::Value& player);

}  // namespace vellmar::Visits
