// Building, selecting and saving the settings drop-downs.
#include "framework/frontend/settings_pickers.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/format.hpp"
#include "engine/core/translation.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/option_button.hpp"
#include "framework/settings/framework_settings.hpp"

namespace framework::MenuSettings {

using engine::ui::OptionButton;

// Builds the drop-downs of the settings screens, selects the entry that fits a setting and reads a
// pick back. Language entries are matched by the locale in their metadata, resolution entries by
// the width in their id, and quality entries by position. Only the language picker is wired to
// save by itself; it stays disabled from a pick until the settings confirm or refuse it.
std::unique_ptr<OptionButton> language_picker() {
  auto p = std::make_unique<OptionButton>("InterfaceLanguage");
  p->set_accessible_name("SETTINGS_LANGUAGE");
  for (std::size_t i = 0; i < LANGUAGES.size(); ++i)
    p->add_item(std::string(LANGUAGES[i].label), int(i), std::string(LANGUAGES[i].locale));
  return p;
}

void select_language(OptionButton& picker, const FrameworkSettings& settings) {
  // The language the interface speaks now: a launch option may have chosen one other than the
  // stored setting, and the picker must not claim the texts are in a language they are not.
  const std::string& running = engine::locale();
  for (int i = 0; i < picker.item_count(); ++i)
    if (!running.empty() && picker.item(i).metadata == running) {
      picker.select(i);
      return;
    }
  // Reached when the running locale is empty or has no entry. The stored value may be something
  // other than a string, and get would throw on that, so is_string is tested first.
  const auto saved = settings.value("language");
  for (int i = 0; i < picker.item_count(); ++i)
    if (saved.is_string() && picker.item(i).metadata == saved.get<std::string>()) {
      picker.select(i);
      return;
    }
  picker.select(0);
}

void bind_language(OptionButton& picker, FrameworkSettings& settings, engine::ui::Label* note) {
  select_language(picker, settings);
  // Both callbacks look the controls up again through these references, because the screen may be
  // gone when a save is confirmed. The settings are captured by plain reference and must outlive
  // the picker and a pending save.
  engine::ui::ControlRef picker_ref(&picker), note_ref(note);
  picker.item_selected.connect(picker.tracker(), [&settings, picker_ref, note_ref](int index) {
    auto* p = static_cast<OptionButton*>(picker_ref.get());
    if (!p) return;
    p->set_disabled(true);
    settings.set_values_confirmed(
        {{"language", p->item(index).metadata}},
        [&settings, picker_ref, note_ref](engine::Error e) {
          auto* p = static_cast<OptionButton*>(picker_ref.get());
          if (!p) return;
          p->set_disabled(false);
          auto* n = static_cast<engine::ui::Label*>(note_ref.get());
          if (e != engine::Error::OK) {
            select_language(*p, settings);
            if (n) n->set_text(engine::format(engine::tr("SAVE_FAILED"), {engine::error_name(e)}));
          } else if (n) {
            // A success clears the error an earlier attempt left behind.
            n->set_text({});
          }
        });
  });
}

std::unique_ptr<OptionButton> joystick_size_picker() {
  auto p = std::make_unique<OptionButton>("JoystickSize");
  for (const char* key : {"SETTINGS_STICK_SMALL", "SETTINGS_STICK_MEDIUM", "SETTINGS_STICK_LARGE"})
    p->add_item(key);
  return p;
}

std::unique_ptr<OptionButton> quality_picker() {
  auto p = std::make_unique<OptionButton>("GraphicsQuality");
  for (auto label : QUALITY_LABELS) p->add_item(std::string(label));
  return p;
}

void select_quality(OptionButton& picker, const FrameworkSettings& settings) {
  picker.select(quality_index(settings.value("graphics_quality")));
}

std::unique_ptr<OptionButton> resolution_picker() {
  auto p = std::make_unique<OptionButton>("Resolution");
  p->add_item("SETTINGS_RESOLUTION_AUTO", 1);
  p->add_item("SETTINGS_WINDOW_FREE", 0);
  for (const auto& size : WINDOW_SIZES)
    p->add_item(engine::format("%d × %d", {size.width, size.height}), size.width);
  return p;
}

void select_resolution(OptionButton& picker, int width) {
  // A width without an entry, such as the -1 that selected_width gives for automatic, falls back
  // to the first entry, so the two functions fit together.
  const int i = picker.index_of_id(width);
  picker.select(i >= 0 ? i : 0);
}

int selected_width(const OptionButton& picker) {
  // Testing for <= 0 covers an empty selection as well as the first entry, whose id 1 must not be
  // taken for a width.
  return picker.selected() <= 0 ? -1 : picker.selected_id();
}

}  // namespace framework::MenuSettings
