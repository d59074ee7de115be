// TownRoom: the interior's furnishing, its bedrooms and where the player may stand.
#include "game/vellmar/town/stage/town_room.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string_view>

#include "game/vellmar/models/town/town_frontage.hpp"
#include "game/vellmar/models/village_view/world_paints.hpp"
#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {
namespace {

using glm::vec3;
using glm::vec4;

constexpr double QUARTER_TURN = std::numbers::pi / 2.0;
// Planks are laid 0.27 apart and cut 0.268 wide, which leaves a 0.002 seam between neighbours.
constexpr float PLANK_PITCH = 0.27f, PLANK_WIDTH = 0.268f;
constexpr float WALL_THICK = 0.07f;
constexpr double DOOR_GAP = 0.39;  // half the opening a bedroom door fills
constexpr double PARTITION_STEP = 0.26;
constexpr double RECESS = 0.4;
const vec4 MAT_GREEN = color_hex("608574");
const vec4 TEAPOT = color_hex("876049");
const vec4 BOWL = color_hex("997052");
const vec4 BOLT = color_hex("516f7c");
const vec4 TALL_JAR = color_hex("677e6e");
const std::array<vec4, 4> GLAZES = {color_hex("688b7e"), color_hex("b47b58"), color_hex("c5b798"),
                                    color_hex("695247")};
const std::array<vec4, 3> QUILTS = {color_hex("638380"), color_hex("9a6962"), color_hex("a48b62")};
const std::array<vec4, 3> SIDE_GLAZES = {color_hex("925a41"), color_hex("648478"),
                                         color_hex("b58b61")};

// The first code point of UTF-8 text; 0 for empty text, a malformed lead byte as itself.
std::uint32_t first_code_point(std::string_view s) {
  if (s.empty()) return 0;
  const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[i])); };
  const std::uint32_t b0 = byte(0);
  const std::size_t n = b0 < 0x80           ? 1
                        : (b0 >> 5) == 0x6  ? 2
                        : (b0 >> 4) == 0xE  ? 3
                        : (b0 >> 3) == 0x1E ? 4
                                            : 0;
  // An ASCII byte, a stray continuation byte (n is 0) and a sequence cut short by the end of the
  // text all give the lead byte itself, so the loop below never reads past the end.
  if (n <= 1 || n > s.size()) return b0;
  // The mask keeps the lead byte's payload bits, and each following byte adds six more. For E4 B9
  // A6, n is 3 and the mask 0x0F: 0x4, then 0x139, then 0x4E66.
  std::uint32_t cp = b0 & (0x7Fu >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return b0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

MapRect centred(MapPoint c, double w, double d) { return {{c.x - w / 2.0, c.y - d / 2.0}, {w, d}}; }

// All four edges count as inside, so a point on the seam of two touching floor parts is held by
// both and accepts() finds no gap there.
bool holds(const MapRect& r, MapPoint p) {
  return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
}

MapRect hull(const MapRect& a, const MapRect& b) {
  const double x0 = std::min(a.left(), b.left()), y0 = std::min(a.top(), b.top());
  const double x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool is_any(std::string_view id, std::initializer_list<std::string_view> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The drawing of one interior, in the kit's frame: x across, y up, z = room y.
struct Builder {
  // Shapes collect in the kit until furnish() commits it. Of the drawing methods here only
  // hearth() also adds to the room's furniture; for the rest the caller must add the rectangle
  // that blocks walking.
  TownFrontage& kit;
  TownRoom& room;

  // x and z are the slab's middle but y is its underside: floor planks drawn at -0.1 with height
  // 0.1 end exactly at floor level 0.
  void slab(double x, double y, double z, double w, double h, double d, vec4 c) {
    kit.box(float(x), float(y), float(z), float(w), float(h), float(d), c);
  }

  // A plaster slab from a to b (along x or along y) with its timber cap and end posts.
  void wall(MapPoint a, MapPoint b, double h) {
    // The sum of both distances is the true length only for a wall parallel to an axis, which is
    // all this method draws. The order of a and b makes no difference.
    const double len = std::abs(b.x - a.x) + std::abs(b.y - a.y);
    if (len <= 0.0) return;
    const bool along_x = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
    const MapPoint m{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    const double w = along_x ? len : WALL_THICK, d = along_x ? WALL_THICK : len;
    const double cw = along_x ? len : WALL_THICK + 0.022, cd = along_x ? WALL_THICK + 0.022 : len;
    slab(m.x, 0.0, m.y, w, h, d, VillageMesh::PLASTER);
    slab(m.x, h, m.y, cw, 0.055, cd, VillageMesh::TIMBER);
    // The posts end 0.01 above the cap, which is 0.055 thick, and are wider than it, so they cover
    // its ends and the corners where two walls meet.
    for (const MapPoint p : {a, b})
      slab(p.x, 0.0, p.y, 0.095, h + 0.065, 0.095, VillageMesh::TIMBER);
  }

  // A table top w by d at height 0.28 on four legs; the caller adds its furniture rectangle.
  void table(MapPoint c, double w, double d) {
    slab(c.x, 0.23, c.y, w, 0.05, d, VillageMesh::WOOD);
    // Leg centres sit in from the edge by a 0.055 overhang and half the 0.07 leg. A top 0.87 wide
    // gives 0.435 - 0.09 = 0.345 to each side of the middle.
    const double ix = w / 2.0 - 0.055 - 0.035, iz = d / 2.0 - 0.055 - 0.035;
    for (const double sx : {-1.0, 1.0}) {
      for (const double sz : {-1.0, 1.0}) {
        slab(c.x + sx * ix, 0.0, c.y + sz * iz, 0.07, 0.23, 0.07, VillageMesh::TIMBER);
      }
    }
  }

  void jar(MapPoint c, double base, double r, double h, vec4 color) {
    kit.jar(vec3(float(c.x), float(base), float(c.y)), float(r), float(h), color);
  }

  // Ware number i of the plot's trade, standing at height `base`.
  void ware(std::string_view id, int i, MapPoint c, double base) {
    // The second remainder keeps the index within 0 to 3 for a negative i as well: -1 gives -1,
    // then 3.
    const vec4 glaze = GLAZES[std::size_t(((i % 4) + 4) % 4)];
    if (id == "cloth") {
      const std::array<vec4, 3> dyes = {TownFrontage::INDIGO, TownFrontage::MADDER, glaze};
      // Three folds, each 0.02 narrower than the one below. Adding i to the layer turns the order
      // of the dyes, so neighbouring stacks differ. The straw band is 0.14 high and just clears
      // the pile's 0.135.
      for (int layer = 0; layer < 3; ++layer) {
        const double y = base + 0.045 * layer;
        slab(c.x, y, c.y, 0.24 - 0.02 * layer, 0.045, 0.17, dyes[std::size_t((i + layer) % 3)]);
      }
      slab(c.x, base, c.y, 0.03, 0.14, 0.18, TownFrontage::RICE_STRAW);
    } else if (id == "timber" || id == "smith") {
      const vec4 head = id == "timber" ? VillageMesh::TIMBER : VillageMesh::STONE;
      for (const double dx : {-0.05, 0.05}) {
        slab(c.x + dx, base, c.y, 0.025, 0.025, 0.24, VillageMesh::WOOD);
        slab(c.x + dx, base, c.y - 0.11, 0.06, 0.04, 0.05, head);
      }
    } else if (id == "fish") {
      jar(c, base, 0.13, 0.06, TownFrontage::RICE_STRAW);
      kit.fish_at(vec3(float(c.x - 0.03), float(base + 0.06), float(c.y)), i);
      kit.fish_at(vec3(float(c.x + 0.03), float(base + 0.075), float(c.y)), i + 1);
    } else if (id == "food") {
      if (i % 2 == 0) {
        jar(c, base, 0.1, 0.2, glaze);
      } else {
        // The step between bowls equals a bowl's height, so the three stand on each other without
        // a gap.
        for (int k = 0; k < 3; ++k) jar(c, base + 0.035 * k, 0.08, 0.035, VillageMesh::PLASTER);
      }
    } else if (id == "seeds") {
      const double h = 0.14 + 0.045 * (i % 3);
      jar(c, base, 0.09, h, TownFrontage::RICE_STRAW);
      slab(c.x, base + h, c.y, 0.13, 0.02, 0.13, glaze);
    } else if (id == "hall") {
      for (int k = 0; k < 3; ++k) {
        slab(c.x, base + 0.03 * k, c.y, 0.2 - 0.01 * k, 0.03, 0.14, TownFrontage::INDIGO);
      }
    } else {
      // The default for any other trade. Radius repeats every three wares and height every four,
      // so a shape returns only after twelve: ware 5 has radius 0.105 + 0.04 = 0.145 and height
      // 0.19 + 0.067 = 0.257.
      jar(c, base, 0.105 + 0.02 * (i % 3), 0.19 + 0.067 * (i % 4), glaze);
    }
  }

  void planks(const MapRect& part) {
    // The small subtraction stops rounding error from adding a plank when the width is a whole
    // number of pitches. The last plank is cut to the floor's edge: a part 1.0 wide takes four,
    // the fourth starting at 0.81 and only 0.19 wide.
    const int n = int(std::ceil(part.size.x / PLANK_PITCH - 1e-9));
    for (int k = 0; k < n; ++k) {
      const double x0 = part.left() + k * PLANK_PITCH;
      const double w = std::min<double>(PLANK_WIDTH, part.right() - x0);
      if (w <= 0.0) break;
      slab(x0 + w / 2.0, -0.1, part.top() + part.size.y / 2.0, w, 0.1, part.size.y,
           lighten(VillageMesh::WOOD, 0.045f * float(k % 3)));
    }
  }

  void walls() {
    const MapRect& hall = room.floor_parts.front();
    wall({hall.left(), hall.top()}, {hall.right(), hall.top()}, 1.18);
    wall({hall.left(), hall.top()}, {hall.left(), hall.bottom()}, 1.08);
    wall({hall.right(), hall.top()}, {hall.right(), hall.bottom()}, 0.17);
    // The stretch of the hall's front that no wing covers. It starts as the full width and each
    // wing below trims it from its own side, so no wall is drawn between the hall and a wing and
    // the way through stays open.
    double front_low = hall.left(), front_high = hall.right();
    for (std::size_t i = 1; i < room.floor_parts.size(); ++i) {
      const MapRect& w = room.floor_parts[i];
      wall({w.left(), w.top()}, {w.left(), w.bottom()}, 0.56);
      wall({w.right(), w.top()}, {w.right(), w.bottom()}, 0.23);
      wall({w.left(), w.bottom()}, {w.right(), w.bottom()}, 0.16);
      // The low lattice on the wing's front.
      const double mid = w.left() + w.size.x / 2.0;
      slab(mid, 0.16, w.bottom(), w.size.x, 0.03, 0.05, VillageMesh::TIMBER);
      for (int k = 0; k < 5; ++k) {
        // Spacing follows the wing's width, so the five bars span 0.68 of it at any indoor scale.
        slab(mid + (k - 2) * 0.17 * w.size.x, 0.19, w.bottom(), 0.025, 0.24, 0.025,
             VillageMesh::WOOD);
      }
      slab(mid, 0.44, w.bottom(), w.size.x, 0.03, 0.05, VillageMesh::TIMBER);
      // A wing flush with the hall's left edge takes the left end of the front, and any other
      // counts as the right one. The tolerance absorbs rounding in the scaled rectangles. With a
      // hall from -3 to 3 and a wing from -3 to -1.2, the front wall starts at -1.2.
      if (std::abs(w.left() - hall.left()) < 1e-6) {
        front_low = w.right();
      } else {
        front_high = w.left();
      }
    }
    // The two pieces stop at -0.48 and 0.48, leaving a doorway 0.96 wide around x = 0. Since
    // wall() ignores direction, this counts on the wings ending outside that gap.
    wall({front_low, hall.bottom()}, {-0.48, hall.bottom()}, 0.18);
    wall({0.48, hall.bottom()}, {front_high, hall.bottom()}, 0.18);
  }

  void exit_mat() {
    slab(TownRoom::EXIT.x, 0.0, TownRoom::EXIT.y, 1.05, 0.02, 0.36, VillageMesh::TIMBER);
    slab(TownRoom::EXIT.x, 0.02, TownRoom::EXIT.y, 0.83, 0.012, 0.3, MAT_GREEN);
  }

  void hearth(const MapRect& wing) {
    const MapPoint c{wing.left() + wing.size.x / 2.0, wing.bottom() - 0.61};
    // At least 0.13 stays free on each side: a wing 1.4 wide gets a stove of 1.14, while from 1.6
    // on it keeps the full 1.34.
    const double span = std::min(1.34, wing.size.x - 0.26);
    slab(c.x, 0.0, c.y, span, 0.43, 0.64, VillageMesh::STONE);
    slab(c.x, 0.43, c.y, span + 0.02, 0.04, 0.66, lighten(VillageMesh::STONE, 0.2f));
    // The fire mouth faces the hall (the wing's smaller y).
    const double mouth = c.y - 0.32;
    // The dark slab is centred on the stove's front face, so half its 0.02 depth stands out and
    // stays visible.
    slab(c.x, 0.06, mouth, 0.36, 0.2, 0.02, darken(VillageMesh::STONE, 0.7f));
    for (int k = 0; k < 3; ++k) {
      slab(c.x - 0.1 + 0.1 * k, 0.0, mouth - 0.1, 0.05, 0.05, 0.2, VillageMesh::TIMBER);
    }
    jar({c.x, c.y}, 0.47, 0.17, 0.16, darken(VillageMesh::STONE, 0.6f));
    slab(c.x, 0.63, c.y, 0.28, 0.02, 0.28, VillageMesh::WOOD);
    slab(c.x, 0.65, c.y, 0.04, 0.04, 0.04, VillageMesh::TIMBER);
    room.furniture.push_back(centred(c, span, 0.64));
  }
};

}  // namespace

TownRoom::TownRoom(engine::World& world, engine::NodeId parent, WorldPaints& paints)
    : paint(architecture_material()), world_(world), paints_(paints) {
  // Not the town's shared architecture material: the shell and the door leaves get one of their
  // own.
  paint.shared = false;
  // The shared flag has to be cleared before this call, because the material is made from the
  // paint as it stands here. The shell and each door leaf then use this one material.
  paint_material_ = paints_.model(paint);
  engine::Node3D n;
  n.name = "TownRoom";
  n.parent = parent;
  root = world_.add(std::move(n));
}

TownRoom::~TownRoom() {
  // The shell and the door leaves were added with this node as parent, so the root is the only one
  // removed here.
  if (root) world_.remove(root);
}

// Works in a fixed order: the floor parts and their hull come first, since walls, bedrooms and
// stock are all measured from them, then the drawing and its furniture rectangles, and last the
// commit of the kit into the shell's mesh. The number of names feeds the indoor scale, so a fuller
// home can be laid out at another size.
void TownRoom::furnish(const PlotRecord& plot, const std::vector<std::string>& names) {
  const TownFootprint footprint(plot);
  const double scale = footprint.indoor_scale(int(names.size()));
  // The hall must stay the first entry: walls(), stock_wall() and side_stock() read it by
  // position, and every later entry is taken for a wing.
  floor_parts = {footprint.indoor_rect(footprint.hall, scale)};
  limit = floor_parts.front();
  for (const MapRect& w : footprint.wings) {
    floor_parts.push_back(footprint.indoor_rect(w, scale));
    limit = hull(limit, floor_parts.back());
  }
  furniture.clear();
  bedrooms.clear();
  stock_bays = 0;
  counter_bounds = {};
  notice_point = COUNTER;
  const MapRect hall = floor_parts.front();
  const std::vector<MapRect> wings(floor_parts.begin() + 1, floor_parts.end());

  TownFrontage kit;
  kit.start();
  Builder b{kit, *this};
  for (const MapRect& part : floor_parts) b.planks(part);
  b.walls();
  b.exit_mat();

  if (plot.kind == "home") {
    // Slots must be added in rising order, because each bedroom after the first reads the previous
    // record to size the wall between them.
    for (std::size_t s = 0; s < names.size(); ++s) add_bedroom(kit, int(s), names);
    const MapPoint tea{hall.right() - 0.81, 0.92};
    b.table(tea, 0.87, 0.49);
    b.jar(tea, 0.28, 0.07, 0.11, TEAPOT);
    b.jar({tea.x - 0.2, tea.y + 0.08}, 0.28, 0.035, 0.04, VillageMesh::PLASTER);
    b.jar({tea.x + 0.2, tea.y + 0.08}, 0.28, 0.035, 0.04, VillageMesh::PLASTER);
    furniture.push_back(centred(tea, 0.88, 0.5));
    for (const double dy : {-0.47, 0.47}) {
      const MapPoint stool{tea.x, tea.y + dy};
      b.slab(stool.x, 0.17, stool.y, 0.58, 0.04, 0.19, VillageMesh::WOOD);
      for (const double dx : {-0.23, 0.23}) {
        b.slab(stool.x + dx, 0.0, stool.y, 0.05, 0.17, 0.15, VillageMesh::TIMBER);
      }
      furniture.push_back(centred(stool, 0.58, 0.2));
    }
    if (!wings.empty()) {
      const MapRect& w = wings.front();
      const MapPoint desk{w.left() + w.size.x / 2.0, w.bottom() - 0.74};
      b.table(desk, 0.73, 1.1);
      furniture.push_back(centred(desk, 0.73, 1.1));
      // In front of the desk on the hall side: the desk reaches 0.55 from its middle, so the point
      // lies 0.3 clear of its edge.
      notice_point = {desk.x, desk.y - 0.85};
      for (int k = 0; k < 3; ++k) {
        const MapPoint at{desk.x, desk.y + (k - 1) * 0.29};
        // The room's title picks what lies on the desk: wooden pieces of growing thickness (0.05,
        // 0.075, 0.1), strapped bolts of cloth, or bowls for any title not listed.
        if (is_any(plot.room, {"书房", "巡更间", "木样间", "工具间"})) {
          const double t = 0.05 + 0.025 * k;
          b.slab(at.x, 0.28, at.y, 0.18, t, 0.14, lighten(VillageMesh::WOOD, 0.1f * float(k)));
        } else if (is_any(plot.room, {"织机房", "船具房", "理网间"})) {
          const vec4 cloth = lighten(BOLT, 0.12f * float(k));
          b.slab(at.x, 0.28, at.y, 0.26, 0.06, 0.18, cloth);
          for (int t = 0; t < 4; ++t) {
            b.slab(at.x - 0.09 + 0.06 * t, 0.28, at.y, 0.008, 0.065, 0.19,
                   TownFrontage::RICE_STRAW);
          }
        } else {
          b.jar(at, 0.28, 0.09, 0.06, lighten(BOWL, 0.1f * float(k)));
        }
      }
      if (wings.size() > 1) b.hearth(wings[1]);
    }
    notice = plot.room;
  } else if (!plot.kind.empty()) {
    stock_wall(kit, plot.id);
    if (!plot.keeper.empty()) side_stock(kit, plot.id);
    const double width = hall.size.x;
    const MapPoint counter{0.0, -1.18};
    b.table(counter, 0.54 * width, 0.55);
    // The same rectangle as the table top just drawn: 0.27 of the width to each side, and from
    // -1.18 - 0.275 = -1.455 in depth. Keep the two in step, as this one also blocks walking.
    counter_bounds = {{-0.27 * width, -1.455}, {0.54 * width, 0.55}};
    furniture.push_back(counter_bounds);
    for (int i = 0; i < 4; ++i) b.ware(plot.id, i, {(i - 1.5) * 0.13 * width, counter.y}, 0.28);
    for (std::size_t k = 0; k < wings.size(); ++k) {
      const MapRect& w = wings[k];
      // The eating house turns its first wing into a kitchen; a further wing gets a ware table
      // like those of other trades.
      if (plot.id == "food" && k == 0) {
        b.hearth(w);
        continue;
      }
      const MapPoint mid{w.left() + w.size.x / 2.0, w.top() + w.size.y / 2.0};
      b.table(mid, 0.62 * w.size.x, 0.5);
      furniture.push_back(centred(mid, 0.62 * w.size.x, 0.5));
      for (int i = 0; i < 3; ++i) b.ware(plot.id, 3 + i, {mid.x + (i - 1) * 0.34, mid.y}, 0.28);
    }
    if (plot.id == "food") {
      // visitor_place() seats diners at x = 1.36 to either side, 0.2 inward of these tables' inner
      // edges at 1.56. Moving the tables means moving those seats too.
      for (const double x : {-1.9, 1.9}) {
        b.table({x, 0.1}, 0.68, 1.12);
        furniture.push_back({{x - 0.34, -0.46}, {0.68, 1.12}});
        for (const double y : {-0.19, 0.28}) b.jar({x, y}, 0.28, 0.08, 0.045, VillageMesh::PLASTER);
      }
    }
    notice = plot.keeper.empty() ? plot.title : "柜台";
  }

  // The shell goes in one mesh; the door leaves were made as their own.
  const Mesh mesh = kit.commit(paint);
  // The node is made once; a later furnishing only gives it a new mesh.
  if (!shell) {
    engine::Node3D n;
    n.kind = engine::Node3D::Kind::MESH;
    n.name = "RoomShell";
    n.parent = root;
    shell = world_.add(std::move(n));
  }
  if (engine::Node3D* n = world_.node(shell)) n->mesh = engine_mesh(mesh, paint_material_);
}

void TownRoom::stock_wall(TownFrontage& kit, const std::string& id) {
  Builder b{kit, *this};
  const MapRect& hall = floor_parts.front();
  const double span = hall.size.x - 0.48;
  // Bays are about 1.6 wide or more, and never fewer than two. A hall 6 wide has a span of 5.52,
  // so three bays of 1.84.
  stock_bays = std::max(2, int(std::floor(span / 1.6)));
  const double bay = span / stock_bays, line = hall.top() + 0.3;
  for (int k = 0; k < stock_bays; ++k) {
    const double x = hall.left() + 0.24 + (k + 0.5) * bay;
    b.slab(x, 0.0, line, bay - 0.04, 0.4, 0.48, VillageMesh::TIMBER);
    for (const double side : {-1.0, 1.0}) {
      const double dx = side * (bay - 0.04) / 4.0;
      b.slab(x + dx, 0.04, line + 0.245, (bay - 0.04) / 2.0 - 0.03, 0.32, 0.01, VillageMesh::WOOD);
      b.slab(x + side * 0.04, 0.2, line + 0.255, 0.025, 0.05, 0.015, TownFrontage::RICE_STRAW);
      b.slab(x + side * (bay / 2.0 - 0.04), 0.4, line - 0.18, 0.05, 0.91, 0.05,
             VillageMesh::TIMBER);
    }
    for (int shelf = 0; shelf < 2; ++shelf) {
      const double h = shelf == 0 ? 0.42 : 0.88;
      b.slab(x, h, line - 0.05, bay - 0.06, 0.03, 0.36, VillageMesh::WOOD);
      for (int pos = 0; pos < 3; ++pos) {
        // Six numbers a bay, three a shelf, so no two places on the wall share one: the middle of
        // the upper shelf in the second bay is 6 + 3 + 1 = 10.
        b.ware(id, k * 6 + shelf * 3 + pos, {x + (pos - 1) * bay * 0.28, line - 0.05}, h + 0.03);
      }
    }
    b.slab(x, 1.32, line - 0.05, bay - 0.02, 0.03, 0.42, VillageMesh::TIMBER);
  }
  // One rectangle covers the whole row, so the 0.04 gaps between cabinets do not count as floor.
  furniture.push_back({{hall.left() + 0.24, line - 0.25}, {span, 0.51}});
}

void TownRoom::side_stock(TownFrontage& kit, const std::string& id) {
  Builder b{kit, *this};
  const MapRect& hall = floor_parts.front();
  const double x = hall.left() + 0.47, y = hall.top() + hall.size.y / 2.0 + 0.38;
  const bool jars = is_any(id, {"pottery", "food", "goods", "seeds", "fish"});
  static constexpr std::array<double, 3> RADII = {0.21, 0.245, 0.21};
  static constexpr std::array<double, 3> HEIGHTS = {0.34, 0.47, 0.6};
  for (int k = 0; k < 3; ++k) {
    // The middle piece stands 0.075 farther from the wall. The furniture rectangle below is 0.65
    // wide, reaching 0.37 past x, to take in that shift.
    const MapPoint at{x + (k % 2 == 1 ? 0.075 : 0.0), y - 0.6 + 0.54 * k};
    if (jars) {
      b.jar(at, 0.0, RADII[std::size_t(k)], HEIGHTS[std::size_t(k)], SIDE_GLAZES[std::size_t(k)]);
      if (id == "seeds") {
        b.jar(at, HEIGHTS[std::size_t(k)], 0.12, 0.09, TownFrontage::RICE_STRAW);
      }
    } else {
      b.table(at, 0.56, 0.51);
      b.ware(id, k, at, 0.28);
    }
  }
  furniture.push_back({{x - 0.28, y - 0.9}, {0.65, 1.72}});
  // A narrower hall has no display table, which keeps its right side free to walk.
  if (hall.size.x < 6.0) return;
  const MapPoint display{hall.right() - 0.95, 0.68};
  b.table(display, 1.19, 0.7);
  furniture.push_back(centred(display, 1.2, 0.7));
  for (int i = 0; i < 3; ++i) b.ware(id, i, {display.x + (i - 1) * 0.36, display.y}, 0.28);
  b.jar({display.x - 0.83, display.y}, 0.0, 0.2, 0.51, TALL_JAR);
  furniture.push_back({{display.x - 1.04, display.y - 0.21}, {0.42, 0.42}});
}

// Each resident gets an equal strip of the building's full width along the back. With a width from
// -3 to 3 and two names, slot 1 runs from 0 to 3, its door is centred at 1.8 and its return wall
// stands at 0.81. Draws into the shared kit, except for the door leaf, and appends one record.
void TownRoom::add_bedroom(TownFrontage& kit, int slot, const std::vector<std::string>& names) {
  Builder b{kit, *this};
  const int members = int(names.size());
  const double back = limit.top();
  const double bay = limit.size.x / members;
  const double left = limit.left() + slot * bay, right = left + bay;
  const double door_x = left + 0.6 * bay;
  const std::uint32_t cp = first_code_point(names[std::size_t(slot)]);
  // The partition stands at one of three depths, picked by the name's first character and the
  // slot. A name starting with A (65) gives 65 % 3 = 2 steps, or 0.52, in slot 0 and none in slot
  // 1, so neighbours sharing a first character still differ.
  const double line = PARTITION_Z + PARTITION_STEP * double((std::uint32_t(slot) + cp) % 3u);
  const double return_x = left + 0.27 * bay;
  // In these slots the partition left of return_x stands 0.4 farther into the hall, which deepens
  // the room on the bed's side. inside_bedroom() needs the same step, so it is kept in the record.
  const double recess = slot == 0 || (slot == 2 && members == 3) ? RECESS : 0.0;
  // A partition: a low wall whose furniture rectangle spans its ends grown by 0.035.
  const auto partition = [&](MapPoint a, MapPoint c) {
    if (std::abs(c.x - a.x) + std::abs(c.y - a.y) <= 0.0) return;
    b.wall(a, c, 0.46);
    const MapRect r{{std::min(a.x, c.x), std::min(a.y, c.y)},
                    {std::abs(c.x - a.x), std::abs(c.y - a.y)}};
    // The wall is a line with no thickness here; growing it by half of WALL_THICK gives the
    // rectangle its drawn thickness.
    furniture.push_back(r.grown(0.035));
  };
  if (slot > 0) {
    // The dividing wall runs to whichever partition reaches farther into the hall, this room's
    // left end or the previous room's right end, so no gap opens where their depths differ. The
    // previous room's recess is on its left and plays no part.
    const double front = std::max(line + recess, bedrooms.back().point.y);
    b.slab(left, 0.0, (back + front) / 2.0, WALL_THICK, 0.85, front - back, VillageMesh::PLASTER);
    furniture.push_back({{left - WALL_THICK / 2.0, back}, {WALL_THICK, front - back}});
  }
  if (recess > 0.0) {
    partition({left, line + recess}, {return_x, line + recess});
    partition({return_x, line + recess}, {return_x, line});
  }
  partition({recess > 0.0 ? return_x : left, line}, {door_x - DOOR_GAP, line});
  partition({door_x + DOOR_GAP, line}, {right, line});
  // The bed and the chest.
  const MapPoint bed{left + 0.47, back + 0.7};
  b.slab(bed.x, 0.0, bed.y, 0.64, 0.2, 1.16, VillageMesh::TIMBER);
  b.slab(bed.x, 0.2, bed.y + 0.09, 0.6, 0.06, 0.94, QUILTS[std::size_t(slot % 3)]);
  b.slab(bed.x, 0.2, bed.y - 0.45, 0.42, 0.08, 0.18, VillageMesh::PLASTER);
  for (int k = 0; k < 3; ++k) {
    b.slab(bed.x, 0.26, bed.y - 0.1 + 0.25 * k, 0.61, 0.004, 0.03, TownFrontage::RICE_STRAW);
  }
  const MapPoint chest{left + bay - 0.3, back + 0.33};
  b.slab(chest.x, 0.0, chest.y, 0.43, 0.34, 0.38, VillageMesh::WOOD);
  furniture.push_back(centred(chest, 0.44, 0.4));
  furniture.push_back(centred(bed, 0.64, 1.16));
  // Set 0.005 in front of the back wall's inner face, so the two surfaces do not coincide.
  kit.window(vec3(float(door_x), 0.55f, float(back + WALL_THICK / 2.0 + 0.005)), 0.58f, 0.36f);

  // The door leaf, hinged at the opening's low-x end, drawn in its hinge's frame.
  TownFrontage leaf;
  leaf.start();
  const float w = float(DOOR_WIDTH);
  leaf.box(w / 2.0f, 0.0f, 0.0f, w, 0.67f, 0.03f, VillageMesh::WOOD);
  for (const float h : {0.14f, 0.5f})
    leaf.box(w / 2.0f, h, 0.0f, w - 0.08f, 0.05f, 0.05f, VillageMesh::TIMBER);
  leaf.box(w - 0.07f, 0.32f, 0.03f, 0.04f, 0.04f, 0.03f, VillageMesh::STONE);
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::MESH;
  n.name = "BedroomDoor" + std::to_string(slot);
  n.parent = root;
  n.mesh = engine_mesh(leaf.commit(paint), paint_material_);
  BedroomRecord record;
  record.door = world_.add(std::move(n));
  record.point = {door_x, line};
  // Where refresh_residents() places a sleeper: 0.2 from the bed's middle toward its foot, not on
  // the drawn pillow, which is at 0.45 the other way.
  record.pillow = {bed.x, bed.y + 0.2};
  record.left = left;
  record.right = right;
  record.return_x = return_x;
  record.recess = recess;
  bedrooms.push_back(record);
  // Moves the leaf from its own origin to the hinge; until this call the node has no place in the
  // doorway.
  turn_leaf(bedrooms.back());
}

void TownRoom::turn_leaf(const BedroomRecord& bedroom) {
  // Open, the leaf turns a quarter about its hinge into the bedroom (toward the back).
  const glm::mat4 m = glm::rotate(
      glm::translate(glm::mat4(1.0f),
                     vec3(float(bedroom.point.x - DOOR_GAP), 0.0f, float(bedroom.point.y))),
      bedroom.open ? float(QUARTER_TURN) : 0.0f, vec3(0.0f, 1.0f, 0.0f));
  engine::Mat4 t;
  // Both matrices hold their columns one after another, so the floats are copied as they are. A
  // change to either layout would break this silently.
  std::memcpy(t.m, &m[0][0], sizeof t.m);
  world_.set_transform(bedroom.door, t);
}

bool TownRoom::inside_bedroom(MapPoint p, const BedroomRecord& bedroom) {
  // The room's front edge is stepped like its partition. The door's half depth is added so that a
  // player standing in the opening counts as inside. The left edge belongs to the room and the
  // right one does not, so a point on a shared border is in one bedroom only.
  const double front = bedroom.point.y + (p.x < bedroom.return_x ? bedroom.recess : 0.0);
  return p.y <= front + TownNavigation::DOOR_HALF_DEPTH && bedroom.left <= p.x &&
         p.x < bedroom.right;
}

// Change a door through here: accepts() and plan() read the flag while the picture shows the leaf,
// and this keeps them together.
void TownRoom::set_open(BedroomRecord& bedroom, bool open) {
  bedroom.open = open;
  turn_leaf(bedroom);
}

void TownRoom::update_lock(BedroomRecord& bedroom, bool available, MapPoint player) {
  bedroom.locked = !available;
  // A player inside is not shut in: the door stays open though locked, and since
  // refresh_residents() calls this again on later passes, it closes once the player has left.
  // Becoming available only unlocks the door, it does not open it.
  if (bedroom.open && bedroom.locked && !inside_bedroom(player, bedroom)) set_open(bedroom, false);
}

// A point is accepted when the square of FOOT around it lies on the floor, no closed door is in
// the way and no furniture is touched. Bedroom partitions are in the furniture list, so they block
// here as well.
bool TownRoom::accepts(MapPoint p) const {
  for (const double dx : {-FOOT, FOOT}) {
    for (const double dy : {-FOOT, FOOT}) {
      const MapPoint corner{p.x + dx, p.y + dy};
      // Each corner may rest on a different part, which lets the player cross from the hall into a
      // wing.
      const bool on_floor = std::any_of(floor_parts.begin(), floor_parts.end(),
                                        [&](const MapRect& r) { return holds(r, corner); });
      if (!on_floor) return false;
    }
  }
  for (const BedroomRecord& b : bedrooms) {
    // An open door blocks nothing, its turned leaf included.
    if (b.open) continue;
    if (std::abs(p.y - b.point.y) <= TownNavigation::DOOR_HALF_DEPTH &&
        std::abs(p.x - b.point.x) <= DOOR_WIDTH / 2.0 + FOOT)
      return false;
  }
  return std::none_of(furniture.begin(), furniture.end(),
                      [&](const MapRect& r) { return holds(r.grown(FOOT), p); });
}

// The plan holds copies, so it keeps the doors as they were at the call and must be taken again
// after one opens or shuts.
IndoorPlan TownRoom::plan() const {
  IndoorPlan out;
  out.floor_parts = floor_parts;
  out.furniture = furniture;
  for (const BedroomRecord& b : bedrooms) out.doors.push_back({b.point, b.open});
  return out;
}

}  // namespace vellmar
