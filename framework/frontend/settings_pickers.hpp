// The drop-down lists settings screens use, built from the menu settings' tables.
#pragma once

#include <memory>

#include "framework/settings/menu_settings.hpp"

namespace engine::ui {
class OptionButton;
class Label;
}  // namespace engine::ui

namespace framework {

class FrameworkSettings;

namespace MenuSettings {

// "InterfaceLanguage": one entry per language, showing its key and carrying its locale.
std::unique_ptr<engine::ui::OptionButton> language_picker();
// Selects the saved language's entry, or the first.
void select_language(engine::ui::OptionButton& picker, const FrameworkSettings& settings);
// Selects the saved language and saves each new pick as a confirmed change; a failure puts the
// saved language back and shows "SAVE_FAILED" with the error's name in `note`.
void bind_language(engine::ui::OptionButton& picker, FrameworkSettings& settings,
                   engine::ui::Label* note);
// "JoystickSize": small, medium, large.
std::unique_ptr<engine::ui::OptionButton> joystick_size_picker();
// "GraphicsQuality": the entries of QUALITY_LABELS.
std::unique_ptr<engine::ui::OptionButton> quality_picker();
// Selects the saved level; a text that is no level selects "high".
void select_quality(engine::ui::OptionButton& picker, const FrameworkSettings& settings);
// Automatic (id 1), free (id 0), then "%d × %d" per window size with the width as id.
std::unique_ptr<engine::ui::OptionButton> resolution_picker();
void select_resolution(engine::ui::OptionButton& picker, int width);
// -1 for the first entry, else the selected id (0 free, else the width).
int selected_width(const engine::ui::OptionButton& picker);

}  // namespace MenuSettings
}  // namespace framework
