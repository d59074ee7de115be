// How a story's cast member other than the guide and the hunter is dressed, in the town's stories
// and the village's alike: its own look, the wharf merchant's, a town person's with the trade
// gear, or a look drawn from its name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace engine {
struct MeshData;
}

namespace vellmar {

class Actor;
class Village;

// What an unnamed cast member is called, and the name its drawn look goes by in the town.
inline constexpr std::string_view UNNAMED_NEIGHBOUR = "乡邻";

// The town's looks as the cast reads them: whether a bond id is one of the town's people, the
// look of a person {id, sex}, and whether a look's trade headpiece leaves the hair whole.
struct TownWardrobe {
  std::function<bool(std::string_view bond_id)> knows;
  std::function<engine::Value(const engine::Value& person)> look;
  std::function<bool(const engine::Value& look)> keeps_full_hair;
  // The town attire's own.
  static TownWardrobe town();
};

// How a cast member other than the guide and the hunter is dressed.
struct CastDress {
  engine::Value appearance = engine::Value::object();  // applied whole
  // The hair takes its covered form under a cap that stays unseen; the trade's headpiece is
  // worn in its place.
  bool hide_headwear = false;
  bool gear = false;                                  // the trade gear is put on
  engine::Value town_look = engine::Value::object();  // the look the gear is chosen by
};

// Puts a look's trade gear on an actor (the profession gear's dressing by default).
using GearDressing = std::function<void(Actor& actor, const engine::Value& look,
                                        std::shared_ptr<const engine::MeshData> helm_mesh)>;

// The look of a cast entry: its own `appearance`; for "liu" the wharf merchant's while the
// village (may be null) has one; a town person's look for a `bond_id` the town knows, with its
// skin and hair colours and, when the trade headpiece covers the hair, the cap; else a look drawn
// from the name's hash, an unnamed entry going by `unnamed` (by its id when that is empty).
CastDress dress_for(const engine::Value& spec, Village* sim, const TownWardrobe& town,
                    std::string_view unnamed = {});
// Dresses an entered actor: the look, covered skin trimmed, the cap's slot hidden, the gear.
void wear(Actor& actor, const CastDress& dress, const GearDressing& gear);
// Colour `from` blended toward `to` by t, channel by channel, as six hex digits.
std::string blend_hex(std::string_view from, std::string_view to, double t);

}  // namespace vellmar
