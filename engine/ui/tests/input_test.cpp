// Pointer routing (stop, pass, ignore), buttons, focus navigation, sliders, drop-downs, text
// entry, tooltips and drag and drop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui_fixture.hpp"

namespace engine::ui {
namespace {

using testing::placed;
using testing::UiTest;

// Records the presses it receives.
struct Probe : Control {
  // The log is borrowed, and the probes of one test write to the same one, so the order of its
  // entries is the order in which the controls saw the press.
  explicit Probe(std::string name, std::vector<std::string>* log) : Control(name), log_(log) {}
  // When set, the probe accepts the press it has just logged: its own name still appears, but a
  // parent behind a PASS filter no longer sees the event.
  bool take = false;

 protected:
  void _gui_input(InputEvent& e) override {
    // Releases and motion leave no entry, so a press and release pair logs one name per control
    // reached. A wheel step also arrives as a button press and would be logged.
    if (e.type != InputType::MOUSE_BUTTON || !e.pressed) return;
    log_->push_back(name());
    if (take) accept_event();
  }

 private:
  std::vector<std::string>* log_;
};

TEST_F(UiTest, PointerFiltersDecideWhoSeesAPress) {
  struct Case {
    MouseFilter child;
    bool child_takes;
    MouseFilter parent;
    std::vector<std::string> seen;
    bool handled;
  };
  // STOP keeps the press from the parent whether or not the child accepts it, PASS hands it on
  // unless accepted, and IGNORE leaves the control out. The press counts as handled once a STOP
  // control is reached or a probe accepts it, so two PASS probes that take nothing both log it and
  // still report false.
  const Case cases[] = {
      {MouseFilter::STOP, false, MouseFilter::STOP, {"Child"}, true},
      {MouseFilter::STOP, true, MouseFilter::STOP, {"Child"}, true},
      {MouseFilter::PASS, false, MouseFilter::STOP, {"Child", "Parent"}, true},
      {MouseFilter::PASS, true, MouseFilter::STOP, {"Child"}, true},
      {MouseFilter::PASS, false, MouseFilter::PASS, {"Child", "Parent"}, false},
      {MouseFilter::IGNORE, false, MouseFilter::STOP, {"Parent"}, true},
      {MouseFilter::IGNORE, false, MouseFilter::IGNORE, {}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    auto* parent = add(placed(std::make_unique<Probe>("Parent", &log), 0, 0, 200, 200));
    auto* child = add(placed(std::make_unique<Probe>("Child", &log), 10, 10, 50, 50), parent);
    parent->set_mouse_filter(c.parent);
    child->set_mouse_filter(c.child);
    child->take = c.child_takes;
    frame();
    // The point (20, 20) lies inside both controls, since the child covers 10 to 60 on each axis,
    // so the filters alone decide who is reached.
    EXPECT_EQ(press({20, 20}), c.handled);
    release({20, 20});
    EXPECT_EQ(log, c.seen);
    // The pair leaves the tree while this round's log still exists, and the next round's press
    // cannot land on leftovers.
    root->remove_child(parent);
  }
}

// A wheel over a row of a list (a button, which stops the pointer) turns the list it stands in,
// and only that one: not a list around it, nor a control past the list.
TEST_F(UiTest, AWheelOverARowTurnsItsOwnList) {
  std::vector<std::string> log;
  auto* page = add(placed(std::make_unique<Probe>("Page", &log), 0, 0, 400, 400));
  auto* outer = add(placed(std::make_unique<ScrollContainer>("Outer"), 0, 0, 300, 300), page);
  auto* column = add(std::make_unique<VBoxContainer>("Column"), outer);
  auto* inner = add(std::make_unique<ScrollContainer>("Inner"), column);
  // The view is 100 high while eight rows of 50 need at least 400, so the inner list has somewhere
  // to scroll.
  inner->set_custom_minimum_size({200, 100});
  auto* rows = add(std::make_unique<VBoxContainer>("Rows"), inner);
  for (int i = 0; i < 8; ++i)
    add(std::make_unique<Button>("Row" + std::to_string(i), "row"), rows)
        ->set_custom_minimum_size({200, 50});
  // This makes the column at least 700 high inside a 300 high view. Without it the outer list
  // could not scroll at all, and its offset of zero would prove nothing.
  add(std::make_unique<Control>("Tall"), column)->set_custom_minimum_size({10, 600});
  auto* lone = add(placed(std::make_unique<Button>("Lone", "lone"), 320, 10, 60, 40), page);
  frame();
  // A wheel step is a button press followed by its release. The result is whether the press was
  // taken, and the frame lets the new scroll offset settle before it is read.
  const auto wheel = [&](glm::vec2 at) {
    InputEvent e = InputEvent::mouse_button(MOUSE_BUTTON_WHEEL_DOWN, true, at);
    const bool taken = send(e);
    InputEvent up = InputEvent::mouse_button(MOUSE_BUTTON_WHEEL_DOWN, false, at);
    send(up);
    frame();
    return taken;
  };
  EXPECT_TRUE(wheel({50, 20}));
  EXPECT_GT(inner->scroll_vertical(), 0.0f) << "over a row: its list turns";
  EXPECT_EQ(outer->scroll_vertical(), 0.0f) << "the list around it stays";
  EXPECT_TRUE(wheel(lone->global_rect().center()));
  // The page is a Probe and would have logged its name had either wheel press reached it.
  EXPECT_TRUE(log.empty()) << "a button in no list keeps the wheel from the page";
}

TEST_F(UiTest, TopmostSiblingWinsAndDrawOffsetMovesTheTarget) {
  std::vector<std::string> log;
  add(placed(std::make_unique<Probe>("Under", &log), 0, 0, 100, 100));
  auto* over = add(placed(std::make_unique<Probe>("Over", &log), 50, 0, 100, 100));
  frame();
  press({75, 50});
  release({75, 50});
  // Over covers x from 50 to 150 and is now drawn from 150 to 250. Its layout position is
  // unchanged, yet the next press at x = 75 falls through to Under, with no frame needed in
  // between.
  over->set_draw_offset({100, 0});
  press({75, 50});
  release({75, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under"}));
  EXPECT_EQ(gui.control_at({175, 50}), over);
}

// A raised z index puts a control over later siblings for the pointer and for drawing alike;
// equal indices keep the tree order, and lowering it again gives the place back.
TEST_F(UiTest, ZIndexOrdersSiblingsForDrawingAndPicking) {
  std::vector<std::string> log;
  auto* raised = add(placed(std::make_unique<Probe>("Raised", &log), 0, 0, 100, 100));
  auto* middle = add(placed(std::make_unique<Probe>("Middle", &log), 20, 0, 100, 100));
  auto* last = add(placed(std::make_unique<Probe>("Last", &log), 40, 0, 100, 100));
  raised->set_z_index(9);
  frame();
  std::vector<std::string> drawn;
  for (Control* c : {raised, middle, last})
    c->drawn.connect([&drawn, c] { drawn.push_back(c->name()); });
  DrawList list;
  gui.draw(list);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Middle", "Last", "Raised"}));
  // At x = 60 the three controls overlap (0 to 100, 20 to 120 and 40 to 140), so the answer
  // depends on their order alone.
  EXPECT_EQ(gui.control_at({60, 50}), raised);
  middle->set_z_index(9);
  EXPECT_EQ(gui.control_at({60, 50}), middle);  // same index: the later sibling
  raised->set_z_index(0);
  middle->set_z_index(-1);
  EXPECT_EQ(gui.control_at({60, 50}), last);
  // At x = 10 Raised is the one control present, so it is found even though it now has the lowest
  // place of the siblings with index 0.
  EXPECT_EQ(gui.control_at({10, 50}), raised);
  EXPECT_EQ(gui.control_at({30, 50}), raised);  // middle now lies below it
}

TEST_F(UiTest, ButtonsActivateOnReleaseInside) {
  auto* b = add(placed(std::make_unique<Button>("B", "OK"), 10, 10, 100, 40));
  int presses = 0, downs = 0, ups = 0;
  b->pressed.connect([&] { ++presses; });
  b->button_down.connect([&] { ++downs; });
  b->button_up.connect([&] { ++ups; });
  frame();
  move({20, 20});
  EXPECT_TRUE(b->is_hovered());
  EXPECT_EQ(b->draw_mode(), DrawMode::HOVER);
  press({20, 20});
  EXPECT_TRUE(b->is_held());
  EXPECT_EQ(b->draw_mode(), DrawMode::PRESSED);
  // The press also gives the button the focus, which the Enter key further down relies on.
  EXPECT_TRUE(b->has_focus());
  // Dragged off: still held, drawn normal, and the release outside does not activate.
  move({300, 300});
  EXPECT_TRUE(b->is_held());
  EXPECT_FALSE(b->is_hovered());
  EXPECT_EQ(b->draw_mode(), DrawMode::NORMAL);
  release({300, 300});
  EXPECT_EQ(presses, 0);
  click({20, 20});
  EXPECT_EQ(presses, 1);
  // Both presses count here, the abandoned one too: letting go outside still emits button_up, it
  // just does not emit pressed.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  // The keyboard activates the focused button; a disabled one takes nothing.
  key(KEY_ENTER);
  EXPECT_EQ(presses, 2);
  b->set_disabled(true);
  click({20, 20});
  key(KEY_SPACE);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(b->draw_mode(), DrawMode::DISABLED);
}

TEST_F(UiTest, AFingerTapsLikeTheLeftButtonUnlessTheMouseIsEmulated) {
  auto* b = add(placed(std::make_unique<Button>("B", "OK"), 10, 10, 100, 40));
  int presses = 0;
  b->pressed.connect([&] { ++presses; });
  frame();
  // The two rounds must add up to one press. While touch stands in for the mouse the touch events
  // themselves activate nothing; with that off, finger 0 taps the button once and finger 1 is
  // ignored.
  for (bool as_mouse : {true, false}) {
    gui.set_touch_as_mouse(as_mouse);
    send(InputEvent::touch(0, true, {20, 20}));
    send(InputEvent::touch(0, false, {20, 20}));
    send(InputEvent::touch(1, true, {20, 20}));  // other fingers are not the pointer
    send(InputEvent::touch(1, false, {20, 20}));
  }
  EXPECT_EQ(presses, 1);
}

TEST_F(UiTest, TogglesFlipOnReleaseAndShowTheirOtherStateWhileHeld) {
  auto* t = add(placed(std::make_unique<CheckBox>("T", "Mute"), 10, 10, 150, 40));
  std::vector<bool> seen;
  t->toggled.connect([&](bool on) { seen.push_back(on); });
  frame();
  press({20, 20});
  EXPECT_FALSE(t->button_pressed());
  // While held, the box is drawn in the state the release would give it, though button_pressed()
  // still reports the old one. Hence PRESSED here, and NORMAL when a box that is on is held.
  EXPECT_EQ(t->draw_mode(), DrawMode::PRESSED);
  release({20, 20});
  EXPECT_TRUE(t->button_pressed());
  EXPECT_EQ(t->draw_mode(), DrawMode::HOVER_PRESSED);
  press({20, 20});
  EXPECT_EQ(t->draw_mode(), DrawMode::NORMAL);
  release({20, 20});
  // The second argument sets the state silently: the box goes on a third time, yet the log keeps
  // its two entries.
  t->set_pressed(true, true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiTest, FocusMovesByTabNeighboursAndDirection) {
  auto* a = add(placed(std::make_unique<Button>("A", "a"), 0, 0, 100, 40));
  auto* b = add(placed(std::make_unique<Button>("B", "b"), 200, 0, 100, 40));
  auto* c = add(placed(std::make_unique<Button>("C", "c"), 0, 100, 100, 40));
  auto* off = add(placed(std::make_unique<Button>("Off", "x"), 200, 100, 100, 40));
  off->hide();
  frame();
  a->grab_focus();
  key(KEY_TAB);
  EXPECT_EQ(gui.focus_owner(), b);
  key(KEY_TAB);
  EXPECT_EQ(gui.focus_owner(), c);  // the hidden button is skipped
  key(KEY_TAB);
  // Tab wraps from the last control to the first, and with the second argument of key() set it
  // runs backwards, from A round to C.
  EXPECT_EQ(gui.focus_owner(), a);
  key(KEY_TAB, true);
  EXPECT_EQ(gui.focus_owner(), c);
  key(KEY_UP);
  EXPECT_EQ(gui.focus_owner(), a);
  key(KEY_RIGHT);
  EXPECT_EQ(gui.focus_owner(), b);
  // An explicit neighbour wins over geometry.
  b->set_focus_neighbor(SIDE_BOTTOM, "../A");
  key(KEY_DOWN);
  EXPECT_EQ(gui.focus_owner(), a);
  // The pad's direction button takes the same route as the arrow keys, here from A to C directly
  // under it.
  send(InputEvent::pad_button(0, PAD_BUTTON_DPAD_DOWN, true));
  EXPECT_EQ(gui.focus_owner(), c);
  // Clicking a control that takes no focus clears it.
  auto* plain = add(placed(std::make_unique<Panel>("Plain"), 400, 400, 50, 50));
  frame();
  click({410, 410});
  EXPECT_EQ(gui.focus_owner(), nullptr);
  (void)plain;
}

TEST_F(UiTest, SlidersFollowThePointerAndTheKeys) {
  auto* s = add(placed(std::make_unique<Slider>("S"), 0, 0, 222, 30));
  s->set_range(0, 100, 1);
  std::vector<double> values;
  s->value_changed.connect([&](double v) { values.push_back(v); });
  frame();
  const float r = s->theme_constant("grabber_radius");
  click({r + 100, 15});  // the track runs from r to 222 - r: 200 units for 100 steps
  EXPECT_EQ(s->value(), 50);
  press({r + 150, 15});
  // The held slider keeps following the pointer far outside its own rectangle, and the value stops
  // at the end of the range.
  move({1000, 15});
  release({1000, 15});
  EXPECT_EQ(s->value(), 100);
  key(KEY_LEFT);
  EXPECT_EQ(s->value(), 99);
  s->set_value(250);
  EXPECT_EQ(s->value(), 100);
  // One entry for each real change: 50 from the click, 75 from the press at 150 of 200 units, 100
  // from the drag, 99 from the key, and 100 again from the clamped 250. The releases add none.
  EXPECT_EQ(values, (std::vector<double>{50, 75, 100, 99, 100}));
}

TEST_F(UiTest, DropDownsOpenPickAndClose) {
  auto* o = add(placed(std::make_unique<OptionButton>("O"), 10, 10, 200, 40));
  o->add_item("zh", 7, "zh_CN");
  o->add_item("en", 9, "en");
  std::vector<int> picks;
  o->item_selected.connect([&](int i) { picks.push_back(i); });
  frame();
  EXPECT_EQ(o->selected(), 0);
  EXPECT_EQ(o->text(), "zh");
  click({20, 20});
  ASSERT_TRUE(o->is_open());
  // The opened list needs a frame of layout before its rectangle can be read.
  frame();
  Control* list = o->find("List");
  const Rect2 r = list->global_drawn_rect();
  const float row = list->theme_constant("item_height");
  const float pad = list->theme_stylebox("panel")->margin_top();
  // One and a half rows below the top margin is the middle of the second row. The signal carries
  // the row's index, 1, and not its id, 9.
  click({r.position.x + 20, r.position.y + pad + row * 1.5f});
  EXPECT_FALSE(o->is_open());
  EXPECT_EQ(picks, std::vector<int>{1});
  EXPECT_EQ(o->selected_id(), 9);
  EXPECT_EQ(o->item(o->selected()).metadata, "en");
  // Keys: open, move, accept; Escape and a click outside close without a pick.
  o->grab_focus();
  key(KEY_ENTER);
  ASSERT_TRUE(o->is_open());
  // The keyboard starts from the selected row, so one step up from index 1 reaches index 0.
  key(KEY_UP);
  key(KEY_ENTER);
  EXPECT_EQ(picks, (std::vector<int>{1, 0}));
  click({20, 20});
  ASSERT_TRUE(o->is_open());
  // The open list consumes Escape, so the key does not go on to whatever lies behind the
  // interface.
  EXPECT_TRUE(key(KEY_ESCAPE));
  EXPECT_FALSE(o->is_open());
  click({20, 20});
  click({700, 500});
  EXPECT_FALSE(o->is_open());
  EXPECT_EQ(picks.size(), 2u);
  EXPECT_EQ(o->index_of_id(9), 1);
}

TEST_F(UiTest, LineEditsTakeTypedText) {
  auto* e = add(placed(std::make_unique<LineEdit>("E"), 10, 10, 200, 40));
  e->set_max_length(4);
  std::string submitted;
  e->text_submitted.connect([&](const std::string& t) { submitted = t; });
  frame();
  click({20, 20});
  // Typed text comes as a key event without a key code, carrying the character in its unicode
  // field.
  for (char32_t c : std::u32string(U"村a")) {
    InputEvent typed = InputEvent::key(0, true);
    typed.unicode = c;
    send(typed);
  }
  key(KEY_LEFT);
  key(KEY_BACKSPACE);
  // Left and Backspace remove the ideograph as one character, leaving "a" with the caret before
  // it. The limit of 4 leaves room for three more, so "bcd" goes in and "ef" is cut.
  e->insert_text("bcdef");
  EXPECT_EQ(e->text(), "bcda");
  key(KEY_ENTER);
  EXPECT_EQ(submitted, "bcda");
  EXPECT_FALSE(key(KEY_ESCAPE));  // left to the game
  // While it has the focus the game keeps its command keys off it; a read-only one takes no text.
  EXPECT_TRUE(gui.focus_is_text_entry());
  e->set_editable(false);
  EXPECT_FALSE(gui.focus_is_text_entry());
}

TEST_F(UiTest, AWholeTextSelectionIsReplacedByTypingOrErasedAndDroppedByACaretMove) {
  auto* e = add(placed(std::make_unique<LineEdit>("E"), 10, 10, 200, 40));
  frame();
  click({20, 20});
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* text;
  };
  const auto type = [this](char32_t c) {
    InputEvent typed = InputEvent::key(0, true);
    typed.unicode = c;
    send(typed);
  };
  // The last two rows mark the limits: End drops the selection, so the typed letter is appended,
  // and a lone newline, which a single line cannot hold, must not erase the selected text.
  const Case cases[] = {
      {"typing replaces it", [&] { type(U'林'); }, "林"},
      {"backspace erases it", [&] { key(KEY_BACKSPACE); }, ""},
      {"delete erases it", [&] { key(KEY_DELETE); }, ""},
      {"a caret move keeps the text", [&] { key(KEY_END), type(U'x'); }, "Lan Yingx"},
      {"an empty insert keeps it", [&] { e->insert_text("\n"); }, "Lan Ying"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same fully selected text, whatever the one before it left behind.
    e->set_text("Lan Ying");
    e->select_all();
    ASSERT_TRUE(e->all_selected());
    c.act();
    EXPECT_EQ(e->text(), c.text);
  }
  e->set_text("");
  e->select_all();
  EXPECT_FALSE(e->all_selected()) << "nothing to select";
}

TEST_F(UiTest, TooltipsAppearAfterTheDelayAndGoWithThePointer) {
  auto* b = add(placed(std::make_unique<Button>("B", "OK"), 10, 10, 100, 40));
  b->set_tooltip_text("A hint");
  frame();
  move({20, 20});
  // The two steps of 0.3 add up to 0.6, so the delay must end between them. Moving away removes
  // the tooltip at once, without another frame.
  frame(0.3);
  EXPECT_EQ(gui.tooltip(), nullptr);
  frame(0.3);
  ASSERT_NE(gui.tooltip(), nullptr);
  move({500, 500});
  EXPECT_EQ(gui.tooltip(), nullptr);
}

struct Source : Panel {
  using Panel::Panel;
  // The data is wrapped as a std::string on purpose: a bare literal would be stored as a const
  // char*, and the type check in Target would refuse it.
  std::any get_drag_data(vec2) override { return std::string("seed"); }
};
struct Target : Panel {
  using Panel::Panel;
  std::string got;
  // This check guards the cast in drop_data, which throws if the stored type is a different one.
  bool can_drop_data(vec2, const std::any& d) override { return d.type() == typeid(std::string); }
  void drop_data(vec2, const std::any& d) override { got = std::any_cast<std::string>(d); }
};

TEST_F(UiTest, DragAndDropCarriesDataToATargetThatTakesIt) {
  add(placed(std::make_unique<Source>("Src"), 0, 0, 100, 100));
  auto* target = add(placed(std::make_unique<Target>("Dst"), 300, 0, 100, 100));
  frame();
  press({50, 50});
  // Five units of motion still count as a click in progress; the drag begins with the next move,
  // 150 units from the press.
  move({55, 50});
  EXPECT_FALSE(gui.dragging());  // below the threshold
  move({200, 50});
  EXPECT_TRUE(gui.dragging());
  move({350, 50});
  release({350, 50});
  EXPECT_FALSE(gui.dragging());
  EXPECT_TRUE(gui.last_drag_successful());
  EXPECT_EQ(target->got, "seed");
  // Dropped on nothing: no success.
  press({50, 50});
  move({200, 300});
  release({200, 300});
  // The second drag ends where no control lies, and its failure replaces the success recorded by
  // the first.
  EXPECT_FALSE(gui.last_drag_successful());
}

}  // namespace
}  // namespace engine::ui
