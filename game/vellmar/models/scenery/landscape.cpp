// Landscape props: the dispatch from a prop kind to its builder. Any kind without a model of
// its own gets the stone well.
#include <string_view>

#include "game/vellmar/models/buildings/building_models.hpp"
#include "game/vellmar/models/foliage/foliage_mesh.hpp"
#include "game/vellmar/models/scenery/landscape_props.hpp"
#include "game/vellmar/models/scenery/rock_models.hpp"
#include "game/vellmar/models/scenery/ruin_models.hpp"
#include "game/vellmar/models/scenery/scenery_models.hpp"

namespace vellmar {

namespace {
using Plain = void (*)(VillageMesh&);
using Varied = void (*)(VillageMesh&, int);

// A kind whose builder takes no variant; landscape drops the variant for it.
struct PlainKind {
  std::string_view kind;
  Plain build;
};
// A kind whose builder takes the variant as an int. What it means is up to the builder:
// raider_camp reads it as the camp's tier.
struct VariedKind {
  std::string_view kind;
  Varied build;
};

constexpr PlainKind PLAIN[] = {
    {"cargo_boat", cargo_boat},
    {"trail_gate", props::trail_gate},
    {"mining_outpost", props::mining_outpost},
    {"rickshaw_cart", props::rickshaw_cart},
    {"weapon_rack", props::weapon_rack},
    {"supply_cart", props::supply_cart},
    {"scorched_sill", props::scorched_sill},
    {"seized_beams", props::seized_beams},
    {"trail_crate", props::trail_crate},
    {"trail_w", props::trail_wall},
    {"trail_f", props::trail_fence},
    {"trail_l", props::fallen_tree},
    {"cart", props::hand_cart},
    {"boat", props::rowing_boat},
    {"stump", props::stump},
    {"weed", foliage_mesh::tall_grass},
    {"inlet", props::inlet},
    {"reeds", props::reeds},
    {"wall", props::wall},
};
constexpr VariedKind VARIED[] = {
    {"ore_heap", props::ore_heap},
    {"raider_camp", raider_camp},
    {"trail_jar", props::trail_jar},
    {"bamboo_stump", foliage_mesh::bamboo_stump},
    {"giant_stump", foliage_mesh::giant_stump},
    {"bamboo", foliage_mesh::bamboo},
    {"tree", foliage_mesh::tree},
    {"giant_tree", foliage_mesh::giant_tree},
    {"bush", foliage_mesh::bush},
};
}  // namespace

// Kinds must match in full, and the first match wins. PLAIN is searched before VARIED, so a kind
// entered in both would lose its variant.
void landscape(VillageMesh& kit, std::string_view kind, int variant) {
  for (const PlainKind& k : PLAIN) {
    if (k.kind == kind) return k.build(kit);
  }
  for (const VariedKind& k : VARIED) {
    if (k.kind == kind) return k.build(kit, variant);
  }
  // These three share one builder, so the kind is passed on to tell them apart.
  if (kind == "mine_boulder" || kind == "outcrop" || kind == "rubble") {
    return rock_prop(kit, kind, variant);
  }
  // Both kinds build the same shelter; only the flag, true for trail_H, differs.
  if (kind == "trail_s" || kind == "trail_H") {
    return ruined_shelter(kit, variant, kind == "trail_H");
  }
  // A misspelt or empty kind also ends here: it raises no error and simply shows up as a well.
  props::well(kit);
}

}  // namespace vellmar
