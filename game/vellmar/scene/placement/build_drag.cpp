// Dragging a building kind from the construction catalogue onto the village map: the map frame
// accepts the drop over a plot and places the order at once, or (on touch screens and for
// roads) only chooses the plot for the placement bar to confirm.
#include <any>

#include "engine/scene/frame_tasks.hpp"
#include "engine/ui/gui.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/construction/construction_quote.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/models/village_view/isometric_view.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/ui/kit/hud_panel.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

constexpr const char* PAYLOAD = "vellmar_build";

// The building kind a drag carries, "" when the data is not a building drag.
std::string dragged_kind(const std::any& data) {
  const auto* record = std::any_cast<engine::Value>(&data);
  if (!record || !record->is_object()) return {};
  const engine::Value* kind = engine::find(*record, PAYLOAD);
  return kind && kind->is_string() ? kind->get<std::string>() : std::string();
}

// The map frame: the village's drop target for building drags.
class MapFrame : public engine::ui::Control {
 public:
  explicit MapFrame(VillageScene& scene) : Control("MapFrame"), scene_(&scene) {}
  bool can_drop_data(engine::ui::vec2 at, const std::any& data) override {
    return scene_->can_drop(at, data);
  }
  void drop_data(engine::ui::vec2 at, const std::any& data) override { scene_->drop(at, data); }

 private:
  VillageScene* scene_;
};

}  // namespace

std::unique_ptr<engine::ui::Control> make_map_frame(VillageScene& scene) {
  return std::make_unique<MapFrame>(scene);
}

bool VillageScene::map_frame_hovered() const { return map_frame && map_frame->is_hovered(); }

bool VillageScene::drag_in_progress() const {
  const engine::ui::Gui* gui = tree() ? engine::ui::Gui::of(tree()) : nullptr;
  return gui && gui->dragging() && !dragged_kind(gui->drag_data()).empty();
}

engine::Value VillageScene::start_drag(engine::ui::vec2, const std::string& kind) {
  // 1. No drag once the game has ended or while the coast road borrows the HUD.
  if (ended || coast_hud_mounted || kind.empty()) return nullptr;
  // 2. Placement with the kind, unrotated, no bridge begun.
  if (world) world->preview_rotated = false;
  set_tool(kind);
  set_bridge_start(-1);
  drag_kind = kind;
  // 3. A step later the drawer slides away so the map can take the drop.
  const std::weak_ptr<void> alive = tracker().token();
  tasks.add([this, alive] {
    if (!alive.expired()) hide_drag_drawer();
    return true;
  });
  update_guide();
  return {{PAYLOAD, kind}};
}

void VillageScene::hide_drag_drawer() {
  if (!drag_in_progress()) return;
  if (drawer_panel) drawer_panel->set_open(false);
  if (drawer_backdrop) drawer_backdrop->hide();
  sync_world_pause();
}

int VillageScene::_drop_site(engine::ui::vec2 at, const std::string& kind) const {
  if (!view3d) return -1;
  return view3d->pick_cell(at, kind == "locker");
}

bool VillageScene::can_drop(engine::ui::vec2 at, const std::any& data) {
  const std::string kind = dragged_kind(data);
  if (kind.empty() || ended || tool_ == "mill_chest") return false;
  const int site = _drop_site(at, kind);
  if (world) world->preview(kind, site);
  return site >= 0;
}

void VillageScene::drop(engine::ui::vec2 at, const std::any& data) {
  if (!can_drop(at, data)) return;
  const std::string kind = dragged_kind(data);
  const int site = _drop_site(at, kind);
  drag_kind.clear();
  auto close_book = [this] {
    tab.clear();
    update_nav_selection();
    if (drawer_panel) drawer_panel->set_open(false);
    if (drawer_backdrop) drawer_backdrop->hide();
    sync_placement_grid();
    _sync_placement_bar();
    update_guide();
  };
  // 2. On touch, and for roads, the drop only chooses the plot; the bar confirms it.
  if (game::Controls::mode() == game::Controls::TOUCH || is_road_kind(tool_)) {
    if (is_road_kind(tool_) && world) world->road.start = site;
    pending_build_lot = site;
    pad_build_lot = site;
    if (world) world->preview(tool_, site);
    return close_book();
  }
  // 3. Otherwise the order is placed at once; the multi-step tools stay chosen.
  invest(site);
  if (!tool_.empty() && tool_ != "bridge" && tool_ != "arch" && tool_ != "demolish" &&
      tool_ != "relocate") {
    set_tool("");
    pending_build_lot = -1;
    if (world) world->preview("", -1);
  }
  close_book();
}

}  // namespace vellmar
