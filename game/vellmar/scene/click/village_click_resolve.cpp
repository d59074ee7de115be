// What a click on the village map means: the first of the rules, from the mailbox down to a plain
// walk, that finds something to do at the point, and the hotbar tool that does it.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/math3d.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/fishing.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/click/village_click.hpp"
#include "game/vellmar/scene/stories/village_figure.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/village_weather.hpp"

namespace vellmar {

using click_geo::cell_of;
using click_geo::distance;

namespace {

using engine::tr;
using engine::ui::vec2;

// Reads a screen point as a single target by trying rules in a fixed order and returning at the
// first that answers. resolve deals with the mailbox, figures and paths off the land, then
// resolve_ground with buildings, orders, piles and resources, and resolve_lot with fields, water
// and tilling. An empty record from resolve_lot means only that its rules did not match, and a
// plain walk follows. Rules that need a tool go through tool_slots, and with_tool marks a target
// that needs another slot; the switch itself is left to begin.
engine::Value house_of(const Village& v, int site) {
  const engine::Value* h = site >= 0 ? engine::find(v.houses, std::to_string(site)) : nullptr;
  return h ? *h : engine::Value::object();
}

// The box a tall resource's model fills, centred on its deposit point: trees and bamboo stand
// tall and narrow, rocks low and wide; an old-growth giant is half as large again.
engine::Aabb model_box(int tile, MapPoint at, double ground) {
  const std::string& kind = FieldNodes::kind_at(tile);
  float half = 0.42f, height = 1.7f;
  if (kind == "bamboo") half = 0.34f, height = 1.5f;
  if (kind == "outcrop" || kind == "rock") half = 0.48f, height = 0.62f;
  // Applied last, so it scales whichever size the kind chose: a giant tree grows from half width
  // 0.42 and height 1.7 to 0.63 and 2.55.
  if (FieldNodes::giant(tile, kind)) half *= 1.5f, height *= 1.5f;
  // The low corner of the box. Map y becomes world z, as world y is the height.
  const engine::Vec3 base{float(at.x) - half, float(ground), float(at.y) - half};
  return engine::Aabb::of(base, {2.0f * half, height, 2.0f * half});
}

// How far a point on the screen lies from the segment a to b.
float segment_distance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float len = ab.x * ab.x + ab.y * ab.y;
  // The projection is clamped to the segment's ends. For a (0, 0), b (0, 10) and p (3, 14) it is
  // 1.4, cut to 1, and the distance to b is 5. A segment of no length gives t = 0, the plain
  // distance to a, which the mailbox test uses.
  const float t =
      len > 0.0f ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len, 0.0f, 1.0f) : 0.0f;
  const vec2 q = a + ab * t - p;
  return std::sqrt(q.x * q.x + q.y * q.y);
}

// The effects a click can carry out. A plan with another effect, or none, makes resolve_lot try
// the next slot.
bool is_effect(const std::string& e) {
  return e == "water" || e == "sow" || e == "harvest" || e == "till" || e == "refill";
}

std::string upper(std::string s) {
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int VillageClick::selected_slot() const {
  return int(engine::get_int(sim->player, "hotbar_slot", 0));
}

// A missing hotbar and an empty slot both give an empty object, so callers can read its item as an
// empty string.
engine::Value VillageClick::slot_piece(int slot) const {
  const engine::Value* bar = engine::find(sim->player, "hotbar");
  const engine::Value* piece = bar ? Grid::at_cell(*bar, {slot, 0}) : nullptr;
  return piece ? *piece : engine::Value::object();
}

std::vector<int> VillageClick::tool_slots() const {
  const int chosen = selected_slot();
  // The chosen slot comes first, even when empty, so what is in hand wins over an equal tool
  // elsewhere. With slot 3 chosen and pieces in 0, 3 and 5 the order is 3, 0, 5.
  std::vector<int> out{chosen};
  for (int s = 0; s < Homestead::HOTBAR_SIZE; ++s)
    if (s != chosen && !slot_piece(s).empty()) out.push_back(s);
  return out;
}

ClickTargetRecord VillageClick::with_tool(ClickTargetRecord t, int slot,
                                          const engine::Value& piece) const {
  // No select_slot means that begin keeps the selection. For another slot the tool's name is added
  // to the verb, so the tip announces the switch.
  if (slot == selected_slot()) return t;
  t["select_slot"] = slot;
  t["verb"] =
      engine::get_text(t, "verb") + "  " + Economy::result_name(engine::get_text(piece, "item"));
  return t;
}

ClickTargetRecord VillageClick::resolve(vec2 at) {
  const ClickTargetRecord none = engine::Value::object();
  IsometricView* v = lens();
  if (!v || !sim || !game) return none;
  VillageScene& scene = *game;
  // 1. What the view finds under the pointer.
  const MapPoint ground = v->pick_ground_point(at);
  const ViewPick pick = v->pick(at);
  // 2. The manor mailbox, within a radius of 0.24 world units on the screen (12 to 34 px).
  const MapPoint box = scene.manor_mailbox_point();
  const double box_h = v->actor_height(box);
  const auto base = v->project({box.x, box_h + 0.28, box.y});
  const auto up = v->project({box.x, box_h + 0.28 + 0.24, box.y});
  if (base && up) {
    // The radius is the on-screen height of 0.24 world units, so it follows the zoom: 8 pixels
    // become 12, 20 stay 20 and 50 become 34.
    const float r = std::clamp(std::abs(base->y - up->y), 12.0f, 34.0f);
    if (segment_distance(at, *base, *base) <= r)
      return target("mailbox", -1, box, tr("MAILBOX_PROMPT"));
  }
  // 3. A character: a resident, or the official (whose id may be negative but never -1).
  if (pick.person != -1) {
    auto talk = [&](const engine::Value& who, const char* kind) -> ClickTargetRecord {
      // Someone without hit points or without a position on the map cannot be talked to.
      if (engine::get_real(who, "hp", 1.0) <= 0.0 || !engine::find(who, "x")) return none;
      const MapPoint p{engine::get_real(who, "x"), engine::get_real(who, "y")};
      return target(kind, engine::get_int(who, "id"), p,
                    engine::format(tr("ACTION_TALK_TO"), {engine::get_text(who, "name")}));
    };
    if (sim->official.is_object() && engine::get_int(sim->official, "id", -1) == pick.person)
      return talk(sim->official, "official");
    if (sim->people.is_array())
      for (const engine::Value& r : sim->people)
        if (engine::get_int(r, "id", -1) == pick.person) {
          // An empty answer ends the search through the residents but not resolve, so the rules
          // below still see the point.
          if (ClickTargetRecord t = talk(r, "person"); !t.empty()) return t;
          break;
        }
  }
  // 4. The household visitor waiting at the manor, and the guide.
  auto figure_hit = [&](const VillageFigure* f) {
    // A figure is hit within 12 pixels of the line from its feet to 0.45 world units above them.
    if (!f || !f->visible()) return false;
    const double h = v->actor_height(f->point);
    const auto feet = v->project({f->point.x, h, f->point.y});
    const auto head = v->project({f->point.x, h + 0.45, f->point.y});
    return feet && head && segment_distance(at, *feet, *head) <= 12.0f;
  };
  if (scene.household_visitor_waiting() && figure_hit(scene.household_visitor))
    return target("household_visitor", -1, scene.household_visitor->point, tr("HOUSEHOLD_VISITOR"));
  if (figure_hit(scene.field_duvivo))
    return target("duvivo", -1, scene.field_duvivo->point, tr("ACTION_TALK_DUVIVO"));
  // 5. No ground.
  if (!std::isfinite(ground.x) || !std::isfinite(ground.y)) return none;
  // 6. Off the land: the town path's westmost column walks to its centre line, the coast mouth
  // a little beyond the entrance.
  const Cell c = cell_of(ground);
  const int cell = Land::index(c);
  if (cell < 0) {
    MapPoint p = ground;
    const CellRect& town = Land::TOWN_PATH;
    const CellRect& coast = Land::COAST_MOUTH;
    auto inside = [&](const CellRect& r) {
      return c.x >= r.position.x && c.x < r.position.x + r.size.x && c.y >= r.position.y &&
             c.y < r.position.y + r.size.y;
    };
    if (inside(town)) {
      // cell_of rounds, so a click up to half a cell to either side of this column is drawn onto
      // its centre line.
      if (c.x == town.position.x) p.x = town.position.x;
    } else if (inside(coast)) {
      p.y = std::max(p.y, Land::COAST_ENTRANCE.y + 0.15);
    } else {
      return none;
    }
    // Tested on the adjusted point, since that is where the avatar would stand.
    if (!scene.pioneer._fits(p)) return none;
    return target("walk", -1, p, tr("CLICK_WALK"), 0.08);
  }
  return resolve_ground(at, ground);
}

ClickTargetRecord VillageClick::resolve_ground(vec2 at, MapPoint ground) {
  VillageScene& scene = *game;
  Pioneer& avatar = scene.pioneer;
  // The cell is on the land here, as resolve has dealt with negative ones. Rule 11 may later move
  // it to a neighbouring resource, while ground stays the clicked point.
  int cell = Land::index(cell_of(ground));
  const int quarter = Land::quarter_at(ground);
  // 7. The building: the one the view hit unless it is a field, else the one on the quarter lot.
  IsometricView* v = lens();
  int site = v->pick(at).site;
  // A tall model can cover ground behind it, so the building the view hit comes before the one on
  // the lot. A field hit is set aside, so that something standing on the clicked quarter is found.
  if (site < 0 || farm_at(*sim, site) == site) site = quarter >= 0 ? sim->building_at(quarter) : -1;
  const engine::Value house = house_of(*sim, site);
  const std::string kind = engine::get_text(house, "kind");
  // Fields pass on to the lot rules, where the tool in hand decides what a click does.
  if (!house.empty() && kind != "farm") {
    if (site == sim->manor_site)
      return target("manor_entry", site, scene.manor_gate(), tr("ACTION_ENTER_MANOR"), 0.38);
    if (kind == "locker") return target("locker", site, Land::lot_point(site), tr("ACTION_CHEST"));
    return target("details", site, ground,
                  tr("WORLD_WORK_DETAILS") + "  " + Catalog::building_name(house));
  }
  // 8. A planned construction covering the cell (a chest order: its quarter lot).
  if (sim->orders.is_array())
    for (const engine::Value& order : sim->orders) {
      bool hit = false;
      if (engine::get_text(order, "kind") == "locker") {
        hit = engine::get_int(order, "anchor", -1) == quarter;
      } else if (const engine::Value* cells = engine::find(order, "cells");
                 cells && cells->is_array()) {
        for (const engine::Value& x : *cells) hit = hit || engine::to_real(x) == cell;
      }
      if (hit)
        return target("order_sheet", engine::get_int(order, "id"), ground,
                      engine::format(tr("ORDER_SHEET_TITLE"), {Catalog::building_name(order)}));
    }
  // 9. A settled pile.
  if (sim->ground_piles.is_array())
    for (const engine::Value& pile : sim->ground_piles)
      if (engine::get_int(pile, "cell", -1) == cell && engine::get_real(pile, "settle") <= 0.0) {
        // The walk goes to the centre of the pile's cell, not to the clicked point.
        const Cell pc = Land::cell(cell);
        return target("pile", cell, {double(pc.x), double(pc.y)}, tr("INPUT_PICKUP_BUTTON"));
      }
  // 10. A tilling click.
  const engine::Value selected = hotbar_item(*sim);
  const std::string item = engine::get_text(selected, "item");
  const bool no_building = sim->building_at(cell) < 0;
  // Outside that guide step this is -1, which no lot number below can equal.
  const int guide_lot =
      Homestead::tutorial_key(*sim) == "GUIDE_TILL" ? Homestead::preferred_till_lot(*sim) : -1;
  // Grass can be hoed. Bare earth counts only if one of the cell's four quarter lots holds a field
  // or is the guide's lot; for cell 7 of N these are N + 7, 2N + 7, 3N + 7 and 4N + 7.
  auto hoe_ground = [&](int at_cell) {
    const int g = sim->land.ground[at_cell];
    if (g == Land::GRASS) return true;
    if (g != Land::EARTH) return false;
    for (int q = 1; q <= 4; ++q) {
      const int lot = q * Land::CELL_COUNT + at_cell;
      if (lot == guide_lot || farm_at(*sim, lot) >= 0) return true;
    }
    return false;
  };
  const bool tilling = Rural::is_hoe(item) && no_building && hoe_ground(cell);
  // 11. A treetop or rock face standing over the point takes the click.
  if (no_building && avatar.resource_tool(cell).empty() && !tilling)
    if (const int hit = treetop_hit(at, cell, ground); hit >= 0) cell = hit;
  // 12. A resource to gather.
  const std::string needs = no_building ? avatar.resource_tool(cell) : std::string();
  if (!needs.empty() && needs != "none") {
    const MapPoint spot = FieldNodes::deposit_point(cell);
    std::string refusal;
    bool matched = false;
    for (const int slot : tool_slots()) {
      const engine::Value piece = slot_piece(slot);
      const std::string held = engine::get_text(piece, "item");
      if (!Pioneer::matches_resource_tool(held, needs)) continue;
      matched = true;
      const std::string barrier = avatar.giant_barrier(cell, Rural::tier(held));
      if (!barrier.empty()) {
        // The search goes on after a refusal, since another slot may hold a tool of a tier that
        // passes. The last reason is kept in case none does.
        refusal = barrier;
        continue;
      }
      ClickTargetRecord t = target("tool", cell, spot, avatar.resource_action(cell), 0.8);
      // gathering_stale compares these two with the spot and the day when the job begins, and
      // press uses them to recognise a repeated press.
      t["required_tool"] = needs;
      t["gather_day"] = sim->day;
      return with_tool(t, slot, piece);
    }
    // Without a matching tool the message names the kind needed; otherwise refusal already holds
    // the reason the matching tool was turned down.
    if (!matched)
      refusal = tr(needs == "axe"    ? "ACTION_NEED_AXE"
                   : needs == "pick" ? "ACTION_NEED_PICK"
                                     : "ACTION_NEED_SCYTHE");
    return target("warning", cell, spot, refusal);
  }
  if (ClickTargetRecord t = resolve_lot(ground, cell, tilling); !t.empty()) return t;
  // 16. A plain walk.
  return target("walk", cell, ground, tr("CLICK_WALK"), 0.12);
}

ClickTargetRecord VillageClick::resolve_lot(MapPoint ground, int cell, bool tilling) {
  const ClickTargetRecord none = engine::Value::object();
  // 13. The work lot: the field, the water cell, or the quarter lot under the point.
  const bool water = sim->land.bank_height(ground, true) < IsometricView::WATERLINE;
  const int quarter = Land::quarter_at(ground);
  const int field = quarter >= 0 ? farm_at(*sim, quarter) : -1;
  // A field comes before water, and water before the bare quarter lot. Water uses the plain cell
  // number, below CELL_COUNT, while fields and quarters use lot numbers above it, which is how
  // preview tells them apart.
  const int lot = field >= 0 ? field : water ? cell : quarter;
  if (lot < 0) return none;
  const engine::Value plot = house_of(*sim, field);
  // The field's record is kept by identity: a record made anew on the site is another field.
  engine::Value* field_record =
      field >= 0 ? engine::find(sim->houses, std::to_string(field)) : nullptr;
  const std::int64_t plot_stamp = field_record ? Pack::hold(*field_record) : 0;
  const engine::Value selected = hotbar_item(*sim);
  const std::string item = engine::get_text(selected, "item");
  const MapPoint lot_at = Land::lot_point(lot);
  // 14. A ripe field picked or swept.
  if (field >= 0 && !item.empty() && !Rural::is_hoe(item) && Crops::ripe(plot)) {
    ClickTargetRecord t = target("harvest", field, lot_at, tr("CLICK_HARVEST"));
    t["plot"] = plot_stamp;
    return t;
  }
  // 15. A field, water, the guide's lot or tilling: the hotbar's tools in turn.
  const int guide_lot =
      Homestead::tutorial_key(*sim) == "GUIDE_TILL" ? Homestead::preferred_till_lot(*sim) : -1;
  // Other dry ground gives no lot action, so the click becomes a plain walk.
  if (field < 0 && !water && lot != guide_lot && !tilling) return none;
  // With a can or seeds in hand on a field, only slots holding the same item are tried. A second
  // can may serve, but the click does not turn into a job for some other tool.
  const bool only_same = field >= 0 && (item == "watering_can" || item.starts_with("seed_"));
  const int chosen = selected_slot();
  for (const int slot : tool_slots()) {
    const engine::Value piece = slot_piece(slot);
    const std::string held = engine::get_text(piece, "item");
    if (only_same && held != item) continue;
    if (water && held == "fishing_rod") {
      // The radius is a little short of the casting reach, so the avatar stops inside it and not
      // at its very edge.
      return with_tool(target("fish", cell, ground, tr("CLICK_FISH"), Fishing::REACH() - 0.05),
                       slot, piece);
    }
    // Past the rod, only a watering can has a use on water.
    if (water && held != "watering_can") continue;
    if (water && slot != chosen && engine::get_real(piece, "water") >= Homestead::can_capacity())
      continue;  // never switch to a can that is full already
    // The plan is asked for each candidate piece, not just the selected one, so the first slot
    // with a usable effect decides the job.
    const engine::Value plan = Homestead::prepare_use(*sim, lot, piece);
    const std::string effect = engine::get_text(plan, "effect");
    if (!is_effect(effect)) continue;
    const std::string verb = held == "seed_rice" && effect == "sow" ? rice_plot_hint(*sim, lot)
                                                                    : tr("CLICK_" + upper(effect));
    ClickTargetRecord t = target("tool", lot, lot_at, verb, water ? 1.0 : 0.85);
    t["effect"] = effect;
    // Ties the job to this very field record; water and untilled lots have none.
    if (field >= 0) t["plot"] = plot_stamp;
    return with_tool(t, slot, piece);
  }
  // No slot had a usable effect, so the selected piece is asked again, this time for the message
  // that explains why.
  const engine::Value plan = Homestead::prepare_use(*sim, lot, selected);
  const std::string message = engine::get_text(plan, "message");
  // The field's own hint takes the place of the tool's message when a crop is growing, when there
  // is no message or when food is in hand. An empty field with another item in hand shows the
  // item's message.
  if (field >= 0 && (!engine::get_text(plot, "crop").empty() || message.empty() ||
                     Rural::FOOD_ENERGY.contains(item)))
    return target("warning", lot, lot_at, Homestead::field_hint(*sim, plot));
  if (!message.empty()) return target("warning", lot, lot_at, message);
  return none;
}

// Casts a ray from the camera through the pointer and returns the tile whose model box it enters
// first, or -1. Tiles up to two cells away in each direction are tried, as a tall model can cover
// ground well behind its foot.
int VillageClick::treetop_hit(vec2 at, int cell, MapPoint ground) const {
  IsometricView* v = lens();
  engine::Camera* camera = v ? v->view_camera() : nullptr;
  if (!camera) return -1;
  const vec2 size = v->size();
  // Without a laid-out view the screen point cannot be turned into a ray.
  if (size.x <= 1.0f || size.y <= 1.0f) return -1;
  const engine::Ray ray = engine::screen_ray(*camera, {at.x, at.y}, size.x, size.y);
  const double ground_h = v->actor_height(ground);
  const engine::Vec3 g{float(ground.x), float(ground_h), float(ground.y)};
  const engine::Vec3 to_ground = g - ray.origin;
  // Starting from the distance to the clicked ground leaves out models behind it. With the ground
  // at 12.0 and boxes at 11.2, 10.5 and 13.0, the one at 10.5 wins.
  float best = std::sqrt(engine::dot(to_ground, to_ground));
  int hit = -1;
  const Cell c = Land::cell(cell);
  for (int y = c.y - 2; y <= c.y + 2; ++y)
    for (int x = c.x - 2; x <= c.x + 2; ++x) {
      const int tile = Land::index({x, y});
      // Near the edge of the land part of the square lies outside it.
      if (tile < 0) continue;
      const std::string tool = game->pioneer.resource_tool(tile);
      // Resources that need another tool, such as a scythe, do not take clicks meant for the
      // ground behind them.
      if (tool != "axe" && tool != "pick") continue;
      const MapPoint spot = FieldNodes::deposit_point(tile);
      const float d = engine::ray_box(ray, model_box(tile, spot, v->actor_height(spot)));
      if (d >= 0.0f && d < best) best = d, hit = tile;
    }
  return hit;
}

}  // namespace vellmar
