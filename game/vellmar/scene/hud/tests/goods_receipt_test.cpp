// The goods receipt over the village: gains within 2.6 s share one popup and a later gain extends
// it; the first snapshot, a move between hotbar and bag and the lesson's starter items are no
// news; a catch waits for its hand-over.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/village/player_items.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

struct Receipt : SceneTest {
  void gain(const std::string& item, int units) {
    for (int i = 0; i < units; ++i) ASSERT_TRUE(player_add_item(sim(), item)) << item;
  }
  void run(double seconds) {
    for (int i = 0, n = int(std::lround(seconds / 0.05)); i < n; ++i) scene->update_receipt(0.05);
  }
  std::string name(const std::string& item) { return Catalog::NAMES().at(item); }
};

TEST_F(Receipt, GainsWithinTheTimeShareOnePopupAndALaterGainExtendsIt) {
  mount();
  ASSERT_FALSE(scene->receipt->visible()) << "the first snapshot at assembly is silent";
  gain("wood", 3);
  scene->update_receipt(0.0);
  run(1.0);
  gain("rock", 2);
  scene->update_receipt(0.0);
  ASSERT_TRUE(scene->receipt->visible());
  const std::string both = engine::format(engine::tr("TOOL_RECEIVED"),
                                          {name("wood") + " ×3" + "\u3000" + name("rock") + " ×2"});
  EXPECT_EQ(scene->receipt->text(), both);
  // 2 s on a third gain adds to its item and keeps the popup 2.6 s from then.
  run(2.0);
  gain("wood", 1);
  scene->update_receipt(0.0);
  EXPECT_NE(scene->receipt->text().find(name("wood") + " ×4"), std::string::npos)
      << scene->receipt->text();
  run(2.5);
  EXPECT_TRUE(scene->receipt->visible()) << "4.5 s after the first gain, 2.5 s after the last";
  run(0.15);
  EXPECT_FALSE(scene->receipt->visible());
  EXPECT_TRUE(scene->receipt_counts.empty());
  // The next gain opens a fresh popup with its own counts.
  gain("rock", 1);
  scene->update_receipt(0.0);
  EXPECT_EQ(scene->receipt->text(),
            engine::format(engine::tr("TOOL_RECEIVED"), {name("rock") + " ×1"}));
}

TEST_F(Receipt, NoNewsFromTheFirstSnapshotAMoveOrTheLessonsStarterItems) {
  // Goods already carried when the scene opens are not announced.
  auto made = std::make_unique<ProbeScene>();
  ASSERT_TRUE(player_add_item(made->sim(), "wood"));
  mount(std::move(made));
  scene->update_receipt(0.05);
  EXPECT_FALSE(scene->receipt->visible());
  // A move from the bag to the hotbar changes the revision but gains nothing.
  const engine::Value piece = sim().player["bag"]["pieces"][0];
  ASSERT_TRUE(move_hotbar(sim(), "bag", int(engine::get_int(piece, "id")), {5, 0}));
  scene->update_receipt(0.05);
  EXPECT_FALSE(scene->receipt->visible());
  // While the lesson asks for a hotbar key, its starter items are handed out silently.
  ASSERT_FALSE(Homestead::starter_items().empty());
  const std::string starter = Homestead::starter_items().front();
  scene->hotbar_tutorial->step = HotbarTutorialOverlay::SELECT_HOTBAR;
  gain(starter, 1);
  scene->update_receipt(0.05);
  EXPECT_FALSE(scene->receipt->visible());
  scene->hotbar_tutorial->step = HotbarTutorialOverlay::NONE;
  gain(starter, 1);
  scene->update_receipt(0.05);
  EXPECT_TRUE(scene->receipt->visible());
}

// A landed fish goes into the bag when the reveal begins, but the receipt names it only once the
// fish has swung into the hand; what came in meanwhile is held, not lost.
TEST_F(Receipt, ACatchIsNamedOnlyAfterItsHandOver) {
  mount();
  double age = -1.0;
  scene->catch_reveal_age = [&age] { return age; };
  age = 0.0;
  gain("crucian", 1);
  for (const double at : {0.0, 0.5, 1.0, 1.15}) {
    age = at;
    scene->update_receipt(0.0);
    EXPECT_FALSE(scene->receipt->visible()) << "reveal age " << at;
  }
  age = FishingPanel::HANDOFF;
  scene->update_receipt(0.0);
  ASSERT_TRUE(scene->receipt->visible());
  EXPECT_EQ(scene->receipt->text(),
            engine::format(engine::tr("TOOL_RECEIVED"), {name("crucian") + " ×1"}));
  // Without a reveal running, a fish bought or given shows at once.
  age = -1.0;
  gain("crucian", 1);
  scene->update_receipt(0.0);
  EXPECT_EQ(scene->receipt->text(),
            engine::format(engine::tr("TOOL_RECEIVED"), {name("crucian") + " ×2"}));
}

}  // namespace
}  // namespace vellmar::testing
