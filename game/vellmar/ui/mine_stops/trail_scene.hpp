// A small painted mountain landscape tinted by a key (a route kind, a boon or "camp"): sky wash,
// sun, three ridges with pines, two birds and, optionally, the key's item in a cream halo. The
// backdrop of the mine-stop picker's ropeway and cards, the route map, boons and status card.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/render/types.hpp"
#include "engine/ui/control.hpp"

namespace vellmar {

class TrailScene : public engine::ui::Control {
 public:
  static constexpr engine::Color CREAM = engine::Color::rgb8(0xFFF1CF);
  // The keys, in the order that sets each one's ridge phase, with their ink, sky and icon item
  // ("" for none; "stride" shows a drawn feather).
  static constexpr std::array<std::string_view, 23> KEYS = {
      "ore",      "forest", "supply", "coins",    "hunt",   "stride",  "effort", "reach",
      "camp",     "dodge",  "grace",  "resolve",  "steady", "guard",   "draw",   "melee_cost",
      "bow_cost", "edge",   "arrow",  "finisher", "rush",   "charged", "boss"};
  static constexpr std::array<engine::Color, 23> INK = {
      engine::Color::rgb8(0x99572d), engine::Color::rgb8(0x3f714f), engine::Color::rgb8(0xa24735),
      engine::Color::rgb8(0x895325), engine::Color::rgb8(0x803845), engine::Color::rgb8(0x347880),
      engine::Color::rgb8(0x895325), engine::Color::rgb8(0x5b628e), engine::Color::rgb8(0x426760),
      engine::Color::rgb8(0x2b716a), engine::Color::rgb8(0x456654), engine::Color::rgb8(0x795275),
      engine::Color::rgb8(0x476181), engine::Color::rgb8(0x4c627d), engine::Color::rgb8(0x836332),
      engine::Color::rgb8(0x56733f), engine::Color::rgb8(0x397559), engine::Color::rgb8(0x954236),
      engine::Color::rgb8(0x9c5726), engine::Color::rgb8(0x8f4234), engine::Color::rgb8(0x915127),
      engine::Color::rgb8(0x845133), engine::Color::rgb8(0x7f3b47)};
  static constexpr std::array<engine::Color, 23> SKY = {
      engine::Color::rgb8(0xedbd80), engine::Color::rgb8(0xa4c6a0), engine::Color::rgb8(0xeca17e),
      engine::Color::rgb8(0xeac56b), engine::Color::rgb8(0xd9a79a), engine::Color::rgb8(0x96c7c5),
      engine::Color::rgb8(0xe6bf81), engine::Color::rgb8(0xafbbd8), engine::Color::rgb8(0x9abdaa),
      engine::Color::rgb8(0x82bbbd), engine::Color::rgb8(0x99caa2), engine::Color::rgb8(0xc2a6bf),
      engine::Color::rgb8(0x92adbf), engine::Color::rgb8(0x99baca), engine::Color::rgb8(0xefcb8f),
      engine::Color::rgb8(0xbdd093), engine::Color::rgb8(0x91bfa3), engine::Color::rgb8(0xd69381),
      engine::Color::rgb8(0xefb580), engine::Color::rgb8(0xd79379), engine::Color::rgb8(0xe8a272),
      engine::Color::rgb8(0xf2b875), engine::Color::rgb8(0xd79691)};
  static constexpr std::array<std::string_view, 23> ITEMS = {
      "copper_ore", "wild_fruit", "ration",       "copper",       "fang",   "",
      "iron_pick",  "pack_cloth", "",             "travel_shoes", "jade_pendant",
      "sachet",     "helm",       "armor",        "bow",          "ration", "wild_fruit",
      "sword",      "reed_arrow", "blade",        "fang",         "shed_antler",
      "crest_helm"};
  static constexpr std::string_view FALLBACK = "camp";

  explicit TrailScene(std::string name = "TrailScene");

  // Takes the key (the subject when the table has it, else "camp") and whether the icon shows.
  void setup(std::string_view subject, bool show_item = true);
  const std::string& key() const { return key_; }
  bool show_item() const { return show_item_; }
  // The key's row in the table.
  int index() const { return index_; }
  engine::Color ink() const { return INK[std::size_t(index_)]; }
  // A key's row, -1 for a key not in the table.
  static int index_of(std::string_view key);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  std::string key_ = std::string(FALLBACK);
  int index_ = index_of(FALLBACK);
  bool show_item_ = true;
};

// The colour `t` of the way from `a` to `b`.
engine::Color mix(engine::Color a, engine::Color b, float t);

}  // namespace vellmar
