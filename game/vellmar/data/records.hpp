// Names of the village's plain records; each is a string-keyed dictionary (or array) of JSON
// values.
#pragma once

#include "engine/core/value.hpp"

namespace vellmar {

// A resident, and every other walking actor (dock merchant, guests, the official, raiders):
// "id", "name", "x", "y", "hp", "hunger", "mood", "status", "status_arg", "goal", "face",
// "moving", "cool", "job", "act", "gear", "weapon", "head", "body", "cargo", "load", "trait",
// and the optional keys of the rules that employ, feed, house and move it.
using ResidentRecord = engine::Value;
// The player: position, vitals, bag and hotbar grids, look, tutorial and story flags, ledgers.
using PlayerRecord = engine::Value;
// A building, keyed in the village's houses by its site written in decimal: "kind", "level"
// (1 to 3), "active", "rotated", "dock_turn" (docks and water machines) and the keys of the rules
// that stock, staff and farm it.
using BuildingRecord = engine::Value;
// One entry of the news log: a text line, {"day", "key", "args"}, or {"day", "battle", "injured"}.
using NewsRecord = engine::Value;
// A construction order: "id", "kind", "anchor", "cells", "work", "duration", ...
using OrderRecord = engine::Value;
// Goods lying on a map cell: "id", "cell", "destination", "item", "amount", "settle", ...
using GroundPileRecord = engine::Value;
// An actor's walking plan: "goal", "path", "next", "last", "shore_only", "offset", "resources",
// "on_site_time".
using JourneyRecord = engine::Value;
// A merchant ship of the fleet.
using ShipRecord = engine::Value;
// An arrow in flight: "to", "time", "damage".
using ShotRecord = engine::Value;
// The dock consignment crate: "box", "date", "balance", "collection_day".
using ConsignmentRecord = engine::Value;
// A character's look.
using AppearanceRecord = engine::Value;

}  // namespace vellmar
