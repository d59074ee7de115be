// The mailbox on the running village scene with the real quest book: reading marks a letter and
// lowers the badge and the scene's unread mark, the filters, expired letters, mark-all, the track
// button of a letter whose story waits behind its priors, the professions page, the slide out
// and the focus chain.
#include <gtest/gtest.h>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/vellmar/quests/quest_book.hpp"
#include "game/vellmar/scene/hud/quest_card_link.hpp"
#include "game/vellmar/scene/tests/scene_fixture.hpp"
#include "game/vellmar/skills/skills.hpp"
#include "game/vellmar/ui/quests/mailbox_view.hpp"
#include "game/vellmar/village/quests.hpp"

namespace vellmar::testing {
namespace {

namespace ui = engine::ui;

struct MailboxScene : SceneTest {
  MailboxView* box = nullptr;
  void start() {
    engine::set_locale("en");
    mount();
    box = scene->mailbox_view;
    ASSERT_NE(box, nullptr);
    sim().day = 6;
    post("note_a", "First note", 2);
    post("note_b", "Second note", 4);
    post("note_old", "Old notice", 3);
    Quests::state(sim())["mail_meta"]["note_old"]["expire_day"] = 4;  // past: expired, unread
  }
  ~MailboxScene() override { engine::set_locale("zh_CN"); }
  void post(const std::string& key, const std::string& title, std::int64_t day) {
    const std::int64_t today = sim().day;
    sim().day = day;
    Quests::letter(sim(), key, title, "A neighbour", "Greetings from " + title + ".", "neighbor");
    sim().day = today;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < box->list->child_count(); ++i)
      out.push_back(box->list->child(i)->name());
    return out;
  }
  std::string badge_text() {
    auto* l = dynamic_cast<ui::Label*>(box->header_badge->find_child("BadgeText", true));
    return l ? l->text() : "";
  }
  ui::Button* row(const std::string& key) {
    return dynamic_cast<ui::Button*>(box->list->find_child("Letter_" + key, false));
  }
  bool settle() {
    for (int i = 0; i < 20; ++i) frame(0.05);
    return box->visible();
  }
};

TEST_F(MailboxScene, OpeningOnALetterMarksItReadAndLowersTheCounts) {
  start();
  ASSERT_EQ(Quests::unread_mail_count(sim()), 2) << "the expired letter does not count";
  scene->open_mailbox("note_a");
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->selected_key(), "note_a");
  EXPECT_TRUE(Quests::mail_entry(sim(), "note_a").read);
  EXPECT_EQ(Quests::unread_mail_count(sim()), 1);
  EXPECT_EQ(badge_text(), engine::format(engine::tr("MAILBOX_UNREAD_COUNT"), {1}));
  EXPECT_TRUE(box->header_badge->visible());
  EXPECT_EQ(box->detail_title->text(), "First note");
  EXPECT_TRUE(box->close_btn->has_focus()) << "the focus starts on the close button";
  // The list: unread first, then read, then expired; the rows chained up and down.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Letter_note_b", "Letter_note_a", "Letter_note_old"}));
  EXPECT_EQ(row("note_b")->focus_neighbor_control(ui::SIDE_BOTTOM), row("note_a"));
  EXPECT_EQ(row("note_a")->focus_neighbor_control(ui::SIDE_TOP), row("note_b"));
  EXPECT_EQ(row("note_old")->focus_neighbor_control(ui::SIDE_BOTTOM), nullptr);
  // The expired letter: listed under "all" with the unread status word, gone under "unread".
  auto* status = dynamic_cast<ui::Label*>(row("note_old")->find_child("Status", true));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), engine::tr("MAILBOX_STATUS_UNREAD"));
  box->set_filter("unread");
  EXPECT_EQ(box->selected_key(), "") << "a filter change clears the selection";
  EXPECT_EQ(box->list_scroll->scroll_vertical(), 0.0f);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Letter_note_b"}));
  // Reading the last one: the badge hides and mark-all is disabled.
  row("note_b")->pressed.emit();
  EXPECT_EQ(box->selected_key(), "note_b");
  EXPECT_FALSE(box->header_badge->visible());
  EXPECT_TRUE(box->mark_all_btn->disabled());
  EXPECT_FALSE(Quests::unread_mail_count(sim()));
  // The next rebuild lists none under "unread".
  box->refresh();
  EXPECT_EQ(rows(), (std::vector<std::string>{"EmptyLine"}));
  EXPECT_EQ(box->selected_key(), "") << "a letter the filter hides is dropped";
  EXPECT_EQ(box->detail_title->text(), engine::tr("MAILBOX_NO_SELECTION_TITLE"));
}

// The dawn's letters are stored in the words they were sent in; the mailbox shows an English
// reader their title, sender and body in English, and the stored letter stays as it was.
TEST_F(MailboxScene, ADawnLetterReadsInTheReadersLanguageWhileItsRecordKeepsItsWords) {
  start();
  sim().day = 2;
  Quests::dawn(sim());
  ASSERT_TRUE(Quests::has_mail(sim(), "rod"));
  const std::string stored = Quests::mail_entry(sim(), "rod").body;
  scene->open_mailbox("rod");
  EXPECT_EQ(box->detail_title->text(), "An Old Rod at the River Steps");
  EXPECT_NE(box->detail_meta->text().find("Shen Aqin"), std::string::npos) << box->detail_meta->text();
  EXPECT_EQ(box->detail_body->text().rfind("Shen Aqin sends word: ", 0), 0u) << box->detail_body->text();
  auto* title = dynamic_cast<ui::Label*>(row("rod")->find_child("Title", true));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text().rfind("An Old Rod", 0), 0u) << title->text();
  EXPECT_EQ(Quests::mail_entry(sim(), "rod").body, stored) << "the record keeps its words";
  engine::set_locale("zh_CN");
  box->refresh();
  EXPECT_EQ(box->detail_title->text(), "河埠赠竿之约");
  EXPECT_EQ(box->detail_body->text(), stored);
}

TEST_F(MailboxScene, MarkAllAndAClosedStorysLetterThatTracksItsFirstOpenPrior) {
  start();
  // The storehouse plan names a story that waits behind its priors: the button tracks the first
  // open one, by its title.
  Quests::letter(sim(), "warehouse_plan", "A storehouse", "The clerk", "Build a storehouse.",
                 "tip", "storehouse");
  const std::string first = Quests::mail_track_target(sim(), "storehouse");
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first, "storehouse") << "the story itself is not open yet";
  scene->open_mailbox("warehouse_plan");
  auto* track = dynamic_cast<ui::Button*>(box->action_row->find_child("TrackMail", false));
  ASSERT_NE(track, nullptr);
  const std::string step = first == "guide" ? engine::tr("GUIDE_PIN_JOURNAL")
                                            : Quests::STORIES().find(first)->title;
  const std::string tracked_before = engine::get_text(Quests::state(sim()), "tracked");
  if (tracked_before != first) {
    EXPECT_EQ(track->text(), engine::format(engine::tr("MAILBOX_TRACK_FIRST"), {step}));
  }
  scene->quest_card->waypoint_time = 5.0;
  if (tracked_before == first) track->pressed.emit();  // from untracked
  track->pressed.emit();
  EXPECT_EQ(engine::get_text(Quests::state(sim()), "tracked"), first);
  EXPECT_TRUE(engine::get_bool(Quests::state(sim()), "tracked_manual"));
  EXPECT_EQ(scene->quest_card->waypoint_time, 0.0) << "the waypoint looks again next frame";
  EXPECT_EQ(track->text(), engine::tr("MAILBOX_UNTRACK") + "  " + step);
  // Mark all read.
  ASSERT_FALSE(box->mark_all_btn->disabled());
  box->mark_all_btn->pressed.emit();
  EXPECT_EQ(Quests::unread_mail_count(sim()), 0);
  EXPECT_FALSE(box->header_badge->visible());
  EXPECT_TRUE(box->mark_all_btn->disabled());
}

TEST_F(MailboxScene, TheSlideOutIgnoresASecondDismissAndTheProfessionsOpenTheirPage) {
  start();
  int closed = 0;
  box->closed.connect(box->tracker(), [&closed] { ++closed; });
  scene->open_mailbox("note_a");
  frame(0.05);
  box->dismiss();
  EXPECT_FALSE(box->opened());
  frame(0.05);
  box->dismiss();  // mid-slide: nothing
  EXPECT_TRUE(box->visible()) << "still sliding";
  EXPECT_FALSE(settle());
  EXPECT_EQ(closed, 1);
  // A career invitation: the button closes the view, then opens the professions section.
  const engine::Value meta = {{"title", "An invitation"}, {"sender", "The guild"},
                              {"kind", "career"}, {"action", "professions"}};
  std::string invitation;
  for (const std::string_view skill : Skills::CAREER_SKILLS) {
    invitation = Skills::invitation(skill, 5);
    break;
  }
  ASSERT_FALSE(invitation.empty());
  Quests::letter(sim(), invitation, "Come and learn.", meta);
  scene->open_mailbox(invitation);
  auto* open = dynamic_cast<ui::Button*>(box->action_row->find_child("OpenProfessions", false));
  ASSERT_NE(open, nullptr);
  open->pressed.emit();
  EXPECT_FALSE(box->opened());
  EXPECT_EQ(scene->journal_section, "职业传承");
  EXPECT_EQ(scene->calls["tab 任务"], 1) << "the book's quest page";
  settle();
  EXPECT_FALSE(box->visible());
  EXPECT_EQ(closed, 2);
}


}  // namespace
}  // namespace vellmar::testing
