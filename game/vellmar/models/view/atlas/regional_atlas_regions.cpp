// The regional atlas's three regions: the market town with its plots, bridges, market, gate,
// mine camp, walls and groves; the village with its buildings; the coast with its fort.
#include <cmath>
#include <numbers>

#include "engine/core/hash.hpp"
#include "engine/core/steady_math.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/coast/coastal_landscape.hpp"
#include "game/vellmar/models/town/town_buildings.hpp"
#include "game/vellmar/models/view/atlas/regional_atlas.hpp"
#include "game/vellmar/models/view/atlas/town_meshes.hpp"
#include "game/vellmar/models/view/coast/coast_view.hpp"
#include "game/vellmar/models/view/coast/coastal_fort.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"
#include "game/vellmar/town/town_plan.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar::view {

namespace {

// Fills the three regions with ground, models and labels. Each method works in its region's own
// cells and leaves place and scale to the region's node. It samples the ground from the layout or
// the running village, puts meshes under the region and pins the places by name. A pin can carry a
// map point apart from its label, so a label may stand over a building while the map point is its
// door or lot. The methods need the regions placed and, for the town, `town_` set.
constexpr float PI = std::numbers::pi_v<float>;

engine::Vec2 v2(MapPoint p) { return {float(p.x), float(p.y)}; }
engine::Vec2 v2(Cell c) { return {float(c.x), float(c.y)}; }

// The scale is multiplied on the right, so it acts along the node's own axes and leaves its place
// alone. Calls add up: scaling by 2 twice gives 4. An id without a node does nothing.
void scale_node(engine::World& w, engine::NodeId id, engine::Vec3 s) {
  if (engine::Node3D* n = w.node(id)) {
    n->transform = engine::multiply(n->transform, engine::compose({}, engine::Mat4{}, s));
  }
}

}  // namespace

void RegionalAtlas::add_city() {
  const TownLayout& town = *town_;
  ground(city, {0, 0}, TownLayout::SIZE,
         [&](Cell c) { return town.ground[std::size_t(town.index(c))]; });
  const Mesh houses = atlas_city_houses(town);
  // The miniature's pieces come from the town's own building kit, each standing on y = 0.
  TownBuildings kit;
  // One mesh serves the yard's well and the market's. `batch_scenery` compares meshes by address,
  // so shared meshes are what lets repeats merge.
  const auto well = materials_.mesh(kit.stone_well());
  // The houses are one mesh already in town coordinates, hence the origin. It has no surfaces when
  // no plot has a building.
  if (!houses.surfaces.empty()) put(city, materials_.mesh(houses), {0.0f, 0.0f});
  pin(city, engine::tr("PIN_WENZHOU"), {34.0f, 1.0f}, true);
  for (const PlotRecord& p : town.plots) {
    engine::Vec2 at;
    if (!p.kind.empty()) {
      const Cell out = TownLayout::OUTWARD(p.side);
      // The same set-back as the house models use, so the label stands over the building's middle.
      // A door at (10, 20) facing (0, 1) with a depth of 4 gives 2.64 inward and the label at (10,
      // 17.36).
      const double inward = 0.64 + TownFootprint(p).total_depth() / 2.0;
      at = {float(p.door.x - out.x * inward), float(p.door.y - out.y * inward)};
    } else {
      // A plot without a building is labelled at the middle of its area: from 10 with a width of
      // 5, that is 12.5.
      at = {float(p.area.position.x + p.area.size.x / 2.0), float(p.area.position.y + p.area.size.y / 2.0)};
      if (p.id == "yard") put(city, well, {float(p.door.x) + 0.1f, float(p.door.y) - 1.12f});
      // The ferry waits on the water below the landing's steps.
      if (p.id == "landing") {
        const int row = p.door.y + 2;
        put(city, kit_mesh("cargo_boat"),
            {float(TownLayout::river_span(row).first) + 0.7f, float(row)});
      }
    }
    // The label floats 1.4 up over the middle, while the map point is the door.
    pin(city, TownLayout::plot_title(p.id), at, false, 1.4f, "", v2(p.door));
  }
  for (const CellRect& span : town.bridges) {
    const bool arch = span.position.y == TownPlan::ARCH_ROW;
    const engine::Vec2 at{float(span.position.x) + 1.5f, float(span.position.y) + 1.0f};
    // The span's width in cells goes in as the variant, so bridges of different widths ask for
    // different meshes.
    const engine::NodeId n = put(city, kit_mesh(arch ? "arch" : "bridge", 1, span.size.x), at);
    // Stretches the deck along z alone; the span's length across the river came with the mesh.
    scale_node(world, n, {1.0f, 1.0f, 3.0f});
    pin(city, engine::tr(arch ? "PIN_HUIXIU_BRIDGE" : "PIN_NORTH_BRIDGE"), at, false, 0.5f,
        arch ? "arch" : "bridge");
  }
  static const char* const TRADES[] = {"fish", "seeds", "cloth", "pottery"};
  std::shared_ptr<engine::Mesh> stalls[4];
  for (int t = 0; t < 4; ++t) stalls[t] = materials_.mesh(kit.market_stall(TRADES[t]));
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 4; ++i) {
      const engine::Vec2 at{float(TownLayout::STALL_ORIGIN.x + i * TownLayout::STALL_SPACING.x),
                            float(TownLayout::STALL_ORIGIN.y + row * TownLayout::STALL_SPACING.y)};
      // The second row is shifted by two trades and turned half round: fish, seeds, cloth, pottery
      // stand opposite cloth, pottery, fish, seeds, so no stall faces its own trade.
      put(city, stalls[(i + 2 * row) % 4], at, row == 1 ? PI : 0.0f);
    }
  }
  put(city, materials_.mesh(kit.notice_pavilion()), v2(TownLayout::NOTICE_BOARD));
  put(city, well, v2(TownLayout::MARKET_WELL));
  pin(city, engine::tr("COMMISSION_BOARD"), v2(TownLayout::NOTICE_BOARD));
  pin(city, engine::tr("PIN_MARKET_WELL"), v2(TownLayout::MARKET_WELL));
  pin(city, engine::tr("PIN_GRAIN_STALL"), v2(TownLayout::GRAIN_STALL));
  put(city, materials_.mesh(kit.east_gate()), {78.0f, 44.0f}, PI / 2.0f);
  pin(city, engine::tr("PIN_ZHENHAI_GATE"), {78.0f, 44.0f});
  // The mine camp.
  scale_node(world, put(city, kit_mesh("home"), v2(TownLayout::HUNTER_LODGE)), {2, 2, 2});
  scale_node(world, put(city, kit_mesh("trail_gate"), v2(TownLayout::MINE_MOUTH)), {1.7f, 1.7f, 1.7f});
  for (const TownLayout::CampProp& prop : TownLayout::CAMP_PROPS) {
    const float s = float(prop.scale);
    scale_node(world, put(city, kit_mesh(prop.kind, 1, prop.style), v2(prop.point)), {s, s, s});
  }
  pin(city, engine::tr("PIN_DONGSHAN_MINE"), v2(TownLayout::MINE_MOUTH), true);
  pin(city, engine::tr("PIN_HUNTER_LODGE"), v2(TownLayout::HUNTER_LODGE));
  // The town wall: each run whole, with merlons and without piers.
  for (const TownLayout::WallRun& run : TownLayout::WALL_RUNS) {
    // Runs must follow x or z, since the turn below is either none or a quarter. A run from (0, 0)
    // to (12, 0) gives a length of 12 and a middle of (6, 0).
    const double length = std::hypot(run.x2 - run.x1, run.y2 - run.y1);
    const engine::Vec2 mid{float(run.x1 + run.x2) / 2.0f, float(run.y1 + run.y2) / 2.0f};
    put(city, materials_.mesh(kit.wall_segment(length, false, false, true)), mid,
        run.y1 == run.y2 ? 0.0f : PI / 2.0f);
  }
  // Groves: nine trees a patch where the ground lets one stand.
  for (std::size_t patch = 0; patch < TownLayout::GROVES.size(); ++patch) {
    const TownLayout::Grove& g = TownLayout::GROVES[patch];
    for (int i = 0; i < 9; ++i) {
      // Hashes patch, tree and axis instead of drawing random numbers, so each tree keeps its cell
      // from build to build whatever happens to the others. The result runs from 0 to size - 1, so
      // a grove's sides must be above 0. Reordering the groves moves their trees.
      const auto pick = [&](int axis, int size) {
        const auto h = engine::stable_hash(engine::Value::array({int(patch), i, axis}));
        return int(h % std::uint64_t(size));
      };
      const Cell cell{g.x + pick(1, g.a), g.y + pick(2, g.b)};
      // A refused tree is not tried elsewhere, so a patch may hold fewer than nine.
      if (!town.passable(cell) || town.occupied.contains(cell)) continue;
      put(city, kit_mesh("tree", 1, i % 4), {float(cell.x), float(cell.y)});
    }
  }
}

void RegionalAtlas::add_village() {
  const Village* v = sources_.village;
  // Covers x from -4 to 31. A cell without an index in the land, or any cell when no village was
  // given, takes the base ground.
  ground(village, {-4, 0}, {36, 48}, [&](Cell c) {
    const int i = Land::index(c);
    if (v && i >= 0) return v->land.ground[std::size_t(i)];
    return Land::base_ground(c);
  });
  // Added directly instead of through `put`, because each model brings its own full transform and
  // material. The transforms are read as village coordinates, since the region is the parent.
  for (const Model& m : sources_.village_models) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.parent = village;
    n.mesh = m.mesh;
    n.transform = m.transform;
    n.material_override = m.material_override;
    world.add(std::move(n));
  }
  pin(village, engine::tr("PIN_VELLMAR"), {10.0f, 1.0f}, true);
  if (v) {
    for (const auto& [key, record] : v->houses.items()) {
      // The keys are site numbers written as text; `stoi` throws on a key that does not start with
      // a number.
      const int site = std::stoi(key);
      const std::string kind = engine::get_text(record, "kind");
      const MapPoint lot = Land::lot_point(site);
      engine::Vec2 at = v2(lot);
      // Sites below CELL_COUNT are whole cells and may cover several: a 2 by 2 building at (5, 6)
      // is labelled at (5.5, 6.5), and a single cell stays put. Higher sites are quarter lots,
      // whose lot point is used as it is.
      if (site < Land::CELL_COUNT) {
        const Extent size = v->lot_size(site, kind);
        at = {at.x + float(size.w - 1) / 2.0f, at.y + float(size.h - 1) / 2.0f};
      }
      if (kind == "farm") {
        // Just under a cell, or just under half a cell on a quarter lot.
        const float side = site < Land::CELL_COUNT ? 0.9f : 0.47f;
        VillageMesh kit;
        kit.start();
        kit.box(0, 0, 0, side, 0.04f, side, color_hex("a1825d"));
        put(village, materials_.mesh(kit.commit()), at);
      }
      std::string title = kind;
      // A mine has its own label, other kinds take the catalogue's title, and a kind the catalogue
      // lacks shows its raw name.
      if (kind == "mine") {
        title = engine::tr("PIN_VILLAGE_MINE");
      } else if (const auto it = Catalog::BUILD().find(kind); it != Catalog::BUILD().end()) {
        title = it->second.title;
      }
      pin(village, title, at, false, 0.5f, kind, v2(lot));
    }
  }
  pin(village, engine::tr("PIN_TOWN_ROAD"), {-3.0f, 7.5f});
}

void RegionalAtlas::add_coast() {
  const double s = COAST_ROWS + 1.2;
  // With s = 10.2 the two waves move the water line by at most 0.57. Row 9 is therefore dry
  // everywhere and row 11 is water everywhere, while row 10 depends on x. Water is tested first,
  // or the beach rule for rows from 7 on would cover the sea.
  ground(coast, {-22, -41}, {52, 83}, [&](Cell c) {
    const double x = c.x, y = c.y;
    if (y > s + 0.35 * engine::steady_sin(0.74 * x) + 0.22 * engine::steady_cos(1.32 * x))
      return int(Land::WATER);
    if (y >= 7 || std::fabs(x - Coast::path_x(y)) < 1.05) return int(Land::EARTH);
    return int(Land::GRASS);
  });
  CoastScenery scenery;
  scenery.plant_woods(world, materials_, coast);
  Fort::populate_fort(world, materials_, coast, nullptr, int(sources_.fort_level));
  pin(coast, engine::tr("PIN_DIZUVEZID_FORT"), {4.0f, -10.0f}, true);
  pin(coast, engine::tr("PIN_COAST_ROAD"), {float(Coast::path_x(-24.0)), -24.0f});
  pin(coast, engine::tr("PIN_FORT_GATE"), {3.5f, -4.55f});
  // The label stands on the shore line at 10.2, while its map point, 9.9, lies a little inland.
  pin(coast, engine::tr("PIN_FORT_SHORE"), {3.5f, float(s)}, false, 0.5f, "",
      engine::Vec2{3.5f, float(COAST_ROWS + 0.9)});
}

}  // namespace vellmar::view
