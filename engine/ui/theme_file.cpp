// JSON theme files.
#include "engine/ui/theme_file.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/resources.hpp"
#include "engine/core/value.hpp"

namespace engine::ui {

// Fills a Theme from a JSON resource. load_theme sets the theme-wide font and size first, then
// walks type, group and name, and the group decides which parser and which setter a value goes to.
// The parsers answer nullopt for a value they can't use, and load_theme turns that into an error
// text naming the entry. Entries are stored as they are met, so those read before a failing one
// remain in the theme.
std::optional<Color> parse_color(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char ch : text) {
    int d = ch >= '0' && ch <= '9' ? ch - '0'
            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                     : -1;
    if (d < 0) return std::nullopt;
    // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 1 * 16 + 15 = 31.
    // Eight digits fill the 32 bits exactly, so the length check above also keeps v from
    // overflowing.
    v = v * 16 + std::uint32_t(d);
  }
  // The digit count decides, not the number: "00ff00" and "0000ff00" both give 0xff00, yet only
  // the second carries an alpha.
  return text.size() == 6 ? Color::rgb8(v) : Color::rgba8(v);
}

namespace {

std::optional<FontFace> parse_face(const Value& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string s = v.get<std::string>();
  if (s == "sans") return FontFace::SANS;
  if (s == "serif") return FontFace::SERIF;
  if (s == "brush") return FontFace::BRUSH;
  return std::nullopt;
}

// Without "fill", "edge" or "margins" the box keeps the value StyleBox starts with; one that is
// present but malformed rejects the whole box.
std::optional<StyleBox> parse_style(const Value& v) {
  if (!v.is_object()) return std::nullopt;
  StyleBox b;
  b.draw_center = get_bool(v, "draw_center", true);
  if (const Value* fill = find(v, "fill")) {
    auto c = fill->is_string() ? parse_color(fill->get<std::string>()) : std::nullopt;
    if (!c) return std::nullopt;
    b.bg_color = *c;
  }
  if (const Value* edge = find(v, "edge")) {
    auto c = edge->is_string() ? parse_color(edge->get<std::string>()) : std::nullopt;
    if (!c) return std::nullopt;
    b.border_color = *c;
  }
  b.border_width = float(get_real(v, "border"));
  b.corner_radius = float(get_real(v, "radius"));
  if (const Value* m = find(v, "margins")) {
    if (!m->is_array() || m->size() != 4) return std::nullopt;
    for (int i = 0; i < 4; ++i) {
      if (!is_number((*m)[i])) return std::nullopt;
      b.content_margin[i] = float(to_real((*m)[i]));
    }
  }
  return b;
}

}  // namespace

Error load_theme(std::string_view path, Theme& out, std::string* why) {
  Value doc;
  std::string reason;
  const Error e = read_resource_json(path, doc, &reason);
  if (e != Error::OK) {
    if (why) *why = reason;
    return e;
  }
  // Returns the error code as well, so each check below can report and leave in one statement; the
  // text is dropped when the caller passed no `why`.
  const auto fail = [&](const std::string& what) {
    if (why) *why = "theme " + std::string(path) + ": " + what;
    return Error::ERR_PARSE_ERROR;
  };
  if (!doc.is_object()) return fail("not an object");
  if (const Value* size = find(doc, "font_size")) {
    if (!is_number(*size)) return fail("font_size is not a number");
    out.default_font_size = float(to_real(*size));
  }
  if (const Value* face = find(doc, "font")) {
    auto f = parse_face(*face);
    if (!f) return fail("unknown font");
    out.default_font_face = *f;
  }
  const Value* types = find(doc, "types");
  // A theme that sets only the general font or size is complete, so this counts as success.
  if (!types) return Error::OK;
  if (!types->is_object()) return fail("types is not an object");
  for (const auto& [type, entries] : types->items()) {
    if (!entries.is_object()) return fail(type + " is not an object");
    for (const auto& [group, table] : entries.items()) {
      if (!table.is_object()) return fail(type + "." + group + " is not an object");
      for (const auto& [name, v] : table.items()) {
        const std::string where = type + "." + group + "." + name;
        if (group == "colors") {
          auto c = v.is_string() ? parse_color(v.get<std::string>()) : std::nullopt;
          if (!c) return fail(where + " is not a colour");
          out.set_color(type, name, *c);
        } else if (group == "constants" || group == "font_sizes") {
          // Both groups hold plain numbers and share this check; only the table they are stored in
          // differs.
          if (!is_number(v)) return fail(where + " is not a number");
          if (group == "constants")
            out.set_constant(type, name, float(to_real(v)));
          else
            out.set_font_size(type, name, float(to_real(v)));
        } else if (group == "fonts") {
          auto f = parse_face(v);
          if (!f) return fail(where + " is not a font");
          out.set_font_face(type, name, *f);
        } else if (group == "styles") {
          auto b = parse_style(v);
          if (!b) return fail(where + " is not a style box");
          out.set_stylebox(type, name, make_style(*b));
        } else {
          // A group name that matches none of the above, such as "colours", fails at its first
          // entry instead of being passed over silently.
          return fail(type + "." + group + " is not a theme table");
        }
      }
    }
  }
  return Error::OK;
}

}  // namespace engine::ui
