// Stands in for the resident dossier of the residents tab until it is written: the chosen
// resident's "GOV_INSPECT_KIT", which opens the fitting, and its militia row.
#include <memory>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "game/vellmar/scene/book/militia_rows.hpp"
#include "game/vellmar/scene/book/roster_link.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"

namespace vellmar {

void mount_dossier_stand_in(VillageScene& scene, engine::ui::Control* pane, std::int64_t id) {
  auto* row = pane->add_child(std::make_unique<engine::ui::VBoxContainer>("DossierStandIn"));
  row->set_size_flags_horizontal(engine::ui::SIZE_EXPAND_FILL);
  SheetKit::small_button(row, "GOV_INSPECT_KIT", [&scene, id] { scene.show_fitting(id); });
  mount_roster_duty(scene, row, id);
}

}  // namespace vellmar
