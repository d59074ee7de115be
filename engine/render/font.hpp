// Fonts on the CPU: faces by name, metrics, kerning, measuring and glyphs rasterised into a shared
// atlas. No GL here, so the interface can measure text headless. Not thread-safe: use from the
// main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/glyph_atlas.hpp"

namespace engine {

// The game's faces. Every face covers Simplified Chinese and Latin; a glyph missing from a face
// is taken from SANS.
enum class FontFace : std::uint8_t {
  SANS,   // Noto Sans CJK SC
  SERIF,  // Noto Serif CJK SC
  BRUSH,  // LXGW WenKai, a Kai brush face for handwriting
};
inline constexpr int FONT_FACE_COUNT = 3;

// One glyph placed in the atlas. x, y, w, h are atlas pixels; offset_x/offset_y place the image's
// top-left corner relative to the pen on the baseline (y down). w or h is 0 for blank glyphs.
struct AtlasGlyph {
  int x = 0, y = 0, w = 0, h = 0;
  int offset_x = 0, offset_y = 0;
};

struct TextSize {
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // lines * line_height()
  int lines = 0;        // 0 for empty text, else 1 + the number of '\n'
};

class FontLibrary;
struct FontFile;

// A face at one pixel size (the em square is `size` pixels, as other engines count font sizes).
// Metrics are in pixels and not rounded, so measuring at size s * k gives k times the width at s.
class Font {
 public:
  FontFace face() const { return face_; }
  float size() const { return size_; }
  float ascent() const { return ascent_; }    // above the baseline, positive
  float descent() const { return descent_; }  // below the baseline, positive
  float line_gap() const { return line_gap_; }
  float line_height() const { return ascent_ + descent_ + line_gap_; }

  // True when this face or the SANS fallback has a glyph for the code point.
  bool has_glyph(char32_t cp) const;
  // True when this face itself has it (a title in the brush face must not fall back).
  bool has_own_glyph(char32_t cp) const;
  // Horizontal advance; 0 for control characters.
  float advance(char32_t cp) const;
  // Adjustment to add between two neighbours (usually negative or 0).
  float kerning(char32_t left, char32_t right) const;
  // Size of UTF-8 text laid out on lines split at '\n'. Invalid bytes measure as U+FFFD.
  TextSize measure(std::string_view utf8) const;
  // Width of one line (no '\n' handling: a newline has no width).
  float line_width(std::u32string_view text) const;

  // The glyph rasterised at this size, with an outline of `outline` pixels when > 0 (the glyph
  // dilated, for drawing behind the fill). Rasterised on first use.
  AtlasGlyph atlas_glyph(char32_t cp, float outline = 0.0f);

 private:
  friend class FontLibrary;
  struct Resolved {
    FontFile* file;
    int glyph;
    float scale;
  };
  Resolved resolve(char32_t cp) const;

  FontLibrary* library_ = nullptr;
  FontFace face_ = FontFace::SANS;
  float size_ = 0.0f;
  FontFile* file_ = nullptr;
  FontFile* fallback_ = nullptr;
  float scale_ = 0.0f, fallback_scale_ = 0.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, line_gap_ = 0.0f;
};

// Owns the loaded font files, the fonts by face and size, and the one glyph atlas they share.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face at a size (rounded to 1/64 px, clamped to 1..512), or nullptr when the face's file
  // cannot be found or read (logged once). The pointer stays valid for the library's lifetime.
  Font* font(FontFace face, float size);
  // Uses another file for a face: `path` is a font file, `face_name` the family inside a
  // collection (empty: the first face). Later font() calls use it; fonts handed out before keep
  // the old file and stay valid.
  void set_face_file(FontFace face, std::string path, std::string face_name);

  GlyphAtlas& atlas() { return atlas_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  // Number of glyph images rasterised since the library was made (tests, statistics).
  int rasterised_count() const { return rasterised_; }

 private:
  friend class Font;
  struct Impl;
  FontFile* file(FontFace face);
  AtlasGlyph rasterise(const Font& font, char32_t cp, float outline);

  std::unique_ptr<Impl> impl_;
  GlyphAtlas atlas_;
  int rasterised_ = 0;
};

// The process-wide library the interface and the renderer share.
FontLibrary& fonts();

}  // namespace engine
