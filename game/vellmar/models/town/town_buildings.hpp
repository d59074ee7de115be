// The market town's large pieces over the frontage kit: the house of every building plot (a home,
// a shop or a civic building in one of three variants), the market stall, the stone well, the
// east gate and the town wall; and the whole town's houses in one mesh for the regional map.
#pragma once

#include <array>
#include <string_view>

#include "game/vellmar/models/town/town_frontage.hpp"

namespace vellmar {

struct PlotRecord;
class TownFootprint;
class TownLayout;

class TownBuildings : public TownFrontage {
 public:
  // A shop's wall height and its roof's rise per unit of hall depth.
  struct ShopRoof {
    std::string_view trade;
    float eave, rise;
  };
  static constexpr std::array<ShopRoof, 8> SHOP_ROOFS = {{{"timber", 1.29f, 0.24f},
                                                          {"smith", 1.07f, 0.19f},
                                                          {"fish", 0.96f, 0.16f},
                                                          {"cloth", 1.72f, 0.21f},
                                                          {"pottery", 1.15f, 0.2f},
                                                          {"seeds", 1.08f, 0.26f},
                                                          {"food", 1.65f, 0.21f},
                                                          {"goods", 1.71f, 0.28f}}};
  // The roof tiles of a shop or a civic building; the first home roof for any other id.
  static glm::vec4 roof_ink(std::string_view id);
  // A home's roof tiles by its variant.
  static const std::array<glm::vec4, 3> HOME_ROOFS;
  // The packaged folder of the pre-baked house meshes, each named by its plot id.
  static constexpr std::string_view HOUSE_DIR = "assets/vellmar/town_houses/";

  enum class Gable { STEPPED, ARCHED, PLAIN };
  // How a plot's house is dressed: what `street_house` draws from.
  struct HouseLook {
    enum class Use { HOME, SHOP, CIVIC } use = Use::HOME;
    int variant = 0;
    bool two_storeys = false;
    float W = 0, D = 0;  // the hall's width and depth
    float H = 0, R = 0;  // wall height and roof rise
    glm::vec4 roof{1.0f}, wall{1.0f};
    float glow = 0.45f;
    bool brackets = false;
    float awning_width = 0;
    glm::vec4 awning{1.0f};
    bool canvas = false;  // the awning is striped cloth
    Gable gable = Gable::PLAIN;
    bool finial = false;
    // The facade line, measured from the hall's centre toward the street.
    float facade() const { return D / 2.0f - 0.32f; }
  };

  // The style variant of a plot: a home by the last two digits of its id, mod 3; any other plot
  // by the stable hash of its id, mod 3.
  static int house_variant(const PlotRecord& plot);
  static HouseLook house_look(const TownFootprint& footprint, const PlotRecord& plot, int variant);
  // Where a shop's sign hangs, (x, z) in the footprint's frame: beside the building, its beam
  // reaching back toward the house.
  static glm::vec2 sign_mount(const TownFootprint& footprint, const PlotRecord& plot);

  // The procedural house of a plot in the footprint's frame (origin at its centre, ground at
  // y = 0, +z toward the street).
  Mesh street_house(const TownFootprint& footprint, const PlotRecord& plot, int variant);
  // A market stall of one of the eight trades, 2.08 wide, its counter toward +z.
  Mesh market_stall(std::string_view trade);
  Mesh stone_well();
  // The east gate tower; its passage runs along z.
  Mesh east_gate();
  // One straight piece of town wall along x, centred, merlons on its +z face.
  Mesh wall_segment(double length, bool start_pier, bool end_pier, bool merlons);
  // How many merlons a wall piece of that length carries (none under 0.5).
  static int merlon_count(double length);

  // --- The drawing steps of a house, in the hall's frame (they add to the begun surface) -----
  // The stepped, arched or plain ends of the roof, with the finials.
  void gable_silhouette(const HouseLook& look);
  // The slatted or boarded gable ends of the timber merchant, the fishmonger, the seed shop
  // and the general store.
  void working_gable(std::string_view trade, const HouseLook& look);
  // The upper storey's front of the draper, the general store and the eating house.
  void upper_shopfront(std::string_view trade, const HouseLook& look);
  // The open pavilion in front of the hall (a registration desk) or the clinic (herb drying),
  // w x d in its own frame.
  void civic_bay(std::string_view id, float w, float d, const HouseLook& look);
  // The open work shed in front of a shop's hall; `trade` is the shop's, or "kitchen" or
  // "dining" for the eating house's two wings.
  void work_bay(std::string_view trade, float w, float d, const HouseLook& look);
  // A home's side wing w x d in its own frame.
  void home_wing(float w, float d, const HouseLook& look);
};

// Every building plot's procedural house in one mesh, in town coordinates (x east, z south):
// each standing behind its door and turned toward its street.
Mesh town_houses(const TownLayout& town);

}  // namespace vellmar
