// The settings drop-downs: their entries, what they select for saved values, what they answer.
#include "framework/frontend/settings_pickers.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/translation.hpp"
#include "engine/ui/option_button.hpp"
#include "framework/settings/framework_settings.hpp"

namespace framework {
namespace {

TEST(SettingsPickersTest, EntriesNamesAndIds) {
  auto lang = MenuSettings::language_picker();
  EXPECT_EQ(lang->name(), "InterfaceLanguage");
  EXPECT_EQ(lang->accessible_name(), "SETTINGS_LANGUAGE");
  ASSERT_EQ(lang->item_count(), 2);
  EXPECT_EQ(lang->item(0).text, "SETTINGS_LANGUAGE_ZH");
  EXPECT_EQ(lang->item(1).metadata, "en");
  EXPECT_EQ(MenuSettings::joystick_size_picker()->name(), "JoystickSize");
  auto quality = MenuSettings::quality_picker();
  EXPECT_EQ(quality->name(), "GraphicsQuality");
  EXPECT_EQ(quality->item(2).text, "SETTINGS_QUALITY_HIGH");
  auto res = MenuSettings::resolution_picker();
  ASSERT_EQ(res->item_count(), 8);
  EXPECT_EQ(res->item(0).id, 1);
  EXPECT_EQ(res->item(1).id, 0);
  EXPECT_EQ(res->item(3).text, "1280 × 760");
  EXPECT_EQ(res->item(3).id, 1280);
}

TEST(SettingsPickersTest, ResolutionSelectionRoundTrips) {
  auto res = MenuSettings::resolution_picker();
  struct Case {
    int saved;
    int index;
    int answered;
  };
  const Case cases[] = {{-1, 0, -1}, {0, 1, 0}, {1920, 5, 1920}, {1000, 0, -1}, {1, 0, -1}};
  for (const auto& c : cases) {
    MenuSettings::select_resolution(*res, c.saved);
    EXPECT_EQ(res->selected(), c.index) << c.saved;
    EXPECT_EQ(MenuSettings::selected_width(*res), c.answered) << c.saved;
  }
}

TEST(SettingsPickersTest, SavedValuesSelectTheirEntriesOrTheFallback) {
  FrameworkSettings settings(MenuSettings::DEFAULTS());
  auto quality = MenuSettings::quality_picker();
  auto lang = MenuSettings::language_picker();
  MenuSettings::select_quality(*quality, settings);
  EXPECT_EQ(quality->selected(), 2);
  MenuSettings::select_language(*lang, settings);
  EXPECT_EQ(lang->selected(), 0);
  // Values of an unknown kind: "fr" selects the first language, "ultra" selects high.
  FrameworkSettings odd(nlohmann::json{{"language", "fr"}, {"graphics_quality", "ultra"}});
  MenuSettings::select_language(*lang, odd);
  EXPECT_EQ(lang->selected(), 0);
  quality->select(0);
  MenuSettings::select_quality(*quality, odd);
  EXPECT_EQ(quality->selected(), 2);
}

TEST(SettingsPickersTest, TheLanguagePickerShowsTheLanguageInUseOverTheStoredOne) {
  // A run started with "--lang en" over a stored Chinese setting speaks English, and its picker
  // says so; the stored value only answers for a locale the picker does not know.
  FrameworkSettings settings(nlohmann::json{{"language", "zh_CN"}});
  auto lang = MenuSettings::language_picker();
  engine::set_locale("en");
  MenuSettings::select_language(*lang, settings);
  EXPECT_EQ(lang->item(lang->selected()).metadata, "en");
  engine::set_locale("xx");
  MenuSettings::select_language(*lang, settings);
  EXPECT_EQ(lang->item(lang->selected()).metadata, "zh_CN");
  FrameworkSettings english(nlohmann::json{{"language", "en"}});
  engine::set_locale("zh_CN");
  MenuSettings::select_language(*lang, english);
  EXPECT_EQ(lang->item(lang->selected()).metadata, "zh_CN");
}

}  // namespace
}  // namespace framework
