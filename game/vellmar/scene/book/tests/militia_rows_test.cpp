// The militia rows on their pages: the dossier's editor opens on the pack with the armory's tab,
// the register's muster enrols those who can serve and opens its members' editor on the armory,
// and a change shows its message and redraws the page at the same scroll.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "game/vellmar/defense/defense.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/testing/clock_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/militia/duty_actions.hpp"
#include "game/vellmar/ui/register/village_register.hpp"
#include "game/vellmar/ui/residents/resident_roster.hpp"

namespace vellmar {
namespace {

using engine::ui::Button;

// The probe scene with the book's own page changes.
class BookScene : public testing::ProbeScene {
 public:
  void change_tab(const std::string& page) override { VillageScene::change_tab(page); }
};

struct MilitiaRows : testing::SceneTest {
  int armory = -1;
  void SetUp() override {
    mount(std::make_unique<BookScene>());
    for (int site = 0; site < Land::CELL_COUNT && armory < 0; ++site) {
      if (sim().house(site) || site == sim().manor_site) continue;
      sim().add_house(site, "armory");
      armory = site;
    }
    ASSERT_GE(armory, 0);
  }
  std::int64_t resident(const std::string& name) {
    return engine::get_int(testing::add_resident(sim(), name), "id");
  }
  Button* button(engine::ui::Control* in, const std::string& name) {
    return in ? dynamic_cast<Button*>(in->find_child(name)) : nullptr;
  }
  ResidentRoster* roster() {
    return scene->content ? scene->content->find_named<ResidentRoster>("ResidentRoster") : nullptr;
  }
  bool dark(Button* b) { return b && b->theme_color("font_color") == HudArt::PEARL; }
  std::string count_message(std::int64_t n) {
    return engine::format(engine::tr("REGISTER_DEFENSE_COUNT"), {n});
  }
};

TEST_F(MilitiaRows, TheRosterOpensTheEditorOnThePackAndRedrawsAtTheSameScroll) {
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 14; ++i) ids.push_back(resident("Villager" + std::to_string(i)));
  scene->change_tab("乡民");
  for (int i = 0; i < 3; ++i) frame(0.05);
  const std::string last = std::to_string(ids.back());
  // The roster shows the chosen resident's militia row: choose the last one.
  Button* card = button(scene->content, "Resident" + last);
  ASSERT_NE(card, nullptr);
  card->pressed.emit();
  EXPECT_EQ(scene->selected_person, ids.back());
  // The editor of the roster starts on the pack, and offers the armory's tab.
  Button* gear = button(scene->content, "Issue" + last);
  ASSERT_NE(gear, nullptr);
  gear->pressed.emit();
  ASSERT_NE(roster(), nullptr);
  EXPECT_EQ(roster()->duty_view, (engine::Value{{"editor", ids.back()}, {"source", -1}}));
  EXPECT_TRUE(dark(button(scene->content, "IssueBag" + last)));
  EXPECT_FALSE(dark(button(scene->content, "IssueCamp" + last)));
  // Scrolled down, the last resident joins: the message shows, the page is redrawn in place.
  for (int i = 0; i < 3; ++i) frame(0.05);
  ASSERT_GT(scene->page_scroll->max_scroll().y, 100.0f) << "the roster is longer than the page";
  scene->page_scroll->set_scroll_vertical(100.0f);
  Button* join = button(scene->content, "Muster" + last);
  ASSERT_NE(join, nullptr);
  join->pressed.emit();
  for (int i = 0; i < 3; ++i) frame(0.05);
  ASSERT_NE(roster(), nullptr);
  ASSERT_NE(roster()->feedback, nullptr);
  EXPECT_EQ(roster()->feedback->text(), count_message(1)) << "the dossier's banner tells it";
  EXPECT_TRUE(roster()->feedback->is_visible_in_tree());
  EXPECT_FLOAT_EQ(scene->page_scroll->scroll_vertical(), 100.0f);
  Button* redrawn = button(scene->content, "Muster" + last);
  ASSERT_NE(redrawn, nullptr);
  EXPECT_NE(redrawn, join);
  EXPECT_EQ(redrawn->text(), "MILITIA_LEAVE");
  EXPECT_TRUE(roster()->duty_view.empty()) << "membership closed the editor";
  EXPECT_EQ(button(scene->content, "IssueBag" + last), nullptr);
}

TEST_F(MilitiaRows, TheMusterPageEnrolsThoseWhoCanServeAndKeepsTheEditorOnTheArmory) {
  const std::int64_t fit = resident("Fit");
  const std::int64_t child = resident("Child");
  for (engine::Value& p : sim().people)
    if (engine::get_int(p, "id") == child) p["young_until"] = sim().day + 40;
  scene->open_village_book("编队", armory);
  auto* book = dynamic_cast<VillageRegister*>(scene->village_book);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->tab, "muster");
  for (int i = 0; i < 3; ++i) frame(0.05);
  const std::string tag = std::to_string(fit);
  ASSERT_NE(button(book, "Muster" + tag), nullptr);
  EXPECT_FALSE(button(book, "Muster" + tag)->disabled());
  ASSERT_NE(button(book, "Muster" + std::to_string(child)), nullptr);
  EXPECT_TRUE(button(book, "Muster" + std::to_string(child))->disabled()) << "children do not serve";
  // Enrolled, the resident is a member with the militia controls of this armory.
  button(book, "Muster" + tag)->pressed.emit();
  ASSERT_NE(book->note, nullptr);
  EXPECT_EQ(book->note->text(), engine::format(engine::tr("MILITIA_JOINED"), {"Fit"}));
  ASSERT_NE(button(book, "Muster" + tag), nullptr);
  EXPECT_EQ(button(book, "Muster" + tag)->text(), "MILITIA_LEAVE");
  button(book, "Issue" + tag)->pressed.emit();
  EXPECT_TRUE(dark(button(book, "IssueCamp" + tag)));
  EXPECT_FALSE(dark(button(book, "IssueBag" + tag)));
  // The register's view state keeps the editor open across a rebuild of the page.
  ASSERT_NE(button(book, "FillTeam"), nullptr);
  button(book, "FillTeam")->pressed.emit();
  EXPECT_NE(button(book, "IssueCamp" + tag), nullptr);
  // Leaving empties it, as every membership change does.
  button(book, "Muster" + tag)->pressed.emit();
  EXPECT_EQ(button(book, "IssueCamp" + tag), nullptr);
  EXPECT_EQ(book->note->text(), count_message(0));
}

}  // namespace
}  // namespace vellmar
