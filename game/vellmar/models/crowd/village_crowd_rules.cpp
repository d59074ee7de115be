// The crowd's per-person choices: tiers, the clip and hand table, gesture phases, rows, strikes.
#include "game/vellmar/models/crowd/village_crowd_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/vellmar/life/puppets.hpp"
#include "game/vellmar/models/crowd/village_crowd_bake.hpp"

namespace vellmar::crowd_rules {
namespace {

// Eases from 0 at a to 1 at b with zero slope at both ends, and stays flat outside them. The
// bounds must differ, since the range is a divisor; `pickup_hold` passes 0.61 and 1.
double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

bool walk_clip(std::string_view clip) { return clip == "travel/Walk" || clip == "work/CarryWalk"; }

bool any_of(std::string_view s, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// The gap from 37 to 41 pixels stops a frame near one limit from switching tier back and forth: at
// 39 pixels a coarse frame stays coarse and a detailed one stays detailed.
int frame_tier(double person_pixels, int last_tier) {
  if (person_pixels < 37.0) return 1;
  if (person_pixels > 41.0) return 0;
  return last_tier;
}

ClipChoice clip_and_hand(const Puppet& puppet, bool stepping, double walk_pause,
                         std::string_view last_clip, const CrowdBake& bake) {
  const engine::Value& r = puppet.record;
  const std::string weapon = engine::get_text(r, "weapon");
  const bool cargo = puppet.cargo_amount > 0 || puppet.show_cart;
  // The starting choice is to stand idle with the record's own weapon. A branch that sets just the
  // clip, such as walking, leaves that weapon in the hand.
  ClipChoice c{"Idle", weapon};
  const std::string kind = engine::get_text(r, "work_kind");
  const std::string action = engine::get_text(r, "work_action");
  // The order of the branches is the priority: a combat clip wins over any activity, and cargo
  // picks the clip by itself only when the activity is none of eat, walk or work.
  if (!puppet.combat_clip.empty()) {
    c = {"work/" + puppet.combat_clip, weapon};
  } else if (puppet.activity == "eat") {
    c = {bake.clip("SitEat") ? "SitEat" : "Idle", bake.has("meal_bowl") ? "meal_bowl" : ""};
  } else if (puppet.activity == "walk") {
    // A walker that stops for less than 0.1 seconds keeps its walk clip, so a frame without
    // movement does not flash the idle pose. It must already have been in a walk clip for this to
    // apply.
    if (stepping || (walk_clip(last_clip) && walk_pause < 0.1))
      c.clip = cargo ? "work/CarryWalk" : "travel/Walk";
  } else if (puppet.activity == "work") {
    // A named action takes precedence over the work kind, so a record with both plays the action's
    // clip.
    if (!action.empty()) {
      c.clip = action == "drop" || action == "sow" ? "work/SetDown" : "work/PickUp";
      c.hand = action == "water" || action == "harvest" ? engine::get_text(r, "work_tool") : "";
    } else if (kind == "smith") {
      c = {"work/BuildHammer", bake.has("forge_hammer") ? "forge_hammer" : "hammer"};
    } else if (any_of(kind, {"build", "armory", "workshop"})) {
      c = {"work/BuildHammer", "hammer"};
    } else if (kind == "quarry" || kind == "mine") {
      const std::string tool = engine::get_text(r, "work_tool");
      c = {"work/BuildHammer", tool.empty() ? "wood_pick" : tool};
    } else if (kind == "timber") {
      c = {"work/SwordSlash", "wood_axe"};
    } else if (any_of(kind, {"haul", "weaver", "pasture", "kiln", "freight", "canteen"})) {
      c = {"work/PickUp", ""};
    } else {
      c = {"work/Hoe", "hoe"};
    }
  } else if (cargo) {
    c.clip = "work/CarryWalk";
  }
  // These overrides come after the activity and replace whatever weapon or tool it chose. The
  // cargo test has to stay last, because a loaded puppet holds nothing, not even these items.
  if (engine::get_int(r, "id", 0) == 901) c.hand = "scroll";
  if (engine::get_text(r, "role") == "wharf_merchant") c.hand = "merchant_kit";
  if (cargo) c.hand.clear();
  return c;
}

double gesture_phase(std::string_view action, double p) {
  p = std::clamp(p, 0.0, 1.0);
  // Stretches two straight pieces so that progress 0.5 lands exactly on `middle`. For a pickup,
  // 0.25 gives 11/48, about 0.23, and 0.5 gives 11/24; both ends stay at 0 and 1.
  const auto two_halves = [p](double middle) {
    return p < 0.5 ? p / 0.5 * middle : middle + (p - 0.5) / 0.5 * (1.0 - middle);
  };
  if (action == "pickup") return two_halves(11.0 / 24.0);
  if (action == "drop" || action == "sow") return two_halves(13.0 / 24.0);
  // Watering and harvesting go out and come back: the sine is 0 at both ends and 1 halfway, so the
  // clip reaches 0.25 or 0.48 and then runs in reverse.
  if (action == "water") return 0.25 * std::sin(p * std::numbers::pi);
  if (action == "harvest") return 0.48 * std::sin(p * std::numbers::pi);
  return p;
}

double pickup_hold(double x) {
  constexpr double HOLD = 0.61;
  // Both sides meet at 0.61, so there is no jump. At 0.805, halfway through the rest, the ease
  // gives 0.5 and the position is 0.305; at 1 it is back to 0.
  return x > HOLD ? HOLD * (1.0 - smoothstep(HOLD, 1.0, x)) : x;
}

double screen_bearing(double face, bool rear) {
  // Turns the screen direction by an eighth of a circle into a bearing. Face 0 from the front
  // gives pi/4, face 1 from the front gives 0, and face 0 from the rear gives -pi/4. Because sy is
  // 1 or -1, the two atan2 arguments cannot both be zero.
  const double sx = -face, sy = rear ? -1.0 : 1.0;
  return std::atan2(sx + sy, sy - sx);
}

int row_at(const CrowdClip& clip, double position) {
  const int r = int(std::floor(std::clamp(position, 0.0, 1.0) * clip.rows));
  // Position 1.0 would give one row past the end, so it is held on the last row. A clip with first
  // 40 and 24 rows gives row 52 at 0.5 and row 63 at 1.0. The clip needs at least one row.
  return clip.first + std::clamp(r, 0, clip.rows - 1);
}

bool crossed(double before, double after, double marker, double length) {
  if (length <= 0.0 || marker < 0.0) return false;
  const double raw = after - before;
  if (raw >= length || raw <= -length) return false;
  // Wraps the start into one clip length. With length 2, going from 1.9 to 0.1 is raw -1.8 and
  // ahead 0.2, which counts as forward; going from 1.0 to 0.9 is ahead 1.9, over half the clip,
  // and is taken as a step back.
  const double a = before - std::floor(before / length) * length;
  // A phase set from a work cycle wraps back to the start: that is still going forward.
  const double ahead = raw >= 0.0 ? raw : raw + length;
  if (raw < 0.0 && ahead > length * 0.5) return false;  // it went back
  if (ahead <= 0.0) return false;
  // The start is excluded and the end included, so a marker met exactly at a frame's end is
  // reported once, not again on the next frame. The second test catches a marker beyond the wrap.
  return (a < marker && marker <= a + ahead) ||
         (a < marker + length && marker + length <= a + ahead);
}

int clothing_slot(std::string_view colour) {
  constexpr std::array<std::string_view, 4> NAMES = {"jade", "ochre", "plum", "blue"};
  for (std::size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == colour) return int(i);
  return 0;
}

// The list does not follow the clip choice: quarry plays the same hammer clip as mine yet returns
// false, while weaver and kiln play the pickup clip and return true.
bool strikes(std::string_view kind) {
  return any_of(kind, {"smith", "armory", "workshop", "weaver", "kiln", "mine"});
}

}  // namespace vellmar::crowd_rules
