// The world layer: map index rebuilds on counter changes, interpolated figures and the night value.
#include "game/vellmar/life/world.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/vellmar/land/land.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

using engine::get_int;
using engine::get_real;
using engine::get_text;
using engine::Value;

// Builds what the view draws from the village's state: map markers and lookup tables, placement
// previews, a figure for each actor, and a night value. setup stores the village and hooks up its
// attack and impact signals, so it comes first. display has ensure_map_current rebuild the tables
// if a counter differs, then blends each figure from the place kept by remember_positions to the
// present one. preview fills the shared preview and ghost fields with the help of the rules
// callbacks.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

MapPoint point_of(const Value& actor) { return {get_real(actor, "x"), get_real(actor, "y")}; }

bool present(const Value& record) { return record.is_object() && !record.empty(); }

bool contains(const std::vector<int>& cells, int cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

double World::night_value(double clock) {
  return smoothstep(0.05, 0.78, std::cos(2.0 * std::numbers::pi * clock));
}

// Keeps a bare pointer, so the village must outlive its use here, and the callbacks hold this
// object's address, so it must not move while connected.
void World::setup(Village& village) {
  sim = &village;
  visible = false;
  scenery.clear();
  ghost_visible = false;
  village.attack.connect(tracker_, [this](const ResidentRecord& a, const ResidentRecord& t,
                                          bool ranged) { on_attack(a, t, ranged); });
  village.impact.connect(tracker_, [this](const ResidentRecord& a, int n) { on_hit(a, n); });
}

void World::fit(MapPoint area) {
  // Taking the larger ratio fills the area both ways: 1498.54 by 660 gives ratios 2 and 1, hence
  // scale 2 at zoom 1. The position then puts the focus at half the width and 47% of the height.
  scale = std::max(area.x / 749.27, area.y / 660.0) * zoom;
  const MapPoint f = Land::iso(focus);
  position = {0.5 * area.x - f.x * scale, 0.47 * area.y - f.y * scale};
}

void World::flash(int tile, bool invalid) {
  flash_cell = tile;
  flash_left = FLASH_SECONDS;
  flash_invalid = invalid;
}

void World::tick_flash(double dt) { flash_left = std::max(0.0, flash_left - dt); }

void World::clear_relocate() {
  relocate_source_site = -1;
  relocate_order_id = -1;
  relocate_kind.clear();
}

void World::ghost_at(int plot, std::string_view kind, bool rotated) {
  const Extent size = sim->lot_size(plot, kind, rotated);
  const MapPoint base = Land::lot_point(plot);
  ghost_position = Land::iso({base.x + (size.w - 1) * 0.5, base.y + (size.h - 1) * 0.5});
  ghost_visible = true;
}

void World::preview(std::string_view kind, int i) {
  preview_tool = std::string(kind);
  preview_anchor = i;
  preview_cells.clear();
  ghost_visible = false;
  if (i < 0 || kind.empty() || !sim) return;
  Village& v = *sim;
  // Reads preview_cells as they are when called, so the cells must be filled first. Without a rule
  // it returns "-", which counts as an error.
  auto error = [&](std::string_view k, bool rotated) {
    return rules.placement_error ? rules.placement_error(k, preview_cells, rotated) : "-";
  };
  if (kind == "relocate") {
    // Relocation has two stages: with a kind already picked up, the cells show where it would
    // land; otherwise the cell is searched for something to pick up, buildings before orders.
    if (!relocate_kind.empty()) {
      preview_cells = relocate_kind == "locker" ? std::vector<int>{i}
                                                : v.footprint(i, relocate_kind, preview_rotated);
      preview_ok = rules.placement_error_relocate &&
                   rules
                       .placement_error_relocate(relocate_kind, preview_cells, relocate_source_site,
                                                 relocate_order_id, preview_rotated)
                       .empty();
      ghost_at(i, relocate_kind, preview_rotated);
      return;
    }
    const int site = v.building_at(i);
    if (site >= 0 && rules.can_relocate_building && rules.can_relocate_building(site)) {
      const BuildingRecord& house = *v.house(site);
      const std::string k = get_text(house, "kind");
      preview_cells = k == "locker" ? std::vector<int>{site}
                                    : v.footprint(site, k, engine::get_bool(house, "rotated"));
      preview_ok = true;
      return;
    }
    if (v.orders.is_array()) {
      for (const Value& order : v.orders) {
        const std::string k = get_text(order, "kind");
        const Value* cells = engine::find(order, "cells");
        const std::size_t n = cells && cells->is_array() ? cells->size() : 0;
        // Bridges, arches and roads of several cells cannot be picked up as orders; a single earth
        // or stone cell can.
        if (k == "bridge" || k == "arch" || ((k == "earth" || k == "stone") && n > 1)) continue;
        std::vector<int> list;
        if (cells && cells->is_array()) {
          for (const Value& c : *cells) list.push_back(static_cast<int>(engine::to_int(c)));
        }
        if (!contains(list, i) && get_int(order, "anchor", -1) != i) continue;
        preview_cells = list;
        preview_ok = true;
        return;
      }
    }
    preview_ok = false;
    return;
  }
  if (kind == "fill_field") {
    const int field = rules.farm_at ? rules.farm_at(i) : -1;
    preview_cells = {field >= 0 ? field : i};
    preview_ok = false;
    return;
  }
  if (kind == "demolish") {
    // Without a rule the target is null and no cells are marked; preview_ok is false here even
    // when a target is found.
    const Value target = rules.demolition_target ? rules.demolition_target(i) : Value();
    if (target.is_object()) {
      const std::string what = get_text(target, "kind");
      const int site = static_cast<int>(get_int(target, "site", -1));
      if (what == "span") {
        for (const Value& c : target.value("cells", Value::array())) {
          preview_cells.push_back(static_cast<int>(engine::to_int(c)));
        }
      } else if (what == "field") {
        preview_cells = {site};
      } else if (what == "quarter") {
        preview_cells = {site % Land::CELL_COUNT};
      } else if (const BuildingRecord* house = v.house(site)) {
        preview_cells =
            v.footprint(site, get_text(*house, "kind"), engine::get_bool(*house, "rotated"));
      }
    }
    preview_ok = false;
    return;
  }
  if (kind == "earth" || kind == "stone") {
    if (rules.plan_road) {
      preview_ok = rules.plan_road(road, kind, i, preview_cells);
    } else {
      road = RoadPlan{};
      preview_ok = false;
    }
    return;
  }
  if (kind == "bridge" || kind == "arch") {
    // Until a start is set, only the hovered cell is shown, and it is fit for a start when its
    // ground is neither WATER nor DRY.
    if (bridge_start < 0) {
      preview_cells = {i};
      const int g = v.land.ground[static_cast<std::size_t>(i % Land::CELL_COUNT)];
      preview_ok = g != Land::WATER && g != Land::DRY;
      return;
    }
    auto span = rules.bridge_plan ? rules.bridge_plan(bridge_start, i, kind) : std::nullopt;
    if (!span) {
      preview_cells = {i};
      preview_ok = false;
      return;
    }
    preview_cells = *span;
    preview_ok = true;
    const Cell a = Land::cell(bridge_start), b = Land::cell(i);
    ghost_position = Land::iso({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
    ghost_visible = true;
    bridge_vertical = a.x == b.x;
    return;
  }
  preview_cells = kind == "locker" ? std::vector<int>{i} : v.footprint(i, kind, preview_rotated);
  preview_ok = error(kind, preview_rotated).empty();
  if (kind != "ditch" && kind != "fill" && kind != "wall") ghost_at(i, kind, preview_rotated);
}

void World::add_marker(std::string_view kind, int site, MapPoint shift, int length) {
  WorldMarker m{std::string(kind), site, length, false, {}};
  const BuildingRecord* house = sim->house(site);
  // A building of this very kind gives the centre of its real lot; other markers use the lot
  // point, and shift applies only to those.
  if (house && get_text(*house, "kind") == kind) {
    m.position = sim->base_center(site);
  } else {
    const MapPoint p = Land::lot_point(site);
    m.position = Land::iso({p.x + shift.x, p.y + shift.y});
  }
  if ((kind == "bridge" || kind == "arch") &&
      get_text(sim->bridge_axis, std::to_string(site)) == "y") {
    m.flipped = true;
  }
  scenery.push_back(std::move(m));
}

// The order matters: houses fill building_tiles and small_plots, which the resource scan near the
// end reads to leave out occupied cells. Needs sim to be set.
void World::refresh_map() {
  Village& v = *sim;
  scenery.clear();
  building_tiles.clear();
  std::vector<int> small_plots;
  if (v.houses.is_object()) {
    for (const auto& [key, house] : v.houses.items()) {
      const int site = std::stoi(key);
      const std::string kind = get_text(house, "kind");
      add_marker(kind, site);
      // A site at or above CELL_COUNT gets no entry in building_tiles; it goes to small_plots by
      // its folded cell, so CELL_COUNT + 5 gives 5.
      if (site < Land::CELL_COUNT) {
        for (int c : v.footprint(site, kind, engine::get_bool(house, "rotated"))) {
          if (c >= 0) building_tiles[c] = site;
        }
      } else {
        small_plots.push_back(site % Land::CELL_COUNT);
      }
    }
  }
  for (int wall : v.land.walls) add_marker("wall", wall);
  // Must be emptied, because walks are appended per cell and would pile up with each rebuild.
  bridge_walks.clear();
  if (v.bridge_spans.is_array()) {
    for (const Value& span : v.bridge_spans) {
      if (!span.is_array() || span.empty()) continue;
      const int first = static_cast<int>(engine::to_int(span.front()));
      const int last = static_cast<int>(engine::to_int(span.back()));
      const Cell a = Land::cell(first), b = Land::cell(last);
      const MapPoint center{(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
      bool arch = false;
      if (v.arches.is_array()) {
        for (const Value& c : v.arches) arch = arch || engine::to_int(c) == first;
      }
      const int length = static_cast<int>(span.size());
      WorldMarker m{arch ? "arch" : "bridge", first, length, false, Land::iso(center)};
      const bool along_x = get_text(v.bridge_axis, std::to_string(first), "x") == "x";
      m.flipped = !along_x;
      scenery.push_back(m);
      // Each walk is entered for the cells around it too, so a lookup by cell finds it. Length 4
      // along x gives half sizes 3.8 and 1.2; a centre of (10.5, 5) covers x 6 to 15 and y 3 to 7.
      MapPoint half{0.5 * length + 1.8, 1.2};
      if (!along_x) std::swap(half.x, half.y);
      const Walkway walk{center, length, arch, along_x};
      for (int x = static_cast<int>(std::floor(center.x - half.x));
           x <= static_cast<int>(std::ceil(center.x + half.x)); ++x) {
        for (int y = static_cast<int>(std::floor(center.y - half.y));
             y <= static_cast<int>(std::ceil(center.y + half.y)); ++y) {
          bridge_walks[Cell{x, y}].push_back(walk);
        }
      }
    }
  }
  resource_spots.clear();
  for (int i = 0; i < Land::CELL_COUNT; ++i) {
    if (v.land.ground[static_cast<std::size_t>(i)] != Land::GRASS) continue;
    if (building_tiles.contains(i) || contains(small_plots, i) || contains(v.land.walls, i) ||
        contains(v.land.bridges, i) || contains(v.land.blocked, i)) {
      continue;
    }
    const std::string kind = FieldNodes::kind_at(i);
    if (!kind.empty()) {
      resource_spots[i] = kind;
      WorldMarker m{kind, i, 0, false, Land::iso(FieldNodes::deposit_point(i))};
      scenery.push_back(std::move(m));
    }
    if (i == Land::SOURCE - 1) add_marker("inlet", i, {0.28, 0.0});
  }
  // The well is scenery: it shows from the third house on, while nothing is built at WELL_SITE and
  // the ground there is grass.
  if (v.houses.is_object() && v.houses.size() > 2 && !v.house(WELL_SITE) &&
      v.land.ground[WELL_SITE] == Land::GRASS) {
    add_marker("well", WELL_SITE);
  }
  last_revision = v.land.revision;
  building_count = v.houses.is_object() ? static_cast<std::int64_t>(v.houses.size()) : 0;
  last_appearance = v.appearance_revision;
}

void World::ensure_map_current() {
  if (!sim) return;
  const std::int64_t count =
      sim->houses.is_object() ? static_cast<std::int64_t>(sim->houses.size()) : 0;
  // Swapping one house for another leaves the count alone, so such a change shows only through one
  // of the revisions.
  if (last_revision != sim->land.revision || building_count != count ||
      last_appearance != sim->appearance_revision) {
    refresh_map();
  }
}

// The pointers lead into the village's own records, so use them at once and drop them before
// people or guests are added or removed. Callers check sim first.
std::vector<const Value*> World::actors() const {
  std::vector<const Value*> out;
  for (const Value* list : {&sim->people, &sim->enemies}) {
    if (!list->is_array()) continue;
    for (const Value& a : *list) {
      if (present(a)) out.push_back(&a);
    }
  }
  for (const auto& [id, guest] : sim->inn_guests) out.push_back(&guest);
  for (const auto& [id, guest] : sim->town_guests) out.push_back(&guest);
  if (present(sim->official)) out.push_back(&sim->official);
  return out;
}

// Call it before a step moves the actors; display uses these places as the starting end of its
// blend. Clearing drops those who have left.
void World::remember_positions() {
  previous_positions.clear();
  if (!sim) return;
  for (const Value* a : actors()) previous_positions[get_int(*a, "id")] = point_of(*a);
}

void World::display(double dt, double fraction) {
  if (!sim) return;
  ensure_map_current();
  std::map<std::int64_t, bool> seen;
  for (const Value* actor : actors()) {
    const std::int64_t id = get_int(*actor, "id");
    seen[id] = true;
    const auto [entry, fresh] = people.try_emplace(id);
    Puppet& puppet = entry->second;
    if (fresh) puppet.setup();
    const MapPoint now = point_of(*actor);
    const auto before = previous_positions.find(id);
    // An actor with no remembered place appears where it is now rather than gliding in. Otherwise
    // x going from 2 to 3 at fraction 0.25 is drawn at 2.25.
    const MapPoint prev = before == previous_positions.end() ? now : before->second;
    puppet.position =
        Land::iso({prev.x + (now.x - prev.x) * fraction, prev.y + (now.y - prev.y) * fraction});
    puppet.sync(*actor, dt);
    // Reset on each call before the contract check, or a worker whose contract ended would keep
    // the cart and work cycle.
    puppet.show_cart = false;
    puppet.work_cycle = -1.0;
    const std::int64_t contract = get_int(*actor, "contract", -1);
    if (contract < 0) continue;
    const BuildingRecord* house = sim->house(static_cast<int>(contract));
    const Value building = house ? *house : Value::object();
    const std::string action = get_text(*actor, "work_action");
    if (get_text(building, "kind") == "freight" &&
        (!get_text(*actor, "cargo").empty() || action == "pickup" || action == "drop")) {
      puppet.show_cart = true;
    }
    if (puppet.activity != "work") continue;
    const bool resource = engine::has(*actor, "resource_site");
    // The key check must come before the lookup, since [] on a constant json object needs the key
    // to exist. A work action or a resource site rules out the batch time.
    if (engine::has(building, "batch") && action.empty() && !resource) {
      puppet.work_cycle = get_real(building["batch"], "time");
    }
    if (resource) {
      const double work = Village::PRODUCTION_WORK;
      // Turns progress into a whole number of cycles of about 0.86 each: if the work were 10, 10 /
      // 0.86 rounds to 12, so half the time gives 6. The whole count makes finished work end at
      // the close of a cycle.
      puppet.work_cycle =
          get_real(*actor, "resource_time") / work * std::max(1.0, std::round(work / 0.86));
    }
  }
  for (auto it = people.begin(); it != people.end();) {
    it = seen.contains(it->first) ? std::next(it) : people.erase(it);
  }
  night = night_value(sim->clock);
  if (publish) publish("village_night", night);
}

void World::on_hit(const ResidentRecord& actor, int) {
  // An actor that display has not shown yet has no figure, and its signal is dropped.
  const auto it = people.find(get_int(actor, "id"));
  if (it != people.end()) it->second.animate(true);
}

void World::on_attack(const ResidentRecord& actor, const ResidentRecord&, bool) {
  const auto it = people.find(get_int(actor, "id"));
  if (it != people.end()) it->second.animate(false);
}

}  // namespace vellmar
