// The creator's paper-and-jade styles: nine-slice sheets, flat rounded boxes, rings, the jade and
// amber buttons, the control icons, category tabs and the green badge of a chosen picture.
#pragma once

#include <array>
#include <string_view>

#include "engine/render/types.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/style_box.hpp"
#include "game/vellmar/ui/kit/hud_art.hpp"

namespace vellmar {

struct SkinArt {
  using vec2 = engine::ui::vec2;
  using Color = engine::Color;
  using StyleBoxRef = engine::ui::StyleBoxRef;

  static constexpr Color INK = HudArt::INK;
  static constexpr Color JADE = Color::rgb8(0x4A7960);
  static constexpr Color IVORY = Color::rgb8(0xFFF2D4);
  static constexpr Color PRIMARY_TEXT = Color::rgb8(0xFFF8E8);
  static constexpr Color DISABLED_TINT{0.78f, 0.76f, 0.72f, 0.62f};

  static constexpr std::string_view SHEET = "assets/vellmar/creator/sheet";
  static constexpr std::string_view SECTION_BAR = "assets/vellmar/creator/section_bar";
  static constexpr std::string_view CATEGORY_ICONS = "assets/vellmar/creator/category_icons";
  static constexpr std::string_view ACTION_BAR = "assets/vellmar/creator/action_bar";
  static constexpr std::string_view JADE_ACTION = "assets/vellmar/creator/jade_action";
  static constexpr std::string_view AMBER_ACTION = "assets/vellmar/hud/button_amber";
  static constexpr std::string_view CONTROLS = "assets/vellmar/creator/controls";
  static constexpr std::array<float, 4> JADE_CUTS{22, 21, 28, 23};
  static constexpr std::array<float, 4> AMBER_CUTS{17, 16, 17, 18};
  static constexpr float ICON_CELL = 36.0f, GLYPH_CELL = 56.0f;

  // Nine slices of the picture cut at (left, top, right, bottom); content margins padding.x left
  // and right, padding.y top and bottom.
  static StyleBoxRef sliced(std::string_view texture, std::array<float, 4> cuts, vec2 padding);
  // A flat box rounded by `radius`, with a 1 px border when `border` is not fully transparent.
  static StyleBoxRef flat(Color color, float radius, vec2 padding,
                          Color border = engine::TRANSPARENT);
  // A ring with no fill and no content margins.
  static StyleBoxRef ring(Color color, float radius, float thickness = 2.0f);
  // The `id`-th 36 px cell of the control icons.
  static engine::ui::TextureInfo icon(int id);
  static void text_colors(engine::ui::Button* b, Color ink);
  // The jade (primary) or amber face, its tinted disabled copy, the focus ring, the shadow.
  static void button(engine::ui::Button* b, bool primary = false);
  // The control icon `index`, at most `pixels` wide, 7 px from the text.
  static void use_icon(engine::ui::Button* b, int index, float pixels);
  // A category tab: glyph cell `index` (the active row when `active`), pressed set silently.
  static void tab(engine::ui::Button* b, int index, bool active);
};

// Laid over a picture choice: the green tick badge in its lower-left corner while selected.
class AlbumMark : public engine::ui::Control {
 public:
  explicit AlbumMark(std::string name = "AlbumMark");
  bool selected = false;
  // The badge's side for a control `width` wide.
  static float badge_side(float width);

 protected:
  void _draw(engine::ui::Canvas& canvas) override;
};

// A button with its icon centred above its text (the section bar's tabs).
class GlyphTab : public engine::ui::Button {
 public:
  explicit GlyphTab(std::string name = {}, std::string text = {});
  float icon_max = 39.0f;
  void set_glyph(engine::ui::TextureInfo glyph) { glyph_ = glyph; }
  const engine::ui::TextureInfo& glyph() const { return glyph_; }

 protected:
  engine::ui::vec2 _minimum_size() const override;
  void _draw(engine::ui::Canvas& canvas) override;

 private:
  engine::ui::TextureInfo glyph_;
};

}  // namespace vellmar
