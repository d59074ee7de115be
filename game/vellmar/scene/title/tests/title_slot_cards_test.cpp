// The slot page's cards over kept villages: rows and widths by count, deleting (the last village,
// a failing store, an unreadable card, one over a good backup), template copies past a reserved
// slot and a double press.
#include <gtest/gtest.h>

#include "engine/core/files.hpp"
#include "game/vellmar/scene/title/tests/title_fixture.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"

namespace vellmar::testing {
namespace {

using engine::Error;
using engine::ui::BaseButton;
using engine::ui::Button;
using engine::ui::Control;

class TitleSlotCardsTest : public TitleFixture {
 protected:
  explicit TitleSlotCardsTest(bool web = false) : TitleFixture(web) {}

  // A village saved in `key` by the profile, as a game would leave it.
  void keep(const std::string& key) {
    VillageProfile writer(slots);
    writer.slot = key;
    TitleTestGame game(play);
    ASSERT_EQ(writer.save(game), Error::OK) << key;
  }
  void put(std::string_view slot, const std::string& bytes) {
    ASSERT_EQ(engine::write_file_atomic(store.path_of(framework::SaveSlots::key_of(slot)), bytes),
              Error::OK);
  }
  bool stored(std::string_view slot) {
    return engine::file_exists(store.path_of(framework::SaveSlots::key_of(slot)));
  }
  std::vector<std::string> headings() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < title->cards()->child_count(); ++i)
      if (auto* l = dynamic_cast<engine::ui::Label*>(
              title->cards()->child(i)->find_child("Heading", true)))
        out.push_back(l->text());
    return out;
  }
  Control* card(std::size_t i) { return dynamic_cast<Control*>(title->cards()->child(i)); }
  template <class T = Button>
  T* in_card(std::size_t i, const char* name) {
    return dynamic_cast<T*>(title->cards()->child(i)->find_child(name, true));
  }
  void confirm_delete(std::size_t i) {
    in_card(i, "DeleteVillage")->pressed.emit();
    ASSERT_TRUE(title->delete_dialog()->visible());
    title->delete_dialog()->confirmed.emit();
    frames(2);
  }
  // "vellmar" kept twice (a current copy and its backup), its current copy then damaged: of a
  // newer format the game does not read past, or corrupt. Deleting its card must take the
  // village shown: a card that could not be read takes only its current copy, so the good backup
  // stays and the slot opens from it; a card showing the backup's village takes both copies.
  void delete_over_backup() {
    const std::string path = store.path_of(framework::SaveSlots::key_of("vellmar"));
    struct Case {
      const char* what;
      bool newer;
      bool card_reads, backup_kept;
    };
    for (const Case& c : {Case{"newer format", true, false, true},
                          Case{"corrupt", false, true, false}}) {
      SCOPED_TRACE(c.what);
      keep("vellmar");
      keep("vellmar");
      ASSERT_TRUE(engine::file_exists(path + ".bak"));
      if (c.newer) {
        std::string text;
        ASSERT_EQ(engine::read_file(path, text), Error::OK);
        engine::Value doc = engine::Value::parse(text);
        doc["data"]["village"]["version"] = 999;
        put("vellmar", doc.dump());
      } else {
        put("vellmar", "{ half a village");
      }
      open();
      frames(60);
      title->open_slots(false);
      frames(20);
      ASSERT_EQ(title->cards()->child_count(), 1u);
      EXPECT_EQ(in_card(0, "EnterVillage")->disabled(), !c.card_reads);
      confirm_delete(0);
      frames(90);  // the browser's confirmation lands half a second later
      EXPECT_FALSE(stored("vellmar"));
      EXPECT_EQ(engine::file_exists(path + ".bak"), c.backup_kept);
      VillageProfile reader(slots);
      EXPECT_EQ(reader.continue_status(), c.backup_kept ? Error::OK : Error::ERR_FILE_NOT_FOUND);
      if (c.backup_kept) {
        // The page stays open on the village the backup holds, and it can be entered.
        ASSERT_NE(title->cards(), nullptr);
        ASSERT_EQ(title->cards()->child_count(), 1u);
        EXPECT_FALSE(in_card(0, "EnterVillage")->disabled());
        EXPECT_EQ(reader.prepare_start(true).error, Error::OK);
        EXPECT_TRUE(stored("vellmar"));
      } else {
        EXPECT_EQ(title->slot_page(), nullptr);
      }
      title->close_slots();
      frames(20);
      tree.root()->remove_child(title);
      title = nullptr;
      for (const std::string& key : slots.list_slots()) slots.remove_slot(key);
    }
  }
  // The centre of a control on screen, after a layout.
  glm::vec2 centre_of(Control* c) {
    gui.layout();
    const auto r = c->global_rect();
    return r.position + 0.5f * r.size;
  }
};

TEST_F(TitleSlotCardsTest, CardsComeThreeToAPageHighestFirstAndOneAloneIsWide) {
  struct Case {
    int villages;
    std::vector<std::vector<int>> pages;  // village numbers on each page
    float card_width, row_width;
  } cases[] = {
      {4, {{4, 3, 2}, {1}}, 242, 3 * 242 + 2 * 16},
      {3, {{3, 2, 1}}, 242, 3 * 242 + 2 * 16},
      {2, {{2, 1}}, 242, 2 * 242 + 16},
      {1, {{1}}, 400, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.villages);
    for (int n = 1; n <= c.villages; ++n) keep(n == 1 ? "vellmar" : "vellmar_" + std::to_string(n));
    open();
    frames(60);
    title->open_slots(false);
    frames(20);
    ASSERT_NE(title->cards(), nullptr);
    EXPECT_EQ(title->page_count(), int(c.pages.size()));
    EXPECT_EQ(title->following_button()->is_visible_in_tree(), c.pages.size() > 1);
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      if (p > 0) title->following_button()->pressed.emit();
      frames(1);
      ASSERT_EQ(title->page_index(), int(p));
      std::vector<std::string> want;
      for (int n : c.pages[p]) want.push_back(engine::format(engine::tr("SAVE_SLOT_NUMBER"), {n}));
      EXPECT_EQ(headings(), want) << "page " << p;
      for (std::size_t i = 0; i < title->cards()->child_count(); ++i)
        EXPECT_FLOAT_EQ(card(i)->custom_minimum_size().x, c.card_width);
      EXPECT_FLOAT_EQ(title->cards()->custom_minimum_size().x, c.row_width);
      // Every readable card shows a portrait of the keeper at its full size.
      auto* portrait = in_card<Control>(0, "PortraitFrame");
      ASSERT_NE(portrait, nullptr);
      gui.layout();
      EXPECT_GE(portrait->size().x, 150.0f);
    }
    title->close_slots();
    frames(20);
    tree.root()->remove_child(title);
    title = nullptr;
    for (const std::string& key : slots.list_slots()) slots.remove_slot(key);
  }
}

TEST_F(TitleSlotCardsTest, DeletingTheOnlyCardOfTheLastPageShowsTheNewLastPage) {
  for (const char* key : {"vellmar", "vellmar_2", "vellmar_3", "vellmar_4"}) keep(key);
  open();
  frames(60);
  title->open_slots(false);
  frames(20);
  title->following_button()->pressed.emit();
  ASSERT_EQ(title->page_index(), 1);
  confirm_delete(0);
  EXPECT_FALSE(stored("vellmar"));
  EXPECT_EQ(title->page_count(), 1);
  EXPECT_EQ(title->page_index(), 0);
  EXPECT_EQ(title->cards()->child_count(), 3u);
}

TEST_F(TitleSlotCardsTest, DeletingTheLastVillageClosesThePageOntoNew) {
  keep("vellmar");
  open();
  frames(60);
  ASSERT_EQ(gui.focus_owner(), el("Continue"));
  title->open_slots(false);
  frames(20);
  // The dialog names the village and its keeper; cancelling forgets the key.
  in_card(0, "DeleteVillage")->pressed.emit();
  EXPECT_EQ(title->pending_delete(), "vellmar");
  title->delete_dialog()->canceled.emit();
  EXPECT_EQ(title->pending_delete(), "");
  confirm_delete(0);
  EXPECT_FALSE(stored("vellmar"));
  EXPECT_EQ(title->slot_page(), nullptr);
  EXPECT_TRUE(el<Button>("Continue")->disabled());
  EXPECT_EQ(gui.focus_owner(), el("New"));
  EXPECT_TRUE(el("Column")->is_visible_in_tree());
}

TEST_F(TitleSlotCardsTest, AFailingStoreKeepsTheCardAndSaysSoOnThePage) {
  keep("vellmar");
  open();
  frames(60);
  title->open_slots(false);
  frames(20);
  engine::set_file_fault([](std::string_view stage, const std::string&) {
    return stage == "remove" ? Error::ERR_FILE_CANT_WRITE : Error::OK;
  });
  confirm_delete(0);
  EXPECT_TRUE(stored("vellmar"));
  ASSERT_NE(title->slot_page(), nullptr);
  EXPECT_EQ(title->page_label()->text(), failed("SAVE_DELETE_FAILED", Error::ERR_FILE_CANT_WRITE));
  EXPECT_TRUE(title->page_label()->is_visible_in_tree());
  EXPECT_EQ(title->cards()->child_count(), 1u);
  EXPECT_FALSE(el<Button>("Continue")->disabled());
}

TEST_F(TitleSlotCardsTest, AnUnreadableVillageCanBeDeletedButNeverEntered) {
  keep("vellmar");
  put("vellmar_2", "{ this is not a village");
  open();
  frames(60);
  title->open_slots(false);
  frames(20);
  ASSERT_EQ(title->cards()->child_count(), 2u);
  auto* enter = in_card(0, "EnterVillage");
  EXPECT_TRUE(enter->disabled());
  EXPECT_EQ(in_card<engine::ui::Label>(0, "Unreadable")->text(), engine::tr("SAVE_UNREADABLE"));
  // Focus starts on the village that reads; a click on the broken card's button loads nothing.
  EXPECT_EQ(gui.focus_owner(), in_card(1, "EnterVillage"));
  engine::ui::testing::click_on(tree, centre_of(enter));
  frames(30);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(title->screen(), Screen::TITLE);
  in_card(0, "DeleteVillage")->pressed.emit();
  EXPECT_EQ(title->delete_dialog()->text_label->text(),
            engine::format(engine::tr("SAVE_DELETE_CONFIRM"), {2, engine::tr("SAVE_UNREADABLE")}));
  title->delete_dialog()->confirmed.emit();
  frames(2);
  EXPECT_FALSE(stored("vellmar_2"));
  EXPECT_EQ(title->cards()->child_count(), 1u);
}

TEST_F(TitleSlotCardsTest, DeletingAnUnreadableSlotKeepsAGoodBackup) { delete_over_backup(); }

TEST_F(TitleSlotCardsTest, ATemplateGoesPastTheSlotAPendingOpeningReserved) {
  keep("vellmar");
  keep("vellmar_5");
  put(VillageProfile::OPENING_SLOT,
      R"({"data":{"birth":{"data":{"appearance":{"sex":"F"},"slot":"vellmar_6"},"version":1}},"version":1})");
  open();
  frames(60);
  title->open_slots(true);
  frames(20);
  ASSERT_EQ(title->cards()->child_count(), 3u);
  in_card(0, "EnterVillage")->pressed.emit();
  frames(2);
  EXPECT_TRUE(stored("vellmar_7"));
  EXPECT_FALSE(stored("vellmar_6"));
  EXPECT_EQ(title->village_profile().slot, "vellmar_7");
  EXPECT_EQ(title->screen(), Screen::LOADING);
}

// A double click on a template's button: the second press lands while the first copy is still
// waiting for the store (a browser) or while the closing page fades (the desktop).
class TitleSlotCardsWebTest : public TitleSlotCardsTest {
 protected:
  TitleSlotCardsWebTest() : TitleSlotCardsTest(true) {}
};

// The browser confirms the removed current copy and the backup that stays.
TEST_F(TitleSlotCardsWebTest, DeletingAnUnreadableSlotKeepsAGoodBackup) { delete_over_backup(); }

TEST_F(TitleSlotCardsTest, ADoublePressOnATemplateCopiesOnce) {
  open();
  frames(60);
  title->open_slots(true);
  frames(20);
  const glm::vec2 at = centre_of(in_card(0, "EnterVillage"));
  engine::ui::testing::click_on(tree, at);
  engine::ui::testing::click_on(tree, at);
  frames(2);
  EXPECT_TRUE(stored("vellmar"));
  EXPECT_FALSE(stored("vellmar_2"));
}

TEST_F(TitleSlotCardsWebTest, ADoublePressOnATemplateCopiesOnce) {
  open();
  frames(60);
  title->open_slots(true);
  frames(20);
  const glm::vec2 at = centre_of(in_card(0, "EnterVillage"));
  engine::ui::testing::click_on(tree, at);
  frames(1);
  ASSERT_TRUE(title->creating_template());
  engine::ui::testing::click_on(tree, at);
  for (int i = 0; i < 120 && title->creating_template(); ++i) frames(1);
  frames(2);
  EXPECT_TRUE(stored("vellmar"));
  EXPECT_FALSE(stored("vellmar_2"));
  EXPECT_EQ(title->village_profile().slot, "vellmar");
}

}  // namespace
}  // namespace vellmar::testing
