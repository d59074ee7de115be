// The places of the regional map a player taps, for a test script to aim at by name while the
// map shows (the book's map page or the full-screen map): "Place_<name>" at the centre of the
// place's label. The atlas labels its places with translated titles only, so the name is the
// title's key without its "PIN_" ("Place_dongshan_mine", "Place_town_road"), and a village
// building's is its kind and lot ("Place_farm_12_7"), the same in every language.
#include "game/app/checkpoint_places.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/translation.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/map/atlas_labels.hpp"
#include "game/vellmar/ui/map/settlement_map.hpp"

namespace game {

namespace {

// The keys of the atlas's named places.
constexpr std::array<std::string_view, 16> PLACE_KEYS = {
    "PIN_WENZHOU",      "PIN_DONGSHAN_MINE", "PIN_HUNTER_LODGE",   "PIN_ZHENHAI_GATE",
    "PIN_MARKET_WELL",  "PIN_GRAIN_STALL",   "COMMISSION_BOARD",   "PIN_HUIXIU_BRIDGE",
    "PIN_NORTH_BRIDGE", "PIN_VELLMAR",       "PIN_TOWN_ROAD",      "PIN_VILLAGE_MINE",
    "PIN_DIZUVEZID_FORT", "PIN_COAST_ROAD",  "PIN_FORT_GATE",      "PIN_FORT_SHORE"};

std::string place_name(const vellmar::AtlasPlaceRecord& place) {
  if (place.region == "village" && !place.kind.empty())
    return place.kind + "_" + std::to_string(std::lround(place.map_point.x)) + "_" +
           std::to_string(std::lround(place.map_point.y));
  for (std::string_view key : PLACE_KEYS) {
    if (engine::tr(std::string(key)) != place.title) continue;
    std::string name(key.substr(key.rfind("PIN_", 0) == 0 ? 4 : 0));
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }
  return {};
}

}  // namespace

void collect_map(const engine::ui::Gui& gui, vellmar::VillageScene& scene,
                 std::vector<engine::CheckpointRecord::Target>& out) {
  for (vellmar::SettlementMap* map :
       {scene.map_page, dynamic_cast<vellmar::SettlementMap*>(scene.atlas_overlay)}) {
    // A map still behind its fan takes no pick.
    if (!map || !map->is_visible_in_tree() || !map->built() || !map->labels || !map->fan ||
        map->fan->visible())
      continue;
    const vellmar::AtlasLabels& labels = *map->labels;
    for (const vellmar::LabelHitRecord& hit : labels.hit_labels()) {
      const std::string name = place_name(hit.place);
      if (name.empty()) continue;
      const engine::ui::vec2 centre = hit.rect.position + hit.rect.size * 0.5f;
      // The map picks the first label under a point (in its own space, which the labels share):
      // one hidden under another is not reached.
      if (labels.place_at(centre) != &hit.place) continue;
      const engine::ui::vec2 at = window_point(gui, *map, centre);
      if (on_window(gui, at, *map)) out.push_back({"Place_" + name, at});
    }
  }
}

}  // namespace game
