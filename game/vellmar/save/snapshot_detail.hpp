// Snapshot internals: the rule stages shared by the decoder's files.
#pragma once

#include <cstdint>

#include "engine/core/value.hpp"
#include "game/vellmar/save/village_snapshot.hpp"

namespace vellmar::Snapshot::detail {

// Order, actor, building (rules 1 to 3), shot and news checks of `valid`.
bool valid_order(const engine::Value& order);
bool valid_actor(const engine::Value& actor);
// The full building rules of one house, in the decoder's order; may drop "supply_first".
bool check_building(const std::string& key, engine::Value& house, const engine::Value& data,
                    std::int64_t version = CURRENT_VERSION);
// Pile rules 1 to 7 of every pile.
bool check_piles(const engine::Value& piles, const engine::Value& houses,
                 std::int64_t version = CURRENT_VERSION);
// A site value that is -1 or names a building of `kind`.
bool site_of_kind(const engine::Value& site, const engine::Value& houses, std::string_view kind);

// Player stages of the decoder.
// A quest book of an earlier build, whatever the section's version, completed by what it lacks.
void complete_quest_book(engine::Value& data);
bool player_flags(const engine::Value& player);                 // rule 10
bool player_body(engine::Value& player, std::int64_t version);  // rules 1 to 4
bool player_head(const engine::Value& player);                  // rule 5
bool player_gear(const engine::Value& player);                  // rules 6 to 8
bool player_name(const engine::Value& player);                  // rule 9
bool player_ledgers(const engine::Value& player);               // rules 12 to 16
bool player_guides(const engine::Value& player);                // rule 17
bool player_survey(const engine::Value& player);                // rule 18

// Conversions and rules of older versions, applied at the decoder's marked stages. A stage of
// the current version changes nothing and passes.
bool legacy_stage(int stage, engine::Value& data, std::int64_t version);

}  // namespace vellmar::Snapshot::detail
