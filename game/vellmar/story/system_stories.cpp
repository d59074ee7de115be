// The catalogue's frame: the cast table, the story ids and their builders, cast entries, the
// packer and line maker every builder ends with, and the readers of a story's context.
#include "game/vellmar/story/system_stories.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "game/vellmar/story/story_builders.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::SystemStories {
namespace {

using engine::Value;

// The ids and names are views of literals and constants, so they stay valid for the whole run. The
// size 35 is repeated in the type CAST_META returns, so both change with a new row. A size larger
// than the number of rows still compiles and leaves empty rows at the end, while one too small
// does not compile.
constexpr std::array<CastRow, 35> CAST{{
    {"player", "阿禾", "M", "", "player", {0.95, 0.93, 0.88}},
    {"duvivo", "vuv", "F", "", "duvivo", {0.79, 0.91, 0.72}},
    {"liu", "柳掌柜", "F", "", "visitor", {1.0, 0.82, 0.59}},
    {"lin", "林茂", "M", "", "visitor", {0.84, 0.79, 0.67}},
    {"villager", VILLAGER_NAME, "M", "", "villager", {0.88, 0.86, 0.74}},
    {"gu", "顾榫", "M", "home01_0", "visitor", {0.94, 0.8, 0.63}},
    {"xu_wanqing", "徐晚晴", "F", "home01_1", "visitor", {0.86, 0.88, 0.76}},
    {"gu_tong", "顾桐", "F", "home01_2", "visitor", {0.96, 0.86, 0.72}},
    {"shen_aqin", "沈阿芹", "F", "home02_0", "visitor", {0.73, 0.89, 0.92}},
    {"shen_chao", "沈潮", "M", "home02_1", "visitor", {0.69, 0.84, 0.95}},
    {"shao_tiesheng", "邵铁生", "M", "home03_0", "visitor", {0.93, 0.75, 0.64}},
    {"shao_you", "邵祐", "M", "home03_1", "visitor", {0.96, 0.82, 0.69}},
    {"lu_huairen", "卢怀仁", "M", "home04_0", "visitor", {0.76, 0.9, 0.84}},
    {"zhou_jing", "周静", "F", "home04_1", "visitor", {0.8, 0.92, 0.81}},
    {"xu_suyun", "许素云", "F", "home05_0", "visitor", {0.87, 0.81, 0.94}},
    {"tian_ning", "田宁", "M", "home05_1", "visitor", {0.79, 0.82, 0.93}},
    {"xu_shu", "许纾", "F", "home05_2", "visitor", {0.95, 0.82, 0.89}},
    {"jin_du", "金渡", "M", "home06_0", "visitor", {0.78, 0.86, 0.91}},
    {"wu_jin", "吴槿", "F", "home06_1", "visitor", {0.82, 0.89, 0.92}},
    {"jin_zhi", "金稚", "M", "home06_2", "visitor", {0.84, 0.91, 0.96}},
    {"yuan_shuping", "袁书平", "M", "home07_0", "visitor", {0.92, 0.89, 0.76}},
    {"yuan_laosong", "袁老松", "M", "home07_1", "visitor", {0.88, 0.84, 0.73}},
    {"lu_zhou", "陆舟", "M", "home08_0", "visitor", {0.93, 0.85, 0.67}},
    {"pei_mingxiu", "裴明绣", "F", "home08_1", "visitor", {0.95, 0.84, 0.78}},
    {"lu_xiaoman", "陆小满", "F", "home08_2", "visitor", {0.97, 0.89, 0.75}},
    {"tao_zian", "陶子安", "M", "home09_0", "visitor", {0.77, 0.88, 0.86}},
    {"tao_xing", "陶杏", "F", "home09_1", "visitor", {0.96, 0.79, 0.67}},
    {"ren_axiang", "任阿香", "F", "home10_0", "visitor", {0.98, 0.81, 0.64}},
    {"ren_guixia", "任桂霞", "F", "home10_1", "visitor", {0.92, 0.78, 0.68}},
    {"ren_lu", "任芦", "M", "home10_2", "visitor", {0.98, 0.87, 0.69}},
    {"su_ping", "苏平", "M", "home11_0", "visitor", {0.9, 0.84, 0.7}},
    {"yuan_liu", "袁柳", "F", "home11_1", "visitor", {0.86, 0.91, 0.74}},
    {"chen_heniang", "陈禾娘", "F", "home12_0", "visitor", {0.84, 0.92, 0.69}},
    {"chen_musheng", "陈木生", "M", "home12_1", "visitor", {0.82, 0.87, 0.68}},
    {"chen_xiulan", "陈秀兰", "F", "home12_2", "visitor", {0.91, 0.88, 0.73}},
}};

// The ink of an id outside the table.
constexpr std::array<double, 3> DEFAULT_INK = {0.92, 0.9, 0.84};

// Turns a table row, or the parts of an unknown id, into the JSON object a story carries. The
// views are copied into strings there, so the result does not depend on the lifetime of its
// arguments; the table's three ink values gain the fixed alpha of 1.0.
Value entry(std::string_view id, std::string_view name, std::string_view sex,
            std::string_view bond_id, std::string_view role, const std::array<double, 3>& ink) {
  // Every element is a pair that begins with a text, which is how the JSON library tells an object
  // from an array in a braced list.
  return {{"id", id},
          {"name", name},
          {"sex", sex},
          {"bond_id", bond_id},
          {"role", role},
          {"ink", Value::array({ink[0], ink[1], ink[2], 1.0})}};
}

// A story's builder, by what it receives.
struct Builder {
  // A row sets one of the three pointers and leaves the others null. build tests the first two and
  // calls the third untested, so a row with no pointer at all would crash when its story is asked
  // for.
  std::string_view id;
  Value (*plain)();
  Value (*with_context)(const Value&);
  Value (*with_both)(const Village*, const Value&);
};

// The order here becomes the order of STORY_IDS. A function put in the wrong slot does not
// compile, because each slot has its own signature.
constexpr std::array<Builder, 35> BUILDERS{{
    {"S01", _s01, nullptr, nullptr},          {"S02", _s02, nullptr, nullptr},
    {"S03", nullptr, _s03, nullptr},          {"S04", _s04, nullptr, nullptr},
    {"S05", nullptr, _s05, nullptr},          {"S06", nullptr, _s06, nullptr},
    {"S07", nullptr, _s07, nullptr},          {"S08", nullptr, _s08, nullptr},
    {"S09", _s09, nullptr, nullptr},          {"S10", nullptr, _s10, nullptr},
    {"S11", nullptr, _s11, nullptr},          {"S12", nullptr, _s12, nullptr},
    {"S13", nullptr, _s13, nullptr},          {"S14", nullptr, nullptr, _s14},
    {"S15", _s15, nullptr, nullptr},          {"S16", nullptr, nullptr, _s16},
    {"S17", _s17, nullptr, nullptr},          {"S18", nullptr, _s18, nullptr},
    {"S19", _s19, nullptr, nullptr},          {"S20", _s20, nullptr, nullptr},
    {"S21", _s21, nullptr, nullptr},          {"S22", _s22, nullptr, nullptr},
    {"S23", _s23, nullptr, nullptr},          {"S24", _s24, nullptr, nullptr},
    {"S25", nullptr, _s25, nullptr},          {"S26", _s26, nullptr, nullptr},
    {"S27", nullptr, _s27, nullptr},          {"S28", _s28, nullptr, nullptr},
    {"S29", _s29, nullptr, nullptr},          {"S30", _s30, nullptr, nullptr},
    {"S31", _s31, nullptr, nullptr},          {"S32", _s32, nullptr, nullptr},
    {"turnback_town", _turnback_town, nullptr, nullptr},
    {"turnback_coast", _turnback_coast, nullptr, nullptr},
    {"board_intro", _board_intro, nullptr, nullptr},
}};

// Derives the id list from the builder table at compile time, so the two cannot drift apart. If
// the table outgrew 35 rows, the write past the end of `out` would stop the compilation rather
// than spoil memory.
constexpr std::array<std::string_view, 35> ids() {
  std::array<std::string_view, 35> out{};
  for (std::size_t i = 0; i < BUILDERS.size(); ++i) out[i] = BUILDERS[i].id;
  return out;
}
constexpr std::array<std::string_view, 35> IDS = ids();

// A number held by a text, the whole text read ("12", "-3", "10.5"); through strtod, which every
// standard library has for reals.
std::optional<double> number_in(const std::string& text) {
  // strtod alone would accept more than wanted: it skips leading spaces and reads "0x10" as 16. An
  // empty text must be caught here too, since its end pointer equals its start and would pass the
  // check below as the number 0.
  if (text.empty() || text.find_first_of("xX \t\r\n") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double out = std::strtod(text.c_str(), &end);
  // The number must reach the end of the text: for "12kg" strtod stops at the "k", so the text is
  // refused instead of read as 12. "inf" and "nan" do pass, and whole_of sends them to the
  // fallback.
  if (end != text.c_str() + text.size()) return std::nullopt;
  return out;
}

std::int64_t whole_of(double real, std::int64_t fallback) {
  // Infinity and NaN have no whole value, and converting them to an integer is undefined, so they
  // leave before the clamp.
  if (!std::isfinite(real)) return fallback;
  constexpr double LIMIT = 9.0e18;  // inside the range of a whole number
  // Clamping comes before the cast because a real outside the integer's range may not be
  // converted. So 1e20 gives 9000000000000000000, while 10.5 gives 10 and -2.7 gives -2.
  return static_cast<std::int64_t>(std::trunc(std::clamp(real, -LIMIT, LIMIT)));
}

}  // namespace

// Opens no file, as the catalogue is compiled in; the path is compared by content, and a differing
// one just returns false.
bool load(std::string_view path) { return path == PATH; }

const std::array<CastRow, 35>& CAST_META() { return CAST; }

const std::array<std::string_view, 35>& STORY_IDS() { return IDS; }

Value build(std::string_view id, const Village* sim, const Value& ctx) {
  // Lets the builders rely on an object even when the caller passes null or a list. The
  // conditional yields a new value in both cases, a copy of ctx or an empty object, and the
  // reference keeps it alive until build returns.
  const Value& context = ctx.is_object() ? ctx : Value::object();
  for (const Builder& b : BUILDERS) {
    if (b.id != id) continue;
    if (b.plain) return b.plain();
    if (b.with_context) return b.with_context(context);
    // Reached only when the other two pointers are null. `sim` is handed on as it came and may be
    // null, which day_of allows for by answering 1.
    return b.with_both(sim, context);
  }
  return Value::object();
}

Value actor_spec(std::string_view actor_id, const Value& overrides) {
  Value spec;
  bool known = false;
  for (const CastRow& row : CAST) {
    if (row.id != actor_id) continue;
    spec = entry(row.id, row.name, row.sex, row.bond_id, row.role, row.ink);
    known = true;
    break;
  }
  // The unknown id doubles as the shown name, with sex "M" and no bond. The caller gets no sign of
  // the miss, so a misspelt id appears as a visitor with that name.
  if (!known) spec = entry(actor_id, actor_id, "M", "", "visitor", DEFAULT_INK);
  // Runs last so that overrides win, for known and unknown ids alike. A value is replaced whole,
  // not merged: an override of `ink` has to bring all four numbers. Overrides that are not an
  // object, null included, are ignored.
  if (overrides.is_object())
    for (const auto& [key, value] : overrides.items()) spec[key] = value;
  return spec;
}

Value _pack(std::string_view id, std::string_view tier, const Value& actor_list,
            const Value& line_list) {
  // The lists are rebuilt item by item, which keeps their order. An argument that is not an array
  // gives an empty list, so the record has all four keys in every case.
  Value actors = Value::array(), lines = Value::array();
  if (actor_list.is_array()) {
    for (const Value& item : actor_list) {
      // A text takes the plain table entry with no overrides. A builder that needs a changed
      // actor, such as the resident from villager(), passes the finished object instead, and the
      // next line keeps it.
      if (item.is_string()) actors.push_back(actor_spec(item.get<std::string>()));
      if (item.is_object()) actors.push_back(item);
    }
  }
  if (line_list.is_array()) {
    for (const Value& item : line_list)
      if (item.is_object()) lines.push_back(item);
  }
  return {{"id", id}, {"tier", tier}, {"actors", std::move(actors)}, {"lines", std::move(lines)}};
}

// The speaker is not checked against any cast, here or in _pack; it is up to the builder to give
// an id that is among the story's actors.
Value _line(std::string_view who, std::string_view text) { return {{"who", who}, {"text", text}}; }

// --- Context ------------------------------------------------------------------------------------

bool read_flag(const Value& ctx, std::string_view key, bool fallback) {
  const Value* v = engine::find(ctx, key);
  // Null is sorted out first because it also counts as empty: without this test it would reach the
  // last line and read as false, whatever the fallback.
  if (!v || v->is_null()) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return engine::to_real(*v) != 0.0;
  if (v->is_string()) {
    const std::string text = v->get<std::string>();
    // The comparison is exact, so "False", "no" and a single space all read as true.
    return !text.empty() && text != "0" && text != "false";
  }
  return !v->empty();
}

std::string read_text(const Value& ctx, std::string_view key, std::string_view fallback) {
  const Value* v = engine::find(ctx, key);
  if (!v || v->is_null()) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
  // Whole numbers are written straight from the JSON value; a detour through a double would round
  // those beyond 2^53.
  if (v->is_number_integer()) return v->dump();
  if (v->is_number()) {
    const double real = v->get<double>();
    // A real without a fraction is written as an integer, so 3.0 becomes "3" where dump would give
    // "3.0"; 2.5 goes on to dump and stays "2.5".
    if (engine::is_whole(*v)) return std::to_string(static_cast<std::int64_t>(real));
    return v->dump();
  }
  return std::string(fallback);
}

std::int64_t read_whole(const Value& ctx, std::string_view key, std::int64_t fallback) {
  const Value* v = engine::find(ctx, key);
  if (!v || v->is_null()) return fallback;
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  // Must stand before the next test, because is_number holds for integers as well.
  if (v->is_number_integer()) return engine::to_int(*v, fallback);
  if (v->is_number()) return whole_of(v->get<double>(), fallback);
  if (v->is_string()) {
    const std::optional<double> number = number_in(v->get<std::string>());
    // Two steps can fail, and both end in the fallback: "12 days" is no number, and "inf" is one
    // but has no whole value. "-3.9" passes both and gives -3.
    return number ? whole_of(*number, fallback) : fallback;
  }
  return fallback;
}

Value read_look(const Value& ctx, std::string_view key) {
  const Value* v = engine::find(ctx, key);
  return v && v->is_object() ? *v : Value::object();
}

std::int64_t day_of(const Village* sim) { return sim ? sim->day : 1; }

Value villager(const Value& ctx, std::string_view fallback_name, bool with_look) {
  // Name and sex are laid over the table row every time, so its generic name does not show
  // through. The id stays "villager", which is the speaker the lines must use. The fallback covers
  // a missing or null name, not an empty text, which is kept.
  Value overrides{{"name", read_text(ctx, "villager_name", fallback_name)},
                  {"sex", read_text(ctx, "villager_sex", "M")}};
  // With a look asked for, the key is present even when the context has none, holding an empty
  // object; otherwise the entry has no `appearance` key at all.
  if (with_look) overrides["appearance"] = read_look(ctx, "villager_appearance");
  return actor_spec("villager", overrides);
}

}  // namespace vellmar::SystemStories
