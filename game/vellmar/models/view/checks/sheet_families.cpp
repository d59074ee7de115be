// The contact sheets' families: which models each sheet shows, and how its composed entries
// are built.
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/format.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/models/buildings/waterworks.hpp"
#include "game/vellmar/models/coast/fort_gate.hpp"
#include "game/vellmar/models/goods/canteen_dishes.hpp"
#include "game/vellmar/models/view/checks/sheet_entries.hpp"

namespace vellmar::view {

namespace {

constexpr std::string_view DISH = "dish:";  // a dish of that item on a table top
constexpr std::string_view LIVE = "live:";  // a machine mid-stroke with both chutes
constexpr std::string_view FORT = "gate:";  // the fort's gate complex at a level

// The sixteen dishes of the canteen, and an id the kitchen has no model for (the rice bowl).
constexpr const char* DISHES[] = {"steamed_rice",     "wheat_bun",    "millet_porridge",
                                  "tofu_stew",        "stir_greens",  "chive_cake",
                                  "braised_eggplant", "mustard_rice", "braised_carp",
                                  "sea_fish_pot",     "wild_fruit_soup", "bean_rice",
                                  "fish_soup",        "cold_cucumber", "vegetable_porridge",
                                  "ration",           "unknown_dish"};

// A square of the canteen's table top (its boards only, so the dishes are not hidden behind the
// table's body on the sheet) with the dish standing on it.
Mesh dish_on_table(std::string_view item) {
  VillageMesh kit;
  kit.start();
  kit.box(0.0f, 0.0f, 0.0f, 0.34f, 0.03f, 0.34f, VillageMesh::WOOD);
  for (const MeshSurface& s : canteen_dishes::mesh(item).surfaces)
    kit.append(s, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.03f, 0.0f)));
  return kit.commit();
}

// The machine on its frame with its moving part where the working stroke puts it: the pestle's
// lever tipped furthest (0.72 of its cycle), the wheel a quarter turn on; a pestle also gets its
// input and output chutes toward two chests a little behind it.
Mesh live_machine(std::string_view kind) {
  VillageMesh kit;
  kit.start();
  Waterworks::base(kit, kind);
  VillageMesh piece_kit;
  const Mesh piece = Waterworks::pieces(piece_kit, kind);
  const bool pestle = kind == "water_pestle";
  const glm::mat4 at =
      glm::rotate(glm::translate(glm::mat4(1.0f), Waterworks::pivot(kind)),
                  pestle ? float(Waterworks::lever_angle(0.72)) : 1.5707964f,
                  pestle ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
  for (const MeshSurface& s : piece.surfaces) kit.append(s, at);
  if (pestle) {
    const Mesh& board = Waterworks::board();
    for (int i = 0; i < 2; ++i) {
      const glm::vec3 chest{-1.1f, 0.0f, i == 0 ? -0.55f : 0.55f};
      for (const glm::mat4& plank : Waterworks::chute(i, chest))
        for (const MeshSurface& s : board.surfaces) kit.append(s, plank);
    }
  }
  return kit.commit();
}

// The gate complex of a fort level with all three device platforms, centred on its arch.
Mesh fort_gate(int level) {
  VillageMesh kit;
  kit.start();
  kit.origin = -Gate::GATE;
  Gate::build(kit, level, Defense::DEVICE_X);
  return kit.commit();
}

void add_levels(SheetFamily& f, std::initializer_list<std::pair<const char*, const char*>> kinds) {
  for (const auto& [kind, name] : kinds)
    for (int level = 1; level <= 3; ++level)
      f.entries.push_back({engine::format("%s %d", {name, level}), kind, level, 0});
}

std::vector<SheetFamily> make_families() {
  std::vector<SheetFamily> f;
  SheetFamily houses{"houses", "房屋 · houses by level", 6, 3.2f, {}};
  add_levels(houses, {{"home", "dwelling"}, {"smith", "smithy"}, {"market", "market quay"},
                      {"pasture", "pasture"}});
  houses.entries.push_back({"kiln", "kiln", 1, 0});
  houses.entries.push_back({"manor", "manor", 1, 0});
  houses.entries.push_back({"farm", "farm", 1, 0});
  f.push_back(houses);
  SheetFamily granary{"granary", "粮仓 · granary by level", 3, 3.0f, {}};
  for (int level = 1; level <= 3; ++level)
    granary.entries.push_back({engine::format("granary %d", {level}), "warehouse", level,
                               VillageMesh::GRANARY_VARIANT});
  f.push_back(granary);
  SheetFamily boat{"boat", "船与堤 · boat, embankments, well", 4, 3.0f, {}};
  boat.entries = {{"cargo boat", "cargo_boat", 1, 0},
                  {"stone embankment", "embankment", 1, 0},
                  {"timber pilings", "pilings", 1, 0},
                  {"well", "well", 1, 0}};
  f.push_back(boat);

  // Landscape props, one of each kind (a varied kind at its first variant).
  SheetFamily props{"props", "野外器物 · landscape props", 6, 2.4f, {}};
  for (const char* kind :
       {"trail_gate", "mining_outpost", "rickshaw_cart", "weapon_rack", "supply_cart",
        "scorched_sill", "seized_beams", "trail_crate", "trail_w", "trail_f", "trail_l", "cart",
        "boat", "stump", "inlet", "reeds", "wall", "ore_heap", "trail_jar", "bridge", "arch",
        "locker", "ruin"})
    props.entries.push_back({kind, kind, 1, 0});
  f.push_back(props);
  SheetFamily camps{"camps", "匪营 · raider camps by tier", 5, 4.0f, {}};
  for (int tier = 0; tier <= 4; ++tier)
    camps.entries.push_back({engine::format("camp %d", {tier}), "raider_camp", 1, tier});
  f.push_back(camps);
  // The ruined shelters: biome (variant mod 6) across, silhouette (variant / 6) down.
  for (const auto& [kind, name] : {std::pair{"trail_s", "small"}, std::pair{"trail_H", "large"}}) {
    const float pitch = std::string_view(kind) == "trail_H" ? 6.4f : 4.0f;
    SheetFamily s{engine::format("shelters_%s", {name}),
                  engine::format("废屋 · %s shelters, biome across, silhouette down", {name}), 6,
                  pitch, {}};
    for (int silhouette = 0; silhouette < 3; ++silhouette)
      for (int biome = 0; biome < 6; ++biome)
        s.entries.push_back({engine::format("b%d s%d", {biome, silhouette}), kind, 1,
                             biome + 6 * silhouette});
    f.push_back(s);
  }
  SheetFamily rocks{"rocks", "岩石与矿脉 · rocks, boulders, rubble, lodes", 6, 2.2f, {}};
  for (int shape = 0; shape < 6; ++shape)
    rocks.entries.push_back({engine::format("outcrop %d", {shape}), "outcrop", 1, shape});
  for (int biome = 0; biome < 6; ++biome)
    rocks.entries.push_back(
        {engine::format("boulder b%d", {biome}), "mine_boulder", 1, 6 * biome});
  rocks.entries.push_back({"rubble", "rubble", 1, 0});
  for (const char* mineral : {"ore", "copper_ore", "tin_ore", "magnetite"})
    rocks.entries.push_back({mineral, engine::format("lode_%s", {mineral}), 1, 0});
  f.push_back(rocks);
  SheetFamily trees{"trees", "树与灌木 · trees and bushes", 7, 2.2f, {}};
  for (int v : {0, 1, 2, 3, 4, 5, 10, 11, 12})
    trees.entries.push_back({engine::format("tree %d", {v}), "tree", 1, v});
  for (int v : {0, 1, 2, 3, 4, 10, 11})
    trees.entries.push_back({engine::format("bush %d", {v}), "bush", 1, v});
  f.push_back(trees);
  SheetFamily giants{"giants", "古树与竹 · giant trees, bamboo, giant stumps", 5, 3.0f, {}};
  for (int v = 0; v < 2; ++v) {
    giants.entries.push_back({engine::format("giant %d", {v}), "giant_tree", 1, v});
    giants.entries.push_back({engine::format("giant stump %d", {v}), "giant_stump", 1, v});
  }
  for (int v = 0; v <= 4; ++v)
    giants.entries.push_back({engine::format("bamboo %d", {v}), "bamboo", 1, v});
  f.push_back(giants);
  // The small things of the woods, at their own scale: bamboo stumps and tall grass (the grass
  // in the ground-cover material it is drawn with in the village).
  SheetFamily small{"undergrowth", "竹桩与草 · bamboo stumps and tall grass", 6, 0.9f, {}};
  small.shadows = false;  // ankle-high: their shadows are too short for the probe to find
  for (int v = 0; v <= 4; ++v)
    small.entries.push_back({engine::format("bamboo stump %d", {v}), "bamboo_stump", 1, v});
  small.entries.push_back({"tall grass", "weed", 1, 0});
  f.push_back(small);

  // Work buildings by level.
  SheetFamily work{"workshops", "作坊 · work buildings by level", 6, 3.2f, {}};
  add_levels(work, {{"armory", "armory"}, {"warehouse", "warehouse"}, {"workshop", "workshop"},
                    {"timber", "timber yard"}, {"freight", "freight"}, {"weaver", "weaver"}});
  f.push_back(work);
  SheetFamily yards{"yards", "医馆与石场 · clinic, quarry, mine, academy", 6, 3.2f, {}};
  add_levels(yards, {{"clinic", "clinic"}, {"quarry", "quarry"}, {"mine", "mine"}});
  yards.entries.push_back({"academy", "academy", 1, 0});
  f.push_back(yards);
  SheetFamily dining{"dining", "食堂客栈 · canteen, restaurant, inn", 3, 3.6f, {}};
  add_levels(dining, {{"canteen", "canteen"}, {"restaurant", "restaurant"}, {"inn", "inn"}});
  f.push_back(dining);
  SheetFamily machines{"machines", "水碓水车 · water machines", 3, 1.8f, {}};
  for (const char* kind : {"water_pestle", "irrigator"}) {
    machines.entries.push_back({engine::format("%s -1", {kind}), kind, 1, -1});
    machines.entries.push_back({engine::format("%s 0", {kind}), kind, 1, 0});
    machines.entries.push_back({engine::format("%s live", {kind}), std::string(LIVE) + kind});
  }
  f.push_back(machines);
  SheetFamily dishes{"dishes", "菜肴 · canteen dishes", 6, 0.55f, {}};
  dishes.shadows = false;  // a bowl on a board casts a sliver
  for (const char* item : DISHES) dishes.entries.push_back({item, std::string(DISH) + item});
  f.push_back(dishes);
  for (int level = 1; level <= 3; ++level) {
    SheetFamily fort{engine::format("gate%d", {level}),
                     engine::format("海防城门 · the fort gate, level %d", {level}), 1, 9.0f, {}};
    // A spread of walls and buildings: its box's edge lies far from any one shadow.
    fort.shadows = false;
    fort.entries.push_back({engine::format("gate %d", {level}), std::string(FORT) + char('0' + level)});
    f.push_back(fort);
  }
  return f;
}

}  // namespace

Mesh make_entry(const SheetEntry& e) {
  if (e.kind == "embankment") return VillageMesh::make_embankment(1.0f, 1.0f, false);
  if (e.kind == "pilings") return VillageMesh::make_embankment(1.0f, 1.0f, true);
  if (e.kind.starts_with(DISH)) return dish_on_table(std::string_view(e.kind).substr(DISH.size()));
  if (e.kind.starts_with(FORT)) return fort_gate(e.kind.back() - '0');
  if (e.kind.starts_with(LIVE)) return live_machine(std::string_view(e.kind).substr(LIVE.size()));
  return VillageMesh::make(e.kind, e.level, e.variant);
}

const std::vector<SheetFamily>& sheet_families() {
  static const std::vector<SheetFamily> families = make_families();
  return families;
}

const SheetFamily* sheet_family(const std::string& name) {
  for (const SheetFamily& f : sheet_families())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace vellmar::view
