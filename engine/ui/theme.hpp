// Themes: style boxes, colours, constants, font faces and sizes by control type and name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/font.hpp"
#include "engine/render/types.hpp"
#include "engine/ui/style_box.hpp"

namespace engine::ui {

class Theme {
 public:
  void set_stylebox(std::string_view type, std::string_view name, StyleBoxRef box);
  void set_color(std::string_view type, std::string_view name, Color color);
  void set_constant(std::string_view type, std::string_view name, float value);
  void set_font_size(std::string_view type, std::string_view name, float size);
  void set_font_face(std::string_view type, std::string_view name, FontFace face);

  const StyleBoxRef* stylebox(std::string_view type, std::string_view name) const;
  const Color* color(std::string_view type, std::string_view name) const;
  const float* constant(std::string_view type, std::string_view name) const;
  const float* font_size(std::string_view type, std::string_view name) const;
  const FontFace* font_face(std::string_view type, std::string_view name) const;

  // Looked up when a type has no entry: "font_size" and "font" of this theme as a whole.
  float default_font_size = 20.0f;
  FontFace default_font_face = FontFace::SANS;

 private:
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  static std::string key(std::string_view type, std::string_view name);
  Table<StyleBoxRef> boxes_;
  Table<Color> colors_;
  Table<float> constants_;
  Table<float> font_sizes_;
  Table<FontFace> faces_;
};

using ThemeRef = std::shared_ptr<Theme>;

// The toolkit's own theme: warm paper, dark ink, restrained red accents. Shared and mutable, so a
// game may adjust it once at start-up.
const ThemeRef& default_theme();

// Colours of the paper-and-ink look, for pages that draw their own parts.
namespace ink {
inline constexpr Color PAPER = Color::rgb8(0xF3E9D2);
inline constexpr Color PAPER_DARK = Color::rgb8(0xE6D6B3);
inline constexpr Color PAPER_EDGE = Color::rgb8(0xB59A6A);
inline constexpr Color INK = Color::rgb8(0x2B2118);
inline constexpr Color INK_SOFT = Color::rgb8(0x5C4B3A);
inline constexpr Color INK_FAINT = Color::rgb8(0x9C8A72);
inline constexpr Color CINNABAR = Color::rgb8(0xA8322A);
inline constexpr Color CINNABAR_DARK = Color::rgb8(0x7E2219);
}  // namespace ink

}  // namespace engine::ui
