// The settings body shared by the title's card and the book page: two tabs (sound, display), the
// language picker and the apply button, and the write of the values that changed.
#include "game/vellmar/ui/settings/settings_ui.hpp"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "engine/ui/slider.hpp"
#include "framework/frontend/settings_pickers.hpp"
#include "framework/settings/framework_settings.hpp"
#include "framework/settings/menu_settings.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

namespace ui = engine::ui;
using framework::FrameworkSettings;
using framework::SettingsChanges;
namespace MenuSettings = framework::MenuSettings;

namespace {

// Lays out a settings body from controls that already exist and writes back the values that differ
// from the stored ones. _layout builds two tabs over a stack of two cards, then uses _place and
// _pair to move the sliders, toggles and pickers it is given into those cards, and the language
// picker and apply button below them. Controls are moved, not rebuilt, so pointers held by the
// caller stay usable. save_changes is separate: it reads the controls, compares them with the
// settings module and sends one write.
constexpr float SPACING = 12;

// Every option control at least 42 high; toggles dark with pearl text while on, with the kit's
// focus ring; pickers with the paper drop-down.
void dress_option(ui::Control* control) {
  if (!control) return;
  control->set_custom_minimum_size({control->custom_minimum_size().x, 42});
  // Pickers return inside this branch, so they do not get the toggle dressing below.
  if (auto* picker = dynamic_cast<ui::OptionButton*>(control)) {
    HudArt::dress_button(picker);
    return;
  }
  if (auto* toggle = dynamic_cast<ui::Button*>(control)) {
    HudArt::dress_button(toggle);
    HudArt::dress_toggle(toggle);
  }
}

// A card of the tab stack: fills the stack's height and centres its rows.
ui::VBoxContainer* tab_card(ui::Control* stack, const char* name) {
  // _card returns the inner column, so the name and the vertical fill go on its parent, the panel.
  // Both need the fill: without it on the column too, the centring would have no spare height to
  // work in.
  ui::VBoxContainer* column = SettingsUI::_card(stack);
  column->parent_control()->set_name(name);
  column->parent_control()->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  column->set_size_flags_vertical(ui::SIZE_EXPAND_FILL);
  column->set_alignment(ui::BoxAlign::CENTER);
  column->add_theme_constant_override("separation", 10);
  return column;
}

}  // namespace

// Leaves 140 pixels beside the column, within limits: a view 600 wide gives 460, one of 480 or
// less gives 340, one of 720 or more gives 580.
float SettingsUI::settings_width(float game_width) {
  return std::clamp(game_width - 140.0f, 340.0f, 580.0f);
}

// Same scheme with 160 pixels left over: 500 gives 340, 460 or less gives 300, 580 or more gives
// 420.
float SettingsUI::exit_width(float game_width) {
  return std::clamp(game_width - 160.0f, 300.0f, 420.0f);
}

// Callers reach the panel through the returned column's parent_control(), so the column has to
// stay the panel's direct child.
ui::VBoxContainer* SettingsUI::_card(ui::Control* parent) {
  auto* panel = parent->add_child(std::make_unique<ui::PanelContainer>("Card"));
  panel->add_theme_stylebox_override("panel", HudArt::frame(HudArt::LEAF, {18, 14}));
  HudArt::card_shadow(panel);
  panel->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  auto* column = panel->add_child(std::make_unique<ui::VBoxContainer>("Column"));
  column->add_theme_constant_override("separation", SPACING);
  return column;
}

// A null argument does nothing. A control already in `parent` moves to the end, which lets callers
// reorder by placing again. One under another parent is handed over together with its ownership.
// One without a parent is taken over from the raw pointer, so nothing else may own it.
void SettingsUI::_place(ui::Control* parent, ui::Control* control) {
  if (!parent || !control) return;
  if (engine::Node* old = control->parent()) {
    if (old == parent) {
      parent->move_child(control, parent->child_count() - 1);
      return;
    }
    parent->add_child(old->remove_child(control));
    return;
  }
  parent->add_child(std::unique_ptr<ui::Control>(control));
}

void SettingsUI::_pair(ui::Control* parent, ui::Control* left, ui::Control* right) {
  auto* row = parent->add_child(std::make_unique<ui::HBoxContainer>("Pair"));
  row->add_theme_constant_override("separation", SPACING);
  _place(row, left);
  _place(row, right);
  // Only raises the width: a left control already asking for 240 keeps 240, and its height is
  // untouched. Both controls must be non-null here, although _place accepts null.
  left->set_custom_minimum_size(
      {std::max(210.0f, left->custom_minimum_size().x), left->custom_minimum_size().y});
  left->set_size_flags_horizontal(ui::SIZE_FILL);
  right->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
}

ui::Button* SettingsUI::_layout(ui::Control* body, const std::vector<SliderRow>& sliders,
                                const Options& options) {
  // 1. Sub-tabs over a stack of the sound and display cards.
  body->add_theme_constant_override("separation", SPACING);
  auto* tabs = body->add_child(std::make_unique<ui::HBoxContainer>("SettingsSubTabs"));
  tabs->add_theme_constant_override("separation", SPACING);
  tabs->set_alignment(ui::BoxAlign::CENTER);
  // A panel without a frame: it lays both cards over its whole rectangle.
  auto* stack = body->add_child(std::make_unique<ui::PanelContainer>("SettingsStack"));
  stack->add_theme_stylebox_override("panel", ui::empty_style());
  stack->set_custom_minimum_size({0, 178});
  stack->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
  ui::VBoxContainer* sound = tab_card(stack, "SoundCard");
  ui::VBoxContainer* display = tab_card(stack, "DisplayCard");
  // The panels, not their columns, are shown and hidden, so the frame goes with its rows.
  ui::Control* cards[2] = {sound->parent_control(), display->parent_control()};

  // 2. The tab buttons; choosing one dresses it jade and shows its card alone.
  ui::Button* buttons[2] = {};
  const char* keys[2] = {"SETTINGS_AUDIO", "SETTINGS_DISPLAY"};
  for (int i = 0; i < 2; ++i) {
    buttons[i] = tabs->add_child(std::make_unique<ui::Button>(keys[i], keys[i]));
    buttons[i]->set_custom_minimum_size({136, 42});
  }
  // A second loop because each handler copies both arrays when it is connected; the button
  // pointers must all be filled in by then.
  for (int i = 0; i < 2; ++i) {
    buttons[i]->pressed.connect(buttons[i]->tracker(), [buttons, cards, i] {
      for (int j = 0; j < 2; ++j) {
        HudArt::dress_button(buttons[j], j == i, {20, 8});
        cards[j]->set_visible(j == i);
      }
    });
  }

  // 3. One row of the sound card per slider.
  for (const SliderRow& s : sliders) {
    auto* row = sound->add_child(std::make_unique<ui::HBoxContainer>("SliderRow"));
    row->add_theme_constant_override("separation", SPACING);
    row->set_custom_minimum_size({0, 40});
    for (ui::Control* c : {static_cast<ui::Control*>(s.name), static_cast<ui::Control*>(s.slider),
                           static_cast<ui::Control*>(s.value)}) {
      // A row may lack its name or value label; the rest is still placed, in the order name,
      // slider, value.
      if (!c) continue;
      _place(row, c);
      c->set_size_flags_vertical(ui::SIZE_SHRINK_CENTER);
    }
    if (s.name) s.name->set_custom_minimum_size({122, 0});
    if (s.slider) {
      s.slider->set_custom_minimum_size({0, 38});
      s.slider->set_size_flags_horizontal(ui::SIZE_EXPAND_FILL);
    }
    if (s.value) {
      s.value->set_custom_minimum_size({52, 0});
      s.value->set_horizontal_alignment(ui::HAlign::RIGHT);
    }
  }

  // 4-5. The options in their places.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           options.mute, options.fullscreen, options.quality, options.resolution, options.joystick,
           options.stick_size, options.language})
    dress_option(c);
  if (options.mute) _place(sound, options.mute);
  if (options.quality) _place(display, options.quality);
  // The window controls go in only as a pair. With one of them missing, the other stays under its
  // present parent; the joystick pair below follows the same rule.
  if (options.resolution && options.fullscreen) {
    options.fullscreen->set_text("SETTINGS_FULLSCREEN_DISPLAY");
    _pair(display, options.fullscreen, options.resolution);
  }
  if (options.joystick && options.stick_size) _pair(display, options.joystick, options.stick_size);
  if (options.language) {
    _place(body, options.language);
    HudArt::button_shadow(options.language);
  }
  if (options.apply) {
    _place(body, options.apply);
    options.apply->set_custom_minimum_size({200, options.apply->custom_minimum_size().y});
    options.apply->set_size_flags_horizontal(ui::SIZE_SHRINK_CENTER);
    HudArt::dress_button(options.apply, true, {18, 8});
  }

  // 6.
  buttons[0]->pressed.emit();
  return buttons[0];
}

void SettingsUI::save_changes(FrameworkSettings& settings, ui::Slider* volume, ui::Slider* music,
                              ui::CheckBox* mute, ui::OptionButton* quality, ui::CheckBox* joystick,
                              ui::OptionButton* stick_size, ui::CheckBox* fullscreen,
                              ui::OptionButton* resolution,
                              std::function<void(engine::Error)> done) {
  // Gathers what the controls show now; a null control adds no entry, so its stored value is left
  // alone.
  SettingsChanges all;
  if (volume) all.emplace_back("master_volume", int(volume->value()));
  if (music) all.emplace_back("music_volume", int(music->value()));
  if (mute) all.emplace_back("muted", mute->button_pressed());
  if (quality) {
    // An index outside the list is pulled to the nearest level, so -1 becomes 0. That also keeps
    // the cast to an unsigned index valid, as long as the list is not empty.
    const int i = std::clamp(quality->selected(), 0, int(MenuSettings::QUALITY_LEVELS.size()) - 1);
    all.emplace_back("graphics_quality", std::string(MenuSettings::QUALITY_LEVELS[std::size_t(i)]));
  }
  if (joystick) all.emplace_back("virtual_joystick", joystick->button_pressed());
  if (stick_size) all.emplace_back("joystick_size", std::clamp(stick_size->selected(), 0, 2));
  if (fullscreen && resolution) {
    all.emplace_back("fullscreen", fullscreen->button_pressed());
    all.emplace_back("window_width", MenuSettings::selected_width(*resolution));
  }
  SettingsChanges changed;
  for (auto& [key, value] : all)
    if (settings.value(key) != value) changed.emplace_back(key, value);
  // Here `done` runs before save_changes returns, so callers must be ready for the answer before
  // they call. It may also be empty.
  if (changed.empty()) {
    if (done) done(engine::Error::OK);
    return;
  }
  // `done` is copied into the callback because the answer can arrive after this function has
  // returned.
  settings.set_values_confirmed(changed, [done](engine::Error e) {
    if (done) done(e);
  });
}

}  // namespace vellmar
