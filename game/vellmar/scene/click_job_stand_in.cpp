// Stands in for the click walker's jobs (click-to-act targeting, issue 59): one frame of a walk or
// work job, the work job begun from the order sheet and its strokes on arrival, and the stop on
// fatigue that hands the news to the scene.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/scene_services.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/active_toolbar.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

// The avatar's running pace in cells per second, as the plain walk has it.
constexpr double PACE = 0.88;

}  // namespace

void VillageClick::begin_work(VillageScene& scene, const engine::Value& target) {
  cancel();
  if (!sim) return;
  // A new job takes over from the held tool and held work.
  scene.tool_held = false;
  scene.clear_work_hold();
  const int anchor = int(engine::get_int(target, "id", -1));
  const int cell = int(engine::get_int(target, "work_cell", -1));
  const bool arrived = scene.pioneer.in_reach("order", anchor);
  if (!arrived && !route_to(cell)) {
    if (toolbar) toolbar->show_tip(engine::tr("CLICK_TOO_FAR"));
    return;
  }
  const double stamina = engine::get_real(sim->player, "stamina", Homestead::max_stamina());
  job_ = {{"kind", "work"},
          {"id", anchor},
          {"cell", cell},
          {"stop_on_fatigue", stamina > Homestead::tired_stamina()},
          {"work_started", false}};
  if (arrived) {
    if (scene.pioneer.tool_ready()) work_on(scene);
    return;
  }
  show_tip(engine::format(engine::tr("CLICK_GO"), {engine::get_text(target, "text")}));
}

void VillageClick::tick(VillageScene& scene, double dt) {
  if (!sim || !has_pending()) return;
  if (engine::get_bool(job_, "stop_on_fatigue") &&
      engine::get_real(sim->player, "stamina", Homestead::max_stamina()) <=
          Homestead::tired_stamina()) {
    scene.update_fatigue_feedback(0.0);
    stop_job();
    return;
  }
  if (!job_.empty() && !scene.pioneer.tool_ready()) return;  // a stroke is playing
  const double budget = walk_route(PACE * dt);
  if (next_ < route_.size()) return;
  if (job_.empty()) {
    double left = budget;
    if (!walk_finish(left)) cancel();
    return;
  }
  if (!route_.empty()) {  // arrived: the walk is over, the work begins
    route_.clear();
    next_ = 0;
    if (tip) tip->hide();
  }
  work_on(scene);
}

void VillageClick::work_on(VillageScene& scene) {
  const int anchor = int(engine::get_int(job_, "id", -1));
  const bool started = engine::get_bool(job_, "work_started");
  if (started && engine::get_real(sim->player, "stamina") <= 0.0) return stop_job();
  if (!scene.pioneer.in_reach("order", anchor)) return cancel();  // built, gone or moved
  const std::string problem = scene.work_at_order(anchor);
  if (!problem.empty() || scene.pioneer.tool_ready()) {
    cancel();
    if (!problem.empty() && toolbar) toolbar->show_tip(problem);
    return;
  }
  job_["work_started"] = true;
}

}  // namespace vellmar
