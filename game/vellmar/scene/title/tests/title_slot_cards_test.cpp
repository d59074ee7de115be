// The slot page's cards over kept villages: rows and widths by count, deleting (the last village,
// a failing store, an unreadable card, one over a good backup), a card whose load failed, a slot
// of a newer build, template copies past a reserved slot and a double press.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/files.hpp"
#include "game/vellmar/save/village_snapshot.hpp"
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
  std::string path_of(std::string_view slot, bool backup = false) {
    const std::string key = framework::SaveSlots::key_of(slot);
    return backup ? store.backup_path_of(key) : store.path_of(key);
  }
  std::string bytes_of(const std::string& path) {
    std::string text;
    EXPECT_EQ(engine::read_file(path, text), Error::OK) << path;
    return text;
  }
  // The copy of "vellmar" (or its backup) as the builds between wrote it: version 59, which
  // this build does not read.
  std::string make_newer(bool backup) {
    engine::Value doc = engine::Value::parse(bytes_of(path_of("vellmar", backup)));
    doc["data"]["village"]["version"] = 59;
    const std::string text = doc.dump();
    EXPECT_EQ(engine::write_file_atomic(path_of("vellmar", backup), text), Error::OK);
    return text;
  }
  // The bytes of every copy of "vellmar" set aside, sorted.
  std::vector<std::string> set_aside() {
    std::vector<std::string> out;
    for (const std::string& name : engine::list_dir(store.folder()))
      if (name.starts_with("slot_vellmar.json.invalid-"))
        out.push_back(bytes_of(store.folder() + "/" + name));
    std::sort(out.begin(), out.end());
    return out;
  }
  void reopen_page() {
    if (title) {
      title->close_slots();
      frames(20);
      tree.root()->remove_child(title);
      title = nullptr;
    }
    open();
    frames(60);
    title->open_slots(false);
    frames(20);
    ASSERT_NE(title->cards(), nullptr);
  }
  void clear_store() {
    if (title) {
      tree.root()->remove_child(title);
      title = nullptr;
    }
    for (const std::string& name : engine::list_dir(store.folder()))
      engine::remove_file(store.folder() + "/" + name);
  }
  // "vellmar" kept twice (a current copy and its backup), its current copy then made unreadable:
  // of a newer format, or corrupt. The card shows the backup's village, and deleting it removes
  // that village while the unreadable copy is set aside, never destroyed.
  void delete_over_backup() {
    for (const bool newer : {true, false}) {
      SCOPED_TRACE(newer ? "newer format" : "corrupt");
      keep("vellmar");
      keep("vellmar");
      ASSERT_TRUE(engine::file_exists(path_of("vellmar", true)));
      std::string unreadable = "{ half a village";
      if (newer) {
        unreadable = make_newer(false);
      } else {
        put("vellmar", unreadable);
      }
      reopen_page();
      ASSERT_EQ(title->cards()->child_count(), 1u);
      EXPECT_FALSE(in_card(0, "EnterVillage")->disabled()) << "the backup's village";
      confirm_delete(0);
      frames(90);  // the browser's confirmation lands half a second later
      EXPECT_FALSE(stored("vellmar"));
      EXPECT_FALSE(engine::file_exists(path_of("vellmar", true)));
      EXPECT_EQ(set_aside(), std::vector<std::string>{unreadable});
      EXPECT_EQ(VillageProfile(slots).continue_status(), Error::ERR_FILE_NOT_FOUND);
      EXPECT_EQ(title->slot_page(), nullptr);
      clear_store();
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

TEST_F(TitleSlotCardsTest, DeletingASlotOverAGoodBackupSetsTheUnreadableCopyAside) {
  delete_over_backup();
}

// A slot whose summary reads while its data does not (the crate emptied to a list, re-sealed, no
// backup) is offered once; the failed load shows on the title, and from then on its card says it
// cannot be read, until the file changes.
TEST_F(TitleSlotCardsTest, AVillageThatFailedToLoadIsNotOfferedAgainUntilItsFileChanges) {
  keep("vellmar");
  ASSERT_FALSE(engine::file_exists(path_of("vellmar", true)));
  engine::Value doc = engine::Value::parse(bytes_of(path_of("vellmar")));
  engine::Value& section = doc["data"]["village"];
  section["data"]["consignment"] = engine::Value::array();
  section["checksum"] = Snapshot::checksum(section["data"]);
  put("vellmar", doc.dump());
  const std::string damaged = bytes_of(path_of("vellmar"));

  reopen_page();
  auto* enter = in_card(0, "EnterVillage");
  ASSERT_FALSE(enter->disabled()) << "the stored summary is trusted";
  engine::ui::testing::click_on(tree, centre_of(enter));
  for (int i = 0; i < 300 && title->screen() != Screen::TITLE; ++i) frames(1);
  frames(30);
  ASSERT_EQ(title->screen(), Screen::TITLE);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(el<engine::ui::Label>("TitleNote")->text(),
            failed("MENU_LOAD_FAILED", Error::ERR_INVALID_DATA));
  EXPECT_EQ(bytes_of(path_of("vellmar")), damaged) << "nothing was written over it";

  // The same title, its page opened again: the card reads as unreadable and cannot be entered.
  title->open_slots(false);
  frames(20);
  ASSERT_EQ(title->cards()->child_count(), 1u);
  EXPECT_TRUE(in_card(0, "EnterVillage")->disabled());
  EXPECT_EQ(in_card<engine::ui::Label>(0, "Unreadable")->text(), engine::tr("SAVE_UNREADABLE"));
  EXPECT_EQ(gui.focus_owner(), title->slots_back());
  engine::ui::testing::click_on(tree, centre_of(in_card(0, "EnterVillage")));
  frames(30);
  EXPECT_EQ(loads, 1);

  // Saved over (here by the profile, as a player's game would), the file loads again.
  keep("vellmar");
  reopen_page();
  EXPECT_FALSE(in_card(0, "EnterVillage")->disabled());
}

// A slot of a newer format over a good backup: the card offers the backup's village, and entering
// it sets the newer copy aside whole before the backup takes its place. With both copies newer the
// card cannot be entered, and deleting it sets both aside.
TEST_F(TitleSlotCardsTest, ANewerSlotOffersItsBackupAndKeepsTheNewerCopies) {
  keep("vellmar");
  keep("vellmar");
  const std::string backup = bytes_of(path_of("vellmar", true));
  const std::string newer = make_newer(false);
  reopen_page();
  auto* enter = in_card(0, "EnterVillage");
  ASSERT_FALSE(enter->disabled());
  engine::ui::testing::click_on(tree, centre_of(enter));
  for (int i = 0; i < 300 && title->screen() != Screen::PLAY; ++i) frames(1);
  ASSERT_EQ(title->screen(), Screen::PLAY);
  EXPECT_EQ(play->alert, engine::tr("SAVE_PREVIOUS_RESTORED"));
  EXPECT_EQ(bytes_of(path_of("vellmar")), backup);
  EXPECT_EQ(set_aside(), std::vector<std::string>{newer});
  title->_leave();
  frames(20);
  clear_store();

  keep("vellmar");
  keep("vellmar");
  std::vector<std::string> both = {make_newer(false), make_newer(true)};
  std::sort(both.begin(), both.end());
  reopen_page();
  EXPECT_TRUE(in_card(0, "EnterVillage")->disabled());
  EXPECT_EQ(in_card<engine::ui::Label>(0, "Unreadable")->text(), engine::tr("SAVE_UNREADABLE"));
  confirm_delete(0);
  frames(90);
  EXPECT_TRUE(slots.list_slots().empty());
  EXPECT_EQ(set_aside(), both);
}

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

// The browser confirms both copies gone, the unreadable one under its new name.
TEST_F(TitleSlotCardsWebTest, DeletingASlotOverAGoodBackupSetsTheUnreadableCopyAside) {
  delete_over_backup();
}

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
