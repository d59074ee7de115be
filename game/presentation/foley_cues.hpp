// The foley cue table: per cue id, its clip, bus, priority, voice limit, range, level and gate.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace game {

struct FoleyCueRecord {
  std::string path;  // empty: the default clip path of the cue id
  std::string bus;   // "Combat", "Foley", "Ambience", "Interface" or "Voice"
  std::int64_t priority = 0;
  std::int64_t limit = 0;
  double range = 0.0;  // > 0: positional, not started at or beyond this distance
  double db = 0.0;
  std::int64_t cooldown_ms = 0;
};

using FoleyCueTable = std::map<std::string, FoleyCueRecord, std::less<>>;

inline constexpr std::string_view FOLEY_CUE_TABLE = "game/presentation/foley_cues.json";
inline constexpr std::string_view FOLEY_CLIP_PATH = "assets/vellmar/audio/foley/%s.wav";

// The clip a cue plays: its `path`, or the default path filled with the cue id.
std::string cue_clip_path(std::string_view id, const FoleyCueRecord& record);

// Checks a parsed table cue by cue. A cue with a missing field, a field of the wrong type or an
// integer field with a fraction is left out; a cue whose bus is none of the five plays on "Foley";
// when `check_clips` is set a cue whose clip is not packaged is kept (it stays silent). Each of
// these is reported with one "FOLEY_CUES" warning naming `source`, the cue and the field.
// Anything but a JSON object gives an empty table.
FoleyCueTable parse_foley_cues(const engine::Value& table, std::string_view source,
                               bool check_clips = true);
// Reads the packaged table. A missing file gives an empty table silently; a file that does not
// parse, or is not an object, gives an empty table and one warning.
FoleyCueTable load_foley_cues(std::string_view path = FOLEY_CUE_TABLE);

}  // namespace game
