// The goods receipt: a small popup near the bottom of the screen that lists what has just come
// into the hotbar and the bag, item by item, until 2.6 seconds after the last gain.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/scene/village_scene.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace {

using Sums = std::vector<std::pair<std::string, std::int64_t>>;

// Units per item over every piece of the board, in the order the items first appear.
void add_board(Sums& sums, const engine::Value* board) {
  const engine::Value* pieces = board ? engine::find(*board, "pieces") : nullptr;
  if (!pieces || !pieces->is_array()) return;
  for (const engine::Value& piece : *pieces) {
    const std::string item = engine::get_text(piece, "item");
    if (item.empty()) continue;
    auto at =
        std::find_if(sums.begin(), sums.end(), [&](const auto& e) { return e.first == item; });
    if (at == sums.end()) {
      sums.emplace_back(item, Grid::amount(piece));
    } else {
      at->second += Grid::amount(piece);
    }
  }
}

bool starter_item(const std::string& item) {
  for (const std::string& s : Homestead::starter_items())
    if (s == item) return true;
  return false;
}

std::string item_title(const std::string& item) {
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

}  // namespace

std::string VillageScene::receipt_text() const {
  std::string entries;
  for (const auto& [item, count] : receipt_counts) {
    if (!entries.empty()) entries += "\u3000";
    entries += engine::format("%s ×%d", {item_title(item), count});
  }
  return engine::format(engine::tr("TOOL_RECEIVED"), {entries});
}

void VillageScene::update_receipt(double dt) {
  // 1. The popup runs out; its counts start again with the next gain.
  receipt_timeout = std::max(0.0, receipt_timeout - dt);
  if (receipt_timeout <= 0.0) {
    if (receipt) receipt->hide();
    receipt_counts.clear();
  }
  if (!sim_) return;
  const Village& v = *sim_;
  // 2. Nothing was carried in or out since the last look.
  if (carried_revision == v.inventory_revision) return;
  // 3. A catch is announced once the fish is in the player's hand.
  const double reveal = catch_reveal_age ? catch_reveal_age()
                        : fishing_panel  ? fishing_panel->reveal_age()
                                         : -1.0;
  if (reveal >= 0.0 && reveal < FishingPanel::HANDOFF) return;
  // 4. What the hotbar and the bag hold now.
  Sums sums;
  add_board(sums, engine::find(v.player, "hotbar"));
  add_board(sums, engine::find(v.player, "bag"));
  // 5. Gains since the last snapshot; the first snapshot after loading only takes stock.
  if (carried_revision != -1) {
    const bool lesson_selecting =
        hotbar_tutorial && hotbar_tutorial->step == HotbarTutorialOverlay::SELECT_HOTBAR;
    bool gained = false;
    for (const auto& [item, units] : sums) {
      const auto was = carried_counts.find(item);
      const std::int64_t before = was == carried_counts.end() ? 0 : was->second;
      if (units <= before) continue;
      // The lesson hands out the starter items itself; they are no news then.
      if (lesson_selecting && starter_item(item)) continue;
      const std::string& name = item;  // the web compiler cannot capture a structured binding
      auto entry = std::find_if(receipt_counts.begin(), receipt_counts.end(),
                                [&name](const auto& e) { return e.first == name; });
      if (entry == receipt_counts.end()) {
        receipt_counts.emplace_back(item, units - before);
      } else {
        entry->second += units - before;
      }
      receipt_timeout = RECEIPT_SECONDS;
      gained = true;
    }
    if (gained && receipt && receipt_timeout > 0.0) {
      receipt->set_text(receipt_text());
      receipt->set_autowrap(true);
      receipt->show();
    }
  }
  // 6. The new snapshot.
  carried_counts.clear();
  for (const auto& [item, units] : sums) carried_counts[item] = units;
  carried_revision = v.inventory_revision;
}

}  // namespace vellmar
