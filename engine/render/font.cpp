// Font loading (collections searched by family name), metrics, kerning and glyph rasterisation.
#include "engine/render/font.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/font_files.hpp"
#include "engine/render/utf8.hpp"

namespace engine {

// Turns code points into pixel metrics and atlas images. A Font asks resolve() which file supplies
// a glyph, its own or the SANS fallback, and scales that file's font units to pixels. FontLibrary
// loads a face's file on first request, keeps one Font per face and size, and caches rasterised
// glyphs until the atlas generation changes. Fonts hold raw FontFile pointers, so Impl keeps
// loaded files and replaced fonts for as long as the library lives.
struct FontFile {
  // stb_truetype keeps a pointer into this buffer instead of copying it, so the bytes must not be
  // resized or freed once info is initialised.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;  // font units
  // Glyph index per code point and kerning per glyph pair, both in font units; the CJK faces
  // answer these slowly (large cmap and GPOS tables), text asks for them every frame.
  std::unordered_map<char32_t, int> glyphs;
  std::unordered_map<std::uint64_t, int> kerning;

  int glyph(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // A missing glyph is index 0 and is cached like the others, so repeated misses skip the cmap
    // search too.
    glyphs.emplace(cp, g);
    return g;
  }
  int kern(int left, int right) {
    // The left glyph fills the high 32 bits and the right one the low: (3, 5) becomes
    // 0x0000000300000005, distinct from (5, 3).
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | std::uint32_t(right);
    auto it = kerning.find(key);
    if (it != kerning.end()) return it->second;
    const int k = stbtt_GetGlyphKernAdvance(&info, left, right);
    kerning.emplace(key, k);
    return k;
  }
};

namespace {

bool read_whole(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // Covers an empty file and a failed tellg, which gives -1.
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

bool name_matches(const stbtt_fontinfo& info, const std::string& wanted) {
  // Family (1), full name (4) and typographic family (16), in the Windows English records.
  for (int id : {1, 4, 16}) {
    int length = 0;
    const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                               STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, id);
    // The font stores these names as big-endian UTF-16 while `wanted` is UTF-8; the whole name has
    // to match, not just its beginning.
    if (name && stbtt_CompareUTF8toUTF16_bigendian(wanted.c_str(), static_cast<int>(wanted.size()),
                                                   name, length)) {
      return true;
    }
  }
  return false;
}

std::unique_ptr<FontFile> load_font_file(const std::string& path, const std::string& face_name,
                                         std::string& why) {
  auto file = std::make_unique<FontFile>();
  if (!read_whole(path, file->data)) {
    why = "cannot read " + path;
    return nullptr;
  }
  // Data stb does not recognise reports 0 fonts; the one attempt still made then fails at the
  // offset check, and the loop ends in the error below.
  const int count = std::max(1, stbtt_GetNumberOfFonts(file->data.data()));
  for (int i = 0; i < count; ++i) {
    const int offset = stbtt_GetFontOffsetForIndex(file->data.data(), i);
    if (offset < 0 || !stbtt_InitFont(&file->info, file->data.data(), offset)) continue;
    if (face_name.empty() || name_matches(file->info, face_name)) {
      stbtt_GetFontVMetrics(&file->info, &file->ascent, &file->descent, &file->line_gap);
      return file;
    }
  }
  why =
      face_name.empty() ? path + " is not a font file" : "no face \"" + face_name + "\" in " + path;
  return nullptr;
}

// Keyed by the file that supplied the glyph, not by the face, so a character that SERIF and BRUSH
// both take from SANS shares one image at equal size and outline.
struct GlyphKey {
  const FontFile* file;
  int glyph;
  int size_64;    // size in 1/64 px
  int outline_4;  // outline in 1/4 px
  bool operator<(const GlyphKey& o) const {
    return std::tie(file, glyph, size_64, outline_4) <
           std::tie(o.file, o.glyph, o.size_64, o.outline_4);
  }
};

// Grows coverage by `radius` pixels: each pixel takes the strongest neighbour within the radius,
// weighted by how far inside the circle it is, which keeps the outline's edge smooth.
std::vector<std::uint8_t> dilate(const std::vector<std::uint8_t>& src, int w, int h, float radius) {
  const int reach = static_cast<int>(std::ceil(radius + 0.5f));
  std::vector<float> weights;
  std::vector<std::array<int, 2>> offsets;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // The weight falls from 1 to 0 between radius - 0.5 and radius + 0.5. With radius 1 the
      // pixel itself weighs 1, a direct neighbour 0.5 and a diagonal one about 0.09.
      const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (weight > 0.0f) {
        weights.push_back(weight);
        offsets.push_back({dx, dy});
      }
    }
  }
  // Written to a separate buffer, because growing in place would let pixels already grown spread
  // further.
  std::vector<std::uint8_t> out(src.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float best = 0.0f;
      for (std::size_t k = 0; k < offsets.size(); ++k) {
        const int sx = x + offsets[k][0], sy = y + offsets[k][1];
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        best = std::max(best, src[static_cast<std::size_t>(sy) * w + sx] * weights[k]);
      }
      out[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::lround(best));
    }
  }
  return out;
}

}  // namespace

struct FontLibrary::Impl {
  std::array<FontSource, FONT_FACE_COUNT> sources;
  std::array<std::string, FONT_FACE_COUNT> paths;  // explicit paths set by set_face_file
  // Borrowed from `loaded`; null until the face is first used and again after set_face_file.
  std::array<FontFile*, FONT_FACE_COUNT> files{};
  // Every file ever loaded: fonts made before set_face_file keep pointing at the old one.
  std::vector<std::unique_ptr<FontFile>> loaded;
  // Remembers a failed load, so the folder search and the log line are not repeated on each
  // request; set_face_file resets it.
  std::array<bool, FONT_FACE_COUNT> failed{};
  std::map<std::pair<int, int>, std::unique_ptr<Font>> fonts;  // (face, size_64)
  std::vector<std::unique_ptr<Font>> retired;  // made before set_face_file; pointers stay valid
  std::map<GlyphKey, AtlasGlyph> glyphs;
  // The atlas generation that the positions in `glyphs` belong to.
  std::uint64_t glyph_generation = 0;
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  for (int i = 0; i < FONT_FACE_COUNT; ++i) impl_->sources[i] = font_source(FontFace(i));
}

// Defined here because destroying the unique_ptr needs the complete Impl.
FontLibrary::~FontLibrary() = default;

void FontLibrary::set_face_file(FontFace face, std::string path, std::string face_name) {
  const int i = static_cast<int>(face);
  impl_->sources[i].face_name = std::move(face_name);
  impl_->paths[i] = std::move(path);
  impl_->failed[i] = false;
  impl_->files[i] = nullptr;
  for (auto it = impl_->fonts.begin(); it != impl_->fonts.end();) {
    // Replacing SANS also retires fonts of other faces that borrow glyphs from it, so the next
    // font() call rebuilds them with the new fallback.
    if (it->first.first == i || (face == FontFace::SANS && it->second->fallback_)) {
      impl_->retired.push_back(std::move(it->second));
      it = impl_->fonts.erase(it);
    } else {
      ++it;
    }
  }
}

FontFile* FontLibrary::file(FontFace face) {
  const int i = static_cast<int>(face);
  if (impl_->files[i]) return impl_->files[i];
  if (impl_->failed[i]) return nullptr;
  const FontSource& source = impl_->sources[i];
  std::string path = impl_->paths[i].empty() ? find_font_file(source.file) : impl_->paths[i];
  // This text is logged when the search finds no path; load_font_file overwrites it when a file
  // was found but could not be used.
  std::string why = "font file " + source.file + " not found";
  std::unique_ptr<FontFile> loaded;
  if (!path.empty()) loaded = load_font_file(path, source.face_name, why);
  if (!loaded) {
    impl_->failed[i] = true;
    log_error("FONT " + why);
    return nullptr;
  }
  impl_->files[i] = loaded.get();
  impl_->loaded.push_back(std::move(loaded));
  return impl_->files[i];
}

Font* FontLibrary::font(FontFace face, float size) {
  // Sizes are keyed in 1/64 px: 16.3 * 64 = 1043.2 rounds to 1043, and the font is then built at
  // 1043 / 64 = 16.296875.
  const int size_64 = static_cast<int>(std::lround(std::clamp(size, 1.0f, 512.0f) * 64.0f));
  auto& slot = impl_->fonts[{static_cast<int>(face), size_64}];
  if (slot) return slot.get();
  FontFile* main = file(face);
  if (!main) {
    // The lookup above already created an empty slot. It has to go, since set_face_file
    // dereferences the fonts it finds in the map.
    impl_->fonts.erase({static_cast<int>(face), size_64});
    return nullptr;
  }
  auto f = std::make_unique<Font>();
  f->library_ = this;
  f->face_ = face;
  f->size_ = size_64 / 64.0f;
  f->file_ = main;
  f->scale_ = stbtt_ScaleForMappingEmToPixels(&main->info, f->size_);
  f->ascent_ = main->ascent * f->scale_;
  // Font files normally store the descent as a negative number; the sign is flipped to give a
  // distance below the baseline.
  f->descent_ = -main->descent * f->scale_;
  f->line_gap_ = main->line_gap * f->scale_;
  if (face != FontFace::SANS) {
    f->fallback_ = file(FontFace::SANS);
    if (f->fallback_)
      f->fallback_scale_ = stbtt_ScaleForMappingEmToPixels(&f->fallback_->info, f->size_);
  }
  slot = std::move(f);
  return slot.get();
}

AtlasGlyph FontLibrary::rasterise(const Font& font, char32_t cp, float outline) {
  // After the atlas is cleared the cached positions no longer point at their images, so they are
  // dropped before any lookup.
  if (impl_->glyph_generation != atlas_.generation()) {
    impl_->glyphs.clear();
    impl_->glyph_generation = atlas_.generation();
  }
  const Font::Resolved r = font.resolve(cp);
  // A glyph that neither file has draws nothing, although advance() still counts the width of the
  // file's glyph 0.
  if (!r.file || r.glyph == 0 || cp < 0x20) return {};
  // Outlines are rounded to quarter pixels to limit the variants cached: 1.3 becomes 5, which is
  // 1.25 px.
  const int outline_4 = static_cast<int>(std::lround(std::clamp(outline, 0.0f, 32.0f) * 4.0f));
  const GlyphKey key{r.file, r.glyph, static_cast<int>(std::lround(font.size() * 64.0f)),
                     outline_4};
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&r.file->info, r.glyph, r.scale, r.scale, &x0, &y0, &x1, &y1);
  AtlasGlyph g;
  // Glyphs without ink, such as a space, skip the atlas but are still cached, with w and h 0.
  if (x1 > x0 && y1 > y0) {
    const float radius = outline_4 / 4.0f;
    // Leaves room for the soft edge, which ends before radius + 0.5: a radius of 1.25 gives 2 + 1
    // = 3 pixels on each side.
    const int pad = outline_4 > 0 ? static_cast<int>(std::ceil(radius)) + 1 : 0;
    const int w = x1 - x0 + 2 * pad, h = y1 - y0 + 2 * pad;
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * h, 0);
    // Starts `pad` rows down and `pad` columns in, with the padded width as stride, so the glyph
    // sits centred in its border.
    stbtt_MakeGlyphBitmap(&r.file->info, bitmap.data() + pad * w + pad, x1 - x0, y1 - y0, w,
                          r.scale, r.scale, r.glyph);
    if (outline_4 > 0) bitmap = dilate(bitmap, w, h, radius);
    int ax = 0, ay = 0;
    if (!atlas_.insert(w, h, bitmap.data(), w, ax, ay)) {
      // Full at its largest size: start over. Glyphs placed earlier are forgotten; whoever is
      // drawing notices the new generation and asks again.
      log_warning("FONT glyph atlas full, cleared");
      atlas_.clear();
      impl_->glyphs.clear();
      impl_->glyph_generation = atlas_.generation();
      // A glyph too large even for an empty atlas comes back blank and is not cached.
      if (!atlas_.insert(w, h, bitmap.data(), w, ax, ay)) return {};
    }
    ++rasterised_;
    // Taking off the padding keeps the outline image aligned with the unpadded fill when both are
    // drawn from the same pen position.
    g = {ax, ay, w, h, x0 - pad, y0 - pad};
  }
  impl_->glyphs.emplace(key, g);
  return g;
}

Font::Resolved Font::resolve(char32_t cp) const {
  if (int g = file_->glyph(cp); g != 0 || !fallback_) return {file_, g, scale_};
  if (int g = fallback_->glyph(cp); g != 0) return {fallback_, g, fallback_scale_};
  return {file_, 0, scale_};
}

bool Font::has_glyph(char32_t cp) const { return resolve(cp).glyph != 0; }

bool Font::has_own_glyph(char32_t cp) const {
  return file_ && stbtt_FindGlyphIndex(&file_->info, int(cp)) != 0;
}

float Font::advance(char32_t cp) const {
  if (cp < 0x20 || cp == 0x7F) return 0.0f;
  const Resolved r = resolve(cp);
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&r.file->info, r.glyph, &advance, &bearing);
  return advance * r.scale;
}

float Font::kerning(char32_t left, char32_t right) const {
  const Resolved a = resolve(left), b = resolve(right);
  // Glyph indices mean something only within their own file, so a pair split between the face and
  // its fallback gets no kerning.
  if (a.file != b.file || a.glyph == 0 || b.glyph == 0) return 0.0f;
  return a.file->kern(a.glyph, b.glyph) * a.scale;
}

float Font::line_width(std::u32string_view text) const {
  float width = 0.0f;
  char32_t previous = 0;
  for (char32_t cp : text) {
    if (previous) width += kerning(previous, cp);
    width += advance(cp);
    previous = cp;
  }
  return width;
}

TextSize Font::measure(std::string_view utf8) const {
  TextSize size;
  if (utf8.empty()) return size;
  const std::u32string text = utf8_to_utf32(utf8);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(U'\n', start);
    const std::u32string_view line =
        std::u32string_view(text).substr(start, end == std::u32string::npos ? end : end - start);
    size.width = std::max(size.width, line_width(line));
    ++size.lines;
    // Leaving after the count makes a trailing newline add an empty line: "ab\n" measures as 2
    // lines.
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  size.height = size.lines * line_height();
  return size;
}

AtlasGlyph Font::atlas_glyph(char32_t cp, float outline) {
  return library_->rasterise(*this, cp, outline);
}

FontLibrary& fonts() {
  static FontLibrary library;
  return library;
}

}  // namespace engine
