// The resident card filler over a stand-in display: one render per resident whatever the number
// of cards, departed residents passed over, closing mid-queue, no pictures without a display, and
// a loop that stopped without a picture starting again on the next request.
#include "game/vellmar/ui/residents/resident_cards.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "game/presentation/world_pictures.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/testing/village_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/sheet_kit.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {
namespace {

namespace ui = engine::ui;

struct ResidentCardsTest : testing::KitTest {
  testing::VillageScope config;
  Village v{1};
  ResidentCards* cards = nullptr;
  int copies = 0;
  bool picture = true;  // whether the studio has a picture to copy

  ResidentCardsTest() {
    game::reset_display();
    v.people = engine::Value::array();
    cards = ResidentCards::mount(root, v);
    cards->copy_picture = [this](ResidentPreview&) -> std::optional<ui::TextureInfo> {
      if (!picture) return std::nullopt;
      ui::TextureInfo t;
      t.id = engine::TextureId(100 + ++copies);
      t.size = {144, 160};
      return t;
    };
  }
  ~ResidentCardsTest() override { game::reset_display(); }
  std::int64_t resident(const std::string& name) {
    return engine::get_int(testing::add_resident(v, name), "id");
  }
  // A drawn frame of the program: the frame's work, then the notice that it was drawn.
  void drawn_frame() {
    frame();
    game::note_frame_drawn();
  }
};

TEST_F(ResidentCardsTest, TwoCardsOfOneResidentShareOneRenderAndTheDepartedArePassedOver) {
  game::note_frame_drawn();  // a display is there
  const std::int64_t a = resident("Ana"), gone = resident("Bo"), c = resident("Cai");
  ui::TextureRect* a1 = cards->add_portrait(root, a, {44, 50});
  ui::TextureRect* a2 = cards->add_portrait(root, a, {44, 50});
  ui::TextureRect* g = cards->add_portrait(root, gone, {44, 50});
  ui::TextureRect* c1 = cards->add_portrait(root, c, {44, 50});
  EXPECT_TRUE(cards->taking_portraits);
  ASSERT_EQ(cards->portrait_queue.size(), 3u) << "one entry per resident, in request order";
  for (std::size_t i = 0; i < v.people.size(); ++i)
    if (engine::get_int(v.people[i], "id") == gone) v.people.erase(i);
  for (int i = 0; i < 8; ++i) drawn_frame();
  EXPECT_EQ(cards->photographed, 2) << "each resident once; the one who left not at all";
  EXPECT_FALSE(cards->taking_portraits);
  EXPECT_TRUE(cards->portrait_queue.empty());
  EXPECT_TRUE(a1->texture());
  EXPECT_EQ(a1->texture().id, a2->texture().id);
  EXPECT_FALSE(g->texture());
  EXPECT_TRUE(c1->texture());
  EXPECT_NE(c1->texture().id, a1->texture().id);
  // Cached now: a new card shows it at once, without a render.
  EXPECT_EQ(cards->add_portrait(root, c, {44, 50})->texture().id, c1->texture().id);
  EXPECT_EQ(cards->photographed, 2);
  // Dropped after a change, the portrait is taken again.
  cards->forget(a);
  ui::TextureRect* again = cards->add_portrait(root, a, {44, 50});
  for (int i = 0; i < 4; ++i) drawn_frame();
  EXPECT_EQ(cards->photographed, 3);
  EXPECT_TRUE(again->texture());
  EXPECT_NE(again->texture().id, a1->texture().id);
}

TEST_F(ResidentCardsTest, TheFirstResidentWaitsTwoDrawnFramesTheNextOne) {
  game::note_frame_drawn();
  const std::int64_t a = resident("Ana"), b = resident("Bo");
  ui::TextureRect* pa = cards->add_portrait(root, a, {44, 50});
  ui::TextureRect* pb = cards->add_portrait(root, b, {44, 50});
  drawn_frame();  // the loop starts at the end of the frame and waits for a drawn one
  drawn_frame();
  EXPECT_FALSE(pa->texture()) << "a new stage's first frame is not used";
  drawn_frame();
  EXPECT_TRUE(pa->texture());
  EXPECT_FALSE(pb->texture());
  drawn_frame();
  EXPECT_TRUE(pb->texture());
}

TEST_F(ResidentCardsTest, ClosingMidQueueAndFreedCardsAreHarmless) {
  game::note_frame_drawn();
  const std::int64_t a = resident("Ana"), b = resident("Bo");
  auto* row = root->add_child(std::make_unique<ui::HBoxContainer>("Row"));
  cards->add_portrait(row, a, {44, 50});
  cards->add_portrait(row, b, {44, 50});
  drawn_frame();
  row->queue_free();  // the list rebuilt: its cards are gone
  for (int i = 0; i < 6; ++i) drawn_frame();
  EXPECT_EQ(cards->portraits.size(), 2u) << "taken all the same, shown nowhere";
  cards->add_portrait(root, resident("Cai"), {44, 50});
  drawn_frame();
  cards->queue_free();  // the page closes while a photograph is pending
  for (int i = 0; i < 4; ++i) drawn_frame();
  SUCCEED();
}

TEST_F(ResidentCardsTest, NoDisplayNoPicturesAndAStopLetsTheNextRequestPhotograph) {
  const std::int64_t a = resident("Ana");
  ui::TextureRect* p = cards->add_portrait(root, a, {44, 50});
  EXPECT_FALSE(cards->taking_portraits);
  EXPECT_TRUE(cards->portrait_queue.empty());
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(p->texture());
  EXPECT_EQ(cards->photographed, 0);
  // A display, but the studio draws nothing: the loop stops and says so.
  game::note_frame_drawn();
  picture = false;
  cards->add_portrait(root, a, {44, 50});
  for (int i = 0; i < 4; ++i) drawn_frame();
  EXPECT_FALSE(cards->taking_portraits) << "a stopped loop must not look as if it ran";
  EXPECT_EQ(cards->portrait_queue.size(), 1u);
  picture = true;
  ui::TextureRect* later = cards->add_portrait(root, a, {44, 50});
  for (int i = 0; i < 4; ++i) drawn_frame();
  EXPECT_TRUE(later->texture());
  EXPECT_TRUE(cards->portrait_queue.empty());
}

TEST_F(ResidentCardsTest, AFilledCardShowsItsLinesAndTakesTheSelectedInk) {
  engine::Value& p = testing::add_resident(v, "Ana");
  p["trait"] = "hauling";
  auto* card = root->add_child(std::make_unique<ui::Button>("Resident1"));
  auto* row = card->add_child(std::make_unique<ui::HBoxContainer>("CardRow"));
  cards->fill(row, p, "Idle", "ROSTER_SKILL", false, "ROSTER_IDLE", true);
  for (const char* name : {"PortraitFrame", "ResidentName", "TraitFrame", "Workplace", "Duty",
                           "Skill", "Volunteer"})
    EXPECT_NE(card->find_child(name), nullptr) << name;
  auto* name = card->find_named<ui::Label>("ResidentName");
  EXPECT_EQ(name->theme_color("font_color"), HudArt::INK);
  ResidentCards::set_selected(card, true);
  EXPECT_EQ(name->theme_color("font_color"), SheetKit::SELECTED_INK);
  EXPECT_EQ(card->find_named<ui::Label>("Duty")->theme_color("font_color"), SheetKit::SELECTED_INK);
  ResidentCards::set_selected(card, false);
  EXPECT_EQ(card->find_named<ui::Label>("Duty")->theme_color("font_color"), HudArt::MUTED);
  // Without a post or volunteering, neither pill.
  auto* plain = root->add_child(std::make_unique<ui::HBoxContainer>("Plain"));
  cards->fill(plain, p, "Idle", "ROSTER_SKILL");
  EXPECT_EQ(plain->find_child("Workplace"), nullptr);
  EXPECT_EQ(plain->find_child("Volunteer"), nullptr);
}

}  // namespace
}  // namespace vellmar
