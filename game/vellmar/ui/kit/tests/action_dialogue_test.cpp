// The paged action dialogue on a running tree: pages of four with the paging choice and its
// wrap, entries picked by button or by index from any page, ids that name no entry, actions that
// close the box or start another conversation, and ids the box answers itself.
#include "game/vellmar/ui/kit/action_dialogue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "framework/dialogue/dialogue_parts.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

struct ActionDialogueTest : testing::KitTest {
  ActionDialogue* box = nullptr;
  std::vector<std::string> ran;     // the entries whose actions ran, by label
  std::vector<std::string> signals;  // the box's own `chosen` and `finished`

  ActionDialogueTest() {
    engine::add_translation("en", "TOWN_DIALOG_PAGE", "More (%d/%d)");
    engine::set_locale("en");
    gui.set_window_size({1280, 720});
    box = add(std::make_unique<ActionDialogue>());
    box->chosen.connect([this](std::string id) { signals.push_back("chosen " + id); });
    box->finished.connect([this] { signals.push_back("finished"); });
    frame();
  }
  ~ActionDialogueTest() override { engine::set_locale(engine::DEFAULT_LOCALE); }

  std::vector<ActionDialogue::Entry> entries(int n, const std::string& tag = "E") {
    std::vector<ActionDialogue::Entry> out;
    for (int i = 0; i < n; ++i) {
      const std::string label = tag + std::to_string(i);
      out.push_back({label, [this, label] { ran.push_back(label); }});
    }
    return out;
  }
  // The shown buttons as "id=label".
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (int i = 0; i < box->choice_count(); ++i) {
      const framework::ChoiceButton* b = box->choice_button(i);
      out.push_back(b->choice_id() + "=" + b->text());
    }
    return out;
  }
  static std::string more(int page, int pages) {
    return std::string(ActionDialogue::MORE_ID) + "=" +
           engine::format(engine::tr("TOWN_DIALOG_PAGE"), {page, pages});
  }
  // Presses a shown button with the pointer, as the player does.
  void press_choice(const std::string& id) {
    box->finish_reveal();
    frame();
    for (int i = 0; i < box->choice_count(); ++i)
      if (box->choice_button(i)->choice_id() == id) {
        press_at(box->choice_button(i)->global_drawn_rect().center());
        frame();
        return;
      }
    ADD_FAILURE() << "no button " << id;
  }
};

TEST_F(ActionDialogueTest, PagesOfFourTurnWithThePagingChoiceAndWrapToTheFirst) {
  struct Case {
    int entries;
    std::vector<std::vector<std::string>> pages;  // the pages met by pressing the paging choice
  };
  const Case cases[] = {
      {4, {{"action_0=E0", "action_1=E1", "action_2=E2", "action_3=E3"}}},
      {5,
       {{"action_0=E0", "action_1=E1", "action_2=E2", "action_3=E3", more(1, 2)},
        {"action_4=E4", more(2, 2)}}},
      {9,
       {{"action_0=E0", "action_1=E1", "action_2=E2", "action_3=E3", more(1, 3)},
        {"action_4=E4", "action_5=E5", "action_6=E6", "action_7=E7", more(2, 3)},
        {"action_8=E8", more(3, 3)}}},
  };
  for (const Case& c : cases) {
    box->conversation("Granny Wu", "What brings you here?", entries(c.entries));
    frame();
    EXPECT_TRUE(box->visible()) << c.entries;
    EXPECT_TRUE(box->featured()) << c.entries;
    EXPECT_EQ(box->speaker()->text(), "Granny Wu");
    EXPECT_EQ(box->line()->text(), "What brings you here?");
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      EXPECT_EQ(shown(), c.pages[p]) << c.entries << " entries, page " << p + 1;
      EXPECT_EQ(box->offset(), static_cast<int>(p) * ActionDialogue::PAGE_SIZE);
      if (c.pages.size() > 1) press_choice(ActionDialogue::MORE_ID);
    }
    EXPECT_EQ(shown(), c.pages.front()) << c.entries << " entries: back to the first page";
    EXPECT_EQ(box->offset(), 0);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(signals.empty()) << "paging neither advances nor closes the box";
  }
}

TEST_F(ActionDialogueTest, AnEntryRunsByButtonOrByIndexFromAnyPageAndTheBoxStays) {
  box->conversation("Carter", "Where to?", entries(9));
  press_choice(ActionDialogue::MORE_ID);
  ASSERT_EQ(box->offset(), 4);
  press_choice("action_5");
  EXPECT_EQ(ran, (std::vector<std::string>{"E5"}));
  // A panel picks the third entry while the second page shows.
  box->select("action_2");
  frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"E5", "E2"}));
  EXPECT_EQ(box->offset(), 4) << "the page stays where it was";
  EXPECT_TRUE(box->visible());
  EXPECT_FALSE(box->closing());
  EXPECT_TRUE(signals.empty());
}

TEST_F(ActionDialogueTest, IdsThatNameNoEntryDoNothing) {
  box->conversation("Carter", "Where to?", entries(5));
  box->select(ActionDialogue::MORE_ID);
  const std::vector<std::string> before = shown();
  for (const char* id : {"action_5", "action_-1", "action_", "action_x", "action_1x",
                         "action_99999999999999999999"}) {
    box->select(id);
    frame();
    EXPECT_TRUE(ran.empty()) << id;
    EXPECT_EQ(shown(), before) << id;
    EXPECT_EQ(box->offset(), 4) << id;
    EXPECT_FALSE(box->closing()) << id;
  }
  EXPECT_TRUE(signals.empty());
}

TEST_F(ActionDialogueTest, ActionsCloseTheBoxOrStartANewConversationFromItsFirstPage) {
  std::vector<ActionDialogue::Entry> options = entries(6);
  // The label lives in the action's own capture: it is read after the new conversation has
  // replaced the entries that held it.
  options[5].action = [this, label = std::string("ask about the river")] {
    box->conversation("Ferryman", "The river is high.", entries(5, "R"));
    ran.push_back(label);
  };
  options[0].action = [this] { box->dismiss(); };
  box->conversation("Carter", "Where to?", std::move(options));
  press_choice(ActionDialogue::MORE_ID);
  press_choice("action_5");
  EXPECT_EQ(ran, (std::vector<std::string>{"ask about the river"}));
  EXPECT_EQ(box->heading(), "Ferryman");
  EXPECT_EQ(box->offset(), 0);
  EXPECT_EQ(shown(), (std::vector<std::string>{"action_0=R0", "action_1=R1", "action_2=R2",
                                               "action_3=R3", more(1, 2)}));
  // The new entries are the ones that run now.
  box->select("action_4");
  EXPECT_EQ(ran.back(), "R4");

  box->conversation("Carter", "Where to?", [&] {
    auto e = entries(2);
    e[0].action = [this] { box->dismiss(); };
    return e;
  }());
  press_choice("action_0");
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FALSE(box->visible()) << "dismissed by its action";
  EXPECT_TRUE(signals.empty()) << "dismissing reports nothing";
}

TEST_F(ActionDialogueTest, OtherIdsAreTheBoxsOwnSelection) {
  box->conversation("Carter", "Where to?", entries(3));
  box->select("farewell");
  EXPECT_EQ(signals, (std::vector<std::string>{"finished", "chosen farewell"}));
  EXPECT_TRUE(box->closing());
  EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace vellmar
