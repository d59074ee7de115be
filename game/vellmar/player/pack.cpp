// The player record's defaults and name rules.
#include "game/vellmar/player/pack.hpp"

#include <nlohmann/json.hpp>

#include "game/vellmar/appearance.hpp"
#include "game/vellmar/grid.hpp"

namespace vellmar::Pack {
namespace {

// Splits UTF-8 text into code points (an invalid byte counts as one point of its own).
std::vector<std::string> code_points(std::string_view text) {
  // Cuts by lead byte and loses nothing: joining the points gives back the input text, which lets
  // normalize_name rebuild a name from them.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xE9 >> 4 is 0xE, so three bytes are taken.
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 1;
    // A sequence cut short by the end of the text falls back to single bytes.
    if (i + n > text.size()) n = 1;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// The last two are the ideographic space U+3000 and the no-break space U+00A0.
bool blank(const std::string& point) {
  return point == " " || point == "\t" || point == "\n" || point == "\r" || point == "\v" ||
         point == "\f" || point == "\xE3\x80\x80" || point == "\xC2\xA0";
}

// Whitespace such as tab is left to blank(), so trim() handles it at the ends of a name.
bool control(const std::string& point) {
  if (point.size() == 1) {
    const auto b = static_cast<unsigned char>(point[0]);
    return (b < 0x20 && !blank(point)) || b == 0x7F;
  }
  // C1 controls U+0080..U+009F.
  return point.size() == 2 && static_cast<unsigned char>(point[0]) == 0xC2 &&
         static_cast<unsigned char>(point[1]) < 0xA0;
}

void trim(std::vector<std::string>& points) {
  while (!points.empty() && blank(points.back())) points.pop_back();
  std::size_t first = 0;
  while (first < points.size() && blank(points[first])) ++first;
  points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace

PlayerRecord newcomer() {
  PlayerRecord p = engine::Value::object();
  p["id"] = -100;
  p["name"] = std::string(DEFAULT_NAME);
  p["x"] = 3.0;
  p["y"] = 7.0;
  p["facing"] = 0.0;
  p["hp"] = 100.0;
  p["head"] = "";
  p["body"] = "";
  p["accessory_1"] = "";
  // The kind and the bag must agree, since a save whose bag belongs to another pack is refused.
  p["pack_kind"] = std::string(STARTER_PACK);
  p["bag"] = Grid::pocket(STARTER_PACK);
  p["appearance"] = Appearance::defaults();
  p["nodes"] = engine::Value::object();
  p["settlement_open"] = false;
  p["harvested"] = 0;
  p["training"] = "guided";
  p["welcome_hint_seen"] = false;
  p["seen_tech"] = engine::Value::array();
  p["industry_guides"] = engine::Value::array();
  p["grace"] = 0.0;
  p["proficiency"] = engine::Value::object();
  return p;
}

// Controls go first, so a blank hidden behind one is exposed to the trim.
std::string normalize_name(std::string_view value) {
  std::vector<std::string> points;
  for (std::string& p : code_points(value)) {
    if (!control(p)) points.push_back(std::move(p));
  }
  trim(points);
  // Counts code points, not bytes: twelve Chinese characters keep 36 bytes.
  if (points.size() > static_cast<std::size_t>(NAME_LIMIT)) points.resize(NAME_LIMIT);
  // The cut can end on a blank: eleven letters, a space and more letters leave the space last.
  trim(points);
  std::string out;
  for (const std::string& p : points) out += p;
  return out.empty() ? std::string(DEFAULT_NAME) : out;
}

}  // namespace vellmar::Pack
