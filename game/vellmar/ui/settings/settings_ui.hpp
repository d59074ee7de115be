// The player's settings laid out on the title's settings card and on the book page "设置", and the
// book page "退出": static builders over the settings module, no screen of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/geometry.hpp"

namespace engine::ui {
class Button;
class CheckBox;
class Control;
class Label;
class OptionButton;
class Slider;
class VBoxContainer;
}  // namespace engine::ui

namespace framework {
class FrameworkSettings;
class GameMenuShell;
}  // namespace framework

namespace vellmar {

// What the book's settings and exit pages ask of the game that shows them (the village scene).
class BookPageHost {
 public:
  virtual ~BookPageHost() = default;
  // The game view's size in interface pixels.
  virtual engine::ui::vec2 game_size() const = 0;
  // The application's settings module; nullptr when the modules did not start.
  virtual framework::FrameworkSettings* player_settings() const = 0;
  // Whether the window rows (fullscreen, window size) belong on the page: a desktop display,
  // not embedded in the development environment.
  virtual bool window_rows() const = 0;
  // The scene's wrapped label and plain kit button.
  virtual engine::ui::Label* page_text(engine::ui::Control* parent, std::string text, int size,
                                       engine::Color colour) = 0;
  virtual engine::ui::Button* page_button(engine::ui::Control* parent, std::string title,
                                          std::function<void()> action) = 0;
  // Closes the book (in the pause book this resumes play).
  virtual void close_book() = 0;
  // Asks to return to the title, saving first or not; failures are written into `feedback`.
  virtual void ask_leave(bool save_first, engine::ui::Label* feedback) = 0;
};

struct SettingsUI {
  // A slider row: its name label, the slider and its "%d%%" value label.
  struct SliderRow {
    engine::ui::Label* name = nullptr;
    engine::ui::Slider* slider = nullptr;
    engine::ui::Label* value = nullptr;
  };
  // The option controls a settings body places; fullscreen and resolution may be absent.
  struct Options {
    engine::ui::CheckBox* mute = nullptr;
    engine::ui::CheckBox* fullscreen = nullptr;
    engine::ui::OptionButton* quality = nullptr;
    engine::ui::OptionButton* resolution = nullptr;
    engine::ui::CheckBox* joystick = nullptr;
    engine::ui::OptionButton* stick_size = nullptr;
    engine::ui::OptionButton* language = nullptr;
    engine::ui::Button* apply = nullptr;
  };

  // The settings column on the book page and the exit card, by the game view's width.
  static float settings_width(float game_width);
  static float exit_width(float game_width);

  // Adds a leaf-framed card filling the width and returns its column.
  static engine::ui::VBoxContainer* _card(engine::ui::Control* parent);
  // Moves the control into `parent` when it has a parent already, else adds it.
  static void _place(engine::ui::Control* parent, engine::ui::Control* control);
  // Adds a row of the two controls: the left at least 210 wide, the right taking the rest.
  static void _pair(engine::ui::Control* parent, engine::ui::Control* left,
                    engine::ui::Control* right);
  // Lays out a settings body (sound and display tabs, language, apply) and returns the sound tab.
  static engine::ui::Button* _layout(engine::ui::Control* body,
                                     const std::vector<SliderRow>& sliders, const Options& options);
  // Restyles the title's settings card once at set-up; returns its sound tab.
  static engine::ui::Button* title_layout(framework::GameMenuShell& shell);
  // Writes the values that differ from the stored ones in one confirmed write; `done` gets the
  // result (OK at once, without a write, when nothing changed). The window values are written
  // only when both `fullscreen` and `resolution` exist.
  static void save_changes(framework::FrameworkSettings& settings, engine::ui::Slider* volume,
                           engine::ui::Slider* music, engine::ui::CheckBox* mute,
                           engine::ui::OptionButton* quality, engine::ui::CheckBox* joystick,
                           engine::ui::OptionButton* stick_size, engine::ui::CheckBox* fullscreen,
                           engine::ui::OptionButton* resolution,
                           std::function<void(engine::Error)> done);
  // Builds the book page "设置" into `body`.
  static void populate(BookPageHost& game, engine::ui::Control* body);
  // Builds the book page "退出" into `body`.
  static void populate_exit(BookPageHost& game, engine::ui::Control* body);
};

}  // namespace vellmar
