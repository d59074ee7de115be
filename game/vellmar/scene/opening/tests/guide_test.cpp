// The guide: the welcome page once per save, the opening's objectives by stage, the farming hint,
// the journal's lines, the card's place on screen, the camera kept over the land, and covering
// the village's interface.
#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/label.hpp"
#include "framework/dialogue/dialogue_box.hpp"
#include "game/vellmar/data/grid.hpp"
#include "game/vellmar/life/world.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"

namespace vellmar::testing {
namespace {

using engine::format;
using engine::tr;

struct GuideTest : SceneTest {
  void carry(const char* item, int n) {
    ASSERT_TRUE(Grid::store_piece(sim().player["bag"], item, engine::Value::object(), n));
  }
  // The land point under the centre of the map frame.
  MapPoint centre() {
    // Undoes the map's projection, in which ox is (x - y) * HALF_X and oy is (x + y) * HALF_Y. The
    // land point (6, 2) lies at ox = 4 * HALF_X and oy = 8 * HALF_Y, which gives back 0.5 * (8 +
    // 4) = 6 and 0.5 * (8 - 4) = 2.
    const World& w = *scene->world;
    const double ox = (scene->map_frame->size().x * 0.5 - w.position.x) / w.scale;
    const double oy = (scene->map_frame->size().y * 0.5 - w.position.y) / w.scale;
    return {0.5 * (oy / Land::HALF_Y + ox / Land::HALF_X),
            0.5 * (oy / Land::HALF_Y - ox / Land::HALF_X)};
  }
};

TEST_F(GuideTest, TheWelcomeShowsOnceASaveAndGoesAfterFiveSeconds) {
  mount();
  ASSERT_TRUE(scene->field_guide->visible());
  EXPECT_EQ(scene->field_guide->current_id(), "welcome");
  EXPECT_EQ(scene->guide, scene->field_guide);
  EXPECT_TRUE(engine::get_bool(sim().player, "welcome_hint_seen"));
  // 240 frames make 4 seconds, with the page still up; the 62 frames below bring the total to 302,
  // just over 5 seconds.
  for (int i = 0; i < 4 * 60; ++i) tree.process_frame(1.0 / 60);
  EXPECT_TRUE(scene->field_guide->visible());
  for (int i = 0; i < 62; ++i) tree.process_frame(1.0 / 60);
  // The page may still be on screen while it closes, so either hidden or closing is accepted here.
  EXPECT_FALSE(scene->field_guide->visible() && !scene->field_guide->closing());
  scene->guide_stage.clear();
  scene->update_guide();
  scene->restore_guide();
  EXPECT_NE(scene->field_guide->current_id(), "welcome") << "never again for this save";
  // The same page is not issued twice in a row; the featured ones take the full box.
  scene->guide_page("choice", "…", {{"read", "GUIDE_READ", {}}, {"skip", "GUIDE_SKIP", {}}});
  EXPECT_EQ(scene->guide, scene->full_guide);
  EXPECT_TRUE(scene->full_guide->visible());
  scene->guide_choice("skip");
  EXPECT_EQ(engine::get_text(sim().player, "training"), "skip");
  scene->guide_choice("read");
  EXPECT_EQ(engine::get_text(sim().player, "training"), "done");
}

TEST_F(GuideTest, AnOldSaveWaitingForTheChoiceIsGuided) {
  auto made = std::make_unique<ProbeScene>();
  mount(std::move(made));
  // Written after mounting, so it is the explicit restore below that turns the old value into
  // "guided".
  sim().player["training"] = "choice";
  scene->restore_guide();
  EXPECT_EQ(engine::get_text(sim().player, "training"), "guided");
}

TEST_F(GuideTest, ObjectivesFollowTheStageWithCountsCappedAtTheQuote) {
  mount();
  // These expected lines rest on the storehouse quote of 10 wood and 4 rock. If that quote
  // changes, the numbers here and in the carry calls must change with it.
  const std::string store_timber = format(tr("JOURNAL_GATHER_TIMBER"), {10, 10});
  const std::string store_stone = format(tr("JOURNAL_GATHER_STONE"), {0, 4});
  EXPECT_EQ(scene->opening_stage(), 0);
  EXPECT_EQ(scene->current_guide_objective(),
            format(tr("JOURNAL_GATHER_TIMBER"), {0, 10}) + "\n" + store_stone);
  carry("wood", 30);  // more than asked: shown as the quote
  EXPECT_EQ(scene->current_guide_objective(), store_timber + "\n" + store_stone);
  carry("rock", 4);
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_PLACE_STORE"));
  // An order for the storehouse, with no house standing yet, is enough to move the objective from
  // placing to working.
  sim().orders.push_back({{"kind", "warehouse"}});
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_WORK_SITE"));
  // The first dock's quote asks no rock: its gathering line has no stone part.
  sim().orders = engine::Value::array();
  // An empty bag replaces the old one; otherwise the 30 wood carried above would already cover the
  // dock's quote and the line would not read 0 of 10.
  sim().player["bag"] = Grid::create(6, 4);
  sim().houses["900"] = {{"kind", "warehouse"}};
  EXPECT_EQ(scene->opening_stage(), 1);
  EXPECT_EQ(scene->current_guide_objective(), format(tr("JOURNAL_GATHER_TIMBER"), {0, 10}));
  carry("wood", 10);
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_PLACE_DOCK"));
  // A dock, even without a storehouse, is stage 2: the consignment's steps.
  sim().houses.erase("900");
  sim().MARKET = 700;
  EXPECT_EQ(scene->opening_stage(), 2);
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_CONSIGN"));
  ASSERT_TRUE(Grid::store_piece(sim().consignment["box"], "wood", engine::Value::object(), 2));
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_WAIT"));
  // The goods are still in the box, so this also shows that a balance to claim takes precedence
  // over waiting.
  sim().consignment["balance"] = 12;
  EXPECT_EQ(scene->current_guide_objective(), tr("JOURNAL_CLAIM"));
}

TEST_F(GuideTest, TheJournalLinesAndTheTillingHint) {
  mount();
  // The scene keeps plain pointers to these labels, which live only as long as this test body.
  // They are taken back at the end, before the labels are destroyed and while the fixture's scene
  // still exists.
  engine::ui::Label objective, chapters[3];
  scene->journal_objective = &objective;
  scene->journal_chapters = {&chapters[0], &chapters[1], &chapters[2]};
  scene->tab = "任务";
  const std::string gap = "\u3000\u3000";
  sim().player["training"] = "skip";
  sim().houses["900"] = {{"kind", "warehouse"}};
  scene->update_task_journal();
  EXPECT_EQ(objective.text(), tr("GUIDE_SELF_DIRECTED"));
  EXPECT_EQ(chapters[0].text(), tr("JOURNAL_STATUS_DONE") + gap + tr("JOURNAL_CHAPTER_STORE"));
  EXPECT_EQ(chapters[1].text(), tr("JOURNAL_STATUS_LOCKED") + gap + tr("JOURNAL_CHAPTER_DOCK"));
  // Guided at the tilling step: the hint leads and names the hoe in hand or on the belt.
  sim().player["training"] = "guided";
  sim().player["guide_step"] = 1;
  sim().player["hotbar"] = Grid::create(12, 1);
  sim().player["hotbar_slot"] = 0;
  EXPECT_EQ(scene->homestead_tutorial(), tr("GUIDE_TILL"));
  // The hint has three cases: no hoe on the belt gives the general line, a hoe in column 3 with
  // slot 0 selected asks for it to be equipped, and selecting slot 3 reports it ready.
  ASSERT_TRUE(Grid::place(sim().player["hotbar"], "hoe", 1, {3, 0}));
  EXPECT_EQ(scene->homestead_tutorial(), tr("TUTORIAL_TILL_EQUIP_HOE"));
  sim().player["hotbar_slot"] = 3;
  EXPECT_EQ(scene->homestead_tutorial(), tr("GUIDE_HOE_READY"));
  scene->update_task_journal();
  EXPECT_EQ(objective.text(), tr("GUIDE_IN_PROGRESS") + tr("GUIDE_HOE_READY"));
  EXPECT_EQ(chapters[1].text(), tr("JOURNAL_STATUS_LOCKED") + gap + tr("JOURNAL_CHAPTER_DOCK"))
      << "no chapter is active while a farming step leads";
  scene->journal_objective = nullptr;
  scene->journal_chapters.clear();
}

TEST_F(GuideTest, TheCardSitsByInputModeAndTheCameraStaysOverTheLand) {
  mount();
  scene->fit_field_guide();
  gui.layout();
  // At a width of 1280 the share is 409.6, which the clamp cuts to 384, so the left offset is
  // -402. The touch card below goes from 435.2 to 416, with its right side at 208 from the centre.
  const float width = std::clamp(1280 * 0.32f, 240.0f, 384.0f);
  EXPECT_FLOAT_EQ(scene->field_guide->offset(engine::ui::SIDE_LEFT), -18 - width);
  EXPECT_FLOAT_EQ(scene->field_guide->offset(engine::ui::SIDE_TOP), -154);
  game::Controls::state().mode = game::Controls::TOUCH;
  scene->fit_field_guide();
  const float touch = std::clamp(1280 * 0.34f, 260.0f, 416.0f);
  EXPECT_FLOAT_EQ(scene->field_guide->offset(engine::ui::SIDE_RIGHT), touch / 2);
  EXPECT_FLOAT_EQ(scene->field_guide->offset(engine::ui::SIDE_BOTTOM), 134);
  // A centre pushed off the land comes back to its edge, and stays there across refits.
  scene->pan = {40000.0f, 1000.0f};  // panned far past the land's west corner
  scene->refit();
  const MapPoint edge = centre();
  // On the land's western edges one of the two coordinates is zero, so the smaller one is tested
  // without fixing which of them it is.
  EXPECT_NEAR(std::min(edge.x, edge.y), 0.0, 1e-6);
  EXPECT_GE(edge.x, -1e-6);
  EXPECT_LE(edge.y, Land::H - 1 + 1e-6);
  // A second refit must leave the centre alone; a correction that was applied afresh each time
  // would make the camera drift.
  scene->refit();
  EXPECT_NEAR(centre().x, edge.x, 1e-6);
  EXPECT_NEAR(centre().y, edge.y, 1e-6);
  scene->pan = {0.0f, 0.0f};
  scene->refit();
}

TEST_F(GuideTest, CoveringTwiceAndUncoveringOnceShowsWhatShowedBefore) {
  mount();
  std::vector<engine::Node*> shown;
  for (std::size_t i = 0; i < scene->child_count(); ++i)
    if (auto* c = dynamic_cast<engine::ui::Control*>(scene->child(i)); c && c->visible())
      shown.push_back(c);
  // Guards the loops below against passing on an empty or nearly empty list.
  ASSERT_GT(shown.size(), 3u);
  scene->set_homestead_covered(true);
  // The second call finds the controls already hidden. If it recorded that as the state to
  // restore, the single uncovering below would leave them hidden.
  scene->set_homestead_covered(true);
  for (engine::Node* n : shown)
    if (n != scene->travel_fan && n != scene->tracked_quest_hud && n != scene->hotbar_tutorial &&
        n != scene->till_guide)
      EXPECT_FALSE(static_cast<engine::ui::Control*>(n)->visible()) << n->name();
  scene->set_homestead_covered(false);
  for (engine::Node* n : shown)
    EXPECT_TRUE(static_cast<engine::ui::Control*>(n)->visible()) << n->name();
}

}  // namespace
}  // namespace vellmar::testing
