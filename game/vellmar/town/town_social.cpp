// Friendships with the town's residents: meetings, talks and gifts, birthdays, and the check of
// the saved bonds.
#include "game/vellmar/town/town_social.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/calendar.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/town/town_residents.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::TownSocial {

using engine::Value;

// Keeps the player's bond with each resident and produces the dialogue page for a talk or a gift.
// meet does the changing: it finds or creates the bond under the resident's key, restarts the
// weekly gift count when due, adds points up to the ceiling and then words the answer. The other
// functions supply its parts, such as names, birthdays and refusals, and leave the bonds alone.
// valid holds saved bonds to the same ceiling. That ceiling is cached per configuration
// generation, and the configuration is read before the generation is compared, since reading it
// can load the tables.
std::int64_t MAX_POINTS() {
  static bool known = false;
  static std::uint64_t generation = 0;
  static std::int64_t ceiling = 0;
  const std::int64_t configured = ConfigDB::cfg().social_max_points;  // loads the tables first
  if (!known || generation != ConfigDB::generation()) {
    known = true;
    generation = ConfigDB::generation();
    ceiling = configured;
  }
  return ceiling;
}

// Must give the same text as the overload for resident records, because the result is the key a
// bond is stored under.
std::string key(const Value& person) {
  const std::string id = engine::get_text(person, "id");
  if (!id.empty()) return id;
  return engine::get_text(person, "home") + "_" + std::to_string(engine::get_int(person, "slot"));
}

std::string key(const TownResidentRecord& person) {
  return !person.id.empty() ? person.id : person.home + "_" + std::to_string(person.slot);
}

std::string name_text(const Value& person) {
  const std::string id = key(person);
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(id);
  return row != nullptr ? ConfigDB::display_text("resident", *row, "name") : id;
}

// Checks the item before the pocket, so a piece that may not be given answers TOWN_GIFT_KEEP even
// when its pocket is full. An empty pocket does not stand in the way.
std::string gift_refusal(const ItemPieceRecord& piece) {
  const std::string item = engine::get_text(piece, "item");
  // The item's own rule, without its pocket: a pocket is judged by whether it is empty.
  const Value bare = {{"item", item}};
  if (!Grid::knows(item) || !Grid::can_relinquish(bare)) return "TOWN_GIFT_KEEP";
  if (const Value* pocket = engine::find(piece, "pocket")) {
    const Value* pieces = engine::find(*pocket, "pieces");
    if (pieces && pieces->is_array() && !pieces->empty()) return "TOWN_GIFT_NOT_EMPTY";
  }
  return "";
}

namespace {

// The whole number at the front of `text`, moved past; -1 when it does not start with a digit.
std::int64_t take_number(std::string_view& text) {
  std::int64_t n = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars also accepts a minus sign and reports overflow; both end here as -1, with the text
  // left where it was.
  if (error != std::errc() || n < 0) return -1;
  text.remove_prefix(std::size_t(end - text.data()));
  return n;
}

// Raising the season to at least one day keeps the year at 4 days or more, so the remainders taken
// by it never divide by zero.
std::int64_t year_days() { return 4 * std::max<std::int64_t>(1, Calendar::SEASON_DAYS); }

// a div b rounded down, for a positive b.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// The type is tested first, so text or a fraction is refused before any conversion.
bool whole_at_least(const Value& v, std::int64_t low) {
  return engine::is_whole(v) && engine::to_int(v) >= low;
}

}  // namespace

// Parses the id piece by piece and insists that nothing follows the slot, so "home02_0x" gives -1.
std::int64_t birthday(std::string_view id) {
  constexpr std::string_view HOME = "home";
  if (id.substr(0, HOME.size()) != HOME) return -1;
  id.remove_prefix(HOME.size());
  const std::int64_t n = take_number(id);
  if (n < 0 || id.empty() || id.front() != '_') return -1;
  id.remove_prefix(1);
  const std::int64_t m = take_number(id);
  if (m < 0 || !id.empty()) return -1;
  const std::int64_t year = year_days();
  // The second remainder lifts a negative one back into range, which house 0 can cause. With
  // seasons of 7 days the year has 28, and home12_2 gives 99 + 62 + 4 = 165, remainder 25, so day
  // 26.
  return 1 + (((n - 1) * 9 + m * 31 + 4) % year + year) % year;
}

// The right side is always at least 1, so the -1 of a malformed id never matches. In a 28-day
// year, day 29 counts as day 1 again.
bool is_birthday(std::string_view id, std::int64_t day) {
  const std::int64_t year = year_days();
  return birthday(id) == 1 + ((day - 1) % year + year) % year;
}

std::string favorite_gift(std::string_view id) {
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(id);
  return row != nullptr ? row->favorite_gift : std::string();
}

bool valid(const Value& bonds) {
  if (!bonds.is_object()) return false;
  const std::int64_t ceiling = MAX_POINTS();
  for (const auto& [id, bond] : bonds.items()) {
    if (!bond.is_object()) return false;
    const Value* points = engine::find(bond, "points");
    // The ceiling is the current configuration's: with a ceiling of 100, a saved 120 makes the
    // whole set invalid.
    if (points == nullptr || !whole_at_least(*points, 0) || engine::to_int(*points) > ceiling)
      return false;
    const Value* gift_day = engine::find(bond, "gift_day");
    if (gift_day == nullptr || !whole_at_least(*gift_day, -1)) return false;
    // These may be absent because meet adds them to a bond later and reads them with a default;
    // points and gift_day are there from the bond's creation.
    for (const char* optional : {"talk_day", "week", "gifts"}) {
      const Value* v = engine::find(bond, optional);
      if (v != nullptr && !whole_at_least(*v, 0)) return false;
    }
  }
  return true;
}

// The order of steps matters: the weekly count is restarted before the limit is tested, and points
// are added before the greeting and the speaker line read them.
Value meet(Village& village, const Value& person, bool gifting, int bag_piece) {
  const VlGlobalConfig& cfg = ConfigDB::cfg();
  const std::int64_t ceiling = MAX_POINTS();
  const std::int64_t day = village.day;
  // 1. The bond, made at the first meeting.
  const std::string id = key(person);
  const VlTownResident* row = ConfigDB::tables().tbTownResident.get_item(id);
  Value& bonds = village.player["town_bonds"];
  if (!bonds.is_object()) bonds = Value::object();
  // Taken before the record is created, since it also selects the greeting and, at the end, how
  // the text is put together. An entry that is not an object is replaced and counts as a first
  // meeting.
  const bool first = !bonds.contains(id) || !bonds[id].is_object();
  if (first) bonds[id] = Value{{"points", 0}, {"gift_day", -1}};
  Value& bond = bonds[id];
  // 2. The greeting; the fishing hut's keeper speaks of the fog until the first rod is handed out.
  std::string greeting =
      row != nullptr
          ? ConfigDB::display_text("resident", *row, first ? "first_line" : "familiar_line")
          : std::string();
  if (id == "home02_0" && !engine::get_bool(village.player, "received_rod"))
    greeting = engine::tr(first ? "TOWN_FISH_FOG_FIRST" : "TOWN_FISH_FOG_AGAIN");
  // 3. The gift: the bag piece asked for, else the selected hotbar piece.
  const bool giving = gifting || bag_piece >= 0;
  Value* grid = nullptr;
  Value held = Value::object();
  if (giving) {
    grid = engine::find(village.player, bag_piece >= 0 ? "bag" : "hotbar");
    if (grid != nullptr && grid->is_object()) {
      const ItemPieceRecord* piece =
          bag_piece >= 0
              ? Grid::find_piece(*grid, bag_piece)
              : Grid::at_cell(*grid, {int(engine::get_int(village.player, "hotbar_slot")), 0});
      // A copy, so the item's name can still be read after take_units has changed the grid. If no
      // piece was found, held stays empty and gift_refusal answers before grid is used.
      if (piece != nullptr) held = *piece;
    }
  }
  // 4, 5. The birthday, and the week's count restarted at its first meeting.
  const bool birthday_today = is_birthday(id, day);
  // Days 1 to 7 are week 0 and day 8 starts week 1; rounding down puts day 0 in week -1 instead of
  // in week 0.
  const std::int64_t week = floor_div(day - 1, 7);
  if (engine::get_int(bond, "week", -1) != week) {
    bond["week"] = week;
    bond["gifts"] = 0;
  }
  // Caps the sum: with a ceiling of 100, 98 points and a gain of 5 end at 100.
  const auto add_points = [&](std::int64_t n) {
    bond["points"] = std::min(engine::get_int(bond, "points") + n, ceiling);
  };
  // 6. Only the day's first talk counts; a gift is no talk.
  if (!giving && engine::get_int(bond, "talk_day", -1) != day) {
    bond["talk_day"] = day;
    add_points(cfg.talk_bond);
  }
  std::string text;
  if (giving) {
    // 7. The first answer that applies.
    std::string reply;
    const std::string refusal = gift_refusal(held);
    if (!refusal.empty()) {
      reply = engine::tr(refusal);
    } else if (engine::get_int(bond, "gift_day", -1) == day) {
      reply = engine::tr("TOWN_GIFT_ALREADY");
    } else if (engine::get_int(bond, "gifts") >= cfg.weekly_gift_limit && !birthday_today) {
      // A birthday lifts the weekly limit but not the rule of one gift a day, which is tested
      // before it.
      reply = engine::tr("TOWN_GIFT_LIMIT");
    } else if (Grid::take_units(*grid, int(engine::get_int(held, "id")), 1) == 1) {
      const std::string item = engine::get_text(held, "item");
      const bool favourite = row != nullptr && item == row->favorite_gift;
      std::int64_t gain = favourite ? cfg.favorite_gift_bond : cfg.gift_bond;
      if (birthday_today) gain *= cfg.birthday_gift_multiplier;
      add_points(gain);
      // A birthday gift is not counted towards the week, so the ordinary allowance is still there
      // on the other days.
      if (!birthday_today) bond["gifts"] = engine::get_int(bond, "gifts") + 1;
      bond["gift_day"] = day;
      Quests::record(village, "gift");
      ++village.inventory_revision;
      const auto& names = Catalog::NAMES();
      const auto name = names.find(item);
      reply = engine::format(engine::tr(favourite ? "TOWN_GIFT_FAVORITE" : "TOWN_GIFT_THANKS"),
                             {name != names.end() ? name->second : item});
    } else {
      reply = engine::tr("TOWN_GIFT_KEEP");  // the piece was not there to take
    }
    // A gift at the first meeting still shows the greeting, on a line above the answer.
    text = first ? greeting + "\n" + reply : reply;
  } else if (!first && engine::get_int(bond, "points") >= cfg.social_familiar_points) {
    // 8. A friend's greeting.
    text = engine::format(engine::tr("TOWN_FRIEND_GREETING"), {greeting});
  } else {
    text = greeting;
  }
  // 9, 10.
  if (birthday_today) text += "\n" + engine::tr("TOWN_BIRTHDAY");
  const std::string speaker =
      engine::format(engine::tr("TOWN_SPEAKER_BOND"),
                     {name_text(person), engine::get_int(bond, "points"), ceiling});
  return {{"speaker", speaker}, {"text", text}};
}

}  // namespace vellmar::TownSocial
