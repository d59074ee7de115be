// Construction work: cancelling a resident's work and dropping what it carries.
#include "game/vellmar/village/cancel_work.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/vellmar/village/goods_handoff.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/village/ground.hpp"
#include "game/vellmar/village/subject_hooks.hpp"
#include "game/vellmar/village/village.hpp"
#include "game/vellmar/village/workplaces.hpp"

namespace vellmar {
namespace {

// The map cell nearest to the actor, so that goods dropped by a stray actor stay reachable.
int drop_cell(const ResidentRecord& actor) {
  auto near = [](double v, int size) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), 0.0, double(size - 1)));
  };
  return Land::index(
      {near(engine::get_real(actor, "x"), Land::W), near(engine::get_real(actor, "y"), Land::H)});
}

}  // namespace

void cancel_work(Village& village, ResidentRecord& actor) {
  const std::int64_t id = engine::get_int(actor, "id");
  if (village.handoffs) village.handoffs->runs.erase(id);
  for (const auto dropped : subject_hooks().work_dropped) dropped(village, id);
  Work::clear_gesture(actor);
  actor.erase("short_gather");
  const std::string cargo = engine::get_text(actor, "cargo");
  const std::int64_t load = engine::get_int(actor, "load");
  if (!cargo.empty() && load > 0) {
    const int depot = static_cast<int>(engine::get_int(actor, "depot", village.MARKET));
    const engine::Value* pocket = engine::find(actor, "pocket");
    drop_goods(village, drop_cell(actor), cargo, static_cast<int>(load), depot,
               engine::get_bool(actor, "recovery_harvest"),
               static_cast<int>(engine::get_int(actor, "harvest_site", -1)),
               pocket ? *pocket : engine::Value::object(), actor);
    ++village.inventory_revision;
  }
  Grid::clear_cargo_metadata(actor);
  actor.erase("depot");
  actor["cargo"] = "";
  actor["load"] = 0;
  actor["job"] = -1;
  actor.erase("stage");
}

}  // namespace vellmar

namespace vellmar::Construction {
// The construction rules' own: goods go toward the carrier's depot, claims and gestures end.
void cancel_work(Village& village, ResidentRecord& resident) {
  vellmar::cancel_work(village, resident);
}
}  // namespace vellmar::Construction
