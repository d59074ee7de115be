// Opening and closing the battle report over the village: it shows while a raid's outcome waits
// in the defence record, and closing it dismisses that outcome.
#include "engine/core/value.hpp"
#include "game/vellmar/characters/portraits/portraits.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

void VillageScene::open_battle_report() {
  if (battle_report != nullptr || !sim_) return;
  const engine::Value* pending = engine::find(Defense::state(*sim_), "pending_report");
  if (pending == nullptr) return;
  auto report = std::make_unique<BattleReport>();
  report->set_z_index(BattleReport::LAYER);
  battle_report = add_child(std::move(report));
  // Each person of the report as a bust, in the look and gear of the report's day.
  auto bust = [](const ResidentRecord& person,
                 std::int64_t day) -> std::unique_ptr<engine::ui::Control> {
    auto preview = std::make_unique<ResidentPreview>();
    preview->sync(person, 0.0f, day);
    return preview;
  };
  battle_report->open(
      *sim_, *pending, [this] { close_battle_report(); }, bust);
  sync_world_pause();
}

void VillageScene::close_battle_report() {
  if (battle_report == nullptr) return;
  if (sim_) Defense::state(*sim_).erase("pending_report");
  battle_report->hide();
  battle_report->queue_free();
  battle_report = nullptr;
  sync_world_pause();
}

}  // namespace vellmar
