// Loading and checking the foley cue table.
#include "game/presentation/foley_cues.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace game {

namespace {
// Turns a JSON object of cues into a FoleyCueTable, leaving out bad cues one at a time instead of
// rejecting the table. load_foley_cues deals with faults of the file as a whole and hands the
// parsed value to parse_foley_cues, which reads each entry through its own CueReader. The reader's
// `ok` flag gathers failures across the fields, so that a cue with several bad fields gets a
// warning for each before it is skipped.
constexpr std::array<std::string_view, 5> CUE_BUSES = {"Combat", "Foley", "Ambience", "Interface",
                                                       "Voice"};

const char* type_name(const engine::Value& v) {
  if (v.is_string()) return "a text";
  if (v.is_boolean()) return "a flag";
  if (v.is_null()) return "null";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "a number";
}

// Holds references to the id and entry of the current table item, so a reader must not outlive its
// turn of the loop.
struct CueReader {
  std::string_view source;
  const std::string& id;
  const engine::Value& entry;
  bool ok = true;

  // Reports and clears `ok` but does not stop the reading. The zero or empty text that the callers
  // then return never reaches the table, because the cue is dropped.
  void fail(std::string_view field, std::string_view why) {
    engine::log_warning(
        engine::format("FOLEY_CUES %s cue \"%s\" field \"%s\": %s; the cue is left out.",
                       {source, id, field, why}));
    ok = false;
  }
  const engine::Value* need(std::string_view field) {
    const engine::Value* v = engine::find(entry, field);
    if (!v) fail(field, "missing");
    return v;
  }
  double real(std::string_view field) {
    const engine::Value* v = need(field);
    if (!v) return 0.0;
    if (!engine::is_number(*v)) {
      fail(field, engine::format("must be a number, not %s", {type_name(*v)}));
      return 0.0;
    }
    return engine::to_real(*v);
  }
  std::int64_t integer(std::string_view field) {
    const engine::Value* v = need(field);
    if (!v) return 0;
    if (!engine::is_number(*v)) {
      fail(field, engine::format("must be a whole number, not %s", {type_name(*v)}));
      return 0;
    }
    // A value such as 2.5 is refused rather than rounded. Its type is right, so the message shows
    // the value itself.
    if (!engine::is_whole(*v)) {
      fail(field, engine::format("must be a whole number, not %s", {engine::dump_for_log(*v)}));
      return 0;
    }
    return engine::to_int(*v);
  }
  // `optional` excuses only a missing field; one that is present with the wrong type still fails
  // the cue.
  std::string text(std::string_view field, bool optional) {
    const engine::Value* v = engine::find(entry, field);
    if (!v) {
      if (!optional) fail(field, "missing");
      return {};
    }
    if (!v->is_string()) {
      fail(field, engine::format("must be a text, not %s", {type_name(*v)}));
      return {};
    }
    return v->get<std::string>();
  }
};
}  // namespace

std::string cue_clip_path(std::string_view id, const FoleyCueRecord& record) {
  if (!record.path.empty()) return record.path;
  // An id of "step" with no path of its own gives "assets/vellmar/audio/foley/step.wav".
  return engine::format(FOLEY_CLIP_PATH, {id});
}

FoleyCueTable parse_foley_cues(const engine::Value& table, std::string_view source,
                               bool check_clips) {
  FoleyCueTable out;
  // No warning here: load_foley_cues has already reported this case before it calls.
  if (!table.is_object()) return out;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const std::string& id = it.key();
    if (!it.value().is_object()) {
      engine::log_warning(engine::format(
          "FOLEY_CUES %s cue \"%s\": must be an object, not %s; the cue is left out.",
          {source, id, type_name(it.value())}));
      continue;
    }
    CueReader r{source, id, it.value()};
    FoleyCueRecord rec;
    rec.path = r.text("path", true);
    rec.bus = r.text("bus", false);
    rec.priority = r.integer("priority");
    rec.limit = r.integer("limit");
    rec.range = r.real("range");
    rec.db = r.real("db");
    rec.cooldown_ms = r.integer("cooldown_ms");
    if (!r.ok) continue;
    bool known = false;
    // The comparison is exact, so "combat" in lower case counts as unknown and the cue moves to
    // Foley.
    for (auto b : CUE_BUSES) known = known || b == rec.bus;
    if (!known) {
      engine::log_warning(engine::format(
          "FOLEY_CUES %s cue \"%s\" field \"bus\": \"%s\" is none of Combat, Foley, Ambience, "
          "Interface, Voice; the cue plays on Foley.",
          {source, id, rec.bus}));
      rec.bus = "Foley";
    }
    if (check_clips) {
      std::string clip = cue_clip_path(id, rec);
      if (!engine::resource_exists(clip))
        engine::log_warning(engine::format(
            "FOLEY_CUES %s cue \"%s\" field \"path\": clip \"%s\" is not packaged; the cue stays "
            "silent.",
            {source, id, clip}));
    }
    out.emplace(id, std::move(rec));
  }
  return out;
}

FoleyCueTable load_foley_cues(std::string_view path) {
  // Tested before reading, since a read error gives a warning and a missing file should not.
  if (!engine::resource_exists(path)) return {};
  engine::Value table;
  std::string why;
  if (engine::read_resource_json(path, table, &why) != engine::Error::OK) {
    engine::log_warning(engine::format("FOLEY_CUES %s: %s; no cue will sound.", {path, why}));
    return {};
  }
  if (!table.is_object()) {
    engine::log_warning(
        engine::format("FOLEY_CUES %s: must be an object of cues; no cue will sound.", {path}));
    return {};
  }
  return parse_foley_cues(table, path);
}

}  // namespace game
