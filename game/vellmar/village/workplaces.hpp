// Work: work kinds, resident statuses and their texts, work policy, gestures and homes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/vellmar/data/config_rows.hpp"
#include "game/vellmar/data/records.hpp"

namespace vellmar {
class Village;
}

namespace vellmar::Work {

struct WorkType {
  std::string_view kind;
  std::string_view label;  // translation key of the kind's name
};

// The work kinds, in the order pages list them.
inline constexpr std::array<WorkType, 9> TYPES = {{
    {"build", "WORK_TASK_BUILD"},
    {"haul", "WORK_TASK_HAUL"},
    {"farm", "WORK_TASK_FARM"},
    {"timber", "WORK_TASK_TIMBER"},
    {"quarry", "WORK_TASK_QUARRY"},
    {"pasture", "WORK_TASK_PASTURE"},
    {"weaver", "WORK_TASK_WEAVER"},
    {"smith", "WORK_TASK_SMITH"},
    {"guard", "WORK_TASK_GUARD"},
}};

// The preferred work kind of a trait; any trait not listed prefers "haul".
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> DEFAULT_PREF = {{
    {"farming", "farm"},
    {"crafting", "build"},
    {"hauling", "haul"},
    {"archery", "guard"},
    {"sturdy", "timber"},
}};

// What a status key's argument names.
enum class StatusArg : std::uint8_t { NONE, BUILDING, ITEM, CROP, TASK };

struct Status {
  std::string_view key;  // also the translation key of the status text
  StatusArg argument;
};

// Every status a resident may carry, with the kind of its argument.
inline constexpr std::array<Status, 40> STATUS_ARGUMENTS = {{
    {"RESIDENT_IDLE", StatusArg::NONE},
    {"RESIDENT_STROLLING", StatusArg::NONE},
    {"RESIDENT_CHATTING", StatusArg::NONE},
    {"RESIDENT_LOADING", StatusArg::NONE},
    {"RESIDENT_AWAIT_STORAGE", StatusArg::NONE},
    {"RESIDENT_TO_SUPPLIES", StatusArg::NONE},
    {"RESIDENT_PLATFORM_CONSTRUCTION", StatusArg::NONE},
    {"RESIDENT_TO_MINE", StatusArg::NONE},
    {"RESIDENT_MINING", StatusArg::NONE},
    {"RESIDENT_TO_CONSTRUCTION", StatusArg::NONE},
    {"RESIDENT_WAIT_HAUL", StatusArg::NONE},
    {"RESIDENT_TO_LOAD", StatusArg::NONE},
    {"RESIDENT_WAREHOUSE_FULL", StatusArg::NONE},
    {"RESIDENT_SHORT_MATERIALS", StatusArg::NONE},
    {"RESIDENT_FETCH_MEAL", StatusArg::NONE},
    {"RESIDENT_TO_BATTLE", StatusArg::NONE},
    {"RESIDENT_IN_BATTLE", StatusArg::NONE},
    {"RESIDENT_RECOVERING", StatusArg::NONE},
    {"RESIDENT_CHILD", StatusArg::NONE},
    {"RESIDENT_WAIT_MEAL", StatusArg::NONE},
    {"RESIDENT_INSPECTION", StatusArg::NONE},
    {"RESIDENT_TO_CANTEEN", StatusArg::NONE},
    {"RESIDENT_WAIT_SEAT", StatusArg::NONE},
    {"RESIDENT_CANTEEN_READY", StatusArg::NONE},
    {"RESIDENT_NO_WAGE", StatusArg::NONE},
    {"RESIDENT_NO_RECIPE", StatusArg::BUILDING},
    {"RESIDENT_EATING", StatusArg::ITEM},
    {"RESIDENT_PICKUP", StatusArg::ITEM},
    {"RESIDENT_STORING", StatusArg::ITEM},
    {"RESIDENT_FETCH_INPUT", StatusArg::ITEM},
    {"RESIDENT_WAIT_ITEM", StatusArg::ITEM},
    {"RESIDENT_WAIT_CROP", StatusArg::CROP},
    {"RESIDENT_TO_BUILDING", StatusArg::BUILDING},
    {"RESIDENT_PATH_BLOCKED", StatusArg::NONE},
    {"RESIDENT_TO_TASK", StatusArg::TASK},
    {"RESIDENT_BUILDING", StatusArg::BUILDING},
    {"RESIDENT_WORKING", StatusArg::BUILDING},
    {"RESIDENT_MAKING_ITEM", StatusArg::ITEM},
    {"RESIDENT_TENDING_CROP", StatusArg::CROP},
    {"RESIDENT_DOING_TASK", StatusArg::TASK},
}};

// Beds a home offers per level.
inline constexpr int BEDS_PER_LEVEL = 4;

// The table entry of a status key, or nullptr for a key outside the table.
const Status* find_status(std::string_view key);
// Whether the text is one of the work kinds, and the kind's label key ("" when it is not).
bool is_type(std::string_view kind);
std::string_view type_label(std::string_view kind);
// The preferred work kind of a trait.
std::string_view default_pref(std::string_view trait);

// Writes "status" and "status_arg".
void set_status(ResidentRecord& person, std::string_view key, std::string_view argument = "");
// Sets the work gesture "work_kind" to `kind`, then the status `key` with `subject` as argument.
void working(ResidentRecord& person, std::string_view kind, std::string_view key,
             std::string_view subject);
// The building, item or crop row named by a status argument; no row for other domains.
ConfigRow status_row(std::string_view domain, std::string_view id);
// The save check of a resident's status: a listed key with an argument of the key's kind.
bool valid_status(const ResidentRecord& person);
// The translated status line ("RESIDENT_IDLE" when the record has none).
std::string status_text(const ResidentRecord& person);
// Removes the per-step gesture fields (and the guard's idle facing).
void clear_gesture(ResidentRecord& person);

// Makes "pref" a work kind (the trait's default otherwise) and "work_bans" the distinct work
// kinds of the stored list, in their stored order (anything but a list gives an empty list).
void normalize_policy(ResidentRecord& person);
// The kind is a work kind the resident has not banned.
bool allowed(const ResidentRecord& person, std::string_view kind);

// Re-allots the residents to homes: 4 beds per home level, residents keep a bed where they
// live while one is left, the rest take the first free bed in house order or stay homeless.
void homes(Village& village);

}  // namespace vellmar::Work
