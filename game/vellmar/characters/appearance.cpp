// Look records: the twelve keys, clamped indices and normalised colour texts.
#include "game/vellmar/characters/appearance.hpp"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace vellmar::Appearance {
namespace {

constexpr int IRIS_COUNT = 4;

std::string part(const engine::Value& look, std::string_view key, std::string_view fallback) {
  const engine::Value* v = engine::find(look, key);
  if (v == nullptr || !v->is_string() || v->get_ref<const std::string&>().empty()) {
    return std::string(fallback);
  }
  return v->get<std::string>();
}

// A number cut toward zero and kept at or above 0 (and below `count` when it is known).
std::int64_t index(const engine::Value& look, std::string_view key, std::int64_t count) {
  const engine::Value* v = engine::find(look, key);
  if (v == nullptr || !v->is_number()) return 0;
  const double x = std::trunc(v->get<double>());
  if (!std::isfinite(x) || x < 0.0) return 0;
  if (count > 0 && x > static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::int64_t>(x);
}

std::string colour(const engine::Value& look, std::string_view key) {
  const engine::Value* v = engine::find(look, key);
  if (v == nullptr || !v->is_string()) return {};
  std::string text = v->get<std::string>();
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return {};
  for (char& c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace

std::string_view head_model(std::string_view item) {
  for (const auto& [head, model] : HEAD_MODELS) {
    if (head == item) return model;
  }
  return {};
}

AppearanceRecord normalize(const engine::Value& look) {
  const bool male = engine::get_text(look, "sex") == "M";
  const std::string sex = male ? "M" : "F";
  AppearanceRecord out = engine::Value::object();
  out["sex"] = sex;
  out["hair"] = part(look, "hair", male ? "Hair_M01" : "Hair_F01");
  out["outfit"] = part(look, "outfit", male ? "Outfit_M01" : "Outfit_F01");
  const engine::Value* hat = engine::find(look, "headwear");
  out["headwear"] = hat != nullptr && hat->is_string() ? hat->get<std::string>() : std::string();
  out["palette"] = index(look, "palette", 0);
  out["eyes"] = index(look, "eyes", 0);
  out["brows"] = index(look, "brows", 0);
  out["iris"] = index(look, "iris", IRIS_COUNT);
  for (std::string_view key : {"skin_color", "hair_color", "brow_color", "iris_color"}) {
    out[std::string(key)] = colour(look, key);
  }
  return out;
}

AppearanceRecord defaults() { return normalize(engine::Value::object()); }

AppearanceRecord with_head(const engine::Value& look, std::string_view item) {
  AppearanceRecord out = normalize(look);
  out["headwear"] = std::string(head_model(item));
  return out;
}

}  // namespace vellmar::Appearance
