// The dialogue box on a running tree: pages, reveal, choices, input, dismissal and its looks.
#include "framework/dialogue/dialogue_box.hpp"

#include "dialogue_fixture.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/input.hpp"

namespace framework::testing {
namespace {

using engine::ui::MouseFilter;

// The six characters have indexes 0 to 5. Of the even ones, 0 and 4 blip while 2 is the comma, so
// two blips are expected, each carrying the page's `who` as its voice.
TEST_F(DialogueTest, RevealBlipsOnlyAtEvenIndexesThatAreNotPauseMarks) {
  make_box();
  std::vector<std::pair<std::string, std::uint32_t>> blips;
  box->letter_spoken.connect([&](std::string who, std::uint32_t cp) {
    blips.push_back({who, cp});
  });
  box->play({page("a", "春风，吹柳。", "granny_wu")});
  EXPECT_TRUE(box->is_revealing());
  std::vector<int> shown;
  // Frames of 1 ms are far shorter than a 38 ms letter step, so no count is skipped. The reveal
  // needs about 0.282 s (four steps of 38 ms and one of 130 ms), so the limit of 400 frames just
  // stops a reveal that hangs.
  for (int i = 0; i < 400 && box->is_revealing(); ++i) {
    frame(0.001);
    if (shown.empty() || shown.back() != box->line()->visible_characters())
      shown.push_back(box->line()->visible_characters());
  }
  // Letter by letter, then everything (-1) when the reveal ends.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, -1}));
  ASSERT_EQ(blips.size(), 2u);
  EXPECT_EQ(blips[0], (std::pair<std::string, std::uint32_t>{"granny_wu", U'春'}));
  EXPECT_EQ(blips[1], (std::pair<std::string, std::uint32_t>{"granny_wu", U'柳'}));
}

TEST_F(DialogueTest, ALongFrameBlipsOnceAndAHiddenOrPausedBoxHoldsItsReveal) {
  make_box();
  int blips = 0;
  box->letter_spoken.connect([&](std::string, std::uint32_t) { ++blips; });
  box->play({page("a", "abcdefghijklmnop", "x")});
  // The first letter is due at once and five more follow at 38 ms each, which makes six with 28 ms
  // still to wait. Indexes 0, 2 and 4 could all blip, but a frame gives one blip at most.
  frame(0.2);
  EXPECT_EQ(blips, 1);
  EXPECT_EQ(box->line()->visible_characters(), 6);
  tree.set_paused(true);
  // Ten frames are about 0.167 s, enough for four more letters if the clock of the reveal still
  // ran.
  frames(10);
  EXPECT_EQ(box->line()->visible_characters(), 6);
  tree.set_paused(false);
  root->hide();
  frames(10);
  EXPECT_EQ(box->line()->visible_characters(), 6);
  root->show();
  // The 28 ms left from the long frame were kept through the pause and the hiding, so 38 ms bring
  // exactly one letter.
  frame(0.038);
  EXPECT_EQ(box->line()->visible_characters(), 7);
}

// A missing choice list and an empty one differ: the first gives a default next button, the second
// gives none. Unless the page sets `featured` itself, having buttons makes it featured.
TEST_F(DialogueTest, ChoicesDecideTheLook) {
  make_box();
  struct Case {
    const char* name;
    std::optional<std::vector<DialogueChoiceRecord>> choices;
    std::optional<bool> featured;
    bool is_featured;
    int buttons;
  };
  const Case cases[] = {
      {"no choices key: one next button", std::nullopt, std::nullopt, true, 1},
      {"an empty list: no buttons, compact", std::vector<DialogueChoiceRecord>{}, std::nullopt,
       false, 0},
      {"an empty list, featured on request", std::vector<DialogueChoiceRecord>{}, true, true, 0},
      {"two choices", choices({"a", "b"}), std::nullopt, true, 2},
      {"compact with a choice", choices({"a"}), false, false, 1},
  };
  for (const Case& c : cases) {
    DialoguePageRecord p = page("p", "words");
    p.choices = c.choices;
    p.featured = c.featured;
    // The cases share one box, so each also checks that the look of the case before it is undone.
    box->play({p});
    frame();
    EXPECT_EQ(box->featured(), c.is_featured) << c.name;
    EXPECT_EQ(box->choice_count(), c.buttons) << c.name;
    EXPECT_EQ(box->actions()->visible(), c.buttons > 0) << c.name;
    EXPECT_EQ(box->mouse_filter(), c.is_featured ? MouseFilter::STOP : MouseFilter::IGNORE)
        << c.name;
    EXPECT_EQ(box->paper()->visible(), c.is_featured) << c.name;
    EXPECT_EQ(box->backdrop()->visible(), c.is_featured) << c.name;
  }
  box->play({page("p", "words")});
  EXPECT_EQ(box->choice_button(0)->text(), engine::tr("DIALOG_NEXT"));
  // The default next button has an empty id, which tells it apart from a choice the page supplied.
  EXPECT_EQ(box->choice_button(0)->choice_id(), "");
}

TEST_F(DialogueTest, OneChoiceFirstConfirmCompletesTheSecondChoosesAfterFinished) {
  make_box();
  DialoguePageRecord first = page("first", "一句很长的话，慢慢地出现。", "wu");
  first.choices = choices({"ok"});
  box->play({first});
  frame();
  // Focus matters here because the confirm presses below carry no position; they reach the choice
  // through the focused button.
  ASSERT_TRUE(box->choice_button(0)->has_focus());
  confirm();  // on the focused button: completes the reveal, does not press
  EXPECT_FALSE(box->is_revealing());
  EXPECT_EQ(box->current_id(), "first");
  frame();
  confirm();  // now it presses
  // With no page left, `finished` fires before `chosen`, so a `chosen` handler runs when the box
  // has already begun to close.
  EXPECT_EQ(log, (std::vector<std::string>{"speaker wu", "finished", "chosen ok"}));
  EXPECT_TRUE(box->closing());
}

// A `chosen` handler must find the following page already current, for example if it queries the
// box or plays something else. The log shows this as "speaker li" coming before "chosen go".
TEST_F(DialogueTest, ChosenComesAfterTheNextPageIsShown) {
  make_box();
  DialoguePageRecord first = page("first", "甲", "wu");
  first.choices = choices({"go"});
  box->play({first, page("second", "乙", "li")});
  // The text is a single letter, shown in the first frame, so the click below meets no running
  // reveal.
  frames(5);
  click(centre_of(box->choice_button(0)));
  EXPECT_EQ(log, (std::vector<std::string>{"speaker wu", "speaker li", "chosen go"}));
  EXPECT_EQ(box->current_id(), "second");
}

TEST_F(DialogueTest, BranchingChoicesIgnoreTapsOffTheCardAndPressAtOnce) {
  make_box();
  DialoguePageRecord p = page("ask", "要不要一起去镇上赶集呢？路上可以看看风景。", "wu");
  p.choices = choices({"yes", "no"});
  box->play({p});
  // 15 frames are 0.25 s, while the 21 characters need about 0.85 s, so the card stands still but
  // the text is incomplete.
  frames(15);  // slid in (0.22 s), still revealing
  ASSERT_TRUE(box->has_branching_choices());
  click({40, 40});  // off the card, during the reveal: nothing
  EXPECT_TRUE(box->is_revealing());
  click(centre_of(box->card()));  // on the card: completes the reveal
  EXPECT_FALSE(box->is_revealing());
  EXPECT_EQ(box->current_id(), "ask");
  click({40, 40});  // off the card with the text complete: still nothing
  EXPECT_EQ(box->current_id(), "ask");

  // Playing the page again restarts the reveal that the tap on the card completed, so a button can
  // be pressed in the middle of it.
  box->play({p});
  frames(15);
  ASSERT_TRUE(box->is_revealing());
  click(centre_of(box->choice_button(1)));  // a choice mid-reveal: selected at once
  EXPECT_EQ(log.back(), "chosen no");
}

TEST_F(DialogueTest, TapsOnAPageWithoutButtonsAdvance) {
  make_box();
  DialoguePageRecord p = page("a", "abc");
  p.choices = std::vector<DialogueChoiceRecord>{};
  // Without this the empty choice list would make the page compact, and a compact box ignores the
  // pointer.
  p.featured = true;
  box->play({p, page("b", "def")});
  frame();
  // One frame has shown one letter of three, so this tap still finds a running reveal.
  click({40, 40});  // completes
  EXPECT_EQ(box->current_id(), "a");
  click({40, 40});  // advances
  EXPECT_EQ(box->current_id(), "b");
}

// An empty list still reports `finished`, so a caller waiting for that signal is not left hanging.
TEST_F(DialogueTest, PlayingNothingFinishesAndShowsNothing) {
  make_box();
  box->play({});
  EXPECT_EQ(log, (std::vector<std::string>{"finished"}));
  EXPECT_FALSE(box->visible());
}

TEST_F(DialogueTest, DismissSubtitleAtOnceAndFeaturedWithItsMotion) {
  make_box();
  DialoguePageRecord sub = page("s1", "caption", "wu");
  sub.subtitle = true;
  sub.ink = engine::Color::rgb8(0xFFCC66);
  // The first page leaves the queue when it is shown, so two pages leave one pending.
  box->play({sub, sub});
  EXPECT_TRUE(box->subtitle_mode());
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->pending().size(), 1u);
  box->dismiss();
  EXPECT_FALSE(box->visible());
  EXPECT_TRUE(box->pending().empty());
  // Dismissing a subtitle drops its queue and hides it without firing `finished`.
  EXPECT_TRUE(log == std::vector<std::string>{"speaker wu"});

  // A featured page leaves with a motion instead. Its id is cleared and its button disabled at
  // once, so nothing can be chosen on the way out, but the box stays visible until the motion
  // ends. Unlike with a subtitle, the queued page is kept.
  box->play({page("f1", "one"), page("f2", "two")});
  frames(30);
  box->dismiss();
  EXPECT_TRUE(box->closing());
  EXPECT_TRUE(box->visible());
  EXPECT_EQ(box->current_id(), "");
  EXPECT_EQ(box->pending().size(), 1u);
  EXPECT_TRUE(box->choice_button(0)->disabled());
  frames(20);  // the leave takes 0.18 s
  EXPECT_FALSE(box->visible());
  EXPECT_FALSE(box->closing());
  EXPECT_EQ(box->pending().size(), 1u);
}

TEST_F(DialogueTest, APageArrivingWhileClosingComesBack) {
  make_box();
  box->play({page("a", "one")});
  frames(30);
  box->dismiss();
  // Three frames are 0.05 s, so the new page arrives partway through the 0.18 s leave.
  frames(3);
  box->play({page("b", "two")});
  EXPECT_FALSE(box->closing());
  EXPECT_FALSE(box->choice_button(0)->disabled());
  // Long enough for the old leave to have ended: had it not been cancelled, the box would be
  // hidden or faded by now.
  frames(30);
  EXPECT_TRUE(box->visible());
  EXPECT_FLOAT_EQ(box->modulate().a, 1.0f);
}

TEST_F(DialogueTest, SpeakerChangedFiresForEveryPageWithASpeaker) {
  make_box();
  DialoguePageRecord narration = page("n", "...");
  narration.narration = true;
  box->play({page("a", "x", "wu"), page("b", "y", "wu"), narration});
  // No frame runs between the calls, so the reveals are still unfinished; `advance()` turns the
  // page regardless, and two calls reach the third page.
  box->advance();
  box->advance();
  EXPECT_EQ(log, (std::vector<std::string>{"speaker wu", "speaker wu"}));
  // The fixture gives this page a `speaker` text too, so it is the narration flag that keeps the
  // plate hidden.
  EXPECT_FALSE(box->plaque()->visible());  // narration has no name plate
}

// The flag has to hold in both looks, so the page is played featured first and then compact, with
// the same portrait.
TEST_F(DialogueTest, ShowWorldKeepsBackdropAndPortraitsAway) {
  make_box();
  box->show_world = true;
  DialoguePageRecord p = page("a", "x");
  p.portrait = {7, {200, 300}};
  box->play({p});
  EXPECT_FALSE(box->backdrop()->visible());
  EXPECT_FALSE(box->portrait_stage()->visible());
  p.choices = std::vector<DialogueChoiceRecord>{};
  box->play({p});
  EXPECT_FALSE(box->featured());
  EXPECT_FALSE(box->portrait_stage()->visible());
}

// Each turn's `who` is looked up among the participants, whose name, portrait and ink replace
// those of the turn. Names and lines go through the translation table; "Li" has no entry there and
// stays as written. A participant without an ink gets white.
TEST_F(DialogueTest, ConversationTurnsTakeTheirParticipants) {
  make_box();
  engine::add_translation(engine::locale(), "TEST_NAME_WU", "吴婆婆");
  engine::add_translation(engine::locale(), "TEST_LINE", "早啊。");
  DialogueParticipants people;
  people["wu"] = {"TEST_NAME_WU", {5, {10, 10}}, engine::Color::rgb8(0x336699)};
  people["li"] = {"Li", {}, std::nullopt};
  std::vector<DialoguePageRecord> turns = {page("1", "TEST_LINE", "wu"), page("2", "x", "stranger"),
                                           page("3", "Hello", "li")};
  turns[2].portrait = {9, {10, 10}};  // replaced by the participant's (none)
  box->play_conversation(people, turns, true);
  EXPECT_TRUE(box->subtitle_mode());
  EXPECT_EQ(box->caption_name()->text(), "吴婆婆");
  EXPECT_EQ(box->caption_text()->text(), "早啊。");
  ASSERT_EQ(box->pending().size(), 1u);  // the stranger's turn is skipped
  const DialoguePageRecord& li = box->pending().front();
  EXPECT_EQ(li.speaker, "Li");
  EXPECT_FALSE(li.portrait);
  EXPECT_EQ(li.ink, engine::WHITE);
  EXPECT_TRUE(li.subtitle);
}

TEST_F(DialogueTest, SubtitlesAndCompactPagesLetPointerInputThrough) {
  int behind = 0;
  auto b = std::make_unique<engine::ui::Button>("Behind", "behind");
  b->set_anchors_and_offsets_preset(engine::ui::LayoutPreset::FULL_RECT);
  b->pressed.connect([&] { ++behind; });
  // Added before the box, so it lies beneath it; its press count tells whether a click got
  // through.
  root->add_child(std::move(b));
  make_box();
  DialoguePageRecord compact = page("c", "a remark");
  compact.choices = std::vector<DialogueChoiceRecord>{};
  box->play({compact});
  frames(20);
  click(centre_of(box->card()));
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(box->speech()->mouse_filter(), MouseFilter::IGNORE);

  // Text taller than the card: the speech area takes the pointer (and scrolls).
  std::string tall;
  for (int i = 0; i < 200; ++i) tall += "很长很长的一段话。";
  compact.text = tall;
  box->play({compact});
  // Two frames reveal one letter of 1800, so the overflow is judged by the whole text and not by
  // the part shown so far.
  frames(2);
  EXPECT_EQ(box->speech()->mouse_filter(), MouseFilter::PASS);
  click(centre_of(box->speech()));
  // PASS offers the press to parents, and "Behind" is a sibling of the box, so the count stays at
  // 1.
  EXPECT_EQ(behind, 1);

  DialoguePageRecord featured = page("f", "x");
  box->play({featured});
  frames(20);
  click({5, 5});
  EXPECT_EQ(behind, 1);  // a featured page takes every press
}

TEST_F(DialogueTest, StylesDressButtonsAndBindTheHint) {
  DialogueStyles styles;
  styles.primary = engine::ui::make_style({});
  styles.normal = engine::ui::make_style({});
  styles.primary_ink = engine::Color::rgb8(0x112233);
  styles.ink = engine::Color::rgb8(0x445566);
  std::vector<std::string> bound;
  int hints = 0;
  styles.bind_choice_button = [&](engine::ui::Button* b, std::string_view glyph, bool focus_only) {
    bound.push_back(b->text() + "/" + std::string(glyph) + (focus_only ? "/focus" : ""));
  };
  styles.bind_choice_hint = [&](engine::ui::Label* l) {
    ++hints;
    l->set_text("pick one");
  };
  make_box(styles);
  DialoguePageRecord p = page("a", "x");
  p.choices = choices({"1", "2", "3"});
  box->play({p});
  box->play({p});
  // The hint is bound once for the box, but the buttons are bound again for each page: two plays
  // of three choices make six calls.
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(bound.size(), 6u);
  EXPECT_EQ(bound[0], "Choice 1/A/focus");
  // The first button takes the primary style and ink, the later ones the normal pair.
  EXPECT_EQ(box->choice_button(0)->stylebox_override("hover"), styles.primary);
  EXPECT_EQ(box->choice_button(1)->stylebox_override("normal"), styles.normal);
  EXPECT_EQ(box->choice_button(0)->color_override("font_pressed_color"), styles.primary_ink);
  EXPECT_EQ(box->choice_button(2)->color_override("font_focus_color"), styles.ink);
  EXPECT_TRUE(box->controls_hint()->visible());
}

TEST_F(DialogueTest, FeaturedPartsSitWhereTheLayoutSays) {
  make_box();
  DialoguePageRecord p = page("a", "x");
  p.choices = choices({"1", "2", "3"});
  p.portrait = {3, {400, 600}};
  box->play({p});
  // Half a second lets the 0.22 s slide end; earlier, the global rectangles would still be moving.
  frames(30);
  const engine::ui::Rect2 card = box->card()->global_rect();
  EXPECT_NEAR(card.size.x, 684, 0.01);
  // Three buttons of 43.2 px with 7 px between them fill the list.
  const engine::ui::Rect2 list = box->actions()->global_rect();
  EXPECT_NEAR(list.size.y, 3 * 43.2 + 14, 0.01);
  EXPECT_NEAR(box->choice_button(2)->global_rect().end().y, list.end().y, 0.01);
  // The portrait is behind the paper and the card.
  EXPECT_EQ(box->portrait_stage()->index(), 0u);
  // The stage reaches from the top of the screen to 22 px below the card's upper edge, so the
  // figure's cut is covered.
  EXPECT_NEAR(box->portrait_stage()->size().y, card.position.y + 22, 0.01);

  // With a touch screen the buttons grow to 7.4 % of the height.
  engine::Input::current().set_touchscreen_available(true);
  // Played again so that the button height is worked out anew with the touch setting.
  box->play({p});
  frames(30);
  // The input state is shared beyond this test, so it is put back before the check; no frame runs
  // in between, and the size measured is still the touch one.
  engine::Input::current().set_touchscreen_available(false);
  EXPECT_NEAR(box->choice_button(0)->size().y, 0.074 * 720, 0.01);
}

}  // namespace
}  // namespace framework::testing
