// What the player can interact with at the current spot: the scene's own targets (coast road,
// mailbox, manor gate, guide, household visitor) before the avatar's nearest offer, and a street
// pet when it is closer than that offer.
#include <cmath>
#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/land/land.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/quests.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr double COAST_REACH = 1.3;
constexpr double MAILBOX_REACH = 0.88;
constexpr double GATE_BEHIND = -0.12, GATE_HALF_WIDTH = 0.42, GATE_REACH = 0.66;
constexpr double GUIDE_REACH = 0.75;
constexpr double VISITOR_REACH = 1.5;

double distance(MapPoint a, MapPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

engine::Value target(const char* kind, std::int64_t id, MapPoint at, std::string text) {
  return {{"kind", kind},
          {"id", id},
          {"point", engine::Value::array({at.x, at.y})},
          {"text", std::move(text)}};
}

MapPoint point_of(const engine::Value& offer) {
  const engine::Value* p = engine::find(offer, "point");
  if (!p || !p->is_array() || p->size() < 2) return {NAN, NAN};
  return {engine::to_real((*p)[0]), engine::to_real((*p)[1])};
}

}  // namespace

engine::Value VillageScene::interaction_target(const std::string& action) {
  const MapPoint at = pioneer.point();
  // 1. The coast road, for the prompt only.
  if (action == "any" && distance(at, Land::COAST_ENTRANCE) <= COAST_REACH)
    return target("coast_road", -1, Land::COAST_ENTRANCE, engine::tr("ACTION_COAST_ROAD"));
  // 2. The mailbox.
  const MapPoint mailbox = manor_mailbox_point();
  if (distance(at, mailbox) <= MAILBOX_REACH) {
    const int unread = Quests::unread_mail_count(*sim_);
    return target("mailbox", -1, mailbox,
                  unread > 0 ? engine::format(engine::tr("MAILBOX_PROMPT_UNREAD"), {unread})
                             : engine::tr("MAILBOX_PROMPT"));
  }
  // 3. The manor gate: in front of it (south, or a little north of its line) and close.
  const MapPoint gate = manor_gate();
  const double ox = at.x - gate.x, oy = at.y - gate.y;
  if (oy >= GATE_BEHIND && std::abs(ox) <= GATE_HALF_WIDTH && std::hypot(ox, oy) <= GATE_REACH)
    return target("manor_entry", sim_->manor_site, gate, engine::tr("ACTION_ENTER_MANOR"));
  // 4. The guide.
  if (const VillageFigure* guide_figure = guide_in_village();
      guide_figure && distance(at, guide_figure->point) <= GUIDE_REACH)
    return target("duvivo", -1, guide_figure->point, engine::tr("ACTION_TALK_DUVIVO"));
  // 5. The household visitor waiting at the gate.
  const bool interacting = action == "any" || action == "interact";
  if (interacting && household_ready() && distance(at, household_visitor->point) <= VISITOR_REACH)
    return target("household_visitor", -1, household_visitor->point,
                  engine::tr("HOUSEHOLD_VISITOR"));
  // 6. The avatar's nearest offer.
  engine::Value ordinary = pioneer.nearest_target(selected, action, true);
  if (!interacting) return ordinary;
  // 7. A street pet within reach, on a clear line, closer than the offer.
  const bool has_offer = ordinary.is_object() && !ordinary.empty();
  double best = has_offer ? distance(at, point_of(ordinary)) : INFINITY;
  if (!has_offer || !std::isfinite(best)) best = INFINITY;
  const engine::Value pet = StreetPet::target(village_pets, at);
  if (pet.is_object() && !pet.empty() && (!has_offer || distance(at, point_of(pet)) < best))
    return pet;
  // 8. The offer (possibly empty).
  return ordinary;
}

}  // namespace vellmar
