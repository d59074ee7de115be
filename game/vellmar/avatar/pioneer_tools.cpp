// Using the selected hotbar piece: deciding at once what the avatar does with it, and the
// contacts that apply the effect when the tool meets its target (strikes on resource spots, the
// scythe's sweep, field work, swings into nothing and pouring the can).
#include <algorithm>
#include <cmath>

#include "engine/core/hash.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/avatar/pioneer.hpp"
#include "game/vellmar/data/config_db.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/data/rural.hpp"
#include "game/vellmar/economy/economy.hpp"
#include "game/vellmar/generated/code/cfg_tables.hpp"
#include "game/vellmar/labour/homestead_tools.hpp"
#include "game/vellmar/labour/player_fields.hpp"
#include "game/vellmar/labour/player_manor.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/pack/pack.hpp"
#include "game/vellmar/player/deposits.hpp"
#include "game/vellmar/player/field_nodes.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/village/crops.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

constexpr double WATERLINE = -0.18;

bool ends_with(std::string_view s, std::string_view tail) { return s.ends_with(tail); }
bool is_scythe(std::string_view item) { return ends_with(item, "scythe"); }
double hoe_whiff_cost(int tier) { return Rural::field_cost(3.0, tier); }
int tile_of(MapPoint p) { return Land::index({int(std::lround(p.x)), int(std::lround(p.y))}); }

// Points into the live player record, so callers can stamp the piece or change its water in place.
// Null when the slot is empty.
engine::Value* hotbar_piece(Village& v, std::int64_t slot) {
  engine::Value* hotbar = engine::find(v.player, "hotbar");
  return hotbar && hotbar->is_object() ? Grid::at_cell(*hotbar, {int(slot), 0}) : nullptr;
}

engine::Value* house_at(Village& v, int site) {
  return engine::find(v.houses, std::to_string(site));
}

// The stamp of a building record kept for a later comparison, 0 when the site has none.
std::int64_t hold_house(Village& v, int site) {
  engine::Value* house = house_at(v, site);
  return house ? Pack::hold(*house) : 0;
}

// A stamp of 0 means the site was empty when the motion began, and it must still be empty.
// Otherwise a building put up meanwhile would receive an effect planned for bare ground.
bool same_house(Village& v, int site, std::int64_t stamp) {
  const engine::Value* house = house_at(v, site);
  return stamp == 0 ? house == nullptr : Pack::same_record(house, stamp);
}

// A translation key takes precedence over a ready-made message; with neither, the outcome is an
// empty text.
ToolOutcome plan_failure(const engine::Value& plan) {
  if (const std::string key = engine::get_text(plan, "key"); !key.empty())
    return Result(false, key);
  return engine::get_text(plan, "message");
}

}  // namespace

// Records place, slot and piece when a motion starts, so the contact can tell whether the use
// still stands. The piece is stamped because a slot number alone would not reveal that another
// piece was put there.
Pioneer::Using Pioneer::snapshot() {
  Using u;
  u.origin = point();
  u.slot = engine::get_int(sim->player, "hotbar_slot", 0);
  if (engine::Value* piece = hotbar_piece(*sim, u.slot)) {
    u.stamp = Pack::hold(*piece);
    u.item = engine::get_text(*piece, "item");
  }
  return u;
}

// True while slot, position and piece are unchanged and the avatar is conscious. Any step cancels
// the use, since the tolerance of 1e-9 only absorbs rounding. Facing is not compared, so turning
// does not cancel.
bool Pioneer::still_using(const Using& u) const {
  const PlayerRecord& p = sim->player;
  if (engine::get_int(p, "hotbar_slot", 0) != u.slot) return false;
  const MapPoint at = point();
  if (std::abs(at.x - u.origin.x) > 1e-9 || std::abs(at.y - u.origin.y) > 1e-9) return false;
  if (engine::get_real(p, "hp", 1.0) <= 0 || engine::get_bool(p, "passed_out")) return false;
  const engine::Value* piece = hotbar_piece(*sim, u.slot);
  // A stamp of 0 stands for an empty slot, which must have stayed empty.
  return u.stamp == 0 ? piece == nullptr : Pack::same_record(piece, u.stamp);
}

// Accepts points in the half disc ahead, plus a strip 0.05 deep behind the origin so that
// something right beside the avatar is not lost to rounding. With a unit forward vector the dot
// product is a distance: 0.04 behind passes, 0.1 behind fails. The costlier path test runs last.
bool Pioneer::in_sweep(MapPoint origin, MapPoint p, MapPoint forward, double radius) const {
  const MapPoint d{p.x - origin.x, p.y - origin.y};
  return std::hypot(d.x, d.y) <= radius && d.x * forward.x + d.y * forward.y >= -0.05 &&
         _clear_path(p);
}

// Ground counts as height 0 when no walk_height callback is set.
double Pioneer::height_at(MapPoint p) const { return walk_height ? walk_height(p) : 0.0; }

// Swings with no target. The effort is paid at contact in _resolve_whiff, not here. Only the hoe
// passes the reason on; a pick or axe ends without a message.
bool Pioneer::whiff_swing(const std::string& item, int tier, const std::string& reason) {
  const Using u = snapshot();
  if (Rural::is_hoe(item))
    return start_swing("Hoe", 1.6, item, [this, u, tier, reason] {
      return _resolve_whiff(u, "farm", hoe_whiff_cost(tier), reason);
    });
  const bool pick = Rural::is_pick(item);
  return start_swing(pick ? "BuildHammer" : "SwordSlash", 2.2, item, [this, u, tier, pick] {
    return _resolve_whiff(u, pick ? "stone" : "wood", Rural::gathering_cost(tier), "");
  });
}

// Decides by the first rule that fits: food, scythe, no valid site, resource spot, then field
// work. A returned text or Result is feedback for right now. An empty text means a motion took
// over or there is nothing to say. Work done by a motion is checked again by its _resolve method
// at contact, since the world can change in between.
ToolOutcome Pioneer::begin_tool(int site) {
  PlayerRecord& player = sim->player;
  if (!tool_ready() || engine::get_real(player, "hp", 1.0) <= 0 ||
      engine::get_bool(player, "passed_out"))
    return std::string();
  // Stamp the selected piece before copying it, so a meal eaten from the copy names this very
  // piece (an unstamped bowl would be refused as another one).
  if (engine::Value* held = hotbar_piece(*sim, engine::get_int(player, "hotbar_slot", 0)))
    Pack::hold(*held);
  const engine::Value piece = hotbar_item(*sim);
  const std::string item = engine::get_text(piece, "item");
  const int tier = Rural::tier(item);
  if (!item.empty() && Rural::FOOD_ENERGY.contains(item)) {
    const engine::Value plan = Homestead::prepare_use(*sim, -1, piece);
    // Food is used at once on site -1, with no swing and no regard to where the avatar aims.
    if (engine::find(plan, "effect")) return Homestead::apply_use(*sim, -1, piece, "eat");
    return engine::get_text(plan, "message");
  }
  const Using u = snapshot();
  const double facing = engine::get_real(player, "facing");
  const MapPoint forward{std::sin(facing), std::cos(facing)};
  const bool valid = site >= 0 && site < 5 * Land::CELL_COUNT;
  const int field = valid ? farm_at(*sim, site) : -1;
  const engine::Value* field_record = field >= 0 ? house_at(*sim, field) : nullptr;
  const bool axe = Rural::is_axe(item), pick = Rural::is_pick(item), hoe = Rural::is_hoe(item);
  const bool can = item == "watering_can";

  if (is_scythe(item)) {
    // Over an unripe field the scythe gives a hint instead of swinging. Anywhere else it swings,
    // even without a valid site, since _reap finds its own targets.
    if (field_record && !Crops::ripe(*field_record))
      return Homestead::field_hint(*sim, *field_record);
    const std::int64_t stamp = field >= 0 ? hold_house(*sim, field) : 0;
    // The day is captured because _reap drops a swing that lands on another day.
    const std::int64_t day = sim->day;
    if (start_swing("SwordSlash", 2.2, item,
                    [this, u, day, field, stamp] { return _reap(u, day, field, stamp); })) {
      // Marked only once the swing was accepted, so a refused start leaves the previous target
      // alone.
      if (field >= 0) field_target = field;
      sim->labor_contact.emit("scythe_swing", tile_of(u.origin), u.origin);
    }
    return std::string();
  }
  if (!valid) {
    if (hoe || axe || pick) {
      whiff_swing(item, tier, "");
      return std::string();
    }
    if (can) {
      if (engine::get_real(piece, "water") <= 0) return Result(false, "TOOL_REFILL_REQUIRED");
      // Pours 0.56 ahead of the avatar: with facing 0, forward is (0, 1) and just y grows. Site -1
      // makes the contact fall back to the avatar's own tile.
      const MapPoint at{u.origin.x + forward.x * 0.56, u.origin.y + forward.y * 0.56};
      _start_field_action("Water", at.x, height_at(at), at.y,
                          [this, u] { return _resolve_water_whiff(u, -1); });
      return std::string();
    }
    return engine::tr("ACTION_AIM_GROUND");
  }
  const MapPoint target = Land::lot_point(site);
  const int tile = site % Land::CELL_COUNT;
  const std::string barrier = giant_barrier(tile, tier);
  const std::string tool = resource_tool(tile);
  const bool matches = matches_resource_tool(item, tool);
  // Comes before the resource rules, so an axe or pick aimed at a field gets the field's hint and
  // never swings there.
  if ((axe || pick) && field_record) return Homestead::field_hint(*sim, *field_record);
  // The message names the tool the spot needs. It comes before the barrier, so the demand for a
  // better tier appears only to someone holding the right type of tool.
  if (!tool.empty() && (hoe || pick || axe) && !matches) {
    return engine::tr(tool == "hoe"    ? "ACTION_NEED_SCYTHE"
                      : tool == "pick" ? "ACTION_NEED_PICK"
                                       : "ACTION_NEED_AXE");
  }
  if (matches && !barrier.empty()) return barrier;
  if (!tool.empty() && matches && tier > 0) {
    const MapPoint deposit = FieldNodes::deposit_point(tile);
    // If the line to the deposit is blocked, control goes on: an axe or pick gets the blocked
    // message below, while a hoe may still find work on the ground itself.
    if (_clear_path(deposit)) {
      face(deposit);
      // The contact compares this with the tile's state, so a blow meant for a standing tree does
      // not clear its stump, or the reverse.
      const bool stump = is_stump(*sim, tile);
      const std::int64_t day = sim->day;
      const Using held = snapshot();
      const std::string clip = tool == "hoe"    ? "Hoe"
                               : tool == "pick" ? "BuildHammer"
                                                : "SwordSlash";
      start_swing(
          clip, tool == "hoe" ? 1.6 : 2.2, item,
          [this, tile, deposit, held, day, stump] {
            return _resolve_resource(tile, deposit, held, day, stump);
          },
          tile);
      return std::string();
    }
  }
  if (axe || pick) {
    if (!tool.empty()) return engine::tr("ACTION_BLOCKED");
    whiff_swing(item, tier, "");
    return std::string();
  }
  const engine::Value plan = Homestead::prepare_use(*sim, site, piece);
  const std::string effect = engine::get_text(plan, "effect");
  const bool clear = _clear_path(target);
  // The can is exempt from the path test here and again in _resolve_field.
  if (!effect.empty() && (can || clear)) {
    face(target);
    const std::string motion = engine::get_text(plan, "motion");
    const Using held = snapshot();
    // For bare ground this is 0, and the contact then requires that the site still has no
    // building.
    const std::int64_t stamp = hold_house(*sim, site);
    Contact contact = [this, site, target, held, effect, stamp] {
      return _resolve_field(site, target, held, effect, stamp);
    };
    bool started = false;
    // These two motions swing in place, and the item name is passed only for a hoe. The others are
    // given a point with a height to act on.
    if (motion == "Hoe" || motion == "PickUp") {
      started = start_swing(motion, 1.6, hoe ? item : "", std::move(contact));
    } else {
      // Refilling reaches down to the water's surface, not to the walking height at the target.
      const double h = effect == "refill" ? WATERLINE : height_at(target);
      started = _start_field_action(motion, target.x, h, target.y, std::move(contact));
    }
    if (started) field_target = site;
    return std::string();
  }
  // A field that cannot be worked explains itself in order of cause: blocked line, then the plan's
  // own reason, then the general hint.
  if (field_record) {
    if (!effect.empty()) return engine::tr("ACTION_BLOCKED");
    if (!engine::get_text(plan, "key").empty() || !engine::get_text(plan, "message").empty())
      return plan_failure(plan);
    return Homestead::field_hint(*sim, *field_record);
  }
  // A hoe without useful work still swings and costs effort; the reason is shown when the swing
  // lands.
  if (hoe) {
    whiff_swing(item, tier,
                clear ? engine::get_text(plan, "message") : engine::tr("ACTION_BLOCKED"));
    return std::string();
  }
  // Water can be poured where it has no effect, and the contact still uses up a unit.
  if (can) {
    if (engine::get_real(piece, "water") <= 0) return Result(false, "TOOL_REFILL_REQUIRED");
    _start_field_action("Water", target.x, height_at(target), target.y,
                        [this, u, site] { return _resolve_water_whiff(u, site); });
    return std::string();
  }
  if (!clear) return engine::tr("ACTION_BLOCKED");
  return plan_failure(plan);
}

// Runs when the tool meets the deposit. If the day, the stump state, the deposit, the use or the
// line has changed, the blow is dropped silently, before any effort is charged.
ToolOutcome Pioneer::_resolve_resource(int tile, MapPoint target, const Using& u, std::int64_t day,
                                       bool was_stump) {
  if (sim->day != day || is_stump(*sim, tile) != was_stump) return std::string();
  if (!was_stump && remaining(tile) <= 0) return std::string();
  if (!still_using(u) || !_clear_path(target)) return std::string();
  const int tier = Rural::tier(u.item);
  const bool hoe = Rural::is_hoe(u.item) || is_scythe(u.item);
  const std::string skill = hoe ? "farm" : ends_with(u.item, "pick") ? "stone" : "wood";
  // Hoes and scythes cost 2 at tier 1 and 1 from tier 2 on, as max(1, 3 - tier) never falls below
  // 1.
  const double base = hoe ? std::max(1, 3 - tier) : Rural::gathering_cost(tier);
  // Effort is paid before gathering, so a blow that fails here takes nothing from the deposit.
  if (!Homestead::exert(sim->player, Skills::effort(sim->player, skill, base)))
    return Result(false, "TOOL_PASSED_OUT");
  // Only picks bring extra power; other tools take one unit of strength per blow.
  return _collect(tile, false, skill == "stone" ? Mining::pick_power(u.item) : 1);
}

// Applies one blow and hands out the rewards when the deposit is finished. Both the single strike
// and the scythe's sweep come through here; sweeping changes just the event that is sent. Effort
// is the caller's business.
ToolOutcome Pioneer::_collect(int tile, bool sweeping, int power) {
  const std::string& kind = FieldNodes::kind_at(tile);
  if (kind.empty()) return std::string();
  const MapPoint me = point();
  // A stump goes in one blow whatever the power, and returns before the deposit's own count is
  // touched.
  if (is_stump(*sim, tile)) {
    tool_contact.emit("pick");
    clear_stump(*sim, tile);
    sim->labor_contact.emit("stump", tile, me);
    Quests::record(*sim, "fresh_wood");
    Skills::gain(*sim, "stone", 3);
    return Result(true, "TOOL_STUMP_CLEARED");
  }
  const int left = work_deposit(*sim, tile, tile, true, power);
  // A negative count means the blow did nothing, so no contact event or reward follows.
  if (left < 0) return std::string();
  tool_contact.emit(tool_name_);
  sim->labor_contact.emit(sweeping ? "cut_blades" : kind, tile, me);
  if ((kind == "tree" || kind == "bamboo") && left == 0)
    sim->labor_contact.emit("tree_fall", tile, me);
  // Strikes left are rounded up: 5 left at power 2 gives (5 + 1) / 2 = 3. The lower bound of 1
  // prevents a division by zero.
  if (left > 0)
    return Result(true, "TOOL_STRIKES_LEFT",
                  {std::int64_t((left + power - 1) / std::max(1, power))});
  const VlResourceNode* row = ConfigDB::tables().tbResourceNode.get_item(kind);
  // A weed without a seed today still gives experience, but skips the milestone and reports that
  // nothing was found.
  if (kind == "weed" && FieldNodes::seed_at(tile, sim->day).empty()) {
    if (row) Skills::gain(*sim, row->xp_skill, row->xp_gain);
    return Result(true, "TOOL_WEED_NO_SEED");
  }
  if (row) {
    if (!row->milestone.empty()) Economy::award(*sim, row->milestone);
    std::int64_t xp = row->xp_gain;
    // Each point of wood bonus adds 3 experience, so a bonus of 2 adds 6.
    if (row->xp_skill == "wood") xp += 3 * Skills::wood_bonus(sim->player);
    Skills::gain(*sim, row->xp_skill, xp);
  }
  // Weeds earn no such award; besides outcrops, whatever remains counts as timber.
  if (kind != "weed") Economy::award(*sim, kind == "outcrop" ? "hand_quarry" : "hand_timber");
  return Result(true, "TOOL_GATHER_COMPLETE");
}

// Cuts the weeds in front of the avatar, then harvests the ripe fields in the same sweep. It
// reports through events and returns an empty text on every path.
ToolOutcome Pioneer::_reap(const Using& u, std::int64_t day, int field_site,
                           std::int64_t field_stamp) {
  if (sim->day != day || !still_using(u)) return std::string();
  // If the aimed field was replaced or is no longer ripe, the whole sweep is dropped, weeds
  // included.
  if (field_site >= 0) {
    const engine::Value* field = house_at(*sim, field_site);
    if (!same_house(*sim, field_site, field_stamp) || !field || !Crops::ripe(*field))
      return std::string();
  }
  const int tier = Rural::tier(u.item);
  if (tier < 1 || tier > 3) return std::string();
  // The radius is 1.25, 1.75 or 2.25 for tiers 1 to 3. Centring on a rounded cell adds at most 0.5
  // on each axis, so the scan of 3 cells each way covers the cell centres in reach.
  const double radius = 1.25 + 0.5 * (tier - 1);
  const auto& hay_by_tier = ConfigDB::cfg().hay_percent_by_tier;
  // A tier without a table entry gives no hay.
  const std::int64_t hay = std::size_t(tier - 1) < hay_by_tier.size() ? hay_by_tier[tier - 1] : 0;
  bool pasture = false;
  for (const int site : sim->sites("pasture")) pasture = pasture || site >= 0;
  const double facing = engine::get_real(sim->player, "facing");
  const MapPoint forward{std::sin(facing), std::cos(facing)};
  const int cx = int(std::lround(u.origin.x)), cy = int(std::lround(u.origin.y));
  int first = -1;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int tile = Land::index({cx + dx, cy + dy});
      if (tile < 0 || FieldNodes::kind_at(tile) != "weed" || remaining(tile) <= 0) continue;
      if (!in_sweep(u.origin, FieldNodes::deposit_point(tile), forward, radius)) continue;
      _collect(tile, true, 1);
      if (first < 0) first = tile;
      // The roll comes from tile and day, not from a running generator, so the same weed on the
      // same day gives the same result. With hay at 30, rolls 0 to 29 succeed.
      const std::uint32_t roll =
          engine::stable_hash_of({engine::Value(tile), engine::Value(day), engine::Value("hay")});
      if (pasture && std::int64_t(roll % 100) < hay)
        drop_goods(*sim, tile, "hay", 1, sim->manor_site);
    }
  }
  // Sites are collected first and harvested afterwards, so houses is not being iterated while
  // player_harvest runs.
  std::vector<int> ripe;
  if (sim->houses.is_object())
    for (const auto& [key, house] : sim->houses.items()) {
      if (engine::get_text(house, "kind") != "farm" || engine::get_bool(house, "ruined")) continue;
      if (!Crops::ripe(house)) continue;
      const int site = std::stoi(key);
      // The aimed field is taken whatever its crop; neighbouring fields must grow one that this
      // tier may sweep.
      if (site != field_site && !Crops::sweep_crop(engine::get_text(house, "crop"), tier)) continue;
      if (in_sweep(u.origin, Land::lot_point(site), forward, radius)) ripe.push_back(site);
    }
  for (const int site : ripe) {
    player_harvest(*sim, site);
    sim->labor_contact.emit("cut_blades", site, u.origin);
    if (first < 0) first = site;
  }
  // One event covers the whole sweep, placed at the first thing cut, and none is sent if nothing
  // was.
  if (first >= 0) sim->labor_contact.emit("grass_cut", first, u.origin);
  return std::string();
}

// Applies the planned effect if building, piece and avatar are still as they were. A line blocked
// since the start gives a message, whereas a changed building or use ends silently.
ToolOutcome Pioneer::_resolve_field(int site, MapPoint target, const Using& u,
                                    const std::string& effect, std::int64_t record_stamp) {
  if (!same_house(*sim, site, record_stamp) || !still_using(u)) return std::string();
  if (u.item != "watering_can" && !_clear_path(target)) return engine::tr("ACTION_BLOCKED");
  // The piece is read again from its slot, so the effect works with its present state and not with
  // a copy from the start of the motion.
  const engine::Value* piece = hotbar_piece(*sim, u.slot);
  const engine::Value held = piece ? *piece : engine::Value::object();
  return Homestead::apply_tool(*sim, site, held, effect);
}

// An empty swing costs effort like a real one, and failing to pay it is reported in place of the
// reason.
ToolOutcome Pioneer::_resolve_whiff(const Using& u, const std::string& skill, double cost,
                                    const std::string& reason) {
  if (!still_using(u)) return std::string();
  if (!Homestead::exert(sim->player, Skills::effort(sim->player, skill, cost)))
    return Result(false, "TOOL_PASSED_OUT");
  sim->labor_contact.emit("tool_whiff", tile_of(point()), u.origin);
  return reason;
}

ToolOutcome Pioneer::_resolve_water_whiff(const Using& u, int site) {
  if (!still_using(u)) return std::string();
  engine::Value* can = hotbar_piece(*sim, u.slot);
  // Checked again at contact, before effort is charged, since the motion began with an earlier
  // reading.
  if (!can || engine::get_real(*can, "water") <= 0) return Result(false, "TOOL_REFILL_REQUIRED");
  if (!Homestead::exert(sim->player, Skills::effort(sim->player, "farm", 1.0)))
    return Result(false, "TOOL_PASSED_OUT");
  // Never drops below zero: a can holding 0.5 ends at 0 and reports itself empty.
  const double water = std::max(0.0, engine::get_real(*can, "water") - 1.0);
  (*can)["water"] = water;
  // The can was changed directly in the player's record, so the revision has to be raised by hand.
  ++sim->inventory_revision;
  sim->field_contact("water", site >= 0 ? site : tile_of(point()));
  if (water <= 0) return Result(true, "TOOL_WATERED_EMPTY");
  return std::string();
}

// Harvests by hand whatever is selected: the swing carries no item and the effect is applied with
// an empty record. The selected slot still counts, because still_using cancels the harvest if it
// changes before contact. Out of range or with a blocked line, nothing happens.
void Pioneer::pick_ripe_field(int site) {
  if (!tool_ready() || engine::get_bool(sim->player, "passed_out")) return;
  const MapPoint target = Land::lot_point(site);
  const MapPoint p = point();
  if (std::hypot(target.x - p.x, target.y - p.y) > RANGE || !_clear_path(target)) return;
  face(target);
  const Using u = snapshot();
  // Ties the harvest to the field as it is now, so one replaced during the motion is left alone.
  const std::int64_t stamp = hold_house(*sim, site);
  if (start_swing("PickUp", 1.6, "", [this, site, target, u, stamp]() -> ToolOutcome {
        if (!same_house(*sim, site, stamp) || !still_using(u) || !_clear_path(target))
          return std::string();
        return Homestead::apply_tool(*sim, site, engine::Value::object(), "harvest");
      }))
    field_target = site;
}

}  // namespace vellmar
