// The village view's answers to the village's signals: moments of labour and finished buildings
// become labour feedback at their sites.
#include <limits>

#include "game/vellmar/activities/mining.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

// The connections need the simulation, so without a world or a sim nothing is connected. Both
// callbacks capture this view and are registered through tracker_.
void VillageView::_connect_signals() {
  if (!world_ || !world_->sim) return;
  Village& v = *world_->sim;
  v.labor_contact.connect(tracker_, [this](std::string action, int site, MapPoint worker) {
    on_labor_contact(action, site, worker);
  });
  v.construction_finished.connect(
      tracker_, [this](const engine::Value& project) { on_build_complete(project); });
}

void VillageView::on_labor_contact(const std::string& action, int site, MapPoint worker) {
  labor.present({action, site, worker}, *this);
}

// Turns a worker's record into a labour contact, but only when the work can be placed at a mine or
// at a house whose batch is ready to be worked.
void VillageView::on_bench_contact(const engine::Value& worker) {
  if (!world_ || !world_->sim) return;
  const Village& v = *world_->sim;
  const MapPoint at{engine::get_real(worker, "x"), engine::get_real(worker, "y")};
  const std::string work = engine::get_text(worker, "work_kind");
  if (work == "mine") {
    // A mine is looked up from the worker rather than from a contract, and a negative site means
    // there is none. This branch returns either way, so mining does not reach the house checks.
    const int site = Mining::site_for(v, worker);
    if (site >= 0) on_labor_contact("mine", site, at);
    return;
  }
  const int site = int(engine::get_int(worker, "contract", -1));
  const BuildingRecord* house = v.house(site);
  if (!house || !house->contains("batch")) return;
  if (!engine::get_bool(*house, "active", true) || engine::get_bool(*house, "ruined")) return;
  // The contact counts only if the worker's kind of work is the kind of the contracted house.
  if (engine::get_text(*house, "kind") != work) return;
  const engine::Value* batch = engine::find(*house, "batch");
  if (batch && batch->is_object()) {
    const engine::Value* parcels = engine::find(*batch, "parcels");
    // The parcels may be a list or a number. A filled list or a count above zero stops the
    // contact, while an empty list, a 0 or no parcels at all lets it through.
    if (parcels && ((parcels->is_array() && !parcels->empty()) ||
                    (parcels->is_number() && engine::get_int(*batch, "parcels") > 0)))
      return;
  }
  on_labor_contact(work, site, at);
}

void VillageView::on_build_complete(const engine::Value& project) {
  const double inf = std::numeric_limits<double>::infinity();
  // The project supplies no worker position, so infinity stands in, a value no real place on the
  // map has.
  on_labor_contact("build_done", int(engine::get_int(project, "anchor", -1)), {inf, inf});
}

}  // namespace vellmar
