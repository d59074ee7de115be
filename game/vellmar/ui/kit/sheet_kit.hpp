// The recurring pieces of the ledger pages and windows: labels, section titles with a seal bar,
// cards, rows, toned pills, item tiles and chips, small buttons and tabs, a feedback banner,
// empty states, one-time guide cards and focus chains through rows. Each operation adds a
// control to the `parent` it is given and returns the control the caller fills next.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/types.hpp"
#include "engine/ui/containers.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace engine::ui {
class Button;
}

namespace vellmar {

class Village;

// The tick of a chosen entry: a jade disc, a gold disc inside and a jade tick.
class SelectionMark : public engine::ui::Control {
 public:
  SelectionMark();

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

struct SheetKit {
  using vec2 = engine::ui::vec2;
  using Color = engine::Color;

  static constexpr Color SEAL = Color::rgb8(0xA15740);
  static constexpr Color TITLE_INK = Color::rgb8(0x36584B);
  static constexpr Color SELECTED_INK = Color::rgb8(0xFFFAF0);
  static constexpr Color SELECTED_GOLD = Color::rgb8(0xFFDF92);
  static constexpr Color SELECTED_JADE = Color::rgb8(0x2E594E);
  static constexpr Color ROW_FILL = Color::rgb8(0xF8F3E7);
  static constexpr Color ROW_EDGE = Color::rgb8(0xE2D6BD);

  // Tone name -> fill, edge, ink.
  using Tone = std::array<Color, 3>;
  static const std::map<std::string, Tone, std::less<>> TONES;
  // The tone of a name; "amber" for any name outside the table.
  static const Tone& tone(std::string_view name);

  // --- Text and layout ---------------------------------------------------------------------
  static engine::ui::Label* label(engine::ui::Control* parent, std::string text,
                                  float points = 15, Color ink = HudArt::INK);
  static engine::ui::Control* spacer(engine::ui::Control* parent);
  // A band: a 4 x 16 seal bar and the "Caption"; callers add buttons after the caption.
  static engine::ui::HBoxContainer* section_title(engine::ui::Control* parent, std::string text,
                                                  float points = 17);
  // A leaf-framed card with a column inside (returned), titled when `title` is not empty.
  static engine::ui::VBoxContainer* card(engine::ui::Control* parent, std::string title = {},
                                         bool expand_v = false, vec2 margins = {14, 11});
  // Removes and frees every child of `parent` at once.
  static void clear(engine::ui::Control* parent);

  // --- Styles ------------------------------------------------------------------------------
  static engine::ui::StyleBoxRef flat_box(Color fill, Color edge, float radius = 8,
                                          vec2 margins = {10, 6}, float border = 1);
  static engine::ui::StyleBoxRef row_style(bool highlight = false, vec2 margins = {10, 7});
  static void resident_panel(engine::ui::PanelContainer* panel, bool active = false);
  static void list_button(engine::ui::Button* button, bool highlight = false);

  // --- Rows and marks ----------------------------------------------------------------------
  // A row shell with a horizontal box inside (returned).
  static engine::ui::HBoxContainer* row(engine::ui::Control* parent, bool highlight = false);
  static std::unique_ptr<SelectionMark> selection_mark();

  // --- Badges, tiles and chips -------------------------------------------------------------
  static engine::ui::PanelContainer* pill(engine::ui::Control* parent, std::string text,
                                          std::string_view tone = "amber",
                                          std::string tip = {});
  static void update_pill(engine::ui::PanelContainer* badge, std::string text,
                          std::string_view tone);
  static engine::ui::PanelContainer* icon_tile(engine::ui::Control* parent, std::string_view item,
                                               float box = 48, float pixels = 34,
                                               bool vacant = false);
  // The item's icon and "×amount"; `short_of` marks not having enough.
  static engine::ui::PanelContainer* chip(engine::ui::Control* parent, std::string_view item,
                                          int amount, std::string tip = {},
                                          bool short_of = false);

  // --- Buttons -----------------------------------------------------------------------------
  // Tone "close": the red close button; "jade": dark; anything else: light.
  static engine::ui::Button* small_button(engine::ui::Control* parent, std::string text,
                                          std::function<void()> action,
                                          std::string_view tone = {});
  static engine::ui::Button* tab(engine::ui::Control* parent, std::string text, bool active,
                                 std::function<void()> action);

  // --- Feedback and empty states -----------------------------------------------------------
  // A hidden full-width "FeedbackBanner" with a wrapping label (returned).
  static engine::ui::Label* banner(engine::ui::Control* parent);
  // Shows the banner exactly when `text` is not empty.
  static void set_banner(engine::ui::Label* label, std::string text);
  static engine::ui::VBoxContainer* empty_state(engine::ui::Control* parent, std::string_view item,
                                                std::string title, std::string hint = {});

  // --- Guides and focus --------------------------------------------------------------------
  // A one-time explainer; none (nullptr) without a village, for an empty key or for a key the
  // village has already seen. Dismissing marks the key seen with the village.
  static engine::ui::PanelContainer* guide_card(engine::ui::Control* parent, Village* sim,
                                                std::string story_key, std::string title,
                                                std::string body, std::string dismiss_label,
                                                std::function<void()> on_dismiss = {});
  // Moves the keyboard focus out of `shell` (to the next control, else the one below).
  static void focus_after(engine::ui::Control* shell);
  // Chains focus from `origin` through `rows`; rows that are not buttons become focusable and
  // draw an outline while focused.
  static void reading_rows(engine::ui::BaseButton* origin,
                           const std::vector<engine::ui::Control*>& rows, bool below = false);
};

}  // namespace vellmar
