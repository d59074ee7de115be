// Stand-ins for the field-removal shortcut's filling of a field and its fill tool (management
// pages): the field is pulled down, counted and flashed, as the shortcut's own will do.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/construction/construction_demolish.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void FieldShortcut::finish(VillageScene& scene, int plot, int site) {
  const Result r = demolish(scene.sim(), plot, site, "farm");
  scene.pending_build_lot = -1;
  scene.world->preview("", -1);
  if (!r.ok) {
    scene.set_alert(r.message());
    scene.last_alert = r.message();
    if (scene.toolbar) scene.toolbar->show_tip(r.message());
    scene.refresh_ui();
    return;
  }
  ++fill_count;
  scene.play_cue("soil_till");
  scene.world->flash(site);
  scene.set_alert(engine::format(engine::tr("FIELD_FILL_COUNT"), {std::int64_t(fill_count)}));
  scene.clear_selection();
}

// Stands in for the shortcut's `begin` (management pages): the fill tool on the field in reach.
void VillageScene::begin_fill_field(int field) {
  if (field < 0) return;
  if (tool_ != "fill_field") choose("fill_field");
  pad_build_lot = field;
  world->preview(tool_, field);
  _sync_placement_bar();
}

}  // namespace vellmar
