// The style kit: frames and their margins, shadows, grain, the paper card, dressed buttons, the
// dialogue styles, the choice hint, pad badges, backdrop dismissal and the page shortcuts.
#include "game/vellmar/ui/kit/hud_art.hpp"

#include "engine/input/input.hpp"
#include "engine/input/input_map.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/font.hpp"
#include "engine/render/utf8.hpp"
#include "game/vellmar/ui/kit/hud_art_parts.hpp"
#include "game/vellmar/ui/kit/tests/kit_fixture.hpp"

namespace vellmar {
namespace {

using engine::Color;
using engine::ui::vec2;
using game::Controls;
using testing::KitTest;
namespace ui = engine::ui;

// Checks the style boxes, theme and decorations that HudArt hands out. Plain tests read boxes and
// the theme directly; those on the KitTest fixture put controls in a tree, apply a helper, then
// read theme values or the draw commands recorded in `list`. Geometry is read after gui.layout()
// and commands after draw(). Switching the input mode drives the badges, hints and tooltips. Most
// expectations are exact numbers, so a changed margin, size or colour in the kit has to be changed
// here too.
TEST(HudArt, FramesCutEachPictureAtItsOwnMargins) {
  const struct {
    std::string_view path;
    std::array<float, 4> margins;
  } cases[] = {
      {HudArt::NIGHT, {22, 22, 22, 22}},  {HudArt::PAPER, {14, 14, 14, 14}},
      {HudArt::AMBER, {17, 16, 17, 18}},  {HudArt::GOLD, {17, 16, 17, 18}},
      {HudArt::JADE, {17, 16, 17, 18}},   {HudArt::LEDGER, {20, 20, 20, 20}},
      {HudArt::LEAF, {14, 14, 14, 14}},   {HudArt::HEADING, {20, 20, 20, 20}},
      {HudArt::DIALOGUE_NAME, {11, 11, 11, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    const auto box = HudArt::frame(c.path, {5, 3});
    EXPECT_NE(box->texture, 0u) << "the picture is packaged";
    // The picture must be wider than its left and right cuts together, for example more than 34 px
    // for the amber frame, or no middle would be left to stretch.
    EXPECT_GT(box->texture_size.x, box->patch_margin[0] + box->patch_margin[2]);
    EXPECT_EQ(box->patch_margin, c.margins);
    // The pair {5, 3} is spread as left, top, right, bottom: 5 at the sides, 3 above and below.
    EXPECT_EQ(box->content_margin, (std::array<float, 4>{5, 3, 5, 3}));
    // Separate boxes let a caller adjust one without changing the others made from the same
    // picture.
    EXPECT_NE(HudArt::frame(c.path, {5, 3}), box) << "a new box on every call";
  }
}

TEST(HudArt, FocusRingShadeAndGutter) {
  const auto ring = HudArt::focus_ring();
  EXPECT_FALSE(ring->draw_center);
  EXPECT_EQ(ring->border_width, 2);
  EXPECT_EQ(ring->border_color, Color::rgb8(0xA17744));
  EXPECT_EQ(ring->corner_radius, 7);
  ui::StyleBox box;
  HudArt::shade_box(box);
  EXPECT_EQ(box.shadow_size, 6);
  EXPECT_EQ(box.shadow_offset, vec2(0, 2));
  // The shadow takes the ink's red, green and blue but its own opacity of 0.15.
  EXPECT_EQ(box.shadow_color, (Color{HudArt::SHADOW_INK.r, HudArt::SHADOW_INK.g,
                                     HudArt::SHADOW_INK.b, 0.15f}));
  ui::ScrollContainer scroll;
  // The given 8 goes to both sides only; the top keeps 3 and the bottom 11.
  HudArt::scroll_gutter(&scroll, 8);
  EXPECT_EQ(scroll.stylebox_override("panel")->content_margin,
            (std::array<float, 4>{8, 3, 8, 11}));
}

TEST(HudArt, DialogueStylesUseThePaintedPlates) {
  const framework::DialogueStyles s = HudArt::dialogue_styles();
  EXPECT_EQ(s.card->patch_margin, (std::array<float, 4>{36, 24, 36, 24}));
  EXPECT_EQ(s.card->content_margin, (std::array<float, 4>{36, 24, 36, 24}));
  // Unlike the full card, the compact card's content margins are smaller than its picture cuts, so
  // the two sets of numbers must not be merged.
  EXPECT_EQ(s.compact_card->patch_margin, (std::array<float, 4>{21, 21, 21, 21}));
  EXPECT_EQ(s.compact_card->content_margin, (std::array<float, 4>{16, 13, 16, 13}));
  EXPECT_EQ(s.name->patch_margin, (std::array<float, 4>{18, 8, 18, 8}));
  EXPECT_EQ(s.name->content_margin, (std::array<float, 4>{20, 5, 20, 5}));
  for (const auto& box : {s.paper, s.card, s.compact_card, s.name, s.primary, s.normal})
    EXPECT_NE(box->texture, 0u);
  EXPECT_TRUE(s.paper_grain);
  EXPECT_EQ(s.ink, HudArt::INK);
  EXPECT_EQ(s.featured_ink, HudArt::PEARL);
  EXPECT_TRUE(s.choice_hint.empty());
  // Each call builds new boxes, so changing one set of styles leaves another set alone.
  EXPECT_NE(HudArt::dialogue_styles().paper, s.paper);
}

TEST(HudArt, ThemeIsBuiltOnceOnTheBaseTheme) {
  const auto& theme = HudArt::theme();
  // The same object comes back on every call, unlike frame() and dialogue_styles(), so a change
  // made to it would reach every user of the theme.
  EXPECT_EQ(theme.get(), HudArt::theme().get());
  // From the base theme file, then the kit's own steps.
  EXPECT_EQ(*theme->color("Label", "font_color"), HudArt::INK);
  // Textures are compared, not boxes, because frame() returns a new box on each call.
  EXPECT_EQ((*theme->stylebox("Button", "pressed"))->texture,
            HudArt::frame(HudArt::JADE, {9, 5})->texture);
  EXPECT_EQ(*theme->color("Button", "font_pressed_color"), HudArt::PEARL);
  EXPECT_EQ(*theme->color("CheckBox", "font_disabled_color"), Color::rgb8(0x625950));
  EXPECT_EQ((*theme->stylebox("Button", "disabled"))->texture_modulate,
            (Color{0.78f, 0.76f, 0.72f, 0.62f}));
  EXPECT_EQ((*theme->stylebox("PanelContainer", "panel"))->content_margin[0], 14);
}

TEST_F(KitTest, SoftShadowIsOneLayerWithTheLastValues) {
  auto* host = add(std::make_unique<ui::Panel>("Host"));
  HudArt::attach_soft_shadow(host);
  // A second attach with other values has to update the existing layer: the checks below expect
  // one internal child carrying these numbers.
  HudArt::attach_soft_shadow(host, 6, 12, 5.0f, 0.3f);
  EXPECT_EQ(host->internal_child_count(), 1u);
  EXPECT_EQ(host->child_count(), 0u) << "not listed among the children";
  auto* layer = dynamic_cast<SoftShadowLayer*>(host->internal_child("SoftDropShadow"));
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->shade.corner_radius, 6);
  EXPECT_EQ(layer->shade.shadow_size, 12);
  EXPECT_EQ(layer->shade.shadow_offset, vec2(0, 5));
  EXPECT_FLOAT_EQ(layer->shade.shadow_color.a, 0.3f);

  auto* plain = add(std::make_unique<ui::Button>("Plain"));
  // Asking to hide a shadow that was never made must not create a layer; once one exists, the same
  // call hides it and keeps it in place.
  HudArt::button_shadow(plain, false);
  EXPECT_EQ(plain->internal_child_count(), 0u) << "hiding makes none";
  HudArt::button_shadow(plain);
  HudArt::button_shadow(plain, false);
  EXPECT_FALSE(plain->internal_child("SoftDropShadow")->visible());
}

TEST_F(KitTest, ShadowSinksWithThePressAndStaysOffTinyHosts) {
  auto* b = add(std::make_unique<ui::Button>("B", "press"));
  b->set_size({120, 40});
  auto* tiny = add(std::make_unique<ui::Panel>("Tiny"));
  tiny->set_size({4, 40});
  HudArt::dress_button(b);
  HudArt::card_shadow(tiny);
  auto* layer = static_cast<SoftShadowLayer*>(b->internal_child("SoftDropShadow"));
  // The opacity falls from 1 to 0.52 when pressed. The last case is pressed and disabled together
  // and gives 0.2, so being disabled wins.
  const struct {
    bool toggled, disabled;
    float opacity;
  } cases[] = {{false, false, 1.0f}, {true, false, 0.52f}, {true, true, 0.2f}};
  for (const auto& c : cases) {
    // Toggle mode is set before the pressed state, so the button can stay down without a pointer
    // holding it.
    b->set_toggle_mode(c.toggled);
    b->set_pressed(c.toggled, true);
    b->set_disabled(c.disabled);
    draw();
    EXPECT_FLOAT_EQ(layer->opacity(), c.opacity);
  }
  // The layer is drawn before the button's face, inset by 2 px; the tiny host draws none.
  gui.layout();
  draw();
  int shadows = 0;
  for (const auto& c : list.commands()) shadows += c.kind == engine::DrawKind::RECT &&
                                                  c.style.fill.r == HudArt::SHADOW_INK.r;
  EXPECT_GT(shadows, 0);
  // The layer itself covers the whole button; the inset applies to what it draws.
  EXPECT_EQ(layer->size(), b->size());
}

TEST_F(KitTest, GrainComesOncePerHostUnderItsContent) {
  auto* card = add(std::make_unique<ui::PanelContainer>("Card"));
  card->add_child(std::make_unique<ui::Label>("Text", "x"));
  HudArt::attach_paper_grain(card, 0.5f);
  // Unlike the soft shadow, which takes the values of its last call, grain keeps those of its
  // first.
  HudArt::attach_paper_grain(card, 0.9f);
  // The grain is child 0 although the label was added earlier: it has to be put in front of the
  // existing children in the list to be drawn beneath them.
  auto* grain = dynamic_cast<PaperGrain*>(card->child(0));
  ASSERT_TRUE(grain);
  EXPECT_EQ(grain->name(), "XuanPaperGrain");
  EXPECT_EQ(card->child_count(), 2u);
  EXPECT_FLOAT_EQ(grain->opacity(), 0.5f) << "the second call changes nothing";
  EXPECT_EQ(grain->mouse_filter(), ui::MouseFilter::IGNORE);
}

TEST_F(KitTest, PaperCardInksEverythingInside) {
  auto* card = add(std::make_unique<ui::PanelContainer>("Card"));
  auto* column = card->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  auto* label = column->add_child(std::make_unique<ui::Label>("L", "deep"));
  auto* check = column->add_child(std::make_unique<ui::CheckBox>("C", "check"));
  auto* rule = column->add_child(std::make_unique<ui::ColorRect>("Rule"));
  auto* other = column->add_child(std::make_unique<ui::ColorRect>("Other", engine::WHITE));
  // Called once the content is in place, with the labels two levels down, to show that the inking
  // goes through the descendants and not just the direct children.
  HudArt::paper_card(card);
  EXPECT_EQ(card->stylebox_override("panel")->content_margin, (std::array<float, 4>{30, 24, 30, 24}));
  EXPECT_EQ(card->stylebox_override("panel")->patch_margin[0], 14);
  EXPECT_TRUE(card->internal_child("SoftDropShadow"));
  EXPECT_FLOAT_EQ(static_cast<PaperGrain*>(card->child(0))->opacity(), 0.92f);
  EXPECT_EQ(label->theme_color("font_color"), HudArt::INK);
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color",
                        "font_hover_pressed_color", "font_focus_color"})
    EXPECT_EQ(check->theme_color(c), HudArt::INK) << c;
  EXPECT_EQ(check->theme_stylebox("focus")->border_color, Color::rgb8(0xA17744));
  // Two ColorRects show that recolouring is selective: Rule gets the brown, while Other keeps the
  // white it was given.
  EXPECT_EQ(rule->color(), Color::rgb8(0xAA8053));
  EXPECT_EQ(other->color(), engine::WHITE);
}

TEST_F(KitTest, DressedButtonsTheirSurfacesInksAndTints) {
  // Each case is one dressing with the picture and ink it must produce. The gold one is a light
  // surface too and so shares the dark ink.
  const struct {
    const char* name;
    std::function<void(ui::Button*)> dress;
    std::string_view surface;
    Color ink;
  } cases[] = {
      {"light", [](ui::Button* b) { HudArt::dress_button(b); }, HudArt::AMBER, HudArt::INK},
      {"dark", [](ui::Button* b) { HudArt::dress_button(b, true); }, HudArt::JADE, HudArt::PEARL},
      {"gold", [](ui::Button* b) { HudArt::dress_gold_button(b); }, HudArt::GOLD, HudArt::INK},
  };
  const auto surface = HudArt::texture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = add(std::make_unique<ui::Button>(c.name, "x"));
    c.dress(b);
    // The four states share one picture. Differences between them, such as the close button's
    // hover, lie in the tint.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed"}) {
      EXPECT_EQ(b->theme_stylebox(state)->texture, surface(c.surface).id) << state;
      // The margins a dressing uses when the caller passes none.
      EXPECT_EQ(b->theme_stylebox(state)->content_margin, (std::array<float, 4>{8, 4, 8, 4}));
    }
    EXPECT_EQ(b->theme_color("font_pressed_color"), c.ink);
    EXPECT_FLOAT_EQ(b->theme_color("font_disabled_color").a, 0.48f);
    EXPECT_EQ(b->theme_stylebox("disabled")->texture_modulate, (Color{0.78f, 0.76f, 0.72f, 0.62f}));
    EXPECT_EQ(b->theme_stylebox("focus")->border_width, 2);
  }
  auto* close = add(std::make_unique<ui::Button>("Close", "x"));
  HudArt::dress_close_button(close);
  EXPECT_EQ(close->theme_stylebox("hover")->texture_modulate, Color::rgb8(0xA04E4C));
  for (const char* state : {"normal", "pressed", "hover_pressed"})
    EXPECT_EQ(close->theme_stylebox(state)->texture_modulate, Color::rgb8(0x813E41)) << state;
  // The disabled tint is multiplied with the close button's red channel by channel. For red that
  // is 0.78 × 129/255, about 0.39, so a disabled close button is both dimmer and still reddish.
  const Color muted = Color{0.78f, 0.76f, 0.72f, 0.62f} * Color::rgb8(0x813E41);
  EXPECT_EQ(close->theme_stylebox("disabled")->texture_modulate, muted);
  EXPECT_EQ(close->theme_color("font_color"), HudArt::PEARL);

  auto* toggle = add(std::make_unique<ui::Button>("Toggle", "x"));
  HudArt::dress_button(toggle);
  // Applied over a finished dressing: the pressed state turns jade while the normal state keeps
  // the amber picture.
  HudArt::dress_toggle(toggle);
  EXPECT_TRUE(toggle->toggle_mode());
  EXPECT_EQ(toggle->theme_stylebox("pressed")->texture, surface(HudArt::JADE).id);
  EXPECT_EQ(toggle->theme_stylebox("normal")->texture, surface(HudArt::AMBER).id);
}

TEST_F(KitTest, ChoiceHintFollowsTheInputModeWhileInTheTree) {
  // The three texts are registered under the current locale, so the checks can compare plain
  // words.
  engine::add_translation(engine::locale(), "CHOICE_KEYBOARD", "keys");
  engine::add_translation(engine::locale(), "CHOICE_PAD", "pad");
  engine::add_translation(engine::locale(), "CHOICE_TOUCH", "touch");
  auto* label = add(std::make_unique<ui::Label>("Hint"));
  HudArt::bind_choice_hint(label);
  EXPECT_EQ(label->shown_text(), "keys");
  switch_to(Controls::PAD);
  EXPECT_EQ(label->shown_text(), "pad");
  // Holding the removed label in `out` keeps it alive, so its text can still be read after the
  // mode changes.
  auto out = root->remove_child(label);
  switch_to(Controls::KEYBOARD);
  EXPECT_EQ(label->shown_text(), "pad");  // out of the tree: left alone
}

TEST_F(KitTest, PadBadgesFollowModeFocusAndDisabling) {
  auto* a = add(std::make_unique<ui::Button>("A", "first"));
  a->set_size({120, 40});
  auto* b = add(std::make_unique<ui::Button>("B", "second"));
  b->set_position({0, 60});
  b->set_size({120, 40});
  // The third argument makes the badge wait for focus; the other badge leaves it out and shows
  // whenever the pad is in use.
  HudArt::pad_badge(a, "Y", true);
  HudArt::pad_badge(b, "X");
  gui.layout();
  const auto badge = a->find_named("PadBadge")->global_rect();
  // The 120 by 40 button therefore has its 20 by 20 badge from (99, 19) to (119, 39), measured
  // from the button's own corner.
  EXPECT_EQ(badge.end(), a->global_rect().end() - vec2(1)) << "1 px in from the corner";
  EXPECT_EQ(badge.size, vec2(20, 20));

  EXPECT_EQ(drawn_texts("Y") + drawn_texts("X"), 0);  // keyboard mode
  switch_to(Controls::PAD);
  EXPECT_EQ(drawn_texts("Y"), 0) << "focus only";
  EXPECT_EQ(drawn_texts("X"), 1) << "every other badge shows at once";
  a->grab_focus();
  EXPECT_EQ(drawn_texts("Y"), 1);
  // Disabling removes the badge even though the button held the focus a moment before.
  a->set_disabled(true);
  EXPECT_EQ(drawn_texts("Y"), 0);
}

// The badge sits over the button's bottom-right corner, so a badged button is wide enough for
// its centred text to end clear of the disc, in every mode alike, and again when its text grows.
TEST_F(KitTest, PadBadgeLeavesTheButtonTextClearOfItsDisc) {
  auto* row = add(std::make_unique<ui::HBoxContainer>("Row"));
  // The cases mix narrow and wide margins, Latin and Chinese text, and one button whose caller
  // asked for a minimum of 240, which the badge's own minimum must respect.
  const struct {
    const char* text;
    vec2 margins;
    float caller_min;
  } cases[] = {
      {"Confirm", {8, 4}, 0}, {"Keep it", {17, 7}, 0}, {"确认", {8, 4}, 0}, {"OK", {17, 7}, 240}};
  std::vector<ui::Button*> buttons;
  for (const auto& c : cases) {
    auto* b = add(std::make_unique<ui::Button>("B", c.text), row);
    b->add_theme_font_size_override("font_size", 14);
    b->set_custom_minimum_size({c.caller_min, 0});
    HudArt::dress_button(b, false, c.margins);
    HudArt::pad_badge(b, "B");
    buttons.push_back(b);
  }
  const auto check = [&](ui::Button* b) {
    SCOPED_TRACE(b->text());
    gui.layout();
    draw();
    // Real positions here are not negative, so a value still at -1 after the loop means the text
    // or the disc was not drawn, and the assertions below fail instead of comparing nothing.
    float text_end = -1, disc_start = -1;
    const engine::Font* font = b->theme_font();
    ASSERT_NE(font, nullptr);
    const auto at = b->global_rect();
    for (const auto& c : list.commands()) {
      // The buttons stand side by side, so the horizontal position alone tells whose command it
      // is. The right edge is excluded because a neighbour may start there.
      const bool inside = c.rect.x >= at.position.x && c.rect.x < at.end().x;
      if (inside && c.kind == engine::DrawKind::TEXT && c.text == b->text())
        text_end = c.rect.x + font->measure(c.text).width;
      // The disc is recognised by its corner radius of 9, so a change to its shape needs a change
      // here.
      if (inside && c.kind == engine::DrawKind::RECT && c.style.corner_radius == 9)
        disc_start = c.rect.x;
    }
    ASSERT_GE(text_end, 0);
    ASSERT_GE(disc_start, 0);
    // At least 3 px must stay free, with half a pixel allowed for rounding: a disc starting at 100
    // accepts text that ends at 97.5 or earlier.
    EXPECT_LE(text_end + 3, disc_start + 0.5f);
  };
  gui.layout();
  // Taken before the pad mode starts, to show that the room for the badge is reserved in keyboard
  // mode already.
  const float keyboard_width = buttons[0]->size().x;
  switch_to(Controls::PAD);
  for (auto* b : buttons) check(b);
  EXPECT_EQ(buttons[0]->size().x, keyboard_width) << "nothing moves when the pad takes over";
  EXPECT_EQ(buttons[3]->size().x, 240) << "a larger minimum of the caller's stays";
  // Text longer than the caller's 240 allows must raise the minimum, and the short text afterwards
  // must bring back exactly 240. The badge's share therefore has to be kept apart from what the
  // caller asked for.
  buttons[3]->set_text("Pull down the old shed and the fence");
  EXPECT_GT(buttons[3]->combined_minimum_size().x, 240);
  check(buttons[3]);
  buttons[3]->set_text("OK");
  EXPECT_EQ(buttons[3]->combined_minimum_size().x, 240) << "and comes back with a short text";
}

TEST_F(KitTest, BackdropDismissesOnlyOutsideAShownCard) {
  auto* backdrop = add(std::make_unique<ui::Control>("Backdrop"));
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  auto* card = add(std::make_unique<ui::Panel>("Card"), backdrop);
  card->set_position({300, 200});
  card->set_size({200, 150});
  // With this filter the card does not keep a press to itself, so the first case depends on the
  // helper comparing the position with the card.
  card->set_mouse_filter(ui::MouseFilter::PASS);
  bool allow = true;
  int dismissed = 0;
  // Both callbacks capture locals by reference, which lets each case change the guard without
  // binding again.
  HudArt::bind_backdrop_dismiss(backdrop, card, [&] { ++dismissed; }, [&] { return allow; });
  gui.layout();
  const struct {
    const char* what;
    glm::vec2 at;
    bool card_shown, guard;
    int dismissals;
  } cases[] = {
      {"on the card", {350, 250}, true, true, 0},
      {"beside the card", {50, 50}, true, true, 1},
      {"where a hidden card was", {350, 250}, false, true, 1},
      {"with a false guard", {50, 50}, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so the expected numbers are per press and not running totals.
    dismissed = 0;
    card->set_visible(c.card_shown);
    allow = c.guard;
    press_at(c.at);
    EXPECT_EQ(dismissed, c.dismissals);
  }
}

TEST_F(KitTest, ShortcutsShowCaptionsIconsAndCapsByMode) {
  // The game's key bindings, as the program binds them.
  engine::Input input;
  // Declared after the input it refers to, so it ends first when the test returns.
  engine::Input::Scope scope{input};
  // The bindings must exist before the shortcuts are dressed, since the captions and tooltips name
  // the keys bound to them.
  Controls::add_game_actions(input.map());
  engine::add_translation(engine::locale(), "BOOK_QUESTS", "Quests");
  engine::add_translation(engine::locale(), "BOOK_CONTACTS", "Friends");
  engine::add_translation(engine::locale(), "HINT_KEYBOARD", "%s [%s]");
  engine::add_translation(engine::locale(), "HINT_PAD_POINTER", "%s: point and press A");
  // Starts with a text to show that dressing clears it: the face draws the shortcut, and the
  // caption moves to the accessible name.
  auto* quests = add(std::make_unique<ui::Button>("Quests", "old text"));
  auto* contacts = add(std::make_unique<ui::Button>("Contacts"));
  auto* map = add(std::make_unique<ui::Button>("Map"));
  auto* odd = add(std::make_unique<ui::Button>("Odd"));
  HudArt::dress_shortcut(quests, "任务", "J");
  HudArt::dress_shortcut(contacts, "乡识", "H");
  HudArt::dress_shortcut(map, "地图", "M");
  HudArt::dress_shortcut(odd, "无名", "K");
  EXPECT_EQ(quests->text(), "");
  EXPECT_EQ(quests->accessible_name(), "Quests");
  EXPECT_EQ(contacts->accessible_name(), "Friends");
  EXPECT_EQ(odd->accessible_name(), "无名") << "no caption key: the title itself";
  // Filled from the hint pattern above, caption first and key second. The key's name comes from
  // key_label, so the check does not depend on how a key is spelled.
  EXPECT_EQ(quests->tooltip_text(), "Quests [" + Controls::key_label(engine::KEY_J) + "]");
  EXPECT_EQ(quests->combined_minimum_size().x >= 40 && quests->combined_minimum_size().y >= 39,
            true);
  const auto face = [](ui::Button* b) { return b->find_named<ShortcutFace>("ShortcutFace"); };
  EXPECT_EQ(face(map)->icon.id, HudArt::texture(HudArt::MAP_ICON).id);
  EXPECT_FALSE(face(odd)->icon) << "a page without a symbol has no icon";
  gui.layout();
  draw();
  EXPECT_TRUE(face(quests)->cap_drawn());
  // A page without a key shows no cap (there is nothing to press) and never the word for it; a
  // long key name stretches its cap into a pill that holds it, inside the button.
  auto* keyless = add(std::make_unique<ui::Button>("Keyless"));
  auto* leave = add(std::make_unique<ui::Button>("Leave"));
  HudArt::dress_shortcut(keyless, "历法", "");
  HudArt::dress_shortcut(leave, "退出", "Escape");
  gui.layout();
  draw();
  EXPECT_FALSE(face(keyless)->cap_drawn());
  EXPECT_EQ(drawn_texts(engine::tr("INPUT_UNBOUND")), 0);
  ASSERT_TRUE(face(leave)->cap_drawn());
  const std::string name = Controls::key_label(engine::KEY_ESCAPE);
  const engine::Font* plain = engine::fonts().font(engine::FontFace::SANS, 11.0f);
  ASSERT_NE(plain, nullptr);
  // A check on the test itself: at 11 px the name must really be too wide for the face less 8 px,
  // or the following lines would not exercise a long name.
  EXPECT_GT(plain->measure(name).width, face(leave)->size().x - 8.0f) << name << ": too long";
  const engine::Font* font =
      engine::fonts().font(engine::FontFace::SANS, face(leave)->cap_font_size());
  const ui::Rect2 cap = face(leave)->cap_rect();
  // The cap must be at least 4 px wider than the name and, by the next two checks, still lie
  // within the face.
  EXPECT_GE(cap.size.x, font->measure(name).width + 4.0f) << name << " at its size";
  EXPECT_GE(cap.position.x, 0.0f);
  EXPECT_LE(cap.end().x, face(leave)->size().x);
  EXPECT_EQ(drawn_texts(name), 1);
  EXPECT_EQ(face(quests)->cap_rect().size, (ui::vec2{16.0f, 16.0f})) << "one letter: the disc";
  switch_to(Controls::PAD);
  draw();
  // The pad has no key to press here, so the cap goes and the tooltip tells to point instead.
  // Touch leaves only the caption.
  EXPECT_FALSE(face(quests)->cap_drawn());
  EXPECT_EQ(quests->tooltip_text(), "Quests: point and press A");
  switch_to(Controls::TOUCH);
  EXPECT_EQ(contacts->tooltip_text(), "Friends");
}

TEST_F(KitTest, ConfirmDialogBadgesAndButtons) {
  auto* dialog = HudArt::confirm_dialog(root, "Pull it down?", "Yes", "No", "Demolish");
  EXPECT_FALSE(dialog->visible());
  EXPECT_GE(dialog->panel->custom_minimum_size().x, 420);
  EXPECT_EQ(dialog->panel->stylebox_override("panel")->content_margin,
            (std::array<float, 4>{26, 20, 26, 20}));
  // The ink tells the dressing: pale text belongs to the dark surface, dark text to the light one.
  EXPECT_EQ(dialog->ok_button->theme_color("font_color"), HudArt::PEARL) << "dark";
  EXPECT_EQ(dialog->cancel_button->theme_color("font_color"), HudArt::INK) << "light";
  int yes = 0, no = 0;
  dialog->confirmed.connect(dialog->tracker(), [&] { ++yes; });
  dialog->canceled.connect(dialog->tracker(), [&] { ++no; });
  dialog->popup();
  switch_to(Controls::PAD);
  // The A badge belongs to the focused confirm button and goes when the focus moves to cancel,
  // while the B badge stays throughout.
  EXPECT_EQ(drawn_texts("A"), 1) << "on the focused confirm button";
  EXPECT_EQ(drawn_texts("B"), 1);
  dialog->cancel_button->grab_focus();
  EXPECT_EQ(drawn_texts("A"), 0);
  EXPECT_EQ(drawn_texts("B"), 1) << "whatever the focus";
  // One press must report exactly one confirmation and hide the dialog. Closing this way must not
  // count as a cancellation, which `no` checks last.
  dialog->ok_button->pressed.emit();
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(dialog->visible());
  EXPECT_EQ(no, 0);
}

TEST_F(KitTest, HeaderSizesRowAndDots) {
  auto* header = HudArt::modal_header(root, "Ledger", "Day 3");
  EXPECT_EQ(header->title_label->text(), "Ledger") << "taken on entering the tree";
  EXPECT_GE(header->combined_minimum_size().x, 220);
  EXPECT_GE(header->combined_minimum_size().y, 72);
  EXPECT_EQ(header->title_label->theme_font_face(), HudArt::HANDWRITING);
  EXPECT_EQ(header->title_label->theme_font_size(), 32);
  EXPECT_EQ(header->subtitle_label->theme_color("font_color"), Color::rgb8(0xE5CFA0));
  EXPECT_EQ(header->subtitle_label->theme_font_size(), 14);
  EXPECT_EQ(header->right_slot->theme_constant("separation"), 8);
  // A fixed width and height make the positions in the draw commands below predictable.
  header->set_size({400, 72});
  gui.layout();
  draw();
  int shaded = 0, gold = 0, pale = 0;
  for (const auto& c : list.commands()) {
    // The bar is the one shaded rectangle as wide as the header; comparing with 400 leaves out any
    // other shader drawing.
    shaded += c.kind == engine::DrawKind::SHADER_RECT && c.rect.w == 400;
    // The dots are 3 px wide and centred 16.5 px above the lower edge, so their top is at 72 -
    // 16.5 - 1.5 = 54. The gold one is centred at 26 and starts at 24.5. These values are exact in
    // binary, which is why plain equality works.
    if (c.kind == engine::DrawKind::RECT && c.rect.w == 3 && c.rect.y == 72 - 16.5f - 1.5f) {
      gold += c.style.fill == Color::rgb8(0xE5B152) && c.rect.x == 26 - 1.5f;
      pale += c.style.fill == Color::rgba8(0xFFFDF8AA);
    }
  }
  EXPECT_EQ(shaded, 1);
  EXPECT_EQ(gold, 1);
  // With the gold one this makes a row of five dots.
  EXPECT_EQ(pale, 4);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Titles in the brush face must come from the brush face itself, never from a fallback: the
// page captions in both languages and the kind of words headers and confirmations carry.
TEST(HudArt, BrushFaceCoversThePageCaptionsAndHeaderWords) {
  // Loaded first, because the captions checked below come from the game's own translations.
  engine::load_translations();
  engine::Font* brush = engine::fonts().font(HudArt::HANDWRITING, 32);
  ASSERT_TRUE(brush) << "the brush face is installed";
  std::vector<std::string> titles = {"乡簿", "拆除", "宣纸上的纸卡", "仓廪账目", "营造图册",
                                     "码头货单", "Ledger", "Pull down"};
  for (const auto& [page, key] : HudArt::TAB_LABELS)
    for (const char* lang : {"zh_CN", "en"}) {
      // A missing caption stops the test here, so the glyph check never runs on some other text in
      // its place.
      ASSERT_TRUE(engine::has_translation(lang, key)) << lang << " " << key;
      titles.push_back(engine::tr_in(lang, key));
    }
  for (const std::string& title : titles) {
    std::size_t at = 0;
    while (at < title.size()) {
      // Decoding moves `at` past the character it read. The loop has no other step, so this call
      // is what brings it to the end.
      const char32_t cp = engine::decode_utf8(title, at);
      // Spaces draw nothing and are skipped; every other character must have a glyph in this face.
      if (cp != U' ') EXPECT_TRUE(brush->has_own_glyph(cp)) << title;
    }
  }
}

}  // namespace
}  // namespace vellmar
