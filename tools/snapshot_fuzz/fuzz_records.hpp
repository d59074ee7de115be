// fuzz_records: the records a village section carries deep inside it, as the record target and
// the seed writer share them: where each lives in the section's data, its own check, and the
// village they are placed in.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/value.hpp"
#include "game/vellmar/expedition/day_record.hpp"
#include "game/vellmar/harbor/harbor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
#include "game/vellmar/town/town_social.hpp"
#include "game/vellmar/village/village.hpp"

namespace fuzz {

// The records, by the name an input's first line gives.
enum class Record { FLEET, SURVEY, QUESTS, TOWN_BONDS };
inline constexpr std::array<std::pair<std::string_view, Record>, 4> RECORDS = {{
    {"fleet", Record::FLEET},
    {"survey", Record::SURVEY},
    {"quests", Record::QUESTS},
    {"town_bonds", Record::TOWN_BONDS},
}};

// The dock the record village adds on the river at (9, 13), whose berth is (9, 14).
inline int record_dock() { return vellmar::Land::index({9, 13}); }
inline int record_berth() { return vellmar::Land::index({9, 14}); }

// The village records are placed in: a fresh one with a second dock on the river.
inline void build_record_village(vellmar::Village& v) { v.add_house(record_dock(), "market"); }

// Where the record lives in the section's data.
inline engine::Value& place(engine::Value& data, Record record) {
  switch (record) {
    case Record::FLEET:
      return data["fleet"];
    case Record::SURVEY:
      return data["player"]["range_survey"];
    case Record::QUESTS:
      return data["player"]["quests"];
    case Record::TOWN_BONDS:
      break;
  }
  return data["player"]["town_bonds"];
}

// The record's own check, as the decoder runs it on a section of `version`. `context` holds the
// section's "houses" (the fleet's docks); the record passes through it and comes back in `value`.
// A quest book is completed first, as the decoder does with every book it reads.
inline bool check(Record record, engine::Value& value, engine::Value& context,
                  std::int64_t version) {
  switch (record) {
    case Record::FLEET: {
      context["fleet"] = std::move(value);
      const bool ok = vellmar::Harbor::valid_save(context, version);
      value = std::move(context["fleet"]);
      context.erase("fleet");
      return ok;
    }
    case Record::SURVEY:
      return vellmar::Mining::valid_survey(value);
    case Record::QUESTS:
      vellmar::Quests::complete_older(value, 1);
      return vellmar::Quests::valid(value);
    case Record::TOWN_BONDS:
      break;
  }
  return vellmar::TownSocial::valid(value);
}

}  // namespace fuzz
