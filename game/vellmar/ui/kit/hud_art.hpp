// The paper-and-ink style kit every interface of the game shares: ink colours, the painted paper,
// card and button frames, soft drop shadows, rice-paper grain, dressed buttons, toggles and
// popups, the paper card, the copper badge, the curved modal header, the shared theme, the
// dialogue styles, the confirmation dialog, backdrop dismissal, and the hints, pad badges and
// page shortcut buttons that follow the input mode. Stateless but for the theme, built once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/types.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "engine/ui/theme.hpp"
#include "framework/dialogue/dialogue_records.hpp"

namespace engine::ui {
class BaseButton;
class Button;
class Control;
class Label;
class OptionButton;
class PanelContainer;
class ScrollContainer;
}  // namespace engine::ui

namespace vellmar {

class CurvedModalHeader;
class ConfirmDialog;

struct HudArt {
  using vec2 = engine::ui::vec2;
  using Color = engine::Color;
  using StyleBoxRef = engine::ui::StyleBoxRef;

  static constexpr Color INK = Color::rgb8(0x3E3532);         // text on paper
  static constexpr Color PEARL = Color::rgb8(0xFFFDF8);       // light ink on dark surfaces
  static constexpr Color ACCENT = Color::rgb8(0x4B9153);      // counts, goals, the selection
  static constexpr Color MUTED = Color::rgb8(0x83786F);       // secondary and empty-state text
  static constexpr Color SHADOW_INK = Color::rgb8(0x271A17);  // every drop shadow

  // Frame pictures (content resource paths).
  static constexpr std::string_view NIGHT = "assets/vellmar/hud/frame_night";
  static constexpr std::string_view PAPER = "assets/vellmar/creator/sheet";
  static constexpr std::string_view AMBER = "assets/vellmar/hud/button_amber";
  static constexpr std::string_view GOLD = "assets/vellmar/hud/button_gold";
  static constexpr std::string_view JADE = "assets/vellmar/hud/button_jade";
  static constexpr std::string_view LEDGER = "assets/vellmar/hud/ledger_cover";
  static constexpr std::string_view LEAF = "assets/vellmar/hud/ledger_card";
  static constexpr std::string_view HEADING = "assets/vellmar/hud/ledger_heading";
  static constexpr std::string_view XUAN_GRAIN = "assets/vellmar/hud/xuan_paper_grain";
  static constexpr std::string_view DIALOGUE_BUBBLE = "assets/vellmar/hud/dialogue_bubble";
  static constexpr std::string_view DIALOGUE_NAME = "assets/vellmar/hud/dialogue_name";
  static constexpr std::string_view MAP_ICON = "assets/vellmar/hud/map";
  static constexpr std::string_view CURVED_HEADER = "game/vellmar/ui/curved_header";
  static constexpr std::string_view RANGE_THEME = "game/vellmar/ui/range_theme.json";
  // The brush face of titles.
  static constexpr engine::FontFace HANDWRITING = engine::FontFace::BRUSH;

  // Book page id -> translation key of its caption.
  static const std::map<std::string, std::string, std::less<>> TAB_LABELS;

  // --- Pictures and style boxes ------------------------------------------------------------
  // A content picture as an interface texture (an empty one when it is not packaged).
  static engine::ui::TextureInfo texture(std::string_view path);
  // The goods icon of an item or building kind ("copper", "gear"), or of a page symbol with
  // `nav`, as a region of its picture; empty when there is none.
  static engine::ui::TextureInfo item_icon(std::string_view item, bool nav = false);
  // The nine-patch margins (left, top, right, bottom) a frame picture is cut with.
  static std::array<float, 4> texture_margins(std::string_view path);
  // A new nine-patch box of the picture, `inner` (horizontal, vertical) as content margins.
  static StyleBoxRef frame(std::string_view path, vec2 inner);
  // No fill, a 2 px "#a17744" border, corner radius 7: every dressed button's focus style.
  static StyleBoxRef focus_ring();
  // The box with a shadow of SHADOW_INK at `alpha`, `blur` wide, offset (0, offset_y).
  static void shade_box(engine::ui::StyleBox& box, float blur = 6, float offset_y = 2.0f,
                        float alpha = 0.15f);
  // An empty panel keeping content `side` px from the sides, 3 from the top and side + 3 from
  // the bottom.
  static void scroll_gutter(engine::ui::ScrollContainer* scroll, float side = 6);

  // --- Drop shadows ------------------------------------------------------------------------
  // One soft shadow layer per host ("SoftDropShadow", an internal child drawn behind it); every
  // call shows it with these values.
  static void attach_soft_shadow(engine::ui::Control* host, float radius = 10, float blur = 10,
                                 float offset_y = 4.0f, float alpha = 0.19f);
  static void modal_shadow(engine::ui::Control* host, float radius = 14);
  static void floating_shadow(engine::ui::Control* host, float radius = 10);
  static void card_shadow(engine::ui::Control* host, float radius = 10);
  static void compact_shadow(engine::ui::Control* host, float radius = 9);
  // With `enabled` false an existing layer is hidden and none is made.
  static void button_shadow(engine::ui::Control* host, bool enabled = true);

  // --- Paper -------------------------------------------------------------------------------
  // The tiled grain under all of the host's content, once per host ("XuanPaperGrain").
  static void attach_paper_grain(engine::ui::Control* host, float opacity = 0.85f);
  // Paper frame, modal shadow (radius 12), grain at 0.92; ink for every label and check button
  // inside and "#aa8053" for every colour rectangle named "Rule".
  static void paper_card(engine::ui::PanelContainer* card, vec2 margins = {30, 24});

  // --- Buttons -----------------------------------------------------------------------------
  static void dress_button(engine::ui::Button* b, bool dark = false, vec2 margins = {8, 4},
                           bool shadow = true);
  static void dress_gold_button(engine::ui::Button* b, vec2 margins = {8, 4},
                                bool shadow = true);
  // A red close or cancel button.
  static void dress_close_button(engine::ui::Button* b, vec2 margins = {8, 4});
  // A toggle that looks dark while on.
  static void dress_toggle(engine::ui::Button* b);
  // A popup menu: here the drop-down list of an option button (its child "List").
  static void dress_popup(engine::ui::Control* popup);

  // --- Composite widgets -------------------------------------------------------------------
  // A rounded copper badge with the coin and "AmountLabel"; the panel is returned.
  static engine::ui::PanelContainer* money_badge(engine::ui::Control* parent,
                                                 std::string amount_text, float icon_size = 20,
                                                 float font_size = 15, bool expand = false);
  static CurvedModalHeader* modal_header(engine::ui::Control* parent, std::string title_text,
                                         std::string subtitle = {}, float corner_radius = 13);

  // --- Theme and dialogue ------------------------------------------------------------------
  // The shared game theme, built on the first call.
  static const engine::ui::ThemeRef& theme();
  // A new style set for a dialogue box.
  static framework::DialogueStyles dialogue_styles();
  // A hidden confirmation dialog added to `host`; the caller connects and pops it up.
  static ConfirmDialog* confirm_dialog(engine::ui::Control* host, std::string text,
                                       std::string ok_text = "确定",
                                       std::string cancel_text = "取消", std::string title = {});

  // --- Input-mode helpers ------------------------------------------------------------------
  // A left press on `backdrop` outside the shown `card` (no drag running, `guard` true when
  // given) is taken and calls `on_dismiss`.
  static void bind_backdrop_dismiss(engine::ui::Control* backdrop, engine::ui::Control* card,
                                    std::function<void()> on_dismiss,
                                    std::function<bool()> guard = {});
  // Keeps `label` telling how to pick a choice with the current input device, in the current
  // language, while it is in the running tree.
  static void bind_choice_hint(engine::ui::Label* label);
  // A 20 by 20 px badge in the button's bottom-right corner showing `glyph` in white on a dark
  // disc, only in pad mode (and, with `focus_only`, only while the button has the focus);
  // nothing while the button is disabled.
  static void pad_badge(engine::ui::BaseButton* button, std::string_view glyph,
                        bool focus_only = false);
  // The icon button of a book page: caption, tooltip and key cap by input mode.
  static void dress_shortcut(engine::ui::Button* b, std::string title, std::string key);
};

}  // namespace vellmar
