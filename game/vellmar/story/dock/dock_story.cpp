// Reading the dock arrival's story document, field by field, defaults standing for what is
// missing, mistyped or out of range.
#include "game/vellmar/story/dock/dock_story.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/theme_file.hpp"

namespace vellmar {

namespace {

// Each reader method follows one contract: an absent key returns silently, a bad value logs a
// warning, and in both cases the out parameter keeps what the caller put there. from_value relies
// on this by passing the fields of a freshly built DockStory, so their initialisers serve as the
// defaults. It holds a reference and a view, so it must not outlive the document or the source
// name.
struct Reader {
  const engine::Value& doc;
  std::string_view source;

  void warn(std::string_view field, std::string_view why) const {
    engine::log_warning(std::string(source) + ": dock story field \"" + std::string(field) +
                        "\" " + std::string(why) + "; the default stands");
  }
  // Both bounds are inclusive, and a value outside them is refused, not clamped: reaction_seconds
  // given as 5.0 against 0.3 to 4.0 stays 1.65.
  void real(std::string_view key, double& out, double lo, double hi) const {
    const engine::Value* v = engine::find(doc, key);
    if (v == nullptr) return;
    if (!v->is_number()) return warn(key, "is not a number");
    const double d = v->get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(d >= lo && d <= hi)) return warn(key, "is out of range");
    out = d;
  }
  void whole(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi) const {
    const engine::Value* v = engine::find(doc, key);
    if (v == nullptr) return;
    // Judged by value, not by JSON number type: 6.0 passes as 6, while 6.5 truncates to 6, differs
    // and is refused.
    if (!v->is_number() || v->get<double>() != double(std::int64_t(v->get<double>())))
      return warn(key, "is not a whole number");
    const std::int64_t n = std::int64_t(v->get<double>());
    if (n < lo || n > hi) return warn(key, "is out of range");
    out = n;
  }
  // The vector is replaced whole or not at all; one bad component leaves all three defaults.
  void vec3(std::string_view key, engine::Vec3& out) const {
    const engine::Value* v = engine::find(doc, key);
    if (v == nullptr) return;
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number())
      return warn(key, "is not three numbers");
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  }
};

// Only a non-object entry or an unknown role rejects the person. A bad mark, appearance or ink is
// logged and left at its default, and the rest of the entry is kept.
std::optional<DockCastRecord> cast_entry(const Reader& r, const std::string& id,
                                         const engine::Value& e) {
  // Dotted so that a warning names the exact spot, such as "cast.anna.mark" for an entry with the
  // id anna.
  const std::string field = "cast." + id;
  if (!e.is_object()) {
    r.warn(field, "is not a dictionary");
    return std::nullopt;
  }
  DockCastRecord c;
  c.role = engine::get_text(e, "role");
  if (c.role != "player" && c.role != "host" && c.role != "passenger") {
    r.warn(field + ".role", "is not player, host or passenger");
    return std::nullopt;
  }
  if (const engine::Value* m = engine::find(e, "mark")) {
    if (m->is_array() && m->size() == 2 && (*m)[0].is_number() && (*m)[1].is_number())
      c.mark = {(*m)[0].get<double>(), (*m)[1].get<double>()};
    else
      r.warn(field + ".mark", "is not two numbers");
  }
  c.name = engine::get_text(e, "name");
  c.model = engine::get_text(e, "model");
  c.portrait = engine::get_text(e, "portrait");
  if (const engine::Value* a = engine::find(e, "appearance")) {
    if (a->is_object())
      c.appearance = *a;
    else
      r.warn(field + ".appearance", "is not a dictionary");
  }
  if (const engine::Value* ink = engine::find(e, "ink")) {
    // Stays empty both when the ink is not a string and when the text does not parse, so one
    // warning covers the two cases.
    std::optional<engine::Color> colour;
    if (ink->is_string()) colour = engine::ui::parse_color(ink->get<std::string>());
    if (colour)
      c.ink = colour;
    else
      r.warn(field + ".ink", "is not a colour");
  }
  return c;
}

}  // namespace

DockStory DockStory::from_value(const engine::Value& doc, std::string_view source) {
  DockStory s;
  if (!doc.is_object()) {
    engine::log_warning(std::string(source) + ": the dock story is not a dictionary; defaults");
    return s;
  }
  const Reader r{doc, source};
  r.vec3("river_camera", s.river_camera);
  r.vec3("landing_camera", s.landing_camera);
  r.vec3("conversation_camera", s.conversation_camera);
  r.real("reaction_seconds", s.reaction_seconds, 0.3, 4.0);
  r.real("bars_seconds", s.bars_seconds, 0.2, 1.0);
  r.real("camera_blend_seconds", s.camera_blend_seconds, 0.6, 3.0);
  r.real("sail_seconds", s.sail_seconds, 1.0, 12.0);
  r.real("landing_seconds", s.landing_seconds, 0.5, 6.0);
  r.whole("approach_cells", s.approach_cells, 2, 16);
  // The cast has to be read before the lines, because each line's speaker is looked up in s.cast.
  // A person rejected here therefore takes their lines along.
  if (const engine::Value* cast = engine::find(doc, "cast")) {
    if (!cast->is_object()) {
      r.warn("cast", "is not a dictionary");
    } else {
      for (auto it = cast->begin(); it != cast->end(); ++it)
        if (auto c = cast_entry(r, it.key(), it.value())) s.cast[it.key()] = *c;
    }
  }
  if (const engine::Value* lines = engine::find(doc, "lines")) {
    if (!lines->is_array()) {
      r.warn("lines", "is not a list");
    } else {
      for (std::size_t i = 0; i < lines->size(); ++i) {
        const engine::Value& e = (*lines)[i];
        // Numbered by position in the document, not in s.lines: if entry 0 is dropped, entry 1 is
        // still reported as "lines.1" though it is stored first.
        const std::string field = "lines." + std::to_string(i);
        if (!e.is_object()) {
          r.warn(field, "is not a dictionary");
          continue;
        }
        DockLineRecord line;
        line.who = engine::get_text(e, "who");
        line.text = engine::get_text(e, "text");
        // A line nobody of the cast can say is left out.
        if (!s.cast.contains(line.who)) {
          r.warn(field + ".who", "names no one of the cast; the line is left out");
          continue;
        }
        // Every other key is copied unchecked; with none, extra stays the empty object it starts
        // as, not null.
        for (auto it = e.begin(); it != e.end(); ++it)
          if (it.key() != "who" && it.key() != "text") line.extra[it.key()] = it.value();
        s.lines.push_back(std::move(line));
      }
    }
  }
  return s;
}

// The path doubles as the source name in from_value's warnings. On a failed read the result has
// the default cameras and timings but an empty cast and no lines.
DockStory DockStory::load(std::string_view path) {
  engine::Value doc;
  std::string why;
  if (engine::read_resource_json(path, doc, &why) != engine::Error::OK) {
    engine::log_warning(std::string(path) + ": the dock story could not be read (" + why +
                        "); defaults");
    return {};
  }
  return from_value(doc, path);
}

std::string DockStory::id_of(std::string_view role) const {
  // The map iterates in key order, so with two hosts "a" and "b" the answer is "a", whatever their
  // order in the document.
  for (const auto& [id, c] : cast)
    if (c.role == role) return id;
  return {};
}

}  // namespace vellmar
