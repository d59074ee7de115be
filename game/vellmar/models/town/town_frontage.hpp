// The market town's small architecture over the village mesh kit: the town palette, each trade's
// ink and carved sign outline, the door frames and wares in front of buildings, the work yards
// behind them, the market's pavilion, planters, banners and crates, the well court's pieces, the
// river kerb and landing, bollards, courtyard gates, walls and props, and the street lantern.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

#include "game/vellmar/models/kit/village_mesh.hpp"

namespace vellmar {

// Every piece is built in its own frame: x across its front, y up, +z toward the street. A piece
// builder starts a fresh surface and returns a one-surface mesh drawn with the architecture
// material; the small drawing operations add to the surface begun by the caller, offset by
// `origin`. Nothing here reads `rng`, so the same call always gives the same mesh.
class TownFrontage : public VillageMesh {
 public:
  static const glm::vec4 EARTHENWARE;  // pots, jars, the pottery trade
  static const glm::vec4 INDIGO;       // indigo cloth, the fish trade
  static const glm::vec4 MADDER;       // madder cloth, banners, the cloth trade
  static const glm::vec4 RICE_STRAW;   // baskets, labels, ropes

  // The eight trades, the shop plots of the town.
  static constexpr std::array<std::string_view, 8> TRADES = {
      "seeds", "fish", "cloth", "smith", "food", "pottery", "timber", "goods"};
  // The colour of a trade (the shop ink); plaster grey for an id that is not a trade.
  static glm::vec4 shop_ink(std::string_view trade);
  // The outline of a trade's hanging sign, a closed polygon in tenths of a unit (x right, y up);
  // empty for an id that is not a trade.
  static const std::vector<glm::vec2>& carving(std::string_view trade);
  static bool is_trade(std::string_view id);

  // --- Small drawing operations --------------------------------------------------------------
  // The door frame of a frontage: two posts 0.54 apart, a lintel and a threshold mat.
  void jambs();
  // A plank counter w x d, its top at height h, on two end boards.
  void counter(float x, float z, float w, float d, float h);
  // A jar of four nine-sided rings (foot, belly, neck, mouth) standing on `at`; bowls, baskets and
  // steamers are jars of other proportions.
  void jar(glm::vec3 at, float r, float h, glm::vec4 color);
  // One lying fish; `index` lightens its scales.
  void fish_at(glm::vec3 at, int index);
  // The hanging carved sign of a trade with its beam at the current origin; `side` -1 or +1 is
  // the way the beam runs back toward the building.
  void trade_board(std::string_view kind, float side);
  // The same sign cut from an outline of one's own (tenths of a unit, either winding).
  void trade_board(std::string_view kind, float side, const std::vector<glm::vec2>& outline);

  // --- Piece builders ------------------------------------------------------------------------
  // The door frame, plus the trade's wares for a shop (any other id gets the frame alone).
  Mesh frontage(std::string_view kind);
  // The work yard of "food", "cloth", "pottery" or "timber"; a mesh without surfaces otherwise.
  Mesh yard(std::string_view kind);
  // The two red plaques hung on both faces of the notice pavilion's board.
  Mesh weekly_plaques();
  Mesh notice_pavilion();
  Mesh tree_planter();
  Mesh market_banner(glm::vec4 dye);
  // A crate with a basket: greens and a sack for an even variant, jars for an odd one; the
  // crate's shade cycles over three values.
  Mesh stall_crates(int variant = 0);
  Mesh well_apron();
  Mesh water_yoke();
  Mesh wash_trough();
  // One piece of river kerb from p0 to p1 (points with their own heights), each end moved
  // sideways along its own horizontal unit normal (x, z); end faces where capped, no bottom.
  Mesh embankment_segment(glm::vec3 p0, glm::vec2 n0, glm::vec3 p1, glm::vec2 n1, bool cap_start,
                          bool cap_end);
  Mesh landing_quay();
  Mesh bridge_bollard();
  Mesh courtyard_gate();
  Mesh courtyard_wall(float length);
  // A stone bench for "bench", a water vat for any other kind.
  Mesh courtyard_prop(std::string_view kind);
  Mesh street_lantern();

 protected:
  // Starts a piece: a fresh surface at a zero origin.
  void begin_piece();
  // A quad wound so that it faces `outward`.
  void facing_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward,
                   glm::vec4 color);
  // A cloth hanging w wide and `thick` through, from `bottom` up to `top`, with a band of its
  // colour lightened by `band_light`, `band_h` tall and `band_d` deep, `band_at` above its hem.
  void hanging_cloth(float x, float z, float w, float thick, float bottom, float top,
                     glm::vec4 color, float band_at, float band_h, float band_d, float band_light);
};

}  // namespace vellmar
