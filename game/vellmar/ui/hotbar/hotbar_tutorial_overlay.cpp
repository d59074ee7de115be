// The hotbar lesson's overlay: its layers and card, the card's texts, the frame loop with its
// fades, the lit areas and the pointer's way through them.
#include "game/vellmar/ui/hotbar/hotbar_tutorial_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/input/keys.hpp"
#include "engine/scene/input_event.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "game/presentation/controls.hpp"
#include "game/vellmar/data/catalog.hpp"
#include "game/vellmar/player/homestead.hpp"
#include "game/vellmar/ui/grid/item_grid.hpp"
#include "game/vellmar/ui/hotbar/active_toolbar.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"
#include "game/vellmar/ui/kit/shortcut_badge.hpp"
#include "game/vellmar/village/village.hpp"

namespace vellmar {

namespace ui = engine::ui;
using engine::Color;
using game::Controls;
using ui::Rect2;
using ui::vec2;

namespace {

// The parent owns the label and the returned pointer is only borrowed. Ignoring the mouse keeps
// the text from catching presses meant for the card.
ui::Label* text_label(ui::Control* parent, const char* name, float size, Color color) {
  auto* l = parent->add_child(std::make_unique<ui::Label>(name));
  l->add_theme_font_size_override("font_size", size);
  l->add_theme_color_override("font_color", color);
  l->set_mouse_filter(ui::MouseFilter::IGNORE);
  return l;
}

}  // namespace

HotbarTutorialOverlay::HotbarTutorialOverlay() : Control("HotbarTutorialOverlay") {}

// --- Mounting ------------------------------------------------------------------------------------

void HotbarTutorialOverlay::mount(HotbarLessonHost* host) {
  // Mounting may be repeated: the layers are built once, and the village and slot signals are
  // guarded separately because either may become available later.
  host_ = host;
  set_name("HotbarTutorialOverlay");
  set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
  set_z_index(DRAW_ORDER);
  set_mouse_filter(ui::MouseFilter::IGNORE);
  add_to_group(game::PAD_CONTEXT_GROUP);
  hide();
  if (!mask_) {
    mask_ = add_child(std::make_unique<SpotlightMask>());
    mask_->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    mask_->set_mouse_filter(ui::MouseFilter::IGNORE);
    mask_->hide();
    decor_ = add_child(std::make_unique<SpotlightDecorLayer>());
    decor_->set_anchors_and_offsets_preset(ui::LayoutPreset::FULL_RECT);
    decor_->set_mouse_filter(ui::MouseFilter::IGNORE);
    decor_->draw_guides = [this](ui::Canvas& canvas) { spot_._draw_decor(canvas); };
    _build_card();
  }
  // The village is remembered by address, so mounting again with the same one does not connect
  // twice, while a new village gets its own connection.
  if (Village* v = _sim(); v && v != wired_) {
    wired_ = v;
    v->hotbar_selection_changed.connect(tracker(), [this] { _on_selection_changed(); });
  }
  // A belt without slots leaves the flag unset, so a later mount can still connect them. A second
  // connection would report each press twice.
  if (ActiveToolbar* belt = _belt(); belt && !slots_wired_ && !belt->slots.empty()) {
    slots_wired_ = true;
    for (BeltSlot* slot : belt->slots)
      slot->pressed.connect(tracker(), [this, column = slot->column] { _on_slot_pressed(column); });
  }
  // The card names keys, buttons or gestures, so it is rewritten when the controls change. An idle
  // overlay can skip this, as starting a step writes the texts anyway.
  Controls::watch(*this, [this] {
    if (is_active()) _update_prompt_text();
  });
  engine::locale_changed().connect(tracker(), [this] {
    if (is_active()) _update_prompt_text();
  });
  set_process(true);
}

void HotbarTutorialOverlay::_build_card() {
  auto card = std::make_unique<ui::PanelContainer>("LessonCard");
  card->add_theme_stylebox_override("panel", HudArt::frame(HudArt::NIGHT, {18, 12}));
  card->set_mouse_filter(ui::MouseFilter::IGNORE);
  card->hide();
  // Ownership moves to the overlay here; card_ is a borrowed pointer that stays valid while the
  // card remains its child.
  card_ = add_child(std::move(card));
  HudArt::floating_shadow(card_);
  // In a tab guide a left press on the card ends it.
  card_->gui_input.connect(tracker(), [this](const engine::InputEvent& e) {
    // The step is tested because the same card serves the lesson, where a press on it must not
    // cancel anything.
    if (step == OPEN_TAB && e.type == engine::InputType::MOUSE_BUTTON && e.pressed &&
        e.button == engine::MOUSE_BUTTON_LEFT)
      cancel();
  });
  auto* stack = card_->add_child(std::make_unique<ui::VBoxContainer>("Stack"));
  stack->add_theme_constant_override("separation", 6);
  stack->set_mouse_filter(ui::MouseFilter::IGNORE);
  auto* header = stack->add_child(std::make_unique<ui::HBoxContainer>("Header"));
  header->add_theme_constant_override("separation", 9);
  header->set_mouse_filter(ui::MouseFilter::IGNORE);

  auto* badge = header->add_child(std::make_unique<ui::PanelContainer>("StepBadge"));
  ui::StyleBox flat;
  flat.bg_color = BADGE_FILL;
  flat.corner_radius = 6.0f;
  flat.content_margin = {8, 2, 8, 2};
  badge->add_theme_stylebox_override("panel", ui::make_style(flat));
  badge->set_mouse_filter(ui::MouseFilter::IGNORE);
  badge->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
  badge_ = text_label(badge, "BadgeText", 12, HudArt::INK);

  title_ = text_label(header, "Title", 17, HotbarTutorialSpotlight::GOLD_BRIGHT);
  title_->set_autowrap(true);
  title_->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  title_->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);

  auto button = [&](const char* name, bool dark) {
    auto* b = header->add_child(std::make_unique<ui::Button>(name));
    // The buttons take no focus, so clicking one does not pull it off the pack's boards, which
    // handle_pad_button checks before letting presses through.
    b->set_focus_mode(ui::FocusMode::NONE);
    b->set_custom_minimum_size({0, 36});
    HudArt::dress_button(b, dark, {10, 4});
    b->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    return b;
  };
  take_ = button("TakeStarterTools", true);
  take_key_ = ShortcutBadge::mount(take_);
  take_->pressed.connect(tracker(), [this] { take_starter_tools(); });
  skip_ = button("SkipHotbarLesson", false);
  skip_key_ = ShortcutBadge::mount(skip_);
  skip_->pressed.connect(tracker(), [this] { skip_lesson(); });

  body_ = text_label(stack, "Body", 14, HudArt::PEARL);
  body_->set_autowrap(true);
  body_->set_custom_minimum_size({300, 0});
}

// --- Card texts ----------------------------------------------------------------------------------

std::string HotbarTutorialOverlay::_item_name(const std::string& item) const {
  // An item that is missing from the catalogue or has an empty name is shown by its id, so the
  // prompt is not left with a gap.
  const auto& names = Catalog::NAMES();
  const auto it = names.find(item);
  return it == names.end() || it->second.empty() ? item : it->second;
}

void HotbarTutorialOverlay::_update_prompt_text() {
  if (!card_) return;
  const Controls::Mode mode = Controls::mode();
  const bool lesson = step == PLACE_IN_HOTBAR || step == SELECT_HOTBAR;
  skip_->set_visible(lesson);
  skip_->set_text(engine::tr("HOTBAR_SKIP"));
  skip_key_->set_key(mode == Controls::KEYBOARD ? "Esc" : mode == Controls::PAD ? "B" : "");
  // Starter tools are offered only in step 1 at a house marked as starter. The button's visibility
  // is also what take_starter_tools and the pad's Y button test, so it decides more than looks.
  bool starter = false;
  if (PersonalPack* pack = _pack(); pack && step == PLACE_IN_HOTBAR && _sim() && pack->site >= 0)
    if (const BuildingRecord* house = _sim()->house(pack->site))
      starter = engine::get_bool(*house, "starter");
  take_->set_visible(starter);
  take_->set_text(engine::tr("HOTBAR_STARTERS"));
  take_key_->set_key(mode == Controls::PAD ? "Y" : "");

  // Outside step 2 the target may be -1, so the label falls back to column 0 and a valid key.
  const int key_slot = target_slot >= 0 && target_slot < Homestead::HOTBAR_SIZE ? target_slot : 0;
  const std::string key = Controls::key_label(belt_key(key_slot));
  if (step == PLACE_IN_HOTBAR) {
    // If the source has just vanished the text names the hoe; notify_pack_changed cancels such a
    // lesson.
    const Source source = designated_source(_pack());
    const std::string item =
        _item_name(source ? engine::get_text(source.piece, "item") : std::string("hoe"));
    badge_->set_text("1 / 2");
    title_->set_text(engine::tr("TUTORIAL_HOTBAR_STEP1_TITLE"));
    body_->set_text(
        Controls::hint(engine::format(engine::tr("TUTORIAL_HOTBAR_STEP1_MOUSE"), {item}),
                       engine::tr("TUTORIAL_HOTBAR_STEP1_PAD"),
                       engine::format(engine::tr("TUTORIAL_HOTBAR_STEP1_TOUCH"), {item})));
  } else if (step == SELECT_HOTBAR) {
    const std::string item = _item_name(target_item);
    badge_->set_text("2 / 2");
    title_->set_text(engine::tr("TUTORIAL_HOTBAR_STEP2_TITLE"));
    body_->set_text(
        Controls::hint(engine::format(engine::tr("TUTORIAL_HOTBAR_STEP2_MOUSE"), {key, item}),
                       engine::format(engine::tr("TUTORIAL_HOTBAR_STEP2_PAD"), {item}),
                       engine::format(engine::tr("TUTORIAL_HOTBAR_STEP2_TOUCH"), {item})));
  } else if (step == OPEN_TAB) {
    badge_->set_text(engine::tr("TUTORIAL_TAB_BADGE"));
    title_->set_text(engine::tr(tab_title_key));
    body_->set_text(engine::tr(tab_body_key));
  }
}

// --- Frames --------------------------------------------------------------------------------------

void HotbarTutorialOverlay::_process(double dt) {
  // A pause freezes the fade and the elapsed time together, so a tab guide does not run out behind
  // a menu.
  if (host_ && host_->paused()) return;
  // The fade advances before the step is looked at, because the closing fade runs after _complete
  // has already set the step to NONE.
  if (fade_.running) {
    fade_.t += dt;
    // A fade of zero seconds counts as finished at once, which also avoids dividing by zero.
    const double x = std::clamp(fade_.seconds > 0.0 ? fade_.t / fade_.seconds : 1.0, 0.0, 1.0);
    // Both curves start fast and settle slowly. Halfway through, the cubic one has covered 1 -
    // 0.5^3 = 0.875 of the change and the quadratic one 1 - 0.5^2 = 0.75.
    const double eased = fade_.cubic ? 1.0 - std::pow(1.0 - x, 3.0) : 1.0 - (1.0 - x) * (1.0 - x);
    _set_opacity(fade_.from + (fade_.to - fade_.from) * eased);
    if (x >= 1.0) {
      fade_.running = false;
      if (fade_.hide_after) _finish_hide();
    }
  }
  if (step == NONE) {
    // Catches an overlay left visible with neither a step nor a fade, which nothing else would
    // hide.
    if (visible() && !fade_.running) _finish_hide();
    return;
  }
  elapsed += dt;
  if (step == PLACE_IN_HOTBAR) {
    const engine::Value* bar = _sim() ? engine::find(_sim()->player, "hotbar") : nullptr;
    const engine::Value* pieces = bar ? engine::find(*bar, "pieces") : nullptr;
    // The belt is polled each frame, so a move that came without notify_pack_changed still counts.
    // It comes before the visibility test, so placing the piece and closing the pack within one
    // frame is a success and not a cancel.
    if (pieces && !pieces->empty()) return _handover();
    PersonalPack* pack = _pack();
    if (!pack || !pack->is_visible_in_tree()) return on_pack_hidden();
  } else if (step == SELECT_HOTBAR) {
    const engine::Value* bar = _sim() ? engine::find(_sim()->player, "hotbar") : nullptr;
    // The target is lost when its cell has been emptied or the belt is missing; the range test
    // comes first so that no cell outside the belt is looked up.
    const bool gone = target_slot < 0 || target_slot >= Homestead::HOTBAR_SIZE || !bar ||
                      !Grid::at_cell(*bar, {target_slot, 0});
    if (gone) {
      _retarget();
      // _retarget cancels when the belt is empty, and the lit areas must not be rebuilt for a
      // lesson that has just ended.
      if (step != SELECT_HOTBAR) return;
    }
  } else if (step == OPEN_TAB && _tab_guide_ends()) {
    return cancel();
  }
  // Repeated each frame because boards, slots and the card can move, and the guides animate with
  // the elapsed time.
  _sync_geometry();
}

// Only the alpha of the tint changes, so any colour set on the overlay survives a fade.
void HotbarTutorialOverlay::_set_opacity(double a) {
  Color m = modulate();
  m.a = float(a);
  set_modulate(m);
}

void HotbarTutorialOverlay::_start_fade(double from, double to, double seconds, bool cubic,
                                        bool hide_after) {
  // The new fade replaces a running one outright, including its wish to hide afterwards. The
  // starting opacity is applied at once, so no frame is drawn with the old one.
  fade_ = {true, from, to, seconds, 0.0, cubic, hide_after};
  _set_opacity(from);
}

void HotbarTutorialOverlay::_stop_fade() { fade_.running = false; }

void HotbarTutorialOverlay::_finish_hide() {
  // Opacity is restored while hiding, since the next showing may not begin with a fade.
  _set_opacity(1.0);
  card_->hide();
  mask_->hide();
  hide();
}

void HotbarTutorialOverlay::_raise() {
  // Being the last child puts the overlay after its siblings. This is repeated at each start, as
  // others may have been added since.
  if (Node* p = parent()) p->move_child(this, p->child_count() - 1);
}

void HotbarTutorialOverlay::_take_pointer(bool outside_holes) {
  // With STOP the overlay takes the pointer wherever has_point agrees, so the lit areas stay
  // usable; with IGNORE it lets everything by.
  set_mouse_filter(outside_holes ? ui::MouseFilter::STOP : ui::MouseFilter::IGNORE);
}

// --- Lit areas -----------------------------------------------------------------------------------

void HotbarTutorialOverlay::_sync_geometry() {
  using Spot = HotbarTutorialSpotlight;
  Spot::Inputs in;
  // The cast goes by number, so both Step enums must keep the same values in the same order.
  in.step = Spot::Step(int(step));
  in.overlay = this;
  in.elapsed = elapsed;
  in.dragging = _drag_in_progress();
  if (step == PLACE_IN_HOTBAR) {
    PersonalPack* pack = _pack();
    Spot::read_pack(in, pack);
    // Without a source the board and cell keep their defaults, while the destination is still
    // filled in.
    if (const Source s = designated_source(pack)) {
      in.source_board = s.board;
      in.source_cell = {int(engine::get_int(s.piece, "x")), int(engine::get_int(s.piece, "y"))};
    }
    in.dest_cell = designated_dest_cell();
  } else if (step == SELECT_HOTBAR) {
    ActiveToolbar* belt = _belt();
    // The bound is the number of slots actually built, which need not equal the belt's size in the
    // village data.
    if (belt && target_slot >= 0 && target_slot < int(belt->slots.size()))
      in.slot_button = belt->slots[std::size_t(target_slot)];
  } else if (step == OPEN_TAB && host_) {
    in.tab_button = host_->tab_button(target_tab);
  }
  if (card_) {
    in.card = card_;
    in.card_body = body_;
  }
  // The inputs are rebuilt from nothing on each call, so values from an earlier step cannot
  // linger. After the step has ended this passes on NONE with no target.
  spot_.sync(in, mask_);
}

bool HotbarTutorialOverlay::has_point(vec2 local) const {
  // The answer depends on the areas from the last _sync_geometry, which is why each start ends by
  // calling it. An idle overlay claims no point, even while fading out.
  return step != NONE && spot_.takes_point(local, size());
}

// --- Host lookups --------------------------------------------------------------------------------

PersonalPack* HotbarTutorialOverlay::_pack() const { return host_ ? host_->pack() : nullptr; }
ActiveToolbar* HotbarTutorialOverlay::_belt() const { return host_ ? host_->belt() : nullptr; }
Village* HotbarTutorialOverlay::_sim() const { return host_ ? host_->sim() : nullptr; }

}  // namespace vellmar
