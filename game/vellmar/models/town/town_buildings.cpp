// How a town plot becomes a house: its variant, its look as a home, a shop or a civic building,
// the house drawn in thirteen steps from its footprint, where its sign hangs, and every house of
// the town in one mesh.
#include "game/vellmar/models/town/town_buildings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "game/vellmar/town/town_footprint.hpp"
#include "game/vellmar/town/town_layout.hpp"

namespace vellmar {

// Turns a plot record into a drawn house. `house_look` settles sizes, colours and gable style from
// the footprint, the plot's id and keeper and the variant, and `street_house` draws by it. All
// parts go into one surface, opened by `begin_piece` and closed by `commit`; in between, the
// inherited `origin` moves to the hall, each wing and the sign, so a drawing step lands wherever
// `origin` stands when it is called. `town_houses` repeats this for each plot that has a kind and
// sets the result behind its door, using the same 0.64 setback as `sign_mount`.
const std::array<glm::vec4, 3> TownBuildings::HOME_ROOFS = {
    color_hex("485c66"), color_hex("536a73"), color_hex("5c6360")};

namespace {

bool one_of(std::string_view id, std::initializer_list<std::string_view> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The pointer leads into the static table, so it stays valid; null means the id has no shop roof,
// which `house_look` reads as "not a shop".
const TownBuildings::ShopRoof* shop_roof(std::string_view trade) {
  for (const TownBuildings::ShopRoof& r : TownBuildings::SHOP_ROOFS)
    if (r.trade == trade) return &r;
  return nullptr;
}

}  // namespace

glm::vec4 TownBuildings::roof_ink(std::string_view id) {
  static constexpr std::pair<std::string_view, const char*> INKS[] = {
      {"food", "9c5643"},   {"hall", "8f5442"},   {"pottery", "8e5b49"}, {"smith", "5c5654"},
      {"timber", "666256"}, {"goods", "5a6564"},  {"clinic", "4a6b65"},  {"cloth", "4c616d"},
      {"fish", "4f6572"},   {"seeds", "576859"}};
  for (const auto& [name, hex] : INKS)
    if (name == id) return color_hex(hex);
  return HOME_ROOFS[0];
}

int TownBuildings::house_variant(const PlotRecord& plot) {
  if (plot.kind == "home") {
    const std::string_view id = plot.id;
    int number = 0;
    // A failed parse leaves `number` at 0, so an id ending in "_7" or shorter than two characters
    // gives variant 0, while one ending in "14" gives 14 mod 3 = 2.
    if (id.size() >= 2) std::from_chars(id.data() + id.size() - 2, id.data() + id.size(), number);
    // `from_chars` accepts a minus sign and C++ remainders keep the sign, so an ending "-5" gives
    // -2; adding 3 before the second remainder brings it to 1, within 0 to 2.
    return ((number % 3) + 3) % 3;
  }
  return int(town_text_hash(plot.id) % 3u);
}

TownBuildings::HouseLook TownBuildings::house_look(const TownFootprint& footprint,
                                                   const PlotRecord& plot, int variant) {
  HouseLook look;
  const std::string_view id = plot.id;
  // The variant indexes the three home roofs below, so it must be within 0 to 2 whatever the
  // caller passes.
  variant = std::clamp(variant, 0, 2);
  // A shop needs both a keeper and an id in the roof table. A trade's plot without a keeper is
  // therefore dressed as a home, with a home's walls, roof colour and awning.
  const ShopRoof* shop = plot.keeper.empty() ? nullptr : shop_roof(id);
  look.use = shop                             ? HouseLook::Use::SHOP
             : one_of(id, {"hall", "clinic"}) ? HouseLook::Use::CIVIC
                                              : HouseLook::Use::HOME;
  look.variant = variant;
  look.W = float(footprint.hall.size.x);
  look.D = float(footprint.hall.size.y);
  look.wall = mix(PLASTER, color_hex("bcac8f"), 0.13f * float(variant));
  if (shop) {
    look.two_storeys = one_of(id, {"cloth", "goods", "food"});
    look.H = shop->eave;
    look.R = look.D * shop->rise;
  } else {
    look.two_storeys = variant == 2;
    look.H = look.two_storeys ? 1.65f : 1.05f;
    // Homes and civic buildings share this rise: a hall 3 deep gets 0.34 + 0.165 = 0.505, where a
    // timber shop of that depth gets 3 * 0.24 = 0.72.
    look.R = 0.34f + 0.055f * look.D;
  }
  const bool home = look.use == HouseLook::Use::HOME;
  look.roof = home ? HOME_ROOFS[std::size_t(variant)] : roof_ink(id);
  look.glow = home ? 0.45f : 0.65f;
  look.brackets = home ? look.two_storeys : true;
  look.awning_width = (shop ? 0.95f : 0.56f) * look.W;
  look.awning = look.roof;
  if (shop && id == "cloth") {
    look.awning = lighten(INDIGO, 0.14f);
    look.canvas = true;
  } else if (shop && id == "fish") {
    look.awning = darken(RICE_STRAW, 0.1f);
  } else if (shop && id == "seeds") {
    look.awning = RICE_STRAW;
  }
  // The ids are tested before the variant and without regard to use, so a "cloth" plot without a
  // keeper still has stepped ends. The smith and homes of variant 0 match neither list and end up
  // plain.
  if (one_of(id, {"cloth", "goods", "food", "timber", "pottery"}) || (home && variant == 2)) {
    look.gable = Gable::STEPPED;
  } else if (one_of(id, {"clinic", "hall", "seeds", "fish"}) || (home && variant == 1)) {
    look.gable = Gable::ARCHED;
  } else {
    look.gable = Gable::PLAIN;
  }
  look.finial = !home || variant > 0;
  return look;
}

glm::vec2 TownBuildings::sign_mount(const TownFootprint& footprint, const PlotRecord& plot) {
  const double s = plot.side == "south" ? -1.0 : 1.0;
  const MapRect* facade = &footprint.hall;
  for (const MapRect& wing : footprint.wings) {
    // The first wing whose centre lies on the sign's side carries the sign; a wing centred exactly
    // on the axis counts for neither side, and with no match the hall stays the facade.
    if ((wing.left() + wing.size.x / 2.0) * s > 0.0) {
      facade = &wing;
      break;
    }
  }
  const double z = facade->bottom() - 0.1;
  // The distance from the middle of the board, which `trade_board` hangs 0.32 in front of the
  // mount, to the door line, 0.64 beyond the footprint's front edge.
  const double q = 0.64 + footprint.total_depth() / 2.0 - (z + 0.32);
  // The further back the facade, the further out the sign. With a hall 4 wide and a total depth of
  // 5, a facade ending at 2.5 gives q = 0.42 and x = 2.52 from the hall's width; one ending at 0.5
  // gives q = 2.42 and x = 3.6.
  const double x = s * std::max(footprint.hall.size.x / 2.0 + 0.52, q + 1.18);
  return {float(x), float(z)};
}

Mesh TownBuildings::street_house(const TownFootprint& footprint, const PlotRecord& plot,
                                 int variant) {
  begin_piece();
  const HouseLook look = house_look(footprint, plot, variant);
  const float W = look.W, D = look.D, H = look.H, F = look.facade(), A = look.awning_width;
  const glm::vec4 P = look.wall, T = look.roof;
  const MapRect& hall = footprint.hall;
  origin = {float(hall.left() + hall.size.x / 2.0), 0.0f, float(hall.top() + hall.size.y / 2.0)};

  // 1. The hall's plinth and walls, the walls set back so that their front is the facade line.
  box(0.0f, 0.0f, 0.0f, W - 0.2f, 0.14f, D - 0.25f, STONE);
  // The front of these walls is at -0.1 + (D - 0.44) / 2 = D / 2 - 0.32, the same value as
  // `facade()`. Change both together, or the door, windows and posts placed from F leave the wall.
  box(0.0f, 0.14f, -0.1f, W - 0.34f, H - 0.14f, D - 0.44f, P);
  // 2. Sill beam and door.
  box(0.0f, 0.15f, F + 0.018f, W - 0.29f, 0.12f, 0.075f, TIMBER);
  box(0.0f, 0.14f, F + 0.04f, 0.54f, 0.73f, 0.09f, darken(TIMBER, 0.32f));
  // 3. Windows, posts and brackets either side of the door; the lattices of the gable ends.
  for (float s : {-1.0f, 1.0f}) {
    window({0.31f * W * s, 0.34f, F + 0.052f}, std::min(0.19f * W, 0.62f), 0.42f, look.glow);
    for (float x : {s * (W / 2.0f - 0.19f), s * 0.36f})
      box(x, 0.12f, F + 0.07f, 0.068f, H - 0.1f, 0.08f, TIMBER);
    if (look.brackets)
      box(s * (W / 2.0f - 0.235f), H - 0.12f, F + 0.07f, 0.045f, 0.09f, 0.08f, WOOD);
    if (look.two_storeys) window({0.31f * W * s, 1.12f, F + 0.05f}, 0.43f, 0.3f, look.glow);
    const float gx = s * (W / 2.0f - 0.155f);
    box(gx, 0.35f, 0.0f, 0.05f, 0.42f, 0.29f * D, TIMBER);
    // Five slats centred on the panel, 0.055 D apart: for D = 3 they stand at -0.33, -0.165, 0,
    // 0.165 and 0.33. The factor 1.004 and the greater thickness make them stand out from the
    // panel.
    for (int j = 0; j < 5; ++j)
      box(1.004f * gx, 0.37f, 0.055f * D * float(j - 2), 0.058f, 0.38f, 0.033f, WOOD);
  }
  // 4. The upper storey's front and gallery.
  if (look.two_storeys) {
    if (look.use == HouseLook::Use::SHOP) upper_shopfront(plot.id, look);
    box(0.0f, 0.95f, F + 0.07f, W - 0.28f, 0.1f, 0.09f, TIMBER);
  }
  // 5. The working gables.
  if (look.use == HouseLook::Use::SHOP && one_of(plot.id, {"fish", "goods", "timber", "seeds"}))
    working_gable(plot.id, look);
  // 6, 7. The roof and its gable ends.
  roof(W, D, H, look.R, T);
  gable_silhouette(look);
  // 8. The awning before the door: two posts on foot stones under a cover cut into strips.
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * (A / 2.0f - 0.07f);
    box(x, 0.08f, F + 0.51f, 0.064f, 0.8f, 0.07f, TIMBER);
    box(x, 0.0f, F + 0.51f, 0.105f, 0.09f, 0.11f, STONE);
  }
  // The small subtraction absorbs rounding: a width of 1.2 must give 10 strips even if the
  // division lands just above 10, or an eleventh sliver would follow. The last strip is cut off at
  // the awning's edge.
  const int strips = int(std::ceil(A / 0.12f - 1e-4f));
  for (int i = 0; i < strips; ++i) {
    const float x0 = -A / 2.0f + 0.12f * float(i), x1 = std::min(x0 + 0.12f, A / 2.0f);
    // Canvas changes tone every three strips, so 0 to 2 are plain and 3 to 5 lighter; other covers
    // step through three tones strip by strip.
    const glm::vec4 tint = look.canvas ? ((i / 3) % 2 == 1 ? lighten(look.awning, 0.08f)
                                                           : look.awning)
                                       : lighten(look.awning, 0.045f * float(i % 3));
    const float hi = 1.07f, lo = 0.88f, back = F + 0.03f, front = F + 0.62f;
    quad({x0, hi, back}, {x0, lo, front}, {x1, lo, front}, {x1, hi, back}, tint);
    const float drop = look.canvas ? 0.13f : 0.04f;
    quad({x0, lo, front}, {x0, lo - drop, front}, {x1, lo - drop, front}, {x1, lo, front},
         darken(tint, 0.17f));
  }
  // 9. The door step.
  box(0.0f, 0.0f, F + 0.36f, A, 0.075f, 0.58f, lighten(STONE, 0.08f));
  // 10. The court path from the step between the wings toward the street.
  const float K = float(footprint.wings.front().size.y) + 0.38f;
  // K comes from the first wing's depth, so the footprint must have at least one wing. For K = 2
  // the path gets ceil(4.55) = 5 flags at a pitch of 0.4, each 0.377 long with a 0.023 joint.
  const int flags = std::max(2, int(std::ceil(K / 0.44f)));
  for (int k = 0; k < flags; ++k) {
    box(0.0f, 0.002f, F + 0.37f + (float(k) + 0.5f) * K / float(flags), 0.83f, 0.042f,
        K / float(flags) - 0.023f, lighten(STONE, 0.06f * float(k % 2)));
  }
  // 11. The wings, each in its own frame.
  for (std::size_t i = 0; i < footprint.wings.size(); ++i) {
    const MapRect& wing = footprint.wings[i];
    const float w = float(wing.size.x), d = float(wing.size.y);
    // From here on `origin` is the wing's centre; anything meant for the hall's frame has to be
    // drawn before this loop.
    origin = {float(wing.left() + wing.size.x / 2.0), 0.0f, float(wing.top() + wing.size.y / 2.0)};
    if (look.use == HouseLook::Use::CIVIC) {
      civic_bay(plot.id, w, d, look);
    } else if (look.use == HouseLook::Use::SHOP) {
      // The eating house's wings differ by their order in the footprint: the first is the kitchen,
      // any later one the dining shed.
      const std::string_view trade = plot.id == "food" ? (i == 0 ? "kitchen" : "dining")
                                                       : std::string_view(plot.id);
      work_bay(trade, w, d, look);
    } else {
      home_wing(w, d, look);
    }
  }
  // 12. The trade's sign beside the house.
  if (look.use == HouseLook::Use::SHOP) {
    const glm::vec2 mount = sign_mount(footprint, plot);
    origin = {mount.x, 1.02f, mount.y};
    // The sign of `side` must agree with the one in `sign_mount`, so that the beam runs back
    // toward the house and not away from it.
    trade_board(plot.id, plot.side == "south" ? -1.0f : 1.0f);
  }
  // 13.
  origin = glm::vec3(0.0f);
  return commit();
}

void TownBuildings::home_wing(float w, float d, const HouseLook& look) {
  // The height goes 0.89, 0.96, 1.03 with the variant, staying below the lowest home hall's 1.05.
  const float h = 0.89f + 0.07f * float(look.variant);
  box(0.0f, 0.0f, 0.0f, w - 0.1f, 0.12f, d, STONE);
  box(0.0f, 0.12f, 0.0f, w - 0.17f, h - 0.12f, d - 0.12f, darken(look.wall, 0.04f));
  window({0.0f, 0.36f, d / 2.0f - 0.04f}, std::min(0.48f, 0.6f * w), 0.3f, 0.45f);
  for (float s : {-1.0f, 1.0f})
    box(s * (w / 2.0f - 0.1f), 0.1f, d / 2.0f - 0.05f, 0.06f, h - 0.1f, 0.07f, TIMBER);
  roof(w + 0.06f, d + 0.14f, h, 0.22f, lighten(look.roof, 0.06f));
}

Mesh town_houses(const TownLayout& town) {
  TownBuildings kit;
  VillageMesh all;
  all.start();
  for (const PlotRecord& p : town.plots) {
    if (p.kind.empty()) continue;
    const TownFootprint footprint(p);
    const Mesh house = kit.street_house(footprint, p, TownBuildings::house_variant(p));
    const Cell out = TownLayout::OUTWARD(p.side);
    const double inward = 0.64 + footprint.total_depth() / 2.0;
    // The centre lies behind the door, against the outward direction: a door at (10, 20) facing
    // (0, 1) with a total depth of 5 gives 0.64 + 2.5 = 3.14 inward, so the house stands at x 10,
    // z 16.86.
    const glm::vec3 centre{float(p.door.x - out.x * inward), 0.0f,
                           float(p.door.y - out.y * inward)};
    // The rotation applies to the vertices first and the translation after it, so the house turns
    // about its footprint's centre and not about the town's origin.
    const glm::mat4 place =
        glm::rotate(glm::translate(glm::mat4(1.0f), centre), float(TownLayout::DOOR_ROT(p.side)),
                    glm::vec3(0.0f, 1.0f, 0.0f));
    for (const MeshSurface& s : house.surfaces) all.append(s, place);
  }
  return all.commit();
}

}  // namespace vellmar
